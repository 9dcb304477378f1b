#include "app/ModelCommands.h"

#include "app/GraphDataAmount.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "frame/ui/WindowThreadBoxes.h"
#include "graph/ui/GraphView.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"

#include <QThread>

#include <chrono>
#include <mutex>

namespace {

// The file dialog that chooses the model's library: its caption, the caption
// that asks for a different file, and its filter.
constexpr uint32_t kModelFileDialogId = 4131;
constexpr uint32_t kModelBrowseTitle = platform::DialogTextId(kModelFileDialogId);
constexpr uint32_t kModelBrowseDifferentTitle = platform::DialogTextId(kModelFileDialogId, 1);
constexpr uint32_t kLibraryFilter = platform::DialogTextId(kModelFileDialogId, 2);

const platform::StringEntry kModelFileTexts[] = {
    {kModelBrowseTitle, "Browse for a model function file"},
    {kModelBrowseDifferentTitle, "Browse for a different model function file"},
    {kLibraryFilter, "Shared libraries (*.so);;All files (*)"},
};
// How long one wait step for the ending run lasts before it looks again.
constexpr std::chrono::milliseconds kRunWaitStep{5};

// Runs `work` on the thread of `frame`: at once when called there, else
// queued (it is dropped when the frame is gone by then). The fitting worker
// starts runs from its own thread.
void OnFrameThread(frame::CMainFrame* frame, std::function<void()> work)
{
    if (QThread::currentThread() == frame->thread())
        work();
    else
        QMetaObject::invokeMethod(frame, std::move(work), Qt::QueuedConnection);
}

} // namespace

CModelCommands::CModelCommands(ModelHost& host, const UserArrays& arrays)
    : m_host(host)
    , m_arrays(arrays)
{
}

CModelCommands::~CModelCommands()
{
    Disconnect();
}

void CModelCommands::Register(frame::CCmdTarget& target)
{
    target.OnCommand(cmd::ModelFunctionFile, [this] { OnModelFunctionFile(); });
    target.OnCommand(cmd::StartSimulation, [this] { m_host.StartStopSimulation(false, false); });
    target.OnCommand(
        cmd::DeleteModelData, [this] { m_host.OnDeleteAllModelData(); },
        [this](frame::CCmdUI& ui) { ui.Enable(CanDeleteModelData()); });
}

void CModelCommands::AddFrameHooks(frame::MainFrameHooks& hooks)
{
    hooks.isSimulationRunning = [this] { return m_host.simulationRunning(); };
    hooks.canDeleteModelData = [this] { return CanDeleteModelData(); };
    hooks.simulationThreadEnded = [this] { return !m_host.simulationThreadExists() || m_host.SimulationThreadEnded(); };
    hooks.finishEndedSimulation = [this] { m_host.FinishEndedSimulation(); };
    hooks.stopSimulation = [this] { m_host.StopSimulation(true, true); };
    hooks.updateStoredDataSize = [this] { m_host.store().UpdateStoredDataSize(false); };
    hooks.storedDataBytes = [this] { return uint64_t(m_host.store().storedBytes()); };
    hooks.estimatedDataBytes = [this] {
        const uint64_t graphs = m_frame
            ? GraphWindowsFreeCurveBytes(*m_frame) + GraphWindowsDataBytes(*m_frame, m_host.model().services.nTimes)
            : 0;
        return uint64_t(m_host.store().storedBytes()) + m_arrays.DataBytes() + graphs;
    };
}

