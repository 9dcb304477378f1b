/*
 * Decides which context menu a click in a graph opens and what that menu holds.
 * ChooseContextMenuCase first reduces the hit to a case and a stroke number; ContextMenuEntries
 * then turns the case, together with the graph's state, into an ordered list of entries. An entry
 * pairs a string identifier with a command from graphCmd, and the texts come from the table that
 * RegisterContextMenuStrings enters. Legends and text labels have functions of their own, as they
 * do not pass through the choice of a case.
 */
#include "graph/GraphContextMenu.h"

#include "graph/CurveHitTest.h"
#include "graph/GraphCommands.h"
#include "platform/StringTable.h"

#include <array>

namespace {

// Both fields are 0, so neither a text nor a command may use that number.
constexpr ContextMenuEntry kSeparator{0, 0};

// The texts of the menus, by string identifier.
namespace text {
// The numbers are the keys of the string table at the end. The free curves dialog repeats 2337,
// 2339 and 2341 in its own constants, so a change here has to be made there too.
constexpr uint32_t AddLegend = 2302, Formula = 2303, SelectFt = 2321, SelectFxConstT = 2322, SelectFxtConst = 2323,
                   CreateFormula = 2324, MarginsAndAxes = 2325, AxisLimits = 2326, HideTimeMarker = 2327,
                   CreateTextLabel = 2328, AddVertical = 2329, AddHorizontal = 2330, DrawLine = 2331,
                   RescaleBoth = 2332, RescaleY = 2333, YAxisOptions = 2334, RescaleX = 2335, XAxisOptions = 2336,
                   CurveFormat = 2337, CurveAnalysis = 2338, CopyCurve = 2339, ExportCurve = 2340, DeleteCurve = 2341,
                   LinePosition = 2342, TimeMarkerFormat = 2343, DeleteStraightLine = 2345, LineFormat = 2346,
                   DeleteFreeLine = 2348, ShowTimeMarker = 2319, DeleteLegend = 2365, LegendOptions = 2491,
                   CopyLine = 2501, CutLine = 2504, CutCurve = 2505, CopyGroup = 2506, CutGroup = 2507,
                   DeleteGroup = 2508, GroupPosition = 2510, ChangeShape = 2514, ToFreeLine = 2529,
                   ToFunctionGraph = 2533, CopyFormula = 2589, CutFormula = 2590, FreeCurves = 2633, XDatasets = 2634,
                   OpenTable = 2635, CreateFreeCurves = 2637, Formulas = 2639, CreateLinkedFreeCurves = 2874,
                   EditText = 2080, DeleteLabel = 2091, LabelOptions = 2096;
} // namespace text

// Appends to `e` rather than replacing it, so a caller can add entries around these, as the legend
// menu does. A formula's curve gets three entries more: the formula itself, its copy and its cut.
void CurveEntries(std::vector<ContextMenuEntry>& e, bool formula)
{
    if (formula)
        e.push_back({text::Formula, graphCmd::Formula});
    e.push_back({text::CurveFormat, graphCmd::FormatSelectedObject});
    e.push_back({text::CurveAnalysis, graphCmd::CurveDataAnalysis});
    e.push_back({text::ExportCurve, graphCmd::ExportCurveData});
    e.push_back(kSeparator);
    e.push_back({text::ToFreeLine, graphCmd::ConvertToFreeLine});
    e.push_back({text::CopyCurve, graphCmd::CopyCurve});
    e.push_back({text::CutCurve, graphCmd::CutCurve});
    if (formula) {
        e.push_back({text::CopyFormula, graphCmd::CopyFormula});
        e.push_back({text::CutFormula, graphCmd::CutFormula});
    }
    e.push_back(kSeparator);
    e.push_back({text::DeleteCurve, graphCmd::DeleteCurve});
}

void EmptySpaceEntries(std::vector<ContextMenuEntry>& e, const ContextMenuState& s)
{
    // The list holds no paste entries of its own; the flag only makes it open with a separator
    // that sets them apart.
    if (s.pasteEntries)
        e.push_back(kSeparator);
    e.push_back({text::CreateFreeCurves, graphCmd::CreateFreeCurves});
    e.push_back({text::CreateLinkedFreeCurves, graphCmd::CreateLinkedFreeCurves});
    // With 1999 formulas a further one is still offered, with 2000 no more.
    if (s.formulaCount < 2000)
        e.push_back({text::CreateFormula, graphCmd::Formula});
    // A time graph offers two kinds of functions, each with its own command. Other graphs offer
    // one, which reuses SelectFunctions under another text.
    if (s.timeGraph) {
        e.push_back({text::SelectFt, graphCmd::SelectFunctions});
        e.push_back({text::SelectFxConstT, graphCmd::SelectFixedXFunctions});
    } else {
        e.push_back({text::SelectFxtConst, graphCmd::SelectFunctions});
    }
    e.push_back(kSeparator);
    e.push_back({text::FreeCurves, graphCmd::FreeCurvesList});
    e.push_back({text::Formulas, graphCmd::FormulasList});
    e.push_back({text::XDatasets, graphCmd::XDatasets});
    e.push_back(kSeparator);
    e.push_back({text::OpenTable, graphCmd::OpenTableWindow});
    e.push_back(kSeparator);
    e.push_back({text::MarginsAndAxes, graphCmd::MarginsAndAxisOptions});
    e.push_back({text::AxisLimits, graphCmd::AxisAndSliderLimits});
    if (s.hasVisibleCurves)
        e.push_back({text::RescaleBoth, graphCmd::RescaleBoth});
    if (s.canAddLegend)
        e.push_back({text::AddLegend, graphCmd::AddLegendHere});
    // Showing and hiding exclude each other, and a graph that is not a time graph gets neither
    // entry.
    if (s.timeGraph && !s.hasTimeMarker)
        e.push_back({text::ShowTimeMarker, graphCmd::ShowTimeMarker});
    if (s.timeGraph && s.hasTimeMarker)
        e.push_back({text::HideTimeMarker, graphCmd::HideTimeMarker});
    e.push_back(kSeparator);
    e.push_back({text::CreateTextLabel, graphCmd::NewTextLabel});
    // The two directions are tested apart: a vertical line needs an X position within the plot, a
    // horizontal one a Y position, and a click beside the plot may supply just one of them.
    if (s.insidePlotX)
        e.push_back({text::AddVertical, graphCmd::AddVerticalLine});
    if (s.insidePlotY)
        e.push_back({text::AddHorizontal, graphCmd::AddHorizontalLine});
    e.push_back({text::DrawLine, graphCmd::DrawLine});
}

} // namespace

