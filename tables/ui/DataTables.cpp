/*
 * Hands each stored time or function value to the registered feeds in the order they were added;
 * removing an unknown feed changes nothing.
 */
#include "tables/ui/DataTables.h"

#include "tables/LiveRowFeed.h"

#include <algorithm>

namespace tables {

void DataTables::Remove(LiveRowFeed* feed)
{
    std::erase(m_feeds, feed);
}

void DataTables::TimeStored(int32_t index) const
{
    for (LiveRowFeed* feed : m_feeds)
        feed->TimeStored(index);
}

void DataTables::FunctionStored(int32_t function, int32_t index) const
{
    for (LiveRowFeed* feed : m_feeds)
        feed->FunctionStored(function, index);
}

} // namespace tables
