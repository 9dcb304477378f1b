/*
 * Formats one curve as tab-separated text, and builds the file name and title that go with it.
 * PlotDataText and CurveFileText share appendPoints, so the clipboard and file forms differ only
 * in the header line.
 */
#include "graph/PlotDataWriter.h"

#include "frame/PasteMenuItems.h"
#include "platform/TextFormat.h"

namespace plotdata {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A title of tabs only would read back as no column at all.
std::string_view columnTitle(std::string_view title)
{
    return !title.empty() && title.find_first_not_of('\t') == std::string_view::npos ? std::string_view(" ") : title;
}

// x and y must each hold count values; with a count of 0 only the title line is written.
void appendPoints(const CurvePoints& curve, std::string& text)
{
    text += columnTitle(curve.xTitle);
    text += '\t';
    text += columnTitle(curve.yTitle);
    text += kLineEnd;
    // Gives 7 significant digits for single precision and 15 for double.
    const std::string_view xFormat = curve.xSingle ? "%-.6e" : "%-.14e";
    const std::string_view yFormat = curve.ySingle ? "%-.6e" : "%-.14e";
    for (size_t i = 0; i < curve.count; ++i) {
        text += platform::formatDouble(curve.x[i], xFormat);
        text += '\t';
        text += platform::formatDouble(curve.y[i], yFormat);
        text += kLineEnd;
    }
}

} // namespace

std::string PlotDataText(const CurvePoints& curve)
{
    std::string text;
    // A double takes up to 22 characters, as in -1.23456789012345e+308, so a point needs at most 2
    // * 22 + 1 tab + 2 for the line end = 47.
    text.reserve(47 * curve.count + curve.xTitle.size() + curve.yTitle.size() + 24);
    text += frame::kPlotDataHeader;
    text += kLineEnd;
    appendPoints(curve, text);
    return text;
}

std::string CurveFileText(const CurvePoints& curve)
{
    std::string text;
    text.reserve(47 * curve.count + curve.xTitle.size() + curve.yTitle.size() + 4);
    appendPoints(curve, text);
    return text;
}

std::string ProposedCurveFileName(std::string_view yTitle)
{
    std::string name(yTitle);
    for (char& c : name) {
        // Replaces one character by one: "a/b: c" becomes "a_b_ c.txt".
        if (std::string_view("\\/:?<>*|\"").find(c) != std::string_view::npos)
            c = '_';
    }
    return name + ".txt";
}

std::string TitleAtTime(std::string_view name, double time)
{
    return std::string(name) + " (t = " + platform::formatDouble(time, "%-.6g") + ")";
}

} // namespace plotdata
