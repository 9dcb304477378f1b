/*
 * Turns text labels, free-form lines and groups of them into flat byte blocks and back. The
 * writers append words and record images to a vector, taking counts and sizes from the data itself
 * rather than from the record. The readers go the other way: they check the size word first, then
 * the counts inside the record against that size, and copy texts and points out after both hold. A
 * group block nests label and line blocks behind kind words, so its reader calls the two single
 * readers and steps on by the size word of the member just read.
 */
#include "graph/AnnotationClipboardBlocks.h"

#include "core/RecordFields.h"
#include "graph/CurveFormat.h"
#include "platform/RecordIO.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kLabelHeader = 12; // size word, width, height
// The text starts at byte 12 + 288 = 300, so a text of 4 characters makes a block of 300 + 4 + 1 =
// 305 bytes.
constexpr size_t kLabelTextOffset = kLabelHeader + LABELRECORD::kImageSize;
constexpr size_t kLineHeader = 4; // size word
constexpr size_t kLineDataOffset = kLineHeader + LINERECORD::kImageSize;
constexpr size_t kPairBytes = 8;
constexpr int32_t kOutlinePointsPerSegment = 5;
constexpr size_t kGroupHeader = 12; // size word, reference x and y
constexpr int32_t kGroupLabel = 0;
constexpr int32_t kGroupLine = 1;

// `count` must be at least 1, since std::clamp is undefined when its upper bound lies below its
// lower one. An index equal to `count` becomes count - 1.
void clampIndex(int32_t& index, int count)
{
    index = std::clamp(index, 0, count - 1);
}

// Checks nothing itself: the caller must know that four bytes lie at `offset`. An offset beyond
// the end would wrap the unsigned difference to a huge length.
int32_t readWord(std::span<const uint8_t> data, size_t offset)
{
    int32_t value = 0;
    platform::RecordReader in(data.data() + offset, data.size() - offset);
    in.readInt32(value);
    return value;
}

// The size word at the start of `data` when it lies between `minimum` and
// the bytes there are.
std::optional<size_t> blockSize(std::span<const uint8_t> data, size_t minimum)
{
    if (data.size() < 4)
        return std::nullopt;
    const int32_t size = readWord(data, 0);
    // The sign is tested before the casts, which would turn -1 into a huge size.
    if (size < 0 || static_cast<size_t>(size) < minimum || static_cast<size_t>(size) > data.size())
        return std::nullopt;
    return static_cast<size_t>(size);
}

template <typename Record> Record readRecordAt(std::span<const uint8_t> data, size_t offset)
{
    Record record{};
    platform::RecordReader in(data.data() + offset, Record::kImageSize);
    ReadRecord(in, record);
    return record;
}

// The vector is allocated before anything is read, so `count` must already have been checked
// against the block.
std::vector<int32_t> readInts(std::span<const uint8_t> data, size_t offset, size_t count)
{
    std::vector<int32_t> values(count);
    platform::RecordReader in(data.data() + offset, count * 4);
    for (int32_t& value : values)
        in.readInt32(value);
    return values;
}

void appendWord(std::vector<uint8_t>& block, int32_t value)
{
    platform::RecordWriter out;
    out.writeInt32(value);
    const std::vector<uint8_t> bytes = out.take();
    block.insert(block.end(), bytes.begin(), bytes.end());
}

// Overwrites four bytes in place without growing the block, which must already reach offset + 4.
void setWord(std::vector<uint8_t>& block, size_t offset, int32_t value)
{
    platform::RecordWriter out;
    out.writeInt32(value);
    const std::vector<uint8_t> bytes = out.take();
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
}

void appendRecord(std::vector<uint8_t>& block, const auto& record)
{
    const std::vector<uint8_t> image = RecordImage(record);
    block.insert(block.end(), image.begin(), image.end());
}

} // namespace

std::vector<uint8_t> TextLabelBlockImage(const TextLabelBlock& label)
{
    LABELRECORD record = label.record;
    // The length leaves out the closing NUL, while the size word below counts it.
    record.textLength = static_cast<int32_t>(label.text.size());
    std::vector<uint8_t> block;
    block.reserve(kLabelTextOffset + label.text.size() + 1);
    appendWord(block, static_cast<int32_t>(kLabelTextOffset + label.text.size() + 1));
    appendWord(block, label.width);
    appendWord(block, label.height);
    appendRecord(block, record);
    block.insert(block.end(), label.text.begin(), label.text.end());
    block.push_back(0);
    return block;
}

std::optional<TextLabelBlock> ReadTextLabelBlock(std::span<const uint8_t> data)
{
    // The smallest label has an empty text, which still needs its NUL.
    const std::optional<size_t> size = blockSize(data, kLabelTextOffset + 1);
    if (!size)
        return std::nullopt;
    TextLabelBlock label;
    label.width = readWord(data, 4);
    label.height = readWord(data, 8);
    label.record = readRecordAt<LABELRECORD>(data, kLabelHeader);
    // The length is bounded by the block's own size, not by `data`, so bytes of a following group
    // member are never taken for this text. That bound is tested before the index that looks for
    // the NUL.
    const int32_t length = label.record.textLength;
    if (length < 0 || kLabelTextOffset + static_cast<size_t>(length) + 1 > *size ||
        data[kLabelTextOffset + static_cast<size_t>(length)] != 0)
        return std::nullopt;
    // The text ends at its first NUL, as every reader of a C string sees it.
    const char* text = reinterpret_cast<const char*>(data.data() + kLabelTextOffset);
    // A length of 5 with a NUL at position 2 gives two characters, and the record's length is set
    // to 2 to match.
    label.text.assign(text, strnlen(text, static_cast<size_t>(length)));
    label.record.textLength = static_cast<int32_t>(label.text.size());
    // A face name that fills its whole field loses its last character to the NUL.
    label.record.faceName.back() = '\0';
    clampIndex(label.record.textColor, kPaletteColorCount);
    label.record.direction = std::clamp(label.record.direction, 0, 2);
    return label;
}

