#include "app/CurvidorProgram.h"
#include "app/FormulaCurvePoints.h"

#include "tables/ui/LinkDialog.h"
#include "tables/ui/XSetDialog.h"

#include "analysis/FitState.h"
#include "analysis/MergedTimeList.h"
#include "analysis/ui/NLSFDialog.h"
#include "app/AdditionalTimesCommand.h"
#include "app/DesktopOpener.h"
#include "app/DocumentTemplates.h"
#include "app/FitGraphWindows.h"
#include "app/HandedProjects.h"
#include "app/LibraryApprovalDialog.h"
#include "app/ProgrammingTools.h"
#include "app/TimeLimitsCommand.h"
#include "app/UserManuals.h"
#include "core/AppSettingsFiles.h"
#include "core/CurveUpdates.h"
#include "core/GraphApp.h"
#include "core/LanguageScan.h"
#include "core/ModelHost.h"
#include "core/ProgramVersion.h"
#include "frame/CommandIds.h"
#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/AboutDlg.h"
#include "frame/ui/ActivationReturn.h"
#include "frame/ui/BreakCalcDlg.h"
#include "frame/ui/DocView.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/LanguageDialog.h"
#include "frame/ui/LogFrame.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/OptionsSheet.h"
#include "frame/ui/ProjectWindow.h"
#include "graph/GraphCommands.h"
#include "graph/ui/ChildFrame.h"
#include "graph/ui/FreeCurvesDlg.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/GraphOptionsWindows.h"
#include "graph/ui/GraphView.h"
#include "platform/HandOffSocket.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/TextFormat.h"
#include "program/ui/ArrayWindows.h"
#include "program/ui/CodeEditorSettings.h"
#include "program/ui/GlobalParametersCommand.h"
#include "program/ui/LocalParametersCommand.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramWindows.h"
#include "program/ui/SubroutinesCommand.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/LinkDialog.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

std::string ProgramName()
{
    return platform::loadString(frame::ids::ApplicationName);
}

} // namespace

