/*
 * Edits the general options of nonlinear fitting, seven numbers and a check box, which the
 * constructor loads from the fitting state and OnOk hands to StoreFitOptions. The edits, the
 * values from FitOptionValues and the fields passed on for storing share one index order, so place
 * i must mean the same option in all of them. While a fit is running the controls are disabled and
 * OK only closes the dialog.
 */
#include "analysis/ui/NLSFOptionsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/FitDialogStrings.h"
#include "analysis/ui/FitControls.h"
#include "core/FittingState.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace analysis {
namespace {

namespace fitOptionsText {
// Lm and Simplex each label two edits, once for the SSE change and once for the ratio change.
enum : uint32_t {
    Caption = 0,
    RelativeChange,
    AbsoluteChange,
    ParameterChange,
    SseChange,
    Lm,
    Simplex,
    RatioChange,
    ErrorsAreSd,
};
} // namespace fitOptionsText

const platform::StringEntry kFitOptionsEnglish[] = {
    {fitOptionsText::Caption, "General nonlinear fitting options"},
    {fitOptionsText::RelativeChange,
     "Relative parameter change for finite-difference estimation of partial derivatives:"},
    {fitOptionsText::AbsoluteChange,
     "Minimum absolute change of normalized parameters for estimation of partial derivatives:"},
    {fitOptionsText::ParameterChange, "Minimum relative parameter change between iterations:"},
    {fitOptionsText::SseChange, "Minimum relative change of SSE between iterations:"},
    {fitOptionsText::Lm, "LM method:"},
    {fitOptionsText::Simplex, "Simplex method:"},
    {fitOptionsText::RatioChange, "Minimum absolute change of the ratio SSE / <number of points> between iterations:"},
    {fitOptionsText::ErrorsAreSd, "SSE error factors are equal to inverse standard deviations of fitted Y values"},
};

const frame::DialogTexts FitOptionsText(CNLSFOptionsDialog::kDialogId, kFitOptionsEnglish);

} // namespace

CNLSFOptionsDialog::CNLSFOptionsDialog(FittingState& fitting, bool fitRunning, QWidget* parent)
    : QDialog(parent)
    , m_fitting(fitting)
    , m_readOnly(fitRunning)
{
    RegisterFitDialogStrings();
    setWindowTitle(FitOptionsText(fitOptionsText::Caption));
    resize(600, 340);
    auto* notice = MakeLabel(this, 1093, "", {8, 6, 584, 18});
    // The notice stays blank when the options can be edited.
    if (m_readOnly)
        notice->setText(Q(platform::loadString(fitDialogString::OptionsReadOnly)));
    const int editX = 470, editW = 122;
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::RelativeChange), {8, 30, 456, 34})->setWordWrap(true);
    m_edits[0] = MakeEdit(this, kFieldIds[0], {editX, 36, editW, 22});
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::AbsoluteChange), {8, 68, 456, 34})->setWordWrap(true);
    m_edits[1] = MakeEdit(this, kFieldIds[1], {editX, 74, editW, 22});
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::ParameterChange), {8, 112, 456, 20});
    m_edits[2] = MakeEdit(this, kFieldIds[2], {editX, 110, editW, 22});
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::SseChange), {8, 142, 456, 20});
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::Lm), {28, 166, 100, 20});
    // The limits for SSE and for the ratio exist per method: places 3 and 5 belong to LM, 4 and 6
    // to Simplex.
    m_edits[3] = MakeEdit(this, kFieldIds[3], {130, 164, 122, 22});
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::Simplex), {270, 166, 110, 20});
    m_edits[4] = MakeEdit(this, kFieldIds[4], {382, 164, 122, 22});
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::RatioChange), {8, 196, 584, 20});
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::Lm), {28, 220, 100, 20});
    m_edits[5] = MakeEdit(this, kFieldIds[5], {130, 218, 122, 22});
    MakeLabel(this, 0, FitOptionsText(fitOptionsText::Simplex), {270, 220, 110, 20});
    m_edits[6] = MakeEdit(this, kFieldIds[6], {382, 218, 122, 22});
    m_errorsAreSd = MakeCheck(this, kErrorsAreSd, FitOptionsText(fitOptionsText::ErrorsAreSd), {8, 254, 584, 22});
    auto* ok = MakeButton(this, 1, FitOptionsText.shared(frame::ids::ButtonOk), {412, 304, 84, 26});
    auto* cancel = MakeButton(this, 2, FitOptionsText.shared(frame::ids::ButtonCancel), {504, 304, 84, 26});
    ok->setDefault(true);

    const FitOptions& options = fitting.state().options;
    const std::array<double, kFitOptionFieldCount> values = FitOptionValues(options);
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i]->setText(Q(FitOptionText(values[i])));
        m_edits[i]->setEnabled(!m_readOnly);
        // Each wrapper refers to an edit owned by the dialog as its child. The wrappers are
        // members, so they are destroyed before the QWidget base deletes the edits.
        m_fields[i] = std::make_unique<frame::LineEditField>(*m_edits[i]);
    }
    m_errorsAreSd->setChecked(options.errorsAreSd != 0);
    m_errorsAreSd->setEnabled(!m_readOnly);
    // Uses clicked, which only a user action sends; setChecked does not, so neither the initial
    // state nor the reset in OnErrorsAreSd runs the check.
    connect(m_errorsAreSd, &QCheckBox::clicked, this, [this](bool checked) { OnErrorsAreSd(checked); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Defined here, where LineEditField is a complete type, as destroying the unique_ptr elements
// requires.
CNLSFOptionsDialog::~CNLSFOptionsDialog() = default;

void CNLSFOptionsDialog::OnErrorsAreSd(bool checked)
{
    // Unchecking is accepted without a test; only checking is refused, when a dataset of the state
    // divides the SSE.
    if (!checked || !AnyDatasetDividesSse(m_fitting.state()))
        return;
    platform::MessageBoxRequest request;
    request.owner = static_cast<QWidget*>(this);
    request.text = platform::loadString(fitDialogString::ErrorsAreSdRefused);
    request.type = platform::mb::Ok | platform::mb::IconInformation;
    platform::showProgramMessageBox(std::move(request));
    // Takes back the check mark the click has already set, once the message has been closed.
    m_errorsAreSd->setChecked(false);
}

void CNLSFOptionsDialog::OnOk()
{
    // Leaves before anything is stored, so a running fit keeps its options.
    if (m_readOnly) {
        reject();
        return;
    }
    std::array<frame::NumberEditField*, kFitOptionFieldCount> fields{};
    // Lends plain pointers for the call; m_fields keeps ownership.
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = m_fields[i].get();
    // If storing reports failure, the dialog stays open with the entries as typed.
    if (StoreFitOptions(m_fitting.state(), fields, m_errorsAreSd->isChecked(), static_cast<QWidget*>(this)))
        accept();
}

} // namespace analysis
