#pragma once
// Which libraries outside the program's folder the user agreed to load. A
// project names the libraries it needs, and loading one runs its code, so a
// library the user has not agreed to is not loaded. An approval holds for a
// canonical path and the file found there: a file replaced since asks
// again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whether `path` lies inside `folder` (a folder path ending with '/'); the
// libraries of the program's own folder load without approval.
bool InsideFolder(const std::string& path, const std::string& folder);

// What tells a file at a path apart from another one put there later.
std::optional<std::string> LibraryFileIdentity(const std::string& canonicalPath);

// Where approvals are kept (the user's settings).
class ApprovalStore {
public:
    virtual ~ApprovalStore() = default;
    // The identity approved for `canonicalPath`, empty when none.
    virtual std::string approvedIdentity(const std::string& canonicalPath) const = 0;
    virtual void setApprovedIdentity(const std::string& canonicalPath, const std::string& identity) = 0;
};

class LibraryApprovals {
public:
    explicit LibraryApprovals(ApprovalStore& store)
        : m_store(store)
    {
    }

    // The paths whose file was not approved as it is now.
    std::vector<std::string> Unapproved(const std::vector<std::string>& canonicalPaths) const;
    // The user agreed to the files at these paths as they are now.
    void Approve(const std::vector<std::string>& canonicalPaths);

private:
    ApprovalStore& m_store;
};
