#include "program/ui/OverwritePromptDlg.h"

#include "frame/ui/NameConflictDialog.h"
#include "platform/TextFormat.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct KindTexts {
    const char* caption;
    const char* question;
};

const KindTexts kTexts[] = {
    {"Global parameter already exists",
     "Global parameter \"%s\" already exists. Do you want to replace it with a new parameter?"},
    {"Local parameter already exists",
     "Local parameter \"%s\" already exists. Do you want to replace it with a new parameter?"},
    {"Subroutine already exists", "Subroutine \"%s\" already exists. Do you want to replace it with a new subroutine?"},
    {"DLL function already exists",
     "DLL function \"%s\" already exists. Do you want to replace it with a new function?"},
    {"Array already exists", "Array \"%s\" already exists. Do you want to replace it with a new array?"},
};

int g_scriptedAnswer = 0;

} // namespace

COverwritePromptDlg::COverwritePromptDlg(int kind, const std::string& name, QWidget* parent)
    : QDialog(parent)
{
    const KindTexts& texts = kTexts[std::clamp(kind, 1, 5) - 1];
    setWindowTitle(QString::fromUtf8(texts.caption));
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(QString::fromStdString(platform::formatText(texts.question, {name})), this);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* buttons = new QDialogButtonBox(this);
    const std::pair<const char*, int> answers[] = {
        {"Yes", kYes}, {"Yes to All", kYesToAll}, {"No", kNo}, {"No to All", kNoToAll}, {"Cancel", kCancel}};
    for (const auto& [text, result] : answers) {
        QPushButton* button = buttons->addButton(QString::fromUtf8(text), QDialogButtonBox::ActionRole);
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
