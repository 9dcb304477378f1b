/*
 * Holds the grids' built-in English texts in a constant table and hands it to the platform's
 * string table, once however many grids ask.
 */
#include "tables/GridStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace tables {

namespace {

const platform::StringEntry kGridStrings[] = {
    {2815,
     "Out of memory. Curvidor may become unstable (runtime errors are possible). It is strongly recommended to "
     "restart Curvidor. You can try saving the current project, but if there is saved data that you wish to "
     "preserve, SAVE UNDER A DIFFERENT NAME (use \"File / Save project as\"), because the saved project file "
     "may be corrupted."},
    {2816, "Out of memory"},
    {ids::PageFooter, "Page %d of %d"},
};

} // namespace

void RegisterGridStrings()
{
    // Grids made at the same time on several threads wait here until the first call has finished.
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kGridStrings); });
}

} // namespace tables
