#include "program/ArrayTextImport.h"

#include "formula/ArrayHandle.h"
#include "platform/NumberText.h"
#include "platform/RegularFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace program {

namespace {

constexpr size_t kReadSize = 1 << 16;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads `path` through ForEachToken; false when it cannot be opened.
bool ForEachFileToken(const std::string& path, const std::function<bool(std::string_view)>& token, bool& stopped)
{
    const int fd = platform::OpenRegularFile(path);
    if (fd < 0)
        return false;
    stopped = !ForEachToken(
        [fd](char* buffer, size_t size) -> size_t {
            for (;;) {
                const ssize_t got = ::read(fd, buffer, size);
                if (got >= 0)
                    return static_cast<size_t>(got);
                if (errno != EINTR)
                    return 0;
            }
        },
        token);
    ::close(fd);
    return true;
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
    return static_cast<size_t>(end - text.c_str());
}

size_t Convert(const std::string& text, int32_t elementType, double& value)
{
    if (elementType <= 1)
        return platform::parseDouble(text, value);
    return ConvertInteger(text, elementType, value);
}

} // namespace

bool ForEachToken(const std::function<size_t(char* buffer, size_t size)>& read,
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
            if (!pending.empty() || i > begin) {
                pending.append(buffer.data() + begin, i - begin);
                if (!token(pending))
                    return false;
                pending.clear();
            }
            begin = i + 1;
        }
        pending.append(buffer.data() + begin, got - begin);
    }
    return pending.empty() || token(pending);
}

bool TokenValue(std::string_view token, int32_t elementType, double& value)
{
    std::string text(token);
    const size_t used = Convert(text, elementType, value);
    if (used < text.size() && text[used] == ',') {
        text[used] = '.';
        // The comma read as a decimal point: integers take the whole part.
        platform::parseDouble(text, value);
        return true;
    }
    return used > 0;
}

TextImport CheckTextImport(const std::string& path, int32_t elementType)
{
    TextImport result;
    bool stopped = false;
    const bool opened = ForEachFileToken(
        path,
        [&](std::string_view token) {
            double value = 0.0;
            if (!TokenValue(token, elementType, value)) {
                result.badToken = std::string(token.substr(0, 50));
                return false;
            }
            ++result.count;
            return true;
        },
        stopped);
    if (!opened)
        result.outcome = TextImport::Outcome::CannotOpen;
    else if (stopped)
        result.outcome = TextImport::Outcome::NotANumber;
    else if (result.count == 0)
        result.outcome = TextImport::Outcome::Empty;
    return result;
}

bool ReadTextImport(const std::string& path, formula::ARRAYDATA& array)
{
    const int64_t extent = array.dimensionCount == 1 ? array.extents[0] : 0;
    const int64_t step = formula::ArrayDimensionStep(array, 0);
    int64_t index = 0;
    bool stopped = false;
    return ForEachFileToken(
        path,
        [&](std::string_view token) {
            if (index >= extent)
                return false;
            double value = 0.0;
            TokenValue(token, array.elementType, value);
            formula::WriteArrayElement(array, index * step, value);
            ++index;
            return true;
        },
        stopped);
}

} // namespace program
