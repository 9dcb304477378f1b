#pragma once
// The colouring of program text, line by line: comments from "//" to the end
// of the line, the key words if, while and else, and numbers. A word is a
// run of letters, digits, '_' and '.'.
#include <string_view>
#include <vector>

namespace program {

enum class CodeColour { Normal, Keyword, Comment, Number };

struct ColourBlock {
    int start = 0; // the first character of the block
    CodeColour colour = CodeColour::Normal;
};

// The blocks of one line in order; each runs to the next block's start or to
// the end of the line. Adjacent blocks differ in colour.
std::vector<ColourBlock> ColourLine(std::u16string_view line);

} // namespace program
