#pragma once
// "Curve format and name" (dialog 134) without its widgets: what it shows of
// a curve of any kind (name, identifiers, look, largest number of points, the
// link boxes), which of its controls are usable, and OK, which stores
// everything into the graph: the look and name, the largest number of points
// and the common one of the curve's abscissa set, and the curve taken out of
// its shared X dataset.
#include "frame/NumberEntry.h"
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace graph {

// The curve the dialog edits: a stroke number of the graph (model functions
// first, then model curves, formulas and free curves), or ~f for model
// function f of the graph's family, shown or not.
struct CurveFormatSubject {
    CurveKind kind = CurveKind::ModelFunction;
    int32_t index = 0;  // the function number of a model function, else the index within its kind
    int32_t stroke = 0; // -1 for a model function given by number
};
// The subject of stroke or function `index`; none for a line or beyond.
std::optional<CurveFormatSubject> SubjectOf(const GraphViewState& s, int32_t index);

// The dialog's values as its controls hold them.
struct CurveFormatValues {
    // Line, symbols, colour, width, style, shape, interior, size, edge and
    // the legend field; the number, the point counts and the last field are
    // not the dialog's.
    CURVEFORMAT format;
    std::string name;
    bool nameEdited = false;
    bool writeValues = false;   // formulas only
    bool sameAbscissas = false; // "Abscissas of skipped points must be the same for all linked curves"
    bool unlinkThis = false;
    bool unlinkAll = false;
};

enum class LinkControl { LinkedCurves, UnlinkThis, UnlinkAll, SameAbscissas };
inline constexpr int kLinkControlCount = 4;

// What the dialog's controls show and allow.
struct CurveFormatControls {
    // Colour, width, style, then shape, interior, size and edge combos.
    std::array<bool, 7> pickers{};
    // "(only when line width = 1)": a wide line is drawn solid.
    bool solidNote = false;
    std::array<bool, kLinkControlCount> link{};
    bool writeValuesShown = false;
};

class CurveFormatDialogLogic {
public:
    // The look and name of the subject as the graph has them;
    // `lineWidths` are the pen widths of the width table, for the note.
    CurveFormatDialogLogic(const GraphViewState& s, const GraphModelData& data, CurveFormatSubject subject,
                           const int32_t* lineWidths, int lineWidthCount);

    const CurveFormatSubject& subject() const { return m_subject; }
    // The identifiers shown: the curve's ("FT%d", "FX%d", "FTX%d", "F%d",
    // "FC%d") and its abscissa set's ("t", "XL%d", "X%d", "X").
    const std::string& curveId() const { return m_curveId; }
    const std::string& setId() const { return m_setId; }
    // The largest number of points shown, or a formula's own number of points.
    int32_t points() const { return m_points; }
    // The abscissa set: >= 0 the times or a record, ~k X dataset k.
    int32_t abscissaSet() const { return m_set; }
    // The common-maximum box as it was at opening.
    bool sameAtOpening() const { return m_sameAtOpening; }

    CurveFormatValues& values() { return m_values; }
    const CurveFormatValues& values() const { return m_values; }
    CurveFormatControls controls() const;

    // "Connect points" and "Show points as symbols": showing one makes a
    // negative other flag 0.
    void SetConnect(bool on);
    void SetSymbols(bool on);
    // "Unlink this curve" clears the common-maximum box and disables it;
    // "Unlink all curves" also checks and fixes "Unlink this curve".
    void SetUnlinkThis(bool on);
    void SetUnlinkAll(bool on);

    // Reads the points edit (2 to 100001, messages shown); false keeps the
    // dialog open.
    bool ReadPoints(frame::NumberEditField& edit, void* owner, const platform::StringTable* strings);
    int32_t enteredPoints() const { return m_enteredPoints; }

private:
    void InitLinks(const GraphViewState& s);

    CurveFormatSubject m_subject;
    CurveFormatValues m_values;
    std::string m_curveId;
    std::string m_setId;
    int32_t m_points = 0;
    int32_t m_set = 0;
    bool m_sameAtOpening = false;
    bool m_sameUsable = false;      // the common-maximum box can be changed
    bool m_linkable = false;        // unlinking is possible at all
    bool m_linkedCurvesList = true; // "Linked curves..." has something to list
    bool m_writeValuesShown = false;
    int32_t m_enteredPoints = 0;
    const int32_t* m_lineWidths;
    int m_lineWidthCount;
};

// What OK changed, for the graph to bring itself up to date.
struct CurveFormatOutcome {
    bool hiddenBefore = false;
    bool hiddenAfter = false;
    bool pointsChanged = false;
    bool nameChanged = false;
    bool modelFunctionRenamed = false; // the model's name of the function changed
    bool legendChanged = false;
    bool lookChanged = false; // line, symbols, colour, width, style or symbol
    bool relinked = false;    // a curve left its X dataset: built-in arrays need computing anew
    int64_t bytesAdded = 0;
    // Strokes whose current point goes back to none.
    std::vector<int32_t> resetPoints;
};

// What OK needs beyond the graph: the project's axis title for sets copied
// from the model's grid, and whether layers 0 and 1 share one grid.
struct CurveFormatContext {
    std::string axisTitle;
    bool sharedLayers = false;
};

// OK: stores the dialog's values into the graph and the model function's
// name into the model (under the data lock).
CurveFormatOutcome ApplyCurveFormat(GraphViewState& s, GraphModelData& data, const CurveFormatDialogLogic& dialog,
                                    const CurveFormatContext& context);

} // namespace graph
