#pragma once
// The application's commands of model data as text files: "Export model
// data to text files..." (32781, Ctrl+E) and "Import model data from text
// files..." (32784, Ctrl+I), over the active graph, the model host, the
// project's settings and its save and close.
#include "frame/ui/FileChoice.h"

#include <functional>

class AppSettings;
class CProjectCommands;
class CurveUpdates;
class ModelHost;
class ProjectState;

namespace frame {
class CCmdTarget;
class CMainFrame;
} // namespace frame

class CModelDataCommands {
public:
    CModelDataCommands(ModelHost& host, AppSettings& settings, ProjectState& project);

    void Register(frame::CCmdTarget& target);
    // The windows the commands work with; the project's save question and
    // close; the curve updates that compile the programs; what formulas and
    // formula windows do before the model's data go.
    void Connect(frame::CMainFrame& frame, CProjectCommands& projects, std::function<CurveUpdates*()> curveUpdates,
                 std::function<void(int level)> initFormulaCurvePoints);

    void OnExportModelData();
    void OnImportModelData();

    // The file and folder dialogs; tests answer in their place.
    FileChooser m_chooseSaveFile = BrowseForSaveFile;
    FileChooser m_chooseFile = BrowseForExistingFile;
    FileChooser m_chooseFolder = BrowseForFolder;

private:
    // Runs `chooser` for a file (or a `folder`) of model data, starting in
    // `offered`, else where model data dialogs start; what the user chose is
    // where the next one starts.
    std::optional<std::string> Choose(const FileChooser& chooser, const std::string& title, const std::string& name,
                                      const std::string& offered, bool folder, QWidget* owner);

    ModelHost& m_host;
    AppSettings& m_settings;
    ProjectState& m_project;
    frame::CMainFrame* m_frame = nullptr;
    CProjectCommands* m_projects = nullptr;
    std::function<CurveUpdates*()> m_curveUpdates;
    std::function<void(int level)> m_initFormulaCurvePoints;
};
