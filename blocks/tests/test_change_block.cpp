/*
 * Tests the change block's writer and reader against each other, against hand-made bytes and
 * against spoiled input. The bytes do not describe themselves: the reader needs a ReceiverShape,
 * which tells it the type of each parameter and the number of names and sets to expect. The
 * fixtures therefore belong together, and a change to Shape must be matched in KeyedBlock and
 * FullBlock. The refusal tests start from a block that round-trips and spoil one thing in it, so
 * that a refusal can be put down to that one change.
 */
#include "blocks/ChangeBlock.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "blocks/testing/ModelLikeBlock.h"

using namespace editor;

namespace {

std::vector<uint8_t> LittleEndian(std::initializer_list<std::pair<int64_t, int>> fields)
{
    // Each pair is a value and its width in bytes, so {-6, 4} gives FA FF FF FF. The conversion to
    // uint64_t extends the sign, which makes negative values come out right at each width.
    std::vector<uint8_t> bytes;
    for (auto [value, width] : fields)
        for (int i = 0; i < width; ++i)
            bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
    return bytes;
}

// The receiver: record 0 with 3 parameters, one layer with 4 (the last an
// inactive text), 2 f(t) and 1 f(x,t) names; record 0 has one group of
// 2 parameters per set, the layers one of 1.
ReceiverShape Shape()
{
    ReceiverShape shape;
    // Each record lists its parameter types, then its numbers of f(t) and f(x,t) names. The type
    // -3 is the inactive text.
    shape.records = {{{1, 1, 2}, 0, 0}, {{2, 1, 1, -3}, 2, 1}};
    // Three fixed parameters and one group of 2 per set: with one set the record has 3 + 1 * 2 = 5
    // parameters, as in FullBlock.
    shape.system = {3, {2}};
    shape.layer = {3, {1}};
    return shape;
}

KeyedEntry Entry(EntryKind kind, int16_t key, int index, int16_t type = 0)
{
    KeyedEntry entry{kind, key, index, {}};
    entry.value.type = type;
    return entry;
}

ChangeBlock KeyedBlock()
{
    // Keys number everything in a layer in one sequence: 0 is the name, 1 the placement, then come
    // the parameters from 2, the f(t) names and the f(x,t) names. With the 4 parameters and 2 f(t)
    // names of Shape, parameter 1 has key 3, f(t) name 1 has key 2 + 4 + 1 = 7, and f(x,t) name 0
    // has key 2 + 4 + 2 = 8.
    ChangeBlock block;
    block.code = -7;
    KeyedEntry name = Entry(EntryKind::LayerName, 0, 0);
    name.value.text = "Front";
    KeyedEntry placement = Entry(EntryKind::Placement, 1, 0);
    placement.value.integer = 1;
    KeyedEntry number = Entry(EntryKind::Parameter, 3, 1, PARM_DOUBLE);
    number.value.number = 0.5;
    // An inactive parameter has its key negated: index 3 gives -(3 + 2) = -5.
    KeyedEntry text = Entry(EntryKind::Parameter, -5, 3, -PARM_TEXT);
    text.value.text = "off";
    KeyedEntry time = Entry(EntryKind::TimeName, 7, 1);
    time.value.text = "avg";
    KeyedEntry coord = Entry(EntryKind::CoordName, 8, 0);
    coord.value.text = "conc";
    block.keyed = {{1, {name, placement, number, text, time, coord}}};
    return block;
}

ChangeBlock FullBlock(int32_t code)
{
    ChangeBlock block;
    block.code = code;
    block.x0 = -1.0;
    block.x1 = 2.0;
    ParameterRecord system;
    system.params = {testblocks::Number("a", 1), testblocks::Number("b", 2), testblocks::Integer("c", 3),
                     testblocks::Number("s1", 4), testblocks::Number("s2", 5)};
    // The group's paramsPerSet and the record's fixedCount stay 0 although Shape knows both,
    // because the round trip compares whole records and the reader does not fill these fields in.
    system.groups = {{0, 1, 0, {-1, -1, -1, -1, -1, -1}, {}}};
    ParameterRecord layer;
    layer.name = "L";
    layer.params = {testblocks::Integer("n", 0), testblocks::Number("w", 1), testblocks::Number("e", 2)};
    layer.ftNames = {"", "T"};
    layer.fxNames = {"F"};
    layer.groups = {{0, 0, 0, {-1, -1, -1, -1, -1, -1}, {}}};
    // The list is filled only for positive codes, since other codes do not carry it and the
    // comparison after reading would fail.
    if (code > 0)
        layer.concentrations = {0};
    block.records = {system, layer};
    return block;
}

} // namespace