ContextMenuChoice ChooseContextMenuCase(const ContextMenuHit& hit)
{
    const int selected = hit.selectedLabels + hit.selectedLines;
    // A selection takes precedence over the stroke that was hit only while the click lies inside
    // the group. Elsewhere the selection is ignored and the click is judged by its stroke below.
    if (selected > 0 && hit.insideGroup) {
        if (selected > 1)
            return {ContextMenuCase::ObjectGroup, hit.stroke};
        // Free lines are the last strokes, so the selected line's index is counted from where they
        // begin: with 10 strokes, 3 of them free lines, and firstSelectedLine 1, the stroke is 10
        // - 3 + 1 = 8. The stroke that was hit is not used here.
        if (hit.selectedLines == 1)
            return {ContextMenuCase::SingleFreeLine, hit.strokeCount - hit.freeLineCount + hit.firstSelectedLine};
        // The one selected object is a text label; its entries come from TextLabelMenuEntries, so
        // this menu stays empty.
        return {ContextMenuCase::None, hit.stroke};
    }
    const int32_t s = hit.stroke;
    // The special hit codes have to be sorted out first, because the tests after the switch
    // understand stroke numbers only.
    switch (s) {
    case kHitNothing: return {ContextMenuCase::EmptySpace, s};
    case kHitBothAxes: return {ContextMenuCase::Corner, s};
    case kHitYAxis: return {ContextMenuCase::YEdge, s};
    case kHitXAxis: return {ContextMenuCase::XEdge, s};
    default: break;
    }
    // Must stand before the range tests below, which check upper bounds alone: a negative number
    // would pass as a curve, and one past the end as a free line.
    if (s < 0 || s >= hit.strokeCount)
        return {ContextMenuCase::None, s};
    if (s < hit.curveCount)
        return {ContextMenuCase::Curve, s};
    // Strokes run in the order curves, straight lines, free lines. With 10 strokes, 5 curves and 3
    // free lines, 0 to 4 are curves, 5 and 6 straight lines, and 7 to 9 free lines.
    if (s < hit.strokeCount - hit.freeLineCount)
        return {ContextMenuCase::StraightLine, s};
    return {ContextMenuCase::FreeLine, s};
}

