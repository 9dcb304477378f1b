/*
 * Shows the text editor options of the information window and moves them between the widgets and
 * the settings. The constructor builds the widgets and fills them with the current options through
 * Show; Shown reads them back as one InformationEditorOptions value. Reset and OK both start from
 * Shown, but Reset only displays the result it gets, while OK hands the values to
 * ApplyInformationEditorOptions.
 */
#include "frame/ui/InformationOptionsDlg.h"

#include "frame/EditorFontSizes.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {

constexpr uint32_t kRemember = 1;
constexpr uint32_t kNewProjects = 2;
constexpr uint32_t kFontSize = 3;
constexpr uint32_t kReset = 4;

const platform::StringEntry kInformationOptionsStrings[] = {
    {0, "Text editor options"},
    {kRemember, "Remember size and position of the editor window"},
    {kNewProjects, "Apply to new projects (make Curvidor default)"},
    {kFontSize, "Font size:"},
    {kReset, "Reset"},
};

const DialogTexts OptionsText(CInformationOptionsDlg::kDialogId, kInformationOptionsStrings);

} // namespace

void CInformationOptionsDlg::RegisterStrings()
{
    OptionsText.Register();
}

CInformationOptionsDlg::CInformationOptionsDlg(AppSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_sizes(new QComboBox(this))
    , m_remember(new QCheckBox(OptionsText(kRemember), this))
    , m_newProjects(new QCheckBox(OptionsText(kNewProjects), this))
{
    setWindowTitle(OptionsText(0));
    // Each entry carries its size as item data besides the visible text, because Show searches and
    // Shown reads by that number.
    for (int size : kEditorFontSizes)
        m_sizes->addItem(QString::number(size), size);
    auto* form = new QFormLayout;
    form->addRow(OptionsText(kFontSize), m_sizes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(OptionsText.shared(ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(OptionsText.shared(ids::ButtonCancel));
    QPushButton* reset = buttons->addButton(OptionsText(kReset), QDialogButtonBox::ResetRole);
    connect(reset, &QPushButton::clicked, this, &CInformationOptionsDlg::OnReset);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInformationOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_remember);
    layout->addWidget(m_newProjects);
    layout->addWidget(buttons);
    // Filled last, since Show can select a size only once the list has its entries.
    Show(CurrentInformationEditorOptions(settings));
}

void CInformationOptionsDlg::Show(const InformationEditorOptions& options)
{
    // findData gives -1 for a size missing from the list, which leaves the box with no selection;
    // Shown then reports a font size of 0.
    m_sizes->setCurrentIndex(m_sizes->findData(options.fontSize));
    m_remember->setChecked(options.remember);
    m_newProjects->setChecked(options.newProjects);
}

InformationEditorOptions CInformationOptionsDlg::Shown() const
{
    return {m_sizes->currentIndex() >= 0 ? m_sizes->currentData().toInt() : 0, m_remember->isChecked(),
            m_newProjects->isChecked()};
}

void CInformationOptionsDlg::OnReset()
{
    Show(ResetInformationEditorOptions(m_settings, Shown()));
}

void CInformationOptionsDlg::accept()
{
    // Applied before the dialog ends, so a caller that sees exec return Accepted can already read
    // the new values.
    ApplyInformationEditorOptions(m_settings, Shown());
    QDialog::accept();
}

} // namespace frame
