#pragma once
// The open project as a file: its path and title, whether it was started,
// whether it is being closed, and the writer version of a project file being
// read together with the version this program's files require of a reader.
#include <array>
#include <cstdint>
#include <string>

#include "core/ProgramVersion.h"

class ProjectState {
public:
    // File name and extension of the project file, empty for a new project.
    const std::string& projectTitle() const { return m_projectTitle; }

    // While the open project is being closed, windows and documents that are
    // destroyed meanwhile skip their updates.
    bool projectClosing() const { return m_projectClosing != 0; }
    void setProjectClosing(bool closing) { m_projectClosing = closing ? 1 : 0; }

    // The version a reader must have to read the project files this program writes.
    const std::array<int32_t, 4>& requiredVersion() const { return m_requiredVersion; }

private:
    std::string m_projectPath; // the full path of the project file
    std::string m_projectTitle;
    int32_t m_projectModified = 0; // the project was started
    int32_t m_projectClosing = 0;
    // Writer version and build date of the project file being read.
    std::array<int32_t, 4> m_fileVersion = {};
    int32_t m_fileBuildDate = 0;
    std::array<int32_t, 4> m_requiredVersion = {kProgramVersion[0], kProgramVersion[1], kProgramVersion[2],
                                                kProgramVersion[3]};
};
