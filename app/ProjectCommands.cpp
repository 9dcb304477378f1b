#include "app/ProjectCommands.h"
#include "app/FitGraphWindows.h"
#include "app/WindowStacking.h"

#include <algorithm>

#include "analysis/FitStateRestore.h"
#include "core/AppSettings.h"
#include "core/FitRecords.h"
#include "core/FittingState.h"
#include "core/FormulaWorkspace.h"
#include "core/MessageText.h"
#include "core/ModelHost.h"
#include "core/ProjectState.h"
#include "core/WindowState.h"
#include "core/project/KeptModelBinding.h"
#include "core/project/KeptModelPart.h"
#include "core/project/ProjectCapture.h"
#include "core/project/ProjectEmptiness.h"
#include "core/project/ProjectFileStrings.h"
#include "core/project/ProjectLoad.h"
#include "core/project/ProjectPlacements.h"
#include "core/project/ProjectReadContext.h"
#include "core/project/ProjectSave.h"
#include "core/project/StoreModelData.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "frame/MessageBoxes.h"
#include "frame/TimeBarSections.h"
#include "frame/ui/BusyProgress.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/NameConflictDialog.h"
#include "frame/ui/ProjectWindow.h"
#include "frame/ui/ScaleBar.h"
#include "frame/ui/TextBuffer.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>

namespace {

// Marks a project read or write under way for as long as it lives.
class BusyMark {
public:
    explicit BusyMark(int& steps)
        : m_steps(steps)
    {
        ++m_steps;
    }
    ~BusyMark() { --m_steps; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    int& m_steps;
};

constexpr int kRecentFileCount = 4;
// How the time of opening a project parts between checking the file and
// loading its model data: the check mostly reads, the load also fills the
// store (with the file in the system's cache, the check takes a tenth).
constexpr double kCheckPassShare = 1, kLoadPassShare = 3;
// And the time of saving between writing the file and flushing it.
constexpr double kWritePassShare = 3, kFlushShare = 1;

QSettings RecentFileSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Curvidor"),
                     QStringLiteral("Curvidor"));
}

// The settings key of recent-file entry i (0-based).
QString RecentFileKey(int i)
{
    return QStringLiteral("Recent File List/File%1").arg(i + 1);
}

// The listed files, most recent first, in the order the File menu shows them.
std::vector<std::string> ReadRecentFiles(const QSettings& settings)
{
    std::vector<std::string> files;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string file = settings.value(RecentFileKey(i)).toString().toStdString();
        if (!file.empty())
            files.push_back(file);
    }
    return files;
}

// The frame a sub-window of `area` puts around its view, in the terms of the
// placement scaling: the view's client size follows from a scaled placement.
GraphWindowFrame SubWindowFrame(QMdiArea& area)
{
    QMdiSubWindow* probe = area.addSubWindow(new QWidget);
    probe->show(); // lays out the frame around its widget
    const QMargins margins = probe->contentsMargins();
    area.removeSubWindow(probe);
    delete probe;
    GraphWindowFrame frame;
    frame.frameX = (margins.left() + margins.right()) / 2;
    frame.frameY = margins.bottom();
    frame.caption = margins.top() - margins.bottom();
    return frame;
}

std::string Text(uint32_t id)
{
    RegisterProjectFileStrings();
    return platform::loadString(id);
}

} // namespace

CProjectCommands::CProjectCommands(ProjectParts parts, WindowState& windows, formula::FormulaContext& formulas,
                                   frame::CInformationWindow& information, Windows frame)
    : m_parts(std::move(parts))
    , m_windows(windows)
    , m_formulas(formulas)
    , m_information(information)
    , m_frame(std::move(frame))
    , m_keptImage(NewProjectImage())
{
    ModelHostHooks& hooks = m_parts.host.hooks();
    hooks.awaitedModel = [this] { return AwaitedModelPart(); };
    hooks.bindAwaitedModel = [this] { return TakeKeptModelPart(); };
}

CProjectCommands::~CProjectCommands()
{
    ModelHostHooks& hooks = m_parts.host.hooks();
    hooks.awaitedModel = nullptr;
    hooks.bindAwaitedModel = nullptr;
}

