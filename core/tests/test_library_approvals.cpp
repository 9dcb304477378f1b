/*
 * Checks that LibraryApprovals ties an approval to the file found at a path and not to the path
 * alone. An in-memory store keeps one identity for each path, while the test approves one of two
 * files, replaces it and finally asks about a file that does not exist.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "core/LibraryApprovals.h"
#include "core/testing/TemporaryFolder.h"

namespace {

class MemoryApprovals : public ApprovalStore {
public:
    std::string approvedIdentity(const std::string& path) const override
    {
        const auto found = identities.find(path);
        // An empty identity stands for a path that was never approved.
        return found == identities.end() ? std::string() : found->second;
    }
    void setApprovedIdentity(const std::string& path, const std::string& identity) override
    {
        identities[path] = identity;
    }
    std::map<std::string, std::string> identities;
};

TEST(LibraryApprovals, AnApprovalHoldsForTheFileAsItWasApproved)
{
    TemporaryFolder folder;
    const std::string first = folder.write("libfirst.so", "one");
    const std::string second = folder.write("libsecond.so", "two");
    MemoryApprovals store;
    LibraryApprovals approvals(store);
    EXPECT_EQ(approvals.Unapproved({first, second}), (std::vector<std::string>{first, second}));

    approvals.Approve({first});
    EXPECT_EQ(approvals.Unapproved({first, second}), std::vector<std::string>{second});

    // The same path with another file asks again.
    std::filesystem::remove(first);
    // The content grows from 3 to 20 bytes, so the replacement differs in size even if both files
    // get the same time stamp.
    folder.write("libfirst.so", "a longer replacement");
    EXPECT_EQ(approvals.Unapproved({first}), std::vector<std::string>{first});
    // A file that is gone is never approved.
    EXPECT_EQ(approvals.Unapproved({folder.path() + "libnone.so"}),
              std::vector<std::string>{folder.path() + "libnone.so"});
}

} // namespace
