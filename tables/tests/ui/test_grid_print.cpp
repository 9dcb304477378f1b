// Printing a grid of several pages to a PDF file.
#include "GridTestFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

// The output of a poppler tool, or an empty text when it cannot run.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that fails to start, runs for over a minute or exits with an error gives the same
    // empty text, which callers assert against before they check anything else.
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of a PDF page and where it stands.
struct PageWord {
    QString text;
    // In the units of the page width that the same tool run reports, so the two can be compared
    // directly.
    QRectF box;
};

// The words of page 1 with their boxes (pdftotext -bbox), empty when the tool cannot run.
std::vector<PageWord> WordsOfFirstPage(const QString& file, double* pageWidth)
{
    // The final "-" sends the result to standard output, the only stream RunTool returns.
    const QString html = RunTool(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", file, "-"});
    // Without a match the capture is empty and converts to 0, so the width is set even when the
    // tool gave nothing.
    const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\""));
    *pageWidth = page.match(html).captured(1).toDouble();
    // Captures 1 to 4 are the box's edges and 5 is the text up to the closing tag, with any HTML
    // entities left as they are.
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PageWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

// Prints `grid`, every page, to the PDF file `file`.
bool PrintToPdf(tables::CGridCtrl2& grid, const QString& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return grid.Print(printer);
}

} // namespace

// The page count the grid announces is checked against the finished PDF, then the texts of pages 1
// and 2 are read back to see that headers and footers repeat while body rows move on.
TEST_F(GridFixture, PrintsSeveralPagesToPdfWithPageFooters)
{
    window_.setWindowTitle(QStringLiteral("Print test"));
    grid_->SetRowCount(400);
    // Row 0 is the heading, so the body holds "value 1" to "value 399".
    for (int row = 0; row < 400; ++row)
        grid_->SetItemText(row, 1, "value " + std::to_string(row));

    // The folder is deleted with this object, so it has to live until the last tool has read the
    // file.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("grid.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // This run serves only to learn the page count and is ended before Print starts its own.
    const int pages = grid_->OnBeginPrinting(printer);
    grid_->OnEndPrinting();
    // With at least three pages, page 2 is neither the first nor the last.
    ASSERT_GT(pages, 2);
    ASSERT_TRUE(grid_->Print(printer));

    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) is needed";
    // The line end after the number keeps a count of 12 from matching a file of 120 pages.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();

    const QString second = RunTool(QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", "-layout", file, "-"});
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of %1").arg(pages))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Print test"))) << "the window's title heads the page";
    EXPECT_TRUE(second.contains(QStringLiteral("Curvidor")));
    const QString first = RunTool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", file, "-"});
    // The line end tells "value 1" from "value 10" and "value 100".
    EXPECT_TRUE(first.contains(QStringLiteral("value 1\n"))) << "body rows start on page 1";
    EXPECT_FALSE(second.contains(QStringLiteral("value 1\n")));
}

TEST_F(GridFixture, HeaderAndFooterTextsOfANarrowGridStandApart)
{
    // A table of two narrow columns: the grid alone is narrower than the
    // header's title beside the program's name and the footer's page number
    // beside the date.
    window_.setWindowTitle(QStringLiteral("Data - 1: Graph1"));
    grid_->SetColumnCount(2);
    grid_->SetRowCount(4);
    for (int col = 0; col < 2; ++col)
        grid_->SetColumnWidth(col, 30);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("narrow.pdf"));
    ASSERT_TRUE(PrintToPdf(*grid_, file));

    double pageWidth = 0;
    const std::vector<PageWord> words = WordsOfFirstPage(file, &pageWidth);
    // With no words the loops below would compare nothing and pass.
    ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is needed";
    QStringList texts;
    for (const PageWord& word : words)
        texts << word.text;
    // Finding these first shows that the boxes compared below include those of the header and the
    // footer.
    for (const char* expected : {"Data", "Graph1", "Curvidor", "Page", "of"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected)))
            << expected << " in " << texts.join(' ').toStdString();
    // The inner loop starts at i + 1, so each pair is compared once and no word with itself: 10
    // words make 45 pairs. Boxes that merely touch do not count as intersecting.
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_GE(words[i].box.left(), 0.0) << words[i].text.toStdString();
        EXPECT_LE(words[i].box.right(), pageWidth) << words[i].text.toStdString();
        for (size_t j = i + 1; j < words.size(); ++j)
            EXPECT_FALSE(words[i].box.intersects(words[j].box))
                << words[i].text.toStdString() << " and " << words[j].text.toStdString() << " overlap";
    }
}

TEST_F(GridFixture, AGridWithoutBodyRowsPrintsItsHeaderAndHeadingsOnly)
{
    window_.setWindowTitle(QStringLiteral("Empty table"));
    grid_->SetRowCount(1); // the fixed row alone

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("empty.pdf"));
    ASSERT_TRUE(PrintToPdf(*grid_, file));

    const QString page = RunTool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", file, "-"});
    // An empty text would also satisfy the check that no footer is present, so a tool that did not
    // run must stop the test here.
    ASSERT_FALSE(page.isEmpty()) << "pdftotext (poppler-utils) is needed";
    EXPECT_TRUE(page.contains(QStringLiteral("Empty table"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("0:1"))) << "the column headings are printed";
    EXPECT_FALSE(page.contains(QStringLiteral("Page 1 of 1"))) << "the page ends before its footer";
}
