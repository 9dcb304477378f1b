/*
 * Compares the built-in settings records with the exact bytes expected of them in the defaults
 * file. An expected image is a list of fields laid over zeros, so a byte no field mentions must be
 * zero. The expectImage overloads turn a record or a ByteImage into plain bytes and pass them to
 * expectBytes for the comparison. A second kind of check reads a patterned image into a record and
 * writes it out again, which shows that reader and writer agree on the layout.
 */
#include "core/SettingsRecords.h"

#include "core/FitRecords.h"

#include "core/RecordFields.h"

#include <cstring>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Stands for an open bound, as minus this value below and plus this value above.
constexpr double kLargest = std::numeric_limits<double>::max();

// One field of a built-in image as the defaults file stores it.
struct Field {
    // The type held in the value sets how many bytes are compared: 2, 4, 8 or the length of the
    // text.
    size_t offset;
    std::variant<int16_t, int32_t, double, std::string> value;
};

// These short helpers fix the width of a field. A bare literal such as 257 would be stored as a
// 4-byte integer, so a 2-byte field has to go through i16.
Field i16(size_t offset, int16_t value)
{
    return {offset, value};
}
Field i32(size_t offset, int32_t value)
{
    return {offset, value};
}
Field f64(size_t offset, double value)
{
    return {offset, value};
}
Field text(size_t offset, std::string value)
{
    return {offset, std::move(value)};
}

// Checks that `image` has `Size` bytes holding exactly `fields`
// (little-endian) and zeros elsewhere.
template <size_t Size> void expectBytes(const std::vector<uint8_t>& image, const std::vector<Field>& fields)
{
    // The size is checked first because the loop at the end indexes the image up to Size.
    ASSERT_EQ(image.size(), Size);
    std::vector<uint8_t> expected(Size, 0);
    auto put = [&](size_t offset, const void* bytes, size_t count) {
        // A failed assertion leaves only this lambda: the field is not copied, the failure is
        // recorded and the remaining fields are still laid down.
        ASSERT_LE(offset + count, Size);
        std::memcpy(expected.data() + offset, bytes, count); // this machine is little-endian
    };
    for (const Field& field : fields) {
        if (auto* v16 = std::get_if<int16_t>(&field.value))
            put(field.offset, v16, 2);
        else if (auto* v32 = std::get_if<int32_t>(&field.value))
            put(field.offset, v32, 4);
        else if (auto* v64 = std::get_if<double>(&field.value))
            put(field.offset, v64, 8);
        else {
            const std::string& s = std::get<std::string>(field.value);
            // The text goes in without its terminating NUL; the zeros beneath it demand both the
            // NUL and an empty rest of the field.
            put(field.offset, s.data(), s.size());
        }
    }
    // Stops at the first differing byte, since one shifted field would otherwise report a long run
    // of them.
    for (size_t i = 0; i < Size; ++i)
        ASSERT_EQ(image[i], expected[i]) << "byte " << i;
}

template <typename Record> void expectImage(const Record& record, const std::vector<Field>& fields)
{
    expectBytes<Record::kImageSize>(RecordImage(record), fields);
}

// More specialised than the overload above, so a ByteImage is taken here and needs no kImageSize
// or RecordImage.
template <size_t Size> void expectImage(const ByteImage<Size>& image, const std::vector<Field>& fields)
{
    expectBytes<Size>(std::vector<uint8_t>(image.bytes().begin(), image.bytes().end()), fields);
}

// An image of every byte value in turn read into a record and written again:
// the layout has every byte in a field, so nothing is lost or moved.
template <typename Record> void expectImageSurvivesReading()
{
    std::vector<uint8_t> image(Record::kImageSize);
    // 37 is odd, so any 256 bytes in a row all differ; the first three are 11, 48 and 85. Two
    // neighbouring fields that changed places would therefore show.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 37 + 11);
    platform::RecordReader in(image);
    Record record;
    ASSERT_TRUE(ReadRecord(in, record));
    // Nothing left over means the record's fields add up to the whole image.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(RecordImage(record), image);
}

std::vector<Field> axisFields(double tick, double gap, const char* format)
{
    std::vector<Field> fields;
    // Eight words of 1, at offsets 0 to 28. The words at 32 and 36 appear in no field and so must
    // be zero.
    for (size_t offset = 0; offset < 32; offset += 4)
        fields.push_back(i32(offset, 1));
    fields.insert(fields.end(),
                  {i32(40, 11), i32(52, 5), i32(60, 10), f64(72, 1.0), f64(80, tick), f64(88, gap), text(104, format),
                   text(204, "10 ^ %.10g"), text(304, "Times New Roman"), text(524, "%.10g")});
    // Five words of -1, at offsets 644 to 660.
    for (size_t offset = 644; offset < 664; offset += 4)
        fields.push_back(i32(offset, -1));
    return fields;
}

TEST(SettingsRecords, AxisBlocksOfBothGraphKinds)
{
    expectImage(BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions), axisFields(0.1, 0.15, "%.6g"));
    expectImage(BuiltInAxisSettings(AxisGraphKind::TimeFunctions), axisFields(0.2, 0.08, "%.7g"));
}

