// Painting: the owner's fill callbacks, the background, the cells and the
// grid lines, drawn through one off-screen image of the painted area.
#include "tables/DrawTextFormat.h"
#include "tables/ui/GridCtrl2.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>

namespace tables {

// Paints the grid and measures its cells. paintEvent hands the clip box to OnDraw, which has
// FillVisibleTexts ask the owner for texts, draws blocks of cells through DrawCell, then lays the
// grid lines and the sizing line on top. Cell texts are read from m_model, so the callbacks have
// to run before the cells are drawn. KindOf decides the style, margins and text format; it tests
// rows first, so a cell in both a fixed row and a fixed column counts as FixedRowCell.
// DrawCellText serves screen and print, and skips its shortcut while m_print is set.
CGridCtrl2::CellKind CGridCtrl2::KindOf(int row, int col) const
{
    if (row < GetFixedRowCount())
        return FixedRowCell;
    if (col < GetFixedColumnCount())
        return FixedColumnCell;
    return NormalCell;
}

unsigned CGridCtrl2::GetTextFormat(int row, int col) const
{
    switch (KindOf(row, col)) {
    case FixedRowCell: return FixedRowFormat;
    case FixedColumnCell: return FixedColumnFormat;
    default: return CellFormat;
    }
}

// Draws straight to the viewport or, with DoubleBuffer, into m_buffer, which is then copied in one
// step. While m_allowDraw is off nothing is painted, and so no fill callback runs from here
// either.
void CGridCtrl2::paintEvent(QPaintEvent* event)
{
    const QRect clip = event->rect();
    if (!m_allowDraw || clip.isEmpty())
        return;
    QPainter target(viewport());
    if (!DoubleBuffer) {
        OnDraw(target, clip);
        return;
    }
    const qreal ratio = viewport()->devicePixelRatioF();
    // The image is sized in device pixels: a clip of 200 by 100 at a ratio of 1.5 needs 300 by
    // 150.
    const QSize needed = clip.size() * ratio;
    // Here the image only grows, each side by itself: one of 300 by 150 asked for 100 by 400
    // becomes 300 by 400. Beyond the current clip it may still hold pixels of earlier paints.
    if (m_buffer.width() < needed.width() || m_buffer.height() < needed.height())
        m_buffer = QPixmap(needed.expandedTo(m_buffer.size()));
    m_buffer.setDevicePixelRatio(ratio);
    {
        // The inner scope ends this painter before the image is copied to the viewport.
        QPainter buffer(&m_buffer);
        // Puts the clip's corner at the image's origin, so OnDraw can use viewport coordinates in
        // both modes.
        buffer.translate(-clip.topLeft());
        buffer.setClipRect(clip);
        OnDraw(buffer, clip);
    }
    // The source rectangle counts in device pixels, unlike the target point, and limits the copy
    // to the part just drawn.
    target.drawPixmap(clip.topLeft(), m_buffer, QRectF(QPointF(0, 0), QSizeF(clip.size()) * ratio));
}

// Asks the owner for the texts about to be drawn. RowsFillCallback gets the whole row span in one
// call; without it CellFillCallback runs cell by cell, skipping hidden rows and columns. Fixed
// columns have their own callback and fall back to CellFillCallback. `visible` is updated when the
// filling moves the view.
void CGridCtrl2::FillVisibleTexts(CCellRange& visible, const QRect& clip)
{
    const AxisSizes& rows = m_model->RowSizes();
    const AxisSizes& cols = m_model->ColumnSizes();
    const int fixedRows = GetFixedRowCount();
    const int fixedCols = GetFixedColumnCount();
    // Of the visible rows, those the paint reaches: a scrolled image needs
    // the texts of the strip it uncovered only.
    const int top = m_geometry.Rows().ItemAtPixel(clip.top(), false);
    const int bottom = m_geometry.Rows().ItemAtPixel(clip.bottom(), false);
    // A clip edge outside the scrolled rows falls back to the end of the visible range. With rows
    // 10 to 30 visible, a clip from row 28 down fills 28 to 30, while one that starts in the
    // headings gives a `top` below 10 and fills from 10.
    int firstRow = top > visible.minRow && top <= visible.maxRow ? top : visible.minRow;
    int lastRow = bottom >= firstRow && bottom < visible.maxRow ? bottom : visible.maxRow;
    // Captures firstRow and lastRow by reference, so a call after the view has moved covers the
    // new rows.
    auto fillFixedColumns = [&] {
        if (FixedColumnsFillCallback) {
            FixedColumnsFillCallback(firstRow, lastRow, CallbackData);
        } else if (CellFillCallback) {
            for (int row = firstRow; row <= lastRow; ++row)
                for (int col = 0; rows.Size(row) > 0 && col < fixedCols; ++col)
                    if (cols.Size(col) > 0)
                        CellFillCallback(row, col, CallbackData);
        }
    };
    fillFixedColumns();
    if (RowsFillCallback) {
        // The owner may change sizes as it fills (a fit of its columns),
        // which can move other cells into view, the scroll position clamped
        // to the new extent: those are filled too before any cell is drawn.
        // A fit happens once, so a second pass finds the view still.
        constexpr int kPasses = 3;
        // The bound lets the paint end even if the owner changes sizes on every call.
        for (int pass = 0; pass < kPasses; ++pass) {
            RowsFillCallback(firstRow, lastRow, CallbackData);
            // Without this the range read next could still rest on the sizes from before the
            // callback.
            m_geometry.Invalidate();
            const CCellRange now = m_geometry.GetVisibleNonFixedCellRange();
            if (now == visible)
                return;
            // From here on the whole visible range is filled, not just the clipped strip, since
            // other rows may now lie under the clip.
            visible = now;
            firstRow = visible.minRow;
            lastRow = visible.maxRow;
            fillFixedColumns();
        }
        return;
    }
    if (!CellFillCallback)
        return;
    auto fillRow = [&](int row) {
        for (int col = visible.minCol; rows.Size(row) > 0 && col <= visible.maxCol; ++col)
            if (cols.Size(col) > 0)
                CellFillCallback(row, col, CallbackData);
    };
    // Headings are filled for the visible scrolling columns, whether or not the clip reaches them.
    // The corner cells get no callback here.
    for (int row = 0; row < fixedRows; ++row)
        fillRow(row);
    for (int row = firstRow; row <= lastRow; ++row)
        fillRow(row);
}

void CGridCtrl2::OnDraw(QPainter& painter, const QRect& clip)
{
    CellRect area;
    CCellRange visible = m_geometry.GetVisibleNonFixedCellRange(&area);
    // With a rows callback the background waits until the texts are filled and the area is read
    // again, or it would be painted for sizes that no longer hold.
    if (!RowsFillCallback)
        PaintBackground(painter, clip, ToQRect(area));
    FillVisibleTexts(visible, clip);
    if (RowsFillCallback) {
        visible = m_geometry.GetVisibleNonFixedCellRange(&area);
        PaintBackground(painter, clip, ToQRect(area));
    }

    // Taken after the filling, which may have moved the scroll position.
    m_shownFirstRow = m_geometry.Rows().First();
    m_shownFirstColumn = m_geometry.Columns().First();
    painter.setFont(m_gridFont);
    const AxisSizes& rows = m_model->RowSizes();
    const AxisSizes& cols = m_model->ColumnSizes();
    const int fixedRows = GetFixedRowCount();
    const int fixedCols = GetFixedColumnCount();
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();

    // Draws the cells of rows [firstRow, lastRow] starting at y, columns
    // [firstCol, lastCol] starting at x.
    auto drawBlock = [&](int firstRow, int lastRow, int y, int firstCol, int lastCol, int x0, bool testClip) {
        for (int row = firstRow; row <= lastRow && y < clip.bottom() + 1; ++row) {
            const int height = static_cast<int>(rows.Size(row));
            if (height == 0)
                continue;
            int x = x0;
            for (int col = firstCol; col <= lastCol && x <= clip.right(); ++col) {
                const int width = static_cast<int>(cols.Size(col));
                if (width == 0)
                    continue;
                const QRect rect(x, y, width, height);
                // A cell left of or above the clip is not drawn but still advances x and y, so the
                // later ones land in the right place.
                if (!testClip || rect.intersects(clip))
                    DrawCell(painter, row, col, rect);
                x += width;
            }
            y += height;
        }
    };
    // The order matters: a cell's fill spills one pixel past its right and bottom edge, so each
    // block comes before the blocks to its right and below, which paint over the spill.
    drawBlock(0, fixedRows - 1, 0, 0, fixedCols - 1, 0, false);
    drawBlock(visible.minRow, visible.maxRow, fixedHeight, 0, fixedCols - 1, 0, true);
    drawBlock(0, fixedRows - 1, 0, visible.minCol, visible.maxCol, fixedWidth, true);
    drawBlock(visible.minRow, visible.maxRow, fixedHeight, visible.minCol, visible.maxCol, fixedWidth, true);
    // The lines lie on the last pixel of each cell, where a fill drawn after them would cover
    // them.
    DrawGridLines(painter, visible, ToQRect(area), clip);

    if (m_sizingLine >= 0) {
        // The sizing line inverts what lies under it.
        painter.save();
        // XOR with white turns a colour channel v into 255 - v, so 40 becomes 215.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QRect line = m_mouseMode == MOUSE_SIZING_COL ? QRect(m_sizingLine, 0, 2, viewport()->height())
                                                           : QRect(0, m_sizingLine, viewport()->width(), 2);
        painter.fillRect(line, Qt::white);
        painter.restore();
    }
}

// Fills the cell areas by kind, then the space right of and below the cells with GridBkColour,
// each part cut to the clip. DrawCell leaves an unselected focus cell unpainted, so there this
// fill is what shows.
void CGridCtrl2::PaintBackground(QPainter& painter, const QRect& clip, const QRect& cellArea)
{
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    const QRect client = viewport()->rect();
    auto fill = [&](const QRect& rect, const QColor& colour) {
        const QRect part = rect.intersected(clip);
        if (!part.isEmpty())
            painter.fillRect(part, colour);
    };
    fill(QRect(0, 0, fixedWidth, fixedHeight), m_styles[FixedRowCell].background);
    fill(QRect(QPoint(0, clip.top()), QPoint(fixedWidth - 1, cellArea.bottom())), m_styles[FixedColumnCell].background);
    fill(QRect(QPoint(fixedWidth - 1, 0), QPoint(cellArea.right(), fixedHeight - 1)),
         m_styles[FixedRowCell].background);
    fill(QRect(QPoint(fixedWidth, fixedHeight), cellArea.bottomRight()), m_styles[NormalCell].background);
    // The right-hand strip takes the full height of the viewport, so the strip below the cells
    // stops at their right edge.
    fill(QRect(QPoint(cellArea.right() + 1, 0), client.bottomRight()), GridBkColour);
    fill(QRect(QPoint(0, cellArea.bottom() + 1), QPoint(cellArea.right(), client.bottom())), GridBkColour);
}

// Draws lines for the scrolling cells only; fixed cells get raised edges instead. A line takes the
// last pixel of its column or row: with fixed columns 40 wide and a first column of 60, x becomes
// 100 and the line lies at 99.
void CGridCtrl2::DrawGridLines(QPainter& painter, const CCellRange& visible, const QRect& cellArea, const QRect& clip)
{
    const AxisSizes& rows = m_model->RowSizes();
    const AxisSizes& cols = m_model->ColumnSizes();
    painter.setPen(QPen(GridLineColour, 1));
    // Only the lines that cross the clip box, and of those no more than
    // reaches a pixel beyond it, which the clip cuts off.
    if (GridLines & GVL_VERT) {
        const int top = std::max(GetFixedRowHeight(), clip.top() - 1);
        const int bottom = std::min(cellArea.bottom(), clip.bottom() + 1);
        int x = GetFixedColumnWidth();
        for (int col = visible.minCol; col <= visible.maxCol && x <= clip.right(); ++col) {
            if (cols.Size(col) == 0)
                continue;
            x += static_cast<int>(cols.Size(col));
            if (x - 1 >= clip.left() && top <= bottom)
                painter.drawLine(x - 1, top, x - 1, bottom);
        }
    }
    if (GridLines & GVL_HORZ) {
        const int left = std::max(GetFixedColumnWidth(), clip.left() - 1);
        const int right = std::min(cellArea.right(), clip.right() + 1);
        int y = GetFixedRowHeight();
        for (int row = visible.minRow; row <= visible.maxRow && y <= clip.bottom(); ++row) {
            if (rows.Size(row) == 0)
                continue;
            y += static_cast<int>(rows.Size(row));
            if (y - 1 >= clip.top() && left <= right)
                painter.drawLine(left, y - 1, right, y - 1);
        }
    }
}

// Light along the top and left, shadow along the right and bottom, all inside the cell because
// QRect's corners are inclusive. `rect` is shrunk in place, and the callers put the text into what
// is left.
void CGridCtrl2::DrawRaisedEdges(QPainter& painter, QRect& rect) const
{
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(rect.topRight(), rect.topLeft());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomRight(), rect.bottomLeft());
    rect.adjust(1, 1, -1, -1);
}

