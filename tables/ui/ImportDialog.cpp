#include "tables/ui/ImportDialog.h"

#include "graph/FreeCurveImport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace modeldata {

namespace {

constexpr int kIndent = 24;
constexpr int kDelimiterLength = 99;

const char* TextOf(ImportChoices::Button id)
{
    switch (id) {
    case ImportChoices::Replace: return "Replace the data of the current project";
    case ImportChoices::NewProject: return "Create a new project";
    case ImportChoices::CurrentModel: return "Imported data correspond to the current model";
    case ImportChoices::NewModel: return "Imported data correspond to a new model";
    case ImportChoices::BothKinds: return "The model has both f(x,t) and f(t) functions";
    case ImportChoices::OnlyFx: return "All model functions are of the type f(x,t)";
    case ImportChoices::OnlyFt: return "All model functions are of the type f(t)";
    }
    return "";
}

} // namespace

CImportDialog::CImportDialog(const ImportSituation& situation, const std::string& headerDelimiters,
                             const std::string& valueDelimiters, Import import, QWidget* parent)
    : QDialog(parent)
    , m_choices(situation)
    , m_import(std::move(import))
    , m_header(new QLineEdit(QString::fromStdString(EscapeTabs(headerDelimiters)), this))
    , m_values(new QLineEdit(QString::fromStdString(EscapeTabs(valueDelimiters)), this))
{
    setWindowTitle(QStringLiteral("Import model data from text files"));
    auto* layout = new QVBoxLayout(this);
    auto group = [this, layout](std::initializer_list<ImportChoices::Button> ids, bool indented) {
        auto* box = new QGroupBox(this);
        auto* inner = new QVBoxLayout(box);
        for (ImportChoices::Button id : ids) {
            auto* button = new QRadioButton(QString::fromUtf8(TextOf(id)), box);
            button->setObjectName(QString::number(id));
            button->setAutoExclusive(false);
            auto* row = new QHBoxLayout;
            row->addSpacing(indented && id != ImportChoices::CurrentModel && id != ImportChoices::NewModel ? kIndent
                                                                                                           : 0);
            row->addWidget(button);
            inner->addLayout(row);
            m_buttons[id] = button;
            connect(button, &QRadioButton::clicked, this, [this, id] {
                m_choices.Click(id);
                Show();
            });
        }
        layout->addWidget(box);
    };
    group({ImportChoices::Replace, ImportChoices::NewProject}, false);
    group({ImportChoices::CurrentModel, ImportChoices::NewModel, ImportChoices::BothKinds, ImportChoices::OnlyFx,
           ImportChoices::OnlyFt},
          true);
    auto* fields = new QFormLayout;
    m_header->setObjectName(QStringLiteral("1413"));
    m_values->setObjectName(QStringLiteral("1414"));
    for (QLineEdit* edit : {m_header, m_values})
        edit->setMaxLength(2 * kDelimiterLength);
    fields->addRow(QStringLiteral("Column header delimiters (\"\\t\" = Tab):"), m_header);
    fields->addRow(QStringLiteral("Function value delimiters (\"\\t\" = Tab):"), m_values);
    layout->addLayout(fields);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CImportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CImportDialog::reject);
    layout->addWidget(buttons);
    Show();
}

void CImportDialog::Show()
{
    ShowButtonStates(m_choices, m_buttons);
}

void CImportDialog::accept()
{
    if (!m_import)
        return;
    const ImportOutcome outcome = m_import(m_choices, m_header->text().toStdString(), m_values->text().toStdString());
    if (outcome != ImportOutcome::StayOpen)
        QDialog::accept();
}

} // namespace modeldata