TEST(SettingsRecords, FontBlocksDifferOnlyInTheSecondKindWord)
{
    expectImage(BuiltInGraphFont(GraphFontKind::First), {text(0, "Times New Roman"), i32(184, 10)});
    expectImage(BuiltInGraphFont(GraphFontKind::Second), {text(0, "Times New Roman"), i32(184, 10), i32(188, 1)});
}

TEST(SettingsRecords, CalculationAndImportOptions)
{
    std::vector<Field> calc;
    // Of the 23 words, 0 to 2 and 13 to 22 are 1, and 3 to 12 are 0.
    for (int word = 0; word < 23; ++word)
        calc.push_back(i32(4 * word, word < 3 || word >= 13 ? 1 : 0));
    expectImage(BuiltInCalcOptions(), calc);
    expectImage(BuiltInImportOptions(), {i32(0, -1), i32(16, 13), i32(20, 1), i32(24, 1), i32(72, -1)});
}

TEST(SettingsRecords, CurveTemplates)
{
    std::vector<Field> dataset = {i32(0, -1), i32(28, -1), f64(64, 1.0), f64(72, 1.0), i32(176, 1)};
    // Three pairs of open bounds, lower then upper: at 8 and 16, 32 and 40, 88 and 96.
    for (size_t offset : {8, 32, 88}) {
        dataset.push_back(f64(offset, -kLargest));
        dataset.push_back(f64(offset + 8, kLargest));
    }
    for (size_t offset = 160; offset <= 172; offset += 4)
        dataset.push_back(i32(offset, -1));
    expectImage(FittedDatasetTemplate(), dataset);

    // A new parameter's fitting record: open bounds, error never computed,
    // normalized, its four reserved words -1.
    std::vector<Field> parameter = {f64(8, -kLargest), f64(16, kLargest), f64(32, -2.0),
                                    f64(40, -1.0),     f64(48, -1.0),     i32(128, 1)};
    for (size_t offset = 132; offset < 148; offset += 4)
        parameter.push_back(i32(offset, -1));
    expectImage(PARMFITDATA(), parameter);

    expectImage(AnalysisOptionsTemplate(), {i32(0, 1), i32(44, 1)});

    std::vector<Field> smoothing = {i32(0, 1),   i32(32, 1),          i32(72, 1),    i32(40, 3),   i32(76, 10),
                                    i32(80, 10), f64(112, -kLargest), f64(120, 0.1), f64(128, 0.1)};
    // Seven words of -1, at offsets 84 to 108.
    for (size_t offset = 84; offset <= 108; offset += 4)
        smoothing.push_back(i32(offset, -1));
    expectImage(SmoothingOptionsTemplate(), smoothing);
}

TEST(SettingsRecords, ArrayViewTemplateTakesItsWordFromTheCalculationOptions)
{
    ARRAYVIEWDATA view = ArrayViewTemplate();
    // No field is listed at offset 122, so the template must hold zero there until the word is set
    // from the options.
    expectImage(view, {i32(0, -1), i32(132, 1000000), i16(136, 257), i16(142, 257)});

    CalcOptions options = BuiltInCalcOptions();
    // The two bytes differ, 0x34 at offset 122 and 0x12 at 123, so a swapped or misplaced word is
    // noticed. The full comparison below also shows that the other bytes stay as they were.
    options.recalcAfterArrayEdit = 0x1234;
    SetArrayViewWordFromCalcOptions(view, options);
    expectImage(view, {i32(0, -1), i16(122, 0x1234), i32(132, 1000000), i16(136, 257), i16(142, 257)});
}

TEST(SettingsRecords, ImagesReadBackByteForByte)
{
    // The record type is named explicitly because the helper has no argument to deduce it from.
    expectImageSurvivesReading<AXISOPTIONS>();
    expectImageSurvivesReading<GraphFontBlock>();
    expectImageSurvivesReading<CalcOptions>();
    expectImageSurvivesReading<PRGVIEWDATA>();
    expectImageSurvivesReading<DATASETFITDATA>();
    expectImageSurvivesReading<PARMFITDATA>();
    expectImageSurvivesReading<ANALYSISOPTIONS>();
    expectImageSurvivesReading<SMOOTHINGOPTIONS>();
    expectImageSurvivesReading<ARRAYVIEWDATA>();
}

TEST(ByteImage, TextsAreCutToTheirFieldAndReadBackSafely)
{
    ByteImage<16> image;
    // A field of 4 bytes holds three characters and the NUL: a, b and c at 2 to 4, the NUL at 5.
    // Byte 6 lies past the field and must stay untouched.
    image.setText(2, "abcdefgh", 4);
    EXPECT_EQ(image.textAt(2), "abc");
    EXPECT_EQ(image.bytes()[5], 0);
    EXPECT_EQ(image.bytes()[6], 0);

    image.bytes().fill('z'); // no NUL: the text stops at the end of the image
    // From offset 10 to the end of 16 bytes there are 6 characters.
    EXPECT_EQ(image.textAt(10).size(), 6u);
}

} // namespace
