// window_walk: a seeded random walk through the real program, driven through
// an X server as a user's keyboard and mouse drive it. It starts a virtual X
// server (Xvfb) of its own and the program (Curvidor of its build folder) in
// a sandbox with a project whose formulas follow the time (made by the play
// probe), learns where the program's widgets are from the widget map the
// program is given to load, and sends keys and clicks through the server's
// test extension, one logged action at a time; then it closes the program. A
// crash, a sanitizer's report, a program that does not answer for 30 s or
// takes no key or click in for 30 s fail it (exit code 1) with the seed and
// the last actions; where no X server can be started it says so and ends
// with exit code 77 (skipped).
#include "platform/SystemInfo.h"
#include "tools/walk/common/WalkLog.h"
#include "tools/walk/common/WalkOptions.h"
#include "tools/walk/common/WalkRandom.h"
#include "tools/walk/common/WalkSandbox.h"
#include "tools/walk/window/MapChannel.h"
#include "tools/walk/window/OutputWatch.h"
#include "tools/walk/window/ProgramRun.h"
#include "tools/walk/window/WindowWalk.h"
#include "tools/walk/x11/XInput.h"
#include "tools/walk/x11/XServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kSkipped = 77;

const char kUsage[] =
    "usage: window_walk [--seed N] [--actions N] [--log FILE] [--keep] [--program-folder DIR] [--displays A-B]\n"
    "  --seed N            the walk's seed (default 1); the same seed makes the same choices\n"
    "  --actions N         how many actions to take before closing the program (default 300)\n"
    "  --log FILE          write each action to FILE instead of standard error\n"
    "  --keep              keep the sandbox folder (its path is printed)\n"
    "  --program-folder D  the build folder of the program to walk (default: this one's)\n"
    "  --displays A-B      start the X server on the first free display from :A to :B\n"
    "                      (default: $WINDOW_WALK_DISPLAYS, else any free display)\n";

// The options of this walk's own.
struct WindowOptions {
    std::string programFolder = platform::programFolder();
    std::optional<std::pair<int, int>> displays;
};

std::optional<std::pair<int, int>> ParseRange(const char* text)
{
    int first = 0, last = 0;
    if (!text || std::sscanf(text, "%d-%d", &first, &last) != 2 || first < 0 || last < first)
        return std::nullopt;
    return std::make_pair(first, last);
}

// What the program is started with beside the walk's own environment (the
// sandbox's home and configuration folders, its commands first on PATH).
std::vector<std::string> ProgramEnvironment(const XServer& server, const MapChannel& channel)
{
    const auto withOption = [](const char* name, const char* option) {
        const char* given = std::getenv(name);
        return std::string(name) + "=" + (given && *given ? std::string(given) + ":" : std::string()) + option;
    };
    return {
        "DISPLAY=" + server.name(),
        "QT_QPA_PLATFORM=xcb",
        // The widget map, a Qt plug-in of the walk's build.
        "QT_PLUGIN_PATH=" + platform::programFolder() + "/walk-plugins",
        "QT_QPA_GENERIC_PLUGINS=widgetmap:" + channel.path(),
        // No desktop session of the user's.
        "SESSION_MANAGER",
        "DBUS_SESSION_BUS_ADDRESS",
        // A hang's signal prints the stack of the window thread.
        withOption("ASAN_OPTIONS", "handle_abort=1"),
        withOption("UBSAN_OPTIONS", "print_stacktrace=1"),
    };
}

