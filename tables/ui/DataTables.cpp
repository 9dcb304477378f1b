#include "tables/ui/DataTables.h"

#include "tables/ui/DataTableWindow.h"

#include <algorithm>

namespace tables {

void DataTables::Remove(CWksView* table)
{
    std::erase(m_tables, table);
}

void DataTables::TimeStored(int32_t index) const
{
    for (CWksView* table : m_tables)
        table->TimeStored(index);
}

void DataTables::FunctionStored(int32_t function, int32_t index) const
{
    for (CWksView* table : m_tables)
        table->FunctionStored(function, index);
}

} // namespace tables
