/*
 * Splits one line of program text into coloured blocks in a single pass from left to right.
 * ColourLine cuts the line into words and single other characters, classes each word, and lets Add
 * merge neighbours of equal colour. Nothing is carried from one line to the next.
 */
#include "program/CodeColouring.h"

namespace program {

namespace {

bool IsWordCharacter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool IsDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char16_t c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsKeyword(std::u16string_view word)
{
    return word == u"if" || word == u"while" || word == u"else";
}

// "0x" and one or more hexadecimal digits, or a decimal digit followed by
// digits, signs, points and exponent letters.
bool IsNumber(std::u16string_view word)
{
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x')) {
        for (char16_t c : word.substr(2))
            if (!IsHexDigit(c))
                return false;
        return true;
    }
    if (word.empty() || !IsDigit(word[0]))
        return false;
    // Signs never arrive here from ColourLine, as they are not word characters: "1e-5" is split
    // into the number "1e", a normal '-' and the number "5".
    for (char16_t c : word.substr(1))
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.' && c != 'E' && c != 'e')
            return false;
    return true;
}

void Add(std::vector<ColourBlock>& blocks, size_t start, CodeColour colour)
{
    // A block stores only its start, so extending one needs no change: "if 10" gives Keyword at 0,
    // Normal at 2 and Number at 3.
    if (blocks.empty() || blocks.back().colour != colour)
        blocks.push_back({static_cast<int>(start), colour});
}

} // namespace

std::vector<ColourBlock> ColourLine(std::u16string_view line)
{
    std::vector<ColourBlock> blocks;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            Add(blocks, i, CodeColour::Comment);
            return blocks;
        }
        if (!IsWordCharacter(line[i])) {
            Add(blocks, i, CodeColour::Normal);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < line.size() && IsWordCharacter(line[end]))
            ++end;
        const std::u16string_view word = line.substr(i, end - i);
        CodeColour colour = IsKeyword(word) ? CodeColour::Keyword
            : IsNumber(word)                ? CodeColour::Number
                                            : CodeColour::Normal;
        Add(blocks, i, colour);
        i = end;
    }
    return blocks;
}

} // namespace program
