/*
 * Tests the parameter block's writer and reader in the full and the short form. SmallBlock and its
 * two hand-made byte images describe the same model, so the format is pinned independently of the
 * writer; whoever changes one of the three must change the others. Round trips with a model-shaped
 * block cover the larger layouts. The refusal tests damage either the bytes or the block before
 * writing, and rely on the writer passing bad counts and lengths through unchecked, so that it is
 * the reader that has to refuse them.
 */
#include "blocks/ParameterBlock.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "blocks/testing/ModelLikeBlock.h"

using namespace editor;
using testblocks::Integer;
using testblocks::Number;
using testblocks::Text;

namespace {

// Byte helpers for hand-made images.
struct Bytes {
    std::vector<uint8_t> b;
    // Each helper returns the object itself, so that calls can be chained in the order of the
    // fields.
    Bytes& i16(int16_t v)
    {
        b.push_back(uint8_t(v));
        // The shift works on the unsigned value, so -2 becomes FE FF.
        b.push_back(uint8_t(uint16_t(v) >> 8));
        return *this;
    }
    Bytes& i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& f64(double v)
    {
        uint64_t bits;
        // Copies the bit pattern rather than converting the value: 2.5 is written as six zero
        // bytes, then 04 40.
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            b.push_back(uint8_t(bits >> (8 * i)));
        return *this;
    }
    Bytes& text(const std::string& t)
    {
        b.insert(b.end(), t.begin(), t.end());
        // Texts carry no length; the NUL ends them, and an empty text is a single zero byte.
        b.push_back(0);
        return *this;
    }
    Bytes& raw(std::initializer_list<uint8_t> bytes)
    {
        b.insert(b.end(), bytes);
        return *this;
    }
};

// Record 0 with one double and one f(t) name; one layer with an inactive
// integer, a counted value, an f(x,t) name and one group whose template is a
// text.
ParameterBlock SmallBlock()
{
    ParameterBlock block;
    block.languageCode = "EN";
    block.header = "%02d";
    ParameterRecord system;
    system.params.push_back(Number("x", 2.5));
    // Replaces the long description that the Number helper makes up, to keep the byte image short.
    system.params[0].description = "d";
    system.ftNames = {"T"};
    system.fixedCount = 1;
    ParameterRecord layer;
    layer.name = "L";
    layer.nameMode = -1;
    Parameter inactive = Integer("n", 7);
    inactive.type = -PARM_INT;
    inactive.description = "";
    Parameter counted;
    counted.type = PARM_BYTES;
    // The length word counts itself: 4 bytes of length and 2 of content make 6.
    counted.bytes = {6, 0, 0, 0, 0xAA, 0xBB};
    counted.name = "b";
    layer.params = {inactive, counted};
    layer.fxNames = {"F"};
    ParameterGroup group;
    // Both parameters are fixed and the group has no set yet, so the layout adds up to 2 + 0 * 1 =
    // 2 parameters.
    group.fixedEnd = 2;
    group.paramsPerSet = 1;
    group.attributes = {0, -1, -1, -1, -1, -1};
    group.templates.push_back(Text("", "S%d"));
    group.templates[0].description = "t";
    layer.groups.push_back(group);
    layer.fixedCount = 2;
    layer.baseNames = {"n", "b"};
    block.records = {system, layer};
    return block;
}

std::vector<uint8_t> SmallBlockFullBytes()
{
    Bytes b;
    // The record count stands between the language code and the header.
    b.text("EN").i16(2).text("%02d");
    // record 0
    b.i16(1).i16(1).f64(2.5).text("x").text("d");
    // One f(t) name, no f(x,t) name, no auxiliary name, no group, and one fixed parameter. Record
    // 0 has neither a name and name mode before its parameters nor base names after them.
    b.i16(1).text("T").i16(0).i16(0).i16(0).i16(1);
    // record 1
    b.text("L").i32(-1);
    b.i16(2).i16(-2).i32(7).text("n").text("").i16(4).raw({6, 0, 0, 0, 0xAA, 0xBB}).text("b").text("");
    b.i16(0).i16(1).text("F").i16(0);
    // One group: fixedEnd 2, no sets, 1 parameter per set, then the six attributes. Its template
    // follows as a type, a value, a name and a description.
    b.i16(1).i16(2).i16(0).i16(1).i16(0).i16(-1).i16(-1).i16(-1).i16(-1).i16(-1);
    b.i16(3).text("S%d").text("").text("t");
    // The base names have no count of their own; the fixed count 2 before them says how many there
    // are.
    b.i16(2).text("n").text("b");
    return b.b;
}

std::vector<uint8_t> SmallBlockShortBytes()
{
    Bytes b;
    b.i16(2);
    b.i16(1).i16(1).f64(2.5).text("x").i16(1).text("T").i16(0).i16(0).i16(0).i16(1);
    b.text("L").i32(-1);
    b.i16(2).i16(-2).i32(7).text("n").i16(4).raw({6, 0, 0, 0, 0xAA, 0xBB}).text("b");
    b.i16(0).i16(1).text("F").i16(0);
    // Of the group only fixedEnd 2 and the set count 0 remain; the last 2 is the record's fixed
    // count.
    b.i16(1).i16(2).i16(0).i16(2);
    return b.b;
}

} // namespace

