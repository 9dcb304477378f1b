#pragma once
#include "frame/CmdTarget.h"
#include "frame/FormatTables.h"
#include "frame/GraphRegistry.h"
#include "frame/LiveGraph.h"
#include "frame/MenuLayout.h"
#include "frame/ProgressTick.h"
#include "frame/TimeBar.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
struct MODELRECORD;

namespace frame {

class CDocManager;
class CDocument;
class CMDIChildWnd;
class CView;
class CommandActions;
class CScaleBar;
class LongStepInput;
class PacedTimer;

// What the frame asks of the application about the project. Every hook may
// be left empty; the frame then takes the state of an empty project.
struct MainFrameHooks {
    std::function<std::string()> programName;  // "Curvidor"
    std::function<std::string()> projectTitle; // empty without a project file
    std::function<bool()> isModelLoaded;
    std::function<std::string()> modelManualText; // empty unless the model names a manual
    std::function<bool()> canDeleteModelData;     // no run going on and model data stored
    std::function<bool()> isSimulationRunning;
    std::function<bool()> codeChangesWaiting;  // a subroutine or formula is marked changed
    std::function<bool()> curvesWaitForUpdate; // a formula curve waits for an update
    // A close of the frame was asked for: it goes on at once, or once the
    // long step under way has stopped.
    std::function<void()> closeRequested;
    // Closes the project before the frame closes; false keeps the frame open
    // (the user cancelled, or a model or time values are still there).
    std::function<bool()> closeProject;
    // Writes the language and defaults files as the frame goes.
    std::function<void()> writeSettingsFiles;
    // The running simulation, for the progress timer: the run's FUNC has
    // returned; the application's take-over of the ended run; the recount of
    // the stored data size; the stored model data and the estimate of all
    // data the project keeps, in bytes.
    std::function<bool()> simulationThreadEnded;
    std::function<void()> finishEndedSimulation;
    std::function<void()> updateStoredDataSize;
    std::function<uint64_t()> storedDataBytes;
    std::function<uint64_t()> estimatedDataBytes;
    // The model runs of a fit follow each other within 0.2 s: the graphs
    // follow a run only when it has ended.
    std::function<bool()> fitQuickRuns;
    // A run the fitting started: the time at which the progress timer stops
    // it, since the fit needs no later data; none for other runs. The
    // application's stop of the run; the fitting dialog's status line, which
    // shows the model's status text while the fitting runs the model.
    std::function<std::optional<double>()> fitRunFinalTime;
    std::function<void()> stopSimulation;
    std::function<void(const std::string& text)> showFitStatus;
    // The modal dialog whose own work the running model run is (the fitting
    // dialog during its fit), or null: the progress timer goes on behind it,
    // as behind no other message or modal dialog.
    std::function<const QWidget*()> runDialog;
    // The range of the stored times, with `withLimits` widened by the run's
    // initial and final time.
    std::function<void(double& low, double& high, bool withLimits)> modelTimeRange;
    // A formula calculation runs: the time bar leaves the graphs alone.
    std::function<bool()> calculationRunning;
    // Runs `pass`, which hands the time state to the t-synchronised graphs,
    // as one pass of the curve updates: the program windows show their
    // programs' states once it is over, not at each graph it redraws.
    std::function<void(const std::function<void()>& pass)> timeSyncPass;
    // Runs `pass`, in which the graphs take new model data, as one pass of
    // the curve updates: the formulas reading formula curves are marked to
    // be computed with their graphs first, and the program windows show
    // their programs' states once it is over.
    std::function<void(const std::function<void()>& pass)> modelDataPass;
    // A child window other than a graph became the active one: the time bar
    // stays with the current graph.
    std::function<void()> activateCurrentGraphView;
    // A file dropped on the frame is opened as a project.
    std::function<void(const std::string& path)> openDocumentFile;
    // The last long step has ended and the program goes on: what showed the
    // commands' states meanwhile, all greyed but Quit, shows them anew.
    std::function<void()> longStepEnded;
};

// The multiple-document main window: menus rewritten per active child kind,
// toolbar, one-pane status bar, the time bar area, the window list and the
// shared format tables of the curve-format controls.
class CMainFrame : public QMainWindow, public CCmdTarget {
public:
    // The texts of the frame's own bars by identifier.
    static constexpr uint32_t kDialogId = 4104;
    static void RegisterStrings();

    CMainFrame(CDocManager& documents, CCmdTarget* application, MainFrameHooks hooks);
    ~CMainFrame() override;

    // Builds the bars and the menus; false when a step fails.
    bool Create();