void CGridCtrl2::DrawCell(QPainter& painter, int row, int col, QRect rect)
{
    if (rect.isEmpty())
        return;
    const bool focus = m_focusCell == CCellID{row, col};
    const bool selected = IsCellSelected(row, col);
    // An unselected focus cell shows only the background painted under it.
    if (focus && !selected)
        return;
    const CellKind kind = KindOf(row, col);
    const KindStyle& style = m_styles[kind];
    const QRect extended = rect.adjusted(0, 0, 1, 1);
    QColor text = style.text;
    if (selected) {
        text = palette().color(QPalette::HighlightedText);
        painter.fillRect(extended, palette().color(QPalette::Highlight));
        if (focus && FrameFocusCell) {
            painter.setPen(text);
            // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and
            // height. For a cell 50 wide at 0 the outline ends at pixel 49 with grid lines and at
            // 50 without.
            painter.drawRect(GridLines != GVL_NONE ? rect.adjusted(0, 0, -1, -1) : rect);
        }
    } else {
        painter.fillRect(extended, style.background);
    }
    if (kind != NormalCell && GridLines != GVL_NONE)
        DrawRaisedEdges(painter, rect);
    painter.setPen(text);
    // A fixed cell's `rect` may already have lost its raised edges. The far sides give up two
    // pixels less than the near ones: a horizontal margin of 3 takes 3 from the left and 1 from
    // the right.
    const QRect textRect = rect.adjusted(style.marginX, style.marginY, 2 - style.marginX, 2 - style.marginY);
    const std::string_view cellText = m_model->ItemTextView(row, col);
    if (!cellText.empty())
        DrawCellText(painter, row, col, textRect,
                     QString::fromUtf8(cellText.data(), static_cast<qsizetype>(cellText.size())));
}

