/*
 * Keeps the data tables' English texts in a static array and hands them to the platform's string
 * table on request.
 */
#include "tables/DataTableStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace tables {

namespace {

const platform::StringEntry kDataTableStrings[] = {
    {2559, "assigned illegal value"},
    {2560, "Previous value restored."},
    {2593, "Data - "},
    {2595, "Cell at row %d, column %d"},
    {2596, "A number"},
    {2629, "Show all data"},
    {2630, "Show only the data visible in the graph"},
    {2638, "Fit table to visible contents\tF5 or Ctrl+R"},
    {2641, "Paste\tCtrl+V"},
    {2642, "Select All\tCtrl+A"},
};

} // namespace

void RegisterDataTableStrings()
{
    // Later calls return without adding the texts again, and a concurrent call waits until the
    // first has finished.
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kDataTableStrings); });
}

} // namespace tables
