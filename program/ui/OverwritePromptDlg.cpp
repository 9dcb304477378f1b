/*
 * Asks what to do with a pasted object whose name is already taken, and lists the name conflicts
 * once a paste is over. RunOverwritePrompt builds a modal prompt for one object, and each button
 * ends it with its own result code. A scripted answer, held in one variable for the whole process,
 * takes the prompt's place while it is not 0. ShowPastedConflicts hands its list to the frame's
 * conflict dialog.
 */
#include "program/ui/OverwritePromptDlg.h"

#include "frame/ui/DialogTexts.h"
#include "frame/ui/NameConflictDialog.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The prompt's texts: a caption (100 + kind) and a question (200 + kind) for
// each kind of object, and the answers by their control identifiers.
namespace overwrite_texts {

enum : uint32_t {
    Cancel = 2,
    Yes = 6,
    No = 7,
    YesToAll = 1001,
    NoToAll = 1002,
    CaptionOfKind = 100,
    QuestionOfKind = 200
};

const platform::StringEntry kStrings[] = {
    {CaptionOfKind + 1, "Global parameter already exists"},
    {QuestionOfKind + 1, "Global parameter \"%s\" already exists. Do you want to replace it with a new parameter?"},
    {CaptionOfKind + 2, "Local parameter already exists"},
    {QuestionOfKind + 2, "Local parameter \"%s\" already exists. Do you want to replace it with a new parameter?"},
    {CaptionOfKind + 3, "Subroutine already exists"},
    {QuestionOfKind + 3, "Subroutine \"%s\" already exists. Do you want to replace it with a new subroutine?"},
    {CaptionOfKind + 4, "DLL function already exists"},
    {QuestionOfKind + 4, "DLL function \"%s\" already exists. Do you want to replace it with a new function?"},
    {CaptionOfKind + 5, "Array already exists"},
    {QuestionOfKind + 5, "Array \"%s\" already exists. Do you want to replace it with a new array?"},
    {Yes, "Yes"},
    {YesToAll, "Yes to All"},
    {No, "No"},
    {NoToAll, "No to All"},
    {Cancel, "Cancel"},
};

const frame::DialogTexts Text(COverwritePromptDlg::kDialogId, kStrings);

} // namespace overwrite_texts

int g_scriptedAnswer = 0;

} // namespace

COverwritePromptDlg::COverwritePromptDlg(int kind, const std::string& name, QWidget* parent)
    : QDialog(parent)
{
    using namespace overwrite_texts;
    // A kind outside 1 to 5 takes the nearest one, so both texts exist: 3 gives caption 103 and
    // question 203, while 9 is treated as 5 and gives 105 and 205.
    const auto known = static_cast<uint32_t>(std::clamp(kind, 1, 5));
    setWindowTitle(Text(CaptionOfKind + known));
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(
        QString::fromStdString(platform::formatText(Text(QuestionOfKind + known).toStdString(), {name})), this);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* buttons = new QDialogButtonBox(this);
    const std::pair<uint32_t, int> answers[] = {
        {Yes, kYes}, {YesToAll, kYesToAll}, {No, kNo}, {NoToAll, kNoToAll}, {Cancel, kCancel}};
    for (const auto& [text, result] : answers) {
        // ActionRole keeps the box from emitting accepted or rejected, so the handler alone ends
        // the dialog. It copies the result, since the loop variable is gone by the time of the
        // click.
        QPushButton* button = buttons->addButton(Text(text), QDialogButtonBox::ActionRole);
        connect(button, &QPushButton::clicked, this, [this, result = result] { done(result); });
    }
    layout->addWidget(buttons);
}

int RunOverwritePrompt(int kind, const std::string& name, QWidget* parent)
{
    // A scripted answer returns before any widget is made, so no event loop runs.
    if (g_scriptedAnswer)
        return g_scriptedAnswer;
    COverwritePromptDlg prompt(kind, name, parent);
    const int result = prompt.exec();
    // Escape or the close box ends the dialog as Rejected, with no button pressed; callers get
    // that as Cancel.
    return result == QDialog::Rejected ? COverwritePromptDlg::kCancel : result;
}

void SetOverwritePromptAnswer(int answer)
{
    g_scriptedAnswer = answer;
}

void ShowPastedConflicts(const std::vector<program::IdentifierConflict>& conflicts, const std::string& header,
                         QWidget* parent)
{
    if (conflicts.empty())
        return;
    // Entry i of both vectors describes the same conflict, so they are filled together.
    std::vector<int> kinds;
    std::vector<std::string> names;
    for (const program::IdentifierConflict& conflict : conflicts) {
        kinds.push_back(conflict.kind);
        names.push_back(conflict.name);
    }
    frame::CNameConflictDialog dialog(kinds, names, header, false, parent);
    dialog.exec();
}
