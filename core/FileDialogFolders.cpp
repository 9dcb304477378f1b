/*
 * Chooses the folder a file dialog opens in: the first candidate that is not empty and passes the
 * writable check. The check and the home and temporary folders come from functions given to the
 * constructor, and the default constructor supplies the real ones. The last chosen folders are
 * held in memory, one per file kind.
 */
#include "core/FileDialogFolders.h"

#include "core/project/ProjectPaths.h"
#include "platform/FileFacts.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME falls through to the user's password entry.
    if (home && home[0] == '/')
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

std::string TemporaryFolder()
{
    std::error_code error;
    // The error_code overload reports a failure here instead of throwing.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : folder.string();
}

} // namespace

FileDialogFolders::FileDialogFolders()
    : FileDialogFolders(platform::WritableFolder, HomeFolder, TemporaryFolder)
{
}

FileDialogFolders::FileDialogFolders(FolderCheck writable, FolderSource home, FolderSource temporary)
    : m_writable(std::move(writable))
    , m_home(std::move(home))
    , m_temporary(std::move(temporary))
{
}

std::string FileDialogFolders::StartFolder(FileKind kind, const std::string& projectPath) const
{
    const std::string candidates[] = {FolderOf(projectPath), m_lastFolders[static_cast<size_t>(kind)], m_home(),
                                      m_temporary()};
    for (const std::string& folder : candidates) {
        if (!folder.empty() && m_writable(folder))
            return folder;
    }
    return {};
}

void FileDialogFolders::RememberFile(FileKind kind, const std::string& path)
{
    RememberFolder(kind, FolderOf(path));
}

void FileDialogFolders::RememberFolder(FileKind kind, const std::string& folder)
{
    // An empty folder leaves the earlier choice in place.
    if (!folder.empty())
        m_lastFolders[static_cast<size_t>(kind)] = folder;
}
