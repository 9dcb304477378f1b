/*
 * Runs the main window: it sends commands along a route from the active view to the application,
 * keeps menu bar, title and toolbar in step with the active child window, and carries time and x
 * windows between synchronised graphs. Create makes the widgets and must run before the methods
 * that use them; the constructor makes just the strings and the command actions. OnChildActivated
 * sets the active kind and view, from which the menus and commands are then derived. BeginLongStep
 * and EndLongStep bracket work during which Quit is the one command that runs and a close is put
 * off until the work is over.
 */
#include "frame/ui/MainFrame.h"

#include "frame/CascadeLayout.h"
#include "frame/CommandIds.h"
#include "frame/FrameStrings.h"
#include "frame/FrameTitle.h"
#include "frame/ui/CommandActions.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/DocView.h"
#include "frame/ui/LongStepInput.h"
#include "frame/ui/ModalShortcutGuard.h"
#include "frame/ui/PacedTimer.h"
#include "frame/ui/ScaleBar.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace frame {

namespace {

constexpr uint32_t kRecentFileText = 1;
constexpr uint32_t kToolBarTitle = 2;
constexpr uint32_t kTimeBarTitle = 3;

const platform::StringEntry kMainFrameStrings[] = {
    {kRecentFileText, "Recent File"},
    {kToolBarTitle, "Toolbar"},
    {kTimeBarTitle, "Time bar"},
};

const DialogTexts MainFrameText(CMainFrame::kDialogId, kMainFrameStrings);

// The toolbar and the commands placed directly on the menu bar have no popup
// that would update them before they show, so they are updated this often.
constexpr int kBarUpdateIntervalMs = 250;
constexpr int kTimeBarHeight = 36;
constexpr const char* kPositionProperty = "positionBeforeHelp";
constexpr const char* kWatchedProperty = "watchedByMainFrame";

// A zero stands for a separator; the other numbers are command ids whose shared actions go onto
// the toolbar in this order.
const int kToolBarCommands[] = {
    cmd::NewProject,
    cmd::OpenProject,
    cmd::SaveProject,
    0,
    cmd::NewTimeGraph,
    cmd::NewCoordinateGraph,
    0,
    cmd::ShowAllData,
    cmd::ShowPlottedData,
    0,
    cmd::OpenInformationWindow,
    0,
    cmd::CreateTextLabel,
    cmd::AddVerticalLine,
    cmd::AddHorizontalLine,
    cmd::DrawFreeLine,
    0,
    cmd::ModelParameters,
    cmd::StartSimulation,
    0,
    cmd::AppAbout,
};

bool getOr(const std::function<bool()>& hook, bool fallback)
{
    return hook ? hook() : fallback;
}

std::string getOr(const std::function<std::string()>& hook, const std::string& fallback)
{
    return hook ? hook() : fallback;
}

// An action whose data is no integer gives 0, which UpdateCommandUI takes as "no command". The
// window list's entries have no data and so keep their own state.
int commandOf(const QAction* action)
{
    bool ok = false;
    int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

// Removes the entries of `popup` from `first` on; separators made by the menu
// itself are deleted with it.
void removeEntriesFrom(QMenu& popup, int first)
{
    QList<QAction*> entries = popup.actions();
    for (int i = static_cast<int>(entries.size()) - 1; i >= first; --i) {
        QAction* entry = entries[i];
        popup.removeAction(entry);
        // Only what the popup itself owns is deleted. A command's shared action has another owner
        // and may also stand in the toolbar or another menu, so it is merely detached.
        if (entry->parent() == &popup)
            delete entry;
    }
}

// The visible child windows of `area` in `order` that are minimised, or
// that are not (the ones Cascade and Tile arrange).
QList<QMdiSubWindow*> VisibleWindows(const QMdiArea& area, QMdiArea::WindowOrder order, bool minimized)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(order))
        if (window->isMinimized() == minimized && window->isVisible())
            windows.append(window);
    return windows;
}

} // namespace

CMainFrame::CMainFrame(CDocManager& documents, CCmdTarget* application, MainFrameHooks hooks)
    : m_documents(documents)
    , m_application(application)
    , m_hooks(std::move(hooks))
{
    RegisterStrings();
    // The actions are made before Create, whose toolbar and menus ask for them. Their callback is
    // ExecuteCommand, so the command route and the long-step check apply wherever an action is
    // shown.
    m_commands = new CommandActions(*this, [this](int id) { ExecuteCommand(id); });
}

void CMainFrame::RegisterStrings()
{
    RegisterFrameStrings();
    RegisterMenuStrings();
    CScaleBar::RegisterStrings();
    MainFrameText.Register();
}

CMainFrame::~CMainFrame()
{
    // The child windows and their views go first, while the frame's members
    // and its registry of graphs still stand: deleted here, not later.
    m_destroying = true;
    if (m_mdiArea) {
        // Closing gives the children their close events, but a child may refuse or merely hide.
        // Whatever is still there is deleted next, while the members its handlers reach are alive.
        m_mdiArea->closeAllSubWindows();
        qDeleteAll(m_mdiArea->findChildren<QMdiSubWindow*>());
    }
    delete m_commands;
}

