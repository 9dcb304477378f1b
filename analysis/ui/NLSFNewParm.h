#pragma once
// "Selection of varied parameters" (CNLSF_NewParm): the local parameters of
// a chosen formula fitting function, the global parameters and the model
// parameters, each list with "Select All"; OK lists (and varies) the chosen
// ones in the fitting dialog.
#include "analysis/FitFunctionChoice.h"
#include "frame/ui/SizingDialog.h"

class QComboBox;
class QListWidget;
class QPushButton;
class WindowState;

namespace analysis {

class FitDialogModel;

class CNLSF_NewParm : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4226;
    enum Control {
        FormulaCombo = 1313,
        LocalList = 1270,
        GlobalList = 1271,
        ModelList = 1272,
        SelectLocals = 3,
        SelectGlobals = 4,
        SelectModels = 5,
        Ok = 1,
        Cancel = 2,
    };

    CNLSF_NewParm(FitDialogModel& model, WindowState& windows, QWidget* parent);

    QComboBox* formulaCombo() const { return m_combo; }
    QListWidget* list(int id) const;
    QPushButton* button(int id) const;
    const FitParameterChoice& choice() const { return m_choice; }
    void ChooseFormula(int entry);
    void OnSelectAll(int id);
    void OnOk();

private:
    void ReadSelection(QListWidget* list);
    void UpdateSelectAllButtons();
    void Select(QListWidget* list, const std::vector<char>& flags);

    FitDialogModel& m_model;
    FitParameterChoice m_choice;
    QComboBox* m_combo;
    QListWidget* m_locals;
    QListWidget* m_globals;
    QListWidget* m_models;
    QPushButton* m_selectButtons[3] = {};
    int m_formula = -1; // the offered function chosen in the combo box
    bool m_filling = false;
};

} // namespace analysis
