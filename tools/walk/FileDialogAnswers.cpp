#include "tools/walk/FileDialogAnswers.h"

#include "tools/walk/ControlSteps.h"
#include "tools/walk/UserInput.h"
#include "tools/walk/WalkLog.h"
#include "tools/walk/WalkSandbox.h"
#include "tools/walk/WalkWidgets.h"

#include "platform/SystemInfo.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <filesystem>
#include <fnmatch.h>

namespace fs = std::filesystem;

namespace {

// The file patterns of the filter the dialog shows: "Projects (*.kpf)" gives
// "*.kpf".
std::vector<std::string> Patterns(const QFileDialog& dialog)
{
    std::vector<std::string> patterns;
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = inParentheses.match(dialog.selectedNameFilter());
    const QString list = match.hasMatch() ? match.captured(1) : QStringLiteral("*");
    for (const QString& pattern : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        patterns.push_back(pattern.toStdString());
    return patterns;
}

bool Matches(const std::vector<std::string>& patterns, const std::string& name)
{
    for (const std::string& pattern : patterns) {
        if (pattern == "*" || pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    }
    return false;
}

// The files a user could pick: the sandbox's projects and data files, and the
// program's own model and editor.
std::vector<std::string> Offered(const WalkSandbox& sandbox, const std::vector<std::string>& patterns)
{
    std::vector<std::string> files;
    for (const std::string& folder : {sandbox.projectFolder(), sandbox.dataFolder()}) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file() && Matches(patterns, entry.path().filename().string()))
                files.push_back(entry.path().string());
        }
    }
    for (const char* program : {"libDriftKernel.so", "DriftOptions"}) {
        if (Matches(patterns, program))
            files.push_back(platform::programFolder() + "/" + program);
    }
    // The order of a folder's listing is the file system's: sorted, a seed
    // picks the same file again.
    std::sort(files.begin(), files.end());
    return files;
}

// A name to save under: a project over one of the walk's own, now and then
// over a fixture's copy; any other file in the export folder.
std::string NameToSave(WalkContext& context, const std::vector<std::string>& patterns)
{
    std::string extension = "txt";
    if (!patterns.empty() && patterns.front().rfind("*.", 0) == 0 && patterns.front() != "*.*")
        extension = patterns.front().substr(2);
    const std::string number = std::to_string(context.random.Between(1, 3));
    if (extension != "kpf")
        return context.sandbox.exportFolder() + "walk-" + number + "." + extension;
    if (context.random.Chance(10))
        return context.sandbox.projectFolder() + "rich-1.21.kpf";
    return context.sandbox.projectFolder() + "walk-" + number + ".kpf";
}

std::string ChoosePath(WalkContext& context, QFileDialog& dialog)
{
    const std::vector<std::string> patterns = Patterns(dialog);
    if (dialog.fileMode() == QFileDialog::Directory)
        return context.random.Chance(70) ? context.sandbox.exportFolder() : context.sandbox.dataFolder();
    if (dialog.acceptMode() == QFileDialog::AcceptSave)
        return NameToSave(context, patterns);
    const std::vector<std::string> files = Offered(context.sandbox, patterns);
    return files.empty() ? context.sandbox.dataFolder() + "columns.txt" : context.random.Pick(files);
}

// The panel a dialog of the program adds to the file dialog: the parent of
// its controls, which are named by number.
QWidget* OwnPanel(QFileDialog& dialog)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (number.match(widget->objectName()).hasMatch())
            return widget->parentWidget();
    }
    return nullptr;
}

QAbstractButton* AcceptButton(QFileDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box)
        return nullptr;
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button;
    }
    return nullptr;
}

} // namespace

void AnswerFileDialog(WalkContext& context, QFileDialog& dialog)
{
    if (QWidget* panel = OwnPanel(dialog); panel && context.random.Chance(40)) {
        const std::span<const StepKind<QWidget>> steps = WindowControlSteps();
        steps[context.random.Below(steps.size())].run(context, *panel);
        return;
    }
    if (context.random.Chance(15)) {
        CloseWindow(context, dialog, context.random.Chance(50) ? CloseWay::Cancel : CloseWay::Escape);
        return;
    }
    const std::string path = ChoosePath(context, dialog);
    context.log.Action("in '" + walk_widgets::WindowTitle(dialog) + "' choose '" + path + "'");
    const fs::path chosen(path);
    if (dialog.fileMode() == QFileDialog::Directory) {
        dialog.setDirectory(QString::fromStdString(path));
    } else {
        // The name goes into the name box, as typed: selecting a file the
        // list already shows selected would leave the box as it is.
        dialog.setDirectory(QString::fromStdString(chosen.parent_path().string()));
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QString::fromStdString(chosen.filename().string()));
        else
            dialog.selectFile(QString::fromStdString(path));
    }
    if (QAbstractButton* accept = AcceptButton(dialog); accept && accept->isEnabled())
        user_input::Click(*accept, accept->rect().center());
    else
        user_input::Key(*dialog.windowHandle(), Qt::Key_Return);
}
