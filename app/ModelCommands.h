#pragma once
#include "frame/ui/FileChoice.h"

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
    // boxes while it waits for the run) and, when the store's arrays were
    // shaped anew, `initFormulaCurvePoints` with the record count;
    // Disconnect forgets them again.
    void Connect(frame::CMainFrame& frame, std::function<void(int level)> initFormulaCurvePoints);
    void Disconnect();

    // "Model function file...": the user chooses a library, which is loaded
    // by its canonical path.
    void OnModelFunctionFile();
    // What the dialog is to offer now.
    // Starts at the library last sought and not bound, else at the bound
    // library, else in the program's folder, where the bundled model lies.
    FileChoice CurrentModelFileChoice() const;

    // The dialog; tests put a scripted choice here.
    FileChooser m_chooseModelFile = BrowseForExistingFile;
    // Compiles the programs again after the model's functions changed; the
    // wiring sets it (empty: nothing is compiled).
    std::function<void()> m_recompilePrograms;
    // Merges the project's additional time sets into the model's list of
    // extra output times before a run (empty: the list stays).
    std::function<void()> m_mergeAdditionalTimes;
    // Tells the windows beside the graphs that the store was emptied or the
    // model's functions and records changed (empty: only the graphs follow).
    std::function<void()> m_modelDataReset;

private:
    bool CanDeleteModelData() const;

    ModelHost& m_host;
    const UserArrays& m_arrays;
    frame::CMainFrame* m_frame = nullptr;
};
