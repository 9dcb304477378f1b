/*
 * Holds the decisions behind a dialog that lists the free curves of a graph: list entries, button
 * states, and what hiding, showing and deleting do. Selections arrive as free curve indexes and
 * pass through SortedFreeCurves before they are used on the curves. Hiding and showing change both
 * the format's flags and the set of shown curves, then recount the strokes once. Deletion is only
 * prepared here, as an ordered list of strokes for the caller.
 */
#include "graph/FreeCurvesDialogLogic.h"

#include "graph/FormatChooser.h"
#include "graph/GraphContextMenu.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <array>

namespace freecurves {

void RegisterFreeCurvesStrings()
{
    static constexpr std::array<platform::StringEntry, 2> entries = {{
        {text::DeleteAllQuestion, "Do you want to delete all free curves of this graph?"},
        {text::DeleteSelectedQuestion, "Do you want to delete the selected free curves from this graph?"},
    }};
    platform::addBuiltInStrings(entries);
    // The dialog's item texts 2337, 2339 and 2341 are entered by the context menu's table, so
    // without this call Text could not rely on them.
    RegisterContextMenuStrings();
}

std::string Text(uint32_t id)
{
    RegisterFreeCurvesStrings();
    return platform::loadString(id);
}

std::string ListEntry(int32_t index, const std::string& name)
{
    return platform::formatText("%d\t%s", {index + 1, name});
}

std::vector<std::string> GraphEntries(const std::vector<std::string>& titles)
{
    std::vector<std::string> entries;
    for (size_t i = 0; i < titles.size(); ++i)
        entries.push_back(ListEntry(static_cast<int32_t>(i), titles[i]));
    return entries;
}

std::vector<std::string> FreeCurveEntries(const CurveSet& curves)
{
    std::vector<std::string> entries;
    for (int32_t e = 0; e < curves.freeCurveCount(); ++e)
        entries.push_back(ListEntry(e, curves.freeCurve(e).name));
    return entries;
}

int32_t InitialGraph(int32_t graphCount, int32_t activeGraph)
{
    if (graphCount == 1)
        return 0;
    // An active graph outside the list gives -1, no choice, unless the single graph was taken
    // above.
    return activeGraph >= 0 && activeGraph < graphCount ? activeGraph : -1;
}

FreeCurveButtons ButtonStates(int32_t entries, const std::vector<int32_t>& selected, int32_t anchor, int32_t caret)
{
    // An anchor past the end of the list counts as none.
    if (anchor >= entries)
        anchor = -1;
    FreeCurveButtons buttons;
    // One selected entry is not enough: with selection {2}, anchor 2 and caret 3 the buttons stay
    // off.
    buttons.formatAndCopy = selected.size() == 1 && anchor >= 0 && selected.front() == anchor && caret == anchor;
    buttons.hideShowDelete = !selected.empty();
    buttons.deleteAll = entries > 0;
    return buttons;
}

XDatasetLinkRequest NewCurvesRequest(const CurveSet& curves)
{
    XDatasetLinkRequest request;
    const int32_t sets = curves.xDatasetCount();
    request.form = sets == 0 ? XDatasetLinkRequest::Form::Create : XDatasetLinkRequest::Form::CreateAndLink;
    request.linkIndex = sets == 1 ? 0 : -1;
    return request;
}

namespace {

bool IsFreeCurve(const CurveSet& curves, int32_t e)
{
    return e >= 0 && e < curves.freeCurveCount();
}

std::vector<int32_t> SortedFreeCurves(const CurveSet& curves, std::vector<int32_t> selected)
{
    // Stale indexes go first; sorting then brings duplicates together, as std::unique removes only
    // neighbours. With 5 curves, {3, 1, 9, 3} becomes {1, 3}.
    std::erase_if(selected, [&](int32_t e) { return !IsFreeCurve(curves, e); });
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    return selected;
}

} // namespace

bool HideFreeCurves(GraphViewState& s, const std::vector<int32_t>& selected)
{
    CurveSet& curves = s.m_curves;
    bool any = false;
    for (int32_t e : SortedFreeCurves(curves, selected)) {
        CURVEFORMAT& format = curves.freeCurve(e).format;
        // Neither flag is positive, so the curve is hidden already or was never shown; hiding it
        // again must not count as a change.
        if (format.line <= 0 && format.symbols <= 0)
            continue;
        format.Hide();
        // Curve numbers put the formulas first: with 3 formulas, free curve 1 is curve 4.
        curves.HideCurve(curves.formulaCount() + e);
        any = true;
    }
    if (any)
        s.CountStrokes();
    return any;
}

bool ShowFreeCurves(GraphViewState& s, const std::vector<int32_t>& selected)
{
    CurveSet& curves = s.m_curves;
    bool any = false;
    for (int32_t e : SortedFreeCurves(curves, selected)) {
        FreeCurve& curve = curves.freeCurve(e);
        CURVEFORMAT& format = curve.format;
        if (format.line == 0 && format.symbols == 0) {
            // A curve without a valid X dataset counts as having 0 values and so gets symbols. A
            // line needs at least two points to be seen.
            const bool xDataset = curve.xLink >= 0 && curve.xLink < curves.xDatasetCount();
            const size_t values = xDataset ? curves.xDataset(curve.xLink).values.size() : 0;
            (values < 2 ? format.symbols : format.line) = 1;
        } else if (format.line < 0 || format.symbols < 0) {
            format.Unhide();
        } else {
            continue;
        }
        PickDistinctFormat(s, CurveKind::FreeCurve, e, format, {});
        curves.ShowCurve(curves.formulaCount() + e);
        any = true;
    }
    if (any)
        s.CountStrokes();
    return any;
}

std::vector<int32_t> DeletionStrokes(const CurveSet& curves, std::vector<int32_t> selected)
{
    std::vector<int32_t> strokes;
    const std::vector<int32_t> sorted = SortedFreeCurves(curves, std::move(selected));
    // All stroke numbers are taken before anything is deleted, so they hold only if the caller
    // deletes in the returned order.
    for (auto e = sorted.rbegin(); e != sorted.rend(); ++e)
        strokes.push_back(curves.StrokeOf({CurveKind::FreeCurve, *e}));
    return strokes;
}

std::vector<int32_t> AllDeletionStrokes(const CurveSet& curves)
{
    std::vector<int32_t> all(static_cast<size_t>(curves.freeCurveCount()));
    for (size_t e = 0; e < all.size(); ++e)
        all[e] = static_cast<int32_t>(e);
    return DeletionStrokes(curves, std::move(all));
}

} // namespace freecurves
