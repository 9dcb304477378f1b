/*
 * Turns a stored range into the texts and flags a dialog displays, leaving the per-graph boxes at
 * their defaults for the caller to fill.
 */
#include "analysis/CurveRangeControls.h"

#include "platform/TextFormat.h"

namespace analysis {

CurveRangeControls ShowRange(const RangeFields& range, int count, double xMultiplier, std::string_view xFormat)
{
    CurveRangeControls c;
    c.enabled = true;
    c.entireCurve = range.entireCurve != 0;
    c.axisRange = range.axisRange != 0;
    // The limits can be typed only when neither box dictates them.
    c.editsEnabled = !c.entireCurve && !c.axisRange;
    c.xMin = platform::formatDouble(range.xMin * xMultiplier, xFormat);
    c.xMax = platform::formatDouble(range.xMax * xMultiplier, xFormat);
    // Stored indices count from 0 and shown numbers from 1, so index 0 reads "1".
    c.firstPoint = platform::formatText("%d", {range.firstPoint + 1});
    c.lastPoint = platform::formatText("%d", {range.lastPoint + 1});
    c.pointCount = platform::formatText(" / %d", {count});
    return c;
}

} // namespace analysis
