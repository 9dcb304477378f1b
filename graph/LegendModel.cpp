/*
 * Turns a graph's curves into legend rows, derives the legend's size from them and keeps its
 * position in step with the graph. The rows carry each curve's resolved look, so the layout needs
 * neither the curves nor the format tables again. Placement rests on one rule: while a position's
 * topShift is not zero, both y and the Y anchor offset include it. Placing code therefore takes
 * the shift back and works out a fresh one, so that shifts never add up. The font and position
 * also pass to and from the graph settings and the stored record.
 */
#include "graph/LegendModel.h"

#include "core/FixedText.h"
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"
#include "graph/Stroke.h"
#include "graph/StrokeBuilder.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace {

bool Listed(const CURVEFORMAT& format)
{
    return format.legend != 0 && format.IsPlotted();
}

// Only a negative abortState counts as failure; zero and positive states pass. `v` is a formula
// index, so callers check it against formulaCount() first.
bool FormulaFailed(const GraphViewState& graph, int32_t v)
{
    return graph.m_curves.formula(v).code.abortState < 0;
}

void AppendRow(std::vector<LegendRow>& rows, int32_t stroke, std::string text, const CURVEFORMAT& format,
               const frame::FormatTables& tables)
{
    // The format is applied to a temporary stroke so that the legend gets its colours, widths and
    // symbols from the same routine that resolves a CStroke.
    CStroke look;
    ApplyCurveFormat(look, format, tables);
    // The values follow the declaration order of LegendRow. Most of them are integers, so a
    // swapped pair would still compile and show the wrong look.
    rows.push_back({stroke, std::move(text), format.line, format.symbols, look.m_color, look.m_penWidth,
                    look.m_penStyle, look.m_symbolShape, look.m_symbolSize, look.m_symbolInterior, look.m_symbolEdge});
}

} // namespace

std::vector<LegendRow> BuildLegendRows(const GraphViewState& graph, const GraphModelData& model,
                                       const frame::FormatTables& tables)
{
    std::vector<LegendRow> rows;
    const bool ids = graph.m_showCurveIdsInLegend != 0;
    // With ids on, name "sin" of model function 0 becomes "FX1:  sin"; otherwise the bare name is
    // used. Numbers in the text start at 1, indexes at 0.
    auto named = [ids](const char* id, int number, const std::string& name) {
        return ids ? platform::formatText(id, {number, name}) : name;
    };
    const bool timeGraph = graph.m_isTimeGraph != 0;
    const CurveSet& curves = graph.m_curves;
    for (int32_t i = 0; i < curves.modelFunctionCount(); ++i) {
        // `i` is the place among the shown model functions and serves as stroke number, while `c`
        // is the function's own index and gives name and label. If place 1 shows function 4, the
        // row has stroke 1 and the label FX5.
        const int32_t c = curves.shownModelFunction(i);
        const CURVEFORMAT& format = curves.modelFunction(c).format;
        if (!Listed(format))
            continue;
        const std::string name = timeGraph ? model.FtName(c) : model.FxName(c);
        AppendRow(rows, i, named(timeGraph ? "FT%d:  %s" : "FX%d:  %s", c + 1, name), format, tables);
    }
    for (int32_t j = 0; j < curves.modelCurveCount(); ++j) {
        const ModelCurve& curve = curves.modelCurve(j);
        if (!Listed(curve.format))
            continue;
        const std::string name(FixedTextView(curve.curve.name));
        AppendRow(rows, curves.modelFunctionCount() + j, named("FTX%d:  %s", j + 1, name), curve.format, tables);
    }
    for (int32_t v : curves.shownCurves()) {
        // Strokes number the shown model functions first, then the model curves, then formulas and
        // free curves by their own index, not by their place in the shown order. With 3 functions
        // and 2 model curves, v = 1 is stroke 6.
        const int32_t stroke = curves.modelFunctionCount() + curves.modelCurveCount() + v;
        if (v < curves.formulaCount()) {
            const FormulaCurve& formula = curves.formula(v);
            if (formula.format.legend == 0 || FormulaFailed(graph, v))
                continue;
            AppendRow(rows, stroke, named("F%d:  %s", v + 1, formula.eqData.name), formula.format, tables);
        } else {
            // Formulas and free curves share one index range with the formulas in front: with 4
            // formulas, v = 5 is free curve 1, labelled FC2.
            const int32_t e = v - curves.formulaCount();
            const FreeCurve& curve = curves.freeCurve(e);
            if (curve.format.legend == 0)
                continue;
            AppendRow(rows, stroke, named("FC%d:  %s", e + 1, curve.name), curve.format, tables);
        }
    }
    return rows;
}