std::optional<AwaitedModel> CProjectCommands::AwaitedModelPart() const
{
    if (!m_keptModel || !m_keptModel->Stands(m_parts.host))
        return std::nullopt;
    return m_keptModel->awaitedModel();
}

std::optional<ModelShape> CProjectCommands::KeptModelShape() const
{
    if (!m_keptModel || !m_keptModel->Stands(m_parts.host))
        return std::nullopt;
    return m_keptModel->shape();
}

bool CProjectCommands::TakeKeptModelPart()
{
    if (!m_keptModel)
        return false;
    ModelHost& host = m_parts.host;
    const KeptPartBinding outcome = ::TakeKeptModelPart(host, *m_keptModel);
    if (outcome != KeptPartBinding::Taken) {
        ShowMessage(KeptPartMessage(outcome, host.modelLibraryPath()), platform::mb::Ok | platform::mb::IconStop);
        return false;
    }
    m_keptModel.reset();
    if (m_frame.keptModelPartTaken)
        m_frame.keptModelPartTaken();
    // The fit names the model's parameters and functions again.
    if (const std::unique_ptr<analysis::KeptModelFit> fit = std::move(m_keptFit);
        fit && fit->Unchanged(m_parts.fitting.state()))
        RestoreFitting(fit->sections());
    return true;
}

const FittingSections* CProjectCommands::KeptFitSections() const
{
    const bool stands = m_keptModel && m_keptModel->Stands(m_parts.host);
    return stands && m_keptFit && m_keptFit->Unchanged(m_parts.fitting.state()) ? &m_keptFit->sections() : nullptr;
}

void CProjectCommands::Register(frame::CCmdTarget& target)
{
    target.OnCommand(cmd::NewProject, [this] { OnNewProject(); });
    target.OnCommand(cmd::OpenProject, [this] { OnOpenProject(); });
    target.OnCommand(cmd::CloseProject, [this] { OnCloseProject(); });
    target.OnCommand(cmd::SaveProject, [this] { OnSaveProject(); });
    target.OnCommand(cmd::SaveProjectAs, [this] { OnSaveProjectAs(); });
    // The first entry stands greyed as "Recent File" while the list is empty.
    for (int i = 0; i < kRecentFileCount; ++i)
        target.OnCommand(
            cmd::RecentFileFirst + i,
            [this, i] {
                // A file that cannot be opened leaves the list, as the
                // framework's recent-file list drops it.
                const std::string file = RecentFile(i);
                if (!file.empty() && !OpenDocumentFile(file))
                    RemoveRecentFile(file);
            },
            [this, i](frame::CCmdUI& ui) { ui.Enable(!RecentFile(i).empty()); });
}

std::string CProjectCommands::RecentFile(int i) const
{
    const std::vector<std::string> files = ReadRecentFiles(RecentFileSettings());
    return i >= 0 && static_cast<size_t>(i) < files.size() ? files[static_cast<size_t>(i)] : std::string();
}

QWidget* CProjectCommands::owner() const
{
    return m_frame.mainFrame ? m_frame.mainFrame() : nullptr;
}

int CProjectCommands::ShowMessage(const std::string& text, unsigned type, const char* caption)
{
    return frame::ShowMessageBox(platform::languageStrings().get(), owner(), text, caption, type);
}

int CProjectCommands::Ask(uint32_t question, uint32_t caption, unsigned buttons)
{
    const std::string captionText = Text(caption);
    return ShowMessage(Text(question), buttons | platform::mb::IconQuestion, captionText.c_str());
}

void CProjectCommands::LoadRecentFileList()
{
    if (frame::CMainFrame* mainFrame = m_frame.mainFrame())
        mainFrame->SetRecentFiles(ReadRecentFiles(RecentFileSettings()));
}

void CProjectCommands::AddRecentFile(const std::string& path)
{
    std::vector<std::string> files{path};
    for (const std::string& file : ReadRecentFiles(RecentFileSettings()))
        if (file != path && files.size() < kRecentFileCount)
            files.push_back(file);
    WriteRecentFiles(files);
}

void CProjectCommands::RemoveRecentFile(const std::string& path)
{
    std::vector<std::string> files = ReadRecentFiles(RecentFileSettings());
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    WriteRecentFiles(files);
}

