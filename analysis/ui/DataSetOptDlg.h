#pragma once
// "Fitted dataset options" (CDataSetOptDlg): every fitted dataset in a grid,
// and for the selected one its fitting range, the t range of an f(x,t)
// dataset, the time of an f(x) free curve and its error factors, with the
// scopes its settings are copied to on OK. The widgets over
// FitDatasetOptions, which holds the working copies and the rules.
#include <map>
#include <memory>
#include <string>

#include "analysis/FitDatasetOptions.h"
#include "frame/ui/SizingDialog.h"

class FittingState;
class ModelHost;
class WindowState;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tables {
class CGridCtrl;
}

namespace analysis {

class FitGraphs;

class CDataSetOptDlg : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4228;
    CDataSetOptDlg(FittingState& fitting, FitGraphs& graphs, ModelHost& host, WindowState& windows,
                   const std::string& numberFormat, bool readOnly, int function, int dataset, QWidget* parent);
    ~CDataSetOptDlg() override;

    FitDatasetOptions& model() { return *m_model; }
    bool readOnly() const { return m_model->readOnly(); }
    tables::CGridCtrl* grid() const { return m_grid; }
    // The control `id` (edits, checks, radios, combos, buttons, labels).
    QWidget* control(int id) const;
    // The fitting function and dataset of the row selected at OK.
    int chosenFunction() const;
    int chosenDataset() const;

    void Show();
    void OnOk();

private:
    void Build();
    void Connect();
    // A changed number field is read; false when it was refused.
    bool ReadNumber(int id);
    void OnSelectWeighting();

    std::unique_ptr<FitDatasetOptions> m_model;
    FitGraphs& m_graphs;
    tables::CGridCtrl* m_grid = nullptr;
    std::map<int, QWidget*> m_controls;
    int m_lastEntry = 0; // the result of the last number entry
    int m_pending = 0;
    bool m_reading = false;
    bool m_showing = false;
};

} // namespace analysis