std::vector<ContextMenuEntry> ContextMenuEntries(ContextMenuCase menu, const ContextMenuState& s)
{
    std::vector<ContextMenuEntry> e;
    switch (menu) {
    // Gives an empty list, so a caller has to expect a menu without entries.
    case ContextMenuCase::None: break;
    case ContextMenuCase::ObjectGroup:
        e = {{text::GroupPosition, graphCmd::ObjectGroupPosition},
             kSeparator,
             {text::CopyGroup, graphCmd::CopyObjectGroup},
             {text::CutGroup, graphCmd::CutObjectGroup},
             kSeparator,
             {text::DeleteGroup, graphCmd::DeleteObjectGroup}};
        break;
    // The two cases differ in how the stroke was found, through the selection or through the hit,
    // and not in what can be done with the line.
    case ContextMenuCase::SingleFreeLine:
    case ContextMenuCase::FreeLine:
        e = {{text::LineFormat, graphCmd::FormatSelectedObject},
             {text::ChangeShape, graphCmd::ChangeLineShape},
             kSeparator,
             {text::ToFunctionGraph, graphCmd::ConvertToFunctionGraph},
             {text::CopyLine, graphCmd::CopyLine},
             {text::CutLine, graphCmd::CutLine},
             kSeparator,
             {text::DeleteFreeLine, graphCmd::DeleteFreeLine}};
        break;
    case ContextMenuCase::EmptySpace: EmptySpaceEntries(e, s); break;
    case ContextMenuCase::Corner:
        if (s.hasVisibleCurves)
            e.push_back({text::RescaleBoth, graphCmd::RescaleBoth});
        e.push_back({text::MarginsAndAxes, graphCmd::MarginsAndAxisOptions});
        break;
    case ContextMenuCase::YEdge:
        // Y rescaling hangs on a flag of its own, while the X edge and the corner ask for visible
        // curves.
        if (s.hasDataToScale)
            e.push_back({text::RescaleY, graphCmd::RescaleY});
        e.push_back({text::YAxisOptions, graphCmd::YAxisOptions});
        break;
    case ContextMenuCase::XEdge:
        if (s.hasVisibleCurves)
            e.push_back({text::RescaleX, graphCmd::RescaleX});
        e.push_back({text::XAxisOptions, graphCmd::XAxisOptions});
        break;
    case ContextMenuCase::Curve: CurveEntries(e, s.formulaCurve); break;
    case ContextMenuCase::StraightLine:
        // The time marker is a straight line too, but it is hidden rather than deleted. Both
        // variants format through the same command, with a text that fits the object.
        if (s.timeMarkerLine)
            e = {{text::TimeMarkerFormat, graphCmd::FormatSelectedObject},
                 {text::HideTimeMarker, graphCmd::HideTimeMarker}};
        else
            e = {{text::LinePosition, graphCmd::FormatSelectedObject},
                 {text::DeleteStraightLine, graphCmd::DeleteStraightLine}};
        break;
    }
    return e;
}

// Offers the whole curve menu for the legend's curve, followed by the legend's own commands.
// `formulaCurve` has the same effect as on a curve that was clicked directly.
std::vector<ContextMenuEntry> LegendMenuEntries(bool formulaCurve)
{
    std::vector<ContextMenuEntry> e;
    CurveEntries(e, formulaCurve);
    e.push_back(kSeparator);
    e.push_back({text::LegendOptions, graphCmd::LegendOptions});
    e.push_back({text::DeleteLegend, graphCmd::DeleteLegend});
    return e;
}

