// The time-limits dialog's widgets over the model host with the test
// plug-in (points at t = 0, 0.1, 0.2, ...; record 1 has "Density" and
// "Potential" on five nodes).
#include "frame/ui/TimingDialog.h"

#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/PrecisionDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace frame;
using View = TimingDialogView;

namespace {

// Holds what the dialog works on: the host is built on the arrays, and the dialog on both. Status
// texts from the dialog are gathered in statusTexts, and message boxes are answered from boxes.
class TimingDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        host = std::make_unique<ModelHost>(arrays);
        // A failed assertion here keeps the test body from running, so the tests can count on a
        // loaded model. TearDown still runs and copes with a dialog that was never made.
        ASSERT_EQ(host->LoadModelLibrary(testLibraryFile("TestModel")), 1);
        host->setEditorCalled(true);
    }
    // The dialog uses the host, so it goes first. A test may already have destroyed it; a second
    // reset does nothing.
    void TearDown() override
    {
        dialog.reset();
        host.reset();
    }
    // Writes the number of points into the first parameter of record 0 and starts the simulation.
    // From 0 up it waits for the end, so the stored times are complete when the dialog opens. With
    // a negative number it returns while the simulation is still running.
    void Run(int32_t points)
    {
        *static_cast<int32_t*>(host->model().records[0].params[0].value) = points;
        host->StartStopSimulation(false, true);
        if (points >= 0)
            host->WaitForSimulation();
    }
    void Open()
    {
        TimeLimitsEnvironment environment;
        environment.showStatus = [this](const std::string& text) { statusTexts.push_back(text); };
        dialog = std::make_unique<CTimingDialog>(*host, arrays, "%-.14g", environment);
        dialog->show();
        // Keyboard focus reaches a field only in an active window, so the tests that type depend
        // on this wait.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Types `text` over the edit's text and leaves it for the next field; the
    // entry is taken once that focus change has been delivered.
    void Type(View::Edit edit, const QString& text)
    {
        QLineEdit& field = dialog->edit(edit);
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    std::string Text(View::Edit edit) { return dialog->edit(edit).text().toStdString(); }

    ScriptedMessageBoxes boxes;
    UserArrays arrays;
    std::unique_ptr<ModelHost> host;
    std::vector<std::string> statusTexts;
    std::unique_ptr<CTimingDialog> dialog;
};

TEST_F(TimingDialogTest, ShowsTheStoredTimesAndAppliesTypedLimits)
{
    Run(3);
    host->model().services.computeTime = 3725.5;
    Open();
    EXPECT_EQ(Text(View::MinimumEdit), "0");
    // Three points lie at 0, 0.1 and 0.2, so the last stored time is 0.2 and the next one 0.3.
    EXPECT_EQ(Text(View::NextEdit), "0.3");
    EXPECT_EQ(Text(View::InitialEdit), "0.2");
    EXPECT_TRUE(dialog->edit(View::InitialEdit).isReadOnly());
    EXPECT_EQ(dialog->figure(1135).text().toStdString(), "   3   ");
    // 3725.5 seconds are 3600 + 120 + 5.5, that is 1 hour, 2 minutes and 5.5 seconds.
    EXPECT_EQ(dialog->figure(1139).text().toStdString(), "   1 : 02 : 05.500   ");
    EXPECT_TRUE(dialog->button(1174).isEnabled());
    EXPECT_TRUE(dialog->button(4).isEnabled());
    EXPECT_FALSE(dialog->button(5).isEnabled());
    EXPECT_FALSE(dialog->runTimerActive());
    EXPECT_TRUE(dialog->memoryTimerActive());

    Type(View::NextEdit, QStringLiteral("5"));
    // The new minimum of 6 lies above the next time of 5, so the dialog raises the next time to 6
    // as well.
    Type(View::MinimumEdit, QStringLiteral("6"));
    EXPECT_EQ(Text(View::NextEdit), "6");
    EXPECT_TRUE(dialog->button(5).isEnabled());
    // The answer has to be in place before the click, because the box appears and is answered
    // while the click is being handled.
    boxes.answers = {platform::answer::Yes}; // the data before 6 go
    QTest::mouseClick(&dialog->button(5), Qt::LeftButton);
    EXPECT_EQ(host->model().services.tMin, 6.0);
    EXPECT_EQ(host->model().services.tNext, 6.0);
    // The three stored points, up to 0.2, all lie before 6, so none is left and button 4 has
    // nothing to work on.
    EXPECT_EQ(host->model().services.nTimes, 0);
    EXPECT_FALSE(dialog->button(4).isEnabled());
}

TEST_F(TimingDialogTest, EscapeClosesWithoutReadingAWrongNumber)
{
    Open();
    dialog->edit(View::FinalEdit).setFocus();
    QTest::keyClicks(&dialog->edit(View::FinalEdit), QStringLiteral("x"));
    // The key goes to the dialog while the field still holds the wrong number. Closing must not
    // check that entry, so no box may appear.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(host->model().services.tFinal, 10.0); // nothing applied
}

TEST_F(TimingDialogTest, ReturnOverAWrongNumberTellsItOnceAndKeepsTheDialog)
{
    Open();
    QLineEdit& field = dialog->edit(View::FinalEdit);
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("x"));
    QTest::keyClick(&field, Qt::Key_Return);
    // A check still queued by the key runs here, so a second box for the same entry would be
    // counted below.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(host->model().services.tFinal, 10.0);

    // Corrected, Return takes it and closes the dialog through OK.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("7"));
    QTest::keyClick(&field, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The count covers the whole test, so 1 means that the corrected entry brought no further box.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(host->model().services.tFinal, 7.0);
}

TEST_F(TimingDialogTest, ClosingWithAnUnfinishedEntryChecksNothingOnceTheDialogIsGone)
{
    Open();
    dialog->edit(View::FinalEdit).setFocus();
    QTest::keyClicks(&dialog->edit(View::FinalEdit), QStringLiteral("x"));
    // The dialog is destroyed, not closed, while the field has the focus and an unread entry. The
    // focus lost on the way must not start a check.
    dialog.reset();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(host->model().services.tFinal, 10.0);
}

TEST_F(TimingDialogTest, FollowsARunningSimulationAndStopsIt)
{
    Run(-1);
    Open();
    EXPECT_TRUE(dialog->runTimerActive());
    EXPECT_EQ(dialog->button(11).text(), "Stop simulation");
    EXPECT_TRUE(dialog->edit(View::MinimumEdit).isReadOnly());
    EXPECT_FALSE(dialog->checkBox(1185).isEnabled());
    const QString count = dialog->figure(1135).text();
    // qWaitFor keeps handling events, which lets the dialog's timer refresh the figures. It
    // returns as soon as the count differs from the one read above, and gives up after 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->figure(1135).text() != count; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->figure(1136).text().isEmpty(); }, 10000));

    QTest::mouseClick(&dialog->button(11), Qt::LeftButton);
    // Nothing is waited for after the click, so the simulation must have stopped by the time the
    // click has been handled.
    EXPECT_FALSE(host->simulationRunning());
    EXPECT_FALSE(dialog->runTimerActive());
    EXPECT_EQ(dialog->button(11).text(), "Start simulation");
    EXPECT_TRUE(dialog->checkBox(1185).isEnabled());
}

TEST_F(TimingDialogTest, PrecisionListChosenThroughItsDialogIsAppliedWithProgress)
{
    Run(3);
    Open();
    // Queued before the click below, because that click opens a modal dialog and returns only once
    // it is closed. The timer then fires inside the modal dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* precision = dynamic_cast<CPrecisionDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(precision, nullptr);
        CPrecList& list = precision->list();
        // Item views take mouse events on their viewport, and visualItemRect gives its rectangle
        // in the same coordinates. The double click on the fourth row sets the precision flag
        // checked below.
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(3)).center());
        precision->accept();
    });
    QTest::mouseClick(&dialog->button(1187), Qt::LeftButton);
    // Accepting the list only makes the change ready to apply; the click on button 5 carries it
    // out.
    EXPECT_TRUE(dialog->button(5).isEnabled());
    QTest::mouseClick(&dialog->button(5), Qt::LeftButton);
    EXPECT_EQ(host->model().records[1].fxDoublePrecision[0], 1);
    // The three points that Run(3) stored are there in double precision too, so the change reaches
    // existing data.
    EXPECT_EQ(host->model().records[1].fxDouble[0].count, 3);
    EXPECT_EQ(statusTexts.front(), "Precision of function values is changed... (0 %%)");
    EXPECT_FALSE(dialog->button(5).isEnabled());
    EXPECT_TRUE(dialog->button(1187).isEnabled());
}

} // namespace
