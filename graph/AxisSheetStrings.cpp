/*
 * Supplies the English texts of the margins and axis sheet and adds them to the string table on
 * the first call.
 */
#include "graph/AxisSheetStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace {

// The numbers must match the constants in axisString; 2476 to 2478 have no constant of their own
// and count on from LeftMargin.
const platform::StringEntry kAxisSheetStrings[] = {
    {2350, "Margins and axis options"},
    {2014, "Minimum value"},
    {2015, "Maximum value"},
    {2016, "Multiplier"},
    {2017,
     "Incorrect specification of tick label format.\n\nExamples of correct specifications:\n"
     "%7.3f %%  (gives 12.345 %)\n%10.2e  (gives   1.23e+01)\n%-.6g  (gives 12.345)"},
    {2018, "maximum value"},
    {2475, "Left margin"},
    {2476, "Right margin"},
    {2477, "Top margin"},
    {2478, "Bottom margin"},
    {2479, "the difference 100 % - right margin"},
    {2480, "the difference 100 % - bottom margin"},
};

} // namespace

void RegisterAxisSheetStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kAxisSheetStrings); });
}