    QMdiArea& mdiArea() const { return *m_mdiArea; }
    CDocManager& documents() const { return m_documents; }
    QToolBar* toolBar() const { return m_toolBar; }
    // The docked area at the bottom that holds the time bar.
    QToolBar* timeBarArea() const { return m_timeBarArea; }
    CScaleBar& scaleBar() const { return *m_scaleBar; }
    // The time bar shows the active graph's time state anew.
    void SyncTimeSlider();
    // The other t-sync members take the time state the active graph (or
    // graph `source`) published; `full` also hands time graphs their window.
    void SyncGraphsTime(bool full, int32_t source);
    // The active graph joins the t-sync members, taking the first member's
    // time state, or leaves them.
    void SetActiveTimeSync(bool synced);
    // The other x-sync members take the X limits of the active graph (or of
    // graph `source`); `withTime` also passes the time state to the t-sync
    // members.
    void SyncGraphsX(bool withTime, int32_t source);
    // The active coordinate graph joins the x-sync members, taking the first
    // member's X limits, or leaves them.
    void SetActiveXSync(bool synced);
    // "t-sync all" and "x-sync all": every graph (every coordinate graph)
    // joins the members and takes the active graph's time state or X limits,
    // or every graph leaves.
    void SetTimeSyncAll(bool synced);
    void SetXSyncAll(bool synced);
    // "Auto" and "[<-->]" of the time bar: the active graph and, while it is
    // t-synchronised, the other members follow the newest time or not and
    // shift their window by whole widths or not.
    void SetActiveAutoFollow(bool follow);
    void SetActiveShiftWindow(bool shift);
    // The one QAction of a command.
    QAction* action(int id);

    CMDIChildWnd* activeChild() const;
    CView* activeView() const;
    ChildKind activeKind() const { return m_activeKind; }

    // Offers command `id` to the active view, its document, its child frame,
    // this frame and the application; false when nobody handles it.
    bool ExecuteCommand(int id);
    // Runs the update handlers of `actions` (disabling unhandled commands).
    void UpdateCommandUI(const QList<QAction*>& actions);
    // The targets a command is offered to, in order.
    CCommandRoute commandRoute();
    // The last of them: the program's own commands.
    CCmdTarget* application() const { return m_application; }
    // Updates the always visible items: toolbar buttons and commands on the bar.
    void UpdateBarCommands();

    // Appends to `popup` the paste commands for which the clipboard holds
    // data, for the active graph (or its data table); with `separator` one
    // separator goes before the first item. True when an item was appended.
    bool AppendPasteMenuItems(QMenu* popup, bool separator = false);

    // Keeps the text of the "Start simulation" command current.
    void UpdateSimulationMenuItem();

    // The progress of a simulation run (SimulationProgress.cpp). The
    // application starts the 50 ms timer when a run starts (unattended: the
    // memory warnings of the run stay given) and kills it when it stops the
    // run; the tick ends it when it finds the run ended.
    void StartProgressTimer(bool unattended);
    void KillProgressTimer();
    // The progress timer waits while the window thread holds the data lock
    // and asks the user (a tick there could stop the run, which waits for
    // that lock), and goes on afterwards when a run still wants it.
    void PauseProgressTimer();
    void ResumeProgressTimer();
    // One tick of the timer `timerId`.
    void OnTimer(int timerId);
    // The store changed outside a run: the graphs take over the data from
    // the count they already have.
    void TakeOverModelData(bool redraw);
    // The store's time limits were applied: without a graph, the window new
    // graphs start from becomes the model's time range.
    void TimeLimitsApplied();
    // Takes the model data store's new contents into all graphs: from index
    // `first` (-1: all data are new), with X rescaling for no graph (mode 0),
    // all that rescale automatically (1) or only those whose formula curves
    // wait (2), rescaling allowed by `rescale`, tables that show all data
    // refilled when `tables` is set.
    void UpdateGraphsFromModelData(int first, int mode, int rescale, int tables);
    // A project was opened: the graphs take its stored data over and show
    // the times and limits it was saved with; none follows the newest time
    // or rescales, and no formula is computed again.
    void TakeOverOpenedProject();
    // What the simulation progress shows and has warned about; the timing
    // dialog shares it while it is open.
    ProgressState& progress() { return m_progress; }
    // Sets the title from the program, project and active graph (the text
    // passed by others is never used as it is).
    void UpdateTitle();
    void SetStatusText(const std::string& text);
    std::string statusText() const;
    // The status bar's progress bar at `percent`; a negative one hides it.
    void ShowProgress(int percent);
    int shownProgress() const;
    // The recent-file entries of the File popup, most recent first, at most four.
    void SetRecentFiles(const std::vector<std::string>& paths);

    // Set while the frame is being destroyed and closes its child windows.
    bool destroying() const { return m_destroying; }

