// The subroutines' clipboard block: its byte layout, a round trip, and the
// blocks it refuses.
#include "program/SubroutineBlock.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace program;

namespace {

// Fills every part whose place or length matters: a local parameter, the text, and one formal
// parameter with its description and list.
CopiedSubroutine Sample()
{
    CopiedSubroutine s;
    s.equation.name = "half";
    s.equation.localCount = 1;
    s.equation.locals[0].name = "k";
    s.equation.locals[0].value = 0.5;
    s.text = "p*k";
    s.arguments.count = 1;
    s.arguments.signatures[0] = 0;
    s.arguments.description = "p // value";
    s.arguments.formalList = "p";
    return s;
}

TEST(SubroutineBlock, LayoutFollowsTheRecordsOneAfterTheOther)
{
    CopiedSubroutine bare;
    bare.equation.name = "f";
    bare.text = "1+2";
    const std::vector<uint8_t> one = WriteSubroutineBlock(std::span(&bare, 1));
    // The text is stored at its own length, here L = 3: it starts at 5440 within the record and
    // its NUL is at 5443.
    ASSERT_EQ(one.size(), 5471u + 3u) << "no formal parameters: 5471 + L bytes";
    EXPECT_EQ(one[0], 1);
    EXPECT_EQ(one[4], 'f');
    EXPECT_EQ(std::string(one.begin() + 4 + 5440, one.begin() + 4 + 5443), "1+2");
    EXPECT_EQ(one[4 + 5443], 0);

    const CopiedSubroutine sample = Sample();
    const std::vector<uint8_t> image = WriteSubroutineBlock(std::span(&sample, 1));
    double value = 0;
    // The value sits at byte 2100, which is no multiple of 8, so it is copied out and not read
    // through a double pointer.
    std::memcpy(&value, image.data() + 4 + 2096, sizeof value);
    EXPECT_EQ(value, 0.5) << "local parameter 0's value";
}

TEST(SubroutineBlock, ReadsBackWhatItWrote)
{
    const std::vector<CopiedSubroutine> written = {Sample(), Sample()};
    const auto read = ReadSubroutineBlock(WriteSubroutineBlock(written));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    // The second record is the one to check: its start depends on the variable lengths in the
    // first having been read correctly.
    const CopiedSubroutine& s = (*read)[1];
    EXPECT_EQ(s.equation.name, "half");
    EXPECT_EQ(s.equation.localCount, 1);
    EXPECT_EQ(s.equation.locals[0].value, 0.5);
    EXPECT_EQ(s.text, "p*k");
    EXPECT_EQ(s.arguments.count, 1);
    EXPECT_EQ(s.arguments.description, "p // value");
    EXPECT_EQ(s.arguments.formalList, "p");
}

TEST(SubroutineBlock, RefusesBlocksThatAreNotOne)
{
    const CopiedSubroutine sample = Sample();
    // Each bad block but the empty one is this good block with one thing altered, and the last
    // line shows that the unaltered block is still accepted.
    const std::vector<uint8_t> good = WriteSubroutineBlock(std::span(&sample, 1));
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({});                                                 // no count
    bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 1)); // last text not ended
    bad.push_back(good);
    bad.back().push_back(7); // a byte left over
    bad.push_back(good);
    bad.back()[0] = 2; // one record short
    bad.push_back(good);
    // Bytes 0 and 3 are the lowest and highest of the count; the highest sets the sign.
    bad.back()[0] = 0xff; // a negative count
    bad.back()[3] = 0xff;
    bad.push_back(good);
    // The text p*k and its NUL take 4 bytes from 5440 on, so this is the first byte behind them,
    // the number of formal parameters.
    bad.back()[4 + 5440 + 4] = 21; // 21 formal parameters
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(ReadSubroutineBlock(bad[i])) << i;
    EXPECT_TRUE(ReadSubroutineBlock(good));
}

} // namespace
