/*
 * Runs the export and import of model data as text files, each through one modal dialog over the
 * main frame. Register ties the two menu commands to their handlers, and Connect must have run
 * before either handler does anything. A handler first collects the present situation of the
 * model, the store and the project or graph for its dialog, then hands over callbacks that do the
 * work and reach back into the frame, the project and the graphs. Both handlers ask for files and
 * folders through Choose, so they share the remembered model data folder.
 */
#include "app/ModelDataCommands.h"

#include "app/ProjectCommands.h"
#include "app/RenamedFunctionsInGraphs.h"
#include "core/AppSettings.h"
#include "core/CurveUpdates.h"
#include "core/ModelHost.h"
#include "core/ProjectState.h"
#include "frame/CommandIds.h"
#include "frame/ProgressTick.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "tables/ModelDataExport.h"
#include "tables/ModelDataStrings.h"
#include "tables/ModelDataText.h"
#include "tables/ui/ExportDialog.h"
#include "tables/ui/ImportDialog.h"

#include <mutex>

namespace {

constexpr const char* kTextSuffix = "txt";

// Null when no graph is active or the active view is of another class, so callers must test the
// result.
CGraphView* ActiveGraph(const frame::CMainFrame& frame)
{
    return dynamic_cast<CGraphView*>(frame.graphs().ActiveGraphView());
}

std::string AxisTitle(const AppSettings& settings, size_t axis)
{
    return std::string(FixedTextView(settings.Settings(SettingCopy::Project).axisTitles[axis]));
}

// Folder choices pass through here too, with an empty `name`; the filter and suffix are filled in
// for them all the same.
FileChoice TextFileChoice(const std::string& title, const std::string& name, const std::string& folder)
{
    FileChoice choice;
    choice.title = title;
    choice.filter = QtNameFilter(modeldata::Message(modelDataString::TextFilesFilter));
    choice.initialPath = name;
    choice.initialFolder = folder;
    choice.defaultSuffix = kTextSuffix;
    return choice;
}

} // namespace

CModelDataCommands::CModelDataCommands(ModelHost& host, AppSettings& settings, ProjectState& project)
    : m_host(host)
    , m_settings(settings)
    , m_project(project)
{
}

void CModelDataCommands::Register(frame::CCmdTarget& target)
{
    target.OnCommand(cmd::ExportModelData, [this] { OnExportModelData(); });
    target.OnCommand(cmd::ImportModelData, [this] { OnImportModelData(); });
}

void CModelDataCommands::Connect(frame::CMainFrame& frame, CProjectCommands& projects,
                                 std::function<CurveUpdates*()> curveUpdates,
                                 std::function<void(int level)> initFormulaCurvePoints)
{
    // The frame and the project commands are kept as bare pointers, so both must live as long as
    // the commands can be invoked. The curve updates come as a function that is called at each use
    // and may return null.
    m_frame = &frame;
    m_projects = &projects;
    m_curveUpdates = std::move(curveUpdates);
    m_initFormulaCurvePoints = std::move(initFormulaCurvePoints);
}

void CModelDataCommands::OnExportModelData()
{
    if (!m_frame)
        return;
    frame::CMainFrame& frame = *m_frame;
    const MODELRECORD& model = m_host.model();
    CGraphView* graph = ActiveGraph(frame);
    modeldata::ExportGraph shown;
    modeldata::ExportSituation situation;
    std::string profileName;
    {
        // The counts, the graph's state and the time array are read under one lock, so that they
        // fit together. It is released before the dialog opens; each run of the exporter is handed
        // the same lock.
        std::lock_guard<platform::RecursiveLock> guard(m_host.dataLock());
        const int32_t times = std::max(model.services.nTimes, 0);
        situation.timeCount = times;
        situation.ftCount = m_host.store().ftTotal();
        situation.fxCount = m_host.store().fxTotal();
        if (graph) {
            shown.timeGraph = graph->isTimeGraph();
            shown.shownFunctions = graph->curves().shownModelFunctions();
            const int32_t index = graph->state().m_currentTimeIndex;
            // An index outside the stored times becomes -1, meaning no current time: with 5 times,
            // 4 is kept while 5 and -3 both give -1.
            shown.currentTimeIndex = index >= 0 && index < times ? index : -1;
            situation.graphOpen = true;
            situation.coordinateGraph = !shown.timeGraph;
            situation.shownFunctions = static_cast<int32_t>(shown.shownFunctions.size());
            situation.hasCurrentTime = shown.currentTimeIndex >= 0;
        }
        // The address is formed only for a checked index. It points into the model's own array, so
        // it is used up here while the lock is still held.
        const double* current = situation.hasCurrentTime ? &model.services.times.data[shown.currentTimeIndex] : nullptr;
        profileName = modeldata::DefaultProfileFileName(current);
    }

    modeldata::ModelDataExport exporter(model, m_host.store(), AxisTitle(m_settings, 0), AxisTitle(m_settings, 1),
                                        &frame);
    modeldata::ExportDialogs dialogs;
    // The file callbacks hold this variable by reference. It names the frame until the dialog
    // exists and is then switched to the dialog, so that file dialogs open over the dialog that
    // asked for them.
    QWidget* owner = &frame;
    dialogs.saveFile = [this, &owner](const std::string& title, const std::string& name, const std::string& folder) {
        return Choose(m_chooseSaveFile, title, name, folder, false, owner);
    };
    dialogs.chooseFolder = [this, &owner](const std::string& title, const std::string& folder) {
        return Choose(m_chooseFolder, title, "", folder, true, owner);
    };
    // The questions of the writing are asked holding the data lock: the
    // progress timer waits meanwhile, since a tick could stop the run.
    dialogs.writing = [&frame](bool writing) {
        // Each call with `true` needs a later one with `false`, or the progress timer stays
        // paused.
        if (writing) {
            frame.PauseProgressTimer();
            frame.SetStatusText(modeldata::Message(modelDataString::ExportingStatus));
        } else {
            frame.SetStatusText(frame::kIdleStatusText);
            frame.ResumeProgressTimer();
        }
    };
    modeldata::CExportDialog dialog(
        situation,
        [&](int32_t mode) {
            // `shown` is passed only when a graph was active as the command started. The locals
            // captured by reference stay valid because exec returns only after the dialog has
            // closed.
            return exporter.Run(mode, situation.coordinateGraph, graph ? &shown : nullptr, profileName, dialogs,
                                m_host.dataLock());
        },
        &frame);
    owner = &dialog;
    dialog.exec();
}

