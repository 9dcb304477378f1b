// The logic of the time-limits dialog on the model host with the test
// plug-in: it stores points at t = 0, 0.1, 0.2, ... (final time 10); record 0
// has one f(x,t) function ("Field") on layer 1's grid, layer 1 two
// ("Density", "Potential") and five nodes.
#include "core/FormulaData.h"
#include "core/HostCallbacks.h"
#include "core/ModelHost.h"
#include "frame/TimeLimitsStrings.h"
#include "frame/TimingDialogLogic.h"
#include "frame/testing/FakeNumberEdit.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

using namespace frame;
using View = TimingDialogView;

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;

// Stands in for the dialog window: it keeps the last state the logic showed and counts the calls
// that tests need to count. The edits are real state, since the logic reads typed text back from
// them through field().
class FakeTimingView : public TimingDialogView {
public:
    FakeNumberEdit edits[EditCount];
    TimingTexts texts;
    TimingControls controls;
    RunFigures runFigures;
    int runFigureCount = 0;
    MemoryMarks memory;
    int memoryCount = 0;
    bool enabled = true;
    int broughtToFront = 0;
    std::vector<std::string> precisionNames;
    std::optional<PrecisionChoice::CoupledEntries> precisionCoupled;
    std::function<bool(std::vector<int32_t>&)> precisionDialog;

    NumberEditField& field(Edit edit) override { return edits[edit]; }
    void ShowTexts(const TimingTexts& shown) override
    {
        // The texts go into the edits as well, so a refresh overwrites whatever a test has typed.
        // Tests rely on this when they read an edit after entering a value in another one.
        texts = shown;
        edits[MinimumEdit].text = shown.minimumTime;
        edits[NextEdit].text = shown.run.nextTime;
        edits[FinalEdit].text = shown.finalTime;
        edits[InitialEdit].text = shown.run.currentTime;
    }
    void ShowRunFigures(const RunFigures& figures) override
    {
        runFigures = figures;
        ++runFigureCount;
    }
    void ShowControls(const TimingControls& shown) override { controls = shown; }
    void ShowMemory(const MemoryMarks& shown) override
    {
        memory = shown;
        ++memoryCount;
    }
    void EnableControls(bool value) override { enabled = value; }
    bool RunPrecisionDialog(const std::vector<std::string>& names, std::vector<int32_t>& flags,
                            std::optional<PrecisionChoice::CoupledEntries> coupled) override
    {
        precisionNames = names;
        precisionCoupled = coupled;
        // Without a handler the dialog counts as cancelled and returns false. The test for the
        // first condition matters, because calling an empty std::function throws.
        return precisionDialog && precisionDialog(flags);
    }
    void BringToFront() override { ++broughtToFront; }
    void* owner() override { return nullptr; }
};

