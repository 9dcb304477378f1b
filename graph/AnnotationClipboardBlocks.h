#pragma once
// The blocks that text labels and free-form lines travel in on the
// clipboard, alone or as a group: one label (its size, record and text), one
// line (its record, vertices and outline points) and a group of both. The
// blocks may come from any process, so every reader checks each size word
// against its minimum and the bytes left before it takes anything; a block
// that fails a check gives nothing at all.
#include "core/GraphAnnotationRecords.h"
#include "core/GraphRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// One text label: the size of its window, its record and its text (lines
// joined by CR LF).
struct TextLabelBlock {
    int32_t width = 0;
    int32_t height = 0;
    LABELRECORD record;
    std::string text;
};

// The block of a label: size word (text length + 301), width, height, the
// record with its text length set, the text and a NUL.
std::vector<uint8_t> TextLabelBlockImage(const TextLabelBlock& label);
// The block of a free-form line: size word (108 + 8 (s + p) for s segments
// and p outline points), the record with its counts set, the vertices, the
// outline points.
std::vector<uint8_t> LineBlockImage(const GraphFreeLineRecord& line);

// Reads the block at the start of `data` (which may hold more after it).
// Refused: a size word below the block's minimum or beyond `data`, a text
// without its NUL inside the block, a line of no segment or with other than
// five outline points per segment, counts that do not fit the size word.
// The records come back with their texts ended and their style indices in
// their tables.
std::optional<TextLabelBlock> ReadTextLabelBlock(std::span<const uint8_t> data);
std::optional<GraphFreeLineRecord> ReadLineBlock(std::span<const uint8_t> data);

// A group of labels and lines: the reference point the positions are
// relative to, and the members in the order of their creation.
struct ObjectGroupBlock {
    int32_t referenceX = 0;
    int32_t referenceY = 0;
    std::vector<std::variant<TextLabelBlock, GraphFreeLineRecord>> items;
};

// The group's block: total size, the reference point, then per member a kind
// word (0 label, 1 line) and the member's block.
std::vector<uint8_t> ObjectGroupBlockImage(const ObjectGroupBlock& group);
// Reads a group; one member that fails its block's checks, or bytes left
// over that hold no member, refuse the whole group.
std::optional<ObjectGroupBlock> ReadObjectGroupBlock(std::span<const uint8_t> data);
