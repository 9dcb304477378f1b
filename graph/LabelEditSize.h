#pragma once
// How a text label's window grows while the user edits it, without windows.
// It never shrinks while edited: editing starts at the text's size, at least
// eight letters wide; Enter makes room for the new line before the line
// break goes in; typing widens it to the line that holds the caret; a paste
// makes room for the pasted text before it goes in. The caller measures text
// in the label's font, tabs expanded, and tells the height its edit lays the
// text out in: a line with letters of a fallback font may be taller than
// one of the label's font.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace label {

// The pixels of the edit window beside its text.
struct EditFrame {
    int lineHeight = 1; // of a new, empty line
    int horizontal = 0; // window width less the widest line's width
    int vertical = 0;   // window height less the lines' height
};

struct EditSize {
    int width = 0;
    int height = 0;
    bool operator==(const EditSize&) const = default;
};

using MeasureText = std::function<int(std::string_view)>;

// The size when editing starts: that of the `lines`, laid out `textHeight`
// high, the text at least `minimumTextWidth` wide.
EditSize StartEditSize(const std::vector<std::string>& lines, int textHeight, const MeasureText& measure,
                       int minimumTextWidth, const EditFrame& frame);

// The height that leaves room for `newLines` more lines below a text laid
// out `textHeight` high: `height` while they fit, else just high enough.
// With no new lines it shows every line of the text.
int HeightForNewLines(int height, int textHeight, int newLines, const EditFrame& frame);

// The width that shows `line` (the caret's) whole; never less than `width`.
int WidthForLine(int width, std::string_view line, const MeasureText& measure, const EditFrame& frame);

// Where pasted text goes: it replaces the selection, which spans
// `selectedBreaks` line breaks, in a text laid out `textHeight` high.
struct PasteSite {
    std::string before; // the text before the selection on its first line
    std::string after;  // the text after the selection on its last line
    int selectedBreaks = 0;
    int textHeight = 0;
};

// The size that shows `pasted` (lines ended by CR LF or LF) at `site`: as
// wide as the longest line the paste makes, with room for the lines it adds.
EditSize SizeForPaste(EditSize size, const PasteSite& site, std::string_view pasted, const MeasureText& measure,
                      const EditFrame& frame);

} // namespace label