// Builds a host with the test model loaded, an environment whose readings a test can alter, and a
// view that records. The dialog is left to Open(), so that a test can first run the model or
// change its records.
class TimeLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<ModelHost>(arrays);
        ASSERT_EQ(host->LoadModelLibrary(testLibraryFile("TestModel")), 1);
        host->setEditorCalled(true);
        // The callbacks read the fixture's members at the time of the call, so a test simulates a
        // memory shortage by assigning to memory or processBytes while the dialog is open.
        environment.systemMemory = [this] { return memory; };
        environment.processMemory = [this] { return processBytes; };
        environment.showStatus = [this](const std::string& text) { statusTexts.push_back(text); };
        environment.statusText = [] { return std::string("Ready"); };
        environment.frameProgress = &progress;
    }
    void TearDown() override
    {
        // The dialog works on the host by reference and therefore goes first. Both are gone before
        // the view, the progress state and the message boxes they use are destroyed.
        dialog.reset();
        host.reset();
    }

    HOSTSERVICES& services() { return host->model().services; }
    // Runs the model for `points` more points, or until stopped when negative.
    void Run(int32_t points)
    {
        *static_cast<int32_t*>(host->model().records[0].params[0].value) = points;
        host->StartStopSimulation(false, true);
        // A negative count starts a run without an end, and waiting for it would block the test.
        // Such a run has to be stopped later, by the test or by the dialog.
        if (points >= 0)
            host->WaitForSimulation();
    }
    void Open(const std::string& numberFormat = "%-.14g")
    {
        // A second Open() in the same test constructs the new dialog before the old one is
        // destroyed. Both share the one view, so its counters and texts carry on from the earlier
        // dialog.
        dialog = std::make_unique<TimingDialogLogic>(*host, arrays, numberFormat, environment, view);
        dialog->OnInitDialog();
    }
    // The memory display skips a tick that finds the running simulation
    // holding the data lock (it takes it between its steps): ticks until
    // `done` or a tick gets through with nothing to show.
    template <typename Done> void TickMemoryDisplayUntil(Done done)
    {
        // The condition is checked before the tick, so nothing happens if it already holds. The
        // limit of a million ticks lets a test whose condition never comes true fail on its next
        // expectation instead of hanging.
        for (int tick = 0; !done() && tick < 1000000; ++tick) {
            dialog->UpdateMemoryDisplay();
            std::this_thread::yield();
        }
    }
    // Typing into an edit and leaving it.
    bool Enter(View::Edit edit, const std::string& text)
    {
        // Assigning the text raises no event here, so the change and the leaving are reported by
        // hand, in the order a real edit would send them. The result is false when the logic
        // refuses the entry.
        view.edits[edit].text = text;
        dialog->OnEditChanged(edit);
        return dialog->OnEditLeft(edit);
    }
    std::vector<double> Times() { return {services().times.data, services().times.data + services().nTimes}; }
    std::string LastBoxText() const { return boxes.shown.empty() ? std::string() : boxes.shown.back().text; }
    static std::string Text(uint32_t id) { return platform::loadString(id); }

    ScriptedMessageBoxes boxes; // outlives the host, whose reset may ask
    UserArrays arrays;
    std::unique_ptr<ModelHost> host;
    ProgressState progress;
    platform::MemoryStatus memory{16ull << 30, 8ull << 30};
    uint64_t processBytes = 50 * kMiB;
    std::vector<std::string> statusTexts;
    TimeLimitsEnvironment environment;
    FakeTimingView view;
    std::unique_ptr<TimingDialogLogic> dialog;
};

// The partner edit changes as soon as the entry is left, before Apply. The services are looked at
// after Apply, which writes the one value to both tMin and tNext.
TEST_F(TimeLimitsTest, MinimumAndNextTimePullEachOtherAndApplyTakesBoth)
{
    Open();
    ASSERT_TRUE(Enter(View::MinimumEdit, "5"));
    EXPECT_EQ(view.edits[View::NextEdit].text, "5");
    EXPECT_TRUE(view.controls.applyEnabled);
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(services().tMin, 5.0);
    EXPECT_EQ(services().tNext, 5.0);

    dialog->Refresh();
    ASSERT_TRUE(Enter(View::NextEdit, "2,5")); // a comma is a decimal point
    EXPECT_EQ(view.edits[View::MinimumEdit].text, "2.5");
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(services().tMin, 2.5);
    EXPECT_EQ(services().tNext, 2.5);
    EXPECT_FALSE(dialog->modified());
}

TEST_F(TimeLimitsTest, TimesAreRoundedToTheShownDigits)
{
    Run(3);
    // The first stored time is overwritten directly, to have a value with more digits than the
    // format shows. In three digits both 0.0001234 and the entry 0.00012344 become 0.000123, so
    // the minimum does not lie above the first time.
    services().times.data[0] = 0.0001234;
    Open("%-.3g");
    EXPECT_EQ(view.edits[View::MinimumEdit].text, "0");
    // Equal to the first stored time in three digits: nothing is deleted, the
    // first time becomes the rounded minimum.
    ASSERT_TRUE(Enter(View::MinimumEdit, "0.00012344"));
    ASSERT_TRUE(dialog->Apply());
    EXPECT_TRUE(boxes.shown.empty()) << LastBoxText();
    EXPECT_EQ(Times(), (std::vector<double>{0.000123, 0.1, 0.2}));
    EXPECT_EQ(services().tMin, 0.000123);
    // The rounded number is what gets stored, not the typed one: 7.77777 in three digits is 7.78.
    ASSERT_TRUE(Enter(View::FinalEdit, "7.77777"));
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(services().tFinal, 7.78);
}

