// Apply of the time-limits dialog: first the precision of the stored f(x,t)
// data, then the time window, each time value rounded to the digits the
// dialog shows.
#include <mutex>

#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "frame/TimeLimitsStrings.h"
#include "frame/TimingDialogLogic.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace frame {

namespace {

using namespace timeLimitsString;

int ShowText(void* owner, const std::string& text, unsigned type)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.type = type;
    return platform::showProgramMessageBox(std::move(request));
}

} // namespace

// A refused precision change leaves the times untouched. A conversion that succeeded is not undone
// when ApplyTimes then refuses an entry.
bool TimingDialogLogic::Apply()
{
    if (!ApplyPrecision())
        return false;
    if (!m_modified)
        return true;
    return ApplyTimes();
}

bool TimingDialogLogic::ApplyPrecision()
{
    ModelDataStore& store = m_host.store();
    // Stored data never change precision under a running simulation.
    if (m_precision.changed() && !simulationRunning()) {
        // The check weighs the bytes held now, free curves and arrays included, against those of
        // the new precision and the free physical memory. The refusal is tested before the two
        // questions, so the user is not asked about a change that cannot happen. Both questions
        // may follow each other, and each needs a Yes.
        const int64_t current = static_cast<int64_t>(store.storedBytes() + FreeCurveBytes() + m_arrays.DataBytes());
        const PrecisionChangeCheck check = CheckPrecisionChange(
            current, store.PrecisionChangeBytes(m_precision.flags()), m_environment.systemMemory().availablePhysical);
        const platform::FormatArgument afterMiB = static_cast<long long>(check.afterMiB);
        if (check.refused) {
            ShowText(m_view.owner(), platform::formatText(platform::loadString(PrecisionBeyond4GB), {afterMiB}),
                     platform::mb::Ok | platform::mb::IconStop);
            return false;
        }
        if (check.askNearTwoGiB &&
            ShowText(m_view.owner(), platform::formatText(platform::loadString(PrecisionNear2GB), {afterMiB}),
                     platform::mb::YesNo | platform::mb::IconExclamation) != platform::answer::Yes)
            return false;
        if (check.askLowMemory &&
            Ask(PrecisionLowMemory, 0, platform::mb::YesNo | platform::mb::IconExclamation) != platform::answer::Yes)
            return false;
        if (!ConvertPrecision())
            return false;
    }
    // Reached without a precision change too. The lock is taken only now, so that no message box
    // waits for an answer while the data are locked.
    std::lock_guard<platform::RecursiveLock> guard(m_host.dataLock());
    store.RefreshModelArrayRows();
    // The field is a signed 32-bit number: 3000000000 bytes are entered as 2147483647 instead of
    // turning negative.
    m_host.model().services.bytesStored = static_cast<int32_t>(std::min<uint32_t>(store.storedBytes(), INT32_MAX));
    return true;
}

bool TimingDialogLogic::ConvertPrecision()
{
    ModelDataStore& store = m_host.store();
    m_view.EnableControls(false);
    // The progress messages overwrite the status text, so it is kept here and put back at the end,
    // after a failure too.
    const std::string idleStatus = m_environment.statusText ? m_environment.statusText() : std::string();
    const auto showProgress = [this](int percent) {
        if (m_environment.showStatus)
            m_environment.showStatus(platform::formatText(platform::loadString(PrecisionProgress), {percent}));
    };
    bool converted = false;
    {
        // The options change under the same lock as the data they describe, and keep their old
        // values when the conversion fails. The block ends the lock before the graphs reload and a
        // message can appear.
        std::lock_guard<platform::RecursiveLock> guard(m_host.dataLock());
        converted = store.ConvertPrecision(m_precision.flags(), showProgress);
        if (converted)
            store.setPrecisionOptions(m_precision.primaryOption(), m_precision.allOption());
    }
    if (m_environment.reloadModelGraphs)
        m_environment.reloadModelGraphs();
    m_view.EnableControls(true);
    // The precision checks only: the time edits keep what the user typed for
    // the rest of this Apply.
    RefreshPrecisionChecks();
    if (m_environment.showStatus)
        m_environment.showStatus(idleStatus);
    if (!converted)
        Ask(PrecisionOutOfMemory, 0, platform::mb::Ok | platform::mb::IconStop);
    return converted;
}

