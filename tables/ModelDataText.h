#pragma once
// What the writer and the readers of model data text files share: the
// cells of a line, how a cell is written and read, the names of the files
// and folders, the time that a profile file's name carries and the order of
// profile files.
//
// Files hold one table each: a header line (the argument's title, then the
// function names) and one line per stored time or grid node, cells
// separated by one TAB, every line ended by CR LF.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct MODELRECORD;

namespace modeldata {

// The longest line a reader takes, without its line end.
constexpr size_t kMaxLineLength = 49999;
// A cell that is no number is quoted in the message up to this length.
constexpr size_t kQuotedCellLength = 50;
// Titles of the time and coordinate axes a header may set.
constexpr size_t kMaxTitleLength = 199;

constexpr const char* kLineEnd = "\r\n";

// Writes `value` as a cell: "%-.6e" for data the store keeps in single
// precision, else "%-.14e"; three-digit exponents, and "1.#INF..." for
// values that are not finite.
void AppendCell(std::string& line, double value, bool single);
// A title or name as a header cell: an empty one, or one of TABs only,
// becomes a single blank, so that every column keeps its cell.
std::string HeaderCell(std::string_view name);

// Reads a cell as a decimal number (exponents after e, E, d or D; a comma
// where the number stops is its decimal point); a function column also
// takes the suffixes "#INF", "#IND" and "#QNAN". Returns the characters read
// before the conversion stopped: the cell is a number when that is its
// whole length.
size_t ReadCell(std::string_view cell, bool functionColumn, double& value);

// ---- Names of files and folders.
// A time as file names carry it: "%21.13e".
std::string TimeInName(double t);
// A layer's name as part of a file or folder name: it names no other
// folder (every slash becomes "_"), and "", "." and ".." are not left as they are.
std::string PathComponent(std::string_view name);
// The names the layers' files and folders take, by record (entry 0, record
// 0's, stays empty): each layer's name as it is shown, its stored name used
// as a format with the layer's number ("%02d" gives "01" for layer 1), fit
// for a path; a name an earlier layer took gets the layer's number added,
// so that no layer's files replace another's.
std::vector<std::string> LayerFileNames(const MODELRECORD& model);
// The subfolders of the layers of the current model, in layer order: the
// ones named as LayerFileNames names the layers, when every layer has one,
// else `folders` as they are. `layerNames` as LayerFileNames gives them;
// `folders` end with "/".
std::vector<std::string> LayerFolders(std::vector<std::string> folders, const std::vector<std::string>& layerNames);
// The profile file of one time in a multi-file export: "x_t=<time>.txt"
// for record 0, "x_<layer>_t=<time>.txt" for a layer (`layer` as
// LayerFileNames gives it). `folder` ends with "/".
std::string ProfileFileName(const std::string& folder, const std::string* layer, double t);
// The default name of a single profile file: "x_t=<time>.txt", or "x.txt" without a time.
std::string DefaultProfileFileName(const double* t);
// The prefix of the files of every stored time: "<folder>x_t", or, in a
// layer's subfolder "<folder><layer>/", "<folder><layer>/x_<layer>_t".
std::string TimeSeriesPrefix(const std::string& folder, const std::string* layer);
// The file of time index i: "<prefix><i>=<time>.txt".
std::string TimeSeriesFileName(const std::string& prefix, int index, double t);

// What a folder browser's choice names as a folder: a chosen file stands
// for the folder that holds it; the result ends with "/".
std::string ChosenFolder(const std::string& chosen);

// ---- Reading a profile file's name.
// The time a name carries: the text after its last "=" (the last non-empty
// piece between "=" signs), read as a cell of the first column. False when
// that text is not exactly a number.
bool TimeFromFileName(std::string_view path, double& t);

// The order of profile files: by the numbers their time texts give, or,
// when either is not exactly a number (a comma not taken here), by name
// without regard to case. -1, 0 or 1.
int CompareTimeFileNames(std::string_view a, std::string_view b);
// Sorts `paths` by CompareTimeFileNames; each name is read once.
void SortTimeFileNames(std::vector<std::string>& paths);

} // namespace modeldata
