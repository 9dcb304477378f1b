/*
 * Answers a QFileDialog in one call: works a control of the program's own panel, dismisses the
 * dialog, or chooses a path and accepts it. The path comes from walk_files::ChoosePath; the name
 * box and the button are found by the object names Qt gives them in its own dialog, with a plain
 * call or key in reserve where they are missing.
 */
#include "tools/walk/FileDialogAnswers.h"

#include "tools/walk/ControlSteps.h"
#include "tools/walk/UserInput.h"
#include "tools/walk/WalkWidgets.h"
#include "tools/walk/common/FileChoices.h"
#include "tools/walk/common/WalkLog.h"

#include "platform/SystemInfo.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string ChoosePath(WalkContext& context, QFileDialog& dialog)
{
    // The folder mode is asked first, because a dialog that wants a folder has an accept mode as
    // well and would otherwise pass for Open or Save.
    const walk_files::Asked asked = dialog.fileMode() == QFileDialog::Directory ? walk_files::Asked::Folder
        : dialog.acceptMode() == QFileDialog::AcceptSave                        ? walk_files::Asked::Save
                                                                                : walk_files::Asked::Open;
    return walk_files::ChoosePath(context.random, context.sandbox, asked, dialog.selectedNameFilter().toStdString(),
                                  platform::programFolder());
}

// The panel a dialog of the program adds to the file dialog: the parent of
// its controls, which are named by number.
QWidget* OwnPanel(QFileDialog& dialog)
{
    // Digits only: "1001" matches, Qt's own "fileNameEdit" does not. A dialog without such a child
    // has no panel.
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (number.match(widget->objectName()).hasMatch())
            return widget->parentWidget();
    }
    return nullptr;
}

// Goes by role, as the label changes with the dialog's mode and language.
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
    // The 40 is drawn only where there is a panel. With one, 40 in 100 calls work it, 9 dismiss
    // the dialog (15 in 100 of the other 60) and 51 choose a path; without one it is 15 and 85.
    if (QWidget* panel = OwnPanel(dialog); panel && context.random.Chance(40)) {
        const std::span<const StepKind<QWidget>> steps = WindowControlSteps();
        // The result is not looked at: a step that finds nothing to work leaves the dialog as it
        // is.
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
        // Only the last part of the path is typed, since the folder is set already: "out/a.txt"
        // gives the folder "out" and the name "a.txt".
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QString::fromStdString(chosen.filename().string()));
        else
            dialog.selectFile(QString::fromStdString(path));
    }
    // Looked up after the name is set, because QFileDialog enables the button by what the name box
    // holds. A click on a disabled button would be lost, so Return goes to the dialog instead.
    if (QAbstractButton* accept = AcceptButton(dialog); accept && accept->isEnabled())
        user_input::Click(*accept, accept->rect().center());
    else
        user_input::Key(*dialog.windowHandle(), Qt::Key_Return);
}
