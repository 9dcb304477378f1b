#include "graph/ui/GraphSelection.h"

#include "core/ClipboardError.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "graph/GraphCommands.h"
#include "graph/GraphLines.h"
#include "graph/GraphViewState.h"
#include "graph/ObjectSelection.h"
#include "graph/TextLabels.h"
#include "graph/ui/AnnotationClipboard.h"
#include "graph/ui/GraphLabels.h"
#include "graph/ui/GraphLegend.h"
#include "graph/ui/GraphLines.h"
#include "graph/ui/GraphTools.h"
#include "graph/ui/Legend.h"
#include "graph/ui/TextBox.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>

namespace {

QRect rectOf(const PixelRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The frame of one selected label or line: the pixels just outside its
// window, cyan XOR what lies under them (red on white), so that it shows on
// any background.
void DrawSelectionFrame(QPainter& painter, const PixelRect& window)
{
    if (!painter.paintEngine() || !painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor cyan(0, 255, 255);
    const int left = window.left - 1, top = window.top - 1, right = window.right, bottom = window.bottom;
    // Four bands that share no pixel, so that no pixel is turned twice.
    painter.fillRect(QRect(QPoint(left, top), QPoint(right, top)), cyan);
    painter.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), cyan);
    if (bottom > top + 1) {
        painter.fillRect(QRect(QPoint(left, top + 1), QPoint(left, bottom - 1)), cyan);
        painter.fillRect(QRect(QPoint(right, top + 1), QPoint(right, bottom - 1)), cyan);
    }
    painter.restore();
}

} // namespace

GraphSelection::GraphSelection(Window window)
    : m_window(std::move(window))
{
}

void GraphSelection::RegisterCommands(frame::CCmdTarget& commands)
{
    commands.OnCommand(32785, [this] { CopyImage(); });
    const auto selected = [this](frame::CCmdUI& ui) { ui.Enable(m_group.exists()); };
    commands.OnCommand(
        graphCmd::CopyObjectGroup, [this] { Copy(); }, selected);
    commands.OnCommand(
        graphCmd::CutObjectGroup, [this] { Cut(); }, selected);
    commands.OnCommand(
        graphCmd::DeleteObjectGroup, [this] { Delete(); }, selected);
}

void GraphSelection::Toggle(GraphAnnotationRef object)
{
    m_group = ToggleMember(m_window.state, m_group, object);
    m_window.view.update();
}

void GraphSelection::Clear()
{
    const bool framed = m_group.exists();
    m_group.Clear();
    if (framed)
        m_window.view.update();
}

void GraphSelection::FollowPlacement()
{
    if (m_group.exists())
        m_group = ShownMembers(m_window.state, m_group);
}

void GraphSelection::Draw(QPainter& painter)
{
    if (m_group.exists())
        for (const PixelRect& window : MemberWindows(m_window.state, m_group))
            DrawSelectionFrame(painter, window);
    if (m_group.exists() && !m_window.tools.hidesSelectionFrame()) {
        painter.save();
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rectOf(m_group.rect()));
        painter.restore();
    }
    m_window.tools.Paint(painter);
}

void GraphSelection::Copy()
{
    switch (SelectionCopyOf(m_group)) {
    case SelectionCopy::Image: break;
    case SelectionCopy::Label: m_window.labels.CopyLabel(m_group.labels().front()); break;
    case SelectionCopy::Line:
        // The copied line becomes the selected stroke, which the line commands act on.
        m_window.state.m_selectedStroke = lines::FreeLineStroke(m_window.state, m_group.lines().front());
        m_window.lines.CopyFreeLine(m_group.lines().front());
        break;
    case SelectionCopy::Group:
        PutClipboardBlock(&m_window.view, ClipboardFormat::ObjectGroup,
                          ObjectGroupBlockImage(MakeObjectGroup(m_window.state, m_group)));
        break;
    }
}

void GraphSelection::Cut()
{
    Copy();
    Delete();
}

void GraphSelection::Delete()
{
    std::vector<int32_t> labels = m_group.labels();
    std::vector<int32_t> lines = m_group.lines();
    m_group.Clear();
    // From the last index down, so that the indices still to go stay valid.
    std::sort(labels.begin(), labels.end(), std::greater<>());
    std::sort(lines.begin(), lines.end(), std::greater<>());
    for (int32_t index : labels)
        m_window.labels.DeleteLabel(index);
    // A line goes as its own Delete takes it: the point dialog and the cross
    // that may show one of its vertices go with it.
    for (int32_t index : lines)
        m_window.lines.Delete(GraphAnnotationRef::FreeLine, index);
    m_window.view.update();
}

QImage GraphSelection::GraphImage()
{
    // A label being edited ends its editing first: the picture shows labels as painted.
    m_window.labels.FinishEditing();
    return m_window.view.grab().toImage();
}

void GraphSelection::CopyImage()
{
    // Neither the cross marker nor vertex handles go into the picture.
    m_window.hidePointDialog();
    m_window.tools.EndShapeEditing();
    if (SelectionCopyOf(m_group) != SelectionCopy::Image) {
        Copy();
        return;
    }
    QWidget& view = m_window.view;
    // A minimised graph has dropped the points of its curves: the clipboard
    // is emptied and gets no picture of it.
    if (const QWidget* frame = view.parentWidget(); frame && frame->isMinimized()) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    const QImage image = GraphImage();
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(view.size());
    generator.setViewBox(view.rect());
    {
        // The view's children (the legend, the labels) paint themselves in
        // their stacking order over the graph.
        QPainter painter(&generator);
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    try {
        auto* data = new QMimeData;
        data->setImageData(image);
        data->setData(QStringLiteral("image/svg+xml"), svg);
        QGuiApplication::clipboard()->setMimeData(data);
    } catch (const std::bad_alloc&) {
        ShowClipboardError(&view, 1);
    }
}

std::vector<GraphAnnotationRef> GraphSelection::AnnotationsInZOrder() const
{
    // Child widgets are listed from the bottom of the stacking order up.
    std::vector<std::optional<GraphAnnotationRef>> children;
    const QObjectList& list = m_window.view.children();
    const CLegend* legend = m_window.legend.window();
    for (auto child = list.rbegin(); child != list.rend(); ++child) {
        if (legend && *child == legend)
            children.push_back(GraphAnnotationRef{GraphAnnotationRef::Legend, 0});
        else if (const auto* box = dynamic_cast<const CTextBox*>(*child))
            children.push_back(GraphAnnotationRef{GraphAnnotationRef::TextLabel, box->index()});
        else
            children.push_back(std::nullopt);
    }
    return ListAnnotationsInZOrder(children);
}

void GraphSelection::WriteAnnotationOrder(GRAPHRECORD& record) const
{
    std::vector<GraphAnnotationRef> order = AnnotationsInZOrder();
    const std::vector<GraphAnnotationRef> withWindows = order;
    for (const GraphAnnotationRef& a : record.annotations)
        if (a.kind != GraphAnnotationRef::Legend &&
            std::find(withWindows.begin(), withWindows.end(), a) == withWindows.end())
            order.push_back(a);
    record.annotations = std::move(order);
}
