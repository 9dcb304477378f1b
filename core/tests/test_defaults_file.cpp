/*
 * Tests the binary file that keeps the program's default settings between runs, from the SHA-1
 * digest up to reading the file and writing it on exit. BuildDefaultsFile() lays the settings out
 * with five digest words spread among the fields, and ParseDefaultsFile() checks size, digest and
 * field contents before its result counts as valid. ReadDefaultsFile() and
 * WriteDefaultsFileOnExit() add the disk and the message boxes, which are scripted here.
 * FixtureDefaults() and the fixture files under data/ describe the same settings and must be
 * changed together.
 */
#include "core/DefaultsFile.h"
#include "core/RecordFields.h"
#include "core/Sha1Digest.h"
#include "core/testing/TemporaryFolder.h"
#include "platform/MessageBox.h"
#include "platform/TextFormat.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Works from the length of the string, not from a terminator, so zero bytes inside a binary file
// survive.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Reads four bytes, lowest first: 15 00 00 00 gives 21. Each byte is widened before the shift,
// since 0x80 or more shifted by 24 would not fit an int. The offset is not checked, so assert the
// size first.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
        uint32_t(bytes[offset + 3]) << 24;
}

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

constexpr size_t kTime = 0, kCoordinate = 1, kFirstFont = 0, kSecondFont = 1;

// A record whose image is `size` bytes of the pattern byteAt(i).
template <typename Record, typename Pattern> Record PatternRecord(Pattern byteAt)
{
    std::vector<uint8_t> bytes(Record::kImageSize);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(byteAt(i));
    platform::RecordReader in(bytes);
    Record record;
    ReadRecord(in, record);
    return record;
}
constexpr size_t kCurveIdFirst = 0, kCurveIdSecond = 1, kImportThreshold = 2;

void SetFormats(DefaultSettings& defaults, const char* first, const char* second, const char* third)
{
    SetFixedText(defaults.numberFormats[0], first);
    SetFixedText(defaults.numberFormats[1], second);
    SetFixedText(defaults.numberFormats[2], third);
}

// The values of the built-in settings, as the application object has them.
DefaultSettings BuiltInDefaults()
{
    DefaultSettings defaults;
    defaults.axis[kTime] = BuiltInAxisSettings(AxisGraphKind::TimeFunctions);
    defaults.axis[kCoordinate] = BuiltInAxisSettings(AxisGraphKind::CoordinateFunctions);
    defaults.fonts[kFirstFont] = BuiltInGraphFont(GraphFontKind::First);
    defaults.fonts[kSecondFont] = BuiltInGraphFont(GraphFontKind::Second);
    defaults.calcOptions = BuiltInCalcOptions();
    defaults.timeMultiplier = 1.0;
    SetFixedText(defaults.axisTitles[kTime], "t");
    SetFixedText(defaults.axisTitles[kCoordinate], "x");
    defaults.importOptions = BuiltInImportOptions();
    defaults.infoFontSize = 13;
    defaults.infoPlacement = 1;
    defaults.curveIdOptions[kImportThreshold] = 20;
    SetFormats(defaults, "%-.14g", "%-.7g", "%-.14g");
    return defaults;
}

// Version, build date and build revision, in that order. The date matters to ParseDefaultsFile(),
// which takes from it which of the two file sizes to expect; this one is late enough for the long
// form.
const DefaultsFileWriter kWriter{{1, 21, 4, 4}, 20150914, 1};

