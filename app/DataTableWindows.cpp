/*
 * Opens the graphs' data table windows and passes stored model values on to them. While a project
 * loads, GraphRestored notes a graph view under its record number and OpenRestored looks it up
 * there, so the graph has to come before its table. Tables are opened with the same m_tables that
 * the hooks set by Connect report into.
 */
#include "app/DataTableWindows.h"

#include "app/DocumentTemplates.h"
#include "core/ModelDataStore.h"
#include "core/ModelHost.h"
#include "frame/ui/DocView.h"
#include "graph/ui/GraphView.h"
#include "tables/ui/DataTableWindow.h"

DataTableWindows::DataTableWindows(frame::CDocManager& documents, const AppSettings& settings, ModelHost& host)
    : m_documents(documents)
    , m_settings(settings)
    , m_host(host)
{
}

void DataTableWindows::Open(CGraphView& graph, QMdiArea& area)
{
    if (frame::CDocTemplate* docTemplate = m_documents.FindTemplate(kDataTableTemplateId))
        tables::OpenDataTable(*docTemplate, area, graph, {m_settings, m_tables});
}

void DataTableWindows::GraphRestored(size_t record, CGraphView& graph)
{
    m_restoredGraphs[record] = &graph;
}

frame::ProjectWindow* DataTableWindows::OpenRestored(size_t record, const WKSDATA& saved, QMdiArea& area)
{
    // The map holds guarded pointers: a graph view destroyed since it was noted reads as null, and
    // then no table is opened.
    const auto found = m_restoredGraphs.find(record);
    auto* graph = found != m_restoredGraphs.end() ? dynamic_cast<CGraphView*>(found->second.data()) : nullptr;
    frame::CDocTemplate* docTemplate = m_documents.FindTemplate(kDataTableTemplateId);
    if (!graph || !docTemplate)
        return nullptr;
    tables::CWksView* view = tables::OpenDataTable(*docTemplate, area, *graph, {m_settings, m_tables}, saved);
    return view ? dynamic_cast<frame::ProjectWindow*>(view->parentWidget()) : nullptr;
}

void DataTableWindows::Connect()
{
    ModelHostHooks& hooks = m_host.hooks();
    // Both run on the simulation thread under the data lock: the tables
    // only note what arrived.
    hooks.timeValueStored = [this](int32_t index) { m_tables.TimeStored(index); };
    hooks.timeFunctionValueStored = [this](LAYERRECORD* record, int32_t j, double, int32_t index) {
        // Functions are numbered through all records: with firstFt 5 for the record and j 2,
        // function 7 is reported. A record index outside firstFt is dropped.
        const ModelDataStore& store = m_host.store();
        const int r = store.recordIndex(record);
        if (r >= 0 && static_cast<size_t>(r) < store.firstFt().size())
            m_tables.FunctionStored(store.firstFt()[static_cast<size_t>(r)] + j, index);
    };
}

void DataTableWindows::Disconnect()
{
    // Both hooks capture this object, so they must be cleared before it is destroyed.
    ModelHostHooks& hooks = m_host.hooks();
    hooks.timeValueStored = nullptr;
    hooks.timeFunctionValueStored = nullptr;
}
