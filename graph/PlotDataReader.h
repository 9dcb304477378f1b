#pragma once
// The one reader of columns of numbers that the paste of plot data text and
// the import of free curves from text files share: lines cut into fields at
// runs of delimiter characters, a names line, then one point per line with
// the X value (mode 0) or an ignored first column (mode 1) before the curve
// columns, or curve columns only (mode 2). Lines may end with CR LF, LF or a
// lone CR.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plotdata {

// Longest line that is read; a longer one refuses the whole text.
constexpr size_t kMaxLineLength = 50000;
// A field that is no number is quoted in the message up to this length.
constexpr size_t kQuotedFieldLength = 50;

enum class ColumnMode : int32_t {
    XAndCurves = 0, // column 1 holds the X values
    SkipFirst = 1,  // column 1 is not read
    AllCurves = 2,  // every column is a curve
};

struct ReadSettings {
    ColumnMode mode = ColumnMode::XAndCurves;
    // +1 ascending, -1 descending, 0 found from the X values (mode 0).
    int32_t direction = 0;
    std::string nameDelimiters = "\t";
    std::string valueDelimiters = " \t";
    // Paste: the first non-empty line must be the plot data header.
    bool requireHeader = true;
    // Import: lines at the start skipped unread; before the first counted
    // line a plot data header line is passed over.
    int64_t skipLines = 0;
    // The first counted line names the columns; without it the first line
    // already holds values and the names are left empty for the caller.
    bool namesLine = true;
    // Modes 1 and 2: the number of values of the X dataset the curves go to;
    // exactly that many points must be read.
    int64_t xDatasetSize = -1;
};

enum class ReadError {
    None,
    NotPlotData,   // the text does not begin with the plot data header
    LineTooLong,   // a line beyond kMaxLineLength
    NotANumber,    // a field that is no number, quoted in `field`
    NonNumeric,    // the same, when the unreadable part begins late in the field
    Unsorted,      // mode 0: an X value against the order direction
    NoData,        // no curve column, or no value line
    ShortLine,     // a value line with fewer fields than curves
    TooManyPoints, // modes 1 and 2: more points than the X dataset has values
    TooFewPoints,  // modes 1 and 2: fewer points
    NulCharacter,  // a zero byte in line `line`
    OutOfMemory,
};

struct PlotColumns {
    std::string xTitle;             // empty without a names line
    std::vector<std::string> names; // one per curve, empty without a names line
    std::vector<double> x;          // mode 0: one per point
    std::vector<std::vector<double>> curves;
    int64_t points = 0;
    int32_t direction = 0; // as found or given; 0 when every X value was equal
};

struct ReadResult {
    ReadError error = ReadError::None;
    std::string field; // the unreadable field, cut to kQuotedFieldLength
    int64_t line = 0;  // the line of a zero byte, counted from 1
};

// Reads `text` into `columns`. On an error `columns` holds what was read so
// far and must be dropped.
ReadResult ReadPlotData(std::string_view text, const ReadSettings& settings, PlotColumns& columns);

// Reverses the X values and every curve of columns read in descending order,
// so that X ascends.
void MakeAscending(PlotColumns& columns);

} // namespace plotdata
