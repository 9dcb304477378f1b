#include "tools/walk/common/WalkSandbox.h"

#include "platform/SystemInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Projects of every kind the program meets: current and older versions,
// files of a model that differs, one without a model, and files it refuses.
const char* const kFixtureFolders[] = {CURVIDOR_WALK_PROJECT_FIXTURES, CURVIDOR_WALK_APP_FIXTURES};

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

WalkSandbox::WalkSandbox()
{
    std::string pattern = (fs::temp_directory_path() / "curvidor-walk-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    m_root = pattern + "/";
    for (const char* folder : {"program", "home", "config", "runtime", "projects", "data", "export"})
        fs::create_directories(m_root + folder);
    fs::permissions(m_root + "runtime", fs::perms::owner_all, fs::perm_options::replace);
    // The manuals of the Help menu lie beside the program.
    std::error_code error;
    fs::create_directory_symlink(platform::programFolder() + "/Documentation", m_root + "program/Documentation", error);
    ::setenv("HOME", (m_root + "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_root + "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (m_root + "runtime").c_str(), 1);
    InstallOpener();
    CopyFixtures();
    WriteDataFiles();
}

WalkSandbox::~WalkSandbox()
{
    if (m_keep || m_root.empty())
        return;
    std::error_code error;
    fs::remove_all(m_root, error);
}

bool WalkSandbox::InstallProgram(const std::string& folder)
{
    for (const char* file : {"Curvidor", "DriftOptions", "libDriftKernel.so"}) {
        const fs::path from = fs::path(folder) / file;
        const fs::path to = fs::path(m_root) / "program" / file;
        std::error_code error;
        // A link where the file system allows one: the sanitizer build's
        // program is large.
        fs::create_hard_link(from, to, error);
        if (error && !fs::copy_file(from, to, fs::copy_options::overwrite_existing, error))
            return false;
    }
    std::error_code error;
    fs::remove(m_root + "program/Documentation", error);
    fs::create_directory_symlink(fs::path(folder) / "Documentation", m_root + "program/Documentation", error);
    return !error;
}

// The desktop's real opener tries one viewer after another and fails or not
// depending on what this machine has and how fast it answers, so a seed
// would not meet the same windows twice; the stand-in answers at once, alike
// everywhere. It comes first on the PATH of this process and of the programs
// it starts.
void WalkSandbox::InstallOpener()
{
    std::error_code error;
    fs::create_directories(commandFolder(), error);
    const std::string opener = commandFolder() + "xdg-open";
    WriteFile(opener, "#!/bin/sh\necho \"$*\" >> \"" + m_root + "opened.txt\"\n");
    fs::permissions(opener, fs::perms::owner_all, fs::perm_options::replace, error);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (commandFolder() + ":" + (path && *path ? path : "/usr/bin:/bin")).c_str(), 1);
}

void WalkSandbox::CopyFixtures()
{
    for (const char* folder : kFixtureFolders) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".kpf")
                fs::copy_file(entry.path(), projectFolder() + entry.path().filename().string(),
                              fs::copy_options::overwrite_existing, error);
        }
    }
    // What a user may pick by mistake: a text file and a cut-off project
    // named as projects.
    WriteFile(projectFolder() + "notes.kpf", "Sample A, 300 K\nmeasured 2024-01-05\n");
    std::ifstream rich(std::string(CURVIDOR_WALK_PROJECT_FIXTURES) + "/rich-1.21.kpf", std::ios::binary);
    std::string head(4000, '\0');
    rich.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(rich.gcount()));
    WriteFile(projectFolder() + "cut-off.kpf", head);
}

void WalkSandbox::WriteDataFiles()
{
    WriteFile(dataFolder() + "columns.txt", "x\ty1\ty2\n0\t1\t2\n1\t2.5\t3\n2\t4\t1e-3\n3\t-1\t7\n4\t0.5\t0\n");
    WriteFile(dataFolder() + "commas.csv", "t,y\n0,1\n1e-6,0.5\n2e-6,0.25\n3e-6,0.125\n");
    WriteFile(dataFolder() + "garbage.txt", "this is no table\n1 2 three\n\n;;;\n");
    WriteFile(dataFolder() + "empty.txt", "");
}
