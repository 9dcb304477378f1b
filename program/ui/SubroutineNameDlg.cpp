/*
 * Lets the user edit a subroutine's name and formal parameters and keeps the result for the
 * caller. The constructor fills both fields and marks them unmodified; accept then checks the two
 * together, and either returns to the field at fault, asks about coinciding names, or stores the
 * checked header and the change flags. Those members are written just before the dialog ends, so
 * they mean something only after a passed check.
 */
#include "program/ui/SubroutineNameDlg.h"

#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/NameConflictDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

namespace {

constexpr int kLongestName = 50;
// The dialog's first size and its controls' places.
constexpr int kWidth = 380;
constexpr int kHeight = 300;
const QRect kNameLabelPlace(10, 10, 200, 20);
const QRect kNamePlace(10, 32, 360, 24);
const QRect kFormalsLabelPlace(10, 64, 200, 20);
const QRect kFormalsPlace(10, 86, 360, 170);
const QRect kOkPlace(10, 264, 80, 26);
const QRect kCancelPlace(290, 264, 80, 26);

// The dialog's texts, by the identifiers of its controls.
namespace subroutine_name_texts {

enum : uint32_t { Ok = 1, Cancel = 2, NameLabel = 1300, FormalsLabel, NamesCoincide };

const platform::StringEntry kStrings[] = {
    {0, "Subroutine name and formal parameters"},
    {NameLabel, "Name:"},
    {FormalsLabel, "Formal parameters:"},
    {Ok, "OK"},
    {Cancel, "Cancel"},
    {NamesCoincide, "Subroutine or formal parameter names coincide with the following identifiers:"},
};

const frame::DialogTexts Text(CSubroutineNameDlg::kDialogId, kStrings);

} // namespace subroutine_name_texts

} // namespace

CSubroutineNameDlg::CSubroutineNameDlg(const std::string& name, const std::string& typedFormals, int index,
                                       program::NameSpaces names, SIZINGLAYOUT& layout, QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_index(index)
    , m_names(std::move(names))
    , m_name(new QLineEdit(QString::fromStdString(name), this))
    , m_formals(new QPlainTextEdit(this))
{
    using namespace subroutine_name_texts;
    setWindowTitle(Text(0));
    resize(kWidth, kHeight);
    // The limit holds for the text already in the field too: a longer name is cut to 50 characters
    // here.
    m_name->setMaxLength(kLongestName);
    m_formals->setPlainText(QString::fromStdString(typedFormals));
    // Without wrapping each line of text takes one row, which accept relies on when it scrolls to
    // a line by its number.
    m_formals->setLineWrapMode(QPlainTextEdit::NoWrap);
    // accept reads these two flags to tell whether anything was edited, so they are cleared after
    // the fields have been filled.
    m_name->setModified(false);
    m_formals->document()->setModified(false);
    auto* ok = new QPushButton(Text(Ok), this);
    auto* cancel = new QPushButton(Text(Cancel), this);
    // Enter in the name field therefore presses OK, while in the list of formal parameters it
    // starts a new line.
    ok->setDefault(true);
    (new QLabel(Text(NameLabel), this))->setGeometry(kNameLabelPlace);
    (new QLabel(Text(FormalsLabel), this))->setGeometry(kFormalsLabelPlace);
    m_name->setGeometry(kNamePlace);
    m_formals->setGeometry(kFormalsPlace);
    ok->setGeometry(kOkPlace);
    cancel->setGeometry(kCancelPlace);
    connect(ok, &QPushButton::clicked, this, &CSubroutineNameDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The name widens with the dialog, the list grows with it; OK keeps to
    // the bottom left and Cancel to the bottom right.
    using namespace frame::anchor;
    // The number passed through the AddControl calls is stored as the layout's control count, so
    // further controls belong before that assignment.
    int control = 0;
    AddControl(Start, End, Start, Start, control, m_name);
    AddControl(Start, End, Start, End, control, m_formals);
    AddControl(Start, Start, End, End, control, ok);
    AddControl(End, End, End, End, control, cancel);
    this->layout().controlCount = static_cast<int16_t>(control);
    SetFirstMinimumSize(kWidth / 2, kHeight / 2);
    SetupLayout();
    m_name->setFocus();
}

void CSubroutineNameDlg::ShowRefusal(const std::string& message)
{
    frame::ShowMessageBox(platform::languageStrings().get(), this, message, nullptr,
                          platform::mb::Ok | platform::mb::IconStop);
}

void CSubroutineNameDlg::accept()
{
    // Three outcomes are handled in turn: a refused name, refused formal parameters, then names
    // that coincide with others. The first two keep the dialog open without a choice; the third
    // leaves the decision to the user.
    const program::SubroutineHeaderCheck check = program::CheckSubroutineHeader(
        m_name->text().toStdString(), m_formals->toPlainText().toStdString(), m_index, m_names);
    if (check.refused == program::SubroutineHeaderCheck::Name) {
        ShowRefusal(check.message);
        m_name->setFocus();
        return;
    }
    if (check.refused == program::SubroutineHeaderCheck::Formals) {
        ShowRefusal(check.message);
        // The faulty line at the top, the caret at its start.
        const QTextBlock block = m_formals->document()->findBlockByNumber(check.line);
        if (block.isValid())
            m_formals->setTextCursor(QTextCursor(block));
        m_formals->verticalScrollBar()->setValue(check.line);
        m_formals->setFocus();
        return;
    }
    if (!check.conflicts.empty()) {
        // The two lists run in parallel: entry i of both describes the same conflict.
        std::vector<int> kinds;
        std::vector<std::string> names;
        for (const program::IdentifierConflict& conflict : check.conflicts) {
            kinds.push_back(conflict.kind);
            names.push_back(conflict.name);
        }
        frame::CNameConflictDialog conflicts(
            kinds, names, subroutine_name_texts::Text(subroutine_name_texts::NamesCoincide).toStdString(), true, this);
        // Accepting the list of conflicts carries on with the names as typed; anything else
        // returns to the name field with nothing stored.
        if (conflicts.exec() != QDialog::Accepted) {
            m_name->setFocus();
            return;
        }
    }
    m_header = check;
    // The flags report editing, not a difference in text: deleting a letter and typing it again
    // counts as a change.
    m_nameChanged = m_name->isModified();
    m_formalsChanged = m_formals->document()->isModified();
    // OK with both fields untouched ends as rejected, so the caller sees the same result as after
    // Cancel and has nothing to update.
    done(m_nameChanged || m_formalsChanged ? QDialog::Accepted : QDialog::Rejected);
}
