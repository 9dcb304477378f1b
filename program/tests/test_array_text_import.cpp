// Filling an array from a text file: tokens across lines and read
// boundaries, commas as decimal points, garbage found before anything
// changes.
#include "program/ArrayTextImport.h"

#include "core/ArrayRecords.h"
#include "formula/ArrayRuntime.h"
#include "program/ArrayDefinition.h"

#include <gtest/gtest.h>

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
