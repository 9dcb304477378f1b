/*
 * Turns a set of default settings into a file image and back, with the five words of a SHA-1
 * digest scattered through the bytes. One pair of visitor functions lists the fields for both
 * directions, so writing and reading share a single layout. Reading goes from the size through the
 * build date and the digest to the texts, and any failure yields no settings. A damaged file is
 * reported, and deleted if the user agrees. On exit the file is written only when the settings
 * differ from the built-in ones; otherwise it is deleted.
 */
#include "core/DefaultsFile.h"

#include "core/Sha1Digest.h"
#include "platform/FileFacts.h"
#include "platform/MessageBox.h"
#include "platform/RecordIO.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "core/RecordFields.h"
#include "core/SettingsFiles.h"

namespace {

namespace ids {
constexpr uint32_t IncorrectSize = 2791;
constexpr uint32_t IncorrectFormat = 2792;
constexpr uint32_t CannotRead = 2826;
constexpr uint32_t CannotWrite = 2832;
constexpr uint32_t CannotWriteCaption = 2833;
constexpr uint32_t CannotDelete = 2894;
} // namespace ids

const platform::StringEntry kDefaultsFileStrings[] = {
    {ids::IncorrectSize,
     "Incorrect size of the file \"%s\".\nThis file will be deleted and original defaults will be used."},
    {ids::IncorrectFormat,
     "Incorrect format of the file \"%s\".\nThis file will be deleted and original defaults will be used."},
    {ids::CannotRead, "File \"%s\" could not be opened for reading.\nOriginal defaults will be used."},
    {ids::CannotWrite, "File \"%s\" could not be opened for writing.\nCurvidor defaults will not be updated."},
    {ids::CannotWriteCaption, "Error while attempting to update the .DEFAULTS file"},
    {ids::CannotDelete, "File \"%s\" could not be deleted."},
};

// Runs before any text is loaded; the once flag makes repeated calls harmless, so every message
// path may call it.
void RegisterDefaultsFileStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kDefaultsFileStrings); });
}

// The program's message box with a text of the language in force.
int ShowDefaultsMessage(uint32_t textId, const std::string& path, unsigned type, const std::string& caption = {})
{
    RegisterDefaultsFileStrings();
    platform::MessageBoxRequest request;
    request.text = platform::formatText(platform::loadString(textId), {path});
    request.caption = caption;
    request.type = type;
    return platform::showProgramMessageBox(std::move(request));
}

// Offsets of the digest words H0..H4 in the file.
constexpr size_t kDigestWordOffsets[5] = {16, 24, 32, 740, 1448};

constexpr size_t kTime = static_cast<size_t>(AxisGraphKind::TimeFunctions);
constexpr size_t kCoordinate = static_cast<size_t>(AxisGraphKind::CoordinateFunctions);
constexpr size_t kFirstFont = static_cast<size_t>(GraphFontKind::First);
constexpr size_t kSecondFont = static_cast<size_t>(GraphFontKind::Second);
// Places of the options in DefaultSettings::curveIdOptions.
constexpr size_t kCurveIdFirst = 0, kCurveIdSecond = 1, kImportThreshold = 2;

// The items of an image after the writer's 24 bytes, in file order; the
// number formats are missing from files of builds up to 20140409.
template <typename Fields, typename Defaults> void VisitItems(Fields& f, Defaults& d, bool withNumberFormats)
{
    // Fields is a RecordFieldWriter when saving and a RecordFieldReader when loading, so this
    // order is the file layout: swapping two lines would make existing files read wrongly. It
    // deliberately differs from the member order, for instance the second font comes before the
    // first.
    f(d.axis[kTime]);
    f(d.axis[kCoordinate]);
    f(d.fonts[kSecondFont]);
    f(d.fonts[kFirstFont]);
    f(d.calcOptions);
    f(d.timeMultiplier);
    f(d.axisTitles[kTime]);
    f(d.axisTitles[kCoordinate]);
    f(d.importOptions);
    f(d.infoFontSize);
    f(d.infoPlacement);
    f(d.curveIdOptions[kImportThreshold]);
    f(d.curveIdOptions[kCurveIdFirst]);
    f(d.curveIdOptions[kCurveIdSecond]);
    // The number formats come last, so the short form is simply the long form cut off here and the
    // fields before them keep their offsets.
    if (withNumberFormats)
        f(d.numberFormats);
}

