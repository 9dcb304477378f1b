#pragma once
// The text labels of a graph as plain data: a new label's record, its text's
// lines, where a dragged or pasted label is anchored, and the graph's label
// list with its stacking order. The windows that show the labels read these
// records; the project file and the clipboard carry them.
#include "core/DefaultSettings.h"
#include "core/GraphAnnotationRecords.h"
#include "core/GraphFontOptions.h"
#include "core/GraphRecord.h"
#include "graph/AnnotationAnchor.h"
#include "graph/PlotGeometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GraphViewState;

namespace label {
constexpr int32_t kNewWidth = 60;
constexpr int32_t kNewHeight = 18;
constexpr int32_t kMargin = 2; // left and right of the text, and added to its height
constexpr int32_t kTextLimit = 5000;
constexpr int32_t kHorizontal = 0;
constexpr int32_t kBottomToTop = 1;
constexpr int32_t kTopToBottom = 2;
} // namespace label

// A new label in the project's label font and border setting: black,
// horizontal, anchored to the window's top-left corner, at (0, 0).
LABELRECORD NewLabelRecord(const GraphFontBlock& font);

// The lines of a label's text, which joins them with CR LF (a lone LF ends a
// line too); an empty text is one empty line.
std::vector<std::string> LabelLines(std::string_view text);
std::string JoinLabelLines(const std::vector<std::string>& lines);
// Only blanks, tabs and line ends: such a label goes when its editing ends.
bool IsBlankLabelText(std::string_view text);

// The title that a new graph shows below its X axis: the project's time-axis
// title in a graph of time functions, its coordinate-axis title otherwise;
// none when the title holds nothing but blanks and tabs.
std::optional<std::string> NewGraphAxisTitle(const DefaultSettings& project, bool timeGraph);
// Anchors a label of `width` x `height` as an X axis title: centred on the
// plot, its top 24 pixels below the X axis, where it stays when the window
// or the margins change.
void AnchorAsXAxisTitle(LABELRECORD& label, int width, int height);

// The label's anchor on each axis, as its record holds it.
AnchorAxis LabelXAnchor(const LABELRECORD& label);
AnchorAxis LabelYAnchor(const LABELRECORD& label);

// Puts the label's top-left corner at (left, top) and measures both anchors
// there again: offsets for the window and axis references, data values for
// the edge and centre references.
void AnchorLabelAt(LABELRECORD& label, const AnchorGeometry& geometry, PixelPoint at, int width, int height);

// Places a label where its anchors put it in the present geometry and keeps
// the reference lines it stands on (the file keeps them); a label anchored
// at a value its axis does not show is hidden and stays where it was.
void PlaceLabelAtAnchors(LABELRECORD& label, const AnchorGeometry& geometry, const PixelRect& client);

// Where a pasted object's top-left corner goes. With a paste point, a group
// member keeps its distance to the group's reference point and a single
// object is centred on the paste point; without one it stays where it was.
PixelPoint PastedPosition(PixelPoint stored, int width, int height, std::optional<PixelPoint> pastePoint,
                          std::optional<PixelPoint> groupReference);

// The graph's labels: a new one goes on top of the stacking order; a label
// that goes takes its place in the order with it and those after it move up
// one index. (Free-form lines and the stacking order: graph/GraphLines.)
int32_t AddTextLabel(GraphViewState& graph, const LABELRECORD& record, std::string text);
void DeleteTextLabel(GraphViewState& graph, int32_t index);
