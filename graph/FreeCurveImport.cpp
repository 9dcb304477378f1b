/*
 * Turns the text of one file into new free curves of a graph. The reader splits the text into
 * columns, which are then named and moved with the rest of the request into CreateFreeCurves.
 * Naming therefore has to come after a successful read and before the move. A refused read or a
 * lack of memory is reported in result.read.error. The two tab functions translate delimiter sets
 * for an edit field.
 */
#include "graph/FreeCurveImport.h"

#include "core/UniqueCurveName.h"
#include "graph/GraphViewState.h"
#include "platform/TextLines.h"

namespace {

constexpr size_t kDelimiterLength = 99;

// Names for curves of a file without column titles: the stem alone while no
// name equals it, then the stem or "A" followed by the next free numbers.
void makeUpNames(plotdata::PlotColumns& columns, const ImportFileRequest& request, std::string_view stem)
{
    // The views point into request.namesInUse, which outlives them. Names made in the loop are not
    // added here; the last number goes back in as `start` instead.
    const std::vector<std::string_view> inUse(request.namesInUse.begin(), request.namesInUse.end());
    const bool withFileName = request.fileNameInCurveNames;
    const std::string prefix = withFileName ? std::string(stem) : std::string("A");
    int start = withFileName ? -1 : 0;
    columns.names.clear();
    for (size_t k = 0; k < columns.curves.size(); ++k) {
        const int number = GenerateUniqueCurveName(prefix, start, static_cast<int>(k), inUse);
        // Number 0 stands for the bare prefix: stem "run" gives "run" for 0 and "run3" for 3.
        columns.names.push_back(number == 0 ? prefix : prefix + std::to_string(number));
        start = number;
    }
}

} // namespace

ImportFileResult ImportFreeCurveFile(GraphViewState& s, std::string_view text, const ImportFileRequest& request)
{
    ImportFileResult result;
    plotdata::ReadSettings settings;
    settings.requireHeader = false;
    settings.namesLine = request.headerLine;
    settings.nameDelimiters = request.nameDelimiters;
    settings.valueDelimiters = request.valueDelimiters;
    settings.skipLines = request.skipLines;
    ApplyLink(s, request.link, settings);
    FreeCurveRequest creation;
    creation.xDataset = request.link.xDataset;
    creation.mode = request.link.mode;
    result.read = plotdata::ReadPlotData(text, settings, creation.columns);
    result.points = creation.columns.points;
    // Up to here the graph has only been read, so leaving now keeps it unchanged.
    if (result.read.error != plotdata::ReadError::None)
        return result;

    const std::string stem = platform::FileStem(request.path);
    plotdata::PlotColumns& columns = creation.columns;
    if (request.headerLine) {
        if (request.fileNameInCurveNames)
            for (std::string& name : columns.names)
                name = stem + "_" + name;
    } else {
        makeUpNames(columns, request, stem);
        // Has to precede the file name prefix below, which then gives "run_Time" for stem "run"
        // and axis title "Time".
        columns.xTitle = request.axisTitle;
    }
    if (request.fileNameInXName)
        columns.xTitle = stem + "_" + columns.xTitle;

    creation.showForFreePlaces = true;
    try {
        result.created = CreateFreeCurves(s, std::move(creation));
    } catch (const std::bad_alloc&) {
        result.read.error = plotdata::ReadError::OutOfMemory;
    }
    return result;
}

std::string EscapeTabs(std::string_view delimiters)
{
    std::string text;
    for (char c : delimiters) {
        if (c == '\t')
            text += "\\t";
        else
            text += c;
    }
    return text;
}

std::string UnescapeTabs(std::string_view text)
{
    // The cut counts characters as typed, so a written \t uses two of the 99.
    text = text.substr(0, kDelimiterLength);
    std::string delimiters;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == 'T')) {
            delimiters += '\t';
            ++i;
        } else {
            delimiters += text[i];
        }
    }
    return delimiters.empty() ? std::string(" ") : delimiters;
}