// The project the program opens at its start: one whose formulas follow the
// time (tools/walk/PlayingProject.h), made by the play probe of the walk's
// build into the sandbox. Empty, with what the probe wrote, when it could not
// be made.
std::string MakePlayingProject(const WalkSandbox& sandbox)
{
    const std::string path = sandbox.projectFolder() + "playing.kpf";
    std::mutex written;
    std::string output;
    const std::string model = std::filesystem::path(sandbox.programPath()).parent_path() / "libDriftKernel.so";
    ProgramRun maker(platform::programFolder() + "/play_probe", {"--save", path, "--model", model}, {},
                     [&written, &output](const std::string& line) {
                         const std::lock_guard<std::mutex> hold(written);
                         output += line + "\n";
                     });
    for (int waited = 0; maker.started() && !maker.Ended() && waited < 3000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    maker.End();
    if (maker.EndedCleanly() && std::filesystem::exists(path))
        return path;
    std::fprintf(stderr, "window_walk: the play probe did not make %s:\n%s", path.c_str(), output.c_str());
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    WindowOptions window;
    if (const char* displays = std::getenv("WINDOW_WALK_DISPLAYS"); displays && *displays)
        window.displays = ParseRange(displays);
    const std::optional<WalkOptions> options =
        ParseWalkOptions(argc, argv, "window_walk", kUsage, [&window](const std::string& option, const char* value) {
            if (option == "--program-folder")
                window.programFolder = value;
            else if (option == "--displays" && ParseRange(value))
                window.displays = ParseRange(value);
            else
                return false;
            return true;
        });
    if (!options)
        return 2;
    if (!std::filesystem::exists(platform::programFolder() + "/walk-plugins/generic")) {
        std::fprintf(stderr, "window_walk: the widget map is not built (target widgetmap)\n");
        return 2;
    }
    XServer server(window.displays);
    if (!server.started()) {
        std::fprintf(stderr, "window_walk: skipped, no X server can be started here: %s\n", server.error().c_str());
        return kSkipped;
    }
    XInput input(server.name());
    if (!input.connected()) {
        std::fprintf(stderr, "window_walk: skipped, the X server %s offers no test extension\n", server.name().c_str());
        return kSkipped;
    }
    WalkSandbox sandbox;
    if (!sandbox.ready() || !sandbox.InstallProgram(window.programFolder)) {
        std::fprintf(stderr, "window_walk: cannot put the program of %s into a sandbox under the temporary folder\n",
                     window.programFolder.c_str());
        return 2;
    }
    if (options->keepSandbox) {
        sandbox.Keep();
        std::fprintf(stderr, "window_walk: sandbox %s\n", sandbox.root().c_str());
    }
    MapChannel channel(sandbox.root() + "widget-map");
    if (!channel.listening()) {
        std::fprintf(stderr, "window_walk: cannot listen on %s\n", channel.path().c_str());
        return 2;
    }

    const std::string playing = MakePlayingProject(sandbox);
    if (playing.empty())
        return 2;

    WalkLog log("window_walk", options->seed, options->logPath);
    log.ShortenFolder(sandbox.root());
    log.ReportFatalErrors();
    log.Note("window walk: seed " + std::to_string(options->seed) + ", " + std::to_string(options->actions) +
             " actions, X server " + server.name() + ", opening " + std::filesystem::path(playing).filename().string() +
             ", a project whose formulas follow the time");
    WalkRandom random(options->seed);
    std::string fault;
    {
        OutputWatch output;
        ProgramRun program(sandbox.programPath(), {playing}, ProgramEnvironment(server, channel),
                           [&output](const std::string& line) { output.Line(line); });
        if (!program.started()) {
            std::fprintf(stderr, "window_walk: cannot start %s\n", sandbox.programPath().c_str());
            return 2;
        }
        ScreenContext context{input, random, log, sandbox, {}, {}, {}, {}, 0, {}};
        WindowWalk walk(context, program, channel, output, options->actions);
        fault = walk.Run();
        // What the program still writes comes before the report.
        program.End();
    }
    if (!fault.empty())
        log.ReportFailure(fault.c_str());
    std::fprintf(stderr, "window walk: seed %llu, %d actions, %s\n", static_cast<unsigned long long>(options->seed),
                 log.actions(), fault.empty() ? "passed" : "FAILED");
    return fault.empty() ? 0 : 1;
}
