/*
 * Edits the name, expression and value of one parameter and, when given a list and a calculation,
 * works out the value from the expression. The modified flags of the three fields steer it: the
 * constructor sets them, and accept goes by them to decide what to check, what to write into
 * m_record and what to report in m_result. CalculateExpression is the shared path for the
 * expression: opening the dialog or leaving the field just compiles, while the Calculate button
 * also evaluates and fills the value field.
 */
#include "program/ui/NewParmDialog.h"

#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/LineEditNumber.h"
#include "frame/ui/MessageLine.h"
#include "frame/ui/NameConflictDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "program/ParameterList.h"
#include "program/ParameterValueFormat.h"
#include "program/ProgramStrings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Largest magnitude accepted for a typed value. accept also passes it as the texts "-1e150" and
// "1e150", which have to change with it.
constexpr double kValueLimit = 1e150;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

int Ask(QWidget* owner, const std::string& text, unsigned type)
{
    return frame::ShowMessageBox(platform::languageStrings().get(), owner, text, nullptr, type);
}

// The dialog's texts, by the identifiers of its controls.
namespace new_parm_texts {

enum : uint32_t {
    Ok = 1,
    Cancel = 2,
    Calculate = 1216,
    NameLabel = 1300,
    ExpressionLabel,
    ValueLabel,
    NameCoincides,
    ParameterValue,
};

const platform::StringEntry kStrings[] = {
    {0, "Parameter name and value"},
    {NameLabel, "Name:"},
    {ExpressionLabel, "Expression:"},
    {ValueLabel, "Value:"},
    {Ok, "OK"},
    {Cancel, "Cancel"},
    {Calculate, "Calculate"},
    {NameCoincides, "The entered name coincides with the following identifiers:"},
    {ParameterValue, "Parameter value"},
};

const frame::DialogTexts Text(CNewParmDialog::kDialogId, kStrings);

} // namespace new_parm_texts

} // namespace