void CModelCommands::Connect(frame::CMainFrame& frame, std::function<void(int level)> initFormulaCurvePoints)
{
    m_frame = &frame;
    frame::CMainFrame* target = &frame;
    ModelHostHooks& hooks = m_host.hooks();
    hooks.updateSimulationMenuItem = [target] {
        OnFrameThread(target, [target] { target->UpdateSimulationMenuItem(); });
    };
    hooks.startProgressTimer = [target](bool unattended) {
        OnFrameThread(target, [target, unattended] { target->StartProgressTimer(unattended); });
    };
    hooks.killProgressTimer = [target] { OnFrameThread(target, [target] { target->KillProgressTimer(); }); };
    hooks.takeOverModelData = [target](bool redraw) {
        OnFrameThread(target, [target, redraw] { target->TakeOverModelData(redraw); });
    };
    hooks.timeLimitsApplied = [target] { OnFrameThread(target, [target] { target->TimeLimitsApplied(); }); };
    hooks.chooseModelFile = [this] { OnModelFunctionFile(); };
    hooks.modelFunctionsRenumbered = [this] {
        if (m_recompilePrograms)
            m_recompilePrograms();
        // The model's records came or went with its functions, also after
        // the store was reset: the windows beside the graphs follow them.
        if (m_modelDataReset)
            m_modelDataReset();
    };
    hooks.mergeAdditionalTimes = [this] {
        if (m_mergeAdditionalTimes)
            m_mergeAdditionalTimes();
    };
    hooks.waitingForSimulation = [] { frame::ServeWaitingMessageBoxes(kRunWaitStep); };
    // The store emptied: no graph keeps a selected curve, and the windows
    // beside them follow.
    hooks.modelDataReset = [this, target] {
        OnFrameThread(target, [this, target] {
            for (CGraphView* graph : GraphViewsOf(target->graphs()))
                graph->SelectStroke(GraphViewState::kNothingSelected);
            if (m_modelDataReset)
                m_modelDataReset();
        });
    };
    // The store kept a window of its times: the graphs' per-time values
    // follow, and no curve stays selected.
    hooks.modelDataTrimmed = [target](int32_t removedFront, int32_t count) {
        OnFrameThread(target, [target, removedFront, count] {
            for (CGraphView* graph : GraphViewsOf(target->graphs()))
                graph->liveData().ModelDataTrimmed(removedFront, count);
        });
    };
    // The bound model went: its functions and curves leave the graphs.
    hooks.forgetModelCurves = [target] {
        OnFrameThread(target, [target] {
            for (CGraphView* graph : GraphViewsOf(target->graphs()))
                graph->curveSet().ForgetModelFunctions();
        });
    };
    hooks.stopAnimation = [target] { OnFrameThread(target, [target] { target->scaleBar().StopAnimation(); }); };
    // A run ended: formulas a Break refused during it compute again.
    hooks.releaseInterruptedFormulas = [target] {
        OnFrameThread(target, [target] {
            for (CGraphView* graph : GraphViewsOf(target->graphs()))
                graph->formulas().ReleaseInterruptedFormulas();
        });
    };
    // A library took the model's place: the graphs show its (emptied) store,
    // and none of another model's functions, whose legends go with them; of
    // the same model's they keep those its new version has.
    hooks.modelDefinitionsReplaced = [target](bool otherModel) {
        OnFrameThread(target, [target, otherModel] {
            for (CGraphView* graph : GraphViewsOf(target->graphs())) {
                if (otherModel) {
                    graph->curveSet().ForgetModelFunctions();
                } else {
                    graph->curveSet().KeepModelFunctionsOfNewVersion();
                    graph->refresh().UpdateAfterDataChange(true);
                }
            }
            target->TakeOverModelData(true);
        });
    };
    // The store's arrays shaped anew: formulas waiting for model data take
    // provisional points.
    hooks.modelDataAllocated = [target, init = std::move(initFormulaCurvePoints)](int records) {
        OnFrameThread(target, [init, records] {
            if (init)
                init(records);
        });
    };
}

void CModelCommands::Disconnect()
{
    if (!m_frame)
        return;
    ModelHostHooks& hooks = m_host.hooks();
    hooks.updateSimulationMenuItem = nullptr;
    hooks.startProgressTimer = nullptr;
    hooks.killProgressTimer = nullptr;
    hooks.takeOverModelData = nullptr;
    hooks.timeLimitsApplied = nullptr;
    hooks.chooseModelFile = nullptr;
    hooks.modelFunctionsRenumbered = nullptr;
    hooks.mergeAdditionalTimes = nullptr;
    hooks.waitingForSimulation = nullptr;
    hooks.modelDataReset = nullptr;
    hooks.modelDataTrimmed = nullptr;
    hooks.releaseInterruptedFormulas = nullptr;
    hooks.forgetModelCurves = nullptr;
    hooks.stopAnimation = nullptr;
    hooks.modelDataAllocated = nullptr;
    hooks.modelDefinitionsReplaced = nullptr;
    m_frame = nullptr;
}

FileChoice CModelCommands::CurrentModelFileChoice() const
{
    FileChoice choice;
    // Without a bound model, a library sought and not bound names the file
    // to replace; with one, the dialog starts at the bound library.
    const std::string& unbound = m_host.unboundModelLibraryPath();
    const bool replacing = !unbound.empty() && !m_host.modelBound();
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kModelFileTexts); });
    choice.title = platform::loadString(replacing ? kModelBrowseDifferentTitle : kModelBrowseTitle);
    choice.filter = platform::loadString(kLibraryFilter);
    choice.defaultSuffix = "so";
    choice.initialPath = replacing ? unbound : m_host.modelLibraryPath();
    if (choice.initialPath.empty())
        choice.initialFolder = platform::programFolder();
    return choice;
}

void CModelCommands::OnModelFunctionFile()
{
    if (!m_chooseModelFile)
        return;
    const std::optional<std::string> chosen = m_chooseModelFile(CurrentModelFileChoice(), m_frame);
    if (!chosen || chosen->empty())
        return;
    m_host.LoadModelLibrary(CanonicalPath(*chosen));
}

bool CModelCommands::CanDeleteModelData() const
{
    const HOSTSERVICES& services = m_host.model().services;
    return !m_host.simulationRunning() && (services.nTimes > 0 || services.stateSize > 0 || services.pState);
}
