/*
 * Lays out one graph's plot area, turns its curves into strokes, paints them with axes and lines,
 * and finds what lies under a client point. Two flags in the shared state carry requests between
 * calls: m_rebuildStrokes asks for new strokes and m_layoutChanged reports a changed layout, and a
 * completed Draw clears both. Painting and hit testing convert the strokes to device points for
 * the present client size before they use them.
 */
#include "graph/ui/GraphPlot.h"

#include "core/WindowState.h"
#include "frame/FormatTables.h"
#include "graph/GraphDataTable.h"
#include "graph/GraphLines.h"
#include "graph/GraphTableLink.h"
#include "graph/GraphViewState.h"
#include "graph/StrokeBuilder.h"
#include "graph/SymbolWindow.h"
#include "graph/ui/AxisPainter.h"
#include "graph/ui/GraphFormulas.h"
#include "graph/ui/GraphLabels.h"
#include "graph/ui/GraphLegend.h"
#include "graph/ui/GraphLines.h"
#include "graph/ui/GraphPointLink.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

PixelRect toPixelRect(const QRect& rect)
{
    // QRect::right() and bottom() name the last pixel inside, so one is added to reach the edge
    // just past it: a QRect at x 10 with width 5 has right() 14 and gives 15 here.
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

} // namespace

GraphPlot::GraphPlot(Window window)
    : m_window(std::move(window))
{
}

void GraphPlot::RecalcPlotRect()
{
    m_window.pointLink.ForgetShownPoint();
    m_window.state.RecalcPlotFrame(m_window.view.width(), m_window.view.height());
    // update() only queues a paint, so this flag carries the request over to the next Draw.
    m_window.state.m_layoutChanged = 1;
    m_window.view.update();
}

void GraphPlot::BuildStrokes(bool measuring)
{
    m_window.state.UpdatePlotLayout(m_window.view.width(), m_window.view.height(), FrameIsNormal());
    CurvePipeline pipeline = m_window.formulas.Pipeline();
    StrokeBuildOptions options;
    options.clientWidth = m_window.view.width();
    options.clientHeight = m_window.view.height();
    options.logTimeScale = m_window.logTimeScale();
    options.measuring = measuring;
    ::BuildStrokes(pipeline, m_window.formatTables(), options, m_window.strokes());
    // Cleared here as well as in Draw, so that a build made outside a paint is not repeated by the
    // next paint on this flag's account.
    m_window.state.m_rebuildStrokes = 0;
    // Strokes built for a minimised graph (one opened minimised with a
    // project, a table's refill, a rescale's measuring) lose their points as
    // the graph's did when it was minimised; the extents measured stay.
    if (const QWidget* window = m_window.view.parentWidget(); window && window->isMinimized()) {
        // DropStrokePoints tells the table itself, so the return keeps StrokesRebuilt from being
        // called twice.
        DropStrokePoints();
        return;
    }
    m_window.table.StrokesRebuilt();
}

void GraphPlot::DropStrokePoints()
{
    const GraphDataTable* table = m_window.table.table();
    // The strokes are released before the table is told, so that it reads them in their emptied
    // state. Release gets true only when a table exists and is visible.
    m_window.strokes().Release(table && table->Visible());
    m_window.table.StrokesRebuilt();
}

void GraphPlot::Draw(QPainter& painter, const QRect& clip)
{
    GraphViewState& state = m_window.state;
    painter.fillRect(clip, Qt::white);
    // A suspended paint leaves just the white background, and both change flags stay set, so a
    // later paint still does the work they ask for. The same holds for the returns on an empty
    // clip and on a closing project.
    if (state.m_suspendDrawing != 0)
        return;
    if (clip.isEmpty())
        return;
    state.UpdatePlotLayout(m_window.view.width(), m_window.view.height(), FrameIsNormal());
    state.m_drawnOnce = 1;
    if (m_window.projectClosing())
        return;
    // New data or limits need new strokes; a new size alone only scales them.
    if (state.m_rebuildStrokes != 0 ||
        (state.m_layoutChanged != 0 && state.m_layoutChanged != GraphViewState::kLayoutChangedKeepStrokes)) {
        *m_window.windows.breakShown() = 0;
        BuildStrokes();
        // The formulas computed for the strokes show their new states in
        // their windows, unless a pass of the curve updates or of the time
        // synchronisation is under way, which shows them once at its end.
        if (state.m_curves.formulaCount() > 0 && m_window.windows.refreshProgramsOnRedraw() &&
            m_window.refreshProgramWindows)
            m_window.refreshProgramWindows();
    }
    // Cleared only now, because the test for new strokes above still had to read it.
    state.m_layoutChanged = 0;
    // Every paint follows the client area, also after a plain resize such as
    // tiling: the legend goes to its anchors, or inside the smaller window.
    m_window.legend.PlaceInWindow();
    m_window.legend.Upkeep();
    m_window.followFormulaEditor();
    m_window.labels.PlaceTextLabels();

    const frame::FormatTables& tables = m_window.formatTables();
    // The limits are scaled by the axis multiplier for display: limits 0 and 10 with multiplier
    // 1000 give an axis from 0 to 10000.
    DrawAxis(painter, AxisKind::X, state.m_xMin * state.m_xAxis.multiplier, state.m_xMax * state.m_xAxis.multiplier,
             state, tables);
    if (state.m_logAbsY != 0) {
        // On a logarithmic axis the multiplier becomes a shift, since log10(y * m) = log10(y) +
        // log10(m): limits -2 and 3 with multiplier 1000 are drawn as 1 and 6. The multiplier must
        // be above 0 for the shift to be finite.
        const double decades = std::log10(state.m_yAxis.multiplier);
        DrawAxis(painter, AxisKind::Y, state.m_logYLimits[0] + decades, state.m_logYLimits[1] + decades, state, tables);
    } else {
        DrawAxis(painter, AxisKind::Y, state.m_yMin * state.m_yAxis.multiplier, state.m_yMax * state.m_yAxis.multiplier,
                 state, tables);
    }
    // The curves are painted before the lines, which therefore lie on top; HitTest asks for lines
    // first to match this order.
    DrawStrokes(painter, clip);
    m_window.lines.Paint(painter);
    state.m_rebuildStrokes = 0;
}

