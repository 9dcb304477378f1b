/*
 * Answers what the compiler and running code ask about the project, reading the formula workspace
 * and the model host, and runs formula jobs on the calculation worker. A caller fills the job
 * records first; RunCalculationAndWait then bundles them, resets subroutines if that was
 * requested, and blocks until the worker delivers a result. While the job runs, its code is
 * published in m_runningCode, which ownsAddress consults when a library function is handed
 * addresses. Index lookups into the workspace check their range and answer with an empty, zero,
 * false or null value instead of touching the containers.
 */
#include "core/FormulaProject.h"

#include <algorithm>
#include <cstring>

#include "core/AppSettings.h"
#include "core/FormulaWorkspace.h"
#include "core/ModelFunctionViews.h"
#include "core/ModelHost.h"
#include "core/WindowState.h"
#include "formula/ArrayElementTypes.h"
#include "formula/DatasetInterpolation.h"
#include "formula/Opcodes.h"
#include "formula/UserLibrary.h"

using formula::kNotANumber;

namespace {

// The range is half open: for a table of 3 values, table + 2 is accepted and table + 3 is not. A
// null table or a count of 0 matches nothing, so callers may pass tables that were not allocated
// yet.
bool InTable(const double* address, const double* table, size_t count)
{
    return table && address >= table && address < table + count;
}

// A code object's value table or its program's local parameters.
bool InCodeTable(const double* address, const formula::OPDATA* code)
{
    if (!code)
        return false;
    // The sign of nSlots is tested before the cast, because a negative count turned into size_t
    // would become huge and accept nearly every address above the table.
    return (code->nSlots > 0 && InTable(address, code->values, static_cast<size_t>(code->nSlots))) ||
        InTable(address, code->localValues.data(), static_cast<size_t>(code->localValues.count()));
}

// Code that has been compiled: a subroutine's code object before its first
// compilation has no instructions.
bool Compiled(const formula::OPDATA& code)
{
    return code.nInstr > 0;
}

} // namespace

FormulaProject::FormulaProject(FormulaWorkspace& workspace, ModelHost& host, const AppSettings& settings,
                               WindowState& windows)
    : m_workspace(workspace)
    , m_host(host)
    , m_settings(settings)
    , m_windows(windows)
    , m_pCalcRequest(std::make_unique<formula::CALCCONTEXT>())
    , m_pSequenceJob(std::make_unique<formula::SEQUENCEJOB>())
    , m_pFitJob(std::make_unique<formula::FITJOB>())
    , m_worker(*this)
{
    m_worker.setHooks(WaitHooks());
}

// Members are destroyed in reverse order of declaration, so m_worker, declared last, goes first,
// while the job records and callbacks that its hooks reach still exist. Keep it last when adding
// members.
FormulaProject::~FormulaProject() = default;

formula::CalcWaitHooks FormulaProject::WaitHooks()
{
    formula::CalcWaitHooks hooks;
    ModelHost& host = m_host;
    // The pointer is fetched once and kept by the hook, so the flag has to stay at this address as
    // long as the worker may show the dialog.
    int32_t* breakShown = m_windows.breakShown();
    hooks.simulationOrFitRunning = [&host] { return host.simulationRunning() || host.fitRunning(); };
    // No progress refresh competes with the modal Break dialog.
    hooks.beforeBreakDialog = [&host, breakShown] {
        if (host.simulationRunning() && host.hooks().killProgressTimer)
            host.hooks().killProgressTimer();
        *breakShown = 1;
    };
    // The simulation is asked about again here, since it may have ended while the dialog was open;
    // the timer is then left stopped.
    hooks.afterBreakDialog = [&host] {
        if (host.simulationRunning() && host.hooks().startProgressTimer)
            host.hooks().startProgressTimer(true);
    };
    // The callbacks are installed after construction, so the hooks capture this and look at them
    // when called. An empty std::function would throw if invoked, hence the test before each call.
    hooks.stopPressed = [this] {
        if (m_stopAnimation)
            m_stopAnimation();
    };
    const AppSettings& settings = m_settings;
    hooks.numberFormat = [&settings] { return std::string(settings.numberFormat(0)); };
    hooks.pumpEvents = [this] { return m_pumpLongStep && m_pumpLongStep(); };
    hooks.stopWanted = [this] { return m_longStepStopWanted && m_longStepStopWanted(); };
    return hooks;
}

