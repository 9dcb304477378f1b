#pragma once
// What the analysis and smoothing dialogs show of a curve's range: the
// "Entire curve" and axis-range boxes, the four edits of the limits and
// point numbers, the point counts beside them and the two per-graph boxes.
#include "analysis/CurveRange.h"

#include <string>

namespace analysis {

struct CurveRangeControls {
    bool enabled = false; // a curve with points to work on is chosen
    bool entireCurve = false;
    bool axisRange = false;
    bool editsEnabled = false;
    std::string xMin; // the edits' texts
    std::string xMax;
    std::string firstPoint;
    std::string lastPoint;
    std::string pointCount; // " / n" beside both point numbers
    bool timeGraph = false; // the limits are labelled "tMin =" and "tMax ="
    bool sameRange = false;
    bool closeWhenDone = false;
};

// The range part of the controls for a curve of `count` points whose
// record holds `range`; X limits are shown times the X multiplier in the X
// number format.
CurveRangeControls ShowRange(const RangeFields& range, int count, double xMultiplier, std::string_view xFormat);

} // namespace analysis
