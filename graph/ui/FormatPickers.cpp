/*
 * Draws combo boxes whose entries are samples of colours, lines and symbols instead of plain text.
 * Each box has one DrawItem() that serves two callers: the delegate paints the rows of the open
 * list through it, and PaintClosed() paints the current entry inside the closed box. Entries
 * follow the order of the format tables, so a row number is also a table index. The symbol box
 * draws an entry with the other properties of its current format, so a sample shows how the whole
 * format would look.
 */
#include "graph/ui/FormatPickers.h"

#include "graph/ui/StrokePainter.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Paints the entries of the open list through the box's own drawing.
template <typename Box> class PickerDelegate : public QStyledItemDelegate {
public:
    // The box is also the delegate's parent, so Qt deletes the delegate with it and the reference
    // kept here does not outlive the box.
    explicit PickerDelegate(Box& box)
        : QStyledItemDelegate(&box)
        , m_box(box)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // The samples do not cover the whole row, so the background is cleared first.
        painter->fillRect(option.rect, Qt::white);
        m_box.DrawItem(*painter, option.rect, index.row(), option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Fixes the row height for the samples and leaves the width to the entry's text.
        return {QStyledItemDelegate::sizeHint(option, index).width(), kPickerItemHeight};
    }

private:
    Box& m_box;
};

// The closed box: its frame and arrow, and the current entry drawn by the box.
template <typename Box> void PaintClosed(Box& box, QStyleOptionComboBox option)
{
    QStylePainter painter(&box);
    // The style gets no text or icon to draw, as DrawItem() supplies the whole content.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With no current entry there is no valid row to draw, so just the empty frame and arrow
    // appear.
    if (box.currentIndex() < 0)
        return;
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    painter.save();
    // Keeps thick lines and large symbols off the frame and the arrow. The restore below ends both
    // the clipping and the dimming.
    painter.setClipRect(field);
    if (!box.isEnabled())
        painter.setOpacity(0.4);
    painter.fillRect(field, Qt::white);
    box.DrawItem(painter, field.adjusted(1, 1, -1, -1), box.currentIndex(), false);
    painter.restore();
}

void Frame(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's size in each direction. For
    // 20 by 10 pixels the call passes 19 by 9, so the right and bottom edges stay inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

CColorListBox::CColorListBox(const frame::FormatTable& palette, QWidget* parent)
    : QComboBox(parent)
{
    // The item data is the colour value itself, which DrawItem() reads back. In CSymbolListBox the
    // item data is the table index instead.
    for (int i = 0; i < palette.count; ++i)
        addItem(QString::fromStdString(palette.texts[static_cast<size_t>(i)]), palette.values[static_cast<size_t>(i)]);
    setItemDelegate(new PickerDelegate<CColorListBox>(*this));
}

void CColorListBox::DrawItem(QPainter& painter, const QRect& rect, int entry, bool selected) const
{
    const QColor color = ColorFromColorRef(itemData(entry).toInt());
    painter.fillRect(rect, color);
    // The frame takes the inverted colour to stand out from the fill: pure red (255, 0, 0) gets a
    // cyan frame (0, 255, 255).
    if (selected)
        Frame(painter, rect, QColor(255 - color.red(), 255 - color.green(), 255 - color.blue()));
}

void CColorListBox::paintEvent(QPaintEvent*)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintClosed(*this, option);
}

CSymbolListBox::CSymbolListBox(Kind kind, const frame::FormatTables& tables, QWidget* parent)
    : QComboBox(parent)
    , m_kind(kind)
    , m_tables(tables)
{
    const frame::FormatTable& table = Table(kind);
    for (int i = 0; i < table.count; ++i)
        addItem(QString::fromStdString(table.texts[static_cast<size_t>(i)]), i);
    setItemDelegate(new PickerDelegate<CSymbolListBox>(*this));
    // Leaves a few pixels around a sample of list height for the box's frame.
    setMinimumHeight(kPickerItemHeight + 4);
}

const frame::FormatTable& CSymbolListBox::Table(Kind kind) const
{
    switch (kind) {
    case Color: return m_tables.palette;
    case LineWidth: return m_tables.lineWidths;
    case LineStyle: return m_tables.lineStyles;
    case SymbolShape: return m_tables.markerShapes;
    case SymbolSize: return m_tables.markerSizes;
    case SymbolFill: return m_tables.markerFills;
    case SymbolEdge: return m_tables.outlineWidths;
    }
    // Reached only for a value that none of the cases name. A new kind needs its own case, or it
    // would silently use the palette.
    return m_tables.palette;
}

void CSymbolListBox::DrawItem(QPainter& painter, const QRect& rect, int entry, bool selected) const
{
    // Works on a copy in which only this box's own kind is replaced by the entry. In the line
    // width list, row 3 is thus drawn with width index 3 and the current colour and style, and
    // m_format stays unchanged.
    std::array<int, kKindCount> format = m_format;
    format[m_kind] = entry;
    // Turns a table index into the table's value. An index outside the table, such as -1, gives
    // the fallback, so a sample can be drawn without a complete format.
    auto value = [&](Kind k, int fallback) {
        const frame::FormatTable& table = Table(k);
        const int i = format[k];
        return i >= 0 && i < table.count ? table.values[static_cast<size_t>(i)] : fallback;
    };
    const QFontMetrics metrics = painter.fontMetrics();
    // Reserves room for a two-digit label whatever the entry's real text, so the samples of all
    // rows start at the same x.
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("00: "));
    const int labelHeight = metrics.height();
    const int centreY = rect.top() + rect.height() / 2;

    // Long names put the sample in the right half, short labels after them.
    int left = rect.left();
    switch (m_kind) {
    case Color:
    case SymbolShape:
    case SymbolFill: left = rect.left() + rect.width() / 2 + 2; break;
    case LineWidth:
    case SymbolSize:
    case SymbolEdge: left = rect.left() + labelWidth + 10; break;
    // Line styles have no label, and the sample takes the full width.
    case LineStyle: break;
    }
    const int centreX = (left + rect.right()) / 2;

    const QPen before = painter.pen();
    if (m_kind != LineStyle) {
        painter.setPen(Qt::black);
        const QString label = itemText(entry) + QStringLiteral(": ");
        // drawText() expects the baseline, so the ascent is added to the top of the text. With
        // centre 10, height 16 and ascent 12 the baseline is 10 - 8 - 1 + 12 = 13.
        painter.drawText(QPoint(rect.left() + 2, centreY - labelHeight / 2 - 1 + metrics.ascent()), label);
    }
    const int32_t color = value(Color, 0);
    if (m_showLine > 0) {
        // The style list shows each style as it draws: a broken line one pixel wide.
        const int style = value(LineStyle, 0);
        const int width = m_kind == LineStyle && style != 0 ? 1 : value(LineWidth, 1);
        painter.setPen(CurvePen(color, style, width));
        painter.drawLine(left, centreY, rect.right(), centreY);
    }
    // Drawn after the line so that the symbol lies on top of it, as both share the same centre.
    if (m_showSymbol > 0) {
        const int edge = value(SymbolEdge, 1);
        painter.setPen(QPen(ColorFromColorRef(color), edge));
        DrawCurveSymbolCentred(painter, centreX, centreY, ColorFromColorRef(color), value(SymbolShape, 0),
                               value(SymbolSize, 1), value(SymbolFill, 0) != 0, edge);
    }
    painter.setPen(before);
    if (selected)
        Frame(painter, rect, Qt::black);
}

void CSymbolListBox::paintEvent(QPaintEvent*)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintClosed(*this, option);
}