// The status serves as request and as reply: RunCalculationAndWait passes it to the job and then
// overwrites it with what the job left there, so set it again before each integral.
void FormulaProject::setIntegration(int32_t status, double lower, double upper)
{
    m_integrationStatus = status;
    m_integrationLower = lower;
    m_integrationUpper = upper;
}

// After a change that asked for it (programs, arrays, model data), the next
// code that calls subroutines starts them afresh: their run-time errors and
// cut-off marks from earlier calls go, and T and X are undefined, so that
// they bind the model data anew.
void FormulaProject::ResetSubroutinesWhenAsked(const formula::OPDATA* code)
{
    Subroutines& subroutines = m_workspace.subroutines();
    // The request stays pending when the code calls no subroutines, and is used up by the first
    // job whose code does.
    if (!subroutines.resetRunStates || !code || !code->callsSubroutines)
        return;
    subroutines.resetRunStates = 0;
    for (formula::OPDATA& subroutine : subroutines.codes) {
        subroutine.Reset();
        if (subroutine.values) {
            subroutine.values[formula::SysT] = kNotANumber;
            subroutine.values[formula::SysX] = kNotANumber;
        }
    }
}

double FormulaProject::RunCalculationAndWait()
{
    // Asked for from within the Break dialog of the job this thread waits
    // for: refused, and the job records, which still serve that job, stay.
    if (m_worker.waitingOnThisThread())
        return kNotANumber;
    ResetSubroutinesWhenAsked(m_pCalcRequest->pCode);
    formula::CalcJobs jobs;
    jobs.sequence = m_pSequenceJob.get();
    jobs.fit = m_pFitJob.get();
    jobs.systemValues = m_workspace.systemValues().data();
    formula::ARRAYJOB arrayJob;
    if (m_pArrayJob) {
        const auto& arrays = m_workspace.userArrays().arrays;
        const auto number = m_pArrayJob - arrays.data();
        // User arrays come first, so with 2 of them entries 0 and 1 keep their number, while entry
        // 2, the first built-in array, is passed as -1.
        const bool userArray = number >= 0 && number < static_cast<long>(userArrayCount());
        arrayJob.array = m_pArrayJob;
        arrayJob.arrayNumber = userArray ? static_cast<int32_t>(number) : -1;
        jobs.array = &arrayJob;
    }
    formula::INTEGRATIONJOB integrationJob{m_integrationStatus, m_integrationLower, m_integrationUpper};
    jobs.integration = &integrationJob;
    m_calculationRunning = 1;
    double result = 0.0;
    {
        std::lock_guard guard(m_callLock);
        // Set and cleared under m_callLock, so that a second caller cannot replace the running
        // code while a library function's addresses are still checked against it.
        m_runningCode = m_pCalcRequest->pCode;
        result = m_worker.RunCalculationAndWait(*m_pCalcRequest, jobs, &m_host.dataLock());
        m_runningCode = nullptr;
    }
    m_integrationStatus = integrationJob.status;
    m_calculationRunning = 0;
    // The exchange clears the mark before the callback runs, so a formula postponed during the
    // callback is kept for the next round. m_callLock is already released here, which lets the
    // callback start a job itself without deadlocking.
    if (m_formulasPostponed.exchange(false) && m_postponedFormulasDue)
        m_postponedFormulasDue();
    return result;
}

// ---- Both interfaces.

int FormulaProject::ftTotal() const
{
    return m_host.store().ftTotal();
}

int FormulaProject::fxTotal() const
{
    return m_host.store().fxTotal();
}

double* FormulaProject::systemValues()
{
    return m_workspace.systemValues().data();
}

int FormulaProject::subroutineCount() const
{
    return m_workspace.subroutines().Count();
}

int FormulaProject::dllFunctionCount() const
{
    return m_workspace.dllFunctions().Count();
}

