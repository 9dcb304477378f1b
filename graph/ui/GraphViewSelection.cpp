// The selected text labels and free-form lines of a graph view: the
// selection rectangle, the group drag, their copy, cut and delete, and the
// image of the graph on the clipboard.
#include "graph/GraphLines.h"
#include "graph/ui/GraphView.h"

#include "core/ClipboardError.h"
#include "frame/CommandIds.h"
#include "graph/GraphCommands.h"
#include "graph/ObjectSelection.h"
#include "graph/TextLabels.h"
#include "graph/ui/AnnotationClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <functional>
#include <new>

namespace {

QRect rectOf(const PixelRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

void CGraphView::RegisterSelectionCommands()
{
    OnCommand(32785, [this] { OnCopyImage(); });
    const auto selected = [this](frame::CCmdUI& ui) { ui.Enable(m_objectGroup.exists()); };
    OnCommand(
        graphCmd::CopyObjectGroup, [this] { CopySelectedObjects(); }, selected);
    OnCommand(
        graphCmd::CutObjectGroup, [this] { CutSelectedObjects(); }, selected);
    OnCommand(
        graphCmd::DeleteObjectGroup, [this] { DeleteSelectedObjects(); }, selected);
}

void CGraphView::ToggleSelected(GraphAnnotationRef object)
{
    m_objectGroup = ToggleMember(m_state, m_objectGroup, object);
    update();
}

void CGraphView::ClearObjectSelection()
{
    const bool framed = m_objectGroup.exists();
    m_objectGroup.Clear();
    if (framed)
        update();
}

void CGraphView::DrawSelection(QPainter& painter)
{
    if (m_objectGroup.exists() && !m_tools.hidesSelectionFrame()) {
        painter.save();
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rectOf(m_objectGroup.rect()));
        painter.restore();
    }
    m_tools.Paint(painter);
}

void CGraphView::CopySelectedObjects()
{
    switch (SelectionCopyOf(m_objectGroup)) {
    case SelectionCopy::Image: break;
    case SelectionCopy::Label: m_labels.CopyLabel(m_objectGroup.labels().front()); break;
    case SelectionCopy::Line: m_lines.CopyFreeLine(m_objectGroup.lines().front()); break;
    case SelectionCopy::Group:
        PutClipboardBlock(this, ClipboardFormat::ObjectGroup,
                          ObjectGroupBlockImage(MakeObjectGroup(m_state, m_objectGroup)));
        break;
    }
}

void CGraphView::CutSelectedObjects()
{
    CopySelectedObjects();
    DeleteSelectedObjects();
}

void CGraphView::DeleteSelectedObjects()
{
    std::vector<int32_t> labels = m_objectGroup.labels();
    std::vector<int32_t> lines = m_objectGroup.lines();
    m_objectGroup.Clear();
    // From the last index down, so that the indices still to go stay valid.
    std::sort(labels.begin(), labels.end(), std::greater<>());
    std::sort(lines.begin(), lines.end(), std::greater<>());
    for (int32_t index : labels)
        m_labels.DeleteLabel(index);
    for (int32_t index : lines)
        lines::DeleteFreeLine(m_state, index);
    update();
}

QImage CGraphView::GraphImage()
{
    // A label being edited ends its editing first: the picture shows labels as painted.
    m_labels.FinishEditing();
    return grab().toImage();
}

void CGraphView::OnCopyImage()
{
    // Neither the cross marker nor vertex handles go into the picture.
    HidePointDialog();
    EndShapeEditing();
    if (SelectionCopyOf(m_objectGroup) != SelectionCopy::Image) {
        CopySelectedObjects();
        return;
    }
    const QImage image = GraphImage();
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size());
    generator.setViewBox(rect());
    {
        // The view's children (the legend, the labels) paint themselves in
        // their stacking order over the graph.
        QPainter painter(&generator);
        render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    try {
        auto* data = new QMimeData;
        data->setImageData(image);
        data->setData(QStringLiteral("image/svg+xml"), svg);
        QGuiApplication::clipboard()->setMimeData(data);
    } catch (const std::bad_alloc&) {
        ShowClipboardError(this, 1);
    }
}