template <typename Fields, typename Writer> void VisitWriter(Fields& f, Writer& writer)
{
    for (auto& part : writer.version)
        f(part);
    f(writer.buildDate);
    f(writer.buildRevision);
}

template <size_t Size> bool Terminated(const FixedText<Size>& text)
{
    // A text that fills its field leaves no room for the zero: 30 characters in a FixedText<30>
    // are refused.
    return std::memchr(text.data(), '\0', Size) != nullptr;
}

// The axis titles and number formats as the program writes them: texts that
// end inside their fields, and number formats of one floating conversion.
bool WrittenByTheProgram(const DefaultSettings& defaults, bool withNumberFormats)
{
    for (const FixedText<200>& title : defaults.axisTitles)
        if (!Terminated(title))
            return false;
    // In the short form these fields were not read from the file; ParseDefaultsFile fills them in
    // after this check.
    if (!withNumberFormats)
        return true;
    for (const FixedText<30>& format : defaults.numberFormats)
        if (!Terminated(format) || !platform::isFloatingConversion(FixedTextView(format)))
            return false;
    return true;
}

// The file without its digest words; `bytes` has one of the two file sizes.
std::vector<uint8_t> ImageOfFile(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> image;
    image.reserve(bytes.size());
    size_t from = 0;
    for (size_t offset : kDigestWordOffsets) {
        image.insert(image.end(), bytes.begin() + from, bytes.begin() + offset);
        // Skips the four digest bytes. The pieces kept are 0-15, 20-23, 28-31, 36-739, 744-1447
        // and 1452 to the end, so the file must be at least 1452 bytes long.
        from = offset + 4;
    }
    image.insert(image.end(), bytes.begin() + from, bytes.end());
    return image;
}

// The caller guarantees that offset + 4 lies within bytes; nothing is checked here.
int32_t Int32At(std::span<const uint8_t> bytes, size_t offset)
{
    platform::RecordReader in(bytes.data() + offset, 4);
    int32_t value = 0;
    in.readInt32(value);
    return value;
}

bool DeleteFile(const std::string& path)
{
    std::error_code error;
    // False also when there was no file to remove, since remove then returns false without an
    // error.
    return std::filesystem::remove(path, error) && !error;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t size)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Fewer bytes than the size measured earlier, as when the file shrank in between, count as
    // unreadable.
    if (static_cast<size_t>(in.gcount()) != size)
        return std::nullopt;
    return bytes;
}

// Reports a damaged file; OK deletes it, Cancel keeps it.
void RejectDefaultsFile(const std::string& path, DefaultsFileCheck check)
{
    uint32_t textId = check == DefaultsFileCheck::BadSize ? ids::IncorrectSize : ids::IncorrectFormat;
    int answer = ShowDefaultsMessage(textId, path, platform::mb::OkCancel | platform::mb::IconExclamation);
    // The file stays, so the next start would report it again unless WriteDefaultsFileOnExit has
    // replaced or deleted it by then.
    if (answer != platform::answer::Ok)
        return;
    if (!DeleteFile(path))
        ShowDefaultsMessage(ids::CannotDelete, path, platform::mb::Ok | platform::mb::IconInformation);
}

} // namespace

std::vector<uint8_t> BuildDefaultsImage(const DefaultsFileWriter& writer, const DefaultSettings& defaults)
{
    platform::RecordWriter out;
    RecordFieldWriter fields(out);
    VisitWriter(fields, writer);
    // The long form is always written, so writer.buildDate must not be below
    // kFirstBuildWithNumberFormats, or ParseDefaultsFile would refuse the result.
    VisitItems(fields, defaults, true);
    return out.take();
}

std::vector<uint8_t> BuildDefaultsFile(const DefaultsFileWriter& writer, const DefaultSettings& defaults)
{
    const std::vector<uint8_t> image = BuildDefaultsImage(writer, defaults);
    const std::array<uint32_t, 5> digest = Sha1Digest(image.data(), image.size());
    platform::RecordWriter out;
    size_t from = 0;
    for (size_t word = 0; word < 5; ++word) {
        // The offsets count the digest words already inserted, so those are subtracted: 16, 24,
        // 32, 740 and 1448 in the file become 16, 20, 24, 728 and 1432 in the image.
        size_t imageOffset = kDigestWordOffsets[word] - 4 * word;
        out.writeBytes(image.data() + from, imageOffset - from);
        out.writeUInt32(digest[word]);
        from = imageOffset;
    }
    out.writeBytes(image.data() + from, image.size() - from);
    return out.take();
}

