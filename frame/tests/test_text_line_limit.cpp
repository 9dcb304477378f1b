#include "frame/TextLineLimit.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

std::u16string repeat(char16_t c, size_t count)
{
    return std::u16string(count, c);
}

} // namespace

TEST(TextLineLimit, ALongReportLineOnAnEmptyLineKeepsItsFirst255Characters)
{
    LimitedInsertion result = LimitInsertedLines(repeat(u'a', 300), 0, 0);
    EXPECT_TRUE(result.cut);
    EXPECT_EQ(result.text, repeat(u'a', 255));
}

TEST(TextLineLimit, EachLineCountsWhatItsLineHeldBefore)
{
    struct Case {
        std::u16string inserted;
        size_t head, tail;
        std::u16string expected;
        bool cut;
    } cases[] = {
        // Fits exactly, with the text around the insertion point.
        {repeat(u'b', 55), 100, 100, repeat(u'b', 55), false},
        // One line between 200 before and 50 after has room for 5.
        {repeat(u'b', 10), 200, 50, repeat(u'b', 5), true},
        // A full line takes nothing more.
        {u"x", 255, 0, u"", true},
        {u"x", 0, 300, u"", true},
        // Several lines: the head counts on the first, the tail on the last,
        // the lines between have the whole limit; every break ends a line.
        {repeat(u'c', 60) + u"\r\n" + repeat(u'd', 300) + u"\r" + repeat(u'e', 60), 200, 200,
         repeat(u'c', 55) + u"\n" + repeat(u'd', 255) + u"\n" + repeat(u'e', 55), true},
        {u"one\ntwo\u2029three", 0, 0, u"one\ntwo\nthree", false},
        {u"", 255, 10, u"", false},
    };
    for (const Case& c : cases) {
        LimitedInsertion result = LimitInsertedLines(c.inserted, c.head, c.tail);
        EXPECT_EQ(result.text, c.expected) << c.head << "/" << c.tail;
        EXPECT_EQ(result.cut, c.cut) << c.head << "/" << c.tail;
    }
}
