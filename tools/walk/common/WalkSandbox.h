#pragma once
// The folders a walk works in, made fresh under the temporary folder and
// removed afterwards: the program's own settings files, the user's home and
// configuration (recent files, approved libraries), and the projects and data
// files that the file dialogs offer. Nothing of the user's own or of the
// build's is written.
#include <string>
#include <vector>

class WalkSandbox {
public:
    // Makes the folders, copies the fixture projects in, points HOME and
    // XDG_CONFIG_HOME at the sandbox and puts commandFolder() first on PATH;
    // call before the QApplication exists.
    WalkSandbox();
    ~WalkSandbox();
    WalkSandbox(const WalkSandbox&) = delete;
    WalkSandbox& operator=(const WalkSandbox&) = delete;

    bool ready() const { return !m_root.empty(); }
    // Keeps the folder after the walk (for a look at what it saved).
    void Keep() { m_keep = true; }
    const std::string& root() const { return m_root; }

    // The path the program is started as: its settings files go beside it.
    std::string programPath() const { return m_root + "program/Curvidor"; }
    // Puts the program of the build folder `folder` at programPath(), with
    // its editor, its model and its manuals beside it, for a walk that
    // starts the program as a process of its own; false when a file is
    // missing.
    bool InstallProgram(const std::string& folder);
    // Commands put before the system's on the PATH: `xdg-open`,
    // which opens nothing and notes what it was asked in opened.txt.
    std::string commandFolder() const { return m_root + "commands/"; }
    // Projects to open (fixtures, the rich projects, what the walk saved)
    // and the folder where the walk saves.
    std::string projectFolder() const { return m_root + "projects/"; }
    // Text files for the imports, good and bad, and where exports go.
    std::string dataFolder() const { return m_root + "data/"; }
    std::string exportFolder() const { return m_root + "export/"; }

private:
    void InstallOpener();
    void CopyFixtures();
    void WriteDataFiles();

    std::string m_root;
    bool m_keep = false;
};
