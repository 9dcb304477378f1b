#include "tables/PrintPageTexts.h"

#include <algorithm>

namespace tables {

double PrintPageTextsWidth(const PrintPageTextWidths& widths, double gap)
{
    // The centred title ends at (width + title) / 2, which must stay `gap`
    // left of the program's name.
    const double header = widths.title + 2 * (gap + widths.application);
    const double footer = widths.pageNumber + gap + widths.dateTime;
    return std::max(header, footer);
}

PrintPageTextPlaces PlacePrintPageTexts(const PrintPageTextWidths& widths, double pageWidth)
{
    PrintPageTextPlaces places;
    places.title = (pageWidth - widths.title) / 2;
    places.application = pageWidth - widths.application;
    places.pageNumber = 0;
    places.dateTime = pageWidth - widths.dateTime;
    return places;
}

} // namespace tables