TEST_F(TimeLimitsTest, NextTimeBelowTheStoredTimesAsksBeforeDataGo)
{
    Run(3);
    Open();
    // Brings the byte count up to date before it is read, since it serves as the base for the
    // comparison at the end.
    host->store().UpdateStoredDataSize(true);
    const uint32_t bytes = host->store().storedBytes();
    ASSERT_TRUE(Enter(View::NextEdit, "0.15"));
    boxes.answers = {platform::answer::No};
    // Answering No makes Apply fail with the data untouched, but the entry stays. That is why the
    // second Apply below can take 0.15 without it being typed again.
    EXPECT_FALSE(dialog->Apply());
    EXPECT_EQ(LastBoxText(), Text(timeLimitsString::NextBelowStored));
    EXPECT_EQ(boxes.shown.back().caption, "Attention!");
    EXPECT_EQ(Times().size(), 3u);

    boxes.answers = {platform::answer::Yes};
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(Times(), (std::vector<double>{0.0, 0.1}));
    EXPECT_EQ(services().tNext, 0.15);
    // Of the times 0, 0.1 and 0.2 the last lies above 0.15 and is deleted. Two of three points
    // remain, so the new size times 3 equals the old size times 2; the products avoid a division
    // that could round.
    EXPECT_EQ(host->store().storedBytes() * 3, bytes * 2);
}

TEST_F(TimeLimitsTest, MinimumAboveTheFirstTimeAsksOrIsRefusedWhenTheFirstIsKept)
{
    Run(3);
    Open();
    // Keeping the first time contradicts a minimum of 0.15 above the stored 0, so Apply refuses
    // without offering a choice. Once the option is off, the same entry leads to a question
    // instead.
    dialog->OnKeepFirstTime(true);
    ASSERT_TRUE(Enter(View::MinimumEdit, "0.15"));
    EXPECT_FALSE(dialog->Apply());
    EXPECT_EQ(LastBoxText(), Text(timeLimitsString::MinimumAboveFirstKept));
    EXPECT_EQ(Times().size(), 3u);

    dialog->OnKeepFirstTime(false);
    boxes.answers = {platform::answer::No};
    EXPECT_FALSE(dialog->Apply());
    EXPECT_EQ(LastBoxText(), Text(timeLimitsString::MinimumAboveFirst));
    EXPECT_EQ(Times().size(), 3u);

    boxes.answers = {platform::answer::Yes};
    ASSERT_TRUE(dialog->Apply());
    // The times 0 and 0.1 lie below the new minimum of 0.15 and are removed, which leaves 0.2.
    EXPECT_EQ(Times(), (std::vector<double>{0.2}));
    EXPECT_EQ(services().tMin, 0.15);
    EXPECT_EQ(host->timingOptions()[0], 0);
}

