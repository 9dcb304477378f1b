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
