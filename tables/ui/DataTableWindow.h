#pragma once
// The data table window of a graph: CWksDoc (the document the template
// needs), CWksView (a virtual-mode CGridCtrl3 over the graph's datasets, one
// column each under three header rows; the grid asks for the texts of the
// rows it paints) and CWksFrame (the child window, kept with the project in
// its graph's WKSDATA).
#include "core/GraphAnnotationRecords.h"
#include "frame/ui/DocView.h"
#include "frame/ui/ProjectWindow.h"
#include "graph/GraphDataTable.h"
#include "graph/PointDialogLinks.h"
#include "platform/RecursiveLock.h"
#include "tables/DataTableColumns.h"
#include "tables/DataTableFacts.h"
#include "tables/LiveRowFeed.h"
#include "tables/PastedXOrder.h"
#include "tables/TableCellPoints.h"
#include "tables/ui/GridOwner.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppSettings;
class PointDialogPort;
class QMdiArea;
class CGraphView;

namespace tables {

class CGridCtrl3;
class DataTableCells;
class DataTables;

class CWksDoc : public frame::CDocument { };

// What a table window takes of the application: the project's number
// formats and axis titles, and the list of open tables that the model data
// store feeds during a run.
struct DataTableParts {
    const AppSettings& settings;
    DataTables& tables;
};

// Typed and pasted values go through the point dialog's table mode, which
// reads and stores them (DataTableEditing.cpp); the view reports what the
// dialog rejected and checks the order of pasted X values after the paste.
class CWksView : public frame::CView, public GraphDataTable, public GridOwner, public PointTableCells {
public:
    // A table of `graph`; `restored` is the graph's saved record when the
    // table comes back with a project.
    CWksView(CWksDoc& document, CGraphView& graph, DataTableParts parts, std::optional<WKSDATA> restored);
    ~CWksView() override;

    CGraphView& graph() const { return *m_graph; }
    // False once the graph window closed (the table closes with it).
    bool graphAlive() const { return m_graph != nullptr; }
    bool allData() const override { return m_allData; }
    CGridCtrl3* grid() const { return m_grid; }
    const DataTableColumns& columns() const { return m_columns; }
    // The table shows its graph as its last refill found it: no refill is
    // waiting, and the grid did not run out of memory.
    bool settled() const { return !m_refillPending && !m_outOfMemory; }
    // The saved record of a restored table, none for a new one.
    const std::optional<WKSDATA>& restoredRecord() const { return m_restored; }
    int userWidth() const { return m_userWidth; }
    int userHeight() const { return m_userHeight; }
    // The frame size the user gave (or the area gave a new table), which fits never exceed.
    void SetUserSize(int width, int height);

    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(frame::CCmdUI& ui) override;
    // The "Table and graph" popup: the graph kind's selection entries, and
    // the mode switch to the other mode.
    void OnInitGraphOptionsMenu(QMenu& popup) override;

    // GraphDataTable.
    void RefillTable(int fitMode) override;
    void StrokesRebuilt() override;
    void ModelDataTaken(const frame::ModelDataTakeOver& update) override;
    void UpdateTitle() override;
    void ActivateTable() override;
    bool ShowsAllData() const override;
    void ShowAllData() override;
    void ShowPlottedDataOnly() override;
    void ScrollToCurves(CurveRef first, CurveRef last) override;
    void SelectCurveColumns(CurveRef curve) override;
    bool Visible() const override { return drawn(); }
    bool IsActiveView() const override;
    void GraphClosing() override;

    // Print and print preview of the whole table.
    void OnPrint();
    void OnPrintPreview();
    // Command 32852: the columns fit the visible texts and the frame the table.
    void OnFitTable();
    // Grows the frame to the table within the user's size.
    void FitFrameToTable();
    // At every paint: a fit that waited while the table could not be seen
    // (its frame maximised, or a maximised window over it) is made once the
    // paint is over.
    void FitWaitingFrame();
    // The table can be seen: its frame is shown, not minimised, and no
    // maximised sibling hides it. Refills and fits wait until it can.
    bool drawn() const;
    // The frame maximises, minimises or restores: the sizes it passes
    // through are not the user's. Shown normal again, it does what waited.
    void FrameStateChanging(bool changing);
    void FrameShownNormal();
    // Performs a refill that was asked for (normally at the next turn of the event loop).
    void RefillNow();
    // Moves the values that arrived during a run into the table; false when
    // the data lock was busy (they wait for the next tick).
    bool MoveArrivedRows();

    // The appenders of the model data store (simulation thread, data lock held).
    void TimeStored(int32_t index) { m_feed.TimeStored(index); }
    void FunctionStored(int32_t function, int32_t index) { m_feed.FunctionStored(function, index); }

    // GridOwner.
    int OnGridNotify(CGridCtrl2& grid, int code, int row, int col) override;

