#include "tables/ui/ExportDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>

namespace modeldata {

namespace {

constexpr int kIndent = 24;

const char* TextOf(ExportChoices::Button id)
{
    switch (id) {
    case ExportChoices::Shown: return "Export only the functions plotted in the active graph window";
    case ExportChoices::AllFt: return "Export all time functions f(t)";
    case ExportChoices::AllFx: return "Export all functions of coordinate and time f(x,t)";
    case ExportChoices::FxCurrent:
    case ExportChoices::ShownCurrent: return "Export only the function values corresponding to current time";
    case ExportChoices::FxAllTimes:
    case ExportChoices::ShownAllTimes: return "Export function values corresponding to all times";
    }
    return "";
}

bool IsCheckBox(ExportChoices::Button id)
{
    return id == ExportChoices::AllFt || id == ExportChoices::AllFx;
}

} // namespace

CExportDialog::CExportDialog(const ExportSituation& situation, std::function<bool(int32_t mode)> exportMode,
                             QWidget* parent)
    : QDialog(parent)
    , m_choices(situation)
    , m_export(std::move(exportMode))
{
    setWindowTitle(QStringLiteral("Export model data to text files"));
    auto* layout = new QVBoxLayout(this);
    // Each sub-choice stands indented under its main choice.
    const std::pair<ExportChoices::Button, bool> rows[] = {
        {ExportChoices::Shown, false},     {ExportChoices::ShownCurrent, true}, {ExportChoices::ShownAllTimes, true},
        {ExportChoices::AllFt, false},     {ExportChoices::AllFx, false},       {ExportChoices::FxCurrent, true},
        {ExportChoices::FxAllTimes, true},
    };
    for (const auto& [id, indented] : rows) {
        const bool subChoiceOfShown = id == ExportChoices::ShownCurrent || id == ExportChoices::ShownAllTimes;
        if (subChoiceOfShown && !situation.coordinateGraph)
            continue;
        QAbstractButton* button = IsCheckBox(id) ? static_cast<QAbstractButton*>(new QCheckBox(this))
                                                 : static_cast<QAbstractButton*>(new QRadioButton(this));
        button->setText(QString::fromUtf8(TextOf(id)));
        button->setObjectName(QString::number(id));
        button->setAutoExclusive(false);
        auto* row = new QHBoxLayout;
        row->addSpacing(indented ? kIndent : 0);
        row->addWidget(button);
        layout->addLayout(row);
        m_buttons[id] = button;
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            m_choices.Click(id);
            Show();
        });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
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
    if (mode < 0 || !m_export || !m_export(mode))
        return;
    QDialog::accept();
}

} // namespace modeldata
