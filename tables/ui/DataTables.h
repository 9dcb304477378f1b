#pragma once
// The open data tables' feeds, which the model data store's appenders feed
// during a run. Every call is made under the data lock: the appenders hold it on
// the simulation thread, the tables take it to enter and leave.
#include <cstdint>
#include <vector>

namespace tables {

class LiveRowFeed;

class DataTables {
public:
    void Add(LiveRowFeed* feed) { m_feeds.push_back(feed); }
    void Remove(LiveRowFeed* feed);

    // A time value was stored at `index`; f(t) function `function` got its value `index`.
    void TimeStored(int32_t index) const;
    void FunctionStored(int32_t function, int32_t index) const;

private:
    std::vector<LiveRowFeed*> m_feeds;
};

} // namespace tables
