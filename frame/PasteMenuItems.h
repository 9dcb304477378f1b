#pragma once
// Which paste commands a menu offers for what the clipboard holds: the curve
// items for plot data text (or text beside a curve format record), the
// formula item for a formula block, and the annotation items, which a data
// table does not take.
#include <cstdint>
#include <string_view>
#include <vector>

namespace frame {

// The first line of plot data text: these 18 characters, any letter case.
constexpr std::string_view kPlotDataHeader = "Curvidor plot data";

// True when `text` begins with the plot data header (letter case ignored).
bool StartsWithPlotDataHeader(std::string_view text);

// What the clipboard offers, as far as pasting into a graph is concerned.
struct ClipboardOffer {
    bool text = false;
    std::string_view firstTextLine; // the text up to its first CR or LF
    bool curveFormat = false;
    bool formulaData = false;
    bool textLabel = false;
    bool line = false;
    bool objectGroup = false;
};

struct PasteMenuItem {
    int command;
    uint32_t text; // string identifier of the menu text
};

// The paste items for the active graph, in menu order; `tableActive` when the
// graph's data table is the active window.
std::vector<PasteMenuItem> PasteMenuItems(const ClipboardOffer& offer, bool tableActive, bool graphHasXDatasets);

} // namespace frame