// The settings stored in the hand-made fixture data/defaults_2606.defaults.
DefaultSettings FixtureDefaults()
{
    DefaultSettings defaults;
    // The pattern wraps at 256: byte 36 is 253 and byte 37 is 4. The other axis starts with 2
    // instead of 1, so exchanging the two records cannot go unnoticed.
    defaults.axis[kTime] = PatternRecord<AXISOPTIONS>([](size_t i) { return (i * 7 + 1) % 256; });
    defaults.axis[kCoordinate] = PatternRecord<AXISOPTIONS>([](size_t i) { return (i * 3 + 2) % 256; });
    SetFixedText(defaults.fonts[kSecondFont].faceName, "Arial");
    defaults.fonts[kSecondFont].size = 12;
    defaults.fonts[kSecondFont].border = 1;
    SetFixedText(defaults.fonts[kFirstFont].faceName, "Courier");
    defaults.fonts[kFirstFont].size = 9;
    defaults.calcOptions = PatternRecord<CalcOptions>([](size_t i) { return i + 100; });
    defaults.timeMultiplier = 2.5;
    SetFixedText(defaults.axisTitles[kTime], "time (s)");
    // C2 B5 is the micro sign in UTF-8. The letter m is not a hexadecimal digit, so the escape
    // ends before it.
    SetFixedText(defaults.axisTitles[kCoordinate], "x (\xC2\xB5m)");
    defaults.importOptions = PatternRecord<PRGVIEWDATA>([](size_t i) { return 255 - i; });
    defaults.infoFontSize = 11;
    defaults.infoPlacement = 0;
    defaults.curveIdOptions[kImportThreshold] = 7;
    defaults.curveIdOptions[kCurveIdFirst] = 1;
    defaults.curveIdOptions[kCurveIdSecond] = 0;
    SetFormats(defaults, "%-.10g", "%-.6e", "%-.12g");
    return defaults;
}

} // namespace

TEST(Sha1Digest, MatchesPublishedAndReferenceDigests)
{
    struct Case {
        std::string input;
        std::array<uint32_t, 5> words;
    };
    // SHA-1 adds at least one byte and an eight-byte length and works in blocks of 64. 55 bytes
    // just fit into one block (55 + 1 + 8 = 64), 56 need a second, 64 fill a block and leave the
    // padding to another, and 119 are 64 + 55 and again just fit.
    const Case cases[] = {
        {"", {0xDA39A3EE, 0x5E6B4B0D, 0x3255BFEF, 0x95601890, 0xAFD80709}},
        {"abc", {0xA9993E36, 0x4706816A, 0xBA3E2571, 0x7850C26C, 0x9CD0D89D}},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         {0x84983E44, 0x1C3BD26E, 0xBAAE4AA1, 0xF95129E5, 0xE54670F1}},
        // Lengths around the padding boundaries of a block.
        {std::string(55, 'a'), {0xc1c8bbdc, 0x22796e28, 0xc0e15163, 0xd20899b6, 0x5621d65a}},
        {std::string(56, 'a'), {0xc2db330f, 0x6083854c, 0x99d4b5bf, 0xb6e8f29f, 0x201be699}},
        {std::string(63, 'a'), {0x03f09f5b, 0x158a7a8c, 0xdad920bd, 0xdc29b81c, 0x18a551f5}},
        {std::string(64, 'a'), {0x0098ba82, 0x4b5c1642, 0x7bd7a112, 0x2a5a442a, 0x25ec644d}},
        {std::string(119, 'a'), {0xee971065, 0xaaa017e0, 0x632a8ca6, 0xc77bb3bf, 0x8b1dfc56}},
        {std::string(1000000, 'a'), {0x34AA973C, 0xD4C4DAA4, 0xF61EEB2B, 0xDBAD2731, 0x6534016F}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sha1Digest(c.input.data(), c.input.size()), c.words) << "length " << c.input.size();
}

TEST(DefaultsFileLayout, WriterMatchesHandMadeFixtureByteForByte)
{
    const std::vector<uint8_t> fixture = Bytes(ReadFileText("data/defaults_2606.defaults"));
    ASSERT_EQ(fixture.size(), kDefaultsFileSize);
    EXPECT_EQ(BuildDefaultsFile(kWriter, FixtureDefaults()), fixture);

    DefaultsFileContents contents = ParseDefaultsFile(fixture, BuiltInDefaults());
    ASSERT_EQ(contents.check, DefaultsFileCheck::Valid);
    EXPECT_EQ(contents.defaults, FixtureDefaults());
    EXPECT_EQ(contents.writer.version, kWriter.version);
    EXPECT_EQ(contents.writer.buildDate, 20150914);
    EXPECT_EQ(contents.writer.buildRevision, 1);
}

