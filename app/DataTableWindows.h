#pragma once
// The graphs' data table windows in the program: command 23 opens them
// through the data table template, a loaded project's tables come back on
// their graphs, and the model data store's appenders feed the open ones.
#include "core/GraphAnnotationRecords.h"
#include "tables/ui/DataTables.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <map>

class AppSettings;
class CGraphView;
class ModelHost;
class QMdiArea;

namespace frame {
class CDocManager;
class ProjectWindow;
} // namespace frame

class DataTableWindows {
public:
    DataTableWindows(frame::CDocManager& documents, const AppSettings& settings, ModelHost& host);

    // Opens the table of `graph` in `area`.
    void Open(CGraphView& graph, QMdiArea& area);
    // A loaded project's graph from image record `record` stands.
    void GraphRestored(size_t record, CGraphView& graph);
    // The table of the graph from image record `record`, with its saved state.
    frame::ProjectWindow* OpenRestored(size_t record, const WKSDATA& saved, QMdiArea& area);

    // The store's appenders feed the open tables; Disconnect before the host goes.
    void Connect();
    void Disconnect();

private:
    frame::CDocManager& m_documents;
    const AppSettings& m_settings;
    ModelHost& m_host;
    tables::DataTables m_tables;
    std::map<size_t, QPointer<QWidget>> m_restoredGraphs; // the graph views by their image records
};
