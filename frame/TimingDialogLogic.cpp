// The time-limits dialog's refresh, its buttons and edits, and its two
// timers. Apply is TimeLimitsApply.cpp.
#include "frame/TimingDialogLogic.h"

#include <cmath>
#include <mutex>

#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "frame/TimeLimitsStrings.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace frame {

namespace {

using namespace timeLimitsString;

// Times during a run are shown with all their digits.
constexpr const char* kRunFormat = "%-.13e";

// Splits whole hours off first, then whole minutes from what is left; the rest keeps its fraction.
// For 3725.5 seconds that gives 1 hour, floor(125.5 / 60) = 2 minutes and 5.5 seconds, shown as "1
// : 02 : 05.500". Hours are not folded into days.
std::string ComputeTimeText(double seconds)
{
    const double hours = std::floor(seconds / 3600.0);
    const double minutes = std::floor((seconds - hours * 3600.0) / 60.0);
    return platform::formatText(
        "   %d : %02d : %06.3f   ",
        {static_cast<long long>(hours), static_cast<long long>(minutes), seconds - hours * 3600.0 - minutes * 60.0});
}

} // namespace

TimingDialogLogic::TimingDialogLogic(ModelHost& host, const UserArrays& arrays, std::string numberFormat,
                                     TimeLimitsEnvironment environment, TimingDialogView& view)
    : m_host(host)
    , m_arrays(arrays)
    , m_numberFormat(std::move(numberFormat))
    , m_environment(std::move(environment))
    , m_view(view)
{
    RegisterTimeLimitsStrings();
    // Copied from the member, because the parameter was already moved from in the initializer
    // list.
    m_displayFormat = m_numberFormat;
}

bool TimingDialogLogic::simulationRunning() const
{
    return m_host.simulationRunning();
}

// Any one of the three signs is enough, so a state without stored times still counts as data: it
// can be deleted, and it keeps the current time from being edited as an initial time.
bool TimingDialogLogic::HasStoredData() const
{
    const HOSTSERVICES& s = m_host.model().services;
    return s.nTimes > 0 || s.stateSize > 0 || s.pState;
}

std::string TimingDialogLogic::Format(double value, const std::string& format) const
{
    return platform::formatDouble(value, format);
}

// Gives the number the user sees, by formatting the value and parsing the text again. With a
// format of three decimals 0.12345 becomes 0.123.
double TimingDialogLogic::Rounded(double value) const
{
    double rounded = value;
    platform::parseDouble(Format(value, m_displayFormat), rounded);
    return rounded;
}

int TimingDialogLogic::Ask(uint32_t textId, uint32_t captionId, unsigned type) const
{
    platform::MessageBoxRequest request;
    request.owner = m_view.owner();
    request.text = platform::loadString(textId);
    request.caption = captionId ? platform::loadString(captionId) : std::string();
    request.type = type;
    return platform::showProgramMessageBox(std::move(request));
}

// Returns a reference so that callers can both test and set the flag. With a main frame the flags
// are the frame's own, so a question already marked there is not asked again here.
bool& TimingDialogLogic::warned(MemoryWarning which)
{
    ProgressState& progress = m_environment.frameProgress ? *m_environment.frameProgress : m_ownProgress;
    return progress.memoryWarned[which];
}

void TimingDialogLogic::OnInitDialog()
{
    // Must come before RefreshPrecisionChecks, which compares these working flags with the store
    // to decide whether anything changed.
    m_precision.CopyFrom(m_host.store());
    m_keepFirst = m_host.timingOptions()[0];
    RefreshPrecisionChecks();
    Refresh();
}

// Uses m_displayFormat, so Refresh has to choose the format first. During a run the caller holds
// the data lock.
RunFigures TimingDialogLogic::ReadRunFigures() const
{
    const HOSTSERVICES& s = m_host.model().services;
    RunFigures figures;
    figures.currentTime = Format(s.tCurrent + s.tCurrentInc, m_displayFormat);
    // The index is limited by both counts: with nTimes 5 but only 3 times in the array, data[2] is
    // the last one read. The inner max keeps the upper bound from falling below 0, which
    // std::clamp requires.
    const int32_t count = std::clamp(s.nTimes, 0, std::max(s.times.count, 0));
    if (count > 0)
        figures.lastTime = Format(s.times.data[count - 1], m_displayFormat);
    figures.nextTime = Format(s.tNext + s.tNextInc, m_displayFormat);
    figures.timeCount = platform::formatText("   %d   ", {s.nTimes});
    figures.computeTime = ComputeTimeText(s.computeTime);
    return figures;
}

