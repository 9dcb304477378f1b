/*
 * Shortens inserted text line by line: the text is split at its breaks, each piece is cut to the
 * room its line has left, and the pieces are joined again with '\n'. The pieces are views into the
 * caller's text, which must outlive them.
 */
#include "frame/TextLineLimit.h"

#include <vector>

namespace frame {

namespace {

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

std::vector<std::u16string_view> splitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is one break; without this skip it would add an empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Also runs for empty text and after a final break, so the list is never empty.
    lines.push_back(text.substr(start));
    return lines;
}

size_t room(size_t limit, size_t used)
{
    // The sizes are unsigned: 260 used of 255 would wrap to a huge room.
    return used >= limit ? 0 : limit - used;
}

} // namespace

LimitedInsertion LimitInsertedLines(std::u16string_view inserted, size_t head, size_t tail, size_t limit)
{
    LimitedInsertion result;
    const std::vector<std::u16string_view> lines = splitLines(inserted);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A single line is first and last at once: head 100 and tail 150 leave 5 of 255.
        size_t used = 0;
        if (i == 0)
            used += head;
        if (i + 1 == lines.size())
            used += tail;
        const size_t fits = room(limit, used);
        std::u16string_view line = lines[i];
        if (line.size() > fits) {
            line = line.substr(0, fits);
            result.cut = true;
        }
        if (i > 0)
            result.text += u'\n';
        result.text += line;
    }
    return result;
}

} // namespace frame
