/*
 * Converts function declarations to a flat byte block and back. Fields have no tags, so
 * ReadDllFunctionBlock must take them in exactly the order WriteDllFunctionBlock puts them. Reader
 * moves its position on only after a successful read, and the first failed check gives up the
 * whole block, never a partial list.
 */
#include "program/DllFunctionBlock.h"

#include <algorithm>
#include <cstring>

namespace program {

namespace {

// The smallest declaration: three empty texts and the count.
constexpr size_t kSmallestEntry = 3 + 4;

void PutInt32(std::vector<uint8_t>& out, int32_t value)
{
    // Shifting an unsigned value puts the lowest byte first on any host: 258 is written as 02 01
    // 00 00.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

class Reader {
public:
    explicit Reader(std::span<const uint8_t> block)
        : m_block(block)
    {
    }
    bool Int32(int32_t& value)
    {
        // m_at never passes the block's size, so this subtraction cannot wrap.
        if (m_block.size() - m_at < 4)
            return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(m_block[m_at + i]) << (8 * i);
        value = static_cast<int32_t>(bits);
        m_at += 4;
        return true;
    }
    // A text that ends in a NUL inside the block, at most `limit` long.
    bool Text(std::string& text, size_t limit)
    {
        const auto begin = m_block.begin() + static_cast<std::ptrdiff_t>(m_at);
        const auto end = std::find(begin, m_block.end(), uint8_t{0});
        // Also covers a block with no bytes left, where `begin` could not be dereferenced below.
        if (end == m_block.end())
            return false;
        const size_t length = static_cast<size_t>(end - begin);
        if (length > limit)
            return false;
        text.assign(reinterpret_cast<const char*>(&*begin), length);
        // Steps over the NUL too, which `limit` does not count.
        m_at += length + 1;
        return true;
    }
    size_t left() const { return m_block.size() - m_at; }

private:
    std::span<const uint8_t> m_block;
    size_t m_at = 0;
};

} // namespace

std::vector<uint8_t> WriteDllFunctionBlock(std::span<const DllDeclaration> declarations)
{
    std::vector<uint8_t> out;
    PutInt32(out, static_cast<int32_t>(declarations.size()));
    for (const DllDeclaration& d : declarations) {
        for (const std::string* text : {&d.path, &d.exportName, &d.programName}) {
            out.insert(out.end(), text->begin(), text->end());
            out.push_back(0);
        }
        PutInt32(out, d.argumentCount);
    }
    return out;
}

std::optional<std::vector<DllDeclaration>> ReadDllFunctionBlock(std::span<const uint8_t> block)
{
    Reader reader(block);
    int32_t count = 0;
    // The count is tested against the bytes left before the vector is sized: 14 bytes can hold at
    // most 2 declarations, so a huge count never leads to a huge allocation.
    if (!reader.Int32(count) || count < 0 || static_cast<size_t>(count) > reader.left() / kSmallestEntry)
        return std::nullopt;
    std::vector<DllDeclaration> declarations(static_cast<size_t>(count));
    for (DllDeclaration& d : declarations) {
        if (!reader.Text(d.path, kMaxDllPathLength) || !reader.Text(d.exportName, kMaxDllExportLength) ||
            !reader.Text(d.programName, kMaxDllProgramNameLength) || !reader.Int32(d.argumentCount))
            return std::nullopt;
        if (d.argumentCount < -kMaxDllArgumentCount || d.argumentCount > kMaxDllArgumentCount)
            return std::nullopt;
    }
    if (reader.left() != 0)
        return std::nullopt;
    return declarations;
}

} // namespace program
