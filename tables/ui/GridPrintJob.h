#pragma once
#include "tables/PrintPageTexts.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <vector>

namespace tables {

// The page layout of one print, from OnBeginPrinting to OnEndPrinting, in
// logical units: the grid's pixels, scaled so that the grid and its margins
// fill the paper's width (or the header's and footer's texts, when they need
// more room than a narrow grid).
struct GridPrintJob {
    static constexpr int kHeaderLines = 2;
    static constexpr int kFooterLines = 2;
    static constexpr int kGapLines = 1;
    static constexpr int kSideMarginChars = 4;
    static constexpr int kTextGapChars = 2; // least room between two texts of the header or footer

    QFont font;
    QFont boldFont; // header and footer
    double charWidth = 0;
    double charHeight = 0;
    QSizeF paper; // device units
    double logicalWidth = 0;
    double logicalHeight = 0;
    double pageHeight = 0;       // for the body rows
    std::vector<int> pageStarts; // the first body row of each page

    QString title;       // of the nearest window that has one
    QString application; // the program's name
    QString dateTime;    // when the print began
    PrintPageTextWidths textWidths;
};

} // namespace tables
