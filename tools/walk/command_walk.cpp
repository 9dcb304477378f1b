// command_walk: a seeded random walk through the real program in this
// process. It starts Curvidor as main() does, in a sandbox of its own, and
// works its menus, dialogs, windows, graphs and files as a user would, one
// logged action at a time, then closes it. A sanitizer report, a crash, a
// step without an answer for 30 s or a dialog that cannot be closed fail it
// (exit code other than 0) with the seed and the last actions.
#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "core/FormulaProject.h"
#include "core/GraphApp.h"
#include "core/ModelHost.h"
#include "frame/testing/TestFont.h"
#include "frame/ui/MainFrame.h"
#include "platform/MessageBox.h"
#include "tools/walk/CommandWalk.h"
#include "tools/walk/QtMessages.h"
#include "tools/walk/RichProjects.h"
#include "tools/walk/Settling.h"
#include "tools/walk/Watchdog.h"
#include "tools/walk/common/WalkLog.h"
#include "tools/walk/common/WalkOptions.h"
#include "tools/walk/common/WalkRandom.h"
#include "tools/walk/common/WalkSandbox.h"
#include "tools/walk/oracle/Oracle.h"

#include <QApplication>
#include <QFont>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

const char kUsage[] = "usage: command_walk [--seed N] [--actions N] [--log FILE] [--keep] [--oracle off]\n"
                      "  --seed N     the walk's seed (default 1); the same seed walks the same way\n"
                      "  --actions N  how many actions to take before closing the program (default 300)\n"
                      "  --log FILE   write each action to FILE instead of standard error\n"
                      "  --keep       keep the sandbox folder (its path is printed)\n"
                      "  --oracle off compare nothing the windows show with a fresh look\n";

} // namespace

int main(int argc, char* argv[])
{
    bool withOracle = true;
    const std::optional<WalkOptions> options = ParseWalkOptions(
        argc, argv, "command_walk", kUsage, [&withOracle](const std::string& option, const char* value) {
            if (option != "--oracle" || (std::string(value) != "on" && std::string(value) != "off"))
                return false;
            withOracle = std::string(value) == "on";
            return true;
        });
    if (!options)
        return 2;
    // Without a display unless one is asked for.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WalkSandbox sandbox;
    if (!sandbox.ready()) {
        std::fprintf(stderr, "command_walk: cannot make a folder under the temporary folder\n");
        return 2;
    }
    if (options->keepSandbox) {
        sandbox.Keep();
        std::fprintf(stderr, "command_walk: sandbox %s\n", sandbox.root().c_str());
    }

    QApplication application(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(sandbox.root() + "config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(sandbox.root() + "config"));
    PrepareApplication();
    // Letters alike on every machine, so that a seed meets the same layouts.
    QApplication::setFont(QFont(AddTestFont(QStringLiteral("Curvidor Walk Letters"), {}), 9));

    WalkLog log("command_walk", options->seed, options->logPath);
    log.ShortenFolder(sandbox.root());
    log.ReportFatalErrors();
    QtMessagesToLog qtMessages(log);
    log.Note("command walk: seed " + std::to_string(options->seed) + ", " + std::to_string(options->actions) +
             " actions");
    WalkRandom random(options->seed);
    Watchdog watchdog(log, std::chrono::seconds(30));

    auto app = std::make_unique<CGraphApp>();
    int exitCode = 0;
    {
        CCurvidorProgram program(*app);
        if (!program.InitInstance(sandbox.programPath(), CCommandLineInfo{})) {
            log.ReportFailure("the program did not start");
            return 1;
        }
        if (std::string error = MakeRichProjects(*app, program, sandbox.projectFolder()); !error.empty()) {
            log.ReportFailure(("the rich projects could not be made: " + error).c_str());
            return 1;
        }
        WalkContext context{*program.mainFrame(), random, log, sandbox, {}, 0, {}};
        std::optional<oracle::Oracle> oracle;
        if (withOracle)
            oracle.emplace(
                oracle::OracleParts{*app, program, *program.mainFrame()},
                [&log](const std::string& text) { log.Note(text); }, sandbox.projectFolder() + "oracle-round-trip.kpf");
        Settling settling(*program.mainFrame(), [&app] {
            return app->host().simulationRunning() || app->host().fitRunning() || app->formulas().calculationRunning();
        });
        CommandWalk walk(context, watchdog, settling, options->actions, oracle ? &*oracle : nullptr);
        walk.Start();
        exitCode = QApplication::exec();
        if (exitCode == 0 && walk.failed())
            exitCode = 1;
    }
    app.reset();
    platform::setMessageBoxHandler({});
    std::fprintf(stderr, "command walk: seed %llu, %d actions, %s\n", static_cast<unsigned long long>(options->seed),
                 log.actions(), exitCode == 0 ? "passed" : "FAILED");
    return exitCode;
}
