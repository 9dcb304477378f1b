/*
 * Carries edits from a three-page options sheet into new axis records. The constructor and
 * LoadPages fill the pages; LeavePage and OK read pending fields before any page check runs; Apply
 * merges the pages' working values with the graph's current records. EffectsOfApply compares the
 * values before and after to tell what must be computed again, and HandOnAxes copies the records
 * to other graphs and to the settings. The pages share one failure flag: Apply builds nothing
 * while it is set, and LeavePage and OK clear it first.
 */
#include "graph/AxisSheetLogic.h"

#include "core/AppSettings.h"
#include "core/SettingsRecords.h"
#include "graph/AxisLimits.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace graph {

namespace {

// The settings keep the X axis record first, the Y axis record second.
constexpr size_t kXAxis = static_cast<size_t>(AxisGraphKind::TimeFunctions);
constexpr size_t kYAxis = static_cast<size_t>(AxisGraphKind::CoordinateFunctions);

// The graph's record with the fields a page edits taken from the page's
// working record; what no control edits stays the graph's.
AXISOPTIONS Edited(const AXISOPTIONS& current, const AxisPageLogic& page)
{
    // Starting from the page's record means that a newly added field is taken from the page unless
    // it is put back from current below.
    AXISOPTIONS result = page.record();
    // The page keeps the multiplier apart from its working record, so the copy above may hold an
    // outdated one.
    result.multiplier = page.multiplier();
    result.minTickStep = current.minTickStep;
    std::copy(std::begin(current.reservedInts), std::end(current.reservedInts), std::begin(result.reservedInts));
    std::copy(std::begin(current.reservedIndexes), std::end(current.reservedIndexes),
              std::begin(result.reservedIndexes));
    std::copy(std::begin(current.reservedReals), std::end(current.reservedReals), std::begin(result.reservedReals));
    return result;
}

// The whole settings copy is read, changed in its two axis records and written back, so its other
// values survive.
void WriteCopy(AppSettings& settings, SettingCopy copy, const AppliedAxes& axes)
{
    DefaultSettings values = settings.Settings(copy);
    CopyKeepingMultiplier(values.axis[kXAxis], axes.x);
    CopyKeepingMultiplier(values.axis[kYAxis], axes.y);
    settings.SetSettings(copy, values);
}

bool SameMargins(const AXISOPTIONS& a, const AXISOPTIONS& b)
{
    return a.margin1 == b.margin1 && a.margin2 == b.margin2;
}

} // namespace

AxisApplyEffects EffectsOfApply(const AxisSheetValues& before, const AppliedAxes& after, bool ownGridFormulas)
{
    const auto changed = [](double a, double b) {
        return platform::roundToFourteenDigits(a) != platform::roundToFourteenDigits(b);
    };
    AxisApplyEffects e;
    e.xChanged = LimitsMoved({before.xMin, before.xMax}, {after.xMin, after.xMax});
    e.limitsChanged = e.xChanged || LimitsMoved({before.yMin, before.yMax}, {after.yMin, after.yMax});
    e.logSwitched = before.logAbsY != after.logAbsY;
    e.multiplierChanged =
        changed(before.x.multiplier, after.x.multiplier) || changed(before.y.multiplier, after.y.multiplier);
    // Typed limits win: a rescale would replace them, so switching log10 rescales Y only when
    // neither axis has new limits.
    e.rescaleY = !e.limitsChanged && e.logSwitched && after.y.rescaleOnCurveChange != 0;
    e.reevaluateOwnGrid = e.xChanged && ownGridFormulas;
    // A rescale measures the data itself.
    e.remeasureLogRange =
        after.logAbsY && (e.limitsChanged || e.logSwitched) && !e.rescaleY && RangeHoldsZero({after.yMin, after.yMax});
    e.refillTable = e.multiplierChanged || e.reevaluateOwnGrid;
    return e;
}

AxisApplyFlags InitialAxisApplyFlags(int graphCount)
{
    AxisApplyFlags flags;
    flags.allGraphs = graphCount < 2;
    return flags;
}

bool AllGraphsBoxEnabled(int graphCount)
{
    return graphCount >= 2;
}

void ClickAxisApplyBox(AxisApplyFlags& flags, AxisApplyBox box, bool checked)
{
    switch (box) {
    case AxisApplyBox::AllGraphs: flags.allGraphs = checked; break;
    case AxisApplyBox::NewGraphs: flags.newGraphs = checked; break;
    case AxisApplyBox::NewProjects:
        flags.newProjects = checked;
        // The link works one way: clearing this box leaves "new graphs" as it is, and clearing
        // "new graphs" leaves this one checked.
        if (checked)
            flags.newGraphs = true;
        break;
    }
}

void CopyKeepingMultiplier(AXISOPTIONS& target, const AXISOPTIONS& source)
{
    // Saved first because the assignment replaces the whole record: a target at 1000 given a
    // source at 1 ends with the source's fields and still 1000.
    const double multiplier = target.multiplier;
    target = source;
    target.multiplier = multiplier;
}

void HandOnAxes(const AxisApplyFlags& flags, const AppliedAxes& axes, const std::vector<AxisRecordsTarget*>& others,
                AppSettings& settings)
{
    if (flags.allGraphs) {
        for (AxisRecordsTarget* graph : others) {
            AXISOPTIONS x = graph->xAxis();
            AXISOPTIONS y = graph->yAxis();
            // Compared before the copies below, which bring the new margins into x and y and would
            // make them look unchanged.
            const bool marginsChanged = !SameMargins(x, axes.x) || !SameMargins(y, axes.y);
            CopyKeepingMultiplier(x, axes.x);
            CopyKeepingMultiplier(y, axes.y);
            graph->SetAxes(x, y, marginsChanged);
        }
    }
    if (flags.newGraphs)
        WriteCopy(settings, SettingCopy::Project, axes);
    if (flags.newProjects) {
        WriteCopy(settings, SettingCopy::ProgramDefault, axes);
        settings.setWriteDefaultsOnExit(true);
    }
}

