/*
 * Paints one graph axis through a QPainter. DrawAxis builds a short-lived AxisDrawing, whose
 * constructor computes the ticks and their client pixels once. Draw then paints labels, grid
 * lines, tick marks and axis lines from these shared arrays, so that the parts of one tick agree
 * on its pixel. Free functions such as GridLine, TickMark and PlaceTickLabel give the positions,
 * while the code here picks pens, fonts and texts from the axis's record and the style tables.
 */
#include "graph/ui/AxisPainter.h"

#include "frame/FormatTables.h"
#include "graph/AxisTicks.h"
#include "graph/ui/StrokePainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The font of the multiplication sign of decimal exponents.
constexpr const char* kTimesSignFace = "Arial";

// Everything one call of DrawAxis works with.
class AxisDrawing {
public:
    // Keeps references to the painter, the graph and the tables, so an object must not outlive the
    // call that made it. The log case exists for the Y axis only; an X axis ignores m_logAbsY.
    AxisDrawing(QPainter& painter, AxisKind axis, double min, double max, const GraphViewState& graph,
                const frame::FormatTables& tables)
        : m_painter(painter)
        , m_axis(axis)
        , m_min(min)
        , m_graph(graph)
        , m_tables(tables)
        , m_record(axis == AxisKind::X ? graph.m_xAxis : graph.m_yAxis)
        , m_other(axis == AxisKind::X ? graph.m_yAxis : graph.m_xAxis)
        , m_log(axis == AxisKind::Y && graph.m_logAbsY != 0)
        , m_ticks(ComputeAxisTicks(min, max, m_record.largeTickDensity != 0, m_record.minTickStep))
    {
        // Runs in the body because TickPixel reads m_record and m_log. Entry i belongs to tick i;
        // entries from m_ticks.count on stay 0 and are not read.
        for (int i = 0; i < m_ticks.count; ++i)
            m_pixels[static_cast<size_t>(i)] = TickPixel(m_ticks.values[static_cast<size_t>(i)]);
    }

    void Draw()
    {
        // Without ticks nothing is drawn, the axis lines included. The return comes before save(),
        // so save and restore stay paired.
        if (m_ticks.count == 0)
            return;
        m_painter.save();
        // Later parts cover earlier ones: tick marks go over the grid, and the axis lines come
        // last so that they stay whole where grid lines or tick marks touch them.
        DrawLabels();
        DrawGrid();
        for (AxisSide side : {AxisSide::Side1, AxisSide::Side2}) {
            if (side == AxisSide::Side1 ? m_record.ticksSide1 : m_record.ticksSide2)
                DrawTickMarks(side);
        }
        // Axis lines and tick marks share the axis colour and style 0 but have separate width
        // settings.
        m_painter.setPen(Pen(m_record.axisColor, 0, m_record.axisWidth));
        if (m_record.axisLineSide1)
            DrawSegment(AxisLine(m_axis, AxisSide::Side1, m_graph.m_plotRect));
        if (m_record.axisLineSide2)
            DrawSegment(AxisLine(m_axis, AxisSide::Side2, m_graph.m_plotRect));
        m_painter.restore();
    }

private:
    // Client pixel of a tick: x on the X axis, y on the Y axis.
    int TickPixel(double value) const
    {
        const PixelRect& plot = m_graph.m_plotRect;
        if (m_axis == AxisKind::X)
            return plot.left +
                TickPixelX(value, m_min, m_record.multiplier, m_graph.m_pixelsPerUnit[0], m_graph.m_plotFrame, plot);
        // On the log axis the tick values are already decades, so the record's multiplier must not
        // scale them again.
        const double multiplier = m_log ? 1.0 : m_record.multiplier;
        return plot.top + TickPixelY(value, m_min, multiplier, m_graph.m_pixelsPerUnit[1], m_graph.m_plotFrame, plot);
    }

