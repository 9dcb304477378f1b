/*
 * Works out the pixel size of a label's edit window from measured text. StartEditSize gives the
 * first size; the other functions take the larger of the present size and what the text needs, and
 * SizeForPaste uses both of them.
 */
#include "graph/LabelEditSize.h"

#include "graph/TextLabels.h"

#include <algorithm>

namespace label {

EditSize StartEditSize(const std::vector<std::string>& lines, int textHeight, const MeasureText& measure,
                       int minimumTextWidth, const EditFrame& frame)
{
    int widest = minimumTextWidth;
    for (const std::string& line : lines)
        widest = std::max(widest, measure(line));
    return {widest + frame.horizontal, textHeight + frame.vertical};
}

int HeightForNewLines(int height, int textHeight, int newLines, const EditFrame& frame)
{
    // With a frame of 4, text 32 high and one new line of 16, 52 is needed: a height of 40 grows
    // to 52, one of 60 stays.
    return std::max(height, frame.vertical + textHeight + newLines * frame.lineHeight);
}

int WidthForLine(int width, std::string_view line, const MeasureText& measure, const EditFrame& frame)
{
    return std::max(width, measure(line) + frame.horizontal);
}

EditSize SizeForPaste(EditSize size, const PasteSite& site, std::string_view pasted, const MeasureText& measure,
                      const EditFrame& frame)
{
    const std::vector<std::string> pieces = LabelLines(pasted);
    const int breaks = static_cast<int>(pieces.size()) - 1;
    // The first piece joins the text before the selection, the last one the
    // text after it; the pieces between stand alone.
    std::vector<std::string> made = pieces;
    // For a paste without breaks, front and back are the same string: b pasted between a and c is
    // measured as abc.
    made.front().insert(0, site.before);
    made.back() += site.after;
    for (const std::string& line : made)
        size.width = WidthForLine(size.width, line, measure, frame);
    // Breaks in the replaced selection make up for pasted ones: 3 pasted over 1 add two lines.
    if (breaks > site.selectedBreaks)
        size.height = HeightForNewLines(size.height, site.textHeight, breaks - site.selectedBreaks, frame);
    return size;
}

} // namespace label
