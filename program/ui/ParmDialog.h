#pragma once
// "Parameter values" (CParmDialog): the list of global parameters, or of the
// local parameters of one program, edited on a copy (program::ParameterList)
// and put into effect by Apply or OK; a row is edited in CNewParmDialog and
// the number form of the values chosen in CParmValueFormatDlg.
#include "program/IdentifierRules.h"
#include "program/ParameterExpression.h"
#include "program/ParameterList.h"
#include "program/ParameterValueFormat.h"
#include "program/ui/NewParmDialog.h"
#include "program/ui/ParmList.h"
#include "program/ui/ParmValueFormatDlg.h"

#include "frame/ui/SizingDialog.h"

#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CParmDialog : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4300;
    // The captions the callers give the dialog, among its texts.
    enum Caption : uint32_t { GlobalCaption = 0, FormulaLocalCaption = 1500, SubroutineLocalCaption = 1501 };
    // The English text, or the language's, of the dialog's `control`.
    static std::string Text(uint32_t control);

    // What the dialog reaches of the project.
    struct Ports {
        // Puts the list into the store (records, live values, recompiling
        // what depends on them); new rows hand their values to their
        // fitting records (ParameterList::TakeNewRowValues).
        std::function<void(program::ParameterList& list)> apply;
        // OK without changes: only the rows' expressions reach the store.
        std::function<void(const program::ParameterList& list)> storeExpressions;
        // The fit is reset (a varied parameter went, or Apply changes fitted
        // parameters).
        std::function<void()> resetFitting;
        // The project's parameter value format, read and replaced.
        std::function<std::string()> valueFormat;
        std::function<void(const std::string& format)> setValueFormat;
        // The live values after an apply, one per row.
        std::function<std::vector<double>()> liveValues;
        // The names the parameters meet (without the working list).
        program::NameSpaces names;
        // Calculates the rows' expressions; null: none are calculated.
        program::ParameterCalculation* calculation = nullptr;
        // Cancel: the program windows show the stored error states again.
        std::function<void()> cancelled;
    };
    // Runs the editing dialog on row `row` (`record` in place); returns its
    // result and leaves the edited record in `record`. Tests replace it.
    using EditRow = std::function<int(int row, formula::PARMDATA& record)>;

    // `layout`: the layout the dialog keeps while the program runs (null:
    // its first one each time).
    CParmDialog(program::ParameterList list, std::string caption, Ports ports, QWidget* parent,
                SIZINGLAYOUT* layout = nullptr);

    const program::ParameterList& list() const { return m_list; }
    bool modified() const { return m_modified; }
    int selection() const { return m_selection; }
    CParmList* listWidget() const { return m_listWidget; }
    void setEditRow(EditRow edit) { m_editRow = std::move(edit); }

    void Select(int row);
    void OnNew();
    void OnEdit();
    void OnInsertBefore();
    void OnDuplicate();
    void OnDelete();
    void OnDeleteAll();
    // The clipboard (CF_CURVIDORPARAMETERS): Copy and Copy All (false when
    // the clipboard could not take the block), Cut, Paste at the end or
    // before the selected row.
    bool OnCopy(bool all);
    void OnCut();
    void OnPaste(bool before);
    // The selected row's expression, and every row's in list order (later
    // rows see the values calculated for earlier ones).
    void OnCalculate();
    void OnCalculateAll();
    void OnApply();
    void OnOk();
    // Cancel: pending changes go without a question.
    void OnCancel();
    void OnValueFormat();

    // Escape: asks about unapplied changes first.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+C, Ctrl+X and Ctrl+V act once per press, Up and Down move the
    // selection, whichever control has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool RefuseWhenFull();
    bool HandleKey(QKeyEvent* event);
    void PasteParameters(int position);
    void ApplyChanges();
    void RefreshRows();
    void UpdateButtons();
    program::NameSpaces NamesFor() const;
    int RunEditDialog(int row, formula::PARMDATA& record);
    // Rows changed by a calculation: shown again, the dialog modified.
    void OnRowsCalculated();
    // The question about unapplied changes; false when the dialog stays.
    bool MayClose();

    program::ParameterList m_list;
    Ports m_ports;
    EditRow m_editRow;
    bool m_modified = false;
    bool m_closing = false;
    int m_selection = -1;
    CParmList* m_listWidget;
    std::vector<std::pair<int, QPushButton*>> m_buttons;
    SIZINGLAYOUT m_ownLayout;
};