    // Values of the style tables by index.
    static int32_t Entry(const frame::FormatTable& table, int32_t index)
    {
        // An index outside the table takes the nearest entry: with 8 entries, 12 reads entry 7 and
        // -1 reads entry 0. The table needs at least one entry, since clamp requires an upper
        // bound not below the lower.
        return table.values[static_cast<size_t>(std::clamp(index, 0, table.count - 1))];
    }
    QPen Pen(int32_t color, int32_t style, int32_t width) const
    {
        // Colour and width are table indices and are looked up; the style goes to CurvePen as it
        // stands.
        return CurvePen(Entry(m_tables.palette, color), style, Entry(m_tables.lineWidths, width));
    }
    void DrawSegment(const PixelSegment& s) { m_painter.drawLine(s.from.x, s.from.y, s.to.x, s.to.y); }

    void DrawGrid()
    {
        if (!m_record.gridLines)
            return;
        m_painter.setPen(Pen(m_record.gridColor, m_record.gridStyle, m_record.gridWidth));
        for (int i = 0; i < m_ticks.count; ++i) {
            const int tick = m_pixels[static_cast<size_t>(i)];
            // Grid lines of one axis run parallel to the other axis's lines, hence the flags from
            // m_other. With 5 ticks the two end flags are true for ticks 0 and 4; a lone tick
            // counts as both first and last.
            if (GridLineCoversAxisLine(m_axis, tick, i == 0, i == m_ticks.count - 1, m_graph.m_plotRect,
                                       m_other.axisLineSide1 != 0, m_other.axisLineSide2 != 0))
                continue;
            DrawSegment(GridLine(m_axis, tick, m_graph.m_plotRect));
        }
    }

    void DrawTickMarks(AxisSide side)
    {
        m_painter.setPen(Pen(m_record.axisColor, 0, m_record.tickWidth));
        for (int i = 0; i < m_ticks.count; ++i)
            DrawSegment(TickMark(m_axis, side, m_pixels[static_cast<size_t>(i)], m_graph.m_plotRect,
                                 m_record.tickLength, m_record.ticksOutside != 0));
    }

    // The label kind and its format: on the log10(|y|) axis the Y record's
    // log formats count.
    TickLabelKind LabelKind() const
    {
        // m_log is set only for the Y axis, so past this test m_graph.m_yAxis and m_record are the
        // same record.
        if (!m_log)
            return TickLabelKind::Linear;
        return m_graph.m_yAxis.noTenPrefix != 0 ? TickLabelKind::LogPlain : TickLabelKind::LogWithTen;
    }
    std::string_view LabelFormat(TickLabelKind kind) const
    {
        switch (kind) {
        case TickLabelKind::LogWithTen: return FixedTextView(m_graph.m_yAxis.logExponentFormat);
        case TickLabelKind::LogPlain: return FixedTextView(m_graph.m_yAxis.logLabelFormat);
        default: return FixedTextView(m_record.labelFormat);
        }
    }

    void DrawLabels()
    {
        const bool side1 = m_record.labelsSide1 != 0;
        const bool side2 = m_record.labelsSide2 != 0;
        const TickLabelKind kind = LabelKind();
        // A format that does not parse drops the labels only; Draw still goes on to the grid, tick
        // marks and axis lines.
        const std::optional<AxisLabelFormat> format = ParseAxisLabelFormat(LabelFormat(kind));
        if ((!side1 && !side2) || !format)
            return;
        QFont labelFont(QString::fromUtf8(FixedTextView(m_record.fontName)));
        // The size is kept at 1 or more, because Qt does not accept a point size of 0 or less. The
        // other two fonts scale from this corrected size: 10 points give exponents of 7 and a
        // multiplication sign of 9.
        labelFont.setPointSizeF(std::max(1, m_record.labelFontSize));
        QFont exponentFont = labelFont;
        exponentFont.setPointSizeF(labelFont.pointSizeF() * 0.7);
        QFont timesFont(QString::fromLatin1(kTimesSignFace));
        timesFont.setPointSizeF(labelFont.pointSizeF() * 0.9);
        // Measured for the painter's own device, so that widths match the drawn text at that
        // device's resolution.
        const QFontMetrics label(labelFont, m_painter.device());
        const QFontMetrics exponent(exponentFont, m_painter.device());
        const QFontMetrics times(timesFont, m_painter.device());
        m_painter.setPen(ColorFromColorRef(Entry(m_tables.palette, m_record.labelColor)));

        for (int i = 0; i < m_ticks.count; ++i) {
            // A tick without a label keeps its tick mark and grid line.
            if (!m_ticks.IsLabelled(i))
                continue;
            const TickLabelText text =
                MakeTickLabelText(m_ticks.values[static_cast<size_t>(i)], *format, kind, m_record.exponentWithE != 0);
            // Only the parts that the text has are measured. DrawLabel repeats the same conditions
            // and the same literal pieces, so a change to one must be made in both, or the pieces
            // overlap or leave gaps.
            TickLabelMetrics metrics;
            metrics.main = Size(label, text.main);
            metrics.suffix = Size(label, text.suffix);
            if (text.ten) {
                metrics.ten = Size(label, "10");
                metrics.exponent = Size(exponent, text.exponent);
            }
            if (text.timesSign)
                metrics.timesSign = Size(times, " x ");
            // The layout is relative to the label's own origin, so one layout serves both sides
            // and only the origin differs.
            const TickLabelLayout layout = LayoutTickLabel(text, metrics);
            if (side1)
                DrawLabel(AxisSide::Side1, i, text, layout, labelFont, exponentFont, timesFont, label, exponent, times);
            if (side2)
                DrawLabel(AxisSide::Side2, i, text, layout, labelFont, exponentFont, timesFont, label, exponent, times);
        }
    }

