#include "frame/ui/InformationOptionsDlg.h"

#include "frame/EditorFontSizes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

CInformationOptionsDlg::CInformationOptionsDlg(AppSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_sizes(new QComboBox(this))
    , m_remember(new QCheckBox(QStringLiteral("Remember size and position of the editor window"), this))
    , m_newProjects(new QCheckBox(QStringLiteral("Apply to new projects (make Curvidor default)"), this))
{
    setWindowTitle(QStringLiteral("Text editor options"));
    for (int size : kEditorFontSizes)
        m_sizes->addItem(QString::number(size), size);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Font size:"), m_sizes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* reset = buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ResetRole);
    connect(reset, &QPushButton::clicked, this, &CInformationOptionsDlg::OnReset);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInformationOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_remember);
    layout->addWidget(m_newProjects);
    layout->addWidget(buttons);
    Show(CurrentInformationEditorOptions(settings));
}

void CInformationOptionsDlg::Show(const InformationEditorOptions& options)
{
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
    ApplyInformationEditorOptions(m_settings, Shown());
    QDialog::accept();
}

} // namespace frame
