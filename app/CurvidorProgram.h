#pragma once
#include "app/AnalysisCommands.h"
#include "app/CommandLine.h"
#include "app/CurveCommands.h"
#include "app/DataTableWindows.h"
#include "app/FittingCommands.h"
#include "app/ModelCommands.h"
#include "app/ModelDataCommands.h"
#include "app/ParameterEditorCommands.h"
#include "app/PointDialogRefresh.h"
#include "app/ProjectCommands.h"
#include "app/WindowActivation.h"
#include "core/SettingsFiles.h"
#include "frame/CmdTarget.h"
#include "frame/WorkspaceCommands.h"
#include "frame/WorkspaceDialogs.h"
#include "graph/ProjectFormulaRunner.h"
#include "graph/ui/PointDialog.h"

#include <QPointer>

#include <memory>
#include <string>

class ArrayWindows;
class DesktopOpener;
class CGraphApp;
class CProgramDoc;
class GlobalParametersCommand;
struct GraphSource;
class HandedProjects;
class LocalParametersCommand;
class ProgrammingTools;
class ProgramWindows;
class QApplication;

namespace frame {
class CDocManager;
class CDocument;
class CInformationWindow;
class CMainFrame;
class CView;
class ProjectWindow;
} // namespace frame
namespace platform {
class HandOffListener;
}

// The window side of the program around the application object: the
// document templates, the main frame and the application's command map.
// InitInstance runs start-up in its fixed order; the frame's close runs
// shut-down.
class CCurvidorProgram : public frame::CCmdTarget {
public:
    explicit CCurvidorProgram(CGraphApp& app);
    ~CCurvidorProgram() override;

    // Start-up; false when the program must end at once (no main frame, or
    // the command line's project could not be opened). With `listener` the
    // program receives the projects of later starts from before it opens the
    // command line's project on.
    bool InitInstance(const std::string& programPath, const CCommandLineInfo& commandLine);
    bool InitInstance(const std::string& programPath, const CCommandLineInfo& commandLine,
                      std::unique_ptr<platform::HandOffListener> listener);
    // Opens the projects that later starts hand over through `listener`.
    void ReceiveHandedProjects(std::unique_ptr<platform::HandOffListener> listener);

    frame::CMainFrame* mainFrame() const { return m_mainFrame.get(); }
    frame::CDocManager& documents() const { return *m_documents; }
    CModelCommands& modelCommands() { return m_modelCommands; }
    CModelDataCommands& modelDataCommands() { return m_modelDataCommands; }
    CParameterEditorCommands& parameterEditorCommands() { return m_editorCommands; }
    // Program editor and array windows brought to the front or made; null
    // before the main frame exists.
    CWindowActivation* windowActivation() { return m_windowActivation.get(); }
    CProjectCommands& projectCommands() { return *m_projectCommands; }
    // Where the parts of the program register the workspace commands' dialogs.
    frame::WorkspaceDialogs& workspaceDialogs() { return m_workspaceDialogs; }
    ProgramWindows& programWindows() { return *m_programWindows; }
    ArrayWindows& arrayWindows() { return *m_arrayWindows; }
    CFittingCommands& fittingCommands() { return *m_fittingCommands; }
    ProgrammingTools& programmingTools() { return *m_programmingTools; }

private:
    // The dialogs of the workspace commands that are in the program.
    void BindWorkspaceDialogs();
    void RegisterApplicationCommands();
    // What the workspace commands read of the main frame.
    frame::WorkspaceCommands::Frame WorkspaceFrame();
    // The program window the user works in, null for none.
    CProgramDoc* ActiveProgramDocument() const;
    void AddDocumentTemplates();
    bool CreateMainFrame();
    // The point dialog, hidden, as a window of the main frame.
    void CreatePointDialog();
    // The program windows show their programs' stored states at the next
    // turn of the event loop, once for all the graphs that ask until then.
    void QueueProgramWindowsRefresh();
    // "New graph of time functions" and "New graph of coordinate functions".
    void OnNewGraph(bool timeGraph);
    // A graph window built from the source's record, or a new graph of its
    // kind; its view, or null.
    frame::CView* OpenGraphWindow(GraphSource source);
    frame::CView* MakeGraphView(frame::CDocument& document, GraphSource source);
    // Window `window` of a loaded project, made from its record in `image`.
    frame::ProjectWindow* OpenProjectWindow(ProjectImage& image, const WindowToOpen& window);
    void OnAppAbout();
    // The current graph ends what is being edited in it before a command
    // that takes the whole project or a modal box.
    void EndCurrentGraphEditing();
    // Lets the user choose the language of the next start.
    void OnUserInterfaceLanguage();
    // Help: shows manual `fileName` from the program's documentation folders.
    void OnManual(const std::string& fileName);
    // "Options...": the "Project defaults" sheet over the open graphs.
    void OnOptions();
    // Command 32850: "X datasets" over the open graphs.
    void OnXDatasets();

    CGraphApp& m_app;
    platform::ProgramLocation m_program;
    CModelCommands m_modelCommands;
    CModelDataCommands m_modelDataCommands;
    CParameterEditorCommands m_editorCommands;
    frame::WorkspaceDialogs m_workspaceDialogs;
    frame::WorkspaceCommands m_workspaceCommands;
    CCurveCommands m_curveCommands;
    std::unique_ptr<CAnalysisCommands> m_analysisCommands;
    // The information window's kept text outlives the windows.
    std::unique_ptr<frame::CInformationWindow> m_information;
    // Computes the formula curves of every graph window.
    ProjectFormulaRunner m_formulaRunner;
    // The program windows' kept texts outlive the windows.
    std::unique_ptr<ProgramWindows> m_programWindows;
    std::unique_ptr<ProgrammingTools> m_programmingTools;
    std::unique_ptr<ArrayWindows> m_arrayWindows;
    std::unique_ptr<GlobalParametersCommand> m_globalParameters;
    std::unique_ptr<CFittingCommands> m_fittingCommands;
    std::unique_ptr<LocalParametersCommand> m_localParameters;
    std::unique_ptr<frame::CDocManager> m_documents;
    std::unique_ptr<DataTableWindows> m_dataTables;
    std::unique_ptr<CProjectCommands> m_projectCommands;
    std::unique_ptr<frame::CMainFrame> m_mainFrame;
    // The point dialog, a window of the main frame, and what follows the
    // values typed into it.
    std::unique_ptr<ProgramPointRefresh> m_pointRefresh;
    QPointer<CPointDialog> m_pointDialog;
    std::unique_ptr<CWindowActivation> m_windowActivation;
    std::unique_ptr<HandedProjects> m_handedProjects;
    bool m_programRefreshQueued = false;
    // Shows the manuals.
    std::unique_ptr<DesktopOpener> m_desktop;
};
