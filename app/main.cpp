#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "app/InstanceStart.h"
#include "core/GraphApp.h"
#include "frame/ui/MainFrame.h"
#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    PrepareApplication();

    std::vector<std::string> arguments(argv + 1, argv + argc);
    const CCommandLineInfo commandLine = ParseCommandLine(arguments);
    // Unknown options change nothing, but a mistyped one must not pass unseen.
    for (const std::string& option : commandLine.unknownOptions)
        std::fprintf(stderr, "Curvidor: unknown option \"%s\" ignored\n", option.c_str());
    // A project for the Curvidor already running goes there, and this start ends.
    InstanceStart instance = StartInstance(commandLine, platform::HandOffEnvironmentOfProcess());
    if (instance.exitCode)
        return *instance.exitCode;

    auto app = std::make_unique<CGraphApp>();
    int exitCode = 0;
    {
        CCurvidorProgram program(*app);
        if (!program.InitInstance(platform::programPath(), commandLine, std::move(instance.listener)))
            return 1;
        if (commandLine.exitAfterStartup)
            QTimer::singleShot(0, program.mainFrame(), [&program] {
                // A check of the installation saves nothing: the save question is answered No.
                platform::MessageBoxHandler shown = platform::setMessageBoxHandler({});
                platform::setMessageBoxHandler([shown](const platform::MessageBoxRequest& request) {
                    if ((request.type & platform::mb::ButtonMask) == platform::mb::YesNoCancel)
                        return platform::answer::No;
                    return shown ? shown(request) : platform::defaultAnswer(request.type);
                });
                program.mainFrame()->close();
            });
        exitCode = QApplication::exec();
    }
    // The windows are gone; the application object ends its worker threads.
    app.reset();
    platform::setMessageBoxHandler({});
    return exitCode;
}
