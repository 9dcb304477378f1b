// The model function list: names after numbers of one, two or three digits
// start in one column, under the heading's "Name".
#include "graph/ui/SelectFunctionDialog.h"
#include "graph/ui/TabStops.h"

#include "frame/testing/TestApplication.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Row `row` of a list as the list's delegate paints it.
QImage Painted(QListWidget& list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.rect = QRect(0, 0, 400, list.fontMetrics().height() + 6);
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    list.itemDelegate()->paint(&painter, option, list.model()->index(row, 0));
    return image;
}

QImage From(const QImage& image, int left)
{
    return image.copy(left, 0, image.width() - left, image.height());
}

TEST(TabStops, NamesAfterNumbersOfAnyWidthStartInOneColumn)
{
    testApplication();
    std::vector<std::string> entries;
    for (int f = 1; f <= 100; ++f)
        entries.push_back(std::to_string(f) + "\tElectric charge");
    SIZINGLAYOUT layout;
    CSelectFunctionDialog dialog(true, entries, {}, {}, layout);
    QListWidget& list = dialog.list();
    // The first tab stop lies right of the widest of the numbers.
    const int stop = list.fontMetrics().horizontalAdvance(QStringLiteral("100 "));
    const QImage first = Painted(list, 0);
    for (int row : {9, 99}) {
        const QImage other = Painted(list, row);
        EXPECT_NE(other, first) << row << ": the numbers differ";
        // Right of the numbers the rows are the same, pixel for pixel.
        EXPECT_EQ(From(other, stop), From(first, stop)) << row;
    }
}

// The first column from `left` on in which a row band of `image` holds ink.
int FirstInkColumn(const QImage& image, int left, int top, int bottom)
{
    for (int x = left; x < image.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST(TabStops, TheHeadingsNameStandsOverTheNames)
{
    testApplication();
    SIZINGLAYOUT layout;
    CSelectFunctionDialog dialog(true, {"1\t Name", "2\t Name"}, {}, {}, layout);
    dialog.show();
    const QImage image = dialog.grab().toImage();
    const QWidget* heading = &dialog.heading();
    QListWidget& list = dialog.list();
    const QRect row(list.viewport()->mapTo(&dialog, list.visualItemRect(list.item(1)).topLeft()),
                    list.visualItemRect(list.item(1)).size());
    // Right of the heading's "No.", where the numbers of the rows end too.
    const int left = heading->x() + heading->contentsMargins().left() +
        heading->fontMetrics().horizontalAdvance(QStringLiteral(" No.")) + 1;
    const int inHeading = FirstInkColumn(image, left, heading->y(), heading->geometry().bottom());
    const int inRow = FirstInkColumn(image, left, row.top() + 2, row.bottom() - 2);
    EXPECT_GT(inHeading, left);
    EXPECT_EQ(inHeading, inRow);
}

} // namespace
