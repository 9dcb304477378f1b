/*
 * Puts text into fixed-size character buffers, ending it with a NUL. FormatMessageText loads and
 * formats a string, then leaves the cutting to CopyToMessageBuffer.
 */
#include "core/MessageText.h"

#include <cstring>

#include "platform/StringTable.h"

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

char* CopyToMessageBuffer(std::span<char> buffer, std::string_view text)
{
    // Without this test, size() - 1 below would wrap around to a huge length.
    if (buffer.empty())
        return buffer.data();
    size_t length = std::min(text.size(), buffer.size() - 1);
    // With "é" (two bytes) and a two-byte buffer, length goes from 1 to 0.
    if (length < text.size()) {
        // Step back to the first byte of the character that would be split.
        while (length > 0 && isContinuationByte(text[length]))
            --length;
    }
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return buffer.data();
}

char* FormatMessageText(std::span<char> buffer, uint32_t id, std::initializer_list<platform::FormatArgument> arguments)
{
    std::string text = platform::loadString(id);
    if (arguments.size() == 0)
        return CopyToMessageBuffer(buffer, text);
    return CopyToMessageBuffer(buffer, platform::formatText(text, arguments));
}
