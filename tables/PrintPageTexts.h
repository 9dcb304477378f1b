#pragma once

namespace tables {

// The texts above and below every printed page of a grid: the window's title
// centred and the program's name at the right in the header, the page number
// at the left and the date and time at the right in the footer. Widths and
// places are in the page's logical units, from the left margin.
struct PrintPageTextWidths {
    double title = 0;
    double application = 0;
    double pageNumber = 0; // the widest "Page %d of %d" of the print
    double dateTime = 0;
};

// Left edges of the four texts on a page of a given width.
struct PrintPageTextPlaces {
    double title = 0;
    double application = 0;
    double pageNumber = 0;
    double dateTime = 0;
};

// The narrowest page (between the margins) on which the centred title keeps
// `gap` from the program's name and the page number keeps `gap` from the
// date. A grid narrower than this is printed on a page this wide, so that a
// table of a few columns still shows its header and footer apart.
double PrintPageTextsWidth(const PrintPageTextWidths& widths, double gap);

PrintPageTextPlaces PlacePrintPageTexts(const PrintPageTextWidths& widths, double pageWidth);

} // namespace tables
