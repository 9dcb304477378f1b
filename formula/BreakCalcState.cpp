/*
 * Supplies the Break dialog with its caption and progress while a job runs. openFields chooses the
 * caption and fills in the fixed graph and formula details; each tick then refreshes the progress,
 * or returns false to end the dialog. Both read the job's live counters through fillProgress, and
 * tick may also change the code object's time-out.
 */
#include "formula/BreakCalcState.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <cmath>
#include <mutex>

namespace formula {

namespace {

constexpr platform::StringEntry kTexts[] = {
    {MsgBreakSequenceExceeds, "Calculation time of a sequence of values exceeds 2 s"},
    {MsgBreakPreviousSequence, "Previous sequence was calculated longer than 2 s"},
    {MsgBreakValueExceeds, "Calculation time of a formula value exceeds 2 s"},
};

constexpr std::int32_t kFullTimeoutMs = 2000;

// A count shown as a whole number: value + 0.5 truncated toward zero.
long long shownWhole(double value)
{
    double shifted = value + 0.5;
    // The range test precedes the cast, which is undefined for values that do not fit; NaN fails
    // it too and shows as 0.
    if (!(shifted > -9.0e18 && shifted < 9.0e18))
        return 0;
    return static_cast<long long>(shifted);
}

} // namespace

void registerBreakCalcTexts()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kTexts); });
}

// Job, context and code are held by reference and must outlive this object.
BreakCalcState::BreakCalcState(const CalcJob& job, const CALCCONTEXT& context, OPDATA& code, std::string numberFormat,
                               std::function<bool()> stopWanted)
    : m_job(job)
    , m_context(context)
    , m_code(code)
    , m_numberFormat(std::move(numberFormat))
    , m_stopWanted(std::move(stopWanted))
{
    registerBreakCalcTexts();
    // Any format that is not a floating conversion is replaced, as fillProgress uses it to print a
    // double.
    if (!platform::isFloatingConversion(m_numberFormat))
        m_numberFormat = "%g";
}

BreakCalcFields BreakCalcState::openFields()
{
    // A shortened time-out takes precedence over the point count. Otherwise a count of 1.6 is
    // shown as 2 and counts as a sequence, while 1 is a single value.
    std::uint32_t caption = m_code.timeoutMs < kFullTimeoutMs ? MsgBreakPreviousSequence
        : shownWhole(m_job.pointCount) >= 2                   ? MsgBreakSequenceExceeds
                                                              : MsgBreakValueExceeds;
    m_caption = platform::loadString(caption);
    BreakCalcFields fields;
    if (m_context.pGraph)
        fields.graph = platform::formatText("%d: %s", {m_context.graphNumber + 1, m_context.graphTitle});
    if (m_context.pEqData)
        fields.formula = m_context.pEqData->name;
    if (m_context.formulaIndex >= 0)
        fields.formulaId = platform::formatText("F%d", {m_context.formulaIndex + 1});
    fillProgress(fields);
    return fields;
}

bool BreakCalcState::tick(BreakCalcFields& fields)
{
    if (m_job.done.load(std::memory_order_acquire) || (m_stopWanted && m_stopWanted()))
        return false;
    // Raising the time-out makes this condition false, so the caption switches once. With a
    // time-out of 500 ms it changes at the first tick after 2 s.
    if (m_code.timeoutMs < kFullTimeoutMs && m_job.elapsedSeconds() > 2.0) {
        m_caption = platform::loadString(MsgBreakSequenceExceeds);
        m_code.timeoutMs = kFullTimeoutMs;
    }
    fillProgress(fields);
    return true;
}

void BreakCalcState::fillProgress(BreakCalcFields& fields) const
{
    fields.caption = m_caption;
    // Relaxed loads are enough for display; point and argument may stem from slightly different
    // moments.
    fields.points = platform::formatText(
        "%d / %d", {shownWhole(m_job.point.load(std::memory_order_relaxed)), shownWhole(m_job.pointCount)});
    if (m_context.pGraph)
        fields.argument = platform::formatDouble(m_job.argument.load(std::memory_order_relaxed), m_numberFormat);
    // Whole seconds, truncated: 3.9 shows as 3.
    fields.seconds = platform::formatText("%d", {static_cast<long long>(m_job.elapsedSeconds())});
}

} // namespace formula