TEST(DefaultsFileLayout, FieldsAndDigestWordsSitAtTheirOffsets)
{
    DefaultSettings defaults = BuiltInDefaults();
    defaults.timeMultiplier = 1e-6;
    SetFixedText(defaults.axisTitles[kTime], "time");
    SetFixedText(defaults.numberFormats[2], "%-.9e");
    // A negative value checks that the sign survives: it is stored as FFFFFFEB, which the cast
    // below turns back into -21.
    defaults.curveIdOptions[kImportThreshold] = -21;
    const std::vector<uint8_t> file = BuildDefaultsFile(kWriter, defaults);
    ASSERT_EQ(file.size(), 2606u);

    EXPECT_EQ(WordAt(file, 4), 21u);
    EXPECT_EQ(WordAt(file, 20), 20150914u);
    EXPECT_EQ(WordAt(file, 28), 1u);
    double multiplier = 0;
    std::memcpy(&multiplier, file.data() + 2008, 8);
    EXPECT_EQ(multiplier, 1e-6);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 2016), "time");
    EXPECT_EQ(WordAt(file, 2496), 13u);
    EXPECT_EQ(static_cast<int32_t>(WordAt(file, 2504)), -21);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 2576), "%-.9e");
    // The record at 36 takes 704 bytes and so ends at 740, where the fourth digest word lies; the
    // second font starts at 1452, right after the fifth word at 1448.
    EXPECT_EQ(std::memcmp(file.data() + 36, RecordImage(defaults.axis[kTime]).data(), 704), 0);
    EXPECT_EQ(std::memcmp(file.data() + 1452, RecordImage(defaults.fonts[kSecondFont]).data(), 232), 0);

    // The digest is taken over the image, which holds the fields without the digest words. A field
    // behind the last word therefore lies 20 bytes earlier there: the time title is at 1996
    // instead of 2016.
    const std::vector<uint8_t> image = BuildDefaultsImage(kWriter, defaults);
    ASSERT_EQ(image.size(), kDefaultsImageSize);
    const std::array<uint32_t, 5> digest = Sha1Digest(image.data(), image.size());
    const size_t offsets[5] = {16, 24, 32, 740, 1448};
    // The words are stored lowest byte first, so A9993E36 would lie in the file as 36 3E 99 A9.
    for (size_t word = 0; word < 5; ++word)
        EXPECT_EQ(WordAt(file, offsets[word]), digest[word]) << "H" << word;
}

TEST(DefaultsFileLayout, OldFormWithoutNumberFormatsKeepsBuiltInFormats)
{
    const std::vector<uint8_t> fixture = Bytes(ReadFileText("data/defaults_2516_old.defaults"));
    ASSERT_EQ(fixture.size(), kOldDefaultsFileSize);
    DefaultsFileContents contents = ParseDefaultsFile(fixture, BuiltInDefaults());
    ASSERT_EQ(contents.check, DefaultsFileCheck::Valid);
    DefaultSettings expected = FixtureDefaults();
    // These formats come from the settings passed to ParseDefaultsFile() as the second argument;
    // the other fields come from the file, as in the long form.
    SetFormats(expected, "%-.14g", "%-.7g", "%-.14g");
    EXPECT_EQ(contents.defaults, expected);
    EXPECT_EQ(contents.writer.buildDate, 20140409);
}

