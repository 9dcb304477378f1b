#pragma once
#include <functional>
#include <optional>
#include <string>

class ModelHost;
struct UserArrays;
class QWidget;

namespace frame {
class CCmdTarget;
class CMainFrame;
struct MainFrameHooks;
} // namespace frame

// What the model file dialog offers: its title and the file it starts at
// (empty: none), or else the folder it opens in (the program's, where the
// bundled model lies).
struct ModelFileChoice {
    std::string title;
    std::string initialPath;
    std::string initialFolder;
};

// Shows the model file dialog; the chosen path, or nothing when cancelled.
using ModelFileChooser = std::function<std::optional<std::string>(const ModelFileChoice& choice, QWidget* owner)>;

// The file dialog for shared libraries.
std::optional<std::string> BrowseForModelFile(const ModelFileChoice& choice, QWidget* owner);

// The application's commands of the model and its run: "Model function
// file..." (32775), "Start/Stop simulation" (31000) and "Delete all model
// data" (32807); and the wiring between the model host and the main frame.
// The user arrays count into the estimated amount of data.
class CModelCommands {
public:
    CModelCommands(ModelHost& host, const UserArrays& arrays);
    ~CModelCommands();
    CModelCommands(const CModelCommands&) = delete;
    CModelCommands& operator=(const CModelCommands&) = delete;

    void Register(frame::CCmdTarget& target);
    // What the frame's progress timer and menus ask of the application.
    void AddFrameHooks(frame::MainFrameHooks& hooks);
    // Lets the model host reach `frame` (progress timer, menu item, graphs,
    // boxes while it waits for the run); Disconnect forgets it again.
    void Connect(frame::CMainFrame& frame);
    void Disconnect();

    // "Model function file...": the user chooses a library, which is loaded
    // by its canonical path.
    void OnModelFunctionFile();
    // What the dialog is to offer now.
    ModelFileChoice CurrentModelFileChoice() const;

    // The dialog; tests put a scripted choice here.
    ModelFileChooser m_chooseModelFile = BrowseForModelFile;

private:
    bool CanDeleteModelData() const;

    ModelHost& m_host;
    const UserArrays& m_arrays;
    frame::CMainFrame* m_frame = nullptr;
};
