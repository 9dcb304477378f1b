#pragma once
// The open data tables, which the model data store's appenders feed during
// a run. Every call is made under the data lock: the appenders hold it on
// the simulation thread, the tables take it to enter and leave.
#include <cstdint>
#include <vector>

namespace tables {

class CWksView;

class DataTables {
public:
    void Add(CWksView* table) { m_tables.push_back(table); }
    void Remove(CWksView* table);
    const std::vector<CWksView*>& tables() const { return m_tables; }

    // A time value was stored at `index`; f(t) function `function` got its value `index`.
    void TimeStored(int32_t index) const;
    void FunctionStored(int32_t function, int32_t index) const;

private:
    std::vector<CWksView*> m_tables;
};

} // namespace tables