std::vector<ContextMenuEntry> TextLabelMenuEntries()
{
    // Copy and cut borrow the texts of the free line menu, which name no object, but carry the
    // label's own commands. LabelOptions has the number of NewTextLabel, so this menu must not be
    // merged with the one for empty space.
    return {{text::EditText, graphCmd::EditLabelText}, {text::LabelOptions, graphCmd::LabelOptions}, kSeparator,
            {text::CopyLine, graphCmd::CopyLabel},     {text::CutLine, graphCmd::CutLabel},          kSeparator,
            {text::DeleteLabel, graphCmd::DeleteLabel}};
}

// Has to run before the identifiers above are looked up as built-in texts; the free curves dialog
// calls it as well for the texts it shares.
void RegisterContextMenuStrings()
{
    // The size must follow the rows: one row too many does not compile, while one too few leaves
    // an entry with identifier 0 and no text. In a text, \t separates the wording from the
    // shortcut.
    static constexpr std::array<platform::StringEntry, 52> entries = {{
        {text::LabelOptions, "Text label options..."},
        {text::EditText, "Edit text"},
        {text::DeleteLabel, "Delete text label"},
        {text::AddLegend, "Add legend"},
        {text::Formula, "Formula..."},
        {text::ShowTimeMarker, "Show current time marker"},
        {text::SelectFt, "Select f(t) functions..."},
        {text::SelectFxConstT, "Select f(x=const,t) functions..."},
        {text::SelectFxtConst, "Select f(x,t=const) functions..."},
        {text::CreateFormula, "Create a formula..."},
        {text::MarginsAndAxes, "Margins and axis options..."},
        {text::AxisLimits, "Axis and slider limits..."},
        {text::HideTimeMarker, "Hide current time marker"},
        {text::CreateTextLabel, "Create a text label"},
        {text::AddVertical, "Add a vertical line"},
        {text::AddHorizontal, "Add a horizontal line"},
        {text::DrawLine, "Draw a line"},
        {text::RescaleBoth, "Rescale both axes"},
        {text::RescaleY, "Rescale Y axis"},
        {text::YAxisOptions, "Y axis options..."},
        {text::RescaleX, "Rescale X axis"},
        {text::XAxisOptions, "X axis options..."},
        {text::CurveFormat, "Curve format and name..."},
        {text::CurveAnalysis, "Curve data analysis..."},
        {text::CopyCurve, "Copy curve\tCtrl+C"},
        {text::ExportCurve, "Export curve data to a text file..."},
        {text::DeleteCurve, "Delete curve"},
        {text::LinePosition, "Line position and format..."},
        {text::TimeMarkerFormat, "Current time value and line format..."},
        {text::DeleteStraightLine, "Delete line"},
        {text::LineFormat, "Line format and position..."},
        {text::DeleteFreeLine, "Delete line"},
        {text::DeleteLegend, "Delete legend"},
        {text::LegendOptions, "Legend options..."},
        {text::CopyLine, "Copy\tCtrl+C"},
        {text::CutLine, "Cut\tCtrl+X"},
        {text::CutCurve, "Cut curve\tCtrl+X"},
        {text::CopyGroup, "Copy multiple objects\tCtrl+C"},
        {text::CutGroup, "Cut multiple objects\tCtrl+X"},
        {text::DeleteGroup, "Delete multiple objects"},
        {text::GroupPosition, "Object group position..."},
        {text::ChangeShape, "Change line shape"},
        {text::ToFreeLine, "Convert to a free-form line"},
        {text::ToFunctionGraph, "Convert to a function graph"},
        {text::CopyFormula, "Copy formula"},
        {text::CutFormula, "Cut formula"},
        {text::FreeCurves, "Free curves..."},
        {text::XDatasets, "X datasets..."},
        {text::OpenTable, "Open table window"},
        {text::CreateFreeCurves, "Create free curves..."},
        {text::Formulas, "Formulas..."},
        {text::CreateLinkedFreeCurves, "Create free curves and link them to an existing X set"},
    }};
    platform::addBuiltInStrings(entries);
}
