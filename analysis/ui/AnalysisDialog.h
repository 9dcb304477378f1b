#pragma once
// "Data analysis" (dialog 171, CAnalysisDialog): the widgets over
// AnalysisDialogModel. "Calculate" appends a report to the information
// window; OK stores the settings in the graphs, Cancel leaves what earlier
// calculations stored.
#include "analysis/AnalysisDialogModel.h"
#include "analysis/ui/CurveDialogBase.h"

#include <array>

class QCheckBox;
class QComboBox;

class CAnalysisDialog : public CCurveDialogBase {
public:
    static constexpr uint32_t kDialogId = 4221;
    CAnalysisDialog(analysis::AnalysisServices& services, analysis::AnalysisSettings settings, QWidget* parent);
    ~CAnalysisDialog() override;

    analysis::AnalysisDialogModel& model() { return m_model; }
    QComboBox* typeList() const { return m_types; }
    QCheckBox* option(analysis::AnalysisOption option) const { return m_options[static_cast<size_t>(option)]; }

protected:
    void ShowModel() override;

private:
    void BuildControls();

    analysis::AnalysisDialogModel m_model;
    QComboBox* m_types = nullptr;
    std::array<QCheckBox*, 6> m_options{};
};