// The calculation is kept only together with a list, so a non-null m_calculation guarantees that
// m_list can be dereferenced.
CNewParmDialog::CNewParmDialog(int row, formula::PARMDATA record, bool local, program::NameSpaces names,
                               std::string valueFormat, QWidget* parent, program::ParameterCalculation* calculation,
                               program::ParameterList* list, int selected)
    : QDialog(parent)
    , m_record(std::move(record))
    , m_names(std::move(names))
    , m_calculation(list ? calculation : nullptr)
    , m_list(list)
    , m_selected(selected)
    , m_valueFormat(std::move(valueFormat))
    , m_row(row)
    , m_local(local)
    , m_name(new QLineEdit(this))
    , m_expression(new QLineEdit(this))
    , m_value(new QLineEdit(this))
    , m_status(new QLabel(this))
{
    program::RegisterProgramStrings();
    using namespace new_parm_texts;
    setWindowTitle(Text(0));
    m_status->setObjectName("1093");
    m_status->setWordWrap(true);
    QPalette red = m_status->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_status->setPalette(red);
    m_name->setObjectName("1211");
    m_expression->setObjectName("1210");
    m_value->setObjectName("1209");
    auto* form = new QFormLayout;
    form->addRow(Text(NameLabel), m_name);
    form->addRow(Text(ExpressionLabel), m_expression);
    form->addRow(Text(ValueLabel), m_value);
    auto* ok = new QPushButton(Text(Ok), this);
    auto* cancel = new QPushButton(Text(Cancel), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Without a calculation there is neither a button nor a check on leaving; the expression can
    // still be edited, and accept stores it uncompiled.
    if (m_calculation) {
        auto* calculate = new QPushButton(Text(Calculate), this);
        calculate->setObjectName("1216");
        calculate->setAutoDefault(false);
        buttons->insertWidget(0, calculate);
        connect(calculate, &QPushButton::clicked, this, [this] { OnCalculate(); });
        // The check compiles the expression; what it finds goes to the status line.
        frame::CheckWhenLeftForItsDialog(*m_expression, [this] {
            OnExpressionEdited();
            return true;
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CNewParmDialog::accept);
    frame::MakeDismissButton(*cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_name->setMaxLength(static_cast<int>(formula::kMaxParameterNameLength));
    m_expression->setMaxLength(program::kExpressionFieldLength);
    const bool named = !m_record.name.empty();
    m_name->setText(Q(named ? m_record.name : program::UniqueNameIn("PAR", m_names)));
    // setText has cleared the flag. A proposed name is marked as modified so that accept checks
    // and stores it even if the user leaves it alone; a name that the record already had starts
    // unmodified and is not checked again.
    m_name->setModified(!named);
    m_expression->setText(Q(m_record.expression));
    m_expression->setModified(false);
    m_value->setText(Q(program::FormatParameterValue(m_record.value, m_valueFormat)));
    m_value->setModified(false);
    m_value->setFocus();
    m_value->selectAll();
    // An expression that is already there is compiled to show its state, while the value stays as
    // recorded.
    if (!program::IsBlankExpression(m_record.expression))
        CalculateExpression(true);
}

// Returns nothing when the text can't be calculated, with the reason on the status line, and NaN
// when the text is empty or there is no calculation. Otherwise it returns what the calculation for
// the selected row gives. The callers that just compile ignore the result.
std::optional<double> CNewParmDialog::CalculateExpression(bool compileOnly)
{
    const program::ExpressionEntry entry = ReadExpressionField();
    if (!entry.calculable()) {
        frame::ShowMessageLine(*m_status, Q(entry.warning));
        return std::nullopt;
    }
    if (!m_calculation || entry.text.empty()) {
        m_status->clear();
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The calculation works on the shared list and may alter rows other than the edited one; the
    // callback, if set, tells the owner.
    bool otherRowsChanged = false;
    const program::ExpressionOutcome outcome = program::CalculateForRow(
        *m_list, m_selected, entry.text, m_name->text().toStdString(), compileOnly, *m_calculation, otherRowsChanged);
    frame::ShowMessageLine(*m_status, Q(compileOnly ? outcome.message : outcome.statusText()));
    if (otherRowsChanged && m_otherRowsChanged)
        m_otherRowsChanged();
    return outcome.value;
}

program::ExpressionEntry CNewParmDialog::ReadExpressionField()
{
    const program::ExpressionEntry entry =
        program::ReadExpressionField(m_expression->text().toStdString(), m_cutExpression);
    if (entry.cutNow) {
        Ask(this, entry.warning, platform::mb::Ok | platform::mb::IconExclamation);
        m_cutExpression = entry.text;
        m_expression->setText(Q(entry.text));
        // setText clears the flag, and without setting it again accept would not store the
        // shortened expression.
        m_expression->setModified(true);
        m_expression->setFocus();
    }
    return entry;
}

void CNewParmDialog::OnExpressionEdited()
{
    // The flag is not cleared here because accept still needs it to store the expression, so an
    // edited expression is compiled again at the next leaving.
    if (m_expression->isModified())
        CalculateExpression(true);
}

void CNewParmDialog::OnCalculate()
{
    // The expression field's check, still waiting when the click came with
    // its press, compiles first: run after the calculation, it would put
    // the compiler's message over the calculation's run-time error.
    frame::LeavingCheck::RunPendingIn(*this);
    if (program::IsBlankExpression(m_expression->text().toStdString()))
        return;
    const std::optional<double> value = CalculateExpression(false);
    if (!value)
        return;
    const std::string text = program::FormatParameterValue(*value, m_valueFormat);
    // The text shown for a NaN is kept beside the NaN itself, so that accept can take the stored
    // value instead of reading that text as a number. Any other result empties it, and an earlier
    // NaN no longer matches.
    m_calculatedNaNText = std::isnan(*value) ? text : std::string();
    m_calculatedNaN = *value;
    m_value->setText(Q(text));
    // Without the flag accept would take the calculated value for an untouched one and drop it.
    m_value->setModified(true);
}

// Checks the name and the value before it writes anything, so a refusal leaves m_record as it was
// and the dialog open. Each refused entry is left for the user to correct.
void CNewParmDialog::accept()
{
    frame::LeavingCheck::RunPendingIn(*this);
    std::string name = m_record.name;
    if (m_name->isModified()) {
        const program::IdentifierCheck check =
            program::ValidateIdentifier(m_name->text().toStdString().substr(0, formula::kMaxParameterNameLength),
                                        m_local ? program::LocalParameterName : program::GlobalParameterName, m_row,
                                        m_names, platform::loadString(program::ids::ParameterNameSubject));
        if (!check.accepted) {
            Ask(this, check.message, platform::mb::Ok | platform::mb::IconStop);
            m_name->selectAll();
            m_name->setFocus();
            return;
        }
        // An accepted name may still coincide with other identifiers. The user then decides:
        // confirming the list keeps the name, anything else goes back to the name field. The two
        // vectors run in parallel, one entry per conflict.
        if (!check.conflicts.empty()) {
            std::vector<int> kinds;
            std::vector<std::string> conflictNames;
            for (const program::IdentifierConflict& conflict : check.conflicts) {
                kinds.push_back(conflict.kind);
                conflictNames.push_back(conflict.name);
            }
            frame::CNameConflictDialog conflicts(
                kinds, conflictNames, new_parm_texts::Text(new_parm_texts::NameCoincides).toStdString(), true, this);
            if (conflicts.exec() != QDialog::Accepted) {
                m_name->selectAll();
                m_name->setFocus();
                return;
            }
        }
        name = check.name;
    }
    // An untouched value field is not read back: its formatted text may hold fewer digits than the
    // double in the record.
    double value = m_record.value;
    // Holds while the field still shows the text of the last NaN result; once it is edited to
    // something else, the number check applies.
    const bool calculatedNaN = !m_calculatedNaNText.empty() && m_value->text().toStdString() == m_calculatedNaNText;
    if (calculatedNaN)
        value = m_calculatedNaN;
    else if (m_value->isModified() &&
             frame::ReadNumberFromEdit(this, m_value, value,
                                       new_parm_texts::Text(new_parm_texts::ParameterValue).toStdString(), 0,
                                       -kValueLimit, "-1e150", 0, kValueLimit, "1e150",
                                       platform::languageStrings().get(), 1, 1, 0, 1, nullptr) != frame::entry::Ok)
        return;

    // A new name, a new value or both give the same NameOrValueChanged, as it is assigned.
    // ExpressionChanged is added on top, so the expression has to come last: an assignment after
    // it would wipe it out.
    m_result = NothingChanged;
    if (m_name->isModified()) {
        m_record.name = name;
        m_result = NameOrValueChanged;
    }
    if (m_value->isModified()) {
        m_record.value = value;
        m_result = NameOrValueChanged;
    }
    if (m_expression->isModified()) {
        m_record.expression = ReadExpressionField().text;
        m_result += ExpressionChanged;
    }
    QDialog::accept();
}
