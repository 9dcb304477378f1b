/*
 * Picks the place of the settings files and replaces them as whole files. SettingsFolder chooses a
 * folder, SettingsFilePath joins it with a name and extension, and ReplaceFileContents swaps in
 * the new bytes. Nothing is remembered between calls, so each answer follows the environment and
 * the disk at that moment.
 */
#include "core/SettingsFiles.h"

#include "platform/FileFacts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::string UserSettingsFolder(std::string_view applicationName)
{
    std::string base;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is valid; a relative one is ignored.
    if (configHome && configHome[0] == '/') {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        // Without a usable HOME the result is ./.config, relative to the working directory.
        base = std::string(home && home[0] ? home : ".") + "/.config";
    }
    if (base.back() != '/')
        base += '/';
    return base + std::string(applicationName) + "/";
}

std::string SettingsFolder(const platform::ProgramLocation& program)
{
    // access() fails on an empty path, which would send the files to the user's folder.
    const std::string folder = program.folder.empty() ? std::string("./") : program.folder;
    if (access(folder.c_str(), W_OK) == 0)
        return folder;
    return UserSettingsFolder(program.applicationName);
}

std::string SettingsFilePath(const std::string& folder, const platform::ProgramLocation& program,
                             std::string_view extension)
{
    // `folder` must end in '/', as the parts are joined unchanged.
    const std::string byApplication = folder + program.applicationName + std::string(extension);
    if (platform::FileExists(byApplication))
        return byApplication;
    if (program.fileName != program.applicationName) {
        const std::string byProgram = folder + program.fileName + std::string(extension);
        if (platform::FileExists(byProgram))
            return byProgram;
    }
    return byApplication;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    const fs::path target(path);
    // A rename needs write permission on the folder only, so without this test it would replace a
    // read-only file.
    if (fs::exists(target, error) && access(path.c_str(), W_OK) != 0)
        return false;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);

    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only now; test the stream after it.
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}
