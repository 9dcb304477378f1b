/*
 * Remembers approved libraries by path together with an identity of the file, so a file replaced
 * or modified after approval usually counts as unapproved again.
 */
#include "core/LibraryApprovals.h"

#include <sys/stat.h>

bool InsideFolder(const std::string& path, const std::string& folder)
{
    // A pure text comparison, so both paths must be canonical. The closing slash keeps "/opt/lib/"
    // from matching "/opt/library/x".
    return !folder.empty() && folder.back() == '/' && path.size() > folder.size() &&
        path.compare(0, folder.size(), folder) == 0;
}

std::optional<std::string> LibraryFileIdentity(const std::string& canonicalPath)
{
    struct stat status { };
    if (::stat(canonicalPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Device 2, inode 77, 4096 bytes, changed at 100 s and 5 ns give "2:77:4096:100.5".
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" + std::to_string(status.st_size) +
        ":" + std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

std::vector<std::string> LibraryApprovals::Unapproved(const std::vector<std::string>& canonicalPaths) const
{
    std::vector<std::string> unapproved;
    for (const std::string& path : canonicalPaths) {
        const std::optional<std::string> identity = LibraryFileIdentity(path);
        // A file that is missing or not regular has no identity and is reported as unapproved.
        if (!identity || m_store.approvedIdentity(path) != *identity)
            unapproved.push_back(path);
    }
    return unapproved;
}

void LibraryApprovals::Approve(const std::vector<std::string>& canonicalPaths)
{
    for (const std::string& path : canonicalPaths)
        if (const std::optional<std::string> identity = LibraryFileIdentity(path))
            m_store.setApprovedIdentity(path, *identity);
}