// Works in three stages: read the entries, ask about conflicts with the stored times, then write
// under the data lock. The model's times are written only in the last stage, so a refusal or a No
// leaves them as they were.
bool TimingDialogLogic::ApplyTimes()
{
    HOSTSERVICES& s = m_host.model().services;
    // Keeps the count within the array, so that count - 1 is a valid index when something is
    // stored: nTimes 12 with 10 elements gives 10.
    const int32_t count = std::clamp(s.nTimes, 0, std::max(s.times.count, 0));
    const bool stored = count > 0;
    double initial = s.tCurrent + s.tCurrentInc;
    double final = s.tFinal;

    // The entries, in the order of the fields; the first refusal ends Apply.
    using View = TimingDialogView;
    // An unedited minimum or next time keeps its working value with all digits.
    if (m_editChanged[View::MinimumEdit] &&
        ReadEntry(View::MinimumEdit, MinimumTimeName, m_workingMinimum, 1e150, 0) != entry::Ok)
        return false;
    if (m_editChanged[View::NextEdit] &&
        ReadEntry(View::NextEdit, stored ? CurrentPointName : MinimumTimeName, m_workingNext, 1e150, 0) != entry::Ok)
        return false;
    if (ReadEntry(View::FinalEdit, FinalTimeName, final, 1e150, 0) != entry::Ok)
        return false;
    // The initial time is an entry only while there are neither stored times nor a model state. It
    // is checked against m_workingNext, which is why the next time is read before it.
    if (!stored && s.stateSize <= 0 && !s.pState) {
        if (ReadEntry(View::InitialEdit, InitialTimeName, initial, m_workingNext, MinimumTimeBound) != entry::Ok)
            return false;
    } else if (stored) {
        platform::parseDouble(m_view.field(View::InitialEdit).firstLine(), initial);
    }

    const double first = s.times.data ? s.times.data[0] : 0.0;
    const double last = stored ? s.times.data[count - 1] : 0.0;
    const double minimum = Rounded(m_workingMinimum);
    const double next = Rounded(m_workingNext);
    // Asks only when the conflict survives rounding. With two decimals shown and a next time of
    // 10.00, a last stored time of 10.004 passes and 10.02 brings the question.
    if (stored && (m_workingNext < initial || m_workingNext < last) && Rounded(last) > next &&
        Ask(NextBelowStored, Attention, platform::mb::YesNo | platform::mb::IconExclamation) != platform::answer::Yes)
        return false;
    bool firstBecomesMinimum = false;
    if (stored && first < m_workingMinimum) {
        if (Rounded(first) < minimum) {
            if (m_keepFirst) {
                Ask(MinimumAboveFirstKept, 0, platform::mb::Ok | platform::mb::IconExclamation);
                return false;
            }
            if (Ask(MinimumAboveFirst, 0, platform::mb::YesNo | platform::mb::IconExclamation) != platform::answer::Yes)
                return false;
        } else {
            // The first time is below the minimum only in digits the dialog does not show. With
            // two decimals, 0.123 against 0.124 is no conflict, and the stored time becomes 0.12
            // like the minimum.
            firstBecomesMinimum = true;
        }
    }

    std::lock_guard<platform::RecursiveLock> guard(m_host.dataLock());
    if (firstBecomesMinimum)
        s.times.data[0] = minimum;
    if (!stored && m_initialModified) {
        // The current time is the sum of both fields, so an old increment left here would shift
        // the entered value.
        s.tCurrent = Rounded(initial);
        s.tCurrentInc = 0.0;
    }
    s.tMin = minimum;
    if (m_nextModified) {
        s.tNext = next;
        s.tNextInc = 0.0;
    }
    s.tFinal = Rounded(final);
    // A last stored time that exceeds the next time only by hidden digits is lowered to it: 10.004
    // becomes 10.00. This reads s.tNext, not the local value, because an unmodified next time was
    // not written above.
    if (stored && s.times.data[count - 1] > s.tNext && Rounded(s.times.data[count - 1]) == s.tNext)
        s.times.data[count - 1] = s.tNext;
    ClearModified();
    StoreOptions();
    m_host.store().ApplyTimeLimits(false, true);
    return true;
}

} // namespace frame
