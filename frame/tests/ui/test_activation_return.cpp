// The activation goes back where a window manager would put it once a
// dialog closes with no window active: to the modal dialog still open
// beneath it, else to the window that owned it, else to the main window. The keyboard, and the main window's
// shortcuts (Ctrl+F4 closes its active child), must not reach the main window
// past a modal dialog of its own.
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

// A box of a tool window that stays open beside the main window (the
// programming tools refusing a number) gives the keyboard back to that tool
// window, where the field to be put right waits.
TEST(ActivationReturn, AClosingBoxGivesTheActivationBackToTheToolWindowThatOwnedIt)
{
    testApplication();
    QWidget main;
    main.show();
    main.activateWindow();
    new frame::ActivationReturn(main); // owned by the main window
    QDialog tools(&main, Qt::Tool);
    tools.show();
    tools.activateWindow();
    QDialog box(&tools);
    box.setModal(true);
    box.show();
    box.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &box);

    box.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &tools);
}

} // namespace