void CProjectCommands::WriteRecentFiles(const std::vector<std::string>& files)
{
    QSettings settings = RecentFileSettings();
    for (int i = 0; i < kRecentFileCount; ++i) {
        if (static_cast<size_t>(i) < files.size())
            settings.setValue(RecentFileKey(i), QString::fromStdString(files[static_cast<size_t>(i)]));
        else
            settings.remove(RecentFileKey(i));
    }
    if (frame::CMainFrame* mainFrame = m_frame.mainFrame())
        mainFrame->SetRecentFiles(files);
}

bool CProjectCommands::NothingToLose() const
{
    FormulaWorkspace& workspace = m_parts.workspace;
    ModelHost& host = m_parts.host;
    frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr;
    const AdditionalTimes& times = workspace.additionalTimes();
    ProjectContents contents;
    contents.started = m_parts.project.projectModified();
    contents.modelLoaded = !host.modelLibraryPath().empty();
    contents.storedTimes = host.model().services.nTimes;
    contents.graphWindows = mainFrame ? static_cast<int>(mainFrame->graphs().views().size()) : 0;
    contents.infoTextOrWindow =
        !m_windows.infoText().empty() || !m_information.buffer().GetText().empty() || m_information.frame() != nullptr;
    contents.libraryFunctions = workspace.dllFunctions().Count();
    contents.additionalTimes = !times.datasets.empty() || !times.timeSets.empty() || !times.singleTimes.empty();
    contents.subroutines = workspace.subroutines().Count();
    contents.globalParameters = workspace.globalParameters().Count();
    contents.userArrays = workspace.userArrays().count;
    return ProjectIsEmpty(contents);
}

bool CProjectCommands::AskSaveChanges(uint32_t question, uint32_t caption, uint32_t secondQuestion,
                                      uint32_t secondCaption)
{
    ProjectState& project = m_parts.project;
    if (NothingToLose())
        return true;
    const int answer = Ask(question, caption, platform::mb::YesNoCancel);
    project.setLastAnswer(answer);
    if (answer == platform::answer::No)
        return true;
    if (answer != platform::answer::Yes)
        return false;
    if (project.projectPath().empty()) {
        OnSaveProjectAs();
        return project.lastAnswer() == platform::answer::Ok;
    }
    // A save that fails leaves the file as it was and asks the second
    // question; one that a close stopped stops the caller.
    const ProjectSaveResult saved = SaveTo(project.projectPath());
    if (saved == ProjectSaveResult::Saved)
        return true;
    if (saved == ProjectSaveResult::Stopped || secondQuestion == 0)
        return false;
    const int second = Ask(secondQuestion, secondCaption, platform::mb::YesNo);
    project.setLastAnswer(second);
    return second == platform::answer::Yes;
}

void CProjectCommands::CloseProject(bool unloadModel)
{
    ProjectState& project = m_parts.project;
    if (NothingToLose()) {
        project.setLastAnswer(platform::answer::Yes);
        ResetProject(unloadModel);
        return;
    }
    const int answer = Ask(projectString::SaveBeforeClosing, projectString::ClosingCaption, platform::mb::YesNoCancel);
    project.setLastAnswer(answer);
    if (answer == platform::answer::Cancel)
        return;
    if (answer == platform::answer::Yes) {
        if (project.projectPath().empty()) {
            OnSaveProjectAs();
            if (project.lastAnswer() != platform::answer::Ok)
                return;
        } else if (const ProjectSaveResult saved = SaveTo(project.projectPath()); saved != ProjectSaveResult::Saved) {
            if (saved == ProjectSaveResult::Stopped)
                return;
            const int second =
                Ask(projectString::CloseWithoutSaving, projectString::ClosingCaption, platform::mb::YesNo);
            project.setLastAnswer(second == platform::answer::Yes ? second : platform::answer::Cancel);
            if (second != platform::answer::Yes)
                return;
        }
    }
    project.setProjectClosing(true);
    ResetProject(unloadModel);
}

