/*
 * Fills an array from a text file in two separate passes over one tokeniser. CheckTextImport
 * counts the tokens and stops at the first that is no number, without touching an array;
 * ReadTextImport opens the file again and stores the values. The second pass ignores TokenValue's
 * verdict, so it relies on a check with the same element type having come first. In both, the
 * callback steers the scan: returning false ends it.
 */
#include "program/ArrayTextImport.h"

#include "formula/ArrayHandle.h"
#include "platform/NumberText.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace program {

namespace {

// Bytes asked for per read. It sets no limit on tokens, since ForEachToken carries an unfinished
// one over to the next read.
constexpr size_t kReadSize = 1 << 16;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads `path` through ForEachToken; none when it cannot be opened.
std::optional<TokenScan> ForEachFileToken(const std::string& path, const std::function<bool(std::string_view)>& token)
{
    platform::TextFileReader file(path);
    if (!file.opened())
        return std::nullopt;
    return ForEachToken(
        [&file](char* buffer, size_t size) -> size_t {
            const ssize_t got = file.Read(buffer, size);
            // A negative result must not reach the cast, where it would become a huge byte count;
            // it is passed on as 0, the end of the text.
            return got > 0 ? static_cast<size_t>(got) : 0;
        },
        token);
}

// A token as a message shows it: its start, with control characters (a NUL
// among them) written out.
std::string ShownToken(std::string_view token)
{
    std::string shown;
    for (const char c : token.substr(0, 50)) {
        // Where char is signed, bytes from 0x80 up would compare below 0x20 and be written out as
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Byte 0x1B gives the four characters \x1B: high half 1, low half B.
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            shown += c;
        }
    }
    return shown;
}

// The C conversions over a token that is not NUL-terminated; returns the
// characters used.
size_t ConvertInteger(const std::string& text, int32_t elementType, double& value)
{
    char* end = nullptr;
    errno = 0;
    if (elementType == 3)
        value = static_cast<double>(std::strtoul(text.c_str(), &end, 10));
    else
        value = static_cast<double>(std::strtol(text.c_str(), &end, 10));
    // Without any digits `end` stays at the start, so 0 comes back and TokenValue refuses the
    // token.
    return static_cast<size_t>(end - text.c_str());
}

size_t Convert(const std::string& text, int32_t elementType, double& value)
{
    if (elementType <= 1)
        return platform::parseDecimal(text, value);
    return ConvertInteger(text, elementType, value);
}

} // namespace

TokenScan ForEachToken(const std::function<size_t(char* buffer, size_t size)>& read,
                       const std::function<bool(std::string_view token)>& token)
{
    std::vector<char> buffer(kReadSize);
    std::string pending; // a token that runs on into the next read
    for (;;) {
        const size_t got = read(buffer.data(), buffer.size());
        if (got == 0)
            break;
        size_t begin = 0;
        for (size_t i = 0; i < got; ++i) {
            if (!IsSeparator(buffer[i]))
                continue;
            // Separators in a row give no empty token.
            if (!pending.empty() || i > begin) {
                // Tested before appending, so `pending` never grows past kMaxTokenLength.
                if (pending.size() + (i - begin) > kMaxTokenLength)
                    return TokenScan::TooLong;
                pending.append(buffer.data() + begin, i - begin);
                if (!token(pending))
                    return TokenScan::Stopped;
                pending.clear();
            }
            begin = i + 1;
        }
        // The tail waits for the next read: "12 3" followed by "4 5" gives 12, 34 and 5.
        if (pending.size() + (got - begin) > kMaxTokenLength)
            return TokenScan::TooLong;
        pending.append(buffer.data() + begin, got - begin);
    }
    // A text need not end in a separator; what is still pending then is its last token.
    return pending.empty() || token(pending) ? TokenScan::Done : TokenScan::Stopped;
}

bool TokenValue(std::string_view token, int32_t elementType, double& value)
{
    std::string text(token);
    size_t used = Convert(text, elementType, value);
    // Only the comma that stopped the conversion is replaced: "1,5" becomes "1.5", but "1,2,3"
    // becomes "1.2,3" and is refused below.
    if (used < text.size() && text[used] == ',') {
        text[used] = '.';
        // The comma read as a decimal point: integers take the whole part.
        used = platform::parseDecimal(text, value);
    }
    // Only all of it makes a decimal number: "3.5kg" is refused like "x7",
    // and so is "0x10", of which an integer conversion reads the 0.
    double whole = 0.0;
    // The second parse goes into `whole` so that `value` keeps the integer conversion: "12.7" for
    // an integer type is accepted with the value 12.
    return used > 0 && platform::parseDecimal(text, whole) == text.size();
}

TextImport CheckTextImport(const std::string& path, int32_t elementType)
{
    TextImport result;
    const std::optional<TokenScan> scan = ForEachFileToken(path, [&](std::string_view token) {
        double value = 0.0;
        if (!TokenValue(token, elementType, value)) {
            result.badToken = ShownToken(token);
            return false;
        }
        ++result.count;
        return true;
    });
    if (!scan)
        result.outcome = TextImport::Outcome::CannotOpen;
    else if (*scan == TokenScan::Stopped)
        result.outcome = TextImport::Outcome::NotANumber;
    else if (*scan == TokenScan::TooLong)
        result.outcome = TextImport::Outcome::TokenTooLong;
    else if (result.count == 0)
        result.outcome = TextImport::Outcome::Empty;
    return result;
}

bool ReadTextImport(const std::string& path, formula::ARRAYDATA& array)
{
    // An array that is not one-dimensional gets extent 0, so the first token ends the scan and
    // nothing is written.
    const int64_t extent = array.dimensionCount == 1 ? array.extents[0] : 0;
    const int64_t step = formula::ArrayDimensionStep(array, 0);
    int64_t index = 0;
    // has_value tells only whether the file was opened, so a scan stopped at the extent still
    // counts as success.
    return ForEachFileToken(path,
                            [&](std::string_view token) {
                                if (index >= extent)
                                    return false;
                                double value = 0.0;
                                TokenValue(token, array.elementType, value);
                                formula::WriteArrayElement(array, index * step, value);
                                ++index;
                                return true;
                            })
        .has_value();
}

} // namespace program
