// Filling an array from a text file: tokens across lines and read
// boundaries, commas as decimal points, garbage found before anything
// changes.
#include "program/ArrayTextImport.h"

#include "core/ArrayRecords.h"
#include "formula/ArrayRuntime.h"
#include "program/ArrayDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unistd.h>

using namespace program;

namespace {

class ArrayTextImportTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text)
    {
        path = ::testing::TempDir() + "array_import_" + std::to_string(::getpid()) + ".txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path;
};

std::vector<double> Imported(const std::string& path, int32_t type, uint32_t extent)
{
    formula::ARRAYDATA array = ArrayTemplate();
    array.extents[0] = extent;
    array.elementType = type;
    ComputeStrides(array);
    formula::ComputeArraySize(array);
    EXPECT_NE(formula::AllocateArrayData(array), nullptr);
    EXPECT_TRUE(ReadTextImport(path, array));
    std::vector<double> values;
    for (uint32_t k = 0; k < extent; ++k) {
        double value = 0;
        formula::ReadArrayElement(array, k, value);
        values.push_back(value);
    }
    formula::FreeArrayData(array);
    return values;
}

TEST_F(ArrayTextImportTest, TokensAcrossLinesWithCommasAsDecimalPoints)
{
    Write("1,5 2\r\n3\r");
    const TextImport check = CheckTextImport(path, 0);
    EXPECT_EQ(check.outcome, TextImport::Outcome::Ok);
    EXPECT_EQ(check.count, 3);
    EXPECT_EQ(Imported(path, 0, 3), (std::vector<double>{1.5, 2, 3}));
    EXPECT_EQ(Imported(path, 2, 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Imported(path, 0, 2), (std::vector<double>{1.5, 2})) << "tokens beyond the extent are left out";
}

// A byte-order mark at the start of the file, as some editors write it, is
// no part of the first number.
TEST_F(ArrayTextImportTest, AByteOrderMarkAtTheStartIsNoPartOfTheNumbers)
{
    Write("\xEF\xBB\xBF"
          "0 1,5\n2\n");
    const TextImport check = CheckTextImport(path, 0);
    EXPECT_EQ(check.outcome, TextImport::Outcome::Ok);
    EXPECT_EQ(check.count, 3);
    EXPECT_EQ(Imported(path, 0, 3), (std::vector<double>{0, 1.5, 2}));
}

TEST_F(ArrayTextImportTest, LongLinesAreNeverSplitInsideANumber)
{
    std::string line;
    for (int k = 0; k < 30000; ++k)
        line += "1234567.25\t";
    Write(line + "\n");
    const TextImport check = CheckTextImport(path, 0);
    EXPECT_EQ(check.outcome, TextImport::Outcome::Ok);
    EXPECT_EQ(check.count, 30000);
    const std::vector<double> values = Imported(path, 0, 30000);
    for (double value : values)
        ASSERT_EQ(value, 1234567.25);
}

TEST_F(ArrayTextImportTest, EmptyMissingAndGarbageFilesAreReported)
{
    Write(" \r\n\t");
    EXPECT_EQ(CheckTextImport(path, 0).outcome, TextImport::Outcome::Empty);
    Write("1 2 x3 4");
    const TextImport garbage = CheckTextImport(path, 0);
    EXPECT_EQ(garbage.outcome, TextImport::Outcome::NotANumber);
    EXPECT_EQ(garbage.badToken, "x3");
    EXPECT_EQ(CheckTextImport(path + ".missing", 0).outcome, TextImport::Outcome::CannotOpen);
    EXPECT_EQ(CheckTextImport("/tmp", 0).outcome, TextImport::Outcome::CannotOpen) << "a folder is no file";
}

// A token is a number only when all of it reads as one decimal number: text
// after the digits is refused like text before them, and so are hexadecimal
// numbers and the words of the C library, for every element type.
TEST_F(ArrayTextImportTest, TokensThatAreNumbersOnlyInPartAreRefusedAlike)
{
    const struct {
        std::string text;
        std::string badToken; // empty: accepted
    } cases[] = {
        {"1 x7 2", "x7"},
        {"1 3.5kg 2", "3.5kg"},
        {std::string("1 2\0\0\0 3", 9), "2\\x00\\x00\\x00"},
        {"1 1,5,6", "1,5,6"},
        {"1 0x10 2", "0x10"},
        {"1 inf 2", "inf"},
        {"1 -Infinity", "-Infinity"},
        {"1 nan 2", "nan"},
        {"1 1.#INF", "1.#INF"},
        {"1 2.5 -3 1,5", ""},
    };
    for (int32_t type : {0, 2}) {
        for (const auto& c : cases) {
            Write(c.text);
            const TextImport check = CheckTextImport(path, type);
            EXPECT_EQ(check.outcome, c.badToken.empty() ? TextImport::Outcome::Ok : TextImport::Outcome::NotANumber)
                << c.badToken << " as type " << type;
            EXPECT_EQ(check.badToken, c.badToken) << "type " << type;
        }
    }
    EXPECT_EQ(Imported(path, 2, 4), (std::vector<double>{1, 2, -3, 1})) << "integers take the whole part";
}

// A token runs on no longer than the reader takes of a line at a time:
// a longer one is refused as soon as it gets that long.
TEST_F(ArrayTextImportTest, ATokenLongerThanALineIsRefused)
{
    Write("1 " + std::string(kMaxTokenLength, '7') + "\n2");
    EXPECT_EQ(CheckTextImport(path, 0).count, 3);
    Write("1 " + std::string(kMaxTokenLength + 1, '7') + "\n2");
    EXPECT_EQ(CheckTextImport(path, 0).outcome, TextImport::Outcome::TokenTooLong);

    // A source of endless digits ends at the limit.
    size_t served = 0, longest = 0;
    const TokenScan scan = ForEachToken(
        [&](char* buffer, size_t size) -> size_t {
            if (served > (64u << 20))
                return 0;
            std::fill_n(buffer, size, '9');
            served += size;
            return size;
        },
        [&](std::string_view token) {
            longest = std::max(longest, token.size());
            return true;
        });
    EXPECT_EQ(scan, TokenScan::TooLong);
    EXPECT_EQ(longest, 0u);
    EXPECT_LE(served, 2 * kMaxTokenLength + (1u << 16));
}

TEST(ArrayTextTokens, TokensSplitAcrossReadsComeWhole)
{
    const std::string text = "12 345\n6";
    size_t at = 0;
    std::vector<std::string> tokens;
    // One character per read.
    ForEachToken(
        [&](char* buffer, size_t) -> size_t {
            if (at >= text.size())
                return 0;
            buffer[0] = text[at++];
            return 1;
        },
        [&](std::string_view token) {
            tokens.emplace_back(token);
            return true;
        });
    EXPECT_EQ(tokens, (std::vector<std::string>{"12", "345", "6"}));
}

} // namespace
