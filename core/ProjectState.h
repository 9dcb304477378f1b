#pragma once
// The open project as a file: its path and title, whether it was started,
// whether it is being closed, and the writer version of a project file being
// read together with the version this program's files require of a reader,
// and where the file dialogs open.
#include <array>
#include <cstdint>
#include <string>

#include "core/FileDialogFolders.h"
#include "core/ProgramVersion.h"

class ProjectState {
public:
    // File name and extension of the project file, empty for a new project.
    const std::string& projectTitle() const { return m_projectTitle; }
    // The full path of the project file, empty for a project never saved.
    const std::string& projectPath() const { return m_projectPath; }
    // Takes `path` as the project's file; its title is the file name. Its
    // folder is where project file dialogs start later, also once the
    // project is closed.
    void setProjectPath(const std::string& path)
    {
        m_projectPath = path;
        m_projectTitle = path.substr(path.find_last_of('/') + 1);
        m_dialogFolders.RememberFile(FileKind::Project, path);
    }

    // The project was started (New, a load, an import of model data): it is
    // not empty even without windows or data.
    bool projectModified() const { return m_projectModified != 0; }
    void setProjectModified(bool modified) { m_projectModified = modified ? 1 : 0; }

    // The outcome of the last save question or project file dialog: 1 OK,
    // 2 Cancel, 6 Yes, 7 No. Callers that closed the project read it.
    int32_t lastAnswer() const { return m_lastAnswer; }
    void setLastAnswer(int32_t answer) { m_lastAnswer = answer; }

    // While the open project is being closed, windows and documents that are
    // destroyed meanwhile skip their updates.
    bool projectClosing() const { return m_projectClosing != 0; }
    void setProjectClosing(bool closing) { m_projectClosing = closing ? 1 : 0; }

    // The folders the file dialogs of saving, exporting and importing start
    // in, and the folder last chosen for each kind of file; they outlive
    // the project.
    FileDialogFolders& dialogFolders() { return m_dialogFolders; }
    // The folder a dialog for files of `kind` starts in.
    std::string StartFolder(FileKind kind) const { return m_dialogFolders.StartFolder(kind, m_projectPath); }

    // The version a reader must have to read the project files this program writes.
    const std::array<int32_t, 4>& requiredVersion() const { return m_requiredVersion; }

private:
    std::string m_projectPath; // the full path of the project file
    std::string m_projectTitle;
    int32_t m_projectModified = 0; // the project was started
    int32_t m_projectClosing = 0;
    int32_t m_lastAnswer = 0;
    FileDialogFolders m_dialogFolders;
    std::array<int32_t, 4> m_requiredVersion = {kProgramVersion[0], kProgramVersion[1], kProgramVersion[2],
                                                kProgramVersion[3]};
};
