// Where the header's and footer's texts of a printed grid page stand.
#include "tables/PrintPageTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tables;

namespace {

struct Span {
    double left, right;
};

// The spans of the header's two texts and of the footer's two texts.
void ExpectApart(Span a, Span b, double gap, double pageWidth, const char* what)
{
    EXPECT_GE(std::min(a.left, b.left), 0.0) << what;
    EXPECT_LE(std::max(a.right, b.right), pageWidth + 1e-9) << what;
    EXPECT_GE(b.left - a.right, gap - 1e-9) << what;
}

} // namespace

TEST(PrintPageTexts, NarrowGridsGetAPageWideEnoughForTheirTexts)
{
    const double gap = 10;
    struct Case {
        const char* what;
        double gridWidth;
        PrintPageTextWidths widths;
        bool widened;
    } cases[] = {
        {"a wide grid keeps its width", 900, {100, 50, 60, 150}, false},
        {"a grid of two columns", 150, {100, 50, 60, 150}, true},
        {"the footer needs most", 200, {20, 10, 60, 150}, true},
        {"a long title", 300, {400, 50, 60, 150}, true},
    };
    for (const Case& c : cases) {
        const double width = std::max(c.gridWidth, PrintPageTextsWidth(c.widths, gap));
        EXPECT_EQ(width > c.gridWidth, c.widened) << c.what;
        const PrintPageTextPlaces at = PlacePrintPageTexts(c.widths, width);
        ExpectApart({at.title, at.title + c.widths.title}, {at.application, at.application + c.widths.application}, gap,
                    width, c.what);
        ExpectApart({at.pageNumber, at.pageNumber + c.widths.pageNumber},
                    {at.dateTime, at.dateTime + c.widths.dateTime}, gap, width, c.what);
        // The title stays centred, the program's name and the date at the right.
        EXPECT_DOUBLE_EQ(at.title + c.widths.title / 2, width / 2) << c.what;
        EXPECT_DOUBLE_EQ(at.application + c.widths.application, width) << c.what;
        EXPECT_DOUBLE_EQ(at.dateTime + c.widths.dateTime, width) << c.what;
    }
}