TEST(ChangeBlock, FormFollowsTheChangeCode)
{
    struct Case {
        int32_t code;
        ChangeForm form;
        bool meaningless;
    };
    // The cases sit at the edges of the ranges: -6 and -99 are keyed, -1 and -100 full. Codes such
    // as -2 and -105 count as full in form but are meaningless, so a caller has to ask both
    // functions.
    for (const Case& c : std::vector<Case>{{0, ChangeForm::Keyed, false},
                                           {-6, ChangeForm::Keyed, false},
                                           {-99, ChangeForm::Keyed, false},
                                           {-1, ChangeForm::Full, false},
                                           {1, ChangeForm::Full, false},
                                           {-100, ChangeForm::Full, false},
                                           {-101, ChangeForm::Full, false},
                                           {-106, ChangeForm::Full, false},
                                           {-2, ChangeForm::Full, true},
                                           {-5, ChangeForm::Full, true},
                                           {-105, ChangeForm::Full, true}}) {
        EXPECT_EQ(FormOfChangeCode(c.code), c.form) << c.code;
        EXPECT_EQ(IsMeaninglessChangeCode(c.code), c.meaningless) << c.code;
    }
}

TEST(ChangeBlock, OneChangedDoubleOfLayerTwoIsCodeRecordLengthKeyAndValue)
{
    ChangeBlock block;
    block.code = change::Values;
    KeyedEntry entry = Entry(EntryKind::Parameter, 17 + 2, 17, PARM_DOUBLE);
    entry.value.number = 1.5;
    block.keyed = {{2, {entry}}};
    // The record length 10 counts the 2 bytes of the key and the 8 of the double, not the record
    // number or the length itself. No type is written.
    std::vector<uint8_t> expected = LittleEndian({{-6, 4}, {2, 2}, {10, 4}, {19, 2}});
    // The IEEE 754 bits of 1.5.
    const uint64_t bits = 0x3FF8000000000000ull;
    for (int i = 0; i < 8; ++i)
        expected.push_back(uint8_t(bits >> (8 * i)));
    EXPECT_EQ(WriteChangeBlock(block), expected);

    // A default block has code 0 and no records, and consists of its code alone.
    ChangeBlock nothing;
    EXPECT_EQ(WriteChangeBlock(nothing), LittleEndian({{0, 4}}));
}

TEST(ChangeBlock, KeyedFormRoundTripsWithKindsFromTheReceiversRecords)
{
    const ChangeBlock block = KeyedBlock();
    const auto read = ReadChangeBlock(WriteChangeBlock(block), Shape());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, block);
}

TEST(ChangeBlock, FullFormRoundTripsWithTheConcentrationListOnlyForPositiveCodes)
{
    for (int32_t code : {1, -1, -100, -106}) {
        const ChangeBlock block = FullBlock(code);
        const auto bytes = WriteChangeBlock(block);
        const auto read = ReadChangeBlock(bytes, Shape());
        ASSERT_TRUE(read) << code;
        EXPECT_EQ(*read, block) << code;
        if (code == 1) {
            // Both records carry a list: record 0's empty, the layer's of one function.
            EXPECT_EQ(bytes.size(), WriteChangeBlock(FullBlock(-1)).size() + 2 + 4);
        }
    }
}