TEST(ParameterBlock, FullFormMatchesHandMadeBytesBothWays)
{
    const ParameterBlock block = SmallBlock();
    EXPECT_EQ(WriteParameterBlock(block, BlockForm::Full), SmallBlockFullBytes());
    const auto read = ReadParameterBlock(SmallBlockFullBytes(), BlockForm::Full);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, block);
}

TEST(ParameterBlock, ShortFormLeavesOutDescriptionsTemplatesAndBaseNames)
{
    EXPECT_EQ(WriteParameterBlock(SmallBlock(), BlockForm::Short), SmallBlockShortBytes());
    const auto read = ReadParameterBlock(SmallBlockShortBytes(), BlockForm::Short);
    ASSERT_TRUE(read);
    ParameterBlock expected = SmallBlock();
    // What the short form leaves out must come back as the default value, so the expected block is
    // the full one with those fields reset.
    expected.languageCode.clear();
    expected.header.clear();
    for (ParameterRecord& record : expected.records) {
        for (Parameter& p : record.params)
            p.description.clear();
        // The set size goes back to 0 and the attributes to -1; only fixedEnd and setCount
        // survive.
        for (ParameterGroup& g : record.groups)
            g = ParameterGroup{g.fixedEnd, g.setCount, 0, {-1, -1, -1, -1, -1, -1}, {}};
        record.baseNames.clear();
    }
    EXPECT_EQ(*read, expected);
}

TEST(ParameterBlock, AShortBlockWithoutRecordsIsNoModelAndAFullOneIsRefused)
{
    const std::vector<uint8_t> noRecords = {0, 0};
    const auto read = ReadParameterBlock(noRecords, BlockForm::Short);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->records.empty());
    EXPECT_EQ(WriteParameterBlock(*read, BlockForm::Short), noRecords);
    // The language code "EN" followed by a record count of 0.
    EXPECT_FALSE(ReadParameterBlock(std::vector<uint8_t>{'E', 'N', 0, 0, 0}, BlockForm::Full));
}

TEST(ParameterBlock, ModelShapedBlockRoundTrips)
{
    ParameterBlock block = testblocks::ModelLikeBlock(3);
    // Give layer 2 one carrier so that a set lies between fixed parameters and the end.
    ParameterRecord& layer = block.records[2];
    layer.groups[0].setCount = 1;
    // The templates serve as the set's values: 14 fixed parameters and one set of 96 make 110,
    // which the layout check demands.
    layer.params.insert(layer.params.end(), layer.groups[0].templates.begin(), layer.groups[0].templates.end());
    for (BlockForm form : {BlockForm::Full, BlockForm::Short}) {
        const auto bytes = WriteParameterBlock(block, form);
        const auto read = ReadParameterBlock(bytes, form);
        ASSERT_TRUE(read);
        // Bytes are compared instead of blocks, because a block read from the short form lacks the
        // descriptions and templates of the original.
        EXPECT_EQ(WriteParameterBlock(*read, form), bytes);
    }
}

TEST(ParameterBlock, EveryTruncationAndAnyTrailingByteIsRefused)
{
    const std::vector<uint8_t> bytes = SmallBlockFullBytes();
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(ReadParameterBlock({bytes.data(), length}, BlockForm::Full)) << length;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    BlockError error;
    EXPECT_FALSE(ReadParameterBlock(longer, BlockForm::Full, &error));
    // The offset names the first surplus byte, which is where the complete block ended.
    EXPECT_EQ(error.offset, bytes.size());

    const std::vector<uint8_t> shortBytes = SmallBlockShortBytes();
    for (size_t length = 0; length < shortBytes.size(); ++length)
        EXPECT_FALSE(ReadParameterBlock({shortBytes.data(), length}, BlockForm::Short)) << length;
}