// Unlisted curves leave gaps in the stroke numbers and shown curves may be reordered, so a row's
// index can't be computed from its stroke and has to be searched for.
int LegendRowOf(const std::vector<LegendRow>& rows, int32_t stroke)
{
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].stroke == stroke)
            return static_cast<int>(r);
    return -1;
}

// Stops at the first match and builds no text or look, so it needs neither the model data nor the
// format tables.
bool HasLegendEntries(const GraphViewState& graph)
{
    const CurveSet& curves = graph.m_curves;
    for (int32_t f : curves.shownModelFunctions())
        if (Listed(curves.modelFunction(f).format))
            return true;
    for (const ModelCurve& curve : curves.modelCurves())
        if (Listed(curve.format))
            return true;
    for (const FreeCurve& curve : curves.freeCurves())
        if (Listed(curve.format))
            return true;
    for (int32_t v = 0; v < curves.formulaCount(); ++v)
        if (Listed(curves.formula(v).format) && !FormulaFailed(graph, v))
            return true;
    return false;
}

LegendLayout ComputeLegendLayout(const std::vector<LegendRow>& rows, int textHeight, const std::vector<int>& textWidths)
{
    LegendLayout layout;
    // Half of the extra quarter of the text height goes above and half below, at least 2 pixels
    // each. A height of 40 gives (50 - 40) / 2 = 5 and a row of 50; a height of 16 gives 2 and a
    // row of 20.
    layout.rowSpacing = std::max((static_cast<int>(1.25 * textHeight) - textHeight) / 2, 2);
    layout.rowHeight = textHeight + 2 * layout.rowSpacing;
    for (const LegendRow& row : rows) {
        // All rows share one height, so the largest symbol or thickest line sets it for the whole
        // legend. With spacing 2, a symbol of size 8 and edge 1 needs 1 + 2 * (8 + 2) = 21 pixels,
        // which outgrows a text row of 20.
        layout.rowHeight = std::max(layout.rowHeight, row.symbolEdge + 2 * (row.symbolSize + layout.rowSpacing));
        layout.rowHeight = std::max(layout.rowHeight, row.lineWidth + 2 * layout.rowSpacing);
    }
    for (int width : textWidths)
        layout.widestText = std::max(layout.widestText, width);
    layout.height = layout.rowHeight * static_cast<int>(rows.size());
    // The fixed parts add up to 104 pixels, which is also the width when there are no texts.
    layout.width = LegendMeasures::kLeftMargin + LegendMeasures::kGap + LegendMeasures::kRightMargin +
        LegendMeasures::kSampleWidth + layout.widestText;
    return layout;
}

// Copies the stored size as it is, not the clamped PointSize(), so reading the font and storing it
// back leaves the settings unchanged.
LegendFont LegendFontOf(const GraphViewState& graph)
{
    return {graph.m_legendFontName,  graph.m_legendFontSize,  graph.m_legendBold,  graph.m_legendItalic,
            graph.m_legendUnderline, graph.m_legendTextColor, graph.m_legendBorder};
}

void StoreLegendFont(const LegendFont& font, GraphViewState& graph)
{
    graph.m_legendFontName = font.face;
    graph.m_legendFontSize = font.size;
    graph.m_legendBold = font.bold;
    graph.m_legendItalic = font.italic;
    graph.m_legendUnderline = font.underline;
    graph.m_legendTextColor = font.textColor;
    graph.m_legendBorder = font.border;
}

void LegendPosition::MeasureAnchors(const AnchorGeometry& geometry)
{
    // The types must be set before the conversions below, which measure the offsets against them.
    // From here on the chosen types are the ones in effect.
    xAnchor.type = xTypeChosen;
    yAnchor.type = yTypeChosen;
    xAnchor.offset = PixelToAnchorX(geometry, x, width, xAnchor.type, xAnchor.value);
    yAnchor.offset = PixelToAnchorY(geometry, y, height, yAnchor.type, yAnchor.value);
}

void LegendPosition::Drop(const AnchorGeometry& geometry)
{
    // A top at exactly 0 also goes to 1 here, whereas PushDownIntoWindow leaves 0 alone.
    if (y <= 0)
        y = 1;
    else
        topShift = 0;
    MeasureAnchors(geometry);
}

namespace {

// A legend whose place lies above the window is shown with its top at 1, and
// its offset holds the shift until it is taken back; one whose top lies on
// the window's top edge stays there.
void PushDownIntoWindow(LegendPosition& p)
{
    // A top at -5 gives a shift of 6 and so lands on 1. The assignment replaces any earlier shift,
    // so callers must have taken that out of y and the offset beforehand.
    p.topShift = p.y < 0 ? 1 - p.y : 0;
    p.y += p.topShift;
    p.yAnchor.offset += p.topShift;
}

} // namespace