void TimingDialogLogic::Refresh()
{
    const bool running = simulationRunning();
    // Set before ReadRunFigures, which formats with it. The minimum and final times keep the
    // project's format even during a run.
    m_displayFormat = running ? kRunFormat : m_numberFormat;
    // Locked only during a run, when the computation may change these values, and then held until
    // the controls are shown.
    std::unique_lock<platform::RecursiveLock> guard(m_host.dataLock(), std::defer_lock);
    if (running)
        guard.lock();
    const HOSTSERVICES& s = m_host.model().services;
    m_workingMinimum = s.tMin;
    m_workingNext = s.tNext + s.tNextInc;
    // Remembered for OnRunTimer, which does a full refresh once the first stored time appears.
    m_shownValues = s.nTimes > 0;
    TimingTexts texts;
    texts.run = ReadRunFigures();
    texts.minimumTime = Format(m_workingMinimum, m_numberFormat);
    texts.finalTime = Format(s.tFinal, m_numberFormat);
    // The edits show what is stored now; what was typed is gone.
    m_editChanged = {};
    m_view.ShowTexts(texts);
    m_view.ShowControls(Controls());
}

// Derives everything afresh from the host and the working flags, so a handler only changes its own
// flag and then shows the result.
TimingControls TimingDialogLogic::Controls() const
{
    const bool running = simulationRunning();
    const HOSTSERVICES& s = m_host.model().services;
    const bool data = HasStoredData();
    TimingControls controls;
    // The same edit takes the initial time, but only while there is neither a run nor data; the
    // label follows this choice.
    controls.currentTimeReadOnly = running || data;
    controls.currentTimeLabel =
        platform::loadString(controls.currentTimeReadOnly ? CurrentTimeLabel : InitialTimeLabel);
    controls.limitsReadOnly = running;
    controls.startStopText = platform::loadString(running ? StopButton : StartButton);
    controls.deleteEnabled = data && !running;
    controls.resetComputeTimeEnabled = data && !running && s.computeTime != 0.0;
    controls.lastTimeButtonEnabled = s.nTimes > 0 && !running;
    controls.applyEnabled = !running && (m_modified || m_precision.changed());
    controls.allChecked = m_precision.allChecked();
    controls.primaryChecked = m_precision.primaryChecked();
    // When all functions are in double precision the primary ones are too, so the box has nothing
    // left to decide.
    controls.primaryEnabled = !running && !controls.allChecked;
    controls.allEnabled = !running;
    controls.precisionButtonEnabled = !running;
    controls.keepFirstChecked = m_keepFirst != 0;
    controls.runTimer = running;
    return controls;
}

void TimingDialogLogic::RefreshPrecisionChecks()
{
    // Recomputes changed(), which Controls reads for the Apply button, so this has to come first.
    m_precision.RefreshChecks(m_host.model(), m_host.store());
    m_view.ShowControls(Controls());
}

void TimingDialogLogic::OnEditChanged(Edit edit)
{
    // The edits are read-only during a run, so a change reported then is not the user's input.
    if (simulationRunning())
        return;
    m_editChanged[edit] = true;
    m_modified = true;
    m_view.ShowControls(Controls());
}

