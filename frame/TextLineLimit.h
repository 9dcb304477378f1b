#pragma once
// The text editors keep every line at a limited length: text inserted into a
// line keeps only what still fits, counting what the line held before.
#include <cstddef>
#include <string>
#include <string_view>

namespace frame {

constexpr size_t kMaxLineLength = 255;

struct LimitedInsertion {
    std::u16string text; // line breaks as '\n'
    bool cut = false;    // some inserted line lost its end
};

// `inserted` goes into a line between `head` characters before the insertion
// point and `tail` characters after it (the tail joins the last inserted
// line). Each inserted line keeps what fits within `limit`; the rest of that
// line is dropped. Any line break (CR LF, LF, CR, paragraph or line
// separator) ends a line.
LimitedInsertion LimitInsertedLines(std::u16string_view inserted, size_t head, size_t tail,
                                    size_t limit = kMaxLineLength);

} // namespace frame