// The built-in arrays are always the last entries, so the user arrays are
// whatever precedes them.
int FormulaProject::userArrayCount() const
{
    // With 18 built-in arrays, 21 entries give 3 user arrays; a shorter list gives 0 instead of a
    // negative count.
    const int total = static_cast<int>(m_workspace.userArrays().arrays.size());
    return std::max(total - formula::kBuiltInArrayCount, 0);
}

// ---- FormulaContext.

int FormulaProject::globalParameterCount() const
{
    return m_workspace.globalParameters().Count();
}

std::string FormulaProject::globalParameterName(int index) const
{
    return index >= 0 && index < globalParameterCount() ? m_workspace.globalParameters().parameters[index].name
                                                        : std::string();
}

double* FormulaProject::globalParameterValues()
{
    return globalParameterCount() > 0 ? m_workspace.globalParameters().values.data() : nullptr;
}

int FormulaProject::initialiserDimensionCount() const
{
    return m_initialiserArray ? m_initialiserArray->dimensionCount : 0;
}

std::string FormulaProject::initialiserIndexNames() const
{
    if (!m_initialiserArray)
        return {};
    const char* names = m_initialiserArray->indexNames;
    // A name text that fills the whole field has no terminating zero, so the length is limited to
    // the field's size.
    return std::string(names, strnlen(names, sizeof m_initialiserArray->indexNames));
}

std::string FormulaProject::subroutineName(int index) const
{
    return index >= 0 && index < subroutineCount() ? m_workspace.subroutines().equations[index].name : std::string();
}

formula::FUNCARGINFO FormulaProject::subroutineArguments(int index) const
{
    return index >= 0 && index < subroutineCount() ? m_workspace.subroutines().arguments[index]
                                                   : formula::FUNCARGINFO{};
}

bool FormulaProject::subroutineHasErrors(int index) const
{
    // An index out of range also answers false, so false alone does not prove that the subroutine
    // exists.
    return index >= 0 && index < subroutineCount() && m_workspace.subroutines().equations[index].errorFlag != 0;
}

const formula::OPDATA* FormulaProject::subroutineCode(int index) const
{
    if (index < 0 || index >= subroutineCount())
        return nullptr;
    const formula::OPDATA& code = m_workspace.subroutines().codes[index];
    return Compiled(code) ? &code : nullptr;
}

std::string FormulaProject::dllFunctionName(int index) const
{
    return index >= 0 && index < dllFunctionCount() ? m_workspace.dllFunctions().functions[index].name : std::string();
}

int FormulaProject::dllArgumentCount(int index) const
{
    return index >= 0 && index < dllFunctionCount() ? m_workspace.dllFunctions().functions[index].declaredCount : 0;
}

bool FormulaProject::dllFunctionBound(int index) const
{
    return index >= 0 && index < dllFunctionCount() && m_workspace.dllFunctions().functions[index].address;
}

const formula::ARRAYDATA* FormulaProject::arrayAt(int index) const
{
    const auto& arrays = m_workspace.userArrays().arrays;
    // Accepts user and built-in arrays alike, as the limit is the whole list and not
    // userArrayCount.
    return index >= 0 && static_cast<size_t>(index) < arrays.size() ? &arrays[index] : nullptr;
}

std::string FormulaProject::arrayName(int index) const
{
    const formula::ARRAYDATA* array = arrayAt(index);
    return array ? std::string(array->name, strnlen(array->name, sizeof array->name)) : std::string();
}

int FormulaProject::arrayDimensionCount(int index) const
{
    const formula::ARRAYDATA* array = arrayAt(index);
    return array ? array->dimensionCount : 0;
}

// ---- EvalEnvironment.

int FormulaProject::storedTimeCount() const
{
    return m_host.model().services.nTimes;
}

double FormulaProject::storedTime(int timeIndex) const
{
    const DynArray<double>& times = m_host.model().services.times;
    // Checked against the array's own count and not against storedTimeCount, which reads the
    // separate nTimes.
    return times.data && timeIndex >= 0 && timeIndex < times.count ? times.data[timeIndex] : kNotANumber;
}

double FormulaProject::ftAt(int ft, double t) const
{
    return formula::InterpolateFtFunction(ModelTimeFunctionView(m_host, ft), t);
}