bool CMainFrame::Create()
{
    m_formatTables.Load();
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // A closed window hands the activation back to the one active before it
    // (a formula's window to its graph), as child windows of the system's
    // frames do, not to the first window made.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    new ModalShortcutGuard(*this);
    setAcceptDrops(m_hooks.openDocumentFile != nullptr);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* window) { OnChildActivated(window); });
    // The commands get their handlers before UpdateBarCommands below first asks for their state.
    // The handlers look at m_toolBar and m_scaleBar when they run, so it does not matter that
    // neither exists yet.
    RegisterFrameCommands();
    // The frame's own keys for a data table's fit, which no menu shows.
    auto* fitTableKeys = new QAction(this);
    fitTableKeys->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    connect(fitTableKeys, &QAction::triggered, this, [this] { ExecuteCommand(cmd::FitTable); });
    addAction(fitTableKeys);
    CreateToolBar();
    CreateStatusBar();
    CreateTimeBarArea();
    ShowMenuBar(ChildKind::None);
    // Assigning the list to itself changes nothing; the call is made for the menu entries, which
    // get their first texts and visibility here.
    SetRecentFiles(m_recentFiles);

    m_updateTimer = new QTimer(this);
    connect(m_updateTimer, &QTimer::timeout, this, [this] { UpdateBarCommands(); });
    m_updateTimer->start(kBarUpdateIntervalMs);
    // The simulation timer gets its interval here but is not started, unlike the update timer
    // above.
    m_simTimer = new PacedTimer([this] { OnTimer(kSimulationTimerId); }, this);
    m_simTimer->setInterval(kSimulationTimerIntervalMs);
    UpdateSimulationMenuItem();
    UpdateTitle();
    UpdateBarCommands();
    return true;
}