void CProjectCommands::OnNewProject()
{
    if (!AskSaveChanges(projectString::SaveBeforeOpening, projectString::OpeningCaption,
                        projectString::OpenWithoutSaving, projectString::OpenNewCaption))
        return;
    ProjectState& project = m_parts.project;
    project.setProjectClosing(true);
    ResetProject(true);
    project.setProjectModified(true);
    project.setProjectClosing(false);
    if (m_frame.newTimeGraph)
        m_frame.newTimeGraph();
}

void CProjectCommands::OnOpenProject()
{
    if (m_frame.endGraphEditing)
        m_frame.endGraphEditing();
    if (!AskSaveChanges(projectString::SaveBeforeOpening, projectString::OpeningCaption,
                        projectString::OpenWithoutSaving, projectString::OpenNewCaption))
        return;
    ProjectState& project = m_parts.project;
    FileChoice choice;
    choice.title = Text(projectString::OpenTitle);
    choice.filter = QtNameFilter(Text(projectString::FileFilter));
    choice.initialFolder = project.StartFolder(FileKind::Project);
    const std::optional<std::string> path = m_chooseOpenFile(choice, owner());
    project.setLastAnswer(path ? platform::answer::Ok : platform::answer::Cancel);
    if (path)
        ReadProjectFile(*path);
}

void CProjectCommands::OnSaveProjectAs()
{
    ProjectState& project = m_parts.project;
    FileChoice choice;
    choice.title = Text(projectString::SaveTitle);
    choice.filter = QtNameFilter(Text(projectString::FileFilter));
    choice.initialPath = project.projectTitle();
    choice.initialFolder = project.StartFolder(FileKind::Project);
    std::optional<std::string> path;
    do
        path = m_chooseSaveFile(choice, owner());
    while (path && path->empty());
    project.setLastAnswer(path ? platform::answer::Ok : platform::answer::Cancel);
    if (!path)
        return;
    // A failed save leaves the project without a file; one that a close
    // stopped leaves it with its file as it was.
    const ProjectSaveResult saved = SaveTo(*path);
    if (saved != ProjectSaveResult::Saved && saved != ProjectSaveResult::Stopped)
        project.setProjectPath(std::string());
}

void CProjectCommands::OnSaveProject()
{
    const std::string& path = m_parts.project.projectPath();
    if (path.empty())
        OnSaveProjectAs();
    else
        SaveTo(path);
}

void CProjectCommands::CollectWindows(ProjectImage& image)
{
    frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr;
    ClearOpenWindowRecords(image);
    m_information.CaptureSection(image.infoWindow);
    image.programming.toolsShown = m_windows.programmingToolsWanted() ? 1 : 0;
    if (!mainFrame)
        return;
    // The reference size: the area a maximised main frame leaves its children.
    const QSize bars = mainFrame->size() - mainFrame->mdiArea().size();
    if (const QScreen* screen = mainFrame->screen()) {
        const QSize available = screen->availableGeometry().size() - bars;
        image.referenceSize = {available.width(), available.height()};
    }
    // The windows add their records from the top of the stacking order down.
    QList<QMdiSubWindow*> windows = mainFrame->mdiArea().subWindowList(QMdiArea::StackingOrder);
    std::reverse(windows.begin(), windows.end());
    int32_t order = 0;
    for (QMdiSubWindow* window : windows)
        if (auto* kept = dynamic_cast<frame::ProjectWindow*>(window))
            kept->CaptureRecord(image, order++);
}