DefaultsFileContents ParseDefaultsFile(std::span<const uint8_t> bytes, const DefaultSettings& builtIn)
{
    DefaultsFileContents contents;
    if (bytes.size() != kDefaultsFileSize && bytes.size() != kOldDefaultsFileSize)
        return contents;
    const bool longForm = bytes.size() == kDefaultsFileSize;
    // The build date is at 16 in the image, but the first digest word precedes it in the file,
    // hence 20.
    const int32_t buildDate = Int32At(bytes, 20);
    // Size and build date must tell the same story: a short file from a build that writes number
    // formats is refused, as is a long file from an earlier one.
    if (longForm != (buildDate >= kFirstBuildWithNumberFormats))
        return contents;

    // From here each early return reports BadDigest, also when the digest matches but the fields
    // do not. The contents may then be partly filled, so callers must look at check first.
    contents.check = DefaultsFileCheck::BadDigest;
    const std::vector<uint8_t> image = ImageOfFile(bytes);
    const std::array<uint32_t, 5> digest = Sha1Digest(image.data(), image.size());
    for (size_t word = 0; word < 5; ++word) {
        if (static_cast<uint32_t>(Int32At(bytes, kDigestWordOffsets[word])) != digest[word])
            return contents;
    }

    platform::RecordReader in(image);
    RecordFieldReader fields(in);
    VisitWriter(fields, contents.writer);
    VisitItems(fields, contents.defaults, longForm);
    if (!fields.ok() || !WrittenByTheProgram(contents.defaults, longForm))
        return contents;
    if (!longForm) {
        std::copy(std::begin(builtIn.numberFormats), std::end(builtIn.numberFormats),
                  std::begin(contents.defaults.numberFormats));
    }
    contents.check = DefaultsFileCheck::Valid;
    return contents;
}

std::optional<DefaultSettings> ReadDefaultsFile(const std::string& path, const DefaultSettings& builtIn)
{
    const int64_t size = platform::FileSize(path);
    if (size < 0)
        return std::nullopt;
    // An empty file is removed without a message and treated as if there were none.
    if (size == 0) {
        DeleteFile(path);
        return std::nullopt;
    }
    // Tested before reading, so a file of some other size is never loaded into memory.
    if (size != static_cast<int64_t>(kDefaultsFileSize) && size != static_cast<int64_t>(kOldDefaultsFileSize)) {
        RejectDefaultsFile(path, DefaultsFileCheck::BadSize);
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path, static_cast<size_t>(size));
    if (!bytes) {
        ShowDefaultsMessage(ids::CannotRead, path, platform::mb::Ok | platform::mb::IconExclamation);
        return std::nullopt;
    }
    DefaultsFileContents contents = ParseDefaultsFile(*bytes, builtIn);
    if (contents.check != DefaultsFileCheck::Valid) {
        RejectDefaultsFile(path, contents.check);
        return std::nullopt;
    }
    return std::move(contents.defaults);
}

void WriteDefaultsFileOnExit(const std::string& path, const DefaultsFileWriter& writer,
                             const DefaultSettings& programDefaults, const DefaultSettings& builtIn)
{
    // The writer's 24 bytes do not count: equal settings mean no file at all.
    const std::vector<uint8_t> programImage = BuildDefaultsImage(writer, programDefaults);
    // Both images carry the same writer, so only the settings can make them differ.
    const std::vector<uint8_t> builtInImage = BuildDefaultsImage(writer, builtIn);
    if (programImage == builtInImage) {
        DeleteFile(path);
        return;
    }
    const std::vector<uint8_t> file = BuildDefaultsFile(writer, programDefaults);
    if (ReplaceFileContents(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size())))
        return;
    // Needed here because the caption below is loaded as an argument, before ShowDefaultsMessage
    // gets to register the texts itself.
    RegisterDefaultsFileStrings();
    ShowDefaultsMessage(ids::CannotWrite, path, platform::mb::Ok | platform::mb::IconStop,
                        platform::loadString(ids::CannotWriteCaption));
}
