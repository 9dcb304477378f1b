// The activation goes back where a window manager would put it once a
// dialog closes with no window active: to the modal dialog still open
// beneath it, else to the window that owned it, else to the main window. The
// keyboard, and the main window's shortcuts (Ctrl+F4 closes its active
// child), must not reach the main window past a modal dialog of its own.
#include "frame/ui/ActivationReturn.h"

#include "frame/testing/TestApplication.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

TEST(ActivationReturn, AClosingBoxGivesTheActivationToTheModalDialogBeneathIt)
{
    testApplication();
    QWidget main;
    main.show();
    main.activateWindow();
    new frame::ActivationReturn(main); // owned by the main window
    QDialog dialog(&main);
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    QDialog box(&dialog);
    box.setModal(true);
    box.show();
    box.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &box);

    box.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &dialog);

    dialog.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

// A box over a tool window beside the main window (the programming tools, a
// refused number there) gives the activation back to that tool window, whose
// refused field has the focus: the keys typed next must not land in the main
// window's editor.
TEST(ActivationReturn, AClosingBoxOverAToolWindowGivesTheActivationBackToIt)
{
    testApplication();
    QWidget main;
    main.show();
    main.activateWindow();
    new frame::ActivationReturn(main); // owned by the main window
    QDialog tool(&main, Qt::Tool);
    tool.show();
    tool.activateWindow();
    QDialog box(&tool);
    box.setModal(true);
    box.show();
    box.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &box);

    box.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &tool);

    // A tool window that closed meanwhile leaves it to the main window.
    box.show();
    box.activateWindow();
    QCoreApplication::processEvents();
    tool.hide();
    box.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

} // namespace
