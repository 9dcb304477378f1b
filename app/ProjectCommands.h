#pragma once
// The project commands of the application: New, Open, Close, Save and Save
// as, opening a file by name (command line, drops, the recent-file list)
// and the save question that guards them. The project file code does the
// reading and writing (core/project); this class adds the windows: it
// collects the graph, information and program windows for saving, closes
// them on a reset and opens them again from a loaded file in their stacking
// order.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LibraryApprovalDialog.h"
#include "core/ModelHostHooks.h"
#include "core/project/ModelShape.h"
#include "core/project/ProjectImage.h"
#include "core/project/ProjectParts.h"
#include "core/project/ProjectSave.h"
#include "core/project/ProjectWindowRecords.h"
#include "frame/ui/FileChoice.h"

class KeptModelPart;
class QWidget;
namespace analysis {
class KeptModelFit;
}
class WindowState;

namespace formula {
class FormulaContext;
}
namespace frame {
class CCmdTarget;
class CInformationWindow;
class CMainFrame;
class ProjectWindow;
} // namespace frame

class CProjectCommands {
public:
    // What the commands need of the program's windows.
    struct Windows {
        std::function<frame::CMainFrame*()> mainFrame;
        // Opens `window` of a loaded project from its record in `image` (a
        // graph takes its record over); null when none could be made.
        std::function<frame::ProjectWindow*(ProjectImage& image, const WindowToOpen& window)> openWindow;
        std::function<void()> newTimeGraph;
        // The current graph ends its editing (the point dialog, a free-form
        // line's shape) before the project is written or replaced.
        std::function<void()> endGraphEditing;
        // Closes every document window of the project.
        std::function<void()> closeAllWindows;
        // The graph windows of the project were closed or opened: the
        // per-graph arrays of the formula language follow them.
        std::function<void()> graphsChanged;
        // Compiles and stores what the program windows hold unapplied, the
        // curves that depend on it left waiting (as "Compile" does), so
        // that a save writes what the windows show.
        std::function<void()> applyProgramEdits;
        // The model part the project kept went into the model just bound:
        // the graphs take their kept model curves, the programs compile
        // against the model and the curves follow its data.
        std::function<void()> keptModelPartTaken;
    };
    // Whether libraries outside the program's folder may be loaded.
    using LibraryApproval = std::function<bool(const std::vector<std::string>& paths, QWidget* owner)>;

    CProjectCommands(ProjectParts parts, WindowState& windows, formula::FormulaContext& formulas,
                     frame::CInformationWindow& information, Windows frame);
    ~CProjectCommands();
    CProjectCommands(const CProjectCommands&) = delete;
    CProjectCommands& operator=(const CProjectCommands&) = delete;

    void Register(frame::CCmdTarget& target);
    // The recent-file list from the user's settings into the main frame.
    void LoadRecentFileList();

    // The save question: true when the caller may go on. `secondQuestion` 0:
    // a failed save stops the caller.
    bool AskSaveChanges(uint32_t question, uint32_t caption, uint32_t secondQuestion, uint32_t secondCaption);
    // Asks, saves when wanted, then resets the project (unloading the model
    // when `unloadModel`); the outcome is in ProjectState::lastAnswer() (2:
    // cancelled).
    void CloseProject(bool unloadModel);
    // Nothing to lose: not started, no model, data, graph window,
    // information text, program, parameter or array.
    bool NothingToLose() const;
    void OnNewProject();
    void OnOpenProject();
    void OnCloseProject() { CloseProject(true); }
    void OnSaveProject();
    void OnSaveProjectAs();
    // A project named on the command line, dropped or chosen from the
    // recent-file list: false when it was to be loaded and loading failed
    // (a load that a close of the program stopped did not fail).
    bool OpenDocumentFile(const std::string& path);
    // Loads `path` in place of the open project; false when the file was
    // refused (the open project stays), loading failed (the project is then
    // empty) or a close of the program stopped it (in the check of the file
    // the open project stays, later it is empty).
    bool ReadProjectFile(const std::string& path);
    // True while a project is being read or written, its questions included.
    bool busy() const { return m_busy > 0; }
    // The numbers of functions of the model whose part the project keeps
    // while no library of it is loaded; none when no such part stands.
    std::optional<ModelShape> KeptModelShape() const;

