#pragma once
// The "Free curves" dialog without its widgets: the entries of its two
// lists, which buttons it enables, the link dialog request of "New...",
// hiding and showing the selected free curves and the strokes that
// "Delete" and "Delete All" remove, highest first.
#include "graph/GraphViewState.h"
#include "graph/XDatasetLink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace freecurves {

// Texts of the dialog.
namespace text {
constexpr uint32_t FormatItem = 2337; // "Curve format and name..."
constexpr uint32_t CopyItem = 2339;   // "Copy curve\tCtrl+C"
constexpr uint32_t DeleteItem = 2341; // "Delete curve"
constexpr uint32_t DeleteAllQuestion = 2695;
constexpr uint32_t DeleteSelectedQuestion = 2857;
} // namespace text
void RegisterFreeCurvesStrings();
std::string Text(uint32_t id);

// "%d\t%s": the number from 1 and the name or title.
std::string ListEntry(int32_t index, const std::string& name);
std::vector<std::string> GraphEntries(const std::vector<std::string>& titles);
std::vector<std::string> FreeCurveEntries(const CurveSet& curves);

// The graph chosen on opening: the only one, else the active graph.
int32_t InitialGraph(int32_t graphCount, int32_t activeGraph);

// What the curve list's selection enables. `anchor` and `caret` are list
// entries, -1 (or an entry outside the list) for none.
struct FreeCurveButtons {
    bool formatAndCopy = false; // exactly one entry selected, the anchor and the caret
    bool hideShowDelete = false;
    bool deleteAll = false;
};
FreeCurveButtons ButtonStates(int32_t entries, const std::vector<int32_t>& selected, int32_t anchor, int32_t caret);

// "New...": the link dialog makes free curves on a new X dataset when the
// graph has none, else on a chosen one (the only one preselected).
XDatasetLinkRequest NewCurvesRequest(const CurveSet& curves);

// Hides the selected free curves that show their line or symbols (the
// shown flags negated, out of the shown curves); whether any was hidden.
bool HideFreeCurves(GraphViewState& s, const std::vector<int32_t>& selected);
// Shows the selected free curves that are hidden: negated flags turn
// positive, a curve never shown gets symbols when its X dataset holds fewer
// than two values, else a line; each takes a look apart from the shown
// curves and its place in the drawing order. Whether any was shown.
bool ShowFreeCurves(GraphViewState& s, const std::vector<int32_t>& selected);

// The strokes of the selected free curves (or of all of them) from the
// highest to the lowest, so that each deletion leaves the next stroke valid.
std::vector<int32_t> DeletionStrokes(const CurveSet& curves, std::vector<int32_t> selected);
std::vector<int32_t> AllDeletionStrokes(const CurveSet& curves);

} // namespace freecurves
