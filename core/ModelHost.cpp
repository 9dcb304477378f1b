/*
 * Prepares the model context for a plug-in, takes it down again, and works out the time range of
 * the model. The constructor hands the store references to the context and the hooks, then fills
 * in the services and installs the callbacks. The destructor goes the other way: it resets the
 * model first and uninstalls the callbacks last.
 */
#include "core/ModelHost.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/HostAppendCallbacks.h"
#include "core/HostMessageBox.h"
#include "core/ModelHostStrings.h"
#include "core/ProgramVersion.h"

namespace {

constexpr double kRangeLimit = 1e150;

} // namespace

ModelHost::ModelHost(UserArrays& arrays)
    : m_store(m_modelContext, arrays, m_hostHooks)
{
    RegisterModelHostStrings();
    InitialiseModelContext();
}

ModelHost::~ModelHost()
{
    // With the hooks emptied first, the reset below cannot call into windows.
    m_hostHooks = {};
    try {
        ResetModel(true);
    } catch (...) {
        // Nothing may leave a destructor; the process is ending anyway.
    }
    UninstallHostCallbacks(m_modelContext.services, m_store);
}

void ModelHost::InitialiseModelContext()
{
    // The context starts zeroed, but a record without definitions is marked by -1, the state
    // ForgetSharedDefinitions also returns it to.
    for (LAYERRECORD& record : m_modelContext.records)
        record.fixedEnd[0] = -1;
    HOSTSERVICES& services = m_modelContext.services;
    services.tFinal = m_builtInFinalTime;
    services.tMin = services.tCurrent = services.tNext = m_builtInInitialTime;
    services.coord1 = m_builtInCoord1;
    services.coord2 = m_builtInCoord2;
    services.pDataLock = &m_dataLock;
    services.gridSharingSupported = -1;
    std::copy(std::begin(kProgramVersion), std::end(kProgramVersion), services.programVersion);
    std::fill(std::begin(services.dataVersion), std::end(services.dataVersion), -1);
    services.pfnMessageBox = HostMessageBox;
    services.questionsAllowed = 1;
    services.fitIteration = -1;
    // Three characters, so that the terminating null is copied too.
    std::copy_n("EN", 3, services.languageCode);
    InstallHostCallbacks(services, m_store);
}

// With stored times 0 to 4, tMin 0 and tFinal 10, the result is 0 to 10 with limits and a plug-in
// bound, else 0 to 4. Without stored times the limits are used in either case, in ascending order.
void ModelHost::GetModelTimeRange(double& low, double& high, bool withLimits)
{
    {
        std::lock_guard<platform::RecursiveLock> guard(m_dataLock);
        const HOSTSERVICES& s = m_modelContext.services;
        // The smaller of the two counts, and not below 0, so that the first and last entries read
        // below exist.
        const int32_t count = std::clamp(s.nTimes, 0, std::max(s.times.count, 0));
        if (count == 0) {
            low = std::min(s.tMin, s.tFinal);
            high = std::max(s.tMin, s.tFinal);
        } else {
            const double firstTime = s.times.data[0];
            const double lastTime = s.times.data[count - 1];
            const bool limits = withLimits && m_pluginModule;
            low = limits ? std::min(firstTime, s.tMin) : firstTime;
            high = limits ? std::max(s.tFinal, lastTime) : lastTime;
            low = std::max(low, -kRangeLimit);
            high = std::min(high, kRangeLimit);
            if (limits && low == high && low < s.tMin)
                low -= s.tMin - high;
        }
    }
    if (low != high)
        return;
    // A single point is widened by its own magnitude: 5 gives 0 to 10, -3 gives -6 to 0, and 0
    // gives -1 to 1.
    const double a = low;
    low = a == 0.0 ? -1.0 : std::max(a - std::fabs(a), -kRangeLimit);
    high = a == 0.0 ? 1.0 : std::min(a + std::fabs(a), kRangeLimit);
}