// Accepts numbers from -1e150 to `upper`. An upperNameId of 0 describes the upper bound as
// "1e150", so any other bound needs a name of its own.
int TimingDialogLogic::ReadEntry(Edit edit, uint32_t nameId, double& value, double upper, uint32_t upperNameId)
{
    constexpr double kLimit = 1e150;
    const std::string upperText = upperNameId ? platform::loadString(upperNameId) : std::string("1e150");
    return ReadNumberFromEdit(m_view.owner(), &m_view.field(edit), value, platform::loadString(nameId), 0, -kLimit,
                              "-1e150", 0, upper, upperText, platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
}

bool TimingDialogLogic::OnEditLeft(Edit edit)
{
    // An untouched text is not read back, so the working value keeps the digits that the display
    // format cut off.
    if (!m_editChanged[edit])
        return true;
    // Indexed by Edit, so the order must follow that enum: minimum, next, final, initial.
    static constexpr uint32_t kNames[TimingDialogView::EditCount] = {MinimumTimeName, NextTimeName, FinalTimeName,
                                                                     InitialTimeName};
    double value = 0.0;
    if (ReadEntry(edit, kNames[edit], value, 1e150, 0) != entry::Ok)
        return false;
    switch (edit) {
    case TimingDialogView::MinimumEdit:
        m_workingMinimum = value;
        // The minimum may not lie above the next time. Typing 5 as the minimum while the next time
        // is 3 makes both 5.
        if (m_workingNext < value) {
            // The next time is pulled up, and taken over by Apply like a typed one.
            m_workingNext = value;
            m_view.field(TimingDialogView::NextEdit).setText(Format(value, m_displayFormat));
            m_editChanged[TimingDialogView::NextEdit] = true;
            m_nextModified = true;
        }
        break;
    case TimingDialogView::NextEdit:
        m_workingNext = value;
        m_nextModified = true;
        // The same rule from the other side: typing 3 as the next time while the minimum is 5
        // pulls the minimum down to 3.
        if (m_workingMinimum > value) {
            m_workingMinimum = value;
            m_view.field(TimingDialogView::MinimumEdit).setText(Format(value, m_numberFormat));
            m_editChanged[TimingDialogView::MinimumEdit] = true;
        }
        break;
    case TimingDialogView::InitialEdit: m_initialModified = true; break;
    case TimingDialogView::FinalEdit:
    case TimingDialogView::EditCount: break;
    }
    return true;
}

void TimingDialogLogic::OnLastStoredTime()
{
    const HOSTSERVICES& s = m_host.model().services;
    // Without the second test, an array shorter than nTimes would be read past its end.
    if (s.nTimes <= 0 || s.times.count < s.nTimes || simulationRunning())
        return;
    m_workingMinimum = s.times.data[s.nTimes - 1];
    m_view.field(TimingDialogView::MinimumEdit).setText(Format(m_workingMinimum, m_numberFormat));
    m_editChanged[TimingDialogView::MinimumEdit] = true;
    m_modified = true;
    m_view.ShowControls(Controls());
}

void TimingDialogLogic::OnResetComputeTime()
{
    if (Ask(ResetComputeTime, 0, platform::mb::YesNo | platform::mb::IconQuestion) != platform::answer::Yes)
        return;
    // Takes effect at once, without Apply. The refresh then disables the button, since the time is
    // 0.
    m_host.model().services.computeTime = 0.0;
    Refresh();
}

void TimingDialogLogic::OnKeepFirstTime(bool checked)
{
    m_keepFirst = checked ? 1 : 0;
    m_modified = true;
    m_view.ShowControls(Controls());
}

void TimingDialogLogic::OnPrimaryFunctions(bool checked)
{
    m_precision.SetPrimary(m_host.model(), checked);
    // Both boxes are worked out again from the flags: if every function is a primary one, checking
    // this box checks "All functions" as well.
    RefreshPrecisionChecks();
}

void TimingDialogLogic::OnAllFunctions(bool checked)
{
    m_precision.SetAll(checked);
    RefreshPrecisionChecks();
}

void TimingDialogLogic::OnSetPrecision()
{
    // The dialog edits a copy, so cancelling leaves the working flags alone. Names and flags match
    // by position: both skip records without functions and put a record's coordinates before its
    // functions.
    std::vector<int32_t> flags = m_precision.EntryFlags();
    if (m_view.RunPrecisionDialog(m_precision.EntryNames(m_host.model()), flags,
                                  m_precision.CoupledEntries(m_host.store().gridSharing())))
        m_precision.TakeEntryFlags(flags);
    RefreshPrecisionChecks();
}

void TimingDialogLogic::StoreOptions()
{
    m_host.timingOptions()[0] = m_keepFirst;
}

void TimingDialogLogic::ClearModified()
{
    m_modified = m_initialModified = m_nextModified = false;
    m_editChanged = {};
}

void TimingDialogLogic::OnDeleteModelData()
{
    if (simulationRunning() || !HasStoredData())
        return;
    HOSTSERVICES& s = m_host.model().services;
    const unsigned question = platform::mb::YesNo | platform::mb::IconExclamation;
    // If the first time is not kept, one question covers everything. If it is kept and no second
    // time is stored, there is nothing to delete and the user is only told why.
    if (!m_keepFirst) {
        if (Ask(DeleteAll, Attention, question) != platform::answer::Yes)
            return;
    } else if (s.nTimes < 2 || s.times.count < s.nTimes) {
        Ask(FirstTimeKept, 0, platform::mb::Ok | platform::mb::IconInformation);
        return;
    } else {
        if (Ask(DeleteAllButFirst, Attention, question) != platform::answer::Yes)
            return;
        // The next time goes back to the kept first time. The increment must be cleared too,
        // because the two are added wherever the next time is shown.
        s.tNext = s.times.data[0];
        s.tNextInc = 0.0;
    }
    StoreOptions();
    // A pending precision change is tracked in m_precision and still keeps Apply enabled.
    m_modified = false;
    m_host.store().ApplyTimeLimits(!m_keepFirst, true);
    Refresh();
}

void TimingDialogLogic::OnStartStop(bool unattended)
{
    // Pending changes are applied before a start, and a refused Apply cancels it. A request to
    // stop skips this.
    if (!simulationRunning() && (m_modified || m_precision.changed()) && !Apply())
        return;
    // The run may ask (the default parameters, the model file) or wait for
    // its end; the memory watch keeps quiet meanwhile.
    m_asking = true;
    m_host.StartStopSimulation(unattended, false);
    m_asking = false;
    RefreshPrecisionChecks();
    Refresh();
}

void TimingDialogLogic::OnApply()
{
    Apply();
    // Runs even after a refused Apply, so the edits return to the stored values.
    Refresh();
}

TimingDialogLogic::Ending TimingDialogLogic::OnOK()
{
    // The limits cannot be edited during a run, so OK only saves the keep-first option and closes
    // as cancelled.
    if (simulationRunning()) {
        StoreOptions();
        return Ending::Cancelled;
    }
    if (Apply())
        return Ending::Accepted;
    Refresh();
    return Ending::StayOpen;
}

void TimingDialogLogic::OnRunTimer()
{
    if (m_asking)
        return;
    // Only tries the lock: when the computation holds it, this tick is dropped instead of blocking
    // the dialog.
    std::unique_lock<platform::RecursiveLock> guard(m_host.dataLock(), std::try_to_lock);
    if (!guard.owns_lock())
        return;
    // A full refresh is needed when the run has ended, which also stops this display, and when the
    // first stored time arrives, which changes more than the figures.
    if (!simulationRunning() || (!m_shownValues && m_host.model().services.nTimes > 0)) {
        guard.unlock();
        Refresh();
        return;
    }
    m_view.ShowRunFigures(ReadRunFigures());
}

void TimingDialogLogic::UpdateMemoryDisplay()
{
    if (m_asking)
        return;
    // Asked before the lock is taken, to hold the lock more briefly. This callback must be set;
    // the other memory callbacks may be empty.
    const platform::MemoryStatus memory = m_environment.systemMemory();
    std::unique_lock<platform::RecursiveLock> guard(m_host.dataLock(), std::try_to_lock);
    if (!guard.owns_lock())
        return;
    ModelDataStore& store = m_host.store();
    // Brings the size up to date before storedBytes is read below.
    store.UpdateStoredDataSize(false);
    MemoryFigures figures;
    figures.storedBytes = store.storedBytes();
    figures.estimatedBytes = figures.storedBytes + FreeCurveBytes() + m_arrays.DataBytes() +
        (m_environment.graphDataBytes ? m_environment.graphDataBytes() : 0);
    figures.availablePhysical = memory.availablePhysical;
    figures.totalPhysical = memory.totalPhysical;
    figures.processBytes = m_environment.processMemory ? m_environment.processMemory() : 0;

    MemoryMarks marks;
    marks.figures = EvaluateMemory(figures);
    // Flips on each tick, so a lasting warning shows its mark on every second one.
    m_blink = !m_blink;
    marks.memoryMarkShown = marks.figures.memoryWarning && m_blink;
    marks.dataMarksShown = marks.figures.dataWarning && m_blink;
    const bool running = simulationRunning();
    if (marks.figures.memoryWarning)
        warned(LowMemory) = true;
    if (marks.figures.dataWarning)
        warned(LargeData) = true;
    if (running && (marks.figures.memoryWarning || marks.figures.dataWarning))
        m_view.BringToFront();

    // One question per tick, memory first. If both limits are critical, the data question waits
    // for a later tick, after the user has chosen to continue.
    const bool askMemory = running && marks.figures.memoryCritical && !warned(VeryLowMemory);
    const bool askData = running && !askMemory && marks.figures.dataCritical && !warned(VeryLargeData);
    if (askMemory)
        marks.memoryMarkShown = true;
    if (askData)
        marks.dataMarksShown = true;
    m_view.ShowMemory(marks);
    if (!askMemory && !askData)
        return;
    // Set before asking, so that later ticks do not repeat the question.
    warned(askMemory ? VeryLowMemory : VeryLargeData) = true;
    // The run needs the lock to end; the question comes after it stopped.
    guard.unlock();
    AskToContinue(askMemory ? MemoryVerySmall : DataNear2GB);
}

void TimingDialogLogic::AskToContinue(uint32_t questionId)
{
    // Silences both timers while the run is being stopped and the question is open.
    m_asking = true;
    m_host.StopSimulation(false, true);
    const int answer = Ask(questionId, 0, platform::mb::YesNo | platform::mb::IconExclamation);
    m_asking = false;
    if (answer == platform::answer::Yes) {
        // Restarts as an unattended start, which first applies pending changes like any other
        // start.
        OnStartStop(true);
        return;
    }
    if (m_host.hooks().updateSimulationMenuItem)
        m_host.hooks().updateSimulationMenuItem();
    Refresh();
}

} // namespace frame
