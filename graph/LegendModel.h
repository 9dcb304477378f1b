#pragma once
// The legend of a graph without its window: its rows (one per listed curve,
// with the curve's resolved look and its name), its size from the font's
// measures, its anchored position, and the placement that a rebuild makes
// when the legend's size changed.
#include "core/GraphAnnotationRecords.h"
#include "frame/FormatTables.h"
#include "graph/AnnotationAnchor.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class GraphModelData;
class GraphViewState;

struct LegendRow {
    int32_t stroke = 0; // selection number of the curve (m_selectedStroke)
    std::string text;
    // The curve's look, resolved through the format tables.
    int32_t lineShown = 0;
    int32_t symbolsShown = 0;
    int32_t color = 0; // 0x00BBGGRR
    int32_t lineWidth = 1;
    int32_t penStyle = 0;
    int32_t symbolShape = 0;
    int32_t symbolSize = 1;
    int32_t symbolInterior = 0;
    int32_t symbolEdge = 1;
};

// One row per curve that the legend lists: the shown model functions, the
// XTDATA curves, then the shown formulas and free curves in their shown
// order. A curve is listed when its legend flag is on and it shows its line
// or symbols; a formula whose code failed is not.
std::vector<LegendRow> BuildLegendRows(const GraphViewState& graph, const GraphModelData& model,
                                       const frame::FormatTables& tables);

// Whether the graph has a curve that a legend would list.
bool HasLegendEntries(const GraphViewState& graph);

// The row that lists the curve drawn as stroke `stroke`; -1 when the legend
// does not list it.
int LegendRowOf(const std::vector<LegendRow>& rows, int32_t stroke);

// Fixed measures of a legend row, in pixels.
struct LegendMeasures {
    static constexpr int kSampleWidth = 80;
    static constexpr int kLeftMargin = 7;
    static constexpr int kGap = 10; // between the sample and the text
    static constexpr int kRightMargin = 7;
};

struct LegendLayout {
    int rowSpacing = 0; // above and below the text of a row
    int rowHeight = 0;
    int widestText = 0;
    int width = 0;
    int height = 0;
};

// The layout of `rows` in a font whose "A" is `textHeight` high and whose
// row texts are `textWidths` wide.
LegendLayout ComputeLegendLayout(const std::vector<LegendRow>& rows, int textHeight,
                                 const std::vector<int>& textWidths);

// The font of a legend.
struct LegendFont {
    std::string face;
    int32_t size = 10; // points, as stored
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t underline = 0;
    int32_t textColor = 0; // palette index
    int32_t border = 0;

    // The size drawn: a stored size out of any sensible range (a damaged
    // file) is drawn at the nearest end of it.
    int32_t PointSize() const { return std::clamp(size, 1, 1000); }

    bool operator==(const LegendFont&) const = default;
};

// The legend font block of a graph's settings.
LegendFont LegendFontOf(const GraphViewState& graph);
void StoreLegendFont(const LegendFont& font, GraphViewState& graph);

// Where the legend is and how it is anchored.
struct LegendPosition {
    int x = 100;
    int y = 100;
    int width = 80;
    int height = 0;
    // The anchor in effect, and the types the user chose for the next rebuild.
    AnchorAxis xAnchor;
    AnchorAxis yAnchor;
    int32_t xTypeChosen = anchor::kWindowStart;
    int32_t yTypeChosen = anchor::kWindowStart;
    // How far the legend was moved down to keep its top inside the window.
    int32_t topShift = 0;
    int xReferencePixel = 0;
    int yReferencePixel = 0;

    bool operator==(const LegendPosition&) const = default;

    // The anchors measured anew from the position with the chosen types.
    void MeasureAnchors(const AnchorGeometry& geometry);
    // A legend dropped at its present place: a top at or above the window's
    // edge goes to 1, then the anchors are measured anew.
    void Drop(const AnchorGeometry& geometry);
};

// Places a rebuilt legend: the legend had oldWidth x oldHeight, now has its
// position's size. Takes back the last top shift, keeps its relation to the
// anchor, makes the chosen types the ones in effect, and pushes it down when
// its top would lie above the window.
void PlaceRebuiltLegend(const AnchorGeometry& geometry, LegendPosition& position, int oldWidth, int oldHeight,
                        bool drawnOnce);

// The legend's place after the graph's geometry changed; false when it is
// hidden because a value anchor lies outside its axis. The legend never goes
// above the window: its Y offset and top shift grow instead.
bool PlaceLegend(const AnchorGeometry& geometry, const PixelRect& client, LegendPosition& position);

// Where the legend shows in the client area: at its place, moved back inside
// where it would reach beyond an edge, the top left corner first. Its
// anchors stay, so a window made smaller and then larger again shows it at
// its place once more.
PixelRect ShownLegendRect(const LegendPosition& position, const PixelRect& client);

// The legend block of a graph record, and back.
LegendRecord MakeLegendRecord(const LegendPosition& position, const LegendFont& font);
void ReadLegendRecord(const LegendRecord& record, LegendPosition& position, LegendFont& font);
