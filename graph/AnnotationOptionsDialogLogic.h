#pragma once
// The rules of the annotation options dialog without its widgets: which
// reference type each row of the anchor lists stands for, what the value
// edits show for a type, and the checks and results of OK for its five
// forms (text label, legend, free-form line, object group, straight line).
#include "core/GraphAnnotationRecords.h"
#include "frame/NumberEntry.h"
#include "graph/AnnotationAnchor.h"
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <string>

namespace graph {

enum class OptionsKind {
    TextLabel = 0,    // 135 "Text label options"
    Legend = 1,       // 154 "Legend options"
    FreeLine = 2,     // 155 "Free-form line format and position"
    ObjectGroup = 3,  // 219 "Object group position"
    StraightLine = 4, // 153 "Line position and format"
};

// Which parts of the dialog a form has.
bool HasFont(OptionsKind kind);        // font, size, style, colour, border
bool HasAnchorLists(OptionsKind kind); // the window and axis reference lists
bool HasValueLists(OptionsKind kind);  // the lists of edges and centres at a data value, "X = ..."
bool HasLineFormat(OptionsKind kind);  // line colour, width and style

// The rows of the X and Y reference lists ("Left edge of the window" ...,
// "Top edge of the window" ...) and of the value lists ("X = ... left
// edge", centre, right edge, "X = ..."), and the reference types they stand for.
int32_t XReferenceTypeOfRow(int row);
int32_t YReferenceTypeOfRow(int row);
int32_t ValueTypeOfRow(int row);
// The rows that show a type: one of the two is -1.
struct AnchorRows {
    int reference = -1;
    int value = -1;
    bool operator==(const AnchorRows&) const = default;
};
AnchorRows XRowsOfType(int32_t type);
AnchorRows YRowsOfType(int32_t type);

// What the dialog edits of an annotation.
struct AnnotationOptions {
    std::string face;
    int32_t size = 10;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t underline = 0;
    int32_t color = 0;
    int32_t direction = 0;
    int32_t border = 0;
    int32_t showCurveIds = 0;
    AnchorAxis x;
    AnchorAxis y;
    int32_t lineColor = 0;
    int32_t lineWidth = 0;
    int32_t lineStyle = 0;
    // A straight line: its kind (1 vertical, -1 horizontal, 2 the current
    // time) and its X or Y value.
    int32_t lineKind = 1;
    double lineValue = 0.0;
};

// What the dialog edits of each kind of record, and the results written back.
AnnotationOptions OptionsOfLabel(const LABELRECORD& label);
void StoreLabelOptions(const AnnotationOptions& options, LABELRECORD& label);
AnnotationOptions OptionsOfFreeLine(const LINERECORD& line);
void StoreFreeLineOptions(const AnnotationOptions& options, LINERECORD& line);
AnnotationOptions OptionsOfStraightLine(const StraightLineRecord& line);
void StoreStraightLineOptions(const AnnotationOptions& options, StraightLineRecord& line);

// The dialog's value edits: 1005 (X, or a straight line's value) and 1006 (Y).
enum class OptionsEdit { X, Y };

class AnnotationOptionsView {
public:
    virtual ~AnnotationOptionsView() = default;
    virtual frame::NumberEditField& field(OptionsEdit edit) = 0;
    virtual void* owner() = 0;
};

// What a value edit shows after a reference type was chosen.
struct ValueEditState {
    bool enabled = false;
    std::string text;
    bool operator==(const ValueEditState&) const = default;
};

class AnnotationOptionsDialogLogic {
public:
    // `box`: the annotation's window (the group rectangle of a group) in the
    // graph; the multipliers of the axes; the project's number format.
    AnnotationOptionsDialogLogic(OptionsKind kind, AnnotationOptions values, const AnchorGeometry& geometry,
                                 const PixelRect& box, double xMultiplier, double yMultiplier, std::string numberFormat,
                                 AnnotationOptionsView& view);

    OptionsKind kind() const { return m_kind; }
    const AnnotationOptions& values() const { return m_values; }
    AnnotationOptions& values() { return m_values; }

    // A reference type chosen in a list: the types at an edge or the centre
    // take the data value there, and the edit shows it (enabled only for
    // "X = ..."); window and axis references leave the edit empty.
    ValueEditState SetXReference(int32_t type);
    ValueEditState SetYReference(int32_t type);
    // A straight line's value edit: "X = ", "Y = " or "t = " and its text.
    std::string LineValueLabel() const;
    std::string LineValueText() const;

    // OK: reads the value edits the choices use (a value of type 5, or a
    // straight line's value when its edit was modified), each between -1e150
    // and 1e150, into the values divided by the axis multiplier. False when a
    // number is refused: its message was shown and nothing was kept. A group
    // stores the edge and centre choices as constant distances (type 5).
    bool OnOK(bool lineValueModified);

private:
    ValueEditState ApplyReference(AnchorAxis& axis, int32_t type, bool xAxis);
    bool ReadValue(OptionsEdit edit, const std::string& name, double multiplier, double& value);

    OptionsKind m_kind;
    AnnotationOptions m_values;
    AnchorGeometry m_geometry;
    PixelRect m_box;
    double m_xMultiplier;
    double m_yMultiplier;
    std::string m_numberFormat;
    AnnotationOptionsView& m_view;
};

} // namespace graph