double FormulaProject::ftAtTimeIndex(int ft, int timeIndex) const
{
    const formula::TimeFunctionData view = ModelTimeFunctionView(m_host, ft);
    return view.values && timeIndex >= 0 && timeIndex < view.valueCount ? view.values[timeIndex] : kNotANumber;
}

double FormulaProject::fxAt(int fx, double x, int timeIndex, int& hint) const
{
    // The interpolation takes an int32_t pointer, so the hint travels through a local copy and
    // comes back as the interval it left.
    int32_t interval = hint;
    const double value = formula::InterpolateFxFunction(ModelProfileView(m_host, fx, timeIndex), x, &interval);
    hint = interval;
    return value;
}

double FormulaProject::freeCurveAt(const formula::FormulaGraph* graph, int curve, double x) const
{
    return m_freeCurves ? formula::InterpolateFreeCurve(m_freeCurves(graph, curve), x) : kNotANumber;
}

formula::SubroutineEntry FormulaProject::subroutine(int index)
{
    if (index < 0 || index >= subroutineCount())
        return {};
    Subroutines& subroutines = m_workspace.subroutines();
    formula::OPDATA& code = subroutines.codes[index];
    // A subroutine that is not compiled yet has null code but still delivers its equation and
    // arguments. Don't keep these pointers: removing an entry, or growth of the arguments vector,
    // can invalidate them.
    return {Compiled(code) ? &code : nullptr, &subroutines.equations[index], &subroutines.arguments[index]};
}

formula::ARRAYDATA* FormulaProject::array(int index)
{
    return const_cast<formula::ARRAYDATA*>(arrayAt(index));
}

// XL rows are records and FX rows functions; their third extent is the node
// count at time index j and their type the precision of what is stored.
void FormulaProject::refreshVariableArray(formula::ARRAYDATA& array, int i, int j)
{
    formula::NodeProfileData view;
    bool precise = false;
    // builtInNumber counts from 1 and the Arr constants from 0, hence the subtraction.
    switch (array.builtInNumber - 1) {
    case formula::ArrXL:
        view = ModelGridView(m_host, i, j);
        precise = view.nodesDouble != nullptr;
        break;
    case formula::ArrFX:
        view = ModelProfileView(m_host, i, j);
        precise = view.valuesDouble != nullptr;
        break;
    default:
        if (m_graphArrays)
            m_graphArrays(array, i, j);
        return;
    }
    // A negative node count is raised to 0 first; cast directly, -1 would become an extent of
    // 4294967295.
    array.extents[2] = static_cast<uint32_t>(std::max(view.nodeCount, 0));
    array.elementType = precise ? formula::ElementDouble : formula::ElementFloat;
}

formula::DllCallOutcome FormulaProject::callDll(const formula::DllCallSite& site)
{
    if (site.function < 0 || site.function >= dllFunctionCount()) {
        formula::DllCallOutcome refused;
        refused.failed = true;
        return refused;
    }
    const formula::OPDATA* callingCode = site.code;
    // The check is bound to the code at this call site, which is a subroutine's own code when the
    // call comes from there and not from the job's top-level code.
    return formula::CallUserFunctionAt(
        m_workspace.dllFunctions().functions[site.function], site, *this,
        [this, callingCode](const double* address) { return ownsAddress(address, callingCode); });
}

bool FormulaProject::ownsAddress(const double* address, const formula::OPDATA* callingCode) const
{
    // Either pointer may be null, m_runningCode whenever no job runs; InCodeTable then answers
    // false and the search goes on.
    if (InCodeTable(address, m_runningCode.load()) || InCodeTable(address, callingCode))
        return true;
    if (InTable(address, m_workspace.systemValues().data(), m_workspace.systemValues().size()))
        return true;
    const GlobalParameters& globals = m_workspace.globalParameters();
    if (InTable(address, globals.values.data(), static_cast<size_t>(globals.Count())))
        return true;
    const Subroutines& subroutines = m_workspace.subroutines();
    for (int s = 0; s < subroutines.Count(); ++s)
        if (InCodeTable(address, &subroutines.codes[s]))
            return true;
    return false;
}
