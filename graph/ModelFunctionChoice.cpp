#include "graph/ModelFunctionChoice.h"

#include "graph/FormatChooser.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace {

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

// The places of the drawn functions in the list, then the list's length: a
// legend row names its curve by its place, and the curves after the list
// by places counted on from its length.
std::vector<int32_t> drawnPlaces(const GraphViewState& s)
{
    std::vector<int32_t> places;
    for (int32_t i = 0; i < s.m_curves.modelFunctionCount(); ++i)
        if (s.m_curves.modelFunction(s.m_curves.shownModelFunction(i)).format.IsPlotted())
            places.push_back(i);
    places.push_back(s.m_curves.modelFunctionCount());
    return places;
}

// The shown functions that are drawn, in list order.
std::vector<int32_t> drawnFunctions(const GraphViewState& s)
{
    std::vector<int32_t> places = drawnPlaces(s);
    places.pop_back();
    for (int32_t& place : places)
        place = s.m_curves.shownModelFunction(place);
    return places;
}

// The largest numbers of points of `functions`.
std::vector<int32_t> maxPointsOf(const GraphViewState& s, const std::vector<int32_t>& functions)
{
    std::vector<int32_t> points;
    for (int32_t f : functions)
        points.push_back(s.m_curves.modelFunction(f).format.maxPoints);
    return points;
}

} // namespace

ChoiceScaling ScalingAfterCurveChange(const GraphViewState& s, bool drawnChanged, bool pointsChanged)
{
    const bool x = s.m_xAxis.rescaleOnCurveChange != 0;
    const bool y = s.m_yAxis.rescaleOnCurveChange != 0;
    if (!drawnChanged)
        return pointsChanged && y ? ChoiceScaling::RescaleY : ChoiceScaling::RecalcPlotRect;
    if (x)
        return y ? ChoiceScaling::RescaleBoth : ChoiceScaling::RescaleX;
    return y ? ChoiceScaling::RescaleY : ChoiceScaling::RecalcPlotRect;
}

ModelChoiceStart StartModelFunctionChoice(const GraphViewState& s)
{
    const std::vector<int32_t> drawn = drawnFunctions(s);
    return {drawn, maxPointsOf(s, drawn), drawnPlaces(s)};
}

bool ChoiceChangedDrawing(const GraphViewState& s, const ModelChoiceStart& start)
{
    const std::vector<int32_t> drawn = drawnFunctions(s);
    return drawn != start.drawn || maxPointsOf(s, drawn) != start.maxPoints;
}

std::vector<std::string> ModelFunctionEntries(const GraphModelData& data, bool timeGraph)
{
    const int count = timeGraph ? data.FtTotal() : data.FxTotal();
    std::vector<std::string> entries;
    entries.reserve(at(std::max(count, 0)));
    for (int f = 0; f < count; ++f)
        entries.push_back(platform::formatText("%d\t%s", {f + 1, timeGraph ? data.FtName(f) : data.FxName(f)}));
    return entries;
}

ChoiceScaling ApplyModelFunctionChoice(GraphViewState& s, std::vector<int32_t> chosen, int32_t familyCount)
{
    return ApplyModelFunctionChoice(s, std::move(chosen), familyCount, StartModelFunctionChoice(s));
}

ChoiceScaling ApplyModelFunctionChoice(GraphViewState& s, std::vector<int32_t> chosen, int32_t familyCount,
                                       const ModelChoiceStart& start)
{
    std::sort(chosen.begin(), chosen.end());

    const int32_t countBefore = s.m_curves.modelFunctionCount();
    // The family is the model's now, which may have changed since the graph was made.
    s.m_curves.SetModelFamily(familyCount);
    s.m_curveCount += s.m_curves.ShowModelFunctions(chosen) - countBefore;

    const std::vector<int32_t> drawnNow = drawnFunctions(s);
    std::vector<int32_t> newlyDrawn;
    for (int32_t f : drawnNow) {
        if (std::find(start.drawn.begin(), start.drawn.end(), f) == start.drawn.end())
            newlyDrawn.push_back(f);
    }
    // Each new function keeps apart from the shown ones and those chosen
    // before it; the ones after it do not count yet.
    for (size_t k = 0; k < newlyDrawn.size(); ++k) {
        const std::vector<int32_t> later(newlyDrawn.begin() + static_cast<long>(k), newlyDrawn.end());
        const int32_t f = newlyDrawn[k];
        PickDistinctFormat(s, CurveKind::ModelFunction, f, s.m_curves.modelFunction(f).format, later);
    }

    const bool drawnChanged = drawnNow != start.drawn;
    const bool pointsChanged = !drawnChanged && maxPointsOf(s, drawnNow) != start.maxPoints;
    // A hidden function chosen or dropped moves the places of the drawn
    // curves after it without changing which are drawn. A rebuild still
    // pending from an earlier change stays pending.
    const bool legendChanged = drawnChanged || drawnPlaces(s) != start.places;
    if (s.m_hasLegend != 0 ? legendChanged : !drawnNow.empty() && start.drawn.empty())
        s.m_legendOutdated = 1;
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    s.m_rebuildStrokes = 1;
    return ScalingAfterCurveChange(s, drawnChanged, pointsChanged);
}
