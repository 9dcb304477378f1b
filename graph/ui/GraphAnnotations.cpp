/*
 * Builds the parts that handle one graph window's annotations and wires them to each other: cross
 * marker, selection, pastes, lines, legend, labels and options. The parts reach one another
 * through references and callbacks passed in here, so a label's options request, for example, goes
 * from m_labels through a lambda to m_options. They share the window's state and the selection's
 * group. Beyond the wiring, this class forwards command registration, supplies the anchor geometry
 * and clears selections.
 */
#include "graph/ui/GraphAnnotations.h"

#include "graph/GraphViewState.h"

#include <QWidget>

#include <utility>

// Members are initialised in the order the class declares them, not in the order of this list.
// m_window has to come first, m_selection before the parts that are given its group(), and
// m_pastes before m_lines, because group() and placePoint() are called during construction.
GraphAnnotations::GraphAnnotations(Window window)
    : m_window(std::move(window))
    , m_cross({m_window.view, m_window.state, m_window.tables,
               [this](int32_t windowNumber) -> GraphCrossMarker* {
                   // Finds the cross marker of another graph window by number, or null when that
                   // number has no annotations object.
                   GraphAnnotations* annotations = m_window.ofWindow(windowNumber);
                   return annotations ? &annotations->m_cross : nullptr;
               }})
    , m_selection(
          {m_window.view, m_window.state, m_labels, m_lines, m_legend, m_window.tools, m_window.hidePointDialog})
    , m_pastes({m_window.view, m_window.state, m_labels, m_selection.group(), [this] { return Geometry(); }})
    , m_lines({m_window.view,
               m_window.state,
               m_window.tables,
               m_window.tools,
               m_selection.group(),
               m_cross,
               m_window.table,
               m_pastes.placePoint(),
               m_window.pointDialog,
               m_window.pointSubject,
               m_window.hidePointDialog,
               [this](int32_t index) { return m_options.EditFreeLineOptions(index); },
               [this](int32_t index) { return m_options.EditStraightLineOptions(index); },
               m_window.moveTimeMarkerTime,
               [this] {
                   // The list is gathered afresh at each call and holds plain pointers owned by
                   // the other windows' objects, so it should not be kept.
                   std::vector<GraphLines*> others;
                   for (GraphAnnotations* annotations : m_window.others())
                       others.push_back(&annotations->m_lines);
                   return others;
               },
               m_window.deviceStrokes,
               m_window.curveNamesInUse,
               m_window.axisTitle,
               m_window.recompileFormulas,
               m_window.timeMarkerFormat})
    , m_legend({m_window.view, m_window.state, m_window.modelData, m_window.tables, [this] { return Geometry(); },
                m_window.tools, m_window.consumeBreakMark, m_window.showCurrentPoint, m_window.hidePointDialog,
                [this] { m_selection.Clear(); }, m_window.commandRoute, m_window.key,
                [this](QPainter& painter, GraphAnnotationRef annotation, QPoint origin) {
                    // The legend paints the lines lying above it through this callback, and the
                    // labels below do the same.
                    m_lines.PaintAbove(painter, annotation, origin);
                }})
    , m_labels({m_window.view, m_window.state, m_window.settings, m_window.tables, m_selection.group(), m_window.tools,
                [this] { return Geometry(); }, m_window.hidePointDialog, [this] { m_selection.Clear(); },
                [this](int32_t index) { m_options.OnLabelOptions(index); },
                [this](QPainter& painter, GraphAnnotationRef annotation, QPoint origin) {
                    m_lines.PaintAbove(painter, annotation, origin);
                }})
    , m_options({m_window.view, m_window.state, m_window.tables, m_labels, m_legend, m_selection.group(),
                 [this] { return Geometry(); }, m_window.numberFormat, m_window.setTimeMarkerFormat})
{
}

void GraphAnnotations::RegisterCommands(frame::CCmdTarget& commands)
{
    m_lines.RegisterCommands(commands);
    // placePoint() returns a reference to the member in m_pastes, which MenuOpensAt later updates.
    m_legend.RegisterCommands(commands, m_pastes.placePoint());
    m_selection.RegisterCommands(commands);
    m_options.RegisterCommands(commands);
    m_pastes.RegisterCommands(commands);
}

AnchorGeometry GraphAnnotations::Geometry() const
{
    // A maximised or minimised window measures against its client area, a
    // normal one against the client area its last layout saved.
    const GraphViewState& state = m_window.state;
    // With a saved client rectangle ending at 640 by 480, a normal window measures against 640 by
    // 480 even if the view now has another size. A maximised view of 1200 by 900 uses 1200 by 900.
    const bool normal = m_window.frameIsNormal();
    const int right = normal ? state.m_normalClientRect.right : m_window.view.width();
    const int bottom = normal ? state.m_normalClientRect.bottom : m_window.view.height();
    return AnchorGeometry::Of(state, right, bottom);
}

void GraphAnnotations::ClearSelections()
{
    // The legend keeps a selection of its own, so clearing the group is not enough. The callbacks
    // given to the legend and labels clear only m_selection.
    m_selection.Clear();
    m_legend.ClearSelection();
}
