/*
 * Checks the dialog that watches a long formula calculation and can stop it. A scripted job
 * supplies the opening texts through openFields() and is then polled through tick() until it
 * returns false or the stop button is clicked. exec() answers Rejected when the job ended by
 * itself and Accepted for a stop. The last test goes through the installed handler from a worker
 * thread, while the main thread keeps its event loop running.
 */
#include "frame/ui/BreakCalcDlg.h"

#include "frame/testing/TestApplication.h"

#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A job that is done after `ticksLeft` polls.
class ScriptedProgress : public formula::BreakCalcProgress {
public:
    int ticksLeft = 1000;
    int ticks = 0;
    QThread* tickThread = nullptr;

    formula::BreakCalcFields openFields() override
    {
        return {"Calculation time of a formula value exceeds 2 s", "1: Currents", "Rate", "F3", "0.25", "1 / 1", "2"};
    }
    bool tick(formula::BreakCalcFields& fields) override
    {
        tickThread = QThread::currentThread();
        ++ticks;
        fields.seconds = std::to_string(2 + ticks);
        return --ticksLeft > 0;
    }
};

TEST(BreakCalcDlg, ShowsTheJobAndClosesItselfWhenItIsDone)
{
    ScriptedProgress progress;
    progress.ticksLeft = 3;
    CBreakCalcDlg dialog(progress);
    EXPECT_EQ(dialog.windowTitle(), "Calculation time of a formula value exceeds 2 s");
    EXPECT_EQ(dialog.fieldText(CBreakCalcDlg::GraphField), "1: Currents");
    EXPECT_EQ(dialog.fieldText(CBreakCalcDlg::FormulaField), "Rate");
    EXPECT_EQ(dialog.fieldText(CBreakCalcDlg::FormulaIdField), "F3");
    EXPECT_EQ(dialog.fieldText(CBreakCalcDlg::ArgumentField), "0.25");
    EXPECT_EQ(dialog.fieldText(CBreakCalcDlg::PointsField), "1 / 1");
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // With ticksLeft 3 the polls return true, true and false. The last one sets seconds to "5",
    // but the dialog still shows the "4" of the second poll: texts from the poll that ends the job
    // are not shown.
    EXPECT_EQ(progress.ticks, 3);
    // Polled fields change, the others stay.
    EXPECT_EQ(dialog.fieldText(CBreakCalcDlg::TimeField), "4");
    EXPECT_EQ(dialog.fieldText(CBreakCalcDlg::GraphField), "1: Currents");
}

TEST(BreakCalcDlg, StopButtonAnswersStop)
{
    ScriptedProgress progress;
    CBreakCalcDlg dialog(progress);
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(dialog.stopButton(), Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(BreakCalcDlg, InstalledHandlerShowsTheDialogOnTheWindowThread)
{
    InstallBreakCalcDialog();
    ScriptedProgress progress;
    progress.ticksLeft = 2;
    std::atomic<bool> finished{false};
    bool stop = true;
    std::thread waiting([&] {
        stop = formula::breakDialogHandler()(progress);
        finished = true;
    });
    // The dialog runs on this thread, so events have to be handled here; joining at once would
    // leave both threads waiting for each other.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    waiting.join();
    formula::setBreakDialogHandler({});
    EXPECT_FALSE(stop);
    EXPECT_EQ(progress.tickThread, testApplication().thread());
}

} // namespace