void CMainFrame::RegisterFrameCommands()
{
    OnCommand(cmd::WindowCascade, [this] { Cascade(); });
    // The orientation is the direction in which the windows follow one another: tiling
    // horizontally stacks full-width strips from top to bottom, hence Qt::Vertical.
    OnCommand(cmd::WindowTileHorizontally, [this] { Tile(Qt::Vertical); });
    OnCommand(cmd::WindowTileVertically, [this] { Tile(Qt::Horizontal); });
    OnCommand(
        cmd::ViewToolBar, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); },
        [this](CCmdUI& ui) { ui.SetCheck(m_toolBar->isVisible()); });
    OnCommand(
        cmd::ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
        [this](CCmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
    OnCommand(cmd::AppExit, [this] { close(); });
    OnCommand(cmd::SliderLimits, [this] {
        if (m_scaleBar)
            m_scaleBar->OnSliderLimits();
    });
    OnCommand(cmd::AnimationOptions, [this] {
        if (m_scaleBar)
            m_scaleBar->OnSliderAnimationOptions();
    });
    // The current graph's data table commands reach it from windows that are
    // no graph (information, program and array windows); a graph or table
    // window handles them before they come here.
    for (const int id : {cmd::OpenTableWindow, cmd::ShowAllData, cmd::ShowPlottedData}) {
        OnCommand(
            id,
            [this, id] {
                if (CView* graph = GraphView(m_graphs.activeGraph()))
                    graph->OnCmdMsg(id);
            },
            [this](CCmdUI& ui) {
                CView* graph = GraphView(m_graphs.activeGraph());
                // With no active graph, or one that does not answer for the command, the entry is
                // greyed, so it does not look usable when the handler above would do nothing.
                if (!graph || !graph->OnUpdateCmdUI(ui))
                    ui.Enable(false);
            });
    }
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(MainFrameText(kToolBarTitle));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(24, 24));
    for (int id : kToolBarCommands) {
        if (id == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(action(id));
    }
}

void CMainFrame::CreateStatusBar()
{
    m_statusPane = new QLabel(this);
    m_statusPane->setObjectName(QStringLiteral("statusPane"));
    // One height whatever the pane shows: an empty label measures a line
    // with the font's leading, one with text without it, and a status bar
    // that changed its height would move the windows above it.
    const QFontMetrics metrics(m_statusPane->font());
    m_statusPane->setFixedHeight(std::max(metrics.height(), metrics.lineSpacing()));
    statusBar()->addWidget(m_statusPane, 1);
    SetStatusText(kIdleStatusText);
}

// The time bar knows the graphs only through the hooks filled in here. They look up the active
// graph at each call, so the bar needs no notice when another graph becomes active or one goes
// away.
void CMainFrame::CreateTimeBarArea()
{
    m_timeBarArea = new QToolBar(MainFrameText(kTimeBarTitle), this);
    m_timeBarArea->setObjectName(QStringLiteral("timeBar"));
    m_timeBarArea->setMovable(false);
    m_timeBarArea->setFloatable(false);
    m_timeBarArea->setMinimumHeight(kTimeBarHeight);
    addToolBar(Qt::BottomToolBarArea, m_timeBarArea);
    CScaleBar::Hooks bar;
    bar.activeGraph = [this] { return TimeBarGraphOf(m_graphs.activeGraph()); };
    bar.syncGraphsTime = [this] { SyncGraphsTime(false, -1); };
    bar.groupTimeWindow = [this]() -> std::optional<TimeWindow> {
        const double(&limits)[2] = m_graphs.sliderState().timeLimits;
        // The negated comparison lets equal limits, reversed limits and NaN all count as no
        // window: limits of 0 and 0 give nothing, limits of 0 and 10 give the window from 0 to 10.
        if (!(limits[1] > limits[0]))
            return std::nullopt;
        TimeWindow window;
        window.minimum = limits[0];
        window.maximum = limits[1];
        return window;
    };
    bar.setGroupTimeWindow = [this](const TimeWindow& window) {
        // The whole state is copied, changed and set again, so that the slider limits and the
        // current time keep their values.
        SliderState state = m_graphs.sliderState();
        state.timeLimits[0] = window.minimum;
        state.timeLimits[1] = window.maximum;
        m_graphs.SetSliderState(state);
    };
    bar.setTimeSync = [this](bool synced) { SetActiveTimeSync(synced); };
    bar.setXSync = [this](bool synced) { SetActiveXSync(synced); };
    bar.setTimeSyncAll = [this](bool synced) { SetTimeSyncAll(synced); };
    bar.setXSyncAll = [this](bool synced) { SetXSyncAll(synced); };
    bar.syncDefaults = [this] { return m_graphs.syncDefaults(); };
    bar.setAutoFollow = [this](bool follow) { SetActiveAutoFollow(follow); };
    bar.setShiftWindow = [this](bool shift) { SetActiveShiftWindow(shift); };
    bar.language = [this] { ExecuteCommand(cmd::LanguageButton); };
    bar.calculationRunning = m_hooks.calculationRunning;
    m_scaleBar = new CScaleBar(std::move(bar), m_timeBarArea);
    m_timeBarArea->addWidget(m_scaleBar);
}

void CMainFrame::SyncTimeSlider()
{
    if (m_scaleBar)
        m_scaleBar->SyncTimeSlider();
}

// Brings the members of the time group to the published slider state, leaving out the source.
// `full` makes time graphs apply the state as a window change even when their window stays the
// same.
void CMainFrame::SyncGraphsTime(bool full, int32_t source)
{
    if (m_graphs.timeSyncMembers().empty())
        return;
    // Any negative source stands for the active graph.
    source = source < 0 ? m_graphs.activeGraph() : source;
    // Everything the pass needs is captured by value, apart from the frame itself, so the hook
    // that may run it does not depend on this call's locals.
    const auto pass = [this, full, source] {
        const SliderState& published = m_graphs.sliderState();
        // The loop walks a copy of the member list, so that a change of membership while a graph
        // applies its state cannot break the iteration.
        for (int32_t member : std::vector<int32_t>(m_graphs.timeSyncMembers())) {
            auto* graph = TimeBarGraphOf(member);
            if (member == source || !graph)
                continue;
            bool windowChanged = false;
            const GraphTimeState state = SyncedTimeState(graph->timeState(), published.currentTime,
                                                         published.sliderLimits, published.timeLimits, windowChanged);
            // The second argument says whether the window counts as changed. With an unchanged
            // window it is false in an ordinary pass, and true in a full pass if the graph is a
            // time graph.
            graph->ApplyTimeState(state, windowChanged || (full && state.timeGraph));
        }
    };
    if (m_hooks.timeSyncPass)
        m_hooks.timeSyncPass(pass);
    else
        pass();
}

// Joining an existing group adapts the active graph to the group, not the group to it. The state
// is taken over first; the graph's flag and the registry's list follow at the end and must change
// together, because ActiveTimeSyncGroup reads both.
void CMainFrame::SetActiveTimeSync(bool synced)
{
    auto* active = TimeBarGraphOf(m_graphs.activeGraph());
    if (!active)
        return;
    auto* first = m_graphs.timeSyncMembers().empty() ? nullptr : TimeBarGraphOf(m_graphs.timeSyncMembers().front());
    if (synced && first && first != active) {
        // The newcomer takes the group's time state and its Auto and shift settings.
        const GraphTimeState group = first->timeState();
        GraphTimeState state = active->timeState();
        state.currentTime = group.currentTime;
        state.window.sliderMinimum = group.window.sliderMinimum;
        state.window.sliderMaximum = group.window.sliderMaximum;
        bool windowChanged = false;
        // The window comes from the first time graph of the group, which need not be the first
        // member: a coordinate graph's x range is no time. A newcomer that is no time graph keeps
        // its own window.
        for (int32_t member : m_graphs.timeSyncMembers()) {
            auto* graph = TimeBarGraphOf(member);
            if (!graph || !state.timeGraph || !graph->timeState().timeGraph)
                continue;
            const TimeWindow window = graph->timeState().window;
            // A newcomer showing 0 to 10 that joins a group at 5 to 15 gets true here and takes 5
            // to 15; one already at 5 to 15 gets false.
            windowChanged = window.minimum != state.window.minimum || window.maximum != state.window.maximum;
            state.window.minimum = window.minimum;
            state.window.maximum = window.maximum;
            break;
        }
        active->SetShiftWindow(group.shiftWindow);
        active->ApplyTimeState(state, windowChanged);
        if (first->autoFollow() != active->autoFollow())
            active->SetAutoFollow(first->autoFollow());
    }
    active->SetTimeSyncFlag(synced);
    m_graphs.SetTimeSync(m_graphs.activeGraph(), synced);
}

void CMainFrame::SyncGraphsX(bool withTime, int32_t source)
{
    source = source < 0 ? m_graphs.activeGraph() : source;
    auto* from = TimeBarGraphOf(source);
    if (!from)
        return;
    // Copied before the time pass below, which may change the graphs' windows; the x group gets
    // the range the source had when the call began.
    const TimeWindow window = from->timeState().window;
    // A time group of one has nobody else to bring up to date, so the pass is skipped.
    if (withTime && m_graphs.timeSyncMembers().size() > 1)
        SyncGraphsTime(false, -2);
    for (int32_t member : std::vector<int32_t>(m_graphs.xSyncMembers())) {
        auto* graph = TimeBarGraphOf(member);
        if (member == source || !graph)
            continue;
        const TimeWindow own = graph->timeState().window;
        // Graphs already at the source's range are left alone, which spares them a needless
        // change.
        if (own.minimum != window.minimum || own.maximum != window.maximum)
            graph->SetTimeWindow(window.minimum, window.maximum);
    }
}

void CMainFrame::SetActiveXSync(bool synced)
{
    auto* active = TimeBarGraphOf(m_graphs.activeGraph());
    // A time graph cannot join the x group; its flag and its membership stay as they are.
    if (!active || m_graphs.IsTimeGraph(m_graphs.activeGraph()))
        return;
    // Read before the active graph is registered. Joining an empty group thus leaves `first` null,
    // and there is no range to take over.
    auto* first = m_graphs.xSyncMembers().empty() ? nullptr : TimeBarGraphOf(m_graphs.xSyncMembers().front());
    active->SetXSyncFlag(synced);
    m_graphs.SetXSync(m_graphs.activeGraph(), synced);
    if (!synced || !first || first == active)
        return;
    const TimeWindow group = first->timeState().window;
    const TimeWindow own = active->timeState().window;
    if (own.minimum != group.minimum || own.maximum != group.maximum)
        active->SetTimeWindow(group.minimum, group.maximum);
}

// Switches time synchronisation for all graphs at once. The active graph serves as the model: the
// others take its shift and Auto settings, and the full pass at the end gives them the published
// time.
void CMainFrame::SetTimeSyncAll(bool synced)
{
    auto* active = TimeBarGraphOf(m_graphs.activeGraph());
    m_graphs.SetAllTimeSync(synced);
    for (int32_t number = 0; number < m_graphs.graphCount(); ++number) {
        auto* graph = TimeBarGraphOf(number);
        // A number without a view, or with a view that has no time bar side, is passed over, so
        // gaps in the numbering do no harm.
        if (!graph)
            continue;
        graph->SetTimeSyncFlag(synced);
        if (synced && active && graph != active) {
            graph->SetShiftWindow(active->timeState().shiftWindow);
            if (graph->autoFollow() != active->autoFollow())
                graph->SetAutoFollow(active->autoFollow());
        }
    }
    if (synced)
        SyncGraphsTime(true, -1);
}

void CMainFrame::SetXSyncAll(bool synced)
{
    m_graphs.SetAllXSync(synced);
    for (int32_t number = 0; number < m_graphs.graphCount(); ++number) {
        auto* graph = TimeBarGraphOf(number);
        // Time graphs do not get the flag, in keeping with SetActiveXSync, which refuses them too.
        if (graph && !m_graphs.IsTimeGraph(number))
            graph->SetXSyncFlag(synced);
    }
    if (synced)
        SyncGraphsX(false, -1);
}

TimeBarGraph* CMainFrame::TimeBarGraphOf(int32_t number) const
{
    CView* view = GraphView(number);
    return view ? view->timeBarGraph() : nullptr;
}

// The active graph comes first, then the other members. With members 0, 2 and 3 and graph 2 active
// the result is 2, 0, 3; if graph 2 is not synchronised it is 2 alone, and without an active graph
// it is empty.
std::vector<TimeBarGraph*> CMainFrame::ActiveTimeSyncGroup()
{
    auto* active = TimeBarGraphOf(m_graphs.activeGraph());
    if (!active)
        return {};
    std::vector<TimeBarGraph*> group{active};
    if (!active->timeState().timeSynced)
        return group;
    for (int32_t member : m_graphs.timeSyncMembers()) {
        auto* graph = TimeBarGraphOf(member);
        if (graph && graph != active)
            group.push_back(graph);
    }
    return group;
}

void CMainFrame::SetActiveAutoFollow(bool follow)
{
    // The group is a list of its own, so the registry may change while the graphs take the
    // setting.
    for (TimeBarGraph* graph : ActiveTimeSyncGroup())
        graph->SetAutoFollow(follow);
}

void CMainFrame::SetActiveShiftWindow(bool shift)
{
    for (TimeBarGraph* graph : ActiveTimeSyncGroup())
        graph->SetShiftWindow(shift);
}

QAction* CMainFrame::action(int id)
{
    return m_commands->action(id);
}

CMDIChildWnd* CMainFrame::activeChild() const
{
    // Null also when the active window is a sub-window of another class, so callers must expect
    // null even while a window is active.
    return m_mdiArea ? dynamic_cast<CMDIChildWnd*>(m_mdiArea->activeSubWindow()) : nullptr;
}

CView* CMainFrame::activeView() const
{
    CMDIChildWnd* child = activeChild();
    return child ? child->GetActiveView() : nullptr;
}

CCommandRoute CMainFrame::commandRoute()
{
    // The active view, its document, its child frame, the frame, the program.
    CCommandRoute route;
    CView* view = activeView();
    route.Add(view);
    route.Add(view ? view->GetDocument() : nullptr);
    route.Add(activeChild());
    route.Add(this);
    route.Add(m_application);
    return route;
}

bool CMainFrame::ExecuteCommand(int id)
{
    // During a long step a command is refused here whatever started it, a key, a menu or a direct
    // call; false tells the caller that nothing ran.
    if (longStepRunning() && id != cmd::AppExit)
        return false;
    CCommandRoute route = commandRoute();
    // The command may close the frame; update only what still stands.
    bool handled = route.Execute(id);
    UpdateBarCommands();
    return handled;
}

void CMainFrame::UpdateCommandUI(const QList<QAction*>& actions)
{
    // One route serves the whole list, since the active view does not change between entries.
    CCommandRoute route = commandRoute();
    for (QAction* entry : actions) {
        int id = commandOf(entry);
        if (id == 0 || entry->isSeparator() || entry->menu())
            continue;
        // The route is not asked during a long step, so no view or document has to answer for its
        // state while the project is half read or written.
        if (longStepRunning()) {
            entry->setEnabled(id == cmd::AppExit);
            continue;
        }
        QActionCmdUI ui(id, *entry);
        route.Update(ui);
    }
}

void CMainFrame::UpdateBarCommands()
{
    if (m_toolBar)
        UpdateCommandUI(m_toolBar->actions());
    UpdateCommandUI({action(cmd::StartSimulation)});
}

// One action serves for both starting and stopping. Just its text changes, so it must be set anew
// whenever a run begins or ends; the command id remains StartSimulation.
void CMainFrame::UpdateSimulationMenuItem()
{
    uint32_t id = getOr(m_hooks.isSimulationRunning, false) ? ids::StopSimulation : ids::StartSimulation;
    SetActionMenuText(*action(cmd::StartSimulation), platform::loadString(id));
}

void CMainFrame::UpdateTitle()
{
    QMdiSubWindow* child = m_mdiArea ? m_mdiArea->activeSubWindow() : nullptr;
    bool maximized = child && child->isMaximized();
    std::string program = getOr(m_hooks.programName, platform::loadString(ids::ApplicationName));
    // Graph numbers count from 0 in the registry and from 1 in the title: graph 0 is passed on as
    // 1.
    std::string title = BuildFrameTitle(program, getOr(m_hooks.projectTitle, std::string()), m_graphs.activeGraph() + 1,
                                        m_graphs.activeGraphTitle(), maximized);
    setWindowTitle(QString::fromStdString(title));
}

void CMainFrame::SetStatusText(const std::string& text)
{
    // The prompt of the command the mouse rests on would hide the new text
    // (a run started from the menu bar) until the mouse moved on.
    statusBar()->clearMessage();
    m_statusPane->setText(QString::fromStdString(text));
}

std::string CMainFrame::statusText() const
{
    return m_statusPane->text().toStdString();
}

// A percentage from 0 to 100 shows the bar with that value, a negative one hides it and sets it
// back to 0. The bar is made at the first call and kept from then on.
void CMainFrame::ShowProgress(int percent)
{
    if (!m_progressBar) {
        m_progressBar = new QProgressBar(this);
        m_progressBar->setObjectName(QStringLiteral("progressBar"));
        m_progressBar->setRange(0, 100);
        m_progressBar->setMaximumWidth(200);
        // No taller than the status text: the bar must not move the windows.
        m_progressBar->setFixedHeight(m_statusPane->minimumHeight());
        statusBar()->addPermanentWidget(m_progressBar);
    }
    m_progressBar->setVisible(percent >= 0);
    m_progressBar->setValue(std::max(percent, 0));
}

int CMainFrame::shownProgress() const
{
    // isHidden asks about the bar itself; isVisible would also be false while the whole frame is
    // not on screen, and a running progress would then be reported as -1.
    return m_progressBar && !m_progressBar->isHidden() ? m_progressBar->value() : -1;
}

void CMainFrame::SetRecentFiles(const std::vector<std::string>& paths)
{
    m_recentFiles = paths;
    // The menu has four entries. Two paths fill the first two and hide the rest; no path at all
    // leaves the first one showing its placeholder. Paths beyond the fourth are stored but get no
    // entry.
    for (int i = 0; i < 4; ++i) {
        QAction* entry = action(cmd::RecentFileFirst + i);
        size_t index = static_cast<size_t>(i);
        if (index < paths.size()) {
            entry->setText(QString::fromStdString(platform::formatText("&%d %s", {i + 1, paths[index]})));
            entry->setVisible(true);
        } else {
            entry->setText(MainFrameText(kRecentFileText));
            entry->setVisible(i == 0 && paths.empty());
        }
    }
}

int32_t CMainFrame::RegisterGraphView(CView* view, int32_t wanted, bool timeGraph, bool tSync, bool xSync)
{
    const int32_t number = m_graphs.AddGraph(view, wanted, timeGraph, tSync, xSync);
    // A view that goes without leaving the registry itself still leaves it.
    connect(view, &QObject::destroyed, this, [this, view] {
        // The signal comes from QObject's destructor, when the view's own part is already gone.
        // The pointer may therefore serve only as the key to its number, never to call the view.
        UnregisterGraphView(view, m_graphs.syncDefaults().autoState, m_graphs.syncDefaults().shiftWindow);
    });
    return number;
}

void CMainFrame::UnregisterGraphView(CView* view, int32_t autoState, int32_t shiftWindow)
{
    const int32_t number = m_graphs.GraphNumber(view);
    // A view that has already left the registry ends here, so the call made on its destruction
    // does nothing after an orderly removal.
    if (number < 0)
        return;
    m_graphs.RemoveGraph(number, autoState, shiftWindow);
    // The replay belonged to the graphs as they were.
    if (m_scaleBar)
        m_scaleBar->StopAnimation();
    // The removal may change which graph is active and which ones are synchronised, so title and
    // slider are brought up to date after it.
    UpdateTitle();
    SyncTimeSlider();
}

void CMainFrame::OnChildActivated(QMdiSubWindow* window)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(window);
    // A sub-window that is not one of the frame's own child windows leaves the active kind, the
    // view and the menus as they were.
    if (!child && window)
        return;
    if (!child) {
        // Qt reports no active child also while the frame itself loses the
        // focus; the last child stays the active one then.
        FollowLastChildClosing();
        return;
    }
    WatchChild(*child);
    m_activeKind = child->kind();
    CView* view = child->GetActiveView();
    // Only a graph changes the registry's active graph. When a table or program window becomes
    // active, the last graph remains the current one, and commands such as ShowAllData still reach
    // it.
    if (m_activeKind == ChildKind::Graph) {
        // The graph's view publishes itself too; this keeps the frame's
        // title right for views that do not.
        m_graphs.Activate(m_graphs.GraphNumber(view),
                          view && view->GetDocument() ? view->GetDocument()->GetTitle() : std::string());
    }
    // The window left is told before the new one.
    if (m_activatedView && m_activatedView != view)
        m_activatedView->OnActivateView(false);
    // Set before the view is told, so that a handler asking the frame for the activated view finds
    // the new one. Activating the same view again sends it another true without a false in
    // between.
    m_activatedView = view;
    if (view)
        view->OnActivateView(true);
    if (m_activeKind != ChildKind::Graph && m_hooks.activateCurrentGraphView)
        m_hooks.activateCurrentGraphView();
    // Menu bar, title and command states depend on the active kind and graph, so they are renewed
    // after both are set.
    ShowMenuBar(m_activeKind);
    UpdateTitle();
    UpdateBarCommands();
}