TEST_F(TimeLimitsTest, EntriesOutsideTheirLimitsAreRefusedAndKeepTheDialogOpen)
{
    Open();
    // Without stored values the initial time may not pass the next f(t) time.
    ASSERT_TRUE(Enter(View::InitialEdit, "3"));
    EXPECT_EQ(dialog->OnOK(), TimingDialogLogic::Ending::StayOpen);
    EXPECT_EQ(LastBoxText(), "Initial simulation time can not be greater than minimum visible time.");
    EXPECT_EQ(services().tCurrent, 0.0);

    // The refresh after the refusal shows the stored times again.
    EXPECT_EQ(view.edits[View::InitialEdit].text, "0");
    ASSERT_TRUE(Enter(View::InitialEdit, "3"));
    // The upper bound is checked on leaving the edit, not on Apply: 2e150 exceeds 1e150, so the
    // entry is refused and the focus goes back to the edit. The initial time was accepted on
    // leaving because its limit depends on another entry.
    EXPECT_FALSE(Enter(View::FinalEdit, "2e150"));
    EXPECT_TRUE(view.edits[View::FinalEdit].focused);
    EXPECT_EQ(LastBoxText(), "Final time can not be greater than 1e150.");
    ASSERT_TRUE(Enter(View::FinalEdit, "8"));

    // Raising the next time to 4 makes room for the initial time 3, which was refused before. All
    // three entries are then accepted together by OK.
    ASSERT_TRUE(Enter(View::NextEdit, "4"));
    EXPECT_EQ(dialog->OnOK(), TimingDialogLogic::Ending::Accepted);
    EXPECT_EQ(services().tCurrent, 3.0);
    EXPECT_EQ(services().tNext, 4.0);
    EXPECT_EQ(services().tFinal, 8.0);
}

TEST_F(TimeLimitsTest, DeleteFollowsTheKeepFirstOption)
{
    struct Case {
        const char* what;
        int points;
        bool keepFirst;
        uint32_t box;
        std::vector<double> kept;
    };
    const Case cases[] = {
        {"all", 3, false, timeLimitsString::DeleteAll, {}},
        {"first kept", 3, true, timeLimitsString::DeleteAllButFirst, {0.0}},
        {"only the first", 1, true, timeLimitsString::FirstTimeKept, {0.0}},
    };
    for (const Case& c : cases) {
        host->store().ApplyTimeLimits(true, true);
        Run(c.points);
        Open();
        dialog->OnKeepFirstTime(c.keepFirst);
        // Yes is prepared for each case, so what remains depends on the option and the number of
        // points. With one point and the first kept there is nothing to delete, and the data stay
        // as they were.
        boxes.answers = {platform::answer::Yes};
        dialog->OnDeleteModelData();
        EXPECT_EQ(LastBoxText(), Text(c.box)) << c.what;
        EXPECT_EQ(Times(), c.kept) << c.what;
        // The option is compared for the two cases that delete data. The case that merely reports
        // the kept first time is left out.
        if (c.box != timeLimitsString::FirstTimeKept) {
            EXPECT_EQ(host->timingOptions()[0], c.keepFirst ? 1 : 0) << c.what;
        }
    }
    EXPECT_EQ(services().tNext, 0.1); // the only value, the continuation untouched
}

TEST_F(TimeLimitsTest, PrecisionEntriesCoupleTheSharedGridAndApplyConvertsWithProgress)
{
    Run(3);
    Open();
    EXPECT_FALSE(view.controls.applyEnabled);
    view.precisionDialog = [](std::vector<int32_t>& flags) {
        // The indexes follow the names checked below: 0 is the grid of layer 0, 1 Field, 2 the
        // grid of layer 1, 3 Density and 4 Potential. Both records share one grid, so entries 0
        // and 2 have to be set together.
        flags[0] = flags[2] = 1; // the coordinates of both records, as the coupled toggle leaves them
        flags[3] = 1;            // Density
        return true;
    };
    dialog->OnSetPrecision();
    EXPECT_EQ(view.precisionNames,
              (std::vector<std::string>{"Coordinate values of layer No. 0", "Field", "Coordinate values of layer No. 1",
                                        "Density", "Potential"}));
    EXPECT_EQ(view.precisionCoupled, (PrecisionChoice::CoupledEntries{0, 2}));
    EXPECT_TRUE(view.controls.applyEnabled);
    EXPECT_FALSE(view.controls.allChecked);
    EXPECT_FALSE(view.controls.primaryChecked); // Field, record 0's primary function, stays single
    ASSERT_TRUE(dialog->Apply());

    const LAYERRECORD& layer = host->model().records[1];
    EXPECT_EQ(layer.nodesDoublePrecision, 1);
    EXPECT_EQ(layer.fxDoublePrecision[0], 1);
    // The comparison is exact and tells a proper double from a widened float: 0.1 held in single
    // precision and then widened is about 0.1000000015 and would fail. The indexes are the second
    // time point and the first node.
    EXPECT_EQ(layer.fxDouble[0].data[1][0], 0.1);
    EXPECT_EQ(statusTexts.front(), "Precision of function values is changed... (0 %%)");
    // The last text puts back what the status line said before the conversion, so the final
    // progress figure is the one before it.
    EXPECT_EQ(statusTexts[statusTexts.size() - 2], "Precision of function values is changed... (100 %%)");
    EXPECT_EQ(statusTexts.back(), "Ready");
    EXPECT_TRUE(view.enabled);
    EXPECT_FALSE(view.controls.applyEnabled);
}