std::vector<uint8_t> LineBlockImage(const GraphFreeLineRecord& line)
{
    LINERECORD record = line.record;
    const size_t vertices = line.vertices.size() / 2;
    const size_t outline = line.outline.size() / 2;
    // Coordinates come in x, y pairs: 3 vertices are 6 values and 2 segments. With 10 outline
    // points the block takes 100 + 8 * 13 = 204 bytes. No vertices would give -1 segments, which
    // ReadLineBlock refuses.
    record.segments = static_cast<int32_t>(vertices) - 1;
    record.outlinePoints = static_cast<int32_t>(outline);
    record.padding = {};
    std::vector<uint8_t> block;
    block.reserve(kLineDataOffset + kPairBytes * (vertices + outline));
    appendWord(block, static_cast<int32_t>(kLineDataOffset + kPairBytes * (vertices + outline)));
    appendRecord(block, record);
    for (size_t i = 0; i < 2 * vertices; ++i)
        appendWord(block, line.vertices[i]);
    for (size_t i = 0; i < 2 * outline; ++i)
        appendWord(block, line.outline[i]);
    return block;
}

std::optional<GraphFreeLineRecord> ReadLineBlock(std::span<const uint8_t> data)
{
    const std::optional<size_t> size = blockSize(data, kLineDataOffset);
    if (!size)
        return std::nullopt;
    GraphFreeLineRecord line;
    line.record = readRecordAt<LINERECORD>(data, kLineHeader);
    // The counts are widened to 64 bits so that five times the segments and the byte total below
    // cannot overflow, whatever the record holds.
    const int64_t segments = line.record.segments;
    const int64_t outline = line.record.outlinePoints;
    if (segments < 1 || outline != kOutlinePointsPerSegment * segments ||
        static_cast<int64_t>(kLineDataOffset) + static_cast<int64_t>(kPairBytes) * (segments + 1 + outline) >
            static_cast<int64_t>(*size))
        return std::nullopt;
    const size_t vertexCount = static_cast<size_t>(segments) + 1;
    line.vertices = readInts(data, kLineDataOffset, 2 * vertexCount);
    line.outline = readInts(data, kLineDataOffset + kPairBytes * vertexCount, 2 * static_cast<size_t>(outline));
    // A line built from a block is always a visible free-form line.
    line.record.padding = {};
    line.record.kind = 0;
    line.record.visible = 1;
    // These indices select from style tables, so a foreign value is moved to the nearest entry
    // instead of refusing the line.
    clampIndex(line.record.penStyle, kLineStyleCount);
    clampIndex(line.record.penWidth, kLineWidthCount);
    clampIndex(line.record.color, kPaletteColorCount);
    return line;
}

std::vector<uint8_t> ObjectGroupBlockImage(const ObjectGroupBlock& group)
{
    std::vector<uint8_t> block;
    // Holds the place of the total size, which is known once the members are in.
    appendWord(block, 0);
    appendWord(block, group.referenceX);
    appendWord(block, group.referenceY);
    for (const auto& item : group.items) {
        const auto* label = std::get_if<TextLabelBlock>(&item);
        appendWord(block, label ? kGroupLabel : kGroupLine);
        const std::vector<uint8_t> member =
            label ? TextLabelBlockImage(*label) : LineBlockImage(std::get<GraphFreeLineRecord>(item));
        block.insert(block.end(), member.begin(), member.end());
    }
    // The total counts this size word too.
    setWord(block, 0, static_cast<int32_t>(block.size()));
    return block;
}

std::optional<ObjectGroupBlock> ReadObjectGroupBlock(std::span<const uint8_t> data)
{
    // A block of the header alone passes and gives a group without members.
    const std::optional<size_t> size = blockSize(data, kGroupHeader);
    if (!size)
        return std::nullopt;
    ObjectGroupBlock group;
    group.referenceX = readWord(data, 4);
    group.referenceY = readWord(data, 8);
    size_t offset = kGroupHeader;
    while (offset < *size) {
        if (*size - offset < 4)
            return std::nullopt;
        const int32_t kind = readWord(data, offset);
        // Cutting the span at the group's end keeps a member's size word from reaching into bytes
        // after the group.
        const std::span<const uint8_t> rest = data.subspan(offset + 4, *size - offset - 4);
        if (kind == kGroupLabel) {
            std::optional<TextLabelBlock> label = ReadTextLabelBlock(rest);
            if (!label)
                return std::nullopt;
            group.items.emplace_back(std::move(*label));
        } else {
            std::optional<GraphFreeLineRecord> line = ReadLineBlock(rest);
            if (!line)
                return std::nullopt;
            group.items.emplace_back(std::move(*line));
        }
        // The member's reader has already checked this size word against its minimum and against
        // `rest`, so the loop moves forward and cannot pass the group's end. A label of 305 bytes
        // at offset 12 puts the next kind word at 12 + 4 + 305 = 321.
        offset += 4 + static_cast<size_t>(readWord(rest, 0));
    }
    return group;
}
