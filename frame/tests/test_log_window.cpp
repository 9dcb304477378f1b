/*
 * Checks three rules of the log window on plain numbers: where it first appears in a client area,
 * when a stored placement replaces that default, and how tall its font becomes in pixels.
 */
#include "frame/LogWindowRules.h"

#include <gtest/gtest.h>

using namespace frame;

TEST(LogWindow, FirstPlacementIsTheTopRightCornerWithinItsLimits)
{
    struct Case {
        int clientWidth, clientHeight;
        int left, right, bottom;
    } cases[] = {
        {1280, 900, 680, 1280, 400}, // half the client is more than 600 x 400
        {500, 300, 200, 500, 200},   // less than 300 x 200
        {1000, 600, 500, 1000, 300}, // half of it
        {250, 150, 0, 250, 150},     // never more than the client area
    };
    for (const Case& c : cases) {
        WINDOWPLACEMENT placement = DefaultLogPlacement(c.clientWidth, c.clientHeight);
        EXPECT_EQ(placement.normalLeft, c.left) << c.clientWidth;
        EXPECT_EQ(placement.normalTop, 0);
        EXPECT_EQ(placement.normalRight, c.right);
        EXPECT_EQ(placement.normalBottom, c.bottom);
        EXPECT_EQ(placement.showCommand, 1);
    }
}

TEST(LogWindow, StoredPlacementIsUsedWhenRememberedOrOrdered)
{
    // Order -1 stands for none given, so the untouched rectangle is refused even with remembering
    // on, while order 0 already counts.
    WINDOWPLACEMENT stored;
    EXPECT_FALSE(UsesStoredLogPlacement(stored, -1, true)); // nothing stored yet
    EXPECT_TRUE(UsesStoredLogPlacement(stored, 0, false));  // a stacking order counts alone
    stored.normalLeft = 10;
    stored.normalRight = 400;
    EXPECT_TRUE(UsesStoredLogPlacement(stored, -1, true));
    EXPECT_FALSE(UsesStoredLogPlacement(stored, -1, false));
}

TEST(LogWindow, FontHeightFollowsTheDisplayWithinTenToFortyPoints)
{
    EXPECT_EQ(LogFontPixelHeight(13, 96), 17); // 17.33
    EXPECT_EQ(LogFontPixelHeight(12, 96), 16);
    // Pixels are points times dpi over 72, so at 72 dpi both are equal and the results 10 and 40
    // show the limits themselves.
    EXPECT_EQ(LogFontPixelHeight(4, 72), 10);
    EXPECT_EQ(LogFontPixelHeight(100, 72), 40);
}