// Translates the cell's format into Qt flags, then tries DrawFittingLine, an elided line and the
// full layout in that order. The shortcut relies on advances cached for m_gridFont, so printing,
// where PrintCell sets the painter's font itself, goes without it.
void CGridCtrl2::DrawCellText(QPainter& painter, int row, int col, const QRect& rect, const QString& text) const
{
    const DrawTextFormat format = DecodeDrawTextFormat(GetTextFormat(row, col));
    int flags = format.horizontal == DrawTextFormat::Right ? Qt::AlignRight
        : format.horizontal == DrawTextFormat::Centre      ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    flags |= format.vertical == DrawTextFormat::Bottom ? Qt::AlignBottom
        : format.vertical == DrawTextFormat::Middle    ? Qt::AlignVCenter
                                                       : Qt::AlignTop;
    if (format.singleLine)
        flags |= Qt::TextSingleLine;
    if (format.wordWrap)
        flags |= Qt::TextWordWrap;
    if (format.singleLine && !m_print && DrawFittingLine(painter, format, rect, text))
        return;
    if (format.endEllipsis && format.singleLine) {
        const QFontMetrics metrics = painter.fontMetrics();
        // A line exactly as wide as the rectangle is still drawn whole.
        if (metrics.horizontalAdvance(text) > rect.width()) {
            painter.drawText(rect, flags, metrics.elidedText(text, Qt::ElideRight, rect.width()));
            return;
        }
    }
    painter.drawText(rect, flags, text);
}

