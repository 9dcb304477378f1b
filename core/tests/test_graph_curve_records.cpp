/*
 * Checks the byte images of curve and formula records, whose layout is fixed by offset. Each
 * layout test fills a record, turns it into bytes with RecordImage and reads single words back at
 * literal offsets, so a moved or resized field shows up. Formula records exist in two forms,
 * formula::EQDATA and EqDataRecord, and the remaining tests cover the conversions between them,
 * including a count outside the table.
 */
#include "core/EqDataRecord.h"
#include "core/GraphCurveRecords.h"

#include "core/RecordFields.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The bytes are copied because an offset into a byte vector need not be aligned for an int32_t.
// Nothing checks the range here, so callers first assert the size of the image.
int32_t int32At(const std::vector<uint8_t>& image, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, image.data() + offset, 4); // this machine is little-endian
    return value;
}

double doubleAt(const std::vector<uint8_t>& image, size_t offset)
{
    double value = 0;
    std::memcpy(&value, image.data() + offset, 8);
    return value;
}

TEST(GraphCurveRecords, CurveFormatIsFourteenWordsInOrder)
{
    // Aggregate initialization follows the declaration order of the fields, so reordering them in
    // the struct breaks this test. Word i starts at byte 4 * i, which puts the last one, -77, at
    // byte 52.
    const CURVEFORMAT format{7, 501, 3, 12, 9, 4, 5, 1, 8, 3, 1, 1, 0, -77};
    const std::vector<uint8_t> image = RecordImage(format);
    ASSERT_EQ(image.size(), CURVEFORMAT::kImageSize);
    const int32_t words[] = {7, 501, 3, 12, 9, 4, 5, 1, 8, 3, 1, 1, 0, -77};
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(int32At(image, 4 * i), words[i]) << "word " << i;
}

TEST(GraphCurveRecords, XtDataFieldsLieAtTheirOffsets)
{
    XTDATA curve;
    SetFixedText(curve.name, "n (x = 1.5e-06)");
    curve.function = 4;
    curve.layer = 2;
    curve.layerFunction = 1;
    curve.fixedValue = 1.5e-6;
    curve.changedMark = 1;
    const std::vector<uint8_t> image = RecordImage(curve);
    ASSERT_EQ(image.size(), XTDATA::kImageSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data())), "n (x = 1.5e-06)");
    EXPECT_EQ(int32At(image, 1004), 4);
    EXPECT_EQ(int32At(image, 1008), 2);
    EXPECT_EQ(int32At(image, 1012), 1);
    EXPECT_EQ(doubleAt(image, 1016), 1.5e-6);
    // The double before it fills bytes 1016 to 1023, so the next word starts here. The test never
    // sets it, and it must come out as 0.
    EXPECT_EQ(int32At(image, 1024), 0);
    EXPECT_EQ(int32At(image, 1028), 1);
}

TEST(EqDataRecord, FieldsLieAtTheirOffsets)
{
    formula::EQDATA eq;
    eq.name = "F1";
    eq.ownPointCount = 100;
    eq.xDatasetLink = 2;
    eq.modelLink = -1;
    eq.errorFlag = 1;
    eq.storedValues = 1;
    eq.status = 2;
    eq.updateWord = 1;
    eq.message = "Unknown name";
    eq.localCount = 2;
    // The second local is used so that the distance between entries is tested as well. The table
    // starts at 2040 and an entry takes 168 bytes, so this name lies at 2208 and its value, 56
    // bytes further on, at 2264.
    eq.locals[1] = {"k", 0.25, ""};
    const std::vector<uint8_t> image = RecordImage(RecordFromEqData(eq));
    ASSERT_EQ(image.size(), EqDataRecord::kImageSize);
    EXPECT_EQ(int32At(image, 1004), 100);
    EXPECT_EQ(int32At(image, 1008), 2);
    EXPECT_EQ(int32At(image, 1012), -1);
    // These fields are single bytes, so they are read directly and not as words.
    EXPECT_EQ(image[1024], 1);
    EXPECT_EQ(image[1026], 1);
    EXPECT_EQ(image[1027], 2);
    EXPECT_EQ(image[1030], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 1032)), "Unknown name");
    EXPECT_EQ(int32At(image, 2036), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 2040 + 168)), "k");
    EXPECT_EQ(doubleAt(image, 2040 + 168 + 56), 0.25);
    // Nothing above sets this word; the -1 has to come from a default or from the conversion.
    EXPECT_EQ(int32At(image, 5432), -1);
}

TEST(EqDataRecord, TheFormulaLanguagesRecordComesBackUnchanged)
{
    formula::EQDATA eq;
    eq.name = "Flux";
    // Negative numbers are included to show that the sign survives both conversions.
    eq.ownPointCount = -20;
    eq.xDatasetLink = 1;
    eq.modelLink = 0;
    eq.ownValues = 1;
    eq.storedValues = 1;
    eq.updateWord = 2;
    eq.message = "Warning";
    eq.localCount = 3;
    eq.locals[0] = {"a", 1.5, ""};
    eq.locals[2] = {"c", -2, ""};
    formula::EQDATA back = EqDataFromRecord(RecordFromEqData(eq));
    EXPECT_EQ(back.name, eq.name);
    EXPECT_EQ(back.ownPointCount, eq.ownPointCount);
    EXPECT_EQ(back.xDatasetLink, eq.xDatasetLink);
    EXPECT_EQ(back.modelLink, eq.modelLink);
    EXPECT_EQ(back.ownValues, eq.ownValues);
    EXPECT_EQ(back.storedValues, eq.storedValues);
    EXPECT_EQ(back.updateWord, eq.updateWord);
    EXPECT_EQ(back.message, eq.message);
    ASSERT_EQ(back.localCount, 3);
    EXPECT_EQ(back.locals[0].name, "a");
    EXPECT_EQ(back.locals[2].value, -2);
}

TEST(EqDataRecord, ALocalParameterCountOutsideTheTableIsCut)
{
    // The count is brought into the range 0 to kMaxLocalParameters, so 5000 becomes the maximum
    // and -3 becomes 0. A loop over the locals that runs to localCount then stays inside the
    // table.
    EqDataRecord record;
    record.localCount = 5000;
    EXPECT_EQ(EqDataFromRecord(record).localCount, formula::kMaxLocalParameters);
    record.localCount = -3;
    EXPECT_EQ(EqDataFromRecord(record).localCount, 0);
}

} // namespace