std::optional<std::string> CModelDataCommands::Choose(const FileChooser& chooser, const std::string& title,
                                                      const std::string& name, const std::string& offered, bool folder,
                                                      QWidget* owner)
{
    const std::string start = offered.empty() ? m_project.StartFolder(FileKind::ModelData) : offered;
    std::optional<std::string> chosen = chooser(TextFileChoice(title, name, start), owner);
    // A cancelled dialog gives no value and leaves the remembered folder as it was.
    if (chosen && folder)
        m_project.dialogFolders().RememberFolder(FileKind::ModelData, *chosen);
    else if (chosen)
        m_project.dialogFolders().RememberFile(FileKind::ModelData, *chosen);
    return chosen;
}

void CModelDataCommands::OnImportModelData()
{
    if (!m_frame || !m_projects)
        return;
    frame::CMainFrame& frame = *m_frame;
    RegisterModelDataStrings();
    modeldata::ImportSituation situation;
    // Either sign is enough: a library path without records, or records without a library path.
    situation.modelPresent = !m_host.modelLibraryPath().empty() || m_host.model().nRecords > 0;
    situation.projectEmpty = m_projects->NothingToLose();
    situation.hasFt = m_host.store().ftTotal() > 0;
    situation.hasFx = m_host.store().fxTotal() > 0;

    QWidget* owner = &frame;
    // Lists the graph views anew on each call, so the hooks using it see the graphs open at that
    // moment, not those open when the dialog started.
    auto graphs = [&frame] { return GraphViewsOf(frame.graphs()); };
    modeldata::ImportHooks hooks;
    hooks.askSaveChanges = [this] {
        return m_projects->AskSaveChanges(modelDataString::SaveBeforeImport, 0, modelDataString::ImportWithoutSaving,
                                          0);
    };
    hooks.closeProject = [this](bool releaseModel) {
        m_projects->CloseProject(releaseModel);
        // False when the project's last answer was Cancel, so the import can tell a refused close
        // from a finished one.
        return m_project.lastAnswer() != platform::answer::Cancel;
    };
    hooks.stopAnimation = [&frame] { frame.scaleBar().StopAnimation(); };
    hooks.chooseTimeFunctionFile = [this, &owner] {
        return Choose(m_chooseFile, modeldata::Message(modelDataString::FtFileOpenTitle), "", "", false, owner);
    };
    hooks.chooseFolder = [this, &owner](const std::string& offered) {
        return Choose(m_chooseFolder, modeldata::Message(modelDataString::ImportFolderTitle), "", offered, true, owner);
    };
    hooks.updateGraphs = [&frame](int first, int mode, int rescale, int tables) {
        frame.UpdateGraphsFromModelData(first, mode, rescale, tables);
    };
    hooks.recompilePrograms = [this] {
        // Both the function and the curve updates it returns may be missing; in either case no
        // program is compiled.
        if (CurveUpdates* updates = m_curveUpdates ? m_curveUpdates() : nullptr)
            updates->CompileAllPrograms();
    };
    hooks.initFormulaCurvePoints = m_initFormulaCurvePoints;
    hooks.modelFunctionsRenamed = [this, graphs](const RenamedFunctions& renamed) {
        // All graphs learn the new names before the first one is refreshed, so none is updated
        // while another still holds old names.
        TellGraphsOfRenamedFunctions(graphs(), m_host.store(), renamed);
        for (CGraphView* graph : graphs())
            graph->refresh().UpdateAfterDataChange(true);
    };
    hooks.modelFunctionsReplaced = [graphs] {
        for (CGraphView* graph : graphs())
            graph->curveSet().ForgetModelFunctions();
    };
    hooks.projectModified = [this] { m_project.setProjectModified(true); };
    hooks.updateSimulationMenuItem = [&frame] { frame.UpdateSimulationMenuItem(); };
    hooks.showStatus = [&frame](const std::string& text) {
        // An empty text brings back the frame's idle text, so the import can clear its message
        // without knowing that text.
        frame.SetStatusText(text.empty() ? std::string(frame::kIdleStatusText) : text);
    };

    const AppSettings::DelimiterPair& delimiters = m_settings.delimiters(AppSettings::TextRoad::ModelData);
    modeldata::CImportDialog dialog(
        situation, std::string(FixedTextView(delimiters[0])), std::string(FixedTextView(delimiters[1])),
        [&](const modeldata::ImportChoices& choices, const std::string& header, const std::string& values) {
            // A new import object is made for every run the dialog asks for, while the hooks are
            // shared by all runs.
            modeldata::ModelDataImport import(m_host, m_settings, hooks, &frame);
            return import.Run(choices, header, values);
        },
        &frame);
    owner = &dialog;
    dialog.exec();
}