TEST(DefaultsFileLayout, RejectsSizesAndDigestsThatDoNotMatch)
{
    const std::vector<uint8_t> good = Bytes(ReadFileText("data/defaults_2606.defaults"));
    const std::vector<uint8_t> old = Bytes(ReadFileText("data/defaults_2516_old.defaults"));
    ASSERT_EQ(good.size(), kDefaultsFileSize);
    ASSERT_EQ(old.size(), kOldDefaultsFileSize);
    auto withDate = [](std::vector<uint8_t> bytes, uint32_t date) {
        PutWord(bytes, 20, date);
        return bytes;
    };
    // One changed bit is enough, wherever it lies: in a field, in a digest word or, as at 2605, in
    // the unused bytes behind the end of a text.
    auto flipped = [](std::vector<uint8_t> bytes, size_t offset) {
        bytes[offset] ^= 0x01;
        return bytes;
    };
    auto truncated = good;
    truncated.pop_back();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        DefaultsFileCheck check;
    };
    // In the first two cases the new date also breaks the digest, yet BadSize is expected, so the
    // size is judged first. Their dates are one day apart and fix the point where the long form
    // takes over. The empty file has no date to read and still has to give BadSize.
    const Case cases[] = {
        {"long file of an old build", withDate(good, 20140409), DefaultsFileCheck::BadSize},
        {"short file of a new build", withDate(old, 20140410), DefaultsFileCheck::BadSize},
        {"one byte short", truncated, DefaultsFileCheck::BadSize},
        {"empty", {}, DefaultsFileCheck::BadSize},
        {"one byte of an axis title", flipped(good, 2017), DefaultsFileCheck::BadDigest},
        {"the program version", flipped(good, 0), DefaultsFileCheck::BadDigest},
        {"a digest word", flipped(good, 1448), DefaultsFileCheck::BadDigest},
        {"the last number format", flipped(good, 2605), DefaultsFileCheck::BadDigest},
        {"one byte of the old form", flipped(old, 2000), DefaultsFileCheck::BadDigest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDefaultsFile(c.bytes, BuiltInDefaults()).check, c.check) << c.what;
}

TEST(DefaultsFileLayout, RejectsFieldsThatTheProgramNeverWrites)
{
    // A correct digest does not make any content acceptable: texts must end
    // within their fields and number formats must be one floating conversion.
    DefaultSettings badFormat = BuiltInDefaults();
    // BuildDefaultsFile() computes a matching digest for this text too, so the rejection comes
    // from the check of the format itself; it is reported with the same BadDigest value.
    SetFixedText(badFormat.numberFormats[0], "%s%s%n");
    EXPECT_EQ(ParseDefaultsFile(BuildDefaultsFile(kWriter, badFormat), BuiltInDefaults()).check,
              DefaultsFileCheck::BadDigest);

    // The title field is filled in the image and, 20 bytes further on, in the file, and the digest
    // of the changed image goes into the file. The digest then matches, which leaves the missing
    // terminator as the reason to reject.
    std::vector<uint8_t> image = BuildDefaultsImage(kWriter, BuiltInDefaults());
    std::memset(image.data() + 1996, 'T', 200); // the time-axis title without its NUL
    const std::array<uint32_t, 5> digest = Sha1Digest(image.data(), image.size());
    std::vector<uint8_t> file = BuildDefaultsFile(kWriter, BuiltInDefaults());
    std::memset(file.data() + 2016, 'T', 200);
    const size_t offsets[5] = {16, 24, 32, 740, 1448};
    for (size_t word = 0; word < 5; ++word)
        PutWord(file, offsets[word], digest[word]);
    EXPECT_EQ(ParseDefaultsFile(file, BuiltInDefaults()).check, DefaultsFileCheck::BadDigest);
}