void CMainFrame::FollowLastChildClosing()
{
    // Only when no child is left open does the frame show its own menu,
    // which is known once the closing windows are gone.
    QTimer::singleShot(0, this, [this] {
        const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
        // Visibility is what counts, because a closed window may stay in the list, hidden, until
        // it is deleted. The timer is tied to the frame and does not fire once the frame is gone.
        bool anyOpen =
            std::any_of(windows.begin(), windows.end(), [](QMdiSubWindow* open) { return open->isVisible(); });
        if (!anyOpen && !m_mdiArea->activeSubWindow())
            OnNoActiveChild();
    });
}

void CMainFrame::WatchChild(CMDIChildWnd& child)
{
    // A child is activated many times but must be connected once; otherwise each activation would
    // add another title update and another call on its going. The mark is kept on the child
    // itself.
    if (child.property(kWatchedProperty).toBool())
        return;
    child.setProperty(kWatchedProperty, true);
    // The title leaves the graph out while the child is maximised, so every
    // maximising, restoring and minimising builds it anew.
    connect(&child, &QMdiSubWindow::windowStateChanged, this, [this] { UpdateTitle(); });
    // A widget tells of its going before its children go: the view and its
    // document are still whole then.
    connect(&child, &QObject::destroyed, this, [this, view = child.GetActiveView()] { OnChildGoing(view); });
}

