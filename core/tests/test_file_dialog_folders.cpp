// Where the dialogs that save, export and import files open: the project's
// folder, the folder last chosen for that kind of file, the home folder, and
// only folders the user can write.
#include "core/FileDialogFolders.h"

#include "core/testing/ScopedHome.h"
#include "core/testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A file system where only the folders listed can be written.
FileDialogFolders FoldersWritableIn(std::set<std::string> writable, std::string home = "/home/user")
{
    return FileDialogFolders([writable](const std::string& folder) { return writable.count(folder) != 0; },
                             [home] { return home; }, [] { return std::string("/tmp"); });
}

TEST(FileDialogFolders, StartInTheFirstWritableOfProjectLastAndHomeFolder)
{
    struct Case {
        const char* what;
        std::string projectPath;
        std::string lastFile; // chosen before in a dialog of the same kind, or none
        std::set<std::string> writable;
        std::string start;
    };
    const Case cases[] = {
        {"a saved project",
         "/data/run/p.kpf",
         "/data/other/q.kpf",
         {"/data/run/", "/data/other/", "/home/user"},
         "/data/run/"},
        {"a new project, after a choice", "", "/data/other/q.kpf", {"/data/other/", "/home/user"}, "/data/other/"},
        {"a new project, nothing chosen yet", "", "", {"/home/user"}, "/home/user"},
        {"a project in a folder the user cannot write",
         "/opt/curvidor/p.kpf",
         "/data/other/q.kpf",
         {"/data/other/", "/home/user"},
         "/data/other/"},
        {"a last folder since removed or made read-only", "", "/data/gone/q.kpf", {"/home/user"}, "/home/user"},
        {"no folder of the user's own can be written", "/opt/curvidor/p.kpf", "", {"/tmp"}, "/tmp"},
        {"nothing can be written", "/opt/curvidor/p.kpf", "", {}, ""},
    };
    for (const Case& c : cases) {
        FileDialogFolders folders = FoldersWritableIn(c.writable);
        if (!c.lastFile.empty())
            folders.RememberFile(FileKind::Project, c.lastFile);
        EXPECT_EQ(folders.StartFolder(FileKind::Project, c.projectPath), c.start) << c.what;
    }
}

TEST(FileDialogFolders, RememberTheLastFolderOfEachKindApart)
{
    FileDialogFolders folders = FoldersWritableIn({"/data/a/", "/data/b", "/data/c/", "/home/user"});
    folders.RememberFile(FileKind::ModelData, "/data/a/ft.txt");
    folders.RememberFolder(FileKind::CurveData, "/data/b");
    EXPECT_EQ(folders.StartFolder(FileKind::ModelData, ""), "/data/a/");
    EXPECT_EQ(folders.StartFolder(FileKind::CurveData, ""), "/data/b");
    EXPECT_EQ(folders.StartFolder(FileKind::ArrayData, ""), "/home/user");
    EXPECT_EQ(folders.StartFolder(FileKind::Project, ""), "/home/user");
    // A later choice replaces the earlier one; a choice without a folder keeps it.
    folders.RememberFile(FileKind::ModelData, "/data/c/x.txt");
    folders.RememberFile(FileKind::ModelData, "bare.txt");
    EXPECT_EQ(folders.StartFolder(FileKind::ModelData, ""), "/data/c/");
}

// The real file system: the home folder is $HOME's, and a folder that does
// not exist is passed over.
TEST(FileDialogFolders, TheRealHomeFolderIsTakenWhenTheProjectFolderIsGone)
{
    TemporaryFolder home;
    ScopedHome scopedHome(home.path());
    FileDialogFolders folders;
    EXPECT_EQ(folders.StartFolder(FileKind::Project, home.path() + "gone/p.kpf"), home.path());
    EXPECT_EQ(folders.StartFolder(FileKind::Project, home.path() + "p.kpf"), home.path());
}

} // namespace
