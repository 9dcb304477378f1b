/*
 * Puts a path behind its length, and reads it back from however many bytes have arrived, judging
 * the whole buffer afresh on each call.
 */
#include "platform/HandOffMessage.h"

#include "platform/RecordIO.h"

namespace platform {

std::vector<uint8_t> EncodeHandOffMessage(std::string_view path)
{
    RecordWriter message;
    message.writeUInt32(static_cast<uint32_t>(path.size()));
    message.writeBytes(path.data(), path.size());
    return message.take();
}

HandOffMessage ReadHandOffMessage(std::span<const uint8_t> bytes)
{
    RecordReader reader(bytes.data(), bytes.size());
    uint32_t length = 0;
    if (!reader.readUInt32(length))
        return {};
    // Decided before the path's bytes are awaited; it also bounds the allocation below.
    if (length == 0 || length > kHandOffPathLimit)
        return {HandOffRead::Refused, {}};
    // With a length of 5, 3 bytes after it mean waiting for more, and 6 mean refusal.
    if (reader.remaining() < length)
        return {};
    if (reader.remaining() > length)
        return {HandOffRead::Refused, {}};
    std::string path(length, '\0');
    reader.readBytes(path.data(), length);
    if (path.front() != '/' || path.find('\0') != std::string::npos)
        return {HandOffRead::Refused, {}};
    return {HandOffRead::Complete, std::move(path)};
}

} // namespace platform
