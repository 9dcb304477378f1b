/*
 * Answers the dialog it is given, one action per call: DialogStep works it as a user would,
 * CloseDialog only tries to be rid of it. What the walk knows of each open dialog lives in
 * context.dialogs and is found through Remember; its course tells DialogStep when to stop working
 * the controls and start closing. Message boxes, file dialogs and print dialogs branch off before
 * that.
 */
#include "tools/walk/ControlSteps.h"
#include "tools/walk/FileDialogAnswers.h"
#include "tools/walk/UserInput.h"
#include "tools/walk/WalkSteps.h"
#include "tools/walk/WalkWidgets.h"
#include "tools/walk/common/StepTable.h"
#include "tools/walk/common/WalkLog.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>
#include <array>

using namespace walk_widgets;

namespace {

// Forgets dialogs that are gone or hidden, then finds this one or adds it with a fresh course,
// noting it in the log that one time. The reference points into the vector, and a step nested in
// an action's event loop may call this again and move the entries: be done with the course before
// sending input.
DialogMemory& Remember(WalkContext& context, QWidget& dialog)
{
    std::vector<DialogMemory>& dialogs = context.dialogs;
    dialogs.erase(
        std::remove_if(dialogs.begin(), dialogs.end(),
                       [](const DialogMemory& memory) { return !memory.dialog || !memory.dialog->isVisible(); }),
        dialogs.end());
    for (DialogMemory& memory : dialogs) {
        if (memory.dialog == &dialog)
            return memory;
    }
    context.log.Note("dialog '" + dialog.windowTitle().toStdString() + "' (" + dialog.metaObject()->className() +
                     ") is open");
    dialogs.push_back(DialogMemory{&dialog, {}});
    return dialogs.back();
}

// Cut to 100 characters and freed of line breaks, so that a long message stays one log line.
std::string BoxText(const QMessageBox& box)
{
    return box.text().left(100).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
}

void AnswerMessageBox(WalkContext& context, QMessageBox& box)
{
    const QList<QAbstractButton*> buttons = box.buttons();
    // 0 is Escape, 1 the close box, 2 to 19 a random button. A box without buttons gets Escape
    // whatever was drawn, as there is nothing to choose from.
    const int way = context.random.Between(0, 19);
    if (way == 0 || buttons.isEmpty()) {
        context.log.Action("box '" + BoxText(box) + "': press Escape");
        user_input::Key(*box.window()->windowHandle(), Qt::Key_Escape);
    } else if (way == 1) {
        context.log.Action("box '" + BoxText(box) + "': close box");
        user_input::CloseBox(box);
    } else {
        QAbstractButton* button = buttons[static_cast<qsizetype>(context.random.Below(buttons.size()))];
        context.log.Action("box '" + BoxText(box) + "': press " + Describe(*button));
        user_input::Click(*button, button->rect().center());
    }
}

// Asks by class name, subclasses included, which needs no header of Qt's print module.
bool IsPrintDialog(const QWidget& dialog)
{
    return dialog.inherits("QAbstractPrintDialog") || dialog.inherits("QPageSetupDialog");
}

void CloseStep(WalkContext& context, QWidget& dialog, DialogCourse& course)
{
    // No way left means the dialog withstood them all: nothing is sent, and the fault makes
    // CommandWalk::failed() true.
    if (const std::optional<CloseWay> way = course.NextCloseWay(context.random))
        CloseWindow(context, dialog, *way);
    else
        context.fault = "the dialog '" + dialog.windowTitle().toStdString() + "' stays open after " +
            std::to_string(DialogCourse::kHeldAfter) + " Cancels, Escapes and close boxes";
}

} // namespace

void DialogStep(WalkContext& context, QWidget& dialog)
{
    DialogCourse& course = Remember(context, dialog).course;
    course.Step();
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        AnswerMessageBox(context, *box);
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        AnswerFileDialog(context, *files);
        return;
    }
    // The walk never prints: a printer, or a file the walk did not choose.
    if (IsPrintDialog(dialog)) {
        CloseWindow(context, dialog, CloseWay::Cancel);
        return;
    }
    if (course.Closing(context.random)) {
        CloseStep(context, dialog, course);
        return;
    }
    // False means that no control was worked and no input sent, so the course is still valid here;
    // it is turned to closing for the next step.
    if (!RunWeighted(context.random, WindowControlSteps(), 5, context, dialog))
        course.Close();
}

void CloseDialog(WalkContext& context, QWidget& dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // The save question of the end is answered No.
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::NoRole) {
                context.log.Action("box '" + BoxText(*box) + "': press " + Describe(*button));
                user_input::Click(*button, button->rect().center());
                return;
            }
        }
        AnswerMessageBox(context, *box);
        return;
    }
    DialogCourse& course = Remember(context, dialog).course;
    course.Step();
    // Alternates, so that a dialog deaf to one way meets the other: an odd step count gives
    // Cancel, an even one the close box. Steps that DialogStep took in the same dialog count too.
    CloseWindow(context, dialog, course.steps() % 2 ? CloseWay::Cancel : CloseWay::CloseBox);
}
