// The rules of the "Array properties" dialog: typed dimensions, index
// identifiers, names and initialisers, the type buttons, the checks of a
// definition with their messages and the change mask.
#include "program/ArrayDefinition.h"

#include "core/ArrayRecords.h"

#include <gtest/gtest.h>

using namespace program;

namespace {

// Spaces, tabs and commas all separate numbers, and runs of them count as one. Fractions are
// dropped (0.5 gives 0), numbers above 2000000000 are brought down to it, text that is no plain
// number still counts as a dimension of 0, and dimensions after the twentieth are ignored.
TEST(ArrayDefinition, TypedDimensionsBecomeExtentsAndTheirText)
{
    struct Case {
        const char* typed;
        int count;
        std::vector<uint32_t> extents;
        const char* text;
    } cases[] = {
        {"10, 0.5, 3e9", 3, {10, 0, 2000000000}, "10, 0, 2000000000"},
        {" 4\t5  6,,7", 4, {4, 5, 6, 7}, "4, 5, 6, 7"},
        {"2000000000.9", 1, {2000000000}, "2000000000"},
        {"abc", 1, {0}, "0"},
        {"0x10 inf 2", 3, {0, 0, 2}, "0, 0, 2"},
        {"", 0, {}, ""},
        {"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", 20, std::vector<uint32_t>(20, 1), nullptr},
    };
    for (const Case& c : cases) {
        const TypedDimensions parsed = ParseDimensions(c.typed);
        EXPECT_EQ(parsed.count, c.count) << c.typed;
        for (size_t d = 0; d < c.extents.size(); ++d)
            EXPECT_EQ(parsed.extents[d], c.extents[d]) << c.typed << " dimension " << d;
        // The case with twenty dimensions has a null text, which leaves its text unchecked.
        if (c.text) {
            EXPECT_EQ(parsed.text, c.text);
        }
    }
}

// The checks run on one record that is changed step by step, so each step relies on what the one
// before left in it.
TEST(ArrayDefinition, ShapeChecksGiveTheirMessages)
{
    formula::ARRAYDATA array = ArrayTemplate();
    array.dimensionCount = 0;
    EXPECT_EQ(ShapeRefusal(array), "Error: array dimensions have not been specified.");
    const TypedDimensions zero = ParseDimensions("10, 0.5, 3e9");
    // The extents are 10, 0 and 2000000000: the zero is what gets reported.
    array.dimensionCount = zero.count;
    std::copy(zero.extents.begin(), zero.extents.end(), array.extents);
    EXPECT_EQ(ShapeRefusal(array), "Error: some array dimensions are zero.");
    array.dimensionCount = 2;
    // 40000 * 40000 elements of 8 bytes are 12.8e9 bytes, which divided by 2^30 gives the 11.921
    // GB of the message.
    array.extents[0] = array.extents[1] = 40000;
    array.elementType = 0;
    EXPECT_EQ(ShapeRefusal(array),
              "Error: this array would require 11.921 GB of memory. Array size can not exceed 2 GB.");
    array.extents[0] = array.extents[1] = 16000; // 2 GB less a little with 8 bytes each
    EXPECT_EQ(ShapeRefusal(array), "");
    // The check also leaves the element count in the record: 16000 * 16000.
    EXPECT_EQ(array.elementCount, 256000000);

    // Short typed numbers may rebuild into more than the 100 characters of
    // the text field: such a definition is refused.
    const TypedDimensions fits = ParseDimensions("3e9 3e9 3e9 3e9 3e9 3e9 3e9 3e9");
    // Each "3e9" turns into the ten characters 2000000000. Eight of them with seven separators of
    // two characters make 80 + 14 = 94; nine make 90 + 16 = 106, which is over the limit.
    EXPECT_EQ(fits.text.size(), 94u);
    EXPECT_EQ(DimensionTextRefusal(fits.text), "");
    const TypedDimensions wide = ParseDimensions("3e9 3e9 3e9 3e9 3e9 3e9 3e9 3e9 3e9");
    EXPECT_EQ(DimensionTextRefusal(wide.text),
              "Error: the list of array dimensions can not be longer than 100 characters.");
}

// Duplicates, a clash with the array's own name and malformed names refuse the list. A name shared
// with another kind of object is accepted and handed back as a conflict, for the caller to show.
TEST(ArrayDefinition, IndexIdentifiersAreCheckedInOrderWithoutRegardToCase)
{
    const std::vector<std::string> names = ParseIndexNames(" i ,j\t, I ");
    EXPECT_EQ(JoinNames(names), "i, j, I");
    NameSpaces spaces;
    IndexNamesCheck check = CheckIndexNames(names, "M", -1, spaces);
    EXPECT_FALSE(check.accepted);
    // "i" and "I" count as the same name, and the message quotes the first spelling.
    EXPECT_EQ(check.message, "Error: duplicate name \"i\" found in the list of index identifiers.");
    check = CheckIndexNames({"k", "m"}, "M", -1, spaces);
    EXPECT_EQ(check.message, "Error: an array index identifier coincides with the array name.");
    check = CheckIndexNames({"2k"}, "M", -1, spaces);
    EXPECT_FALSE(check.accepted);
    EXPECT_NE(check.message.find("Array index identifier"), std::string::npos) << check.message;
    // Only "k" is shared with a global parameter, so "n" adds no conflict.
    spaces.globalParameters = {"k"};
    check = CheckIndexNames({"k", "n"}, "M", -1, spaces);
    EXPECT_TRUE(check.accepted);
    EXPECT_EQ(check.conflicts.size(), 1u);
    // The text is cut at 99 characters before it is split, so the ",b" is lost and a single name
    // remains.
    EXPECT_EQ(ParseIndexNames(std::string(200, 'a') + ",b").size(), 1u) << "only 99 characters are read";
}

TEST(ArrayDefinition, NamesAndInitialisersAreTrimmed)
{
    EXPECT_EQ(TrimArrayName("  Values  "), "Values");
    EXPECT_EQ(TrimArrayName(" " + std::string(60, 'x')).size(), kMaxArrayNameLength);
    bool truncated = false;
    EXPECT_EQ(TrimInitializer("  i1+1 \t", truncated), "i1+1");
    EXPECT_FALSE(truncated);
    const std::string cut = TrimInitializer(std::string(120, '1'), truncated);
    EXPECT_TRUE(truncated);
    // 97 characters and three dots keep the shortened initialiser at 100 characters in all.
    EXPECT_EQ(cut, std::string(97, '1') + "...");
    EXPECT_TRUE(InitializerIsBlank(" \t "));
    // A single "=" counts as an assignment; one that is part of ==, !=, <= or >= does not.
    for (const char* text : {"x = 1", "a=b"})
        EXPECT_TRUE(InitializerAssigns(text)) << text;
    for (const char* text : {"a==b", "a!=b", "a<=b", "a>=b", "i1+1"})
        EXPECT_FALSE(InitializerAssigns(text)) << text;
}

// A group button (Integer, FloatingPoint) picks the member of its group that the memory holds. A
// size button keeps the sign of the current integer type, and a sign button keeps its size.
TEST(ArrayDefinition, TypeButtonsFollowTheirGroups)
{
    TypeButtonMemory memory;
    EXPECT_EQ(TypeAfterClick(0, TypeButton::Integer, memory), 2);
    // Unsigned with 2 bytes is type 5, so that is what Integer now gives from a floating-point
    // type.
    memory.isSigned = false;
    memory.integerBytes = 2;
    EXPECT_EQ(TypeAfterClick(1, TypeButton::Integer, memory), 5);
    memory.float8 = false;
    EXPECT_EQ(TypeAfterClick(6, TypeButton::FloatingPoint, memory), 1);
    EXPECT_EQ(TypeAfterClick(4, TypeButton::Unsigned, memory), 5);
    EXPECT_EQ(TypeAfterClick(7, TypeButton::Signed, memory), 6);
    // Type 3 is unsigned, so one byte gives the unsigned type 7 and not 6.
    EXPECT_EQ(TypeAfterClick(3, TypeButton::Int1, memory), 7);
    EXPECT_EQ(TypeAfterClick(6, TypeButton::Int4, memory), 2);
    EXPECT_EQ(TypeAfterClick(1, TypeButton::Float8, memory), 0);
}

// The mask adds one bit for each group of fields that differs. Changes that differ only in case,
// such as "ARRAY" for the template's name, set no bit.
TEST(ArrayDefinition, ChangeMaskComparesTextsWithoutRegardToCase)
{
    formula::ARRAYDATA stored = ArrayTemplate();
    ComputeStrides(stored);
    formula::ARRAYDATA edited = stored;
    EXPECT_EQ(DefinitionChanges(stored, edited, false), 0);
    // With the last argument true the shape counts as changed even though the two records are
    // equal.
    EXPECT_EQ(DefinitionChanges(stored, edited, true), ChangeShape);
    StoreText(edited.name, sizeof edited.name, "ARRAY");
    StoreText(edited.initializer, sizeof edited.initializer, "0");
    EXPECT_EQ(DefinitionChanges(stored, edited, false), 0);
    StoreText(edited.name, sizeof edited.name, "Other");
    edited.elementType = 4;
    edited.sameValue = 1;
    EXPECT_EQ(DefinitionChanges(stored, edited, false), ChangeName | ChangeType | ChangeOther);
    // The dimension text alone is enough to set the shape bit: the extents are still those of the
    // stored record.
    StoreText(edited.dimensionText, sizeof edited.dimensionText, "2, 3");
    EXPECT_EQ(DefinitionChanges(stored, edited, false) & ChangeShape, ChangeShape);
}

// For extents 4, 3, 5 a step of the first index passes 3 * 5 = 15 elements, one of the second
// passes 5 and one of the last passes 1. Strides beyond the dimension count are 0.
TEST(ArrayDefinition, StridesRunLastIndexFastest)
{
    formula::ARRAYDATA array;
    array.dimensionCount = 3;
    array.extents[0] = 4;
    array.extents[1] = 3;
    array.extents[2] = 5;
    ComputeStrides(array);
    EXPECT_EQ(array.strides[0], 15);
    EXPECT_EQ(array.strides[1], 5);
    EXPECT_EQ(array.strides[2], 1);
    EXPECT_EQ(array.strides[3], 0);
}

} // namespace
