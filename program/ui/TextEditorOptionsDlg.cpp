/*
 * Edits the font size, the status bar and the remembered placement of one program's editor window.
 * The constructor reads the settings from the document's m_viewData, and accept writes them back
 * and applies the font and the status bar to the open editor. Nothing is written before OK, so
 * Cancel leaves the document as it was.
 */
#include "program/ui/TextEditorOptionsDlg.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/EditorFont.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's texts, by the identifiers of its controls.
namespace editor_options_texts {

enum : uint32_t { FormulaCaption = 1300, SubroutineCaption, StatusBar, Remember, FontSize };

const platform::StringEntry kStrings[] = {
    {FormulaCaption, "Code editor options (formula \"%s\")"},
    {SubroutineCaption, "Code editor options (subroutine \"%s\")"},
    {StatusBar, "Show status bar"},
    {Remember, "Remember size and position of the editor window"},
    {FontSize, "Font size:"},
};

const frame::DialogTexts Text(CTextEditorOptionsDlg::kDialogId, kStrings);

} // namespace editor_options_texts

} // namespace

CTextEditorOptionsDlg::CTextEditorOptionsDlg(CProgramDoc& document, QWidget* parent)
    : QDialog(parent)
    , m_doc(document)
    , m_sizes(new QComboBox(this))
    , m_statusBar(new QCheckBox(editor_options_texts::Text(editor_options_texts::StatusBar), this))
    , m_remember(new QCheckBox(editor_options_texts::Text(editor_options_texts::Remember), this))
{
    using namespace editor_options_texts;
    const std::string title = Text(document.isFormula() ? FormulaCaption : SubroutineCaption).toStdString();
    // The program's name takes the place of the %s in the caption chosen above.
    setWindowTitle(QString::fromStdString(platform::formatText(title, {document.programName()})));
    for (int size : program::kFontSizes)
        m_sizes->addItem(QString::number(size), size);
    // The size is looked up by the number stored with each entry, not by its text. If the
    // document's size is not in the list, findData gives -1 and no entry is selected.
    m_sizes->setCurrentIndex(m_sizes->findData(document.fontSize()));
    m_statusBar->setChecked(document.m_viewData.statusBar != 0);
    m_remember->setChecked(document.m_viewData.rememberPlacement != 0);
    auto* form = new QFormLayout;
    form->addRow(Text(FontSize), m_sizes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Text.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text.shared(frame::ids::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &CTextEditorOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_remember);
    layout->addWidget(m_statusBar);
    layout->addWidget(buttons);
}

void CTextEditorOptionsDlg::accept()
{
    // With no entry selected the document keeps its own size instead of receiving the 0 that empty
    // data would convert to.
    if (m_sizes->currentIndex() >= 0) {
        m_doc.m_viewData.fontSize = m_sizes->currentData().toInt();
        m_doc.SetEditorFont(0);
    }
    const int shown = m_statusBar->isChecked() ? 1 : 0;
    // The window is touched only if the setting differs from the stored one, and the new value is
    // stored before ShowStatusBarSetting is handed the document.
    if (shown != m_doc.m_viewData.statusBar) {
        m_doc.m_viewData.statusBar = shown;
        ShowStatusBarSetting(m_doc);
    }
    m_doc.m_viewData.rememberPlacement = m_remember->isChecked() ? 1 : 0;
    QDialog::accept();
}