// Model functions and model curves come first and keep their numbers; later strokes go through the
// list of shown curves. With 3 fixed curves and shown curves {4, 7}, stroke 4 takes entry 1, which
// is 7, and becomes selection 10. The stroke must belong to an existing curve, as the result of
// CurveOfStroke is dereferenced without a test.
const CURVEFORMAT& GraphPlot::StrokeFormat(int stroke) const
{
    const CurveSet& curves = m_window.state.m_curves;
    const int32_t fixedCurves = curves.modelFunctionCount() + curves.modelCurveCount();
    const int32_t selection =
        stroke < fixedCurves ? stroke : fixedCurves + curves.shownCurves()[static_cast<size_t>(stroke - fixedCurves)];
    return curves.Format(*curves.CurveOfStroke(selection));
}

GraphHitAreas GraphPlot::HitAreas()
{
    GraphHitAreas areas;
    areas.plot = m_window.state.m_plotRect;
    areas.axisBands = m_window.state.m_edgeBands;
    areas.hasData = m_window.formulas.Pipeline().HasCurvesToDraw();
    return areas;
}

const StrokeList& GraphPlot::DeviceStrokes()
{
    StrokeList& strokes = m_window.strokes();
    // The device points are written into the document's own strokes, not into a copy, so after a
    // resize they are out of date until the next conversion.
    for (size_t i = 0; i < strokes.size(); ++i)
        strokes[i].ConvertToDevice(m_window.view.width(), m_window.view.height(), m_window.state.m_pixelClamp);
    return strokes;
}

// A hit line is returned with -1 as its point, and the strokes are then not converted at all. Only
// a miss goes on to the axes and curves.
GraphHit GraphPlot::HitTest(int x, int y)
{
    // Lines lie over the curves.
    if (const int32_t line = lines::HitTestLines(m_window.state, {x, y}, m_window.formatTables().lineWidths); line >= 0)
        return {line, -1};
    return HitTestGraph({x, y}, HitAreas(), m_window.state, DeviceStrokes());
}

void GraphPlot::DrawStrokes(QPainter& painter, const QRect& clip)
{
    GraphViewState& state = m_window.state;
    StrokeList& strokes = m_window.strokes();
    const int shown = std::min(state.m_curves.shownCurveCount(), static_cast<int>(state.m_curves.shownCurves().size()));
    // The strokes drawn are limited by both the list and the curves: 5 strokes with 1 model
    // function, 1 model curve and 2 shown curves draw 4. This also keeps StrokeFormat inside the
    // list of shown curves.
    const int curves = std::min(static_cast<int>(strokes.size()),
                                state.m_curves.modelFunctionCount() + state.m_curves.modelCurveCount() + shown);
    // The widest symbol with its edge sets the margin, because a symbol centred outside the clip
    // can still reach into it.
    int symbolMargin = 0;
    for (int i = 0; i < curves; ++i) {
        const CStroke& stroke = strokes[static_cast<size_t>(i)];
        if (StrokeFormat(i).symbols > 0)
            symbolMargin = std::max(symbolMargin, stroke.m_symbolSize + stroke.m_symbolEdge);
    }
    CurvePaintArea area;
    area.lineClip = Grown(state.m_plotRect, 1);
    area.symbolClip = Grown(state.m_plotRect, symbolMargin);
    area.symbolTest = Intersected(area.lineClip, Grown(toPixelRect(clip), symbolMargin));
    // With a logarithmic Y axis the symbol window is built from the logarithmic limits, the same
    // ones the axis is drawn with.
    const double yMin = state.m_logAbsY != 0 ? state.m_logYLimits[0] : state.m_yMin;
    const double yMax = state.m_logAbsY != 0 ? state.m_logYLimits[1] : state.m_yMax;
    area.symbolValues = WidenedSymbolWindow(state.m_xMin, state.m_xMax, yMin, yMax, state.m_isTimeGraph != 0);
    area.logAbsY = state.m_logAbsY != 0;
    const frame::FormatTables& tables = m_window.formatTables();
    const ThinLineSplit split{tables.thinLineStep, tables.thinLineLowerRatio, tables.thinLineUpperRatio};

    for (int i = 0; i < curves; ++i) {
        CStroke& stroke = strokes[static_cast<size_t>(i)];
        if (stroke.PointCount() == 0)
            continue;
        stroke.ConvertToDevice(m_window.view.width(), m_window.view.height(), state.m_pixelClamp);
        m_strokePainter.Draw(painter, stroke, split, area, StrokeFormat(i).symbols > 0);
    }
    // Any clip still set on the painter is switched off, so that it does not cut the lines Draw
    // paints next.
    painter.setClipping(false);
}

bool GraphPlot::FrameIsNormal() const
{
    const QWidget* frame = m_window.view.parentWidget();
    // A view without a parent widget counts as normal.
    return !frame || !(frame->isMaximized() || frame->isMinimized());
}
