#pragma once
// The import of free curves from one text file: the file's columns read by
// the plot data reader with the import settings, the new curves and X
// dataset named from the column titles, the file name or made-up names, and
// created in the graph; and the delimiter sets as the import dialog shows
// and takes them.
#include "core/CurveOptions.h"
#include "graph/FreeCurveCreation.h"
#include "graph/PlotDataReader.h"

#include <string>
#include <string_view>
#include <vector>

class GraphViewState;

struct ImportFileRequest {
    std::string path;
    bool headerLine = true;
    std::string nameDelimiters = "\t";
    std::string valueDelimiters = " \t";
    int64_t skipLines = 0;
    bool fileNameInCurveNames = false;
    bool fileNameInXName = false;
    // The project's title of the graph's X axis, the name of a new X dataset
    // without a header line.
    std::string axisTitle;
    // Every curve name in use, for made-up names.
    std::vector<std::string> namesInUse;
    // The X dataset the curves join, the column use and the Y order.
    FreeCurveLink link;
};

struct ImportFileResult {
    plotdata::ReadResult read;
    FreeCurveResult created;
    int64_t points = 0;
};

// Reads `text`, the contents of the file `request.path`, into new free curves
// on a new X dataset of the graph; on a refusal the graph stays as it was.
ImportFileResult ImportFreeCurveFile(GraphViewState& s, std::string_view text, const ImportFileRequest& request);

// A delimiter set as its edit shows it: every tab written as \t.
std::string EscapeTabs(std::string_view delimiters);
// What a delimiter edit holds as a delimiter set: \t and \T become a tab,
// other backslashes stay, at most 99 characters; an empty edit gives a blank.
std::string UnescapeTabs(std::string_view text);