    // A long step (reading or writing a project) runs on the window thread
    // and keeps the windows painting (CBusyProgress). Meanwhile Quit is the
    // only command and the only input that gets through (LongStepInput); a
    // close of the frame stops the step, and goes on once the step has ended.
    void BeginLongStep();
    void EndLongStep();
    bool longStepRunning() const { return m_longSteps > 0; }
    // A close came during a long step and waits for it: the step is to stop.
    bool closeWanted() const { return m_closeWanted; }
    // The one pump of a long step: the windows' pending events on the window
    // thread, painting and a close, but neither the editor's messages nor a
    // later start's project, which could change the project meanwhile; with
    // `waitForEvents`, after waiting for the next one. False when no long
    // step runs here, and nothing was pumped.
    bool PumpLongStep(bool waitForEvents = false);

    // Graph views enter the registry when made (see GraphRegistry::AddGraph)
    // and leave it when they go; returns the view's window number.
    int32_t RegisterGraphView(CView* view, int32_t wanted, bool timeGraph, bool tSync, bool xSync);
    void UnregisterGraphView(CView* view, int32_t autoState, int32_t shiftWindow);
    // The registry of graph windows: the views by window number, the active
    // graph, the synchronisation lists and the published time state.
    GraphRegistry& graphs() { return m_graphs; }
    const GraphRegistry& graphs() const { return m_graphs; }
    // The graph view at window number `number`, null for none.
    CView* GraphView(int32_t number) const { return m_graphs.GraphView(number); }

    // Shared format tables and thin-line settings for every curve format.
    const FormatTables& formatTables() const { return m_formatTables; }
    // The active array view and program document, null when another kind of
    // child is active or the active one has gone.
    CView* activeArrayView() const;
    CDocument* activeProgramDocument() const;
    // The model context, given by the application during start-up.
    void SetModelRecord(MODELRECORD* record) { m_modelRecord = record; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateToolBar();
    void CreateStatusBar();
    void CreateTimeBarArea();
    void RegisterFrameCommands();
    void OnChildActivated(QMdiSubWindow* window);
    void OnNoActiveChild();
    // Once the windows that are closing have gone, the frame shows its own
    // menu when no child is left open.
    void FollowLastChildClosing();
    // Follows a child window from its first activation: its state changes
    // and its going.
    void WatchChild(CMDIChildWnd& child);
    void OnChildGoing(CView* view);
    void ShowMenuBar(ChildKind kind);
    std::vector<QMenu*>& PopupsOf(ChildKind kind);
    QMenu* BuildPopup(const MenuBarItem& item, int positionBeforeHelp);
    void OnInitMenuPopup(QMenu& popup, int positionBeforeHelp);
    void RewriteHelpPopup(QMenu& popup);
    void RewriteSimulationOptionsPopup(QMenu& popup);
    void RewriteProgrammingPopup(QMenu& popup);
    QAction* UpdateCurvesEntry(QMenu& popup);
    void AppendWindowList(QMenu& popup);
    // Takes out what AppendPasteMenuItems put into `popup` before.
    static void RemovePasteMenuItems(QMenu& popup);
    // Puts the minimised child windows in rows along the bottom; returns the
    // height above them that Cascade and Tile arrange the others in.
    int ArrangeMinimizedWindows();
    // The visible child windows in steps from the top left, wrapping (Window > Cascade).
    void Cascade();
    void Tile(Qt::Orientation orientation);
    // UpdateGraphsFromModelData with the update's every setting.
    void UpdateGraphs(ModelDataTakeOver update);
    // The active graph, then the other t-sync members when it is one of them.
    std::vector<TimeBarGraph*> ActiveTimeSyncGroup();
    // The time bar's side of graph `number`; none when it has no window.
    TimeBarGraph* TimeBarGraphOf(int32_t number) const;
    class ProgressHost;

    CDocManager& m_documents;
    CCmdTarget* m_application;
    GraphRegistry m_graphs;
    FormatTables m_formatTables;
    ProgressState m_progress;
    // The view told last that its window became the active one: the active
    // array view, and the active program document's view. It is forgotten
    // as its window goes, before the view and its document go with it, so
    // the frame never hands them out once gone.
    QPointer<CView> m_activatedView;
    MODELRECORD* m_modelRecord = nullptr;
    MainFrameHooks m_hooks;
    CommandActions* m_commands = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_timeBarArea = nullptr;
    CScaleBar* m_scaleBar = nullptr;
    QLabel* m_statusPane = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QTimer* m_updateTimer = nullptr;
    PacedTimer* m_simTimer = nullptr;
    ChildKind m_activeKind = ChildKind::None;
    ChildKind m_shownMenuKind = ChildKind::None;
    bool m_menuShown = false;
    std::map<ChildKind, std::vector<QMenu*>> m_popups;
    std::vector<std::string> m_recentFiles;
    bool m_destroying = false;
    int m_longSteps = 0;
    bool m_closeWanted = false;
    std::unique_ptr<LongStepInput> m_longStepInput;
};

} // namespace frame
