#pragma once
// CFormulaToolsDlg: "Formula editor tools", the modeless tool window beside
// the program windows. It serves the program window the user works in: its
// buttons insert references and run that window's commands, its combo
// inserts a built-in call at the caret, and for a formula the group
// "Function argument values" chooses the formula's argument values. The
// rules live in graph/FormulaTools; this shell wires the widgets.
#include "graph/FormulaTools.h"

#include <QDialog>

#include <functional>
#include <map>

class FormulaToolsTarget;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFormulaToolsDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4207;
    // Control identifiers.
    enum Control {
        InsertFt = 1201,
        InsertFx = 1202,
        InsertFc = 1203,
        SubroutinesButton = 1207,
        DllButton = 1206,
        BuiltInCombo = 1313,
        NameButton = 1211,
        GlobalButton = 6,
        LocalButton = 7,
        ArraysButton = 9,
        CurveFormatButton = 1198,
        CompileButton = 1371,
        ApplyButton = 5,
        Status = 1093,
        ArgumentGroup = 1339,
        AxisRadio = 1167,
        IndependentRadio = 1168,
        DatasetRadio = 1169,
        AxisPointsEdit = 1196,
        MinimumEdit = 1146,
        MaximumEdit = 1148,
        SetCountEdit = 1195,
        DatasetCombo = 1197,
        MinimumLabel = 1204,
        MaximumLabel = 1205,
        RangeNote1 = 1336,
        RangeNote2 = 1337,
        RangeEditedMark = 1338,
    };

    struct Hooks {
        // Runs a command of the program windows as their menus do.
        std::function<void(int command)> runCommand;
        // Whether the command is enabled now.
        std::function<bool(int command)> commandEnabled;
        // The user closed the window: it is no longer wanted.
        std::function<void()> closed;
    };

    CFormulaToolsDlg(Hooks hooks, QWidget* parent);

    // Serves `target` from now on (null: none): caption, layout, the
    // argument group and the status.
    void BindToDocument(FormulaToolsTarget* target);
    FormulaToolsTarget* target() const { return m_target; }
    bool compact() const { return m_compact; }
    // The status line and the title of the served window.
    void ShowStatus(const std::string& text);
    void ShowTitle(const std::string& programTitle);
    // The buttons follow their commands' states.
    void UpdateButtons();
    // The argument group from the formula record, with the range resolved.
    void UpdateArgumentSourceControls();
    // The X datasets offered follow the graph's sets, their members and
    // their names; the choice and the fields stay as they are.
    void FollowXDatasets();
    // The N and range fields from the served window.
    void UpdateArgumentRangeFields();
    // The N and range fields follow what the range is resolved from (the
    // graph's X limits, the linked set's values), unless the user entered
    // the range or is typing into one of them.
    void FollowArgumentRange();

    // The user's actions, as the widgets run them.
    void OnBuiltInChosen(int item);
    void OnAxisRange();
    void OnIndependentSet();
    void OnXDataset();
    void OnDatasetItem(int item);
    // A changed number field is read (and refused entries shown); false when
    // it was refused.
    bool OnFieldEdited(int control);

    QWidget* control(int id) const;

    // Escape: as the close box, the window hides and is no longer wanted.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPushButton* AddButton(int id, const QString& text, std::function<void()> action);
    void BuildArgumentGroup();
    void SetCompact(bool compact);
    void FillDatasetCombo();
    // The range fields are open for an independent set and for a set of formulas.
    void EnableRangeFields();
    void ArgumentsChanged();
    bool active() const;
    // Runs `action` of a click once the field the click left has been read,
    // unless that field refused its entry.
    void AfterLeftField(const std::function<void()>& action);

    Hooks m_hooks;
    FormulaToolsTarget* m_target = nullptr;
    bool m_compact = false;
    bool m_binding = false;
    std::map<int, QWidget*> m_controls;
    QComboBox* m_builtIns = nullptr;
    QLabel* m_status = nullptr;
    QGroupBox* m_group = nullptr;
    QRadioButton* m_axis = nullptr;
    QRadioButton* m_independent = nullptr;
    QRadioButton* m_dataset = nullptr;
    QLineEdit* m_axisPoints = nullptr;
    QLineEdit* m_minimum = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLineEdit* m_setCount = nullptr;
    QComboBox* m_datasets = nullptr;
    QLabel* m_minimumLabel = nullptr;
    QLabel* m_maximumLabel = nullptr;
    tools::XDatasetCombo m_combo;
};