// Draws the text and returns true, or returns false before anything is drawn, so the caller can
// take the exact path without drawing twice. The painter must carry m_gridFont, as OnDraw sets it,
// because the widths come from that font.
bool CGridCtrl2::DrawFittingLine(QPainter& painter, const DrawTextFormat& format, const QRect& rect,
                                 const QString& text) const
{
    // Most cells hold short numbers: their width is summed from the advances
    // of the font's ASCII characters, which spares laying the line out twice.
    if (m_asciiAdvances.empty()) {
        // The advances, ascent, height and number glyphs belong to one font and are built
        // together. They are rebuilt only once m_asciiAdvances is empty, so a change of m_gridFont
        // has to empty it.
        const QFontMetricsF metrics(m_gridFont);
        m_asciiAdvances.resize(128);
        for (int c = 0; c < 128; ++c)
            m_asciiAdvances[c] = metrics.horizontalAdvance(QChar(c));
        m_asciiAscent = metrics.ascent();
        m_asciiHeight = metrics.height();
        m_numberGlyphs.emplace(m_gridFont);
    }
    qreal width = 0;
    for (const QChar c : text) {
        // Tabs, line breaks and other control characters need a real layout, and the upper bound
        // keeps the index within the 128 entries.
        if (c.unicode() < 32 || c.unicode() >= 128)
            return false;
        width += m_asciiAdvances[c.unicode()];
    }
    // A pixel to spare for rounding and kerning, else the exact path decides.
    if (width + 1 > rect.width())
        return false;
    // A text 25 wide in a rectangle of 60 starts 35 from the left edge when right-aligned and 17.5
    // when centred.
    const qreal x = format.horizontal == DrawTextFormat::Right ? rect.left() + rect.width() - width
        : format.horizontal == DrawTextFormat::Centre          ? rect.left() + (rect.width() - width) / 2
                                                               : rect.left();
    // This is the upper edge of the line; the ascent is added below because drawText at a point
    // expects the baseline.
    const qreal top = format.vertical == DrawTextFormat::Bottom ? rect.top() + rect.height() - m_asciiHeight
        : format.vertical == DrawTextFormat::Middle             ? rect.top() + (rect.height() - m_asciiHeight) / 2
                                                                : rect.top();
    // Numbers go as glyph runs, which spares the layout as well.
    const QPointF origin(x, top + m_asciiAscent);
    const auto draw = [&] {
        if (m_numberGlyphs->Width(text))
            m_numberGlyphs->Draw(painter, origin, text);
        else
            painter.drawText(origin, text);
    };
    // The width is known to fit, so only a line taller than the cell needs a clip and the saving
    // and restoring of the painter.
    if (m_asciiHeight <= rect.height()) {
        draw();
        return true;
    }
    painter.save();
    // Intersecting keeps the clip of the paint itself in force.
    painter.setClipRect(rect, Qt::IntersectClip);
    draw();
    painter.restore();
    return true;
}

