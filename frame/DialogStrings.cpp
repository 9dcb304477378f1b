/*
 * Supplies the English texts of the shared dialogs and the options sheet and hands them to the
 * string table in one batch. Each entry pairs a number with its text, and the constants in the
 * header's ids namespace repeat many of these numbers, so both places have to agree.
 */
#include "frame/DialogStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace frame {

namespace {

// Texts with % placeholders are format patterns, so the number, order and type of the placeholders
// must fit the values callers pass. Entries 2363 and 2364 differ only in their first letter,
// because the second is used as a bound.
const platform::StringEntry kDialogStrings[] = {
    {2863, "Reset window dimensions"},
    {2411, "A line can not be longer than %d characters."},
    {2019, "Cancel"},
    {2020, "Apply"},
    {2827, "X axis tick label font"},
    {2828, "Y axis tick label font"},
    {2829, "Legend options"},
    {2830, "Text label options"},
    {2359, "Time multiplier"},
    {2360, "X axis multiplier"},
    {2361, "Y axis multiplier"},
    {2362, "Slider lower limit"},
    {2363, "Slider upper limit"},
    {2364, "slider upper limit"},
    {2352, "Current time"},
    {2556, "Axis multiplier is too large: axis limits must be between -1e150 and 1e150."},
    {2640, "Time multiplier is too large: time slider limits must be between -1e150 and 1e150."},
    {2644, "Time multiplier is too large: the current time must be between -1e150 and 1e150."},
    {2643, "The values of those limits corresponding to the entered multiplier are %-.14g and %-.14g."},
    {2645, "The value of the current time corresponding to the entered multiplier is %-.14g."},
    {2469, "Current slider animation time"},
    {2470, "Minimum slider animation time"},
    {2471, "Maximum slider animation time"},
    {2472, "Slider position update interval"},
    {2473, "minimum slider animation time"},
    {2474, "maximum slider animation time"},
    {2516, "Increment of current time"},
    {2834, "Graph No. %d (\"%s\")"},
    {2835, "The time multiplier will not be applied to existing graphs."},
    {2836, "The X axis multiplier will not be applied to existing x-graphs."},
    {2898, "Always"},
    {2899, "When < 1e-4  or  >= 1e%d"},
};

} // namespace

void RegisterDialogStrings()
{
    // The flag is static so that all calls share it: the first one adds the table, later ones do
    // nothing.
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kDialogStrings); });
}

} // namespace frame
