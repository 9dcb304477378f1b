/*
 * Supplies the built-in English wording of the time-limits and precision dialogs, as one constant
 * table that pairs text identifiers with strings. A single registration function hands the whole
 * table to the platform's string table, and other code then asks for a text by its number through
 * platform::loadString. Registration therefore belongs before the first lookup: the
 * TimingDialogLogic constructor and WorkingPrecision::EntryNames both see to it themselves, in
 * whichever order they run.
 */
#include "frame/TimeLimitsStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace frame {

namespace {

using namespace timeLimitsString;

// The placeholders are a contract with the code that formats a text, so a reworded text must keep
// their number, order and type. WorkingPrecision::EntryNames, for example, fills CoordinateEntry
// with the record index, so record 0 reads "Coordinate values of layer No. 0". Three texts quote
// the label of check box 1183 and have to change along with it.
const platform::StringEntry kTimeLimitsStrings[] = {
    {CoordinateEntry, "Coordinate values of layer No. %d"},
    {ChangePrecision, "Change precision"},
    {PrecisionCaption, "Precision of f(x,t) functions values"},
    {PrecisionChangeButton, "Change the precision of the selected function"},
    {CurrentTimeLabel, "Current simulation time:"},
    {InitialTimeLabel, "Initial simulation time:"},
    {StartButton, "Start simulation"},
    {StopButton, "Stop simulation"},
    {MinimumTimeName, "Minimum visible time"},
    {NextTimeName, "Time of next f(t) point"},
    {CurrentPointName, "Time of currently computed f(t) point"},
    {FinalTimeName, "Final time"},
    {InitialTimeName, "Initial simulation time"},
    {MinimumTimeBound, "minimum visible time"},
    {ResetComputeTime, "Do you want to reset computation time to zero?"},
    {Attention, "Attention!"},
    {DeleteAll, "Do you want to delete all model data?"},
    {FirstTimeKept,
     "Deleting the data corresponding to the initial time is not allowed. In order to be able to delete the first "
     "time value, uncheck the checkbox \"Don't delete model data corresponding to the initial time\"."},
    {DeleteAllButFirst,
     "Do you want to delete all model data (excluding the data corresponding to the first time value)? \n\n[In "
     "order to be able to delete the first time value, uncheck the checkbox \"Don't delete model data "
     "corresponding to the initial time\".]"},
    {PrecisionBeyond4GB,
     "After changing the precision, the amount of data would be %lu MB. Since this is a 32-bit application, it can "
     "not operate with more than 4 GB of data. The precision of function values will not be changed."},
    {PrecisionNear2GB,
     "After changing the precision, the amount of data would be %lu MB. When the amount of data is close to 2 GB or "
     "more than 2 GB, this program may crash. Change the precision anyway?"},
    {PrecisionLowMemory,
     "After changing precision of function values, the amount of available physical memory can become less than 10 "
     "MB. Then this program can become unstable or its operation can slow down significantly. Do you want to change "
     "the precision of function values?"},
    {PrecisionProgress, "Precision of function values is changed... (%d %%%%)"},
    {PrecisionOutOfMemory,
     "Out of memory. The precision of the function values that were not converted yet has not been changed."},
    {NextBelowStored,
     "The first time value corresponding to computed function values is less than the greatest time value than was "
     "previously used. All model data corresponding to times that are between those two values will be lost. Do you "
     "want to continue?"},
    {MinimumAboveFirstKept,
     "The new minimum visible time is greater than the time corresponding to the first point in time function "
     "graphs. But deletion of the first point is not allowed. In order to be able to delete the first time value, "
     "uncheck the checkbox \"Don't delete model data corresponding to the initial time\"."},
    {MinimumAboveFirst,
     "The new minimum visible time is greater than the time corresponding to the first point in time function "
     "graphs. All model data corresponding to earlier times will be lost. Do you want to continue?"},
    {MemoryVerySmall,
     "The amount of available physical memory is very small. If the computation is continued, this program may "
     "crash. Do you want to continue simulation?"},
    {DataNear2GB,
     "The amount of data is close to 2 GB. When the amount of data approaches 2 GB, the program can become unstable "
     "(it may crash). Do you want to continue simulation?"},
};

} // namespace

void RegisterTimeLimitsStrings()
{
    // Local to the function but static, so all callers share one flag and whichever comes first
    // does the work.
    static std::once_flag once;
    // A second caller on another thread waits here until the table is in, so it cannot return with
    // the texts half registered. If registration throws, the flag stays unset and the next call
    // tries again.
    std::call_once(once, [] { platform::addBuiltInStrings(kTimeLimitsStrings); });
}

} // namespace frame