ProjectSaveResult CProjectCommands::SaveTo(const std::string& path)
{
    const BusyMark writing(m_busy);
    ModelHost& host = m_parts.host;
    frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr;
    if (m_frame.endGraphEditing)
        m_frame.endGraphEditing();
    if (m_frame.applyProgramEdits)
        m_frame.applyProgramEdits();
    if (mainFrame)
        mainFrame->SetStatusText(Text(projectString::Writing));
    // Nothing may append while the data are written.
    const bool wasRunning = host.simulationRunning();
    if (wasRunning)
        host.StopSimulation(true, false);
    ProjectImage image = m_keptImage;
    // Open windows hand their state to the parts first.
    if (mainFrame)
        for (QMdiSubWindow* window : mainFrame->mdiArea().subWindowList())
            if (auto* kept = dynamic_cast<frame::ProjectWindow*>(window))
                kept->StoreWindowState();
    CaptureProjectImage(m_parts, path, image);
    if (mainFrame) {
        frame::CaptureTimeBar(mainFrame->graphs().sliderState(), mainFrame->graphs().syncDefaults(), image.timeBar);
        image.animation = frame::AnimationSection(mainFrame->scaleBar().m_animation);
    }
    CollectWindows(image);
    if (const FittingSections* fit = KeptFitSections())
        image.fitting = *fit;
    const ModelStoreSource store(host.model(), host.store().gridSharing());
    const ModelDataSource& source = ModelPartToSave(m_keptModel.get(), host, m_parts.programPath, path, image, store);
    // Writing, then flushing the file to the disk.
    frame::CBusyProgress busy(mainFrame, {kWritePassShare, kFlushShare});
    int systemError = 0;
    const ProjectSaveResult result = SaveProjectFile(path, image, source, Heard(busy.Pass(0)), &systemError);
    busy.End();
    if (mainFrame)
        mainFrame->SetStatusText(std::string());
    ProjectState& project = m_parts.project;
    if (result != ProjectSaveResult::Saved) {
        if (result != ProjectSaveResult::Stopped)
            ShowMessage(ProjectSaveMessage(result, path, systemError), platform::mb::Ok | platform::mb::IconStop);
        project.setLastAnswer(platform::answer::Cancel);
    } else {
        m_keptImage = std::move(image);
        project.setProjectPath(path);
        AddRecentFile(path);
        if (mainFrame)
            mainFrame->UpdateTitle();
    }
    if (wasRunning)
        host.StartStopSimulation(false, false);
    return result;
}

void CProjectCommands::ResetProject(bool unloadModel)
{
    // The windows go first, so that none of them computes its formulas again
    // for the model's reset: a long one would hold the user on the way out.
    if (m_frame.closeAllWindows)
        m_frame.closeAllWindows();
    m_parts.host.ResetModel(unloadModel);
    if (unloadModel)
        m_parts.project.setProjectModified(false);
    if (m_frame.graphsChanged)
        m_frame.graphsChanged();
    ResetProjectWorkspace(m_parts.workspace, m_parts.settings);
    // No fit of the old project: its functions, lists, options and results go.
    m_parts.fitting.state() = FitState();
    m_information.RestoreSection(InfoWindowSection());
    m_parts.project.setProjectPath(std::string());
    m_keptImage = NewProjectImage();
    m_keptModel.reset();
    m_keptFit.reset();
    if (frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr) {
        // The time bar starts again: a new graph takes no time of the old project.
        mainFrame->graphs().SetSliderState(frame::SliderState());
        mainFrame->scaleBar().SetAnimation(frame::AnimationSettings());
        mainFrame->SyncTimeSlider();
        mainFrame->UpdateTitle();
    }
}

bool CProjectCommands::OpenDocumentFile(const std::string& path)
{
    const BusyMark reading(m_busy);
    if (!AskSaveChanges(projectString::SaveBeforeOpening, projectString::OpeningCaption,
                        projectString::OpenWithoutSaving, projectString::OpenNewCaption))
        return true; // the user stopped: the request is handled
    return Read(path) != ReadOutcome::NotRead;
}

bool CProjectCommands::ReadProjectFile(const std::string& path)
{
    return Read(path) == ReadOutcome::Read;
}

