#pragma once
// "Nonlinear least squares fitting" (CNLSFDialog): the fitting functions,
// the datasets of the current one and the listed parameters in three grids,
// the current parameter's box, the statistics of the last fit and the start
// and stop of a fit. The widgets over FitDialogModel, which holds the
// dialog's rules, and FitRunControl, which runs a fit on its worker. The
// worker reports through FitObserver; the dialog serves every report by a
// queued call on the window thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "analysis/FitDialogModel.h"
#include "analysis/FitObserver.h"
#include "analysis/FitRunControl.h"
#include "analysis/ui/FitFunctionTarget.h"
#include "frame/ui/SizingDialog.h"

class FittingState;
class FormulaProject;
class FormulaWorkspace;
class ModelHost;
class WindowState;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;

namespace tables {
class CGridCtrl;
}

namespace analysis {

class FitGraphs;

struct FitDialogParts {
    FittingState& fitting;
    FormulaWorkspace& workspace;
    ModelHost& host;
    FormulaProject& formulas;
    WindowState& windows;
    FitGraphs& graphs;
    std::string numberFormat; // the project's first number format
    // Appends a report at the end of the information window, opening it.
    std::function<void(const std::string& text)> appendReport;
};

class CNLSFDialog : public frame::CSizingDialog,
                    public FitObserver,
                    public WindowThreadQueue,
                    public FitFunctionTarget {
public:
    static constexpr uint32_t kDialogId = 4229;
    // Control identifiers.
    enum Control {
        ParameterGrid = 13,
        FunctionGrid = 14,
        DatasetGrid = 15,
        NewParameters = 3,
        CopyToInfo = 4,
        StartStop = 11,
        GeneralOptions = 12,
        CurrentValue = 1191,
        InitialValue = 1192,
        LowerBound = 1193,
        UpperBound = 1194,
        Vary = 1221,
        Normalize = 1222,
        RemoveParameter = 1236,
        RemoveAll = 1241,
        AddFormula = 1243,
        RemoveFunction = 1245,
        AddModelFunction = 1246,
        AddDataset = 1247,
        RemoveDataset = 1249,
        DatasetOptions = 1260,
        RestoreInitial = 1261,
        ReplaceInitial = 1267,
        SimplexLimit = 1276,
        LmLimit = 1277,
        Status = 1093,
    };

    CNLSFDialog(FitDialogParts parts, QWidget* parent = nullptr);
    ~CNLSFDialog() override;

    FitDialogModel& model() { return *m_model; }
    FitRunControl& runControl() { return *m_run; }
    tables::CGridCtrl* functionGrid() const { return m_functionGrid; }
    tables::CGridCtrl* datasetGrid() const { return m_datasetGrid; }
    tables::CGridCtrl* parameterGrid() const { return m_parameterGrid; }
    QPushButton* button(int id) const;
    QLineEdit* edit(int id) const;
    QCheckBox* check(int id) const;
    QComboBox* combo(int id) const;
    // The text of a statistics field, or of the status line.
    std::string fieldText(int id) const;
    bool statusRed() const;

    // The current-parameter box from the current row.
    void ShowCurrentParameter();
    // mode < 0 rebuilds the dataset grid, 0 refreshes its rows, > 0 appends
    // the last dataset.
    void FillDatasetGrid(int mode);
    // mode 0 rebuilds, 1 refreshes the varied rows, 2 the current row, 3 every
    // row's texts; ~r refreshes row r. `row` >= 0 is made visible, -1 the
    // varied rows.
    void FillParameterGrid(int mode, int row = 0);
    void FillFunctionGrid();
    void ShowTotalIterations();
    void ShowFitStatistics();
    void ClearStatusText();

    // The commands.
    void OnAddFormula();
    void OnAddModelFunction();
    void OnRemoveFunction();
    void OnAddDataset();
    void OnDatasetOptions();
    void OnRemoveDataset();
    void OnNewParameters();
    void OnRemoveParameter();
    void OnRemoveAll();
    void OnRestoreInitialValues();
    void OnReplaceInitialValues();
    void OnCopyToInfoWindow();
    void OnGeneralOptions();
    void OnStartStop();
    // The fit's worker has ended (queued on the window thread).
    void OnFitEnded();

    // Escape and the close box, without a pending entry; during a fit the
    // dialog closes once the worker has stopped.
    void reject() override;

    // FitObserver, called on the worker.
    void parametersChanged() override;
    void iterationsChanged(int total) override;
    void statisticsChanged() override;
    void buttonTextChanged(const std::string& text) override;
    void statusTextChanged(const std::string& text) override;
    void selectParameterRow(int kind, int index) override;
    int showMessage(const std::string& text, unsigned type) override;
    void fitEnded() override;
    // WindowThreadQueue.
    void post(std::function<void()> task) override;
    // FitFunctionTarget.
    int currentGraph() const override;
    void FunctionChosen(int graph, int curve) override;
    void RefreshFunctionNames() override;
    bool RemoveFunctionOf(int graph, int curve) override;
    void RefreshAfterRemoval() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void ConnectGrids();
    void SetupGrids();
    void SetStatusText(const std::string& text, bool red);
    void ShowDatasetRow(int a, const FitDatasetGrid& grid);
    void ShowParameterRow(int row);
    void SelectFunctionRow(int k);
    void OnFunctionRowChanged(int row);
    void OnParameterCheck(int row);
    void OnFunctionCheck(int row);
    void OnDatasetCheck(int row);
    void ShowContextMenu(int grid, int row, const QPoint& global);
    bool OnParameterEditEnded(int row, const std::string& text, bool endsSeries);
    // The number fields of the box, read when they lose the focus; false when
    // the entry was refused.
    bool ReadBoxField(int id);
    void SetFittingControls(bool fitting);
    int IterationLimit(QComboBox* box) const;

    FitDialogParts m_parts;
    std::unique_ptr<FitDialogModel> m_model;
    std::unique_ptr<FitRunControl> m_run;
    tables::CGridCtrl* m_functionGrid = nullptr;
    tables::CGridCtrl* m_datasetGrid = nullptr;
    tables::CGridCtrl* m_parameterGrid = nullptr;
    QLabel* m_datasetLabel = nullptr;
    QGroupBox* m_box = nullptr;
    QLabel* m_status = nullptr;
    std::map<int, QPushButton*> m_buttons;
    std::map<int, QLineEdit*> m_edits;
    std::map<int, QLabel*> m_fields;
    std::map<int, QLabel*> m_fieldLabels;
    QCheckBox* m_vary = nullptr;
    QCheckBox* m_normalize = nullptr;
    QComboBox* m_lmLimit = nullptr;
    QComboBox* m_simplexLimit = nullptr;
    bool m_statusIsRed = false;
    bool m_chi2Shown = false;
    bool m_closeAfterStop = false;
    bool m_readingField = false;
    int m_rowHeight = 20;
};

} // namespace analysis