TEST(ChangeBlock, KeysRecordsAndLengthsOutsideTheReceiversRecordsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(ChangeBlock&)> spoil;
    };
    // Entry 2 is the parameter with key 3 and entry 5 the f(x,t) name with key 8. Key -6 would be
    // parameter 4 of a layer that ends at 3, and key 9 lies one past the last name.
    const std::vector<Case> cases = {
        {"a record the receiver lacks", [](ChangeBlock& b) { b.keyed[0].record = 2; }},
        {"key -1", [](ChangeBlock& b) { b.keyed[0].entries[2].key = -1; }},
        {"a parameter key below the parameters", [](ChangeBlock& b) { b.keyed[0].entries[2].key = -6; }},
        {"a key beyond the f(x,t) names", [](ChangeBlock& b) { b.keyed[0].entries[5].key = 9; }},
        {"a layer name of 1000 characters", [](ChangeBlock& b) { b.keyed[0].entries[0].value.text.assign(1000, 'n'); }},
    };
    for (const Case& c : cases) {
        ChangeBlock block = KeyedBlock();
        c.spoil(block);
        EXPECT_FALSE(ReadChangeBlock(WriteChangeBlock(block), Shape())) << c.what;
    }

    // A record length that ends inside an entry, or beyond the block.
    std::vector<uint8_t> bytes = WriteChangeBlock(KeyedBlock());
    for (int32_t length : {3, 1000}) {
        // The length follows the 4-byte code and the 2-byte record number, hence offset 6. A
        // length of 3 covers the first key and a single character of "Front".
        std::memcpy(&bytes[6], &length, 4);
        EXPECT_FALSE(ReadChangeBlock(bytes, Shape())) << length;
    }
    const std::vector<uint8_t> valid = WriteChangeBlock(KeyedBlock());
    // Seven bytes is the shortest prefix that reaches into the record length.
    for (size_t length = 7; length < valid.size(); ++length)
        EXPECT_FALSE(ReadChangeBlock({valid.data(), length}, Shape())) << length;
}

TEST(ChangeBlock, FullFormsThatDoNotFitTheReceiversSetLayoutAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(ChangeBlock&)> spoil;
    };
    // Two sets would need 3 + 2 * 2 = 7 parameters where record 0 has 5. Concentration 1 is
    // refused because the layer's only f(x,t) function has index 0.
    const std::vector<Case> cases = {
        {"a set more than the parameters hold", [](ChangeBlock& b) { b.records[0].groups[0].setCount = 2; }},
        {"a negative set count", [](ChangeBlock& b) { b.records[1].groups[0].setCount = -1; }},
        {"a concentration that is no f(x,t) function", [](ChangeBlock& b) { b.records[1].concentrations = {1}; }},
        {"eleven layers", [](ChangeBlock& b) { b.records.resize(12, b.records[1]); }},
        {"no record", [](ChangeBlock& b) { b.records.clear(); }},
    };
    for (const Case& c : cases) {
        ChangeBlock block = FullBlock(1);
        c.spoil(block);
        EXPECT_FALSE(ReadChangeBlock(WriteChangeBlock(block), Shape())) << c.what;
    }
    const std::vector<uint8_t> valid = WriteChangeBlock(FullBlock(1));
    for (size_t length = 0; length < valid.size(); ++length)
        EXPECT_FALSE(ReadChangeBlock({valid.data(), length}, Shape())) << length;
}

TEST(ChangeBlock, AMeaninglessCodeCarriesNothingToApply)
{
    // The two bytes after the code are no valid record, yet the read succeeds: for a meaningless
    // code the reader returns the code and leaves the rest uninterpreted.
    const auto read = ReadChangeBlock(LittleEndian({{-3, 4}, {77, 2}}), Shape());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->code, -3);
    EXPECT_TRUE(read->records.empty());
    EXPECT_TRUE(read->keyed.empty());
}
