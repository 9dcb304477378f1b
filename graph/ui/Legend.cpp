/*
 * Draws a graph's legend and turns mouse and key input on it into calls to its host. ComputeLayout
 * measures the rows and gives the size, ApplyPosition then places the widget, and painting and hit
 * testing both rely on the row height found there. A left press starts a drag by setting m_grab;
 * moves shift the stored position and the widget together, and the release lets the position
 * settle against the graph's geometry. Rows are passed to the host by their stroke, not by their
 * row number.
 */
#include "graph/ui/Legend.h"

#include "graph/GraphContextMenu.h"
#include "graph/ui/ContextMenuBuilder.h"
#include "graph/ui/StrokePainter.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

CLegend::CLegend(QWidget& view, LegendHost& host, std::vector<LegendRow> rows, const LegendFont& font,
                 const frame::FormatTables& tables)
    : QWidget(&view)
    , m_host(host)
    , m_tables(tables)
    , m_rows(std::move(rows))
    , m_font(font)
{
    setFocusPolicy(Qt::ClickFocus);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_position.height = 2 * m_font.PointSize();
    hide();
}

void CLegend::ComputeLayout()
{
    // The font is kept in a member because DrawRow must paint with the same one the widths were
    // measured with.
    m_qfont = QFont(QString::fromStdString(m_font.face));
    m_qfont.setPointSize(m_font.PointSize());
    m_qfont.setBold(m_font.bold != 0);
    m_qfont.setItalic(m_font.italic != 0);
    m_qfont.setUnderline(m_font.underline != 0);
    const QFontMetrics metrics(m_qfont);
    std::vector<int> widths;
    widths.reserve(m_rows.size());
    for (const LegendRow& row : m_rows)
        widths.push_back(metrics.horizontalAdvance(QString::fromStdString(row.text)));
    m_layout = ComputeLegendLayout(m_rows, metrics.height(), widths);
    m_position.width = m_layout.width;
    m_position.height = m_layout.height;
    setVisible(!m_rows.empty());
}

