#include "core/project/ProjectLibraries.h"
#include "core/project/ProjectPaths.h"
#include "core/testing/TemporaryFolder.h"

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

// A model library or parameter editor that the stored forms no longer find
// is replaced by the file of its name beside the program only when that file
// lies in the program's folder and is of the project's model; the others of
// its name are looked for as before.
TEST(ProjectPaths, TheFileOfTheModelsNameBesideTheProgramStandsInOnlyForItsModel)
{
    struct Case {
        const char* name;
        std::vector<const char*> files; // made in the test's folder
        bool besideIsLink;              // bin/libM.so links to elsewhere/libM.so
        bool own;                       // what the identity test says of bin/libM.so
        const char* found;              // relative to the folder, "" for nothing
        bool standsIn;
    };
    const Case cases[] = {
        {"the stored path", {"old/libM.so", "bin/libM.so"}, false, true, "old/libM.so", false},
        {"the own model beside the program", {"bin/libM.so", "projects/libM.so"}, false, true, "bin/libM.so", true},
        {"another model beside the program",
         {"bin/libM.so", "projects/libM.so"},
         false,
         false,
         "projects/libM.so",
         false},
        {"another model and nothing else", {"bin/libM.so"}, false, false, "", false},
        {"a link out of the program's folder", {"elsewhere/libM.so"}, true, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        for (const char* file : c.files)
            folder.write(file, "library");
        const std::string bin = folder.path() + "bin/";
        std::filesystem::create_directories(bin);
        if (c.besideIsLink)
            std::filesystem::create_symlink(folder.path() + "elsewhere/libM.so", bin + "libM.so");
        const StoredPath stored{folder.path() + "old/libM.so", "", ""};
        std::vector<std::string> asked;
        const OwnModelTest own = [&](const std::string& canonical) {
            asked.push_back(canonical);
            return c.own;
        };
        bool standsIn = true;
        const std::optional<FoundFile> found = FindModelFile(stored, bin, folder.path() + "projects/", own, standsIn);
        EXPECT_EQ(found ? found->path : "", *c.found ? folder.path() + c.found : "");
        EXPECT_EQ(standsIn, c.standsIn);
        // Only a file in the program's folder is asked about (it may be loaded to tell).
        for (const std::string& path : asked)
            EXPECT_EQ(path, std::filesystem::canonical(bin + "libM.so").string());
        EXPECT_EQ(OwnFileBesideProgram(stored, bin, own).has_value(), c.own && !c.besideIsLink);
    }
}

} // namespace