TEST(ParameterBlock, CountsLengthsAndLayoutsBeyondTheRecordsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(ParameterBlock&)> spoil;
    };
    // Each case breaks one rule of SmallBlock, whose layer has 2 fixed parameters and one group
    // without sets. One set would need 2 + 1 = 3 parameters, a fixedEnd of 3 lies past the fixed
    // count, and with a single group of set size 1 the only valid group reference and slot besides
    // -1 is 0.
    const std::vector<Case> cases = {
        {"twelve records", [](ParameterBlock& b) { b.records.resize(12, b.records[1]); }},
        {"no record", [](ParameterBlock& b) { b.records.clear(); }},
        {"language code longer than the model record holds", [](ParameterBlock& b) { b.languageCode = "ENGL"; }},
        {"layer name of 1000 characters", [](ParameterBlock& b) { b.records[1].name.assign(1000, 'a'); }},
        {"text value of 2000 characters",
         [](ParameterBlock& b) { b.records[0].params[0] = Text("x", std::string(2000, 'a')); }},
        {"5001 parameters",
         [](ParameterBlock& b) {
             b.records[0].params.resize(5001, Number("p", 0));
             b.records[0].fixedCount = 5000;
         }},
        {"1001 f(t) names", [](ParameterBlock& b) { b.records[0].ftNames.resize(1001); }},
        {"counted value shorter than its length word",
         [](ParameterBlock& b) {
             // A length of 3 is less than the 4 bytes of the length word itself.
             b.records[1].params[1].bytes = {3, 0, 0, 0};
         }},
        {"counted value longer than the capacity",
         [](ParameterBlock& b) {
             auto& bytes = b.records[1].params[1].bytes;
             bytes.assign(kMaxCountedBytes + 1, 0);
             // The length word has to agree with the real size, so that only the capacity is
             // exceeded: 4 + 8 * 1000 + 1 = 8005 is 0x1F45, stored as 45 1F 00 00.
             bytes[0] = uint8_t(bytes.size());
             bytes[1] = uint8_t(bytes.size() >> 8);
         }},
        {"a set without its parameters", [](ParameterBlock& b) { b.records[1].groups[0].setCount = 1; }},
        {"negative set count", [](ParameterBlock& b) { b.records[1].groups[0].setCount = -1; }},
        {"1001 sets",
         [](ParameterBlock& b) {
             b.records[1].groups[0].setCount = 1001;
             // With no parameters per set the total still adds up, 2 + 1001 * 0 = 2, which leaves
             // the limit of 1000 sets as the rule that is broken.
             b.records[1].groups[0].paramsPerSet = 0;
             b.records[1].groups[0].templates.clear();
         }},
        {"fixed parameters beyond the record", [](ParameterBlock& b) { b.records[1].groups[0].fixedEnd = 3; }},
        {"reference to a missing group",
         [](ParameterBlock& b) { b.records[1].groups[0].attributes[GROUP_FIRST_REF_GROUP] = 1; }},
        {"reference slot outside the set",
         [](ParameterBlock& b) { b.records[1].groups[0].attributes[GROUP_VALUE_SLOT] = 1; }},
    };
    for (const Case& c : cases) {
        ParameterBlock block = SmallBlock();
        c.spoil(block);
        EXPECT_FALSE(ReadParameterBlock(WriteParameterBlock(block, BlockForm::Full), BlockForm::Full)) << c.what;
    }
}

TEST(ParameterBlock, CountedLengthBeyondTheBlockIsRefused)
{
    std::vector<uint8_t> bytes = SmallBlockFullBytes();
    // The counted value's length word: after the layer's first parameter.
    const std::vector<uint8_t> word = {6, 0, 0, 0, 0xAA};
    auto at = std::search(bytes.begin(), bytes.end(), word.begin(), word.end());
    ASSERT_NE(at, bytes.end());
    *at = 0xF0; // 240 bytes, more than the block holds
    // A length of 240 is well within kMaxCountedBytes, so the capacity check alone would let it
    // pass; the reader must also compare it with the bytes left.
    EXPECT_FALSE(ReadParameterBlock(bytes, BlockForm::Full));
}
