#pragma once
// The text forms of one curve: plot data text for the clipboard (a header
// line, the column titles, one "X<TAB>Y" line per point, CR LF line ends)
// and the same without the header for a text file, with the name proposed
// for that file.
#include <string>
#include <string_view>

namespace plotdata {

// The points of one curve as the copy reads them; values kept in single
// precision are written with fewer digits.
struct CurvePoints {
    std::string_view xTitle;
    std::string_view yTitle;
    const double* x = nullptr;
    const double* y = nullptr;
    size_t count = 0;
    bool xSingle = false;
    bool ySingle = false;
};

// "Curvidor plot data", the titles and the points.
std::string PlotDataText(const CurvePoints& curve);
// The titles and the points, as the export writes them to a file.
std::string CurveFileText(const CurvePoints& curve);
// "%s.txt" of the ordinate title with the characters a file name cannot hold
// (\ / : ? < > * | ") replaced by underscores.
std::string ProposedCurveFileName(std::string_view yTitle);
// A curve's ordinate title at a time: "%s (t = %-.6g)".
std::string TitleAtTime(std::string_view name, double time);

} // namespace plotdata
