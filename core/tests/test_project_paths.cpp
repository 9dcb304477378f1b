#include "core/project/ProjectPaths.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ProjectPaths, RelativeFormsClimbFromTheReferenceFolder)
{
    struct Case {
        const char* target;
        const char* reference;
        const char* form;
    };
    const Case cases[] = {
        {"/P/models/lib.so", "/P/sub/prog", "../models/lib.so"},
        {"/P/lib.so", "/P/prog", "lib.so"},
        {"/Program Files/x.so", "/Prog/prog", "../Program Files/x.so"}, // a shared name start is no folder
        {"/a/b/c/x.so", "/a/y/z/w/prog", "../../../b/c/x.so"},
        {"D:/x.dll", "C:/prog.exe", ""}, // no folder in common
        {"lib/x.so", "/P/prog", ""},     // not absolute
        {"x.so", "/P/prog", ""},
        {"/P/x.so", "prog", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelativePathForm(c.target, c.reference), c.form) << c.target << " from " << c.reference;
}

TEST(ProjectPaths, ResolvingTakesOutUpStepsWithTheirFolders)
{
    struct Case {
        const char* folder;
        const char* relative;
        bool resolves;
        const char* path;
    };
    const Case cases[] = {
        {"/a/b/", "../../c/x.so", true, "/c/x.so"},
        {"C:\\a\\b\\", "..\\..\\c\\x.dll", true, "C:/c/x.dll"}, // '\' reads as '/'
        {"/a/b/", "../../../c/x.so", true, "c/x.so"},           // above the first folder: the start is dropped
        {"/a/b/", "../../../../c/x.so", false, ""},             // no folder left to take out
        {"/a/b/", "./x/../y.so", true, "/a/b/./y.so"},          // "." stays
        {"/a/b/", "x..y/..", true, "/a/b/x..y/.."},             // dots without a following '/' stay
        {"/a/b/", "lib.so", true, "/a/b/lib.so"},
    };
    for (const Case& c : cases) {
        std::string resolved = "stale";
        EXPECT_EQ(ResolveRelativePath(c.folder, c.relative, resolved), c.resolves) << c.folder << c.relative;
        EXPECT_EQ(resolved, c.path) << c.folder << c.relative;
    }
}

TEST(ProjectPaths, ResolvingRefusesJoinsBeyondTheBuffer)
{
    const std::string folder = "/" + std::string(500, 'f') + "/";
    std::string resolved;
    EXPECT_TRUE(ResolveRelativePath(folder, std::string(kMaxResolvedPath - folder.size(), 'x'), resolved));
    EXPECT_EQ(resolved.size(), kMaxResolvedPath);
    EXPECT_FALSE(ResolveRelativePath(folder, std::string(kMaxResolvedPath - folder.size() + 1, 'x'), resolved));
    EXPECT_TRUE(resolved.empty());
}

TEST(ProjectPaths, AStoredLibraryIsLookedForInOrder)
{
    const StoredPath stored = StorePath("/old/bin/models/Drift.so", "/old/bin/Curvidor", "/old/projects/p.kpf");
    EXPECT_EQ(stored.fromProgram, "models/Drift.so");
    EXPECT_EQ(stored.fromProject, "../bin/models/Drift.so");
    EXPECT_EQ(
        StoredPathCandidates(stored, "/new/bin/", "/new/projects/"),
        (std::vector<std::string>{"/old/bin/models/Drift.so", "/new/bin/models/Drift.so", "/new/bin/models/Drift.so",
                                  "/new/bin/Drift.so", "/new/projects/Drift.so", "Drift.so"}));

    std::set<std::string> files = {"/new/projects/Drift.so", "Drift.so"};
    auto exists = [&](const std::string& path) { return files.count(path) > 0; };
    EXPECT_EQ(FindStoredPath(stored, "/new/bin/", "/new/projects/", exists), "/new/projects/Drift.so");
    files.clear();
    EXPECT_EQ(FindStoredPath(stored, "/new/bin/", "/new/projects/", exists), std::nullopt);

    const StoredPath windows = {"C:\\P\\models\\lib.dll", "models\\lib.dll", ""};
    EXPECT_EQ(StoredPathCandidates(windows, "/bin/", "/p/")[1], "/bin/models/lib.dll");
    EXPECT_EQ(StoredPathCandidates(windows, "/bin/", "/p/").back(), "lib.dll");
}

} // namespace