// Returns the space a text needs in this cell, margins included, or 0 by 0 for an invalid cell.
// For unwrapped text minWidth applies before the margins: a text 30 wide with minWidth 50 and
// marginX 3 gives 56.
QSize CGridCtrl2::GetTextExtent(int row, int col, const QString& text, int minWidth) const
{
    if (!IsValid(row, col))
        return {0, 0};
    const QFontMetrics metrics(m_gridFont);
    const DrawTextFormat format = DecodeDrawTextFormat(GetTextFormat(row, col));
    QSize size;
    if (!format.wordWrap) {
        const int flags = format.singleLine ? Qt::TextSingleLine : 0;
        size = metrics.size(flags, text);
        size.setWidth(std::max(size.width(), minWidth));
    } else {
        // Wrapped text is laid out in the width of its widest word (at least minWidth).
        int widest = minWidth;
        // Words of 30 and 45 pixels with minWidth 40 give a layout width of 46, one pixel being
        // added to the widest.
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("[\\n \\t]")), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        size = metrics.boundingRect(QRect(0, 0, widest + 1, INT_MAX / 2), Qt::TextWordWrap, text).size();
    }
    const KindStyle& style = m_styles[KindOf(row, col)];
    return {size.width() + 2 * style.marginX, size.height() + 2 * style.marginY};
}

// Measures the text the model holds now, so that has to be filled in first. An extent of 36 by 16
// becomes 37 by 17, and 38 by 18 for a fixed cell.
QSize CGridCtrl2::MeasureCell(int row, int col, int minWidth) const
{
    const std::string_view text = m_model->ItemTextView(row, col);
    QSize size = GetTextExtent(row, col, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), minWidth);
    size += QSize(1, 1);
    if (size.height() <= 0)
        size.setHeight(1);
    if (m_model->IsFixed(row, col))
        size += QSize(1, 1);
    return size;
}

void CGridCtrl2::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        // A changed colour scheme reaches the grid background when it followed
        // the shadow colour; the cell kinds keep the colours they were given.
        const QColor shadow = palette().color(QPalette::Dark);
        if (GridBkColour == m_previousShadow)
            GridBkColour = shadow;
        // Stored even when the background has a colour of its own, so the next change is compared
        // with the shadow colour in force just before it.
        m_previousShadow = shadow;
    }
    QAbstractScrollArea::changeEvent(event);
}

} // namespace tables