    static TextSize Size(const QFontMetrics& metrics, const std::string& text)
    {
        // An empty part gets no height either; otherwise the font's line height would count for
        // text that is not there.
        if (text.empty())
            return {};
        return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
    }

    void DrawLabel(AxisSide side, int tick, const TickLabelText& text, const TickLabelLayout& layout,
                   const QFont& labelFont, const QFont& exponentFont, const QFont& timesFont, const QFontMetrics& label,
                   const QFontMetrics& exponent, const QFontMetrics& times)
    {
        // Marks count for the gap only if this side has them and they point outward. Side 1 with
        // outward marks and side 2 without any can therefore have different gaps.
        const bool outside =
            (side == AxisSide::Side1 ? m_record.ticksSide1 : m_record.ticksSide2) != 0 && m_record.ticksOutside != 0;
        const int gap = TickLabelGap(m_axis, outside, m_record.tickLength);
        const PixelPoint origin = PlaceTickLabel(m_axis, side, m_pixels[static_cast<size_t>(tick)], m_graph.m_plotRect,
                                                 {layout.width, layout.height}, gap);
        auto put = [&](const QFont& font, const QFontMetrics& metrics, PixelPoint at, const std::string& piece) {
            if (piece.empty())
                return;
            m_painter.setFont(font);
            // drawText places the baseline, while the layout gives the top of each piece, so the
            // ascent is added: a top at 100 with an ascent of 12 draws at 112.
            m_painter.drawText(origin.x + at.x, origin.y + at.y + metrics.ascent(), QString::fromStdString(piece));
        };
        put(labelFont, label, layout.main, text.main);
        if (text.timesSign)
            put(timesFont, times, layout.timesSign, " x ");
        if (text.ten) {
            put(labelFont, label, layout.ten, "10");
            put(exponentFont, exponent, layout.exponent, text.exponent);
        }
        put(labelFont, label, layout.suffix, text.suffix);
    }

    QPainter& m_painter;
    AxisKind m_axis;
    double m_min;
    const GraphViewState& m_graph;
    const frame::FormatTables& m_tables;
    const AXISOPTIONS& m_record;
    // The crossing axis's record, read only for its axis line flags when grid lines are left out.
    const AXISOPTIONS& m_other;
    bool m_log;
    // Must stay declared after m_record: members are initialised in declaration order, and the
    // ticks are computed from the record.
    AxisTicks m_ticks;
    std::array<int, AxisTicks::kMaxTicks> m_pixels{};
};

} // namespace

void DrawAxis(QPainter& painter, AxisKind axis, double min, double max, const GraphViewState& graph,
              const frame::FormatTables& tables)
{
    AxisDrawing(painter, axis, min, max, graph, tables).Draw();
}