    // Where tests answer in place of the dialogs.
    FileChooser m_chooseOpenFile = BrowseForExistingFile;
    FileChooser m_chooseSaveFile = BrowseForSaveFile;
    LibraryApproval m_approveLibraries = ApproveLibraries;
    // Hears each stored time that opening or saving goes over, before the
    // windows do: tests slow a long step down or act in its midst here.
    std::function<void()> m_onStoredTime;
    // Lists the built-in names (kinds: 0 system variable, 1 built-in array,
    // 2 built-in function) whose user objects a loaded file renamed.
    std::function<void(const std::vector<int>& kinds, const std::vector<std::string>& names, QWidget* owner)>
        m_showRenamedNames = ShowRenamedNames;

    static void ShowRenamedNames(const std::vector<int>& kinds, const std::vector<std::string>& names, QWidget* owner);

private:
    enum class ReadOutcome { Read, NotRead, Stopped };

    ReadOutcome Read(const std::string& path);
    // `pass`, after m_onStoredTime.
    template <typename Pass> auto Heard(Pass pass) const
    {
        return [this, pass](int64_t done, int64_t total) {
            if (m_onStoredTime)
                m_onStoredTime();
            return pass(done, total);
        };
    }
    // Saves to `path`; anything but Saved leaves the file as it was and
    // records Cancel as the answer. A failure is reported, a stop (the
    // program is closing) is not.
    ProjectSaveResult SaveTo(const std::string& path);
    void CollectWindows(ProjectImage& image);
    // The project without anything: model (when `unloadModel`), data,
    // windows, workspace, information text, path.
    void ResetProject(bool unloadModel);
    void OpenWindowsOf(const ProjectImage& image);
    // A close came during the open's long step: the open is to stop.
    bool Closing() const;
    // The open's long step answers between its parts; false when it is to stop.
    bool Answer();
    // The fitting state of the file just opened, once its graphs, global
    // parameters and model are in place.
    void RestoreFitting(const FittingSections& sections);
    // The fit's sections to save while the project keeps its model part and
    // the fit is still as it was restored without the model; null otherwise.
    const FittingSections* KeptFitSections() const;
    // The model host's question for the model the project keeps its part
    // for, and the binding of that part to the library of the model.
    std::optional<AwaitedModel> AwaitedModelPart() const;
    bool TakeKeptModelPart();
    void AddRecentFile(const std::string& path);
    void RemoveRecentFile(const std::string& path);
    // Stores `files`, most recent first, and shows them in the File menu.
    void WriteRecentFiles(const std::vector<std::string>& files);
    // Entry i (0-based) of the recent-file list, empty when there is none.
    std::string RecentFile(int i) const;
    int ShowMessage(const std::string& text, unsigned type, const char* caption = nullptr);
    int Ask(uint32_t question, uint32_t caption, unsigned buttons);
    QWidget* owner() const;

    ProjectParts m_parts;
    WindowState& m_windows;
    formula::FormulaContext& m_formulas;
    frame::CInformationWindow& m_information;
    Windows m_frame;
    // The image of the file the project was read from (or of a new
    // project): the sections no window of the program holds yet are written
    // back from it unchanged.
    ProjectImage m_keptImage;
    // The model part of a project opened without its model, written back
    // while no model was bound since.
    std::shared_ptr<const KeptModelPart> m_keptModel;
    // The fit of that project as its file holds it, while the kept part
    // stands (null otherwise).
    std::unique_ptr<analysis::KeptModelFit> m_keptFit;
    int m_busy = 0; // project reads and writes under way
};