CProjectCommands::ReadOutcome CProjectCommands::Read(const std::string& path)
{
    const BusyMark reading(m_busy);
    frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr;
    ProjectReadContext context = BuiltInReadContext();
    context.project = m_parts.settings.Settings(SettingCopy::ProgramDefault);
    // A file that lacks the text roads' settings leaves them as they are.
    context.textExchange = TextExchangeOf(m_parts.settings);
    ProjectFileLoad load(path, context);
    if (mainFrame)
        mainFrame->SetStatusText(Text(projectString::Loading));
    // The model data are read twice: checked, then loaded into the store.
    const std::vector<double> passes = {kCheckPassShare, kLoadPassShare};
    ProjectFileProblem checked = ProjectFileProblem::None;
    {
        frame::CBusyProgress checking(mainFrame, passes);
        checked = load.Check(
            [&](const ProjectOpening& opening) {
                const std::string question =
                    ProjectFileMessage(ProjectFileProblem::NotOpened, path, opening, context.programVersion);
                return ShowMessage(question, platform::mb::YesNo | platform::mb::IconExclamation) ==
                    platform::answer::Yes;
            },
            Heard(checking.Pass(0)));
    }
    if (checked == ProjectFileProblem::None)
        checked = load.CheckBoundModel(m_parts.host, m_parts.programPath);
    auto idle = [mainFrame] {
        if (mainFrame)
            mainFrame->SetStatusText(std::string());
    };
    if (checked != ProjectFileProblem::None) {
        // A file that cannot be opened is told under its own caption.
        const std::string caption =
            checked == ProjectFileProblem::CannotOpen ? Text(projectString::CannotOpenCaption) : std::string();
        if (checked != ProjectFileProblem::NotOpened && checked != ProjectFileProblem::Stopped)
            ShowMessage(load.Message(checked), platform::mb::Ok | platform::mb::IconStop,
                        caption.empty() ? nullptr : caption.c_str());
        idle();
        return checked == ProjectFileProblem::Stopped ? ReadOutcome::Stopped : ReadOutcome::NotRead;
    }

    ProjectState& project = m_parts.project;
    project.setProjectClosing(true);
    ResetProject(true);
    RestoreHooks hooks;
    hooks.message = [this](const std::string& text) { ShowMessage(text, platform::mb::Ok | platform::mb::IconStop); };
    hooks.approveLibraries = [this](const std::vector<std::string>& paths) {
        return m_approveLibraries && m_approveLibraries(paths, owner());
    };
    hooks.formulas = &m_formulas;
    // The step goes on after the read while the windows open and compute
    // their formulas: the frame answers throughout, and a close stops it.
    frame::CBusyProgress loading(mainFrame, passes);
    const ProjectFileProblem loaded = load.Load(m_parts, hooks, Heard(loading.Pass(1)));
    if (loaded != ProjectFileProblem::None) {
        loading.End();
        // The file changed since it was checked, memory ran out or the
        // program is closing: nothing half-read stays.
        ResetProject(true);
        project.setProjectClosing(false);
        idle();
        if (loaded == ProjectFileProblem::Stopped)
            return ReadOutcome::Stopped;
        ShowMessage(load.Message(loaded), platform::mb::Ok | platform::mb::IconStop);
        return ReadOutcome::NotRead;
    }
    if (!load.renamedReservedNames().empty() && m_showRenamedNames) {
        std::vector<int> kinds;
        std::vector<std::string> names;
        for (const ReservedName& name : load.renamedReservedNames()) {
            kinds.push_back(static_cast<int>(name.kind));
            names.emplace_back(ReservedNameText(name));
        }
        m_showRenamedNames(kinds, names, owner());
    }
    m_keptImage = load.image();
    m_keptModel = load.keptModelPart();
    project.setProjectPath(path);
    OpenWindowsOf(m_keptImage);
    // The graphs show the stored data before the formulas that read their
    // curves (XC, FC, XF, FA and their counts) are computed, once, now that
    // every other formula has its values.
    if (mainFrame && Answer())
        mainFrame->TakeOverOpenedProject();
    if (m_frame.graphsChanged)
        m_frame.graphsChanged();
    if (Answer()) {
        RestoreFitting(m_keptImage.fitting);
        if (m_keptModel)
            m_keptFit = std::make_unique<analysis::KeptModelFit>(m_keptImage.fitting, m_parts.fitting.state());
    }
    if (mainFrame && Answer()) {
        mainFrame->UpdateTitle();
        mainFrame->UpdateSimulationMenuItem();
    }
    if (Closing()) {
        // As after a close during the read: the program ends without the
        // project, whose windows go unasked.
        project.setProjectClosing(true);
        ResetProject(true);
        project.setProjectClosing(false);
        loading.End();
        idle();
        return ReadOutcome::Stopped;
    }
    project.setProjectModified(true);
    project.setProjectClosing(false);
    loading.End();
    AddRecentFile(path);
    idle();
    return ReadOutcome::Read;
}

bool CProjectCommands::Closing() const
{
    const frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr;
    return mainFrame && mainFrame->closeWanted();
}

