/*
 * Builds the import dialog from two boxes of radio buttons and two delimiter fields. The
 * ImportChoices object holds the state: a click goes to it first and the buttons are then redrawn
 * from it, so no button decides its own look. OK hands the choices and both field texts to the
 * import callback, whose outcome decides whether the dialog closes.
 */
#include "tables/ui/ImportDialog.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "graph/FreeCurveImport.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace modeldata {

namespace {

constexpr int kIndent = 24;
constexpr int kDelimiterLength = 99;

constexpr uint32_t kHeaderDelimitersLabel = 1413, kValueDelimitersLabel = 1414;

// The dialog's texts, its choices and fields by their control identifiers.
const platform::StringEntry kImportStrings[] = {
    {0, "Import model data from text files"},
    {ImportChoices::Replace, "Replace the data of the current project"},
    {ImportChoices::NewProject, "Create a new project"},
    {ImportChoices::CurrentModel, "Imported data correspond to the current model"},
    {ImportChoices::NewModel, "Imported data correspond to a new model"},
    {ImportChoices::BothKinds, "The model has both f(x,t) and f(t) functions"},
    {ImportChoices::OnlyFx, "All model functions are of the type f(x,t)"},
    {ImportChoices::OnlyFt, "All model functions are of the type f(t)"},
    {kHeaderDelimitersLabel, "Column header delimiters (\"\\t\" = Tab):"},
    {kValueDelimitersLabel, "Function value delimiters (\"\\t\" = Tab):"},
};

const frame::DialogTexts ImportText(CImportDialog::kDialogId, kImportStrings);

} // namespace

CImportDialog::CImportDialog(const ImportSituation& situation, const std::string& headerDelimiters,
                             const std::string& valueDelimiters, Import import, QWidget* parent)
    : QDialog(parent)
    , m_choices(situation)
    , m_import(std::move(import))
    , m_header(new QLineEdit(QString::fromStdString(EscapeTabs(headerDelimiters)), this))
    , m_values(new QLineEdit(QString::fromStdString(EscapeTabs(valueDelimiters)), this))
{
    setWindowTitle(ImportText(0));
    auto* layout = new QVBoxLayout(this);
    // Each identifier does triple duty here: it finds the button's text, becomes its object name
    // and is its key in m_buttons, through which Show() reaches it.
    auto group = [this, layout](std::initializer_list<ImportChoices::Button> ids, bool indented) {
        auto* box = new QGroupBox(this);
        auto* inner = new QVBoxLayout(box);
        for (ImportChoices::Button id : ids) {
            auto* button = new QRadioButton(ImportText(static_cast<uint32_t>(id)), box);
            button->setObjectName(QString::number(id));
            // Qt would otherwise uncheck every other button of the same box, although the second
            // box mixes two questions. Without it a click on a checked button turns that button
            // off, so Show() has to follow each click to put the state of m_choices back.
            button->setAutoExclusive(false);
            auto* row = new QHBoxLayout;
            // In the indented box only the function kinds move in; the two model choices stay
            // flush.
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
    // A Tab takes two characters in these fields, so the limit is doubled: 99 Tabs need 198
    // characters.
    for (QLineEdit* edit : {m_header, m_values})
        edit->setMaxLength(2 * kDelimiterLength);
    fields->addRow(ImportText(kHeaderDelimitersLabel), m_header);
    fields->addRow(ImportText(kValueDelimitersLabel), m_values);
    layout->addLayout(fields);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(ImportText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(ImportText.shared(frame::ids::ButtonCancel));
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
    // Without a callback OK does nothing and the dialog stays open.
    if (!m_import)
        return;
    // The texts go out as they stand in the fields; reading an escaped Tab is left to the
    // callback.
    const ImportOutcome outcome = m_import(m_choices, m_header->text().toStdString(), m_values->text().toStdString());
    // The base class is named because a plain accept() would run the import again.
    if (outcome != ImportOutcome::StayOpen)
        QDialog::accept();
}

} // namespace modeldata
