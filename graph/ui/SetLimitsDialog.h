/*
 * Binds Qt widgets to the view interface that the limits logic works through. The logic object
 * held here reaches the number edits by field() and the dialog itself by owner(), and callers read
 * the outcome from values() and applyBoxes(). One enum value selects both an edit and its wrapper,
 * so the two arrays must keep the same order.
 */
#pragma once
// "Axis and slider limits" (dialog 162): the widgets over SetLimitsDialogLogic.
#include "frame/ui/EntryDialog.h"
#include "frame/ui/LineEditNumber.h"
#include "graph/SetLimitsDialogLogic.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

class CSetLimitsDialog : public frame::CEntryDialog, public graph::SetLimitsView {
public:
    static constexpr uint32_t kDialogId = 4208;
    // `modelTimeRange` answers "Optimal limits" with the model's time range.
    CSetLimitsDialog(const graph::GraphLimitValues& values, bool timeGraph, const std::string& numberFormat,
                     const graph::ApplyBoxes& boxes, std::function<void(double& low, double& high)> modelTimeRange,
                     QWidget* parent = nullptr);
    ~CSetLimitsDialog() override;

    // The values and boxes as OK left them.
    graph::GraphLimitValues values() const;
    graph::ApplyBoxes applyBoxes() const;

    // The index is not checked: `which` must lie below kLimitsEditCount and the widget must
    // already exist.
    QLineEdit& edit(graph::LimitsEdit which) const { return *m_edits[static_cast<size_t>(which)]; }
    QCheckBox& logBox() const { return *m_log; }
    QCheckBox& syncBox() const { return *m_sync; }
    QCheckBox& applyBox(graph::ApplyBox which) const { return *m_applyBoxes[static_cast<size_t>(which)]; }
    QPushButton& optimalButton() const { return *m_optimal; }
    QPushButton& okButton() const { return *m_ok; }

    // graph::SetLimitsView.
    frame::NumberEditField& field(graph::LimitsEdit which) override { return *m_fields[static_cast<size_t>(which)]; }
    // The cast fixes which base address is handed out, so a caller may turn the pointer back only
    // into a QWidget*.
    void* owner() override { return static_cast<QWidget*>(this); }

protected:
    int entryError() const override { return m_model->errorCode(); }

private:
    void BuildControls(bool timeGraph, const graph::ApplyBoxes& boxes);

    std::unique_ptr<graph::SetLimitsDialogLogic> m_model;
    std::function<void(double&, double&)> m_modelTimeRange;
    QLineEdit* m_edits[graph::kLimitsEditCount] = {};
    // Owned here and destroyed before the base class deletes its child widgets.
    std::unique_ptr<frame::LineEditField> m_fields[graph::kLimitsEditCount];
    QCheckBox* m_applyBoxes[graph::kApplyBoxCount] = {};
    QCheckBox* m_log = nullptr;
    QCheckBox* m_sync = nullptr;
    QPushButton* m_optimal = nullptr;
    QPushButton* m_ok = nullptr;
};
