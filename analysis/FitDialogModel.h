#pragma once
// The fitting dialog without its widgets: the current fitting function,
// dataset and parameter, the texts of its three grids and of the
// current-parameter box, and every command that changes the set-up (each
// works on the fitting state at once and resets the fit). Changes of
// parameter values go where the parameters live and mark the graphs whose
// curves read them. Message boxes go through platform::showProgramMessageBox with
// the dialog as owner.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/FitFunctionChoice.h"
#include "analysis/FitParameterTable.h"
#include "core/FitRecords.h"

class FittingState;
class ModelHost;
struct GlobalParameters;

namespace analysis {

class FitGraphs;

// What the dialog does around a model whose parameters it changes, and how
// it shows a reset: the window side supplies these.
struct FitDialogPorts {
    // Model data are stored, and a simulation runs.
    std::function<bool()> modelDataExist;
    std::function<bool()> simulationRunning;
    // Stops a running simulation and deletes all model data.
    std::function<void()> deleteModelData;
    // The fit was reset: the dialog shows the iterations and results again,
    // and empties its status line when `clearStatus`.
    std::function<void(bool clearStatus)> fitReset;
    // A refused model parameter value: the value field shows `text` again,
    // unmodified, selected and focused.
    std::function<void(const std::string& text)> restoreValueField;
    // The value field takes the focus back (its entry is pending).
    std::function<void()> focusValueField;
};

struct FitFunctionRow {
    std::string number, graph, name;
    bool use = false;
};

struct FitDatasetGrid {
    std::vector<std::string> headers;
    std::string label;
    // Per dataset: the cells before the "Use?" column, and its check.
    std::vector<std::vector<std::string>> cells;
    std::vector<char> use;
    bool functionUse = false;
};

struct FitParameterGridRow {
    int32_t identity = 0;
    std::string number, name, kind, value, uncertainty;
    bool vary = false;
};

// The current-parameter box.
struct FitParameterBox {
    std::string title;
    std::string name, graph, formula;
    std::string value, initial, lower, upper;
    bool vary = false, normalize = false;
    bool valid = false;         // a current parameter exists: name and value edits enabled
    bool localFields = false;   // graph and formula edits enabled
    bool checksEnabled = false; // no fit runs
    std::string removeText;
};

// What a cell edit of the parameter grid comes to.
struct FitCellEdit {
    bool accepted = false;
    bool clearStatus = false; // the first edit of a series
    std::string status;       // a refusal's message for the status line (red)
};

class FitDialogModel {
public:
    FitDialogModel(FittingState& fitting, GlobalParameters& globals, ModelHost& host, FitGraphs& graphs,
                   std::string numberFormat, FitDialogPorts ports, void* owner);

    // The opening: the current function and dataset, every dataset's ranges
    // brought up to date, the model parameters offered for fitting, and the
    // graph marks for the graphs open now.
    void Open();
    // The closing: model parameters offered at the opening that nothing
    // touched are forgotten again, so that a dialog closed without a choice
    // leaves the project as it was.
    void Close();

    FitState& state();
    FitParameterTable& table() { return m_table; }
    FitGraphs& graphs() { return m_graphs; }
    int currentFunction() const { return m_function; }
    int currentDataset() const { return m_dataset; }
    int currentRow() const { return m_row; }
    void SetCurrentFunction(int k);
    void SetCurrentDataset(int a);
    void SetCurrentRow(int row);

    // Status: 0 normal, 1 to 9 the failed number entry, 10 a cell edit's
    // message is shown, 11 it survived one change of the current row.
    int statusState() const { return m_statusState; }
    void SetStatusState(int state) { m_statusState = state; }
    // The set-up may not change while a fit runs: tells so (string 2269)
    // and returns true.
    bool RefuseWhileFitting();
    void SetFitting(bool fitting) { m_fitRunning = fitting; }
    bool fitting() const { return m_fitRunning; }
    // The number of varied parameters, m.
    int variedCount() const { return m_varied; }

