#pragma once
// The fitted dataset options without their widgets: working copies of every
// fitting function's datasets (one row each), what the controls show for the
// selected row, the changes the controls make, and OK, which checks the
// selected row, copies its settings to the rows its scopes name and writes
// every row back into the fitting state. Nothing reaches the fitting state
// before OK.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/FitFunctionChoice.h"
#include "core/FitRecords.h"

class FittingState;
class ModelHost;

namespace analysis {

class FitGraphs;

// What the controls show for the selected row.
struct FitDatasetView {
    std::string rangeGroup;           // "Fitting range of the selected dataset (No. %d):"
    std::string axisLinkText;         // the "coincides with the axis range" check
    std::string startLabel, endLabel; // "tMin =" / "xMin =", ...
    std::string rangeStart, rangeEnd; // in the project's number format
    bool entireCurve = false, axisLink = false, rangeEditable = false;
    std::vector<std::string> scopeTexts; // the three range scopes of the row's kind
    int scope = 0;                       // 0 none, 1 to 3
    // The t range of an f(x,t) dataset.
    bool tGroup = false, allTimes = false, tEditable = false;
    std::string tStart, tEnd;
    bool tAxisLinkEnabled = false, tAxisLink = false;
    std::vector<std::string> tAxisGraphs; // "%d: %s" of every time graph
    int tAxisGraphChoice = -1;
    bool ftLinkEnabled = false, ftLink = false;
    std::vector<std::string> ftEntries; // "%d: %s" of the f(t) datasets of time graphs
    int ftChoice = -1;
    // The time of an f(x) free curve.
    bool timeGroup = false, currentTime = false, timeEditable = false;
    std::string time;
    // Error factors.
    int rule = 0;
    int eMode = 0;
    std::string eConstant, eFactor, f, z;
    bool divide = false;
    int factorScope = 0;
    bool factorScopeEnabled = false;
};

// The number fields of the selected row.
enum class FitDatasetField { RangeStart, RangeEnd, TStart, TEnd, Time, E, F };

// Where OK left the focus when it refused.
enum class FitOptionsRefusal { None, EField, FField, Range };

class FitDatasetOptions {
public:
    struct Row {
        int function = 0;
        int dataset = 0;
    };

    // `readOnly` while a fit runs: nothing can be changed and OK is Cancel.
    FitDatasetOptions(FittingState& fitting, FitGraphs& graphs, ModelHost& host, std::string numberFormat,
                      bool readOnly, void* owner);

    bool readOnly() const { return m_readOnly; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& row(int i) const { return m_rows[static_cast<size_t>(i)]; }
    int RowOf(int function, int dataset) const;
    // " %d ", the graph's title, the fitting function's and the dataset's name.
    std::vector<std::string> RowCells(int i) const;
    bool RowUse(int i) const;
    // The graph of row i's fitting function.
    int graphOf(int i) const { return FunctionOf(i).graph; }
    void Select(int i);
    int selected() const { return m_selected; }
    FitDatasetView View() const;
    // The selected row's kind (FitDatasetKind).
    FitDatasetKind kind() const;
    // The working copy of the selected row.
    DATASETFITDATA& selectedDataset();

    // ---- Controls, on the selected row.
    void ToggleEntireCurve();
    void ToggleAxisLink();
    // A number field: the range (xMin/xMax of an f(x,t) dataset, else its
    // range), the t range of an f(x,t) dataset, the time of an f(x) curve,
    // e and f.
    void SetField(FitDatasetField field, double value);
    // Scope checks: choosing the chosen one again clears it.
    void ChooseScope(int scope);
    void ChooseFactorScope(int scope);
    void ToggleAllTimes();
    void ToggleTAxisLink();
    void ChooseTAxisGraph(int entry);
    void ToggleFtLink();
    void ChooseFtEntry(int entry);
    void ToggleCurrentTime();
    void SetRule(int rule);
    void SetEMode(int mode);
    // "Divide SSE by the number of points": refused (string 2547) while
    // error factors are inverse standard deviations.
    void ToggleDivide();
    void SetWeighting(int reference);
    void ToggleUse(int row);
    // The name of the selected row's weighting dataset as the z field shows it.
    std::string WeightingName() const;

    // OK: checks and spreads the selected row (refusals shown), then writes
    // every row back into the fitting state; false while the dialog is to
    // stay open. The caller resets the fit afterwards.
    bool Ok(FitOptionsRefusal& refusal);

private:
    FitFunction& FunctionOf(int i);
    const FitFunction& FunctionOf(int i) const;
    bool TimeGraphOf(int i) const;
    FitDatasetKind KindOf(int i) const;
    void ApplyLinks(int i);
    // The selected row's links applied and its point range brought up to date.
    void Relink();
    // A link of the selected row to its own graph (axis range, current time)
    // is made, or cleared when it is set.
    void ToggleOwnGraphLink(int32_t DATASETFITDATA::*link);
    void Recompute(int i);
    FitOptionsRefusal CommitSelectedDataset();
    void Refuse(const std::string& text);
    std::vector<int> TimeGraphs() const;
    std::vector<Row> FtRows() const;

    FittingState& m_fitting;
    FitGraphs& m_graphs;
    ModelHost& m_host;
    std::string m_numberFormat;
    bool m_readOnly;
    void* m_owner;
    FitState m_work; // the working copies, in the fitting state's shape
    std::vector<Row> m_rows;
    int m_selected = -1;
    std::array<uint8_t, 4> m_applyTo{};
};

} // namespace analysis