void CLegend::ApplyPosition()
{
    const QRect area = parentWidget()->rect();
    // The area is given with exclusive right and bottom edges: a view 400 wide gives 0 to 400,
    // where QRect::right() would give 399.
    const PixelRect shown =
        ShownLegendRect(m_position, {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    setGeometry(shown.left, shown.top, shown.Width(), shown.Height());
}

void CLegend::ClearSelection()
{
    if (m_selectedRow < 0)
        return;
    m_selectedRow = -1;
    update();
}

void CLegend::SelectCurve(int32_t stroke)
{
    // A stroke without a row gives -1, which equals "nothing selected", so asking again for an
    // unlisted curve causes no repaint.
    const int row = LegendRowOf(m_rows, stroke);
    if (row == m_selectedRow)
        return;
    m_selectedRow = row;
    update();
}

int CLegend::RowAt(int y) const
{
    // The height test prevents a division by zero before the layout is made. The test on y is
    // needed because integer division rounds towards zero: -3 / 16 would be row 0.
    if (m_layout.rowHeight <= 0 || y < 0)
        return -1;
    // With rows 16 high, y = 35 gives row 2, or -1 if the legend has only two rows.
    const int row = y / m_layout.rowHeight;
    return row < entryCount() ? row : -1;
}

void CLegend::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    for (int row = 0; row < entryCount(); ++row)
        DrawRow(painter, row);
    painter.setPen(QPen(m_font.border != 0 ? Qt::black : Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
    // shrinking that keeps it inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    m_host.PaintLegendLinesAbove(painter, pos());
}

void CLegend::DrawRow(QPainter& painter, int r)
{
    const LegendRow& row = m_rows[static_cast<size_t>(r)];
    const int top = r * m_layout.rowHeight;
    const int centre = top + m_layout.rowHeight / 2;
    const QColor color = ColorFromColorRef(row.color);
    if (row.lineShown > 0) {
        painter.setPen(CurvePen(row.color, row.penStyle, row.lineWidth));
        painter.drawLine(LegendMeasures::kLeftMargin, centre,
                         LegendMeasures::kLeftMargin + LegendMeasures::kSampleWidth, centre);
    }
    if (row.symbolsShown > 0) {
        painter.setPen(QPen(color, std::max(row.symbolEdge, 1)));
        DrawCurveSymbolCentred(painter, LegendMeasures::kLeftMargin + LegendMeasures::kSampleWidth / 2, centre, color,
                               row.symbolShape, row.symbolSize, row.symbolInterior != 0, row.symbolEdge);
    }
    const int index = m_font.textColor;
    // A colour index outside the palette falls back to 0, which is black.
    const int32_t textColor =
        index >= 0 && index < m_tables.palette.count ? m_tables.palette.values[static_cast<size_t>(index)] : 0;
    painter.setFont(m_qfont);
    painter.setPen(ColorFromColorRef(textColor));
    const QFontMetrics metrics(m_qfont);
    const int textLeft = LegendMeasures::kLeftMargin + LegendMeasures::kSampleWidth + LegendMeasures::kGap;
    // drawText takes the baseline, so half the text height goes up from the row's centre and the
    // ascent down again: centre 20, height 16 and ascent 12 give 24.
    painter.drawText(textLeft, centre - metrics.height() / 2 + metrics.ascent(), QString::fromStdString(row.text));
    if (r == m_selectedRow) {
        painter.setPen(QPen(Qt::red, 1));
        painter.setBrush(Qt::NoBrush);
        // Leaves one pixel free on each side of the frame: in a row 16 high it covers pixels 1 to
        // 14 of 0 to 15.
        painter.drawRect(1, top + 1, width() - 3, m_layout.rowHeight - 3);
    }
}

void CLegend::mousePressEvent(QMouseEvent* event)
{
    // The order of the tests matters. An ignored event goes on to the parent view, and the returns
    // before m_grab is set leave no drag behind, so the moves and the release that follow are
    // ignored too.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        // The view zooms; it gets the press at its own point.
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton) {
        m_host.PutToolAway();
        m_host.LegendPressed(true);
        m_selectedRow = RowAt(at.y());
        update();
        if (m_selectedRow >= 0) {
            const int32_t stroke = m_rows[static_cast<size_t>(m_selectedRow)].stroke;
            m_host.SelectStroke(stroke);
            const QPoint at = event->globalPosition().toPoint();
            // The menu opens later, so the call takes the stroke and the point by value; the event
            // is gone by then.
            OpenContextMenuAfterInput(*this, [this, stroke, at] { ShowMenu(stroke, at); });
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_host.ToolWaits()) {
        // The view places the tool's object at its own point.
        event->ignore();
        return;
    }
    // This press only clears the mark; it neither picks a curve nor starts a drag.
    if (m_host.ConsumeBreakMark())
        return;
    m_host.LegendPressed(false);
    m_selectedRow = RowAt(at.y());
    update();
    // A legend kept inside a small window is dragged from where it shows.
    m_position.x = x();
    m_position.y = y();
    // From here until the release the legend counts as being dragged.
    m_grab = at;
    raise();
    if (m_selectedRow >= 0)
        m_host.PickLegendCurve(m_rows[static_cast<size_t>(m_selectedRow)].stroke);
}

void CLegend::MoveBy(QPoint delta)
{
    m_position.x += delta.x();
    m_position.y += delta.y();
    move(m_position.x, m_position.y);
}

void CLegend::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_grab) {
        event->ignore(); // a zoom band that began here belongs to the view
        return;
    }
    // The event's point is relative to the legend, which moves along, so the difference from the
    // grab is just the step still to make. With the grab at (10,5), a mouse at (14,5) moves the
    // legend by 4 and is then over (10,5) again.
    MoveBy(event->position().toPoint() - *m_grab);
}

void CLegend::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_grab) {
        event->ignore();
        return;
    }
    const QPoint grab = *m_grab;
    // Cleared before the early return below, so the drag ends even when the legend has not been
    // drawn yet.
    m_grab.reset();
    if (!m_host.LegendDrawnOnce())
        return;
    // The last step is taken before Drop, so that the position settles from the release point;
    // ApplyPosition then shows the result.
    MoveBy(event->position().toPoint() - grab);
    m_position.Drop(m_host.LegendGeometry());
    ApplyPosition();
    raise();
}

void CLegend::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here instead of to mousePressEvent. It sets no
    // m_grab, so the release after it starts and ends nothing.
    if (event->button() != Qt::LeftButton)
        return;
    m_host.LegendPressed(false);
    const int row = RowAt(event->position().toPoint().y());
    if (row >= 0)
        m_host.OpenLegendCurve(m_rows[static_cast<size_t>(row)].stroke);
}

void CLegend::keyPressEvent(QKeyEvent* event)
{
    // Control and C are reported to the host on press and on release, which lets it follow both
    // keys while the legend has the focus.
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_C: m_host.LegendKey(event->key(), true); break;
    case Qt::Key_Up:
    case Qt::Key_Down: break; // the picked row stays
    default: QWidget::keyPressEvent(event);
    }
}

void CLegend::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control || event->key() == Qt::Key_C)
        m_host.LegendKey(event->key(), false);
    else
        QWidget::keyReleaseEvent(event);
}

void CLegend::ShowMenu(int32_t stroke, QPoint at)
{
    // A legend rebuilt since the press is hidden until it goes.
    if (!isVisible())
        return;
    QMenu menu;
    AppendContextMenuEntries(menu, LegendMenuEntries(m_host.IsFormulaStroke(stroke)), m_host.LegendCommandRoute());
    // A menu closed without a choice gives no command, and 0 is treated the same way.
    if (const std::optional<int> command = RunContextMenu(*this, menu, at); command && *command != 0)
        m_host.RunLegendCommand(*command);
}
