#include "program/ui/OverwritePromptDlg.h"

#include "frame/ui/NameConflictDialog.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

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

constexpr uint32_t Id(uint32_t control)
{
    return platform::DialogTextId(COverwritePromptDlg::kDialogId, control);
}

const platform::StringEntry kStrings[] = {
    {Id(CaptionOfKind + 1), "Global parameter already exists"},
    {Id(QuestionOfKind + 1), "Global parameter \"%s\" already exists. Do you want to replace it with a new parameter?"},
    {Id(CaptionOfKind + 2), "Local parameter already exists"},
    {Id(QuestionOfKind + 2), "Local parameter \"%s\" already exists. Do you want to replace it with a new parameter?"},
    {Id(CaptionOfKind + 3), "Subroutine already exists"},
    {Id(QuestionOfKind + 3), "Subroutine \"%s\" already exists. Do you want to replace it with a new subroutine?"},
    {Id(CaptionOfKind + 4), "DLL function already exists"},
    {Id(QuestionOfKind + 4), "DLL function \"%s\" already exists. Do you want to replace it with a new function?"},
    {Id(CaptionOfKind + 5), "Array already exists"},
    {Id(QuestionOfKind + 5), "Array \"%s\" already exists. Do you want to replace it with a new array?"},
    {Id(Yes), "Yes"},
    {Id(YesToAll), "Yes to All"},
    {Id(No), "No"},
    {Id(NoToAll), "No to All"},
    {Id(Cancel), "Cancel"},
};

std::string Text(uint32_t control)
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kStrings); });
    return platform::loadString(Id(control));
}

} // namespace overwrite_texts

int g_scriptedAnswer = 0;

} // namespace

COverwritePromptDlg::COverwritePromptDlg(int kind, const std::string& name, QWidget* parent)
    : QDialog(parent)
{
    using namespace overwrite_texts;
    const auto known = static_cast<uint32_t>(std::clamp(kind, 1, 5));
    setWindowTitle(QString::fromStdString(Text(CaptionOfKind + known)));
    auto* layout = new QVBoxLayout(this);
    auto* question =
        new QLabel(QString::fromStdString(platform::formatText(Text(QuestionOfKind + known), {name})), this);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* buttons = new QDialogButtonBox(this);
    const std::pair<uint32_t, int> answers[] = {
        {Yes, kYes}, {YesToAll, kYesToAll}, {No, kNo}, {NoToAll, kNoToAll}, {Cancel, kCancel}};
    for (const auto& [text, result] : answers) {
        QPushButton* button = buttons->addButton(QString::fromStdString(Text(text)), QDialogButtonBox::ActionRole);
        connect(button, &QPushButton::clicked, this, [this, result = result] { done(result); });
    }
    layout->addWidget(buttons);
}

int RunOverwritePrompt(int kind, const std::string& name, QWidget* parent)
{
    if (g_scriptedAnswer)
        return g_scriptedAnswer;
    COverwritePromptDlg prompt(kind, name, parent);
    const int result = prompt.exec();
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
    std::vector<int> kinds;
    std::vector<std::string> names;
    for (const program::IdentifierConflict& conflict : conflicts) {
        kinds.push_back(conflict.kind);
        names.push_back(conflict.name);
    }
    frame::CNameConflictDialog dialog(kinds, names, header, false, parent);
    dialog.exec();
}
