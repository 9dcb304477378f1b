// Printing a grid of several pages to a PDF file.
#include "GridTestFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The output of a poppler tool, or an empty text when it cannot run.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST_F(GridFixture, PrintsSeveralPagesToPdfWithPageFooters)
{
    window_.setWindowTitle(QStringLiteral("Print test"));
    grid_->SetRowCount(400);
    for (int row = 0; row < 400; ++row)
        grid_->SetItemText(row, 1, "value " + std::to_string(row));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("grid.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    const int pages = grid_->OnBeginPrinting(printer);
    grid_->OnEndPrinting();
    ASSERT_GT(pages, 2);
    ASSERT_TRUE(grid_->Print(printer));

    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) is needed";
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();

    const QString second = RunTool(QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", "-layout", file, "-"});
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of %1").arg(pages))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Print test"))) << "the window's title heads the page";
    EXPECT_TRUE(second.contains(QStringLiteral("Curvidor")));
    const QString first = RunTool(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", file, "-"});
    EXPECT_TRUE(first.contains(QStringLiteral("value 1\n"))) << "body rows start on page 1";
    EXPECT_FALSE(second.contains(QStringLiteral("value 1\n")));
}
