#pragma once
// "Data analysis" (dialog 171, CAnalysisDialog): the widgets over
// AnalysisDialogModel. "Calculate" appends a report to the information
// window; OK stores the settings in the graphs, Cancel leaves what earlier
// calculations stored.
#include "analysis/AnalysisDialogModel.h"
#include "analysis/ui/CurveRangeWidgets.h"
#include "frame/ui/EntryDialog.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

class CAnalysisDialog : public frame::CEntryDialog {
public:
    CAnalysisDialog(analysis::AnalysisServices& services, analysis::AnalysisSettings settings, QWidget* parent);
    ~CAnalysisDialog() override;

    analysis::AnalysisDialogModel& model() { return m_model; }
    analysis::CurveRangeWidgets& range() { return *m_range; }
    QComboBox* typeList() const { return m_types; }
    QCheckBox* option(analysis::AnalysisOption option) const { return m_options[static_cast<size_t>(option)]; }
    QPushButton* calculateButton() const { return m_calculate; }

protected:
    int entryError() const override { return m_model.inputError() ? 1 : 0; }
    void ClearEntryError() override { }

private:
    void BuildControls();
    void ShowModel();

    analysis::AnalysisDialogModel m_model;
    std::unique_ptr<analysis::CurveRangeWidgets> m_range;
    QComboBox* m_types = nullptr;
    std::array<QCheckBox*, 6> m_options{};
    QPushButton* m_calculate = nullptr;
};
