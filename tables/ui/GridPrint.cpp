// Printing the grid page by page with a header and a footer.
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "tables/DrawTextFormat.h"
#include "tables/GridStrings.h"
#include "tables/ui/GridCtrl2.h"
#include "tables/ui/GridPrintJob.h"

#include <QFontInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <ctime>

namespace tables {

namespace {

// Splits the grid into pages and prints them, repeating the column headings on each.
// OnBeginPrinting measures everything once and leaves a GridPrintJob in m_print, OnPrint draws a
// single page from it, and OnEndPrinting drops it; Print runs the three in that order, and the
// dialog and the preview both go through Print. Pages are drawn in logical units, wide enough for
// the whole grid, which the painter scales to the paper. While m_print is set DrawCellText works
// in its print mode, so each start needs its matching end.
constexpr char kMeasuredText[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kMeasuredChars = 52;

// The local date and time in the user's own form.
QString LocalDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128] = {};
    std::strftime(text, sizeof text, "%c", &local);
    return QString::fromLocal8Bit(text);
}

// One line of the header or footer, from `left` on and centred in the
// rectangle's height.
void DrawPageText(QPainter& painter, const QRectF& rect, double left, double width, const QString& text)
{
    painter.drawText(QRectF(rect.left() + left, rect.top(), width, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

QString PageNumberText(int page, int pages)
{
    RegisterGridStrings();
    return QString::fromStdString(platform::formatText(platform::loadString(ids::PageFooter), {page, pages}));
}

} // namespace

// Returns the number of pages, or 0 without touching m_print when the printer reports an empty
// page.
int CGridCtrl2::OnBeginPrinting(QPrinter& printer)
{
    auto job = std::make_unique<GridPrintJob>();
    job->font = QFont(QStringLiteral("Arial"));
    job->font.setStyleHint(QFont::SansSerif);
    job->font.setPixelSize(10);
    job->boldFont = job->font;
    job->boldFont.setBold(true);
    const QFontMetricsF metrics(job->font);
    // An average character width, the unit for the side margins and the gap between texts.
    job->charWidth = metrics.horizontalAdvance(QString::fromLatin1(kMeasuredText, kMeasuredChars)) / kMeasuredChars;
    job->charHeight = metrics.height();

    job->paper = printer.pageRect(QPrinter::DevicePixel).size();
    if (job->paper.isEmpty())
        return 0;
    // The page holds the grid and its side margins; its height follows the
    // paper's proportions.
    const int furniture = GridPrintJob::kFooterLines + 2 * GridPrintJob::kGapLines + GridPrintJob::kHeaderLines;
    auto paginate = [&](double printedWidth) {
        job->logicalWidth = printedWidth + 2 * GridPrintJob::kSideMarginChars * job->charWidth;
        // With a logical width of 800 and paper of 2000 by 3000 device pixels the logical height
        // is 1200.
        job->logicalHeight = job->logicalWidth * job->paper.height() / job->paper.width();
        // What is left for body rows once the header, the footer, their gaps and the repeated
        // column headings are taken off.
        job->pageHeight = job->logicalHeight - furniture * job->charHeight - GetFixedRowHeight();
        job->pageStarts = PaginateRows(m_model->RowSizes(), GetFixedRowCount(), static_cast<int64_t>(job->pageHeight));
    };
    paginate(GetVirtualWidth());

    // A grid narrower than its header and footer gets a page as wide as
    // these need; a wider page has room for more rows, so the page count
    // measured here can only fall.
    job->title = PrintTitle();
    job->application = frame::TextById(57344);
    // Read once per job, so all pages carry the same time.
    job->dateTime = LocalDateTime();
    const QFontMetricsF bold(job->boldFont);
    const int pages = static_cast<int>(job->pageStarts.size());
    job->textWidths.title = bold.horizontalAdvance(job->title);
    job->textWidths.application = bold.horizontalAdvance(job->application);
    job->textWidths.pageNumber = bold.horizontalAdvance(PageNumberText(pages, pages));
    job->textWidths.dateTime = bold.horizontalAdvance(job->dateTime);
    const double textsWidth = PrintPageTextsWidth(job->textWidths, GridPrintJob::kTextGapChars * job->charWidth);
    if (textsWidth > GetVirtualWidth())
        paginate(textsWidth);
    // Set last, when the job is complete; `job` is empty from here on, hence the count is read
    // from m_print.
    m_print = std::move(job);
    return static_cast<int>(m_print->pageStarts.size());
}

// Also gives DrawCellText its screen shortcut back.
void CGridCtrl2::OnEndPrinting()
{
    m_print.reset();
}

// Draws one page, counted from 1; a number out of range or a call without a job draws nothing. The
// painter's state is saved first, so both ways out below have to restore it.
void CGridCtrl2::OnPrint(QPainter& painter, QPrinter&, int page)
{
    if (!m_print || page < 1 || page > static_cast<int>(m_print->pageStarts.size()))
        return;
    const GridPrintJob& job = *m_print;
    painter.save();
    // Maps logical units to device pixels: 800 units on paper 2000 pixels wide make each unit 2.5
    // pixels.
    painter.setWindow(0, 0, static_cast<int>(job.logicalWidth), static_cast<int>(job.logicalHeight));
    painter.setViewport(0, 0, static_cast<int>(job.paper.width()), static_cast<int>(job.paper.height()));
    painter.translate(GridPrintJob::kSideMarginChars * job.charWidth, 0);
    painter.setFont(job.font);
    const double width = job.logicalWidth - 2 * GridPrintJob::kSideMarginChars * job.charWidth;
    PrintHeader(painter, QRectF(0, 0, width, GridPrintJob::kHeaderLines * job.charHeight));

    const AxisSizes& rows = m_model->RowSizes();
    const AxisSizes& cols = m_model->ColumnSizes();
    const int fixedRows = GetFixedRowCount();
    const int fixedCols = GetFixedColumnCount();
    const int top = static_cast<int>((GridPrintJob::kHeaderLines + GridPrintJob::kGapLines) * job.charHeight);
    const int bodyTop = top + GetFixedRowHeight();
    const int firstRow = job.pageStarts[page - 1];
    const int pageHeight = static_cast<int>(job.pageHeight);

    // The body rows of this page: those whose bottom lies within the page height.
    std::vector<std::pair<int, int>> pageRows; // row, y
    // With a page height of 100 and rows of 40, two rows fit and the third, ending at 120, stops
    // the loop. This has to agree with PaginateRows, as the next page begins at its own entry in
    // pageStarts, and a difference would drop or repeat rows.
    for (int row = firstRow, y = 0; row < GetRowCount(); ++row) {
        const int height = static_cast<int>(rows.Size(row));
        if (y + height > pageHeight)
            break;
        if (height > 0)
            pageRows.emplace_back(row, y);
        y += height;
    }
    auto printRowCells = [&](int row, int y, int firstCol, int lastCol, int x, bool firstOfPage) {
        for (int col = firstCol; col <= lastCol; ++col) {
            const int width = static_cast<int>(cols.Size(col));
            if (width == 0)
                continue;
            const QRect rect(x, y, width, static_cast<int>(rows.Size(row)));
            PrintCell(painter, row, col, rect);
            painter.setPen(GridLineColour);
            // Lines are drawn after the cell, whose fill would cover them. Each starts one pixel
            // early, except at the first column or row, to meet the line of the cell before it.
            if (GridLines & GVL_HORZ)
                painter.drawLine(rect.left() - (col > firstCol ? 1 : 0), rect.bottom(), rect.right(), rect.bottom());
            if (GridLines & GVL_VERT) {
                painter.drawLine(rect.right(), rect.top() - (firstOfPage ? 0 : 1), rect.right(), rect.bottom());
                if (col == firstCol)
                    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
            }
            x += width;
        }
    };
    // Row buttons, column headings (all columns), then the body.
    for (size_t i = 0; i < pageRows.size(); ++i)
        printRowCells(pageRows[i].first, bodyTop + pageRows[i].second, 0, fixedCols - 1, 0, i == 0);
    for (int row = 0, y = top; row < fixedRows; ++row) {
        // Starts at column 0, so the corner cells are printed here along with the headings.
        printRowCells(row, y, 0, GetColumnCount() - 1, 0, row == 0);
        y += static_cast<int>(rows.Size(row));
    }
    // Cells draw their right and bottom lines, and the first one its left, so the top edge of the
    // table has to be added.
    if (GridLines != GVL_NONE && fixedRows > 0) {
        painter.setPen(GridLineColour);
        painter.drawLine(0, top, GetVirtualWidth(), top);
    }
    // A page whose first row lies beyond the grid (a table without body
    // rows) ends with its headings.
    if (firstRow >= GetRowCount()) {
        painter.restore();
        return;
    }
    for (size_t i = 0; i < pageRows.size(); ++i)
        printRowCells(pageRows[i].first, bodyTop + pageRows[i].second, fixedCols, GetColumnCount() - 1,
                      GetFixedColumnWidth(), i == 0);

    const double footerHeight = GridPrintJob::kFooterLines * job.charHeight;
    PrintFooter(painter, QRectF(0, job.logicalHeight - footerHeight, width, footerHeight), page);
    painter.restore();
}

// Prints a cell without regard to selection or focus. With PrintColours off there is no fill and
// the text is black.
void CGridCtrl2::PrintCell(QPainter& painter, int row, int col, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    const CellKind kind = KindOf(row, col);
    const KindStyle& style = m_styles[kind];
    if (PrintColours)
        painter.fillRect(rect.adjusted(0, 0, 1, 1), style.background);
    QRect textRect = rect;
    if (kind != NormalCell && GridLines != GVL_NONE)
        DrawRaisedEdges(painter, textRect);
    // The grid font at its screen size, so the print keeps the screen's proportions.
    QFont font = m_gridFont;
    // A size in points would be converted with the printer's resolution and then scaled again by
    // the window mapping; a size in pixels counts as logical units.
    font.setPixelSize(QFontInfo(m_gridFont).pixelSize());
    painter.setFont(font);
    painter.setPen(PrintColours ? style.text : QColor(Qt::black));
    // Works on a copy, so the raised edges and margins leave the caller's rectangle alone. Only
    // the horizontal margin is applied.
    textRect.adjust(style.marginX, 0, -style.marginX, 0);
    const std::string_view text = m_model->ItemTextView(row, col);
    if (!text.empty())
        DrawCellText(painter, row, col, textRect, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Takes the first title found going up from the parent widget; the result is empty if no ancestor
// has one.
QString CGridCtrl2::PrintTitle() const
{
    QString title;
    for (QWidget* window = parentWidget(); window && title.isEmpty(); window = window->parentWidget())
        title = window->windowTitle();
    return title;
}

void CGridCtrl2::PrintHeader(QPainter& painter, const QRectF& rect)
{
    const GridPrintJob& job = *m_print;
    // The text widths in the job were measured in the bold font, so the places worked out from
    // them hold for that font only.
    painter.setFont(job.boldFont);
    painter.setPen(Qt::black);
    const PrintPageTextPlaces places = PlacePrintPageTexts(job.textWidths, rect.width());
    DrawPageText(painter, rect, places.title, job.textWidths.title, job.title);
    DrawPageText(painter, rect, places.application, job.textWidths.application, job.application);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void CGridCtrl2::PrintFooter(QPainter& painter, const QRectF& rect, int page)
{
    const GridPrintJob& job = *m_print;
    painter.setPen(Qt::black);
    painter.drawLine(rect.topLeft(), rect.topRight());
    // Needed again here, since PrintCell left the grid font in the painter.
    painter.setFont(job.boldFont);
    const int pages = static_cast<int>(job.pageStarts.size());
    const PrintPageTextPlaces places = PlacePrintPageTexts(job.textWidths, rect.width());
    // The width was measured with the page count in both places. The text is left-aligned, so it
    // starts at the same point on every page.
    DrawPageText(painter, rect, places.pageNumber, job.textWidths.pageNumber, PageNumberText(page, pages));
    DrawPageText(painter, rect, places.dateTime, job.textWidths.dateTime, job.dateTime);
}

// Returns false when there is nothing to lay out or the painter can't start on the printer; the
// job is dropped then too.
bool CGridCtrl2::Print(QPrinter& printer)
{
    const int pages = OnBeginPrinting(printer);
    QPainter painter;
    if (pages == 0 || !painter.begin(&printer)) {
        OnEndPrinting();
        return false;
    }
    // A page number of 0 means no range was chosen. For a job of 12 pages, a range of 3 to 20
    // prints 3 to 12.
    const int first = printer.fromPage() > 0 ? std::max(printer.fromPage(), 1) : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    for (int page = first; page <= last; ++page) {
        // The first page is open once the painter has begun, so a new one is asked for only
        // between pages.
        if (page > first)
            printer.newPage();
        OnPrint(painter, printer, page);
    }
    painter.end();
    OnEndPrinting();
    return true;
}

bool CGridCtrl2::PrintWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    // This pass only counts pages for the dialog. Its job is dropped because the user may pick
    // other paper, and Print lays the pages out again.
    const int pages = OnBeginPrinting(printer);
    OnEndPrinting();
    QPrintDialog dialog(&printer, this);
    // Keeps the range valid when no page could be laid out.
    dialog.setMinMax(1, std::max(pages, 1));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return Print(printer);
}

void CGridCtrl2::PrintPreview()
{
    QPrintPreviewDialog preview(this);
    // The preview asks again whenever its page setup changes, and each request runs a complete
    // Print with a fresh layout for that printer.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { Print(*printer); });
    preview.exec();
}

} // namespace tables
