/*
 * Checks an edit that can be made read-only, a hyperlink label and a coloured status bar by
 * sending them keys, calls and paint requests and reading back their state. Each test builds its
 * own control, and the fixture just makes sure that the application object exists first. What lies
 * outside the controls is replaced: the link gets an opener function and scripted message boxes,
 * the status bar a test font.
 */
#include "frame/testing/TestApplication.h"
#include "frame/testing/TestFont.h"
#include "frame/ui/ColoredStatusBarCtrl.h"
#include "frame/ui/EditDisable.h"
#include "frame/ui/HyperLink.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace frame;

class SmallControlsTest : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
};

TEST_F(SmallControlsTest, ReadOnlyEditKeepsItsTextButCopies)
{
    CEditDisable edit;
    edit.setText(QStringLiteral("1.25e-3"));
    edit.show();
    edit.SetReadOnlyFlag(true);
    // With the whole text selected, a key that got through would replace or delete all of it. The
    // clipboard holds a different text, so a paste would show as well.
    edit.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } refused[] = {{Qt::Key_X, Qt::NoModifier},         {Qt::Key_Delete, Qt::NoModifier},
                   {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_X, Qt::ControlModifier},
                   {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier}};
    for (const auto& key : refused) {
        QTest::keyClick(&edit, key.key, key.modifiers);
        EXPECT_EQ(edit.text(), QStringLiteral("1.25e-3")) << key.key;
    }
    // Four characters are selected, so the copy must give "1.25" in place of "pasted".
    edit.setSelection(0, 4);
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1.25"));

    edit.SetReadOnlyFlag(false);
    // Setting the cursor also drops the selection; otherwise the minus would replace "1.25" and
    // not go in front of it.
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Minus);
    EXPECT_EQ(edit.text(), QStringLiteral("-1.25e-3"));
}

TEST_F(SmallControlsTest, ALinkWithoutTextShowsTheDefaultAddressFittedToIt)
{
    // Text and target are both empty, so the third argument serves for each of them and for the
    // tooltip.
    CHyperLink link("", "", "https://curvidor.example/");
    EXPECT_EQ(link.text(), QStringLiteral("https://curvidor.example/"));
    EXPECT_EQ(link.target(), "https://curvidor.example/");
    EXPECT_EQ(link.toolTip(), QStringLiteral("https://curvidor.example/"));
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.width(), QFontMetrics(link.font()).size(Qt::TextSingleLine, link.text()).width());
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link.textColor(), QColor(0, 0, 238));
}

TEST_F(SmallControlsTest, OpeningALinkMarksItVisitedOrSaysWhyNot)
{
    CHyperLink link("Manual", "https://curvidor.example/manual", "https://curvidor.example/");
    // Both openers append to this list, so it ends with two entries: the failed attempt and the
    // successful one.
    std::vector<std::string> opened;
    link.setOpener([&opened](const std::string& target) {
        opened.push_back(target);
        return false;
    });
    {
        ScriptedMessageBoxes boxes;
        link.OpenLink();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(
            boxes.shown[0].text,
            "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");
        // The type holds more than the icon, so the mask picks out the icon bits before the
        // comparison.
        EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconExclamation);
    }
    EXPECT_FALSE(link.visited());

    link.setOpener([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    link.OpenLink();
    EXPECT_TRUE(link.visited());
    EXPECT_EQ(link.textColor(), QColor(85, 26, 139));
    EXPECT_EQ(opened, std::vector<std::string>(2, "https://curvidor.example/manual"));
}

TEST_F(SmallControlsTest, StatusPaneDrawsItsTextInBlack)
{
    CColoredStatusBarCtrl bar;
    // Letters that are filled boxes, whatever fonts the machine has.
    bar.setFont(QFont(AddTestFont(QStringLiteral("Curvidor Box Letters"), {}), 9));
    bar.resize(300, 24);
    bar.SetText("Line 3, column 14");
    bar.show();
    QImage image = bar.grab().toImage();
    // Counts pixels darker than a quarter of the grey range in the left 150 columns, where the
    // text starts. More than 20 are asked for, so a few dark border pixels alone do not pass.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 150; ++x)
            dark += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(bar.text(), "Line 3, column 14");
}
