#pragma once
// The context menus of a graph: which of the nine menus a right click opens,
// from what lies under the cursor, and the entries of each, as string and
// command identifiers. The window builds the menu from these in the active
// language.
#include <cstdint>
#include <vector>

enum class ContextMenuCase {
    None,           // no menu (the margin around a single selected text label)
    ObjectGroup,    // inside the group of several selected objects
    SingleFreeLine, // inside the group of one selected free-form line
    EmptySpace,
    Corner, // where an X and a Y edge band meet
    YEdge,  // the left or right edge band
    XEdge,  // the bottom or top edge band
    Curve,
    StraightLine,
    FreeLine,
};

// What the right click found.
struct ContextMenuHit {
    int32_t stroke = -4; // the hit test's result, or a stroke a child window passed on
    // Selected text labels and free-form lines, and whether the click lies
    // inside their group rectangle.
    int selectedLabels = 0;
    int selectedLines = 0;
    bool insideGroup = false;
    int32_t firstSelectedLine = -1; // index of the first selected free-form line
    // Strokes: curves, then straight lines, then free-form lines.
    int32_t curveCount = 0;
    int32_t strokeCount = 0;
    int32_t freeLineCount = 0;
};

struct ContextMenuChoice {
    ContextMenuCase menu = ContextMenuCase::None;
    int32_t stroke = -4; // the selected stroke the menu's commands act on
};

ContextMenuChoice ChooseContextMenuCase(const ContextMenuHit& hit);

// What the entries of a menu depend on.
struct ContextMenuState {
    bool timeGraph = true;
    bool formulaCurve = false;   // the curve is a formula
    bool timeMarkerLine = false; // the straight line is the current-time marker
    bool pasteEntries = false;   // paste entries were appended first
    int32_t formulaCount = 0;
    bool hasVisibleCurves = false;
    bool hasDataToScale = false;
    bool canAddLegend = false; // no legend, and a curve would be listed
    bool hasTimeMarker = false;
    bool insidePlotX = false; // plot left <= x <= plot right
    bool insidePlotY = false; // plot top <= y <= plot bottom
};

struct ContextMenuEntry {
    uint32_t text = 0; // string identifier; 0 for a separator
    int command = 0;

    bool separator() const { return text == 0; }
    bool operator==(const ContextMenuEntry&) const = default;
};

std::vector<ContextMenuEntry> ContextMenuEntries(ContextMenuCase menu, const ContextMenuState& state);

// The entries of the legend's menu on a row of curve `formulaCurve`.
std::vector<ContextMenuEntry> LegendMenuEntries(bool formulaCurve);

// The entries of a text label's own menu.
std::vector<ContextMenuEntry> TextLabelMenuEntries();

// Registers the English texts of the menus.
void RegisterContextMenuStrings();
