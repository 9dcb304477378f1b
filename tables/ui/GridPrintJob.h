#pragma once
#include <QFont>
#include <QSizeF>

#include <vector>

namespace tables {

// The page layout of one print, from OnBeginPrinting to OnEndPrinting, in
// logical units: the grid's pixels, scaled so that the grid and its margins
// fill the paper's width.
struct GridPrintJob {
    static constexpr int kHeaderLines = 2;
    static constexpr int kFooterLines = 2;
    static constexpr int kGapLines = 1;
    static constexpr int kSideMarginChars = 4;

    QFont font;
    double charWidth = 0;
    double charHeight = 0;
    QSizeF paper; // device units
    double logicalWidth = 0;
    double logicalHeight = 0;
    double pageHeight = 0;       // for the body rows
    std::vector<int> pageStarts; // the first body row of each page
};

} // namespace tables