void CMainFrame::OnChildGoing(CView* view)
{
    // The pointer is compared, not followed. The going of a child that is not the activated one
    // changes nothing in the frame's state.
    if (!view || view != m_activatedView)
        return;
    // The view is not told: it goes too. Whatever asks the frame meanwhile
    // (a queued call, the pump of a long step) finds no active child.
    m_activatedView = nullptr;
    m_activeKind = ChildKind::None;
    // In the frame's destructor no child will take over, so no check is queued for a frame that is
    // about to go.
    if (!m_destroying)
        FollowLastChildClosing();
}

CView* CMainFrame::activeArrayView() const
{
    // The view is handed out only while its kind is the active one, so m_activeKind and
    // m_activatedView have to be changed together.
    return m_activeKind == ChildKind::Array ? m_activatedView.data() : nullptr;
}

CDocument* CMainFrame::activeProgramDocument() const
{
    return m_activeKind == ChildKind::ProgramEditor && m_activatedView ? m_activatedView->GetDocument() : nullptr;
}

void CMainFrame::OnNoActiveChild()
{
    if (m_activatedView)
        m_activatedView->OnActivateView(false);
    m_activatedView = nullptr;
    m_activeKind = ChildKind::None;
    // With no child left the current graph goes as well, unlike when a window that is no graph
    // becomes active.
    m_graphs.Deactivate();
    ShowMenuBar(ChildKind::None);
    UpdateTitle();
    UpdateBarCommands();
}

