// The list dialogs of the programming workspace keep the size the user left
// them at while the program runs, and may shrink to half their first height.
#include "app/testing/StartedProgram.h"
#include "core/FormulaWorkspace.h"
#include "frame/CommandIds.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ProgramWindows.h"

#include <QCoreApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

using DialogLayoutsTest = StartedProgramTest;

TEST_F(DialogLayoutsTest, ListDialogsReopenAtTheSizeTheyWereLeftAt)
{
    // Message boxes raised during the test are answered with No.
    ScriptedMessageBoxes quiet(platform::answer::No);
    app->workspace().subroutines().Add("twice", "2", {});
    struct Case {
        const char* name;
        int command;
        // When set, a program window is opened before the command runs, and its pending events are
        // handled first.
        bool fromSubroutineWindow;
        bool halfHeight;
    } cases[] = {
        {"Parameter values", cmd::GlobalParameters, false, true},
        {"Subroutines", cmd::Subroutines, false, true},
        {"Subroutines with a target", cmd::Subroutines, true, true},
        {"Subroutine name and formal parameters", cmd::NameAndFormalParameters, true, true},
    };
    for (const Case& c : cases) {
        if (c.fromSubroutineWindow) {
            program->programWindows().OpenProgramWindow(0, nullptr);
            QCoreApplication::processEvents();
        }
        QSize first, left;
        RunModalCommand<QDialog>(*frame, c.command, [&](QDialog& dialog) {
            first = dialog.size();
            // The half is an integer division: a first height of 301 allows a minimum of 150.
            EXPECT_EQ(dialog.minimumHeight(), c.halfHeight ? first.height() / 2 : first.height()) << c.name;
            dialog.resize(first.width() + 80, first.height() + 60);
            // The size is read back instead of computed, since the dialog's size limits may alter
            // what was asked for.
            left = dialog.size();
        });
        // The second opening must start at the size the first one ended with, 80 wider and 60
        // higher than it began unless limits intervened.
        RunModalCommand<QDialog>(*frame, c.command, [&](QDialog& dialog) { EXPECT_EQ(dialog.size(), left) << c.name; });
    }
}

} // namespace