    // PointTableCells: the dialog reads the typed text of the edited cell.
    bool GetTableCell(int32_t item, int32_t dataIndex, int32_t& row, int32_t& xColumn, int32_t& yColumn) const override;
    std::string CellText(int32_t row, int32_t column) const override;
    bool bindsEditedCells() const override { return pasting(); }
    bool selectsEditedPoint() const override { return !m_allData; }
    bool pasting() const override;
    bool handingBackPending() const override { return m_handingBack; }
    double PendingX() const override { return m_pendingX; }
    void AddPendingX(const PendingXChange& change) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static void FillRowsCallback(int firstRow, int lastRow, void* data);
    static void FillRowNumbersCallback(int firstRow, int lastRow, void* data);
    static std::string CopyTextCallback(int row, int col, void* data);
    void FillRows(int firstRow, int lastRow);
    void FillAllRows();
    // Rebuilds the columns and the grid from the graph (data lock held).
    void Rebuild();
    void CreateGrid();
    void SetMinTextWidth();
    void WidenEmptyColumns();
    void FitHeaderRows();
    // Fits the height of the name row to the names wrapped in their columns;
    // true when the row or a column changed size.
    bool FitNameRow();
    // Whether the names may wrap otherwise than at the last fit of their row.
    bool NameRowOutdated() const;
    // The live feed follows the model times when the table shows them all.
    void FollowRun();
    // The text of a cell as the data give it.
    std::string DataCellText(int row, int col) const;
    // Runs `use` with the texts of the table's cells (data lock held).
    void WithCells(const std::function<void(const DataTableCells&)>& use) const;
    void ScheduleRefill();
    // Refills at the next turn of the event loop when the table can be seen.
    void PostRefill();
    void SwitchMode(bool allData);
    // Scrolls to the columns of the last ScrollToCurves (and selects those of
    // SelectCurveColumns), once the refill after it laid them out and the
    // fill fitted them.
    void ScrollToChangedColumns();
    // Selects every data row of the two columns given, and nothing else.
    void SelectColumns(int32_t first, int32_t second);
    // The grid's rows could not grow (the grid showed the message).
    void StopAfterOutOfMemory();

    // Editing and selecting (DataTableEditing.cpp).
    int OnBeginCellEdit(int row, int col);
    int OnEndCellEdit(int row, int col);
    void OnSelectionMoved(int row, int col, bool changing);
    static void PasteDoneCallback(void* data);
    void OnPasteDone();
    // Whether (row, col) is a data cell; when not, a table of the plotted
    // points hides the point dialog and the cross.
    bool IsDataCellOrHide(int row, int col);
    // The curve (the graph's curve number) and data index of the cell's
    // point; in a table of the plotted points the curve becomes the graph's
    // selected one, with the point as its current point. None outside the
    // values.
    struct EditedPoint {
        int32_t item = 0;
        int32_t dataIndex = 0;
        CellPoint cell;
    };
    std::optional<EditedPoint> PointInGraph(int row, int col);
    // The cell's point becomes the current point of graph and point dialog.
    void SelectPointFromCell(int row, int col);
    // On activation of a table of the plotted points: the point of the
    // selected cell (the focus cell when it holds a value) becomes current.
    void FollowSelectedCell();
    PointDialogPort* pointDialog() const;
    // The graph's window, which handles the choice of the graph's functions.
    frame::CCmdTarget* graphFrame() const;
    // Value `dataIndex` of column `col` as the column prints it.
    std::string PrintedValue(int32_t col, int32_t dataIndex) const;
    void StorePastedX(int32_t column, const std::vector<PastedX>& values);
    void Warn(const std::string& text);

    CGraphView* m_graph;             // null once the graph is gone
    platform::RecursiveLock& m_lock; // the model data store's, which the run's appenders hold
    DataTableParts m_parts;
    std::optional<WKSDATA> m_restored;
    CGridCtrl3* m_grid = nullptr;
    DataTableFacts m_facts;
    DataTableColumns m_columns;
    std::vector<bool> m_doubleFormat;
    LiveRowFeed m_feed; // under the data lock
    bool m_allData = false;
    int m_fitMode = 0; // pending column fit at the next fill: 1 narrow and widen, -1 widen
    bool m_refillPending = true;
    bool m_refillScheduled = false;
    bool m_refilling = false;
    bool m_outOfMemory = false;
    // The columns the next fill scrolls to, and selects with `select`.
    struct ColumnsTarget {
        DatasetRef first;
        DatasetRef last;
        bool select = false;
    };
    std::optional<ColumnsTarget> m_scrollTarget;
    bool m_firstFit = true;
    bool m_placing = false;
    bool m_frameStateChanging = false;
    bool m_fitPending = false;
    bool m_waitingFitQueued = false;
    // The name row's height and the column widths when the names were last
    // fitted; empty when the names changed since.
    std::vector<int> m_nameRowFit;
    int m_userWidth = 0;
    int m_userHeight = 0;
    // Editing: the cell of the last selection or edit start, the message of
    // the last rejection of a paste, the pasted X values per X column until
    // the paste ends.
    struct PastedColumn {
        std::vector<PastedX> values;
        int32_t count = 0; // of the column's X set
    };
    std::optional<std::pair<int, int>> m_rememberedCell;
    std::string m_message;
    std::map<int32_t, PastedColumn> m_pastedX;
    bool m_handingBack = false;
    double m_pendingX = 0.0;
    int m_ownerBusy = 0;
};

class CWksFrame : public frame::CMDIChildWnd, public frame::ProjectWindow {
public:
    explicit CWksFrame(CWksView* view);

    CWksView* view() const { return m_view; }
    QMdiSubWindow* stackingKey() override { return this; }
    void CaptureRecord(ProjectImage& image, int32_t order) override;
    // The table's record as the project keeps it, at stacking position `order`.
    WKSDATA Record(int32_t order) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The first size of a table that no project placed.
    void PlaceNewTable();

    CWksView* m_view;
    bool m_placed = false;
    // A new table first shown maximised or minimised is placed once shown normal.
    bool m_placeWhenNormal = false;
};

} // namespace tables

namespace tables {

// The document template of the data tables: its documents get their view
// only through OpenDataTable, which knows the graph.
std::unique_ptr<frame::CDocTemplate> MakeDataTableTemplate(int resourceId);
// Opens the data table window of `graph` in `area` (a restored one with its
// saved record); the new view, or null.
CWksView* OpenDataTable(frame::CDocTemplate& docTemplate, QMdiArea& area, CGraphView& graph, DataTableParts parts,
                        std::optional<WKSDATA> restored = std::nullopt);

} // namespace tables