// Rebuilding the bar is skipped when the kind stays the same, as when the user changes between two
// graphs. m_menuShown makes the first call build it whatever kind m_shownMenuKind starts with.
void CMainFrame::ShowMenuBar(ChildKind kind)
{
    if (m_menuShown && kind == m_shownMenuKind)
        return;
    QMenuBar* bar = menuBar();
    // This empties the bar without losing the popups: they belong to the frame and are kept in
    // m_popups for the next time the kind is shown.
    bar->clear();
    for (QMenu* popup : PopupsOf(kind)) {
        if (popup)
            bar->addMenu(popup);
        else
            bar->addAction(action(cmd::StartSimulation));
    }
    m_shownMenuKind = kind;
    m_menuShown = true;
}

// The popups of a kind are built when it is first shown and then reused, so what the rewriting
// methods add to a popup is still in it at the next opening.
std::vector<QMenu*>& CMainFrame::PopupsOf(ChildKind kind)
{
    auto it = m_popups.find(kind);
    if (it != m_popups.end())
        return it->second;
    std::vector<QMenu*>& popups = m_popups[kind];
    std::vector<MenuBarItem> layout = MenuBarLayout(kind);
    for (size_t i = 0; i < layout.size(); ++i) {
        // Positions count from the right, where Help has 0: of six items the first gets 5 and the
        // last 0. A popup keeps its number when another kind of window puts more or fewer popups
        // to its left.
        int positionBeforeHelp = static_cast<int>(layout.size() - 1 - i);
        // A null entry stands for a command placed on the bar itself.
        popups.push_back(layout[i].isPopup() ? BuildPopup(layout[i], positionBeforeHelp) : nullptr);
    }
    return popups;
}

QMenu* CMainFrame::BuildPopup(const MenuBarItem& item, int positionBeforeHelp)
{
    auto* popup = new QMenu(QString::fromStdString(item.title), this);
    popup->setProperty(kPositionProperty, positionBeforeHelp);
    for (const MenuEntry& entry : item.entries) {
        if (entry.id == 0)
            popup->addSeparator();
        else
            popup->addAction(action(entry.id));
    }
    connect(popup, &QMenu::aboutToShow, this,
            [this, popup, positionBeforeHelp] { OnInitMenuPopup(*popup, positionBeforeHelp); });
    return popup;
}

void CMainFrame::OnInitMenuPopup(QMenu& popup, int positionBeforeHelp)
{
    // The project is being read or written: nothing is rewritten from it.
    if (longStepRunning()) {
        // The entries still need their states: this greys them all but Quit.
        UpdateCommandUI(popup.actions());
        return;
    }
    switch (positionBeforeHelp) {
    case 0: RewriteHelpPopup(popup); break;
    case kSimulationOptionsBeforeHelp: RewriteSimulationOptionsPopup(popup); break;
    case kProgrammingBeforeHelp: RewriteProgrammingPopup(popup); break;
    case kGraphOptionsBeforeHelp:
        if (CView* view = activeView();
            view && (m_activeKind == ChildKind::Graph || m_activeKind == ChildKind::DataTable))
            view->OnInitGraphOptionsMenu(popup);
        // The paste items are taken out and put back at every opening, so they neither pile up nor
        // keep an old state.
        RemovePasteMenuItems(popup);
        AppendPasteMenuItems(&popup, true);
        break;
    default: break;
    }
    // The window popup is recognised by its Cascade command and not by its position.
    if (popup.actions().contains(action(cmd::WindowCascade)))
        AppendWindowList(popup);
    // Done last, so that entries added just now get their states before the popup shows.
    UpdateCommandUI(popup.actions());
}

