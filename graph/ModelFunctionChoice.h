#pragma once
// Choosing which model functions a graph shows: the list the user picks
// from, and what the graph does with the choice: new drawn functions get a
// look of their own, the legend is marked and the axes are rescaled as the
// graph's settings ask.
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <string>
#include <vector>

// One entry per model function of the graph's kind: "%d\t%s" of its number
// + 1 and its name.
std::vector<std::string> ModelFunctionEntries(const GraphModelData& data, bool timeGraph);

// How the graph is brought up to date after a choice.
enum class ChoiceScaling { RecalcPlotRect, RescaleX, RescaleY, RescaleBoth };

// The scaling after the drawn curves changed, or not, as the axes' settings
// for curve changes ask; without a change of the drawn curves, a new largest
// number of points of one of them rescales Y when Y follows curve changes.
ChoiceScaling ScalingAfterCurveChange(const GraphViewState& s, bool drawnChanged, bool pointsChanged = false);

// What the graph drew when the choice began: the dialog's "Curve format and
// name..." changes formats at once, and the choice compares with this.
struct ModelChoiceStart {
    std::vector<int32_t> drawn;     // the shown functions drawn, in list order
    std::vector<int32_t> maxPoints; // their largest numbers of points
    std::vector<int32_t> places;    // their places in the list, then its length
};
ModelChoiceStart StartModelFunctionChoice(const GraphViewState& s);

// The formats changed since `start` draw other functions, or a drawn one with
// another largest number of points: a cancelled choice brings the graph up
// to date as a confirmed one does.
bool ChoiceChangedDrawing(const GraphViewState& s, const ModelChoiceStart& start);

// Shows the functions `chosen` (kept in ascending order, without repeats and
// numbers outside 0 .. familyCount - 1, at most 2000): the list, its slots
// and the curve count follow; every function drawn now that was not at
// `start` takes a format distinct from the shown curves.
ChoiceScaling ApplyModelFunctionChoice(GraphViewState& s, std::vector<int32_t> chosen, int32_t familyCount,
                                       const ModelChoiceStart& start);
// The same from what the graph draws now.
ChoiceScaling ApplyModelFunctionChoice(GraphViewState& s, std::vector<int32_t> chosen, int32_t familyCount);