CCurvidorProgram::CCurvidorProgram(CGraphApp& app)
    : m_app(app)
    , m_modelCommands(app.host(), app.workspace().userArrays())
    , m_modelDataCommands(app.host(), app.settings(), app.project())
    , m_editorCommands(app.host(), app.parameterEditor(), app.fitting(),
                       [&app] { return app.ProgramsReferenceModelData(); })
    , m_workspaceCommands(m_workspaceDialogs, app.workspace().subroutines(), app.workspace().additionalTimes(),
                          WorkspaceFrame())
    , m_curveCommands(app)
    , m_information(std::make_unique<frame::CInformationWindow>(app.windows(), app.settings()))
    , m_formulaRunner(app.formulas())
    , m_programWindows(std::make_unique<ProgramWindows>(
          ProgramWindowParts{app.workspace(), app.formulas(), app.settings(), app.windows(), app.host(), &app.fitting(),
                             [&app] { ResetFitting(app.fitting().state(), true, false); }}))
    , m_programmingTools(std::make_unique<ProgrammingTools>(*m_programWindows, app.windows()))
    , m_arrayWindows(std::make_unique<ArrayWindows>(ArrayWindowParts{app.settings(), *m_programWindows, app.project()}))
    , m_documents(std::make_unique<frame::CDocManager>())
    , m_dataTables(std::make_unique<DataTableWindows>(*m_documents, app.settings(), app.host()))
    , m_desktop(std::make_unique<DesktopOpener>())
{
    CProjectCommands::Windows windows;
    windows.mainFrame = [this] { return m_mainFrame.get(); };
    windows.openWindow = [this](ProjectImage& image, const WindowToOpen& window) {
        return OpenProjectWindow(image, window);
    };
    windows.newTimeGraph = [this] { OnNewGraph(true); };
    windows.endGraphEditing = [this] { EndCurrentGraphEditing(); };
    windows.closeAllWindows = [this] {
        if (m_information->frame())
            m_information->frame()->close();
        // The project's question was asked: a program window does not ask
        // again, and none may stay open with a program of the project gone.
        m_programWindows->CloseAllWithoutSaving();
        m_documents->CloseAllDocuments();
        // The windows go now, so that the project's next windows take their
        // numbers from 1 again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    windows.graphsChanged = [this] { m_curveCommands.OnGraphsChanged(); };
    windows.applyProgramEdits = [this] {
        if (m_programWindows->anyDocumentChanged())
            m_programWindows->ApplyCodeChanges(true);
    };
    windows.keptModelPartTaken = [this] {
        // The programs name the model's functions anew, then each graph
        // shows its model curves and computes its formulas on the data.
        if (CurveUpdates* updates = m_curveCommands.updates())
            updates->CompileAllPrograms();
        if (!m_mainFrame)
            return;
        for (CGraphView* graph : GraphViewsOf(m_mainFrame->graphs())) {
            graph->curveSet().TakeKeptModelCurves();
            graph->curveSet().UpdateAfterCurveSetChange(true);
        }
        m_mainFrame->TakeOverModelData(true);
    };
    m_projectCommands =
        std::make_unique<CProjectCommands>(app.projectParts(platform::programFolder() + "/" + ProgramName()),
                                           app.windows(), app.formulas(), *m_information, std::move(windows));
    m_programWindows->SetLibraryPermission([this](const std::vector<std::string>& paths, bool ask) {
        return LibrariesMayLoad(paths, platform::programFolder() + "/", ask, m_mainFrame.get());
    });
    analysis::ConnectFittingToModel(app.host(), app.fitting());
    m_analysisCommands = std::make_unique<CAnalysisCommands>(AnalysisCommandParts{
        app.host(), app.settings(), app.workspace(), app.windows(), app.parameterEditor(), *m_information,
        [this] { return m_mainFrame.get(); }, [this] { return m_curveCommands.updates(); },
        [this] { m_programWindows->RefreshProgramDocuments(); }});
    m_fittingCommands = std::make_unique<CFittingCommands>(FittingParts{app.fitting(), app.workspace(), app.host(),
                                                                        app.formulas(), app.windows(), app.settings(),
                                                                        app.parameterEditor(), *m_information});
    BindWorkspaceDialogs();
    RegisterApplicationCommands();
}

CCurvidorProgram::~CCurvidorProgram()
{
    // No project comes in any more; the model host forgets the frame before
    // it goes; windows and their views go before the templates that own the
    // documents.
    m_handedProjects.reset();
    m_modelCommands.Disconnect();
    m_dataTables->Disconnect();
    m_editorCommands.Disconnect();
    m_curveCommands.setProgramDocuments(nullptr);
    m_curveCommands.Disconnect();
    m_windowActivation.reset();
    m_mainFrame.reset();
    m_documents.reset();
    // The user arrays' data was allocated by the array commands; it goes
    // with the program, after the windows that showed it.
    m_app.workspace().userArrays().FreeData();
}

bool CCurvidorProgram::InitInstance(const std::string& programPath, const CCommandLineInfo& commandLine)
{
    return InitInstance(programPath, commandLine, nullptr);
}

bool CCurvidorProgram::InitInstance(const std::string& programPath, const CCommandLineInfo& commandLine,
                                    std::unique_ptr<platform::HandOffListener> listener)
{
    // The grid families need no class registration: Qt widgets are classes.
    // The language list starts with the built-in English only.
    m_app.language().languages = LanguageList::EnglishOnly();
    // A formula job that runs long shows the Break dialog on the window thread.
    InstallBreakCalcDialog();
    m_program = platform::ProgramLocation::FromProgramPath(programPath, ProgramName());
    ChooseApplicationLanguage(m_app.language(), m_app.host().model().services, m_program,
                              frame::RunFirstStartLanguageDialog);
    ReadApplicationDefaults(m_app.settings(), m_program);
    m_app.settings().ApplyProgramDefaultsToProject();
    AddDocumentTemplates();
    if (!CreateMainFrame())
        return false;
    m_projectCommands->LoadRecentFileList();
    // Without a window manager (a bare X server) maximizing does nothing, so
    // the frame first takes the screen's available area itself.
    if (QScreen* screen = m_mainFrame->screen())
        m_mainFrame->setGeometry(screen->availableGeometry());
    m_mainFrame->showMaximized();
    // Nor does anyone else activate it there, and the menus' shortcuts work
    // only in the active window: the frame asks for activation itself.
    m_mainFrame->activateWindow();
    new frame::ActivationReturn(*m_mainFrame);
    m_app.host().model().services.hMainWnd = m_mainFrame.get();
    m_app.windows().setStartupComplete();
    m_mainFrame->SetModelRecord(&m_app.host().model());
    // A project being closed or replaced takes its formulas and their windows
    // with it: they keep what they were linked to.
    auto initFormulaCurvePoints = [this](int level) {
        if (!m_app.project().projectClosing())
            InitFormulaCurvePoints(*m_mainFrame, *m_programWindows, level);
    };
    m_modelCommands.Connect(*m_mainFrame, initFormulaCurvePoints);
    m_dataTables->Connect();
    m_editorCommands.Connect(*m_mainFrame);
    m_curveCommands.Connect(*m_mainFrame);
    m_fittingCommands->Connect(*m_mainFrame);
    m_modelDataCommands.Connect(
        *m_mainFrame, *m_projectCommands, [this] { return m_curveCommands.updates(); }, initFormulaCurvePoints);
    m_curveCommands.setProgramDocuments(m_programWindows.get());
    m_programWindows->SetCurveUpdates([this] { return m_curveCommands.updates(); });
    m_editorCommands.SetCurveUpdates([this] { return m_curveCommands.updates(); });
    m_editorCommands.SetRecordsChanged([this] { m_programWindows->RefreshFormulaTools(); });
    // A project being read, written or closed compiles its programs itself, or
    // not at all.
    m_modelCommands.m_recompilePrograms = [this] {
        if (m_projectCommands->busy() || m_app.project().projectClosing())
            return;
        if (CurveUpdates* updates = m_curveCommands.updates())
            updates->CompileAllPrograms();
    };
    m_modelCommands.m_mergeAdditionalTimes = [this] {
        analysis::BuildAdditionalTimeList(m_app.host(), m_app.workspace().additionalTimes(),
                                          FitGraphWindows(*m_mainFrame, m_app.host()));
    };
    // The tools show the range of a formula on the model's times that went,
    // and the sets of the model bound now.
    m_modelCommands.m_modelDataReset = [this] { m_programWindows->RefreshFormulaTools(); };
    m_programmingTools->Connect(*m_mainFrame);

    // A later start while the command line's project is read hands its
    // project over, which waits for the read to end, as during File > Open:
    // it is never left unanswered.
    if (listener)
        ReceiveHandedProjects(std::move(listener));
    // A project that cannot be opened ends start-up after its message.
    if (commandLine.namesFile())
        return m_projectCommands->OpenDocumentFile(commandLine.fileName);
    OnNewGraph(true);
    return true;
}

void CCurvidorProgram::ReceiveHandedProjects(std::unique_ptr<platform::HandOffListener> listener)
{
    HandedProjects::Target target;
    target.mainWindow = [this] { return m_mainFrame.get(); };
    target.busy = [this] { return m_projectCommands->busy(); };
    target.open = [this](const std::string& path) { m_projectCommands->OpenDocumentFile(path); };
    m_handedProjects = std::make_unique<HandedProjects>(std::move(listener), std::move(target));
}

void CCurvidorProgram::BindWorkspaceDialogs()
{
    auto resetFitting = [this] { ResetFitting(m_app.fitting().state(), true, false); };
    m_globalParameters = std::make_unique<GlobalParametersCommand>(*m_programWindows, m_app.fitting(), resetFitting);
    m_localParameters = std::make_unique<LocalParametersCommand>(*m_programWindows, m_app.fitting(), resetFitting);
    m_workspaceDialogs.globalParameters = [this](frame::ProgramDocumentPort* document) {
        m_globalParameters->Run(m_mainFrame.get(), dynamic_cast<CProgramDoc*>(document));
    };
    m_workspaceDialogs.subroutines = [this](frame::ProgramDocumentPort* document) {
        return RunSubroutinesCommand(*m_programWindows, dynamic_cast<CProgramDoc*>(document));
    };
    m_workspaceDialogs.formulaList = [this] { m_fittingCommands->OnFormulaList(); };
    m_workspaceDialogs.arrays = [this](frame::ProgramDocumentPort* document) { m_arrayWindows->OnArrays(document); };
    m_workspaceDialogs.additionalTimes = [this](AdditionalTimes& times) {
        RunAdditionalTimesDialog(times, *m_mainFrame, m_app.host(), m_app.settings(), m_app.windows());
    };
    m_workspaceDialogs.freeCurves = [this] {
        if (m_mainFrame)
            CFreeCurvesDlg::Run(m_mainFrame->graphs(), m_app.windows(), m_mainFrame.get());
    };
}

void CCurvidorProgram::RegisterApplicationCommands()
{
    OnCommand(cmd::AppAbout, [this] { OnAppAbout(); });
    OnCommand(cmd::FileNew, [] {}); // the framework's New: nothing to do
    OnCommand(cmd::NewTimeGraph, [this] { OnNewGraph(true); });
    OnCommand(cmd::NewCoordinateGraph, [this] { OnNewGraph(false); });
    OnCommand(cmd::OpenInformationWindow, [this] {
        if (m_app.windows().startupComplete())
            m_information->OnOpenInformationWindow();
    });
    OnCommand(cmd::UserManual, [this] { OnManual(manuals::ProgramManualName()); });
    OnCommand(cmd::ModelManual, [this] { OnManual(std::string(m_app.host().modelName(ModelHost::ManualSlot))); });
    OnCommand(cmd::Options, [this] { OnOptions(); });
    OnCommand(cmd::UserInterfaceLanguage, [this] { OnUserInterfaceLanguage(); });
    OnCommand(cmd::LanguageButton, [this] { OnUserInterfaceLanguage(); });
    m_modelCommands.Register(*this);
    m_modelDataCommands.Register(*this);
    m_editorCommands.Register(*this);
    const auto timeLimits = [this](bool choosePrecision) {
        if (m_mainFrame)
            RunTimeLimitsDialog(m_app.host(), m_app.workspace().userArrays(), m_app.settings(), *m_mainFrame,
                                choosePrecision);
    };
    OnCommand(cmd::TimeLimits, [timeLimits] { timeLimits(false); });
    // Stored values keep their precision while a run goes on.
    OnCommand(
        cmd::FxPrecision, [timeLimits] { timeLimits(true); },
        [this](frame::CCmdUI& ui) { ui.Enable(!m_app.host().simulationRunning()); });
    m_workspaceCommands.Register(*this);
    OnCommand(
        graphCmd::XDatasets, [this] { OnXDatasets(); },
        [this](frame::CCmdUI& ui) { ui.Enable(m_mainFrame && !m_mainFrame->graphs().views().empty()); });
    m_analysisCommands->Register(*this);
    m_fittingCommands->Register(*this);
    OnCommand(
        cmd::LocalParameters,
        [this] {
            if (CProgramDoc* document = ActiveProgramDocument())
                m_localParameters->Run(*document);
        },
        [this](frame::CCmdUI& ui) { ui.Enable(ActiveProgramDocument() != nullptr); });
    m_curveCommands.Register(*this);
    m_programWindows->Register(*this);
    m_programmingTools->Register(*this);
    m_projectCommands->Register(*this);
}

CProgramDoc* CCurvidorProgram::ActiveProgramDocument() const
{
    return m_mainFrame ? dynamic_cast<CProgramDoc*>(m_mainFrame->activeProgramDocument()) : nullptr;
}

frame::WorkspaceCommands::Frame CCurvidorProgram::WorkspaceFrame()
{
    frame::WorkspaceCommands::Frame frame;
    frame.graphViewCount = [this] { return m_mainFrame ? static_cast<int>(m_mainFrame->graphs().views().size()) : 0; };
    frame.activeProgramDocument = [this]() -> frame::ProgramDocumentPort* {
        return m_mainFrame ? dynamic_cast<frame::ProgramDocumentPort*>(m_mainFrame->activeProgramDocument()) : nullptr;
    };
    frame.owner = [this]() -> void* { return m_mainFrame.get(); };
    return frame;
}

void CCurvidorProgram::OnXDatasets()
{
    if (!m_mainFrame)
        return;
    // The parameter editor keeps out of the way while the dialog is open.
    m_app.parameterEditor().NotifyEditorDialogState(false);
    CXSetDialog::Run(m_mainFrame->graphs(), m_app.settings(), m_app.windows().dialogLayout(DialogLayoutSlot::XDatasets),
                     m_mainFrame.get());
    m_app.parameterEditor().NotifyEditorDialogState(true);
}

void CCurvidorProgram::OnManual(const std::string& fileName)
{
    manuals::OpenManual(
        m_program.folder, m_app.language().languageCode, fileName,
        [this](const std::string& path, std::function<void()> failed) { m_desktop->Open(path, std::move(failed)); },
        [frame = QPointer<QWidget>(m_mainFrame.get())]() -> void* { return frame.data(); });
}

void CCurvidorProgram::OnOptions()
{
    if (!m_mainFrame)
        return;
    ProgramOptionsTarget programs(*m_programWindows);
    GraphOptionsWindows windows(*m_mainFrame, m_app.workspace().userArrays(), &programs, m_arrayWindows.get());
    frame::COptionsSheet sheet(m_app.settings(), windows, m_mainFrame.get());
    sheet.exec();
}

void CCurvidorProgram::OnUserInterfaceLanguage()
{
    EndCurrentGraphEditing();
    frame::RunUserInterfaceLanguageCommand(
        m_app.language(), [this] { return ScanAvailableLanguages(m_program); }, m_mainFrame.get());
}

void CCurvidorProgram::AddDocumentTemplates()
{
    GraphWindowMakers graphWindows;
    graphWindows.makeView = [this](frame::CDocument& document) { return MakeGraphView(document, GraphSource()); };
    graphWindows.makeFrame = [this](frame::CView* view) -> frame::CMDIChildWnd* {
        return new CChildFrame(static_cast<CGraphView*>(view), *m_mainFrame, m_app.project());
    };
    AddCurvidorDocumentTemplates(
        *m_documents, std::move(graphWindows), *m_information, tables::MakeDataTableTemplate(kDataTableTemplateId),
        m_programWindows->MakeTemplate(kProgramTemplateId), m_arrayWindows->MakeTemplate(kArrayTemplateId));
}

frame::CView* CCurvidorProgram::MakeGraphView(frame::CDocument& document, GraphSource source)
{
    if (!m_mainFrame || (source.record && !RecordMakesGraph(*source.record)))
        return nullptr;
    GraphWindowParts parts{*m_mainFrame,
                           m_app.host(),
                           m_app.settings(),
                           m_app.windows(),
                           m_app.project(),
                           &m_app.formulas(),
                           [this](GRAPHRECORD& record) {
                               return OpenGraphWindow({true, &record});
                           },
                           &m_formulaRunner,
                           &m_app.fitting(),
                           [this] { ResetFitting(m_app.fitting().state(), true, false); },
                           &m_app.workspace().additionalTimes(),
                           [this] {
                               m_curveCommands.OnGraphsChanged();
                               // The tools offer the graphs' X datasets as they are now.
                               m_programWindows->RefreshFormulaTools();
                           },
                           [this](CGraphView& view, XDatasetLinkRequest& request) {
                               return RunLinkDialog(view, m_app.settings(), request);
                           },
                           [this]() -> PointDialogPort* { return m_pointDialog.data(); },
                           [this](CGraphView& graph) {
                               if (m_mainFrame)
                                   m_dataTables->Open(graph, m_mainFrame->mdiArea());
                           },
                           [this](CGraphView& graph) { m_programWindows->OpenFormulaWindow(graph); },
                           [this](const CGraphView& graph) -> std::optional<int32_t> {
                               auto* editor = m_mainFrame
                                   ? dynamic_cast<CProgramDoc*>(m_mainFrame->activeProgramDocument())
                                   : nullptr;
                               if (!editor || !editor->isFormula() || editor->graph() != &graph)
                                   return std::nullopt;
                               return editor->formulaNumber();
                           },
                           [this](CGraphView& graph) {
                               for (CProgramDoc* editor : m_programWindows->documents())
                                   if (editor->isFormula() && editor->graph() == &graph)
                                       editor->TakeStoredRecord();
                           },
                           [this] { QueueProgramWindowsRefresh(); },
                           [this](int32_t graph, int32_t formula, bool newState) {
                               m_curveCommands.FormulaComputed(graph, formula, newState);
                           },
                           {}};
    parts.formulaDeleting = [this](CGraphView& graph, int32_t formula) {
        m_programWindows->FormulaDeleting(graph, formula);
    };
    parts.graphClosing = [this](CGraphView& graph) { m_programWindows->GraphClosing(graph); };
    parts.keptModelShape = [this] { return m_projectCommands->KeptModelShape(); };
    parts.graphArraysChanged = [this] { m_curveCommands.PublishGraphArrays(); };
    return new CGraphView(static_cast<CGraphDoc&>(document), std::move(parts), source);
}

void CCurvidorProgram::QueueProgramWindowsRefresh()
{
    if (m_programRefreshQueued || !m_mainFrame)
        return;
    m_programRefreshQueued = true;
    // Graphs that paint in one turn of the event loop share one refresh; it
    // goes with the frame.
    QTimer::singleShot(0, m_mainFrame.get(), [this] {
        m_programRefreshQueued = false;
        m_programWindows->RefreshProgramDocuments();
    });
}

void CCurvidorProgram::CreatePointDialog()
{
    m_pointRefresh = std::make_unique<ProgramPointRefresh>(AnalysisProgramParts{
        *m_mainFrame, m_app.host(), m_app.workspace(), m_app.windows(), *m_information,
        [this] { return m_curveCommands.updates(); }, [this] { m_programWindows->RefreshProgramDocuments(); }});
    const AppSettings& settings = m_app.settings();
    m_pointDialog = new CPointDialog(
        *m_pointRefresh,
        [&settings] {
            return graph::PointNumberFormats{std::string(settings.numberFormat(0)),
                                             std::string(settings.numberFormat(1))};
        },
        m_mainFrame.get());
    m_pointDialog->logic().SetBreakMark(m_app.windows().breakShown());
}

bool CCurvidorProgram::CreateMainFrame()
{
    frame::MainFrameHooks hooks;
    hooks.programName = ProgramName;
    hooks.projectTitle = [this] { return m_app.project().projectTitle(); };
    hooks.isModelLoaded = [this] { return !m_app.host().modelLibraryPath().empty(); };
    // The model's manual is offered when it names both the file and a title.
    hooks.modelManualText = [this] {
        const ModelHost& host = m_app.host();
        return host.modelName(ModelHost::ManualSlot).empty() ? std::string()
                                                             : std::string(host.modelName(ModelHost::TitleSlot));
    };
    // No later start hands its project to a program that is closing.
    hooks.closeRequested = [this] {
        if (m_handedProjects)
            m_handedProjects->StopReceiving();
    };
    hooks.closeProject = [this] {
        m_projectCommands->CloseProject(true);
        const bool closed = m_app.project().lastAnswer() != platform::answer::Cancel;
        // Cancelled, unless a save was stopped by a close that follows.
        if (!closed && m_handedProjects && !m_mainFrame->closeWanted())
            m_handedProjects->ResumeReceiving();
        return closed;
    };
    hooks.openDocumentFile = [this](const std::string& path) { m_projectCommands->OpenDocumentFile(path); };
    hooks.codeChangesWaiting = [this] { return m_programWindows->anyDocumentChanged(); };
    hooks.curvesWaitForUpdate = [this] { return m_programWindows->anyCurveWaiting(); };
    hooks.writeSettingsFiles = [this] {
        WriteApplicationSettingsFiles(m_app.language(), m_app.settings(), m_app.build());
    };
    hooks.calculationRunning = [this] { return m_app.formulas().calculationRunning(); };
    hooks.modelTimeRange = [this](double& low, double& high, bool withLimits) {
        m_app.host().GetModelTimeRange(low, high, withLimits);
    };
    m_modelCommands.AddFrameHooks(hooks);
    hooks.fitQuickRuns = [this] { return m_app.fitting().quickRuns(); };
    hooks.fitRunFinalTime = [this]() -> std::optional<double> {
        if (!m_app.host().fitRunning())
            return std::nullopt;
        return m_app.fitting().state().results.timeLimit;
    };
    hooks.showFitStatus = [this](const std::string& text) { m_fittingCommands->ShowModelStatus(text); };
    hooks.runDialog = [this]() -> const QWidget* {
        return m_app.host().fitRunning() ? m_fittingCommands->dialog() : nullptr;
    };
    hooks.timeSyncPass = [this](const std::function<void()>& pass) {
        if (CurveUpdates* updates = m_curveCommands.updates())
            updates->RunTimeSyncPass(pass);
        else
            pass();
    };
    hooks.modelDataPass = [this](const std::function<void()>& pass) {
        if (CurveUpdates* updates = m_curveCommands.updates())
            updates->RunModelDataPass(pass);
        else
            pass();
    };
    hooks.longStepEnded = [this] { m_programmingTools->UpdateButtons(); };
    hooks.activateCurrentGraphView = [this] {
        if (m_windowActivation)
            m_windowActivation->ActivateCurrentGraphView();
    };
    m_mainFrame = std::make_unique<frame::CMainFrame>(*m_documents, this, std::move(hooks));
    if (!m_mainFrame->Create()) {
        m_mainFrame.reset();
        return false;
    }
    m_information->SetMainFrame(m_mainFrame.get());
    CreatePointDialog();
    m_windowActivation = std::make_unique<CWindowActivation>(*m_mainFrame, m_app.windows(), [this](int graph) {
        const auto* view = m_mainFrame ? dynamic_cast<const CGraphView*>(m_mainFrame->GraphView(graph)) : nullptr;
        return view ? view->formulas().selectedFormula() : -1;
    });
    m_programWindows->SetMainFrame(m_mainFrame.get());
    m_programWindows->SetActivateMdiChild(
        [this](int subroutine, int graph) { return m_windowActivation->ActivateMdiChild(subroutine, graph); });
    m_arrayWindows->SetActivateArrayWindow(
        [this](int array) { return m_windowActivation->ActivateArrayWindow(array); });
    return true;
}

void CCurvidorProgram::OnNewGraph(bool timeGraph)
{
    if (!m_mainFrame)
        return;
    // A maximised graph window is restored first, so the new one shows beside it.
    QMdiSubWindow* active = m_mainFrame->mdiArea().activeSubWindow();
    if (active && active->isMaximized() && dynamic_cast<CChildFrame*>(active))
        active->showNormal();
    if (OpenGraphWindow({timeGraph, nullptr}))
        m_curveCommands.OnGraphsChanged();
}

frame::CView* CCurvidorProgram::OpenGraphWindow(GraphSource source)
{
    if (!m_app.windows().startupComplete() || !m_mainFrame)
        return nullptr;
    frame::CDocTemplate* docTemplate = m_documents->FindTemplate(kGraphTemplateId);
    if (!docTemplate)
        return nullptr;
    frame::CDocument* document = docTemplate->OpenNewDocument(
        m_mainFrame->mdiArea(), [this, source](frame::CDocument& made) { return MakeGraphView(made, source); });
    return document && !document->GetViews().empty() ? document->GetViews().front() : nullptr;
}

frame::ProjectWindow* CCurvidorProgram::OpenProjectWindow(ProjectImage& image, const WindowToOpen& window)
{
    // The child window around the view of a new document.
    const auto windowOf = [](frame::CView* view) {
        return view ? dynamic_cast<frame::ProjectWindow*>(view->parentWidget()) : nullptr;
    };
    const auto windowOfDocument = [&](frame::CDocument* document) {
        return document && !document->GetViews().empty() ? windowOf(document->GetViews().front()) : nullptr;
    };
    switch (window.kind) {
    case ProjectWindowKind::Graph: {
        frame::CView* view = OpenGraphWindow({true, &image.graphs.at(window.record)});
        if (auto* graph = dynamic_cast<CGraphView*>(view))
            m_dataTables->GraphRestored(window.record, *graph);
        return windowOf(view);
    }
    case ProjectWindowKind::DataTable:
        return m_mainFrame ? m_dataTables->OpenRestored(window.record, image.graphs.at(window.record).tableState,
                                                        m_mainFrame->mdiArea())
                           : nullptr;
    case ProjectWindowKind::Information: return m_information->OpenRestored(window.orderCounter);
    case ProjectWindowKind::Program:
        return m_windowActivation
            ? windowOfDocument(m_windowActivation->RestoreProgramWindow(image.programWindows.at(window.record)))
            : nullptr;
    case ProjectWindowKind::Array:
        return m_windowActivation
            ? windowOfDocument(m_windowActivation->ActivateArrayWindow(static_cast<int>(window.record)))
            : nullptr;
    }
    return nullptr;
}

void CCurvidorProgram::EndCurrentGraphEditing()
{
    if (auto* graph = m_mainFrame ? dynamic_cast<CGraphView*>(m_mainFrame->graphs().ActiveGraphView()) : nullptr)
        graph->pointLink().EndEditing();
}

void CCurvidorProgram::OnAppAbout()
{
    EndCurrentGraphEditing();
    frame::AboutInfo info;
    info.applicationName = ProgramName();
    std::copy(std::begin(kProgramVersion), std::end(kProgramVersion), info.programVersion.begin());
    const ProgramBuild& build = m_app.build();
    info.buildYear = build.date.year;
    info.buildMonth = build.date.month;
    info.buildDay = build.date.day;
    info.compileDateText = std::string(build.dateText);
    const ModelHost& host = m_app.host();
    info.modelLoaded = !host.modelLibraryPath().empty();
    if (info.modelLoaded) {
        info.modelName = std::string(host.modelName(ModelHost::LocalizedSlot));
        std::copy(std::begin(host.modelVersion()), std::end(host.modelVersion()), info.modelVersion.begin());
        info.modelDate = std::string(host.modelDate());
        info.modelInformation = std::string(host.modelName(ModelHost::SecondSlot));
    }
    ParameterEditor& editor = m_app.parameterEditor();
    info.editorAccepted = !editor.path().empty() && !editor.rejected();
    if (info.editorAccepted) {
        std::copy(std::begin(editor.version()), std::end(editor.version()), info.editorVersion.begin());
        info.editorDate = std::string(editor.buildDate());
    }
    frame::CAboutDlg about(info, m_mainFrame.get());
    about.exec();
}
