/*
 * Builds one button per export choice and leaves the rules between the choices to m_choices. A
 * click goes to m_choices first, and Show then copies the resulting states back to the buttons, so
 * the buttons never decide anything themselves. OK turns the choices into a mode number and passes
 * it to the caller's function, whose result decides whether the dialog closes.
 */
#include "tables/ui/ExportDialog.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace modeldata {

namespace {

constexpr int kIndent = 24;

// The dialog's texts, its choices by their control identifiers.
const platform::StringEntry kExportStrings[] = {
    {0, "Export model data to text files"},
    {ExportChoices::Shown, "Export only the functions plotted in the active graph window"},
    {ExportChoices::AllFt, "Export all time functions f(t)"},
    {ExportChoices::AllFx, "Export all functions of coordinate and time f(x,t)"},
    {ExportChoices::FxCurrent, "Export only the function values corresponding to current time"},
    {ExportChoices::ShownCurrent, "Export only the function values corresponding to current time"},
    {ExportChoices::FxAllTimes, "Export function values corresponding to all times"},
    {ExportChoices::ShownAllTimes, "Export function values corresponding to all times"},
};

const frame::DialogTexts ExportText(CExportDialog::kDialogId, kExportStrings);

bool IsCheckBox(ExportChoices::Button id)
{
    return id == ExportChoices::AllFt || id == ExportChoices::AllFx;
}

} // namespace

// The situation is read only during construction: m_choices is set up from it, and the click
// handlers capture just this and the button's id.
CExportDialog::CExportDialog(const ExportSituation& situation, std::function<bool(int32_t mode)> exportMode,
                             QWidget* parent)
    : QDialog(parent)
    , m_choices(situation)
    , m_export(std::move(exportMode))
{
    setWindowTitle(ExportText(0));
    auto* layout = new QVBoxLayout(this);
    // Each sub-choice stands indented under its main choice.
    const std::pair<ExportChoices::Button, bool> rows[] = {
        {ExportChoices::Shown, false},     {ExportChoices::ShownCurrent, true}, {ExportChoices::ShownAllTimes, true},
        {ExportChoices::AllFt, false},     {ExportChoices::AllFx, false},       {ExportChoices::FxCurrent, true},
        {ExportChoices::FxAllTimes, true},
    };
    for (const auto& [id, indented] : rows) {
        const bool subChoiceOfShown = id == ExportChoices::ShownCurrent || id == ExportChoices::ShownAllTimes;
        // Without a coordinate graph these two buttons are not created and get no entry in
        // m_buttons, so button() throws std::out_of_range for them.
        if (subChoiceOfShown && !situation.coordinateGraph)
            continue;
        QAbstractButton* button = IsCheckBox(id) ? static_cast<QAbstractButton*>(new QCheckBox(this))
                                                 : static_cast<QAbstractButton*>(new QRadioButton(this));
        button->setText(ExportText(static_cast<uint32_t>(id)));
        button->setObjectName(QString::number(id));
        // Qt makes radio buttons of one parent exclusive by default. Here several radio groups
        // share the dialog as parent, so checking FxCurrent would otherwise clear Shown.
        button->setAutoExclusive(false);
        auto* row = new QHBoxLayout;
        row->addSpacing(indented ? kIndent : 0);
        row->addWidget(button);
        layout->addLayout(row);
        m_buttons[id] = button;
        // Qt emits clicked for a user's click but not for setChecked, so setting states from code
        // does not come back here.
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            m_choices.Click(id);
            Show();
        });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(ExportText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(ExportText.shared(frame::ids::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &CExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CExportDialog::reject);
    layout->addWidget(buttons);
    Show();
}

void CExportDialog::Show()
{
    ShowButtonStates(m_choices, m_buttons);
}

void CExportDialog::accept()
{
    const int32_t mode = m_choices.Mode();
    // The tests run in this order so that a negative mode or an empty function ends the attempt
    // before any call; the dialog then stays open with its choices kept.
    if (mode < 0 || !m_export || !m_export(mode))
        return;
    QDialog::accept();
}

} // namespace modeldata
