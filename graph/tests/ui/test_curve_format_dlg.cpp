// The curve format dialog's widgets over its logic, and the picker rows as
// they are painted.
#include "graph/testing/FakeModelData.h"
#include "graph/testing/TestCurves.h"
#include "graph/ui/CurveFormatDlg.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Gives each test a time graph with free curves drawn as lines without symbols, and format tables
// that are already loaded.
struct CurveFormatDlgTest : ::testing::Test {
    GraphViewState s;
    FakeModelData data;
    frame::FormatTables tables;
    void SetUp() override
    {
        tables.Load();
        s.m_isTimeGraph = 1;
        CURVEFORMAT plotted;
        // The line is the only thing drawn, which is why switching it off in the dialog leaves
        // nothing to colour.
        plotted.line = 1;
        plotted.maxPoints = 100;
        testcurves::AddFreeCurves(s.m_curves, {1, 2}, 2, {}, plotted);
    }
};

TEST_F(CurveFormatDlgTest, UnlinkAllFixesUnlinkThisAndTheCommonMaximumBox)
{
    CCurveFormatDlg dialog(s, data, *graph::SubjectOf(s, 0), tables, {});
    EXPECT_EQ(dialog.curveIdLabel().text(), "FC1");
    EXPECT_EQ(dialog.setIdLabel().text(), "X1");
    EXPECT_TRUE(dialog.writeValuesBox().isHidden());
    // Unlinking all implies unlinking this one, so that box becomes ticked and locked.
    dialog.unlinkAllBox().click();
    EXPECT_TRUE(dialog.unlinkThisBox().isChecked());
    EXPECT_FALSE(dialog.unlinkThisBox().isEnabled());
    EXPECT_FALSE(dialog.sameAbscissasBox().isEnabled());
    // The curve starts with its line on, so one click turns it off.
    dialog.connectBox().click();
    EXPECT_FALSE(dialog.picker(CSymbolListBox::Color).isEnabled()) << "neither line nor symbols";
}

TEST_F(CurveFormatDlgTest, PickerRowsDrawTheirColourAndAWideStyleSampleOnlyWhenSolid)
{
    CSymbolListBox colours(CSymbolListBox::Color, tables);
    colours.m_format = {0, 4, 0, 0, 0, 0, 0};
    colours.m_showSymbol = 0;
    QImage image(200, kPickerItemHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        colours.DrawItem(painter, image.rect(), 2, false); // red
    }
    // Sampled near the right end at mid height, where the colour entry is painted.
    EXPECT_EQ(image.pixelColor(180, kPickerItemHeight / 2), QColor(255, 0, 0));

    CSymbolListBox styles(CSymbolListBox::LineStyle, tables);
    styles.m_format = {0, 4, 0, 0, 0, 0, 0}; // width 5 chosen elsewhere
    styles.m_showSymbol = 0;
    // Draws one entry on a white row and counts the dark pixels in column 10, which is the line's
    // thickness there.
    auto thickness = [&](int entry) {
        QImage row(200, kPickerItemHeight, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it must be filled before anything is counted.
        row.fill(Qt::white);
        QPainter painter(&row);
        styles.DrawItem(painter, row.rect(), entry, false);
        painter.end();
        int dark = 0;
        for (int y = 0; y < row.height(); ++y)
            dark += row.pixelColor(10, y).lightness() < 128 ? 1 : 0;
        return dark;
    };
    // Width 5 may lose a pixel at the edges, hence at least 4. The dashed bound also allows 0, as
    // column 10 may fall into a gap.
    EXPECT_GE(thickness(0), 4) << "solid: as wide as chosen";
    EXPECT_LE(thickness(1), 1) << "dashed: one pixel";
}

} // namespace