void CMainFrame::RewriteHelpPopup(QMenu& popup)
{
    // The number of entries tells whether the manual's item is in the menu: one more than
    // kHelpItemsWithoutModelManual means it is. A change to the fixed Help entries must therefore
    // change that constant too.
    const int count = static_cast<int>(popup.actions().size());
    const bool modelLoaded = getOr(m_hooks.isModelLoaded, false);
    const std::string manualText = getOr(m_hooks.modelManualText, std::string());
    if (modelLoaded && !manualText.empty()) {
        // The item names the manual of the model loaded now, also when it
        // stayed in the menu from another model.
        QAction* manual = action(cmd::ModelManual);
        SetActionMenuText(*manual, manualText);
        if (count == kHelpItemsWithoutModelManual)
            popup.insertAction(popup.actions().at(1), manual);
    } else if (!modelLoaded && count == kHelpItemsWithoutModelManual + 1) {
        popup.removeAction(action(cmd::ModelManual));
    }
}

void CMainFrame::RewriteSimulationOptionsPopup(QMenu& popup)
{
    // The count is the only record of whether the delete command is present: its separator and the
    // command itself make two more than kSimulationOptionsItems. Other counts leave the menu
    // unchanged.
    const int count = static_cast<int>(popup.actions().size());
    const bool canDelete = getOr(m_hooks.canDeleteModelData, false);
    if (canDelete && count == kSimulationOptionsItems) {
        popup.addSeparator();
        QAction* remove = action(cmd::DeleteModelData);
        SetActionMenuText(*remove, platform::loadString(ids::DeleteModelData));
        popup.addAction(remove);
    } else if (!canDelete && count == kSimulationOptionsItems + 2) {
        // The separator belongs to the popup and is deleted, while the shared command action is
        // only detached and can be added again later.
        removeEntriesFrom(popup, kSimulationOptionsItems);
    }
}

void CMainFrame::RewriteProgrammingPopup(QMenu& popup)
{
    // Everything past the fixed entries is dropped first and the tail is built from nothing, since
    // it depends on the active window and on what is waiting.
    removeEntriesFrom(popup, kProgrammingFixedItems);
    std::vector<int> entries;
    CView* view = activeView();
    if (m_activeKind == ChildKind::Array)
        entries = {0, cmd::InitializeArray, cmd::ArrayProperties, cmd::ArrayViewOptions, 0, cmd::ApplyArrayValues};
    else if (view && (m_activeKind == ChildKind::ProgramEditor || m_activeKind == ChildKind::Information))
        entries = view->ProgrammingMenuEntries();

    if (m_activeKind != ChildKind::ProgramEditor) {
        const bool codeChanged = getOr(m_hooks.codeChangesWaiting, false);
        const bool curvesWait = getOr(m_hooks.curvesWaitForUpdate, false);
        if (codeChanged || curvesWait) {
            // The array list already ends with a separator and its apply command, so the waiting
            // commands join that group. For the other windows a separator has to open the group.
            if (m_activeKind != ChildKind::Array)
                entries.push_back(0);
            if (codeChanged)
                entries.push_back(cmd::ApplyCodeChanges);
            if (curvesWait)
                entries.push_back(cmd::UpdateFormulaCurves);
        }
    }
    for (int id : entries) {
        if (id == 0)
            popup.addSeparator();
        else if (id == cmd::UpdateFormulaCurves)
            popup.addAction(UpdateCurvesEntry(popup));
        else
            popup.addAction(action(id));
    }
}

QAction* CMainFrame::UpdateCurvesEntry(QMenu& popup)
{
    // The popup names the command shorter than the View menu does; the
    // entry goes with the popup's next rewrite.
    auto* entry = new QAction(frame::TextById(ids::UpdateCurves), &popup);
    // The id lets UpdateCommandUI find the command behind this private entry and set its state as
    // for a shared action. With the popup as parent, removeEntriesFrom deletes it.
    entry->setData(cmd::UpdateFormulaCurves);
    connect(entry, &QAction::triggered, this, [this] { ExecuteCommand(cmd::UpdateFormulaCurves); });
    return entry;
}

void CMainFrame::AppendWindowList(QMenu& popup)
{
    constexpr int kFixedWindowItems = 5; // cascade, the two tilings, a separator, duplicate graph
    // The old list is removed before the empty check, so no entries of closed windows remain when
    // the last window has gone.
    removeEntriesFrom(popup, kFixedWindowItems);
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    popup.addSeparator();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()), &popup);
        entry->setCheckable(true);
        entry->setChecked(window == m_mdiArea->activeSubWindow());
        // The entry lives until the popup is next rewritten, and its window may be deleted before
        // that. The guarded pointer is null then and the click does nothing.
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (!window)
                return;
            // A minimised window chosen from the list comes back to its size,
            // as the system's window list does it.
            if (window->isMinimized())
                window->showNormal();
            m_mdiArea->setActiveSubWindow(window);
        });
        popup.addAction(entry);
    }
}