TEST_F(TimeLimitsTest, AllFunctionsTurnsTheOptionOnAndAShortMemoryQuestionCanDecline)
{
    Run(3);
    Open();
    dialog->OnAllFunctions(true);
    EXPECT_TRUE(view.controls.allChecked);
    // All functions include the primary ones, so the narrower choice is disabled while the wider
    // one is on.
    EXPECT_FALSE(view.controls.primaryEnabled);
    memory.availablePhysical = 0;
    boxes.answers = {platform::answer::No};
    EXPECT_FALSE(dialog->Apply());
    EXPECT_EQ(LastBoxText(), Text(timeLimitsString::PrecisionLowMemory));
    // A declined question leaves neither half-converted data nor a changed option: no function has
    // become double and allDouble() is still false.
    EXPECT_EQ(host->model().records[1].nFxDouble, 0);
    EXPECT_FALSE(host->store().allDouble());

    // The available memory is still 0, so the second Apply meets the same question, and Yes lets
    // the conversion go ahead. The counts of 1 and 2 are all the functions of the two records.
    boxes.answers = {platform::answer::Yes};
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(host->model().records[0].nFxDouble, 1);
    EXPECT_EQ(host->model().records[1].nFxDouble, 2);
    EXPECT_TRUE(host->store().allDouble());
}

TEST_F(TimeLimitsTest, PrimaryFunctionsOfLayerOneAloneLeaveNothingToApplyAfterwards)
{
    Run(2);
    // Without a primary function in record 0, its coordinates have no reason of their own to
    // become double. They must still follow those of layer 1, or the dialog would find a
    // difference and offer Apply again.
    host->model().records[0].nPrimary = 0; // only layer 1 has primary functions
    Open();
    dialog->OnPrimaryFunctions(true);
    EXPECT_TRUE(view.controls.primaryChecked);
    ASSERT_TRUE(dialog->Apply());
    // Record 0's coordinates follow layer 1's, in the store and the dialog.
    EXPECT_EQ(host->model().records[0].nodesDoublePrecision, 1);
    EXPECT_EQ(host->model().records[1].fxDoublePrecision[0], 1);
    EXPECT_EQ(host->model().records[1].fxDoublePrecision[1], 0);
    EXPECT_TRUE(host->store().primaryDouble());
    EXPECT_FALSE(dialog->precision().changed());
    EXPECT_FALSE(view.controls.applyEnabled);
    host->model().records[0].nPrimary = 1;
}

// Without a model no f(x,t) function stands for the precision options, which
// the model's reset keeps for the next model's runs: the dialog opens with
// nothing to apply, and its OK leaves them as they were.
TEST_F(TimeLimitsTest, WithoutAModelTheKeptPrecisionOptionsAreNoChangeAndOkKeepsThem)
{
    host->store().setPrecisionOptions(true, true);
    // The options are set before the reset, because the test is about their surviving it.
    // Afterwards the box for all functions is unchecked although the option is on, and Apply must
    // not take that for a wish to turn it off.
    host->ResetModel(true);
    Open();
    EXPECT_FALSE(view.controls.applyEnabled);
    EXPECT_FALSE(view.controls.allChecked);
    ASSERT_TRUE(dialog->Apply());
    EXPECT_TRUE(host->store().primaryDouble());
    EXPECT_TRUE(host->store().allDouble());
}