    // ---- Grid contents.
    std::vector<FitFunctionRow> FunctionRows() const;
    FitFunctionRow FunctionRow(int k) const;
    std::string FunctionName(int k) const;
    // The datasets of the current function, their point ranges brought up
    // to date and its counts recounted; the current dataset then becomes
    // the first in use (rebuild) or stays.
    FitDatasetGrid DatasetGrid(bool rebuild);
    // The listed parameters; also stores the number of global rows and, while
    // no fit runs, counts m again.
    std::vector<FitParameterGridRow> ParameterRows();
    FitParameterGridRow ParameterRow(int row);
    int parameterRowCount() const { return static_cast<int>(m_rows.size()); }
    FitParameterOfRow ParameterOfRow(int row);
    // The current-parameter box; moving off a row whose cell edit left a
    // message clears it (`clearStatus`).
    FitParameterBox CurrentBox(bool editSeriesRunning, bool& clearStatus);

    // ---- Commands. Those returning bool return whether anything changed.
    // A formula (curve >= 0) or model function (~m) of `graph` becomes the
    // current fitting function; true when it was appended.
    bool AddFunction(int graph, int curve);
    bool RemoveFunction(bool& parametersGone);
    // A dataset (model function m, or free curve ~j) for the current function.
    bool AddDataset(int reference);
    bool RemoveDataset();
    bool RemoveParameter(int row);
    bool RemoveAllParameters();
    // A click on the "Use?" check of function k, of dataset a of the
    // current function, or on the "Vary?" check of a parameter row.
    bool ToggleFunctionUse(int k);
    bool ToggleDatasetUse(int a);
    bool ToggleVary(int row);
    // The box's check boxes and number fields, for the current row.
    void SetVary(bool vary);
    void SetNormalize(bool normalize);
    void SetInitialValue(double value);
    void SetLowerBound(double value);
    void SetUpperBound(double value);
    // "-->": asks, then every listed parameter takes its initial value.
    bool RestoreInitialValues();
    // "<--": asks, then every parameter's current value becomes its initial one.
    bool ReplaceInitialValues();
    // The parameter choice of the selection dialog: listed and varied flags;
    // the current row is cleared.
    void ApplyParameterChoice(const FitParameterChoice& choice);

    // The value of row `row` set to `value`: for a model parameter that
    // changes, the model data go first when the user agrees. 1 when a value
    // changed (the row is to be shown anew).
    int SetParameterValue(int row, double value, bool updateEdit, bool redraw);
    // Writes the value (or, with useInitial, the record's initial value) and
    // marks the graphs that read it; 1 when it changed.
    int StoreParameterValue(int row, double value, bool useInitial);
    // A cell edit of the parameter grid ended with `text`; `firstOfSeries`
    // when no edit of its series ended before.
    FitCellEdit CellEdited(int row, const std::string& text, bool endsSeries, bool firstOfSeries);
    // A series of cell edits ended: the marked graphs are drawn anew.
    void SeriesEnded();
    // The options changed the rule of the uncertainties: nothing to do here
    // but to note the reset of the engine.
    void ResetFit();
    // The graphs marked by value changes are updated and the marks cleared.
    void UpdateMarkedGraphs();
    void ClearMarks();
    // The value edit's number entry is pending (the grids clear it).
    int* editPendingFlag() { return &m_editPending; }
    // A message or question box is up.
    bool boxUp() const { return m_boxUp; }

private:
    int Ask(uint32_t textId, uint32_t captionId, unsigned type);
    void Inform(const std::string& text, unsigned type);
    void MarkGraphsOf(const FitParameterOfRow& p);
    bool TimeGraph(int graph) const;
    std::vector<std::string> DatasetCells(int k, int a, bool timeGraph);
    void CountVaried();
    FitParameterOfRow Current();

    FittingState& m_fitting;
    ModelHost& m_host;
    FitGraphs& m_graphs;
    std::string m_numberFormat;
    FitDialogPorts m_ports;
    void* m_owner;
    FitParameterTable m_table;
    std::vector<FitParameterTable::Row> m_rows;
    int m_function = -1;
    int m_dataset = -1;
    int m_row = -1;
    int m_lastShownRow = -1;
    int m_statusState = 0;
    int m_varied = 0;
    int m_editPending = 0;
    bool m_boxUp = false;
    bool m_fitRunning = false;
    bool m_recomputeCurves = true;
    bool m_refusedDeletion = false;
    std::vector<char> m_graphMarks;
    // The model parameters as the opening made them; empty when they were
    // there before.
    std::vector<FitModelParameter> m_offeredModelParms;
};

} // namespace analysis