// Lines up the minimised windows and returns the height left above them. Cascade and Tile call it
// first, so that the windows they arrange do not cover these rows.
int CMainFrame::ArrangeMinimizedWindows()
{
    const QList<QMdiSubWindow*> minimized = VisibleWindows(*m_mdiArea, QMdiArea::CreationOrder, true);
    QSize size;
    // The largest width and the largest height together make the cell for all: windows of 160 by
    // 30 and 200 by 24 give 200 by 30.
    for (const QMdiSubWindow* window : minimized)
        size = size.expandedTo(window->size());
    const QSize area = m_mdiArea->viewport()->size();
    const std::vector<CascadePlace> places = MinimizedRowPlaces(area.width(), area.height(), size.width(),
                                                                size.height(), static_cast<int>(minimized.size()));
    for (int i = 0; i < static_cast<int>(minimized.size()); ++i)
        minimized[i]->move(places[static_cast<size_t>(i)].left, places[static_cast<size_t>(i)].top);
    return HeightAboveMinimizedRows(places, area.height());
}

void CMainFrame::Cascade()
{
    const int height = ArrangeMinimizedWindows();
    // In stacking order the topmost window comes last. Raising the windows in that order below
    // keeps the order they had and leaves the top one in front.
    const QList<QMdiSubWindow*> windows = VisibleWindows(*m_mdiArea, QMdiArea::StackingOrder, false);
    if (windows.isEmpty())
        return;
    const QStyle* style = windows.front()->style();
    // The offset is a title bar plus a frame: 24 and 4 pixels, say, give steps of 28.
    const int step = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) +
        style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, windows.front());
    const QSize area(m_mdiArea->viewport()->width(), height);
    const std::vector<CascadePlace> places =
        CascadePlaces(area.width(), area.height(), static_cast<int>(windows.size()), step);
    for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
        QMdiSubWindow* window = windows[i];
        const CascadePlace& place = places[static_cast<size_t>(i)];
        // A maximised window is brought back to its normal state before it gets its place, as the
        // geometry is meant for that state.
        window->showNormal();
        window->setGeometry(place.left, place.top, place.width, place.height);
        window->raise();
    }
}

void CMainFrame::Tile(Qt::Orientation orientation)
{
    const int height = ArrangeMinimizedWindows();
    // Creation order does not depend on which window was used last, so tiling again puts each
    // window in the same place.
    const QList<QMdiSubWindow*> windows = VisibleWindows(*m_mdiArea, QMdiArea::CreationOrder, false);
    if (windows.isEmpty())
        return;
    const QRect area(0, 0, m_mdiArea->viewport()->width(), height);
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[i];
        window->showNormal();
        if (orientation == Qt::Vertical) {
            // Whole-number division leaves the remainder free at the bottom: 500 pixels for three
            // windows give strips of 166 at 0, 166 and 332, with 2 pixels over.
            int height = area.height() / count;
            window->setGeometry(0, i * height, area.width(), height);
        } else {
            // The same holds across the width: 1000 pixels for three windows give columns of 333
            // at 0, 333 and 666.
            int width = area.width() / count;
            window->setGeometry(i * width, 0, width, area.height());
        }
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag with URLs is accepted here; whether they are local files is looked at when they are
    // dropped.
    if (m_hooks.openDocumentFile && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (!m_hooks.openDocumentFile)
        return;
    event->acceptProposedAction();
    activateWindow();
    // Each file in turn, as the framework opens dropped documents.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            m_hooks.openDocumentFile(url.toLocalFile().toStdString());
}

// Long steps may nest. The outermost call alone installs the input filter, so the window that was
// modal before the whole work is the one it remembers. Each call needs its EndLongStep.
void CMainFrame::BeginLongStep()
{
    if (m_longSteps++ == 0)
        m_longStepInput = std::make_unique<LongStepInput>(*this);
}

void CMainFrame::EndLongStep()
{
    // An end without a beginning is ignored, and the count cannot fall below 0. With two steps
    // open the first end goes from 2 to 1 and returns; the second reaches 0 and carries on.
    if (m_longSteps == 0 || --m_longSteps > 0)
        return;
    // The filter goes before the hook below is called, so that whatever the hook opens can take
    // input again.
    m_longStepInput.reset();
    if (!m_closeWanted) {
        UpdateBarCommands();
        if (m_hooks.longStepEnded)
            m_hooks.longStepEnded();
    }
    // The close that stopped the step, once the command that ran the step
    // has returned.
    if (m_closeWanted)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Asked again when the queued call runs: a close that got through in the meantime
                // has cleared the flag, and a second one would ask the user twice.
                if (m_closeWanted)
                    close();
            },
            Qt::QueuedConnection);
}

bool CMainFrame::PumpLongStep(bool waitForEvents)
{
    // Events may be processed only on the window's own thread and only during a long step;
    // elsewhere the call returns false at once. With `waitForEvents` it blocks until something
    // arrives, and socket events are left for later.
    if (!longStepRunning() || QThread::currentThread() != thread())
        return false;
    // Input comes too, for some window systems send their close as input;
    // LongStepInput drops what does not close.
    QCoreApplication::processEvents(waitForEvents ? QEventLoop::ExcludeSocketNotifiers | QEventLoop::WaitForMoreEvents
                                                  : QEventLoop::ExcludeSocketNotifiers);
    return true;
}

// A close passes three stages: the request is announced, a running long step puts it off, and the
// project may refuse it. Only after that are the settings written and the timers stopped.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Called before the long-step check, so the hook hears of a close that is put off as well.
    if (m_hooks.closeRequested)
        m_hooks.closeRequested();
    if (longStepRunning()) {
        m_closeWanted = true;
        event->ignore();
        return;
    }
    // Cleared before the project is asked, so that a refusal settles the matter and a queued close
    // from EndLongStep does not ask again.
    m_closeWanted = false;
    if (m_hooks.closeProject && !m_hooks.closeProject()) {
        event->ignore();
        return;
    }
    if (m_hooks.writeSettingsFiles)
        m_hooks.writeSettingsFiles();
    m_updateTimer->stop();
    KillProgressTimer();
    event->accept();
}

} // namespace frame