bool CProjectCommands::Answer()
{
    // Once the program is closing nothing more is drawn.
    if (Closing())
        return false;
    if (frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr)
        mainFrame->PumpLongStep();
    return !Closing();
}

void CProjectCommands::ShowRenamedNames(const std::vector<int>& kinds, const std::vector<std::string>& names,
                                        QWidget* owner)
{
    frame::CNameConflictDialog dialog(kinds, names, owner);
    dialog.exec();
}

void CProjectCommands::OpenWindowsOf(const ProjectImage& image)
{
    frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr;
    // Placements of a file written on a screen of another size are scaled;
    // the kept image stays the file's.
    ProjectImage scaled = image;
    ReferenceSize current = image.referenceSize;
    if (mainFrame && mainFrame->screen()) {
        const QSize bars = mainFrame->size() - mainFrame->mdiArea().size();
        const QSize available = mainFrame->screen()->availableGeometry().size() - bars;
        current = {available.width(), available.height()};
    }
    ScaleProjectPlacements(scaled, current, mainFrame ? SubWindowFrame(mainFrame->mdiArea()) : GraphWindowFrame{});
    // Array windows open from their arrays' own view records.
    std::vector<ARRAYVIEWDATA>& arrayViews = m_parts.workspace.userArrays().views;
    for (size_t i = 0; i < scaled.arrays.size() && i < arrayViews.size(); ++i)
        arrayViews[i].placement = scaled.arrays[i].view.placement;
    if (mainFrame) {
        frame::SliderState slider = mainFrame->graphs().sliderState();
        frame::SyncDefaults sync = mainFrame->graphs().syncDefaults();
        frame::RestoreTimeBar(image.timeBar, slider, sync);
        mainFrame->graphs().SetSliderState(slider);
        mainFrame->graphs().SetSyncDefaults(sync);
        mainFrame->scaleBar().SetAnimation(frame::AnimationOf(image.animation));
    }
    m_information.RestoreSection(scaled.infoWindow);
    // Whether the programming tools window is wanted beside the program
    // windows, before the first of them becomes active.
    m_windows.setProgrammingToolsWanted(image.programming.toolsShown != 0);
    // The windows made so far: one that is closed while the step answers
    // events is left out of the rest.
    std::vector<StackedSubWindow> stacked;
    // Each formula is computed once here, in file order: none hands its
    // values on to the formulas that read them, which are computed after
    // every graph is there (see Read).
    const int32_t propagation = m_windows.formulaPropagation();
    m_windows.setFormulaPropagation(0);
    const auto restorePropagation = qScopeGuard([this, propagation] { m_windows.setFormulaPropagation(propagation); });
    for (const std::vector<WindowToOpen>& round : WindowsToOpen(scaled)) {
        std::vector<std::pair<frame::ProjectWindow*, QPointer<QMdiSubWindow>>> opened;
        for (const WindowToOpen& window : round)
            if (frame::ProjectWindow* made = m_frame.openWindow ? m_frame.openWindow(scaled, window) : nullptr) {
                opened.emplace_back(made, made->stackingKey());
                stacked.push_back({window.orderCounter, made->stackingKey()});
            }
        // Each window computes its formulas; a close of the program meanwhile
        // leaves the rest undone.
        for (const auto& [window, key] : opened)
            if (Answer() && key)
                window->FinishRestore();
        if (!Answer())
            return;
    }
    if (mainFrame)
        RestoreStackingOrder(mainFrame->mdiArea(), std::move(stacked));
}

void CProjectCommands::RestoreFitting(const FittingSections& sections)
{
    // The fit refers to graph windows: without the frame there are none.
    frame::CMainFrame* mainFrame = m_frame.mainFrame ? m_frame.mainFrame() : nullptr;
    if (!mainFrame)
        return;
    FitGraphWindows graphs(*mainFrame, m_parts.host);
    const analysis::FitProjectShape shape = analysis::FitProjectShapeOf(
        graphs, m_parts.host.model(), static_cast<size_t>(m_parts.workspace.globalParameters().Count()));
    m_parts.fitting.state() = analysis::RestoreFitState(sections, shape, m_parts.fitting.parameterTemplate());
}