// The axis pages keep a reference to m_validationFailed, so the flag has to live at the same place
// as long as they do. Limits and multipliers go in through SetLimits, separately from the records
// that LoadPages hands over.
AxisSheetLogic::AxisSheetLogic(const AxisSheetGraph& graph, int graphCount, std::string numberFormat,
                               MarginsPageView& margins, AxisPageView& xPage, AxisPageView& yPage)
    : m_flags(InitialAxisApplyFlags(graphCount))
    , m_margins(m_validationFailed, margins)
    , m_xPage(false, m_validationFailed, xPage, numberFormat, graph.time)
    , m_yPage(true, m_validationFailed, yPage, numberFormat)
{
    m_xPage.SetLimits(graph.xMin, graph.xMax, graph.x.multiplier);
    m_yPage.SetLimits(graph.yMin, graph.yMax, graph.y.multiplier, graph.logAbsY);
    LoadPages(graph.x, graph.y, AxisSheetPage::Margins);
    // LoadPages marks its clicked page as modified; opening the sheet is no change, so the mark is
    // taken back here.
    m_margins.SetModified(false);
}

// Limits are not part of the records, so loading stored copies keeps the ones the pages hold.
void AxisSheetLogic::LoadPages(const AXISOPTIONS& x, const AXISOPTIONS& y, AxisSheetPage clicked)
{
    m_margins.Load(x, y);
    m_xPage.Load(x);
    m_yPage.Load(y);
    SetModified(clicked);
}

void AxisSheetLogic::SetModified(AxisSheetPage page)
{
    switch (page) {
    case AxisSheetPage::Margins: m_margins.SetModified(true); break;
    case AxisSheetPage::XAxis: m_xPage.SetModified(true); break;
    case AxisSheetPage::YAxis: m_yPage.SetModified(true); break;
    }
}

bool AxisSheetLogic::modified() const
{
    return m_margins.modified() || m_xPage.modified() || m_yPage.modified();
}

bool AxisSheetLogic::ReadPendingFields(AxisSheetPage page)
{
    switch (page) {
    case AxisSheetPage::Margins: return m_margins.ReadChangedEdits();
    case AxisSheetPage::XAxis: return m_xPage.ReadChangedEdits();
    case AxisSheetPage::YAxis: return m_yPage.ReadChangedEdits();
    }
    return true;
}

bool AxisSheetLogic::CheckPage(AxisSheetPage page)
{
    switch (page) {
    case AxisSheetPage::Margins: return m_margins.CheckMargins();
    case AxisSheetPage::XAxis: return m_xPage.CheckLimits();
    case AxisSheetPage::YAxis: return m_yPage.CheckLimits();
    }
    return true;
}

// The old failure is cleared first, so that only this attempt counts. A refusal left by Apply is
// used up here without reading or checking anything; the next attempt goes through the normal
// checks.
bool AxisSheetLogic::LeavePage(AxisSheetPage page)
{
    m_validationFailed = false;
    bool& refuse = m_refuseNextPageChange[static_cast<size_t>(page)];
    if (refuse) {
        refuse = false;
        return false;
    }
    // The page check runs only when the pending fields were accepted, as it judges the values they
    // deliver.
    return ReadPendingFields(page) && CheckPage(page);
}

// Pending edits are not read here, so the caller must have them read before. Only the active page
// is checked; the others get their check in LeavePage.
std::optional<AppliedAxes> AxisSheetLogic::Apply(AxisSheetPage active, const AXISOPTIONS& currentX,
                                                 const AXISOPTIONS& currentY)
{
    if (m_validationFailed)
        return std::nullopt;
    if (!CheckPage(active)) {
        m_refuseNextPageChange[static_cast<size_t>(active)] = true;
        return std::nullopt;
    }
    AppliedAxes axes;
    axes.x = Edited(currentX, m_xPage);
    axes.y = Edited(currentY, m_yPage);
    // The Y record carries the rules that serve both axes.
    axes.x.rescaleOnTimeOrXChange = axes.y.rescaleOnTimeOrXChange;
    // These copies must follow Edited, since the X page's own record does not keep these fields up
    // to date.
    axes.x.logLabelFormat = axes.y.logLabelFormat;
    axes.x.noTenPrefix = axes.y.noTenPrefix;
    axes.x.logExponentFormat = axes.y.logExponentFormat;
    // The margins go in last, because Edited builds whole records from the axis pages and would
    // replace them.
    m_margins.Store(axes.x, axes.y);
    axes.xMin = m_xPage.minimum();
    axes.xMax = m_xPage.maximum();
    axes.yMin = m_yPage.minimum();
    axes.yMax = m_yPage.maximum();
    axes.logAbsY = m_yPage.logAbsY();
    // The marks are cleared only after success, so a refused Apply leaves the sheet modified and
    // OK tries again.
    m_margins.SetModified(false);
    m_xPage.SetModified(false);
    m_yPage.SetModified(false);
    return axes;
}

// An unmodified sheet may close with applied left as the caller passed it. The answer therefore
// comes from the failure flag and not from whether applied holds a value.
bool AxisSheetLogic::OK(AxisSheetPage active, const AXISOPTIONS& currentX, const AXISOPTIONS& currentY,
                        std::optional<AppliedAxes>& applied)
{
    m_validationFailed = false;
    if (!ReadPendingFields(active))
        return false;
    if (modified())
        applied = Apply(active, currentX, currentY);
    return !m_validationFailed;
}

} // namespace graph
