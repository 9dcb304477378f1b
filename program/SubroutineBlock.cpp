/*
 * Turns subroutines into one flat byte block and back. The writer appends the count and then the
 * fields of each subroutine in a fixed order, and the reader takes them in that same order, so a
 * change to one side needs the same change to the other. A failed check in the reader returns
 * nullopt and drops what had been read so far.
 */
#include "program/SubroutineBlock.h"

#include "core/EqDataRecord.h"
#include "core/RecordFields.h"
#include "platform/RecordIO.h"

#include <algorithm>
#include <cstring>

namespace program {

namespace {

constexpr int32_t kMostFormals = 20;

void AppendInt32(std::vector<uint8_t>& block, int32_t value)
{
    // The least significant byte goes first on any machine: 258 becomes 02 01 00 00.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back(static_cast<uint8_t>(bits >> shift));
}

void AppendText(std::vector<uint8_t>& block, const std::string& text)
{
    // A text ends at its first NUL, in the block as in the program.
    const std::string_view shown(text.c_str());
    block.insert(block.end(), shown.begin(), shown.end());
    block.push_back(0);
}

bool ReadText(platform::RecordReader& in, const uint8_t* data, std::string& text)
{
    // `data` must be the start of the buffer the reader was made from, since the reader's offset
    // is added to it. The skip below takes the NUL too.
    const uint8_t* start = data + in.offset();
    const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, in.remaining()));
    if (!nul)
        return false;
    text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(nul - start));
    return in.skip(text.size() + 1);
}

template <size_t N> void EndText(FixedText<N>& text)
{
    // A fixed text read from a block may fill its array without a NUL; ending it here keeps later
    // use as a C string inside the array.
    text.back() = '\0';
}

} // namespace

std::vector<uint8_t> WriteSubroutineBlock(std::span<const CopiedSubroutine> subroutines)
{
    std::vector<uint8_t> block;
    AppendInt32(block, static_cast<int32_t>(subroutines.size()));
    for (const CopiedSubroutine& s : subroutines) {
        const std::vector<uint8_t> image = RecordImage(RecordFromEqData(s.equation));
        block.insert(block.end(), image.begin(), image.end());
        AppendText(block, s.text);
        AppendInt32(block, s.arguments.count);
        block.insert(block.end(), s.arguments.signatures.begin(), s.arguments.signatures.end());
        AppendText(block, s.arguments.description);
        AppendText(block, s.arguments.formalList);
    }
    return block;
}

std::optional<std::vector<CopiedSubroutine>> ReadSubroutineBlock(std::span<const uint8_t> block)
{
    platform::RecordReader in(block.data(), block.size());
    int32_t count = 0;
    if (!in.readInt32(count) || count < 0)
        return std::nullopt;
    // Nothing is reserved from the count, which is still unproved. The size check in the loop
    // stops a count larger than the data: beyond the image it asks for 4 bytes of parameter count,
    // 20 signature bytes and the NULs of three empty texts.
    std::vector<CopiedSubroutine> subroutines;
    for (int32_t i = 0; i < count; ++i) {
        // Each record takes at least its image and its fixed fields.
        if (in.remaining() < EqDataRecord::kImageSize + 4 + 20 + 3)
            return std::nullopt;
        EqDataRecord record;
        if (!ReadRecord(in, record))
            return std::nullopt;
        EndText(record.name);
        EndText(record.message);
        for (EqDataRecord::Parameter& local : record.locals)
            EndText(local.name);
        CopiedSubroutine s;
        s.equation = EqDataFromRecord(record);
        if (!ReadText(in, block.data(), s.text) || !in.readInt32(s.arguments.count) ||
            !in.readBytes(s.arguments.signatures.data(), s.arguments.signatures.size()) ||
            !ReadText(in, block.data(), s.arguments.description) || !ReadText(in, block.data(), s.arguments.formalList))
            return std::nullopt;
        if (s.arguments.count < 0 || s.arguments.count > kMostFormals)
            return std::nullopt;
        subroutines.push_back(std::move(s));
    }
    if (in.remaining() != 0)
        return std::nullopt;
    return subroutines;
}

} // namespace program
