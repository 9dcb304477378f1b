#include "program/ui/TextEditorOptionsDlg.h"

#include "platform/TextFormat.h"
#include "program/EditorFont.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

CTextEditorOptionsDlg::CTextEditorOptionsDlg(CProgramDoc& document, QWidget* parent)
    : QDialog(parent)
    , m_doc(document)
    , m_sizes(new QComboBox(this))
    , m_statusBar(new QCheckBox(QStringLiteral("Show status bar"), this))
    , m_remember(new QCheckBox(QStringLiteral("Remember size and position of the editor window"), this))
{
    const char* title =
        document.isFormula() ? "Code editor options (formula \"%s\")" : "Code editor options (subroutine \"%s\")";
    setWindowTitle(QString::fromStdString(platform::formatText(title, {document.programName()})));
    for (int size : program::kFontSizes)
        m_sizes->addItem(QString::number(size), size);
    m_sizes->setCurrentIndex(m_sizes->findData(document.fontSize()));
    m_statusBar->setChecked(document.m_viewData.statusBar != 0);
    m_remember->setChecked(document.m_viewData.rememberPlacement != 0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Font size:"), m_sizes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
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
    if (m_sizes->currentIndex() >= 0) {
        m_doc.m_viewData.fontSize = m_sizes->currentData().toInt();
        m_doc.SetEditorFont(0);
    }
    const int shown = m_statusBar->isChecked() ? 1 : 0;
    if (shown != m_doc.m_viewData.statusBar) {
        m_doc.m_viewData.statusBar = shown;
        ShowStatusBarSetting(m_doc);
    }
    m_doc.m_viewData.rememberPlacement = m_remember->isChecked() ? 1 : 0;
    QDialog::accept();
}