TEST_F(TimeLimitsTest, WithoutFunctionsInRecordZeroNoEntriesAreCoupled)
{
    Run(1);
    // With no functions in record 0 its coordinate entry drops out of the list, which then starts
    // with layer 1. A pair needs both entries, so there is no coupling.
    host->model().records[0].nFx = 0;
    Open();
    dialog->OnSetPrecision();
    EXPECT_EQ(view.precisionNames.front(), "Coordinate values of layer No. 1");
    EXPECT_EQ(view.precisionCoupled, std::nullopt);
    host->model().records[0].nFx = 1;
}

TEST_F(TimeLimitsTest, BothTimersSkipATickWhileTheDataLockIsBusy)
{
    Run(-1);
    Open();
    EXPECT_TRUE(view.controls.runTimer);
    EXPECT_EQ(view.controls.startStopText, "Stop simulation");
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
    // The lock has to be held by another thread: it is recursive, so the test's own thread could
    // enter it again and the timers would not find it busy.
    std::thread holder([&] {
        std::lock_guard<platform::RecursiveLock> guard(host->dataLock());
        locked = true;
        while (!release)
            std::this_thread::yield();
    });
    // The ticks may start only after the lock is really held, otherwise they could get through and
    // raise the counts that must stay 0.
    while (!locked)
        std::this_thread::yield();
    dialog->OnRunTimer();
    dialog->UpdateMemoryDisplay();
    EXPECT_EQ(view.runFigureCount, 0);
    EXPECT_EQ(view.memoryCount, 0);
    release = true;
    holder.join();
    // The running simulation takes the lock between its steps too, so a tick
    // may still find it busy: the next free tick refreshes, once.
    TickMemoryDisplayUntil([&] { return view.memoryCount != 0; });
    EXPECT_EQ(view.memoryCount, 1);
    host->StopSimulation(true, true);
    dialog->OnRunTimer(); // the run has ended: a full refresh
    EXPECT_FALSE(view.controls.runTimer);
    EXPECT_EQ(view.controls.startStopText, "Start simulation");
}

TEST_F(TimeLimitsTest, VeryLowMemoryStopsTheRunAsksOnceAndYesRestartsIt)
{
    Run(-1);
    Open();
    // Nothing is available from here on, so the next tick that gets the data lock stops the run
    // and asks. The answer No leaves it stopped.
    memory.availablePhysical = 0;
    boxes.answers = {platform::answer::No};
    const size_t before = boxes.shown.size();
    TickMemoryDisplayUntil([&] { return boxes.shown.size() > before; });
    EXPECT_FALSE(host->simulationRunning());
    EXPECT_EQ(LastBoxText(), Text(timeLimitsString::MemoryVerySmall));
    // The most severe level marks the milder one as warned too, so the milder question cannot
    // follow it.
    EXPECT_TRUE(progress.memoryWarned[LowMemory]);
    EXPECT_TRUE(progress.memoryWarned[VeryLowMemory]);
    EXPECT_TRUE(view.memory.memoryMarkShown);
    EXPECT_GE(view.broughtToFront, 1);

    // Asked once per run: a restart by hand keeps the warning quiet.
    const size_t asked = boxes.shown.size();
    Run(-1);
    progress.memoryWarned[VeryLowMemory] = true; // what an unattended restart keeps
    dialog->UpdateMemoryDisplay();
    EXPECT_TRUE(host->simulationRunning());
    EXPECT_EQ(boxes.shown.size(), asked);

    // The data question, answered Yes: stopped, then started again.
    memory.availablePhysical = 8ull << 30;
    processBytes = 1701 * kMiB;
    boxes.answers = {platform::answer::Yes};
    TickMemoryDisplayUntil([&] { return boxes.shown.size() > asked; });
    EXPECT_EQ(LastBoxText(), Text(timeLimitsString::DataNear2GB));
    EXPECT_TRUE(progress.memoryWarned[VeryLargeData]);
    EXPECT_TRUE(host->simulationRunning());
    // Yes has started the endless run again, so it is ended here before the fixture is torn down.
    host->StopSimulation(true, true);
}

} // namespace
