#pragma once
// "Additional times" (CAdditionalTimesDlg) and "Set of equidistant
// additional times" (CNewTimeSetDlg): the widgets over
// graph::AdditionalTimesLogic and graph::TimeSetLogic.
#include "frame/ui/LineEditNumber.h"
#include "frame/ui/SizingDialog.h"
#include "graph/AdditionalTimesLogic.h"

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;

class CNewTimeSetDlg : public QDialog, public graph::TimeSetView {
public:
    static constexpr uint32_t kDialogId = 4203;
    CNewTimeSetDlg(const SPECPOINTSET& set, const std::string& numberFormat, QWidget* parent = nullptr);
    ~CNewTimeSetDlg() override;
    // The set as OK read it.
    const SPECPOINTSET& set() const { return m_logic->set(); }
    QLineEdit& edit(graph::TimeSetField which) const { return *m_edits[static_cast<size_t>(which)]; }
    QPushButton& okButton() const { return *m_ok; }

    // graph::TimeSetView.
    frame::NumberEditField& field(graph::TimeSetField which) override { return *m_fields[static_cast<size_t>(which)]; }
    void* owner() override { return static_cast<QWidget*>(this); }

private:
    std::unique_ptr<graph::TimeSetLogic> m_logic;
    QLineEdit* m_edits[graph::kTimeSetFieldCount] = {};
    std::unique_ptr<frame::LineEditField> m_fields[graph::kTimeSetFieldCount];
    QPushButton* m_ok = nullptr;
};

// A resizable dialog: its size and dividers live in `layout` between openings.
class CAdditionalTimesDlg : public frame::CSizingDialog {
public:
    static constexpr uint32_t kDialogId = 4204;
    CAdditionalTimesDlg(const AdditionalTimes& times, std::vector<graph::TimeGraphEntry> graphs, int32_t activeWindow,
                        const std::string& numberFormat, SIZINGLAYOUT& layout, QWidget* parent = nullptr);
    // The working copy as OK left it.
    const AdditionalTimes& times() const { return m_logic.times(); }

    QListWidget& graphList() const { return *m_graphs; }
    QListWidget& datasetList() const { return *m_datasets; }
    QListWidget& timeSetList() const { return *m_timeSets; }
    QListWidget& timeList() const { return *m_times; }

    // The buttons' handlers; the small dialogs they open run modally.
    void OnAddTimeSet();
    void OnChangeTimeSet();
    void OnDeleteTimeSet();
    void OnAddTime();
    void OnChangeTime();
    void OnDeleteTime();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places and registers the controls with their anchors.
    void LayOut(QWidget* group, QWidget* graphLabel, QWidget* datasetLabel, QWidget* setsLabel, QWidget* timesLabel,
                const std::vector<QWidget*>& buttons);
    // The right-click menu of a time list at `at` (in its viewport).
    void ShowChangeMenu(QListWidget& list, const QPoint& at);
    std::vector<int> ChosenDatasets() const;
    void FillDatasets();
    void FillTimeSets(int select);
    void FillTimes(int select);
    // A time through the one-value dialog; false after Cancel.
    bool EditTime(double& value);
    // Selects the entry an edit leaves, then reports a refused `value`.
    void ShowTimeEdit(graph::AdditionalTimesLogic::TimeEdit edit, double value);
    void OnOK();

    graph::AdditionalTimesLogic m_logic;
    QListWidget* m_graphs = nullptr;
    QListWidget* m_datasets = nullptr;
    QListWidget* m_timeSets = nullptr;
    QListWidget* m_times = nullptr;
};
