#pragma once
// "General nonlinear fitting options" (CNLSFOptionsDialog): the engine's
// derivative steps and ending criteria, and whether error factors are
// inverse standard deviations. Read-only while a fit runs.
#include <array>
#include <memory>

#include <QDialog>

#include "analysis/FitOptionsEntry.h"
#include "frame/ui/LineEditNumber.h"

class FittingState;
class QCheckBox;
class QLineEdit;

namespace analysis {

class CNLSFOptionsDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4223;
    // The fields in the order they are read.
    static constexpr std::array<int, kFitOptionFieldCount> kFieldIds = {1191, 1197, 1192, 1193, 1194, 1195, 1196};
    static constexpr int kErrorsAreSd = 1292;

    CNLSFOptionsDialog(FittingState& fitting, bool fitRunning, QWidget* parent);
    ~CNLSFOptionsDialog() override;

    QLineEdit* field(int i) const { return m_edits[static_cast<size_t>(i)]; }
    QCheckBox* errorsAreSd() const { return m_errorsAreSd; }
    void OnOk();

private:
    void OnErrorsAreSd(bool checked);

    FittingState& m_fitting;
    bool m_readOnly;
    std::array<QLineEdit*, kFitOptionFieldCount> m_edits{};
    std::array<std::unique_ptr<frame::LineEditField>, kFitOptionFieldCount> m_fields;
    QCheckBox* m_errorsAreSd = nullptr;
};

} // namespace analysis
