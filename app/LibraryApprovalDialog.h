#pragma once
// The user's approvals of libraries outside the program's folder, kept in
// the user's settings, and the question that asks for new ones.
#include <string>
#include <vector>

#include "core/LibraryApprovals.h"

class QWidget;

// Approvals in the user's settings, under "Approved libraries".
class SettingsApprovalStore : public ApprovalStore {
public:
    std::string approvedIdentity(const std::string& canonicalPath) const override;
    void setApprovedIdentity(const std::string& canonicalPath, const std::string& identity) override;
};

// True when every path is approved already or the user approves the rest.
bool ApproveLibraries(const std::vector<std::string>& canonicalPaths, QWidget* owner);

// Whether the libraries at these canonical paths may be loaded: those inside
// `programFolder` (ending with '/') may, the others once approved; with
// `ask` the user is asked about those not approved yet.
bool LibrariesMayLoad(const std::vector<std::string>& canonicalPaths, const std::string& programFolder, bool ask,
                      QWidget* owner);
