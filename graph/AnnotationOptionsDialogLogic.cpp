/*
 * Carries the options of labels, free lines and straight lines between their records and one
 * common set of values, and runs the rules of the dialog that edits them. The constructor takes
 * the current values. Choosing a reference type changes the anchor at once and may derive its
 * value from the annotation's box. OnOK then reads the numbers typed by the user into a copy and
 * keeps that copy if all of them are accepted. Values are stored unscaled and multiplied by the
 * axis multiplier for display.
 */
#include "graph/AnnotationOptionsDialogLogic.h"

#include "graph/GraphStrings.h"
#include "graph/TextLabels.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <array>

namespace graph {

namespace {

constexpr double kLargestValue = 1e150;
constexpr int32_t kVerticalLine = 1;
constexpr int32_t kHorizontalLine = -1;
constexpr int32_t kTimeLine = 2;

// The position in the array is the row in the list, here running from left to right across the
// window.
constexpr std::array<int32_t, 5> kXReferenceTypes{anchor::kWindowStart, anchor::kPlotLow, anchor::kPlotCentre,
                                                  anchor::kPlotHigh, anchor::kWindowEnd};
// Runs from top to bottom, so the plot's high edge comes before its low edge, the reverse of the X
// rows.
constexpr std::array<int32_t, 5> kYReferenceTypes{anchor::kWindowStart, anchor::kPlotHigh, anchor::kPlotCentre,
                                                  anchor::kPlotLow, anchor::kWindowEnd};
constexpr std::array<int32_t, 4> kValueTypes{anchor::kStartAt, anchor::kCentreAt, anchor::kEndAt, anchor::kValueLine};

// A row outside the list, such as -1, falls back to the window's start edge, even for the value
// types, which do not contain it.
template <size_t N> int32_t typeOfRow(const std::array<int32_t, N>& types, int row)
{
    return row >= 0 && row < static_cast<int>(N) ? types[static_cast<size_t>(row)] : anchor::kWindowStart;
}

template <size_t N> int rowOfType(const std::array<int32_t, N>& types, int32_t type)
{
    for (size_t row = 0; row < N; ++row)
        if (types[row] == type)
            return static_cast<int>(row);
    return -1;
}

// At most one of the two rows is set: kEndAt gives {-1, 2}, and a type found in neither table
// gives {-1, -1}.
AnchorRows rowsOfType(const std::array<int32_t, 5>& references, int32_t type)
{
    const int reference = rowOfType(references, type);
    return reference >= 0 ? AnchorRows{reference, -1} : AnchorRows{-1, rowOfType(kValueTypes, type)};
}

// These types take their value from where the box lies now, whereas a value line needs a number
// from the user.
bool isEdgeOrCentre(int32_t type)
{
    return type == anchor::kStartAt || type == anchor::kEndAt || type == anchor::kCentreAt;
}

} // namespace

bool HasFont(OptionsKind kind)
{
    return kind == OptionsKind::TextLabel || kind == OptionsKind::Legend;
}

bool HasAnchorLists(OptionsKind kind)
{
    return kind != OptionsKind::StraightLine;
}

// Also decides whether ApplyReference derives a value and whether OnOK reads the X and Y edits.
bool HasValueLists(OptionsKind kind)
{
    return kind == OptionsKind::TextLabel || kind == OptionsKind::FreeLine || kind == OptionsKind::ObjectGroup;
}

bool HasLineFormat(OptionsKind kind)
{
    return kind == OptionsKind::FreeLine || kind == OptionsKind::StraightLine;
}

int32_t XReferenceTypeOfRow(int row)
{
    return typeOfRow(kXReferenceTypes, row);
}

int32_t YReferenceTypeOfRow(int row)
{
    return typeOfRow(kYReferenceTypes, row);
}

int32_t ValueTypeOfRow(int row)
{
    return typeOfRow(kValueTypes, row);
}

AnchorRows XRowsOfType(int32_t type)
{
    return rowsOfType(kXReferenceTypes, type);
}

AnchorRows YRowsOfType(int32_t type)
{
    return rowsOfType(kYReferenceTypes, type);
}

AnnotationOptions OptionsOfLabel(const LABELRECORD& label)
{
    AnnotationOptions o;
    o.face = std::string(FixedTextView(label.faceName));
    o.size = label.fontSize;
    o.bold = label.bold;
    o.italic = label.italic;
    o.underline = label.underline;
    o.color = label.textColor;
    o.direction = label.direction;
    o.border = label.border;
    o.x = LabelXAnchor(label);
    o.y = LabelYAnchor(label);
    return o;
}

// The anchors' offsets are not written: the record keeps the ones it had.
void StoreLabelOptions(const AnnotationOptions& o, LABELRECORD& label)
{
    SetFixedText(label.faceName, o.face);
    label.fontSize = o.size;
    label.bold = o.bold;
    label.italic = o.italic;
    label.underline = o.underline;
    label.textColor = o.color;
    label.direction = o.direction;
    label.border = o.border;
    label.xReferenceType = o.x.type;
    label.xValue = o.x.value;
    label.yReferenceType = o.y.type;
    label.yValue = o.y.value;
}

AnnotationOptions OptionsOfFreeLine(const LINERECORD& line)
{
    AnnotationOptions o;
    o.x = {line.xReferenceType, line.xOffset, line.xValue};
    o.y = {line.yReferenceType, line.yOffset, line.yValue};
    o.lineColor = line.color;
    o.lineWidth = line.penWidth;
    o.lineStyle = line.penStyle;
    return o;
}

// As for labels, the type and value are stored but the offset in the record stays as it was.
void StoreFreeLineOptions(const AnnotationOptions& o, LINERECORD& line)
{
    line.xReferenceType = o.x.type;
    line.xValue = o.x.value;
    line.yReferenceType = o.y.type;
    line.yValue = o.y.value;
    line.color = o.lineColor;
    line.penWidth = o.lineWidth;
    line.penStyle = o.lineStyle;
}

AnnotationOptions OptionsOfStraightLine(const StraightLineRecord& line)
{
    AnnotationOptions o;
    o.lineColor = line.color;
    o.lineWidth = line.width;
    o.lineStyle = line.style;
    o.lineKind = line.kind;
    // Kinds other than the horizontal line, the time line included, keep their position in x.
    o.lineValue = line.kind == kHorizontalLine ? line.y : line.x;
    return o;
}

void StoreStraightLineOptions(const AnnotationOptions& o, StraightLineRecord& line)
{
    line.color = o.lineColor;
    line.width = o.lineWidth;
    line.style = o.lineStyle;
    // The record's own kind picks the coordinate, and that kind is not changed here. The other
    // coordinate stays as it was.
    if (line.kind == kHorizontalLine)
        line.y = o.lineValue;
    else
        line.x = o.lineValue;
}

AnnotationOptionsDialogLogic::AnnotationOptionsDialogLogic(OptionsKind kind, AnnotationOptions values,
                                                           const AnchorGeometry& geometry, const PixelRect& box,
                                                           double xMultiplier, double yMultiplier,
                                                           std::string numberFormat, AnnotationOptionsView& view)
    : m_kind(kind)
    , m_values(std::move(values))
    , m_geometry(geometry)
    , m_box(box)
    , m_xMultiplier(xMultiplier)
    , m_yMultiplier(yMultiplier)
    , m_numberFormat(std::move(numberFormat))
    , m_view(view)
{
}

ValueEditState AnnotationOptionsDialogLogic::SetXReference(int32_t type)
{
    return ApplyReference(m_values.x, type, true);
}

ValueEditState AnnotationOptionsDialogLogic::SetYReference(int32_t type)
{
    return ApplyReference(m_values.y, type, false);
}

// The flag in the returned state is true for a value line alone, the type whose number OnOK reads
// back. An edge or centre type returns the derived value as text with the flag false, and the
// remaining types return the default state.
ValueEditState AnnotationOptionsDialogLogic::ApplyReference(AnchorAxis& axis, int32_t type, bool xAxis)
{
    // The type is kept even for a kind without value lists, which then has no value to show.
    axis.type = type;
    if (!HasValueLists(m_kind))
        return {};
    if (isEdgeOrCentre(type)) {
        if (xAxis) {
            // The result wanted here is written through the last argument; the returned offset is
            // 0 for these types and is dropped.
            PixelToAnchorX(m_geometry, m_box.left, m_box.Width(), type, axis.value);
        } else if (m_geometry.logY) {
            // The log10 |y| axis shows a magnitude there; the value kept
            // before (0 for an annotation placed by pixels) says nothing of
            // its sign, an axis of negative values does.
            double magnitude = 1.0;
            PixelToAnchorY(m_geometry, m_box.top, m_box.Height(), type, magnitude);
            // With limits from -100 to -1, a magnitude of 10 is kept as -10. An axis that reaches
            // above 0 takes the positive value.
            axis.value = m_geometry.yMin < 0 && m_geometry.yMax <= 0 ? -magnitude : magnitude;
        } else {
            PixelToAnchorY(m_geometry, m_box.top, m_box.Height(), type, axis.value);
        }
    }
    if (type != anchor::kValueLine && !isEdgeOrCentre(type))
        return {};
    const double multiplier = xAxis ? m_xMultiplier : m_yMultiplier;
    // ReadValue undoes this scaling: with a multiplier of 1000, a stored 0.005 shows as 5, and 5
    // typed in comes back as 0.005.
    return {type == anchor::kValueLine, platform::formatDouble(axis.value * multiplier, m_numberFormat)};
}

std::string AnnotationOptionsDialogLogic::LineValueLabel() const
{
    // The strings are registered before the lookups below ask for them.
    RegisterGraphStrings();
    switch (m_values.lineKind) {
    case kHorizontalLine: return platform::loadString(graphString::LineValueY);
    case kTimeLine: return platform::loadString(graphString::LineValueT);
    default: return platform::loadString(graphString::LineValueX);
    }
}

std::string AnnotationOptionsDialogLogic::LineValueText() const
{
    // Must choose the same multiplier as OnOK, or an accepted value would come back scaled by the
    // wrong axis.
    const double multiplier = m_values.lineKind == kHorizontalLine ? m_yMultiplier : m_xMultiplier;
    return platform::formatDouble(m_values.lineValue * multiplier, m_numberFormat);
}

// `value` is written on success alone. The limits of 1e150 either way are given for the number as
// typed, before the division, and `multiplier` must not be 0.
bool AnnotationOptionsDialogLogic::ReadValue(OptionsEdit edit, const std::string& name, double multiplier,
                                             double& value)
{
    double read = 0.0;
    const int code =
        frame::ReadNumberFromEdit(m_view.owner(), &m_view.field(edit), read, name, 0, -kLargestValue, "-1e150", 0,
                                  kLargestValue, "1e150", platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    if (code != frame::entry::Ok)
        return false;
    value = read / multiplier;
    return true;
}

bool AnnotationOptionsDialogLogic::OnOK(bool lineValueModified)
{
    // Every number is read before anything is kept: a refusal leaves the
    // values as they were.
    AnnotationOptions read = m_values;
    // Edge and centre anchors are not read here, since ApplyReference has already set their
    // values.
    if (HasValueLists(m_kind)) {
        if (read.x.type == anchor::kValueLine && !ReadValue(OptionsEdit::X, "X", m_xMultiplier, read.x.value))
            return false;
        if (read.y.type == anchor::kValueLine && !ReadValue(OptionsEdit::Y, "Y", m_yMultiplier, read.y.value))
            return false;
    }
    // An untouched field is not read back, so the line keeps its exact value rather than the one
    // its formatted text would give.
    if (m_kind == OptionsKind::StraightLine && lineValueModified) {
        const bool horizontal = read.lineKind == kHorizontalLine;
        const std::string name = read.lineKind == kTimeLine ? "t" : (horizontal ? "Y" : "X");
        // The X edit serves all kinds of straight line; just the name and the multiplier follow
        // the kind.
        if (!ReadValue(OptionsEdit::X, name, horizontal ? m_yMultiplier : m_xMultiplier, read.lineValue))
            return false;
    }
    // This has to follow the reading above: changed earlier, these types would count as value
    // lines and their numbers would be read from the edits.
    if (m_kind == OptionsKind::ObjectGroup) {
        // The group's edges and centre become constant distances of each member.
        for (AnchorAxis* axis : {&read.x, &read.y})
            if (isEdgeOrCentre(axis->type))
                axis->type = anchor::kValueLine;
    }
    m_values = read;
    return true;
}

} // namespace graph
