#include "app/InstanceStart.h"

#include "platform/FileFacts.h"

#include <cstdio>
#include <filesystem>

namespace {

// The project's absolute path, the links in it resolved; empty when the
// command line names no existing regular file.
std::string ProjectToHandOver(const CCommandLineInfo& commandLine)
{
    if (!commandLine.namesFile() || !platform::FileExists(commandLine.fileName))
        return {};
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::canonical(commandLine.fileName, failed);
    return failed ? std::string() : path.string();
}

} // namespace

InstanceStart StartInstance(const CCommandLineInfo& commandLine, const platform::HandOffEnvironment& environment,
                            int timeoutMs)
{
    InstanceStart start;
    if (commandLine.newInstance || commandLine.exitAfterStartup)
        return start;
    const std::optional<std::string> socketPath = platform::HandOffSocketPath(environment, "Curvidor");
    if (!socketPath)
        return start;
    const std::string project = ProjectToHandOver(commandLine);
    platform::HandOffStart handOff = platform::HandOffOrListen(*socketPath, project, timeoutMs);
    using Outcome = platform::HandOffStart::Outcome;
    switch (handOff.outcome) {
    case Outcome::Accepted: start.exitCode = 0; break;
    case Outcome::Refused:
        std::fprintf(stderr, "Curvidor: the running Curvidor did not take \"%s\"\n", project.c_str());
        start.exitCode = 1;
        break;
    // The running program took the connection but did not answer (it is
    // stopped or hung): the project opens here. The connection is closed, so
    // that program does not open it too once it answers again.
    case Outcome::NoAnswer:
        std::fprintf(stderr, "Curvidor: the running Curvidor did not answer in time; opening \"%s\" here\n",
                     project.c_str());
        break;
    // Nothing went over: this program runs on its own, as with --new-instance.
    case Outcome::NotAccepting:
        std::fprintf(stderr, "Curvidor: the running Curvidor took no connection in time; starting on its own\n");
        break;
    // The running program kept the project waiting too long or closed: it
    // opens here, as with --new-instance.
    case Outcome::NotOpened:
        std::fprintf(stderr, "Curvidor: the running Curvidor did not open \"%s\" in time; opening it here\n",
                     project.c_str());
        start.listener = std::move(handOff.listener);
        break;
    case Outcome::Listening: start.listener = std::move(handOff.listener); break;
    case Outcome::NotListening: break;
    }
    return start;
}
