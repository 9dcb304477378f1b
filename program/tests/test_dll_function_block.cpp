/*
 * Checks the byte block that carries a list of DLL function declarations, by writing lists and
 * reading them back. One test pins the exact bytes, the next the total size and the empty list,
 * and the last gives the reader damaged and oversized blocks. The reader returns an optional, so a
 * refused block differs from a valid one without entries.
 */
#include "program/DllFunctionBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace program {
namespace {

// Takes the size explicitly because the block contains zero bytes, where a string length would
// stop.
std::vector<uint8_t> Bytes(const char* text, size_t size)
{
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(text), reinterpret_cast<const uint8_t*>(text) + size);
}

TEST(DllFunctionBlock, CopyOfOneEntryIsItsCountTextsAndArgumentCount)
{
    const DllDeclaration entry{"/usr/lib/libm.so.6", "j0", "bessel", -3};
    const std::vector<uint8_t> block = WriteDllFunctionBlock(std::span(&entry, 1));
    // Both numbers are 32-bit with the low byte first, so -3 becomes fd ff ff ff, and each text
    // ends in a zero byte.
    const char expected[] = "\x01\x00\x00\x00"
                            "/usr/lib/libm.so.6\0j0\0bessel\0"
                            "\xfd\xff\xff\xff";
    // One less than sizeof leaves out the zero that ends the literal itself.
    EXPECT_EQ(block, Bytes(expected, sizeof expected - 1));
    const auto read = ReadDllFunctionBlock(block);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front(), entry);
}

TEST(DllFunctionBlock, CopyAllOfTwoEntriesTakesTheirLengthsPlusSevenEach)
{
    // Strings of lengths 5, 3, 4 and 6, 2, 7: 4 + 19 + 22 = 45 bytes.
    const std::vector<DllDeclaration> entries = {{"a.so1", "exp", "name", 2}, {"b.so12", "ex", "program", 0}};
    const std::vector<uint8_t> block = WriteDllFunctionBlock(entries);
    EXPECT_EQ(block.size(), 45u);
    EXPECT_EQ(ReadDllFunctionBlock(block), entries);
    EXPECT_EQ(ReadDllFunctionBlock(WriteDllFunctionBlock({})), std::vector<DllDeclaration>{});
}

TEST(DllFunctionBlock, MalformedBlocksAreRefused)
{
    const std::vector<DllDeclaration> good = {{"p", "e", "n", 1}};
    const std::vector<uint8_t> valid = WriteDllFunctionBlock(good);
    // Each change gets a fresh copy of the 14 valid bytes: 4 for the count, 2 for each of the
    // three texts, 4 for the argument count. Cutting at 9 therefore keeps the n but loses its
    // zero, and 0x80 in the last byte turns the argument count 1 into -2147483647.
    auto with = [&](auto change) {
        std::vector<uint8_t> block = valid;
        change(block);
        return block;
    };
    const std::vector<uint8_t> cases[] = {
        {},                                                      // no count
        {1, 0, 0},                                               // a short count
        std::vector<uint8_t>(valid.begin(), valid.end() - 1),    // a short argument count
        with([](auto& b) { b.push_back(0); }),                   // bytes left over
        with([](auto& b) { b[0] = 2; }),                         // more entries than bytes
        with([](auto& b) { b[0] = b[1] = b[2] = b[3] = 0xff; }), // a negative count
        with([](auto& b) { b.resize(9); }),                      // a text without its end
        with([](auto& b) { b[b.size() - 4] = 21; }),             // 21 arguments
        with([](auto& b) { b[b.size() - 1] = 0x80; }),           // a huge negative argument count
        WriteDllFunctionBlock(std::vector<DllDeclaration>{{"p", "e", std::string(51, 'n'), 1}}),
        WriteDllFunctionBlock(std::vector<DllDeclaration>{{std::string(501, 'p'), "e", "n", 1}}),
        WriteDllFunctionBlock(std::vector<DllDeclaration>{{"p", std::string(501, 'e'), "n", 1}}),
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FALSE(ReadDllFunctionBlock(cases[i])) << "case " << i;
    // At the limits.
    const std::vector<DllDeclaration> longest = {
        {std::string(500, 'p'), std::string(500, 'e'), std::string(50, 'n'), -20}};
    // The limit of 20 arguments applies to the magnitude, so -20 is still accepted.
    EXPECT_EQ(ReadDllFunctionBlock(WriteDllFunctionBlock(longest)), longest);
}

} // namespace
} // namespace program