TEST(DefaultsFileReading, ValidFileGivesItsDefaultsWithoutAMessage)
{
    TemporaryFolder folder;
    const std::string path = folder.write("Curvidor.defaults", ReadFileText("data/defaults_2606.defaults"));
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    std::optional<DefaultSettings> defaults = ReadDefaultsFile(path, BuiltInDefaults());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(*defaults, FixtureDefaults());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(DefaultsFileReading, MissingFileAndEmptyFileGiveNothingSilently)
{
    TemporaryFolder folder;
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    EXPECT_FALSE(ReadDefaultsFile(folder.path() + "Curvidor.defaults", BuiltInDefaults()));

    const std::string empty = folder.write("Curvidor.defaults", "");
    // ParseDefaultsFile() calls an empty file BadSize, but here it raises no message, unlike the
    // 100-byte file in the next test.
    EXPECT_FALSE(ReadDefaultsFile(empty, BuiltInDefaults()));
    EXPECT_FALSE(std::filesystem::exists(empty)) << "an empty file is deleted";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(DefaultsFileReading, DamagedFileIsReportedAndDeletedOnOkOrKeptOnCancel)
{
    std::string flipped = ReadFileText("data/defaults_2606.defaults");
    // Bit 0x20 turns the space in "time (s)", at 2016 + 4, into a zero byte. The title is then a
    // properly ended "time", so it is the digest that gives the damage away.
    flipped[2020] ^= 0x20; // one byte of the time-axis title
    const std::string formatText =
        "Incorrect format of the file \"%s\".\nThis file will be deleted and original defaults will be used.";
    const std::string sizeText =
        "Incorrect size of the file \"%s\".\nThis file will be deleted and original defaults will be used.";

    struct Case {
        const char* what;
        std::string contents;
        std::string message;
    };
    const Case cases[] = {
        {"flipped byte", flipped, formatText},
        {"wrong size", std::string(100, 'x'), sizeText},
    };
    for (const Case& c : cases) {
        for (int answer : {platform::answer::Ok, platform::answer::Cancel}) {
            // Each answer needs a folder and file of its own, since Ok removes the file.
            TemporaryFolder folder;
            const std::string path = folder.write("Curvidor.defaults", c.contents);
            ScriptedMessageBoxes boxes(answer);
            EXPECT_FALSE(ReadDefaultsFile(path, BuiltInDefaults())) << c.what;
            ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
            const platform::MessageBoxRequest& box = boxes.shown[0];
            EXPECT_EQ(box.text, platform::formatText(c.message, {path})) << c.what;
            EXPECT_EQ(box.type, platform::mb::OkCancel | platform::mb::IconExclamation);
            EXPECT_EQ(std::filesystem::exists(path), answer == platform::answer::Cancel) << c.what;
        }
    }
}

TEST(DefaultsFileWriting, DefaultsEqualToBuiltInDeleteTheFile)
{
    TemporaryFolder folder;
    const std::string path = folder.write("Curvidor.defaults", ReadFileText("data/defaults_2606.defaults"));
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    // The third argument is the settings to store, the fourth the built-in ones they are compared
    // with. With the file gone, the next ReadDefaultsFile() gives nothing and shows no message.
    WriteDefaultsFileOnExit(path, kWriter, BuiltInDefaults(), BuiltInDefaults());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(DefaultsFileWriting, ChangedDefaultsAreWrittenAndReadBack)
{
    TemporaryFolder folder;
    const std::string path = folder.path() + "Curvidor.defaults";
    DefaultSettings defaults = BuiltInDefaults();
    // One changed field is enough for the file to be written instead of deleted.
    defaults.timeMultiplier = 1000.0;
    WriteDefaultsFileOnExit(path, kWriter, defaults, BuiltInDefaults());
    EXPECT_EQ(Bytes(ReadFileText(path)), BuildDefaultsFile(kWriter, defaults));

    ScriptedMessageBoxes boxes(platform::answer::Ok);
    std::optional<DefaultSettings> read = ReadDefaultsFile(path, BuiltInDefaults());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, defaults);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(DefaultsFileWriting, UnwritableFileIsReportedAndTheOldOneStays)
{
    TemporaryFolder folder;
    // A plain file where the folder should be: nothing can be created below it.
    const std::string blocker = folder.write("blocker", "not a folder");
    // This failure does not depend on access rights, so it also occurs for a user who may write
    // everywhere.
    const std::string path = blocker + "/Curvidor.defaults";
    DefaultSettings defaults = BuiltInDefaults();
    // Must differ from the built-in 13: equal settings would lead to deleting the file, and no
    // write would be tried.
    defaults.infoFontSize = 20;
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    WriteDefaultsFileOnExit(path, kWriter, defaults, BuiltInDefaults());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "File \"" + path + "\" could not be opened for writing.\nCurvidor defaults will not be updated.");
    EXPECT_EQ(boxes.shown[0].caption, "Error while attempting to update the .DEFAULTS file");
    EXPECT_EQ(boxes.shown[0].type, platform::mb::Ok | platform::mb::IconStop);
    EXPECT_EQ(ReadFileText(blocker), "not a folder");
}