void PlaceRebuiltLegend(const AnchorGeometry& geometry, LegendPosition& p, int oldWidth, int oldHeight, bool drawnOnce)
{
    // The shift has to go before anything is measured, or MeasureAnchors would make it a lasting
    // part of the offset. topShift itself keeps its old value until PushDownIntoWindow sets it at
    // the end.
    if (p.topShift != 0) {
        p.y -= p.topShift;
        p.yAnchor.offset -= p.topShift;
    }
    // This first pass still uses the anchor types from before the rebuild and accounts for the
    // change from the old size to the new one.
    PlaceAnnotationX(geometry, p.x, p.xReferencePixel, ResizeX(p.width, p.height, oldWidth, oldHeight, drawnOnce),
                     p.xAnchor);
    PlaceAnnotationY(geometry, p.y, p.yReferencePixel, ResizeY(p.width, p.height, oldWidth, oldHeight, drawnOnce),
                     p.yAnchor);
    p.MeasureAnchors(geometry);
    // The second pass works with the newly measured anchors. It passes the present size as both
    // old and new, because the first pass has already dealt with the size change.
    PlaceAnnotationX(geometry, p.x, p.xReferencePixel, ResizeX(p.width, p.height, p.width, p.height, drawnOnce),
                     p.xAnchor);
    PlaceAnnotationY(geometry, p.y, p.yReferencePixel, ResizeY(p.width, p.height, p.width, p.height, drawnOnce),
                     p.yAnchor);
    PushDownIntoWindow(p);
}

bool PlaceLegend(const AnchorGeometry& geometry, const PixelRect& client, LegendPosition& p)
{
    // The box and the Y offset both include the top shift at this point, so they agree with each
    // other.
    const PixelRect box{p.x, p.y, p.x + p.width, p.y + p.height};
    const AnnotationPlace place = PlaceAnnotation(geometry, client, box, p.xAnchor, p.yAnchor);
    if (!place.visible)
        return false;
    p.x = place.left;
    p.y = place.top;
    // The offset holds the top shift; take it back and push down anew when
    // the legend's own place is still above the window.
    p.yAnchor.offset -= p.topShift;
    // If the legend's own top was -5, it was shown at 1 with shift 6. When the graph's change
    // brings the shown top to 11, taking back 6 gives 5, which needs no new shift.
    p.y -= p.topShift;
    p.topShift = 0;
    PushDownIntoWindow(p);
    return true;
}

PixelRect ShownLegendRect(const LegendPosition& p, const PixelRect& client)
{
    // The right edge is applied first and the left edge last, so the left edge wins for a legend
    // wider than the client area. In a client area from 0 to 300, a legend 80 wide at x = 250
    // shows at 220, and one 400 wide shows at 0.
    const int left = std::max(std::min(p.x, client.right - p.width), client.left);
    const int top = std::max(std::min(p.y, client.bottom - p.height), client.top);
    return {left, top, left + p.width, top + p.height};
}

LegendRecord MakeLegendRecord(const LegendPosition& p, const LegendFont& font)
{
    LegendRecord r;
    r.x = p.x;
    r.y = p.y;
    SetFixedText(r.faceName, font.face);
    r.size = font.size;
    r.bold = font.bold;
    r.italic = font.italic;
    r.underline = font.underline;
    r.textColor = font.textColor;
    r.border = font.border;
    r.xReferenceType = p.xTypeChosen;
    r.yReferenceType = p.yTypeChosen;
    r.xValue = p.xAnchor.value;
    r.yValue = p.yAnchor.value;
    r.xOffset = p.xAnchor.offset;
    r.yOffset = p.yAnchor.offset;
    return r;
}

void ReadLegendRecord(const LegendRecord& r, LegendPosition& p, LegendFont& font)
{
    p.x = r.x;
    p.y = r.y;
    font.face = std::string(FixedTextView(r.faceName));
    font.size = r.size;
    font.bold = r.bold;
    font.italic = r.italic;
    font.underline = r.underline;
    font.textColor = r.textColor;
    font.border = r.border;
    // The accepted types are one unbroken range from kWindowStart to kCentreAt. A number outside
    // it falls back to kWindowStart, while the offset and value are still taken from the record.
    const auto validType = [](int32_t type) { return type >= anchor::kWindowStart && type <= anchor::kCentreAt; };
    p.xTypeChosen = validType(r.xReferenceType) ? r.xReferenceType : anchor::kWindowStart;
    p.yTypeChosen = validType(r.yReferenceType) ? r.yReferenceType : anchor::kWindowStart;
    // The offset comes before the value in this initialiser, and both axes must keep to that
    // order.
    p.xAnchor = {p.xTypeChosen, r.xOffset, r.xValue};
    p.yAnchor = {p.yTypeChosen, r.yOffset, r.yValue};
    // The record holds no shift, so the position read counts as the legend's own place. Width and
    // height aren't in the record either and stay as they were.
    p.topShift = 0;
}
