// simulate --model PATH [--final T] [--threads N] [--set NAME=VALUE]...
// Binds the model at PATH with the program's host, applies its default
// configuration, sets parameters by name, runs the simulation to the final
// time and prints the number of stored points, the nodes of the last point
// and the seconds the run took. A failed load or run exits with status 1
// after the model's message.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ModelDriver.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"

namespace {

struct Options {
    std::string model;
    std::string finalTime;
    std::vector<std::pair<std::string, std::string>> settings;
};

int Usage()
{
    std::fputs("usage: simulate --model PATH [--final T] [--threads N] [--set NAME=VALUE]...\n", stderr);
    return 2;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (option == "--model") {
            options.model = value;
        } else if (option == "--final") {
            options.finalTime = value;
        } else if (option == "--threads") {
            options.settings.emplace_back("nThreads", value);
        } else if (option == "--set") {
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0)
                return false;
            options.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else {
            return false;
        }
    }
    return !options.model.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return Usage();
    bool failed = false;
    platform::setMessageBoxHandler([&failed](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        failed = failed || (request.type & platform::mb::IconMask) == platform::mb::IconStop;
        return platform::defaultAnswer(request.type);
    });

    UserArrays arrays; // the built-in model arrays the host keeps current
    auto host = std::make_unique<ModelHost>(arrays);
    if (host->LoadModelLibrary(options.model) != 1)
        return 1;
    HOSTSERVICES& services = host->model().services;
    if (!options.finalTime.empty() && !benchdriver::ParseNumber(options.finalTime, services.tFinal))
        return Usage();
    for (const auto& [name, value] : options.settings)
        if (!benchdriver::SetParameter(host->model(), name, value))
            return 1;

    host->setEditorCalled(true); // the parameters are set here, not in the editor
    const auto start = std::chrono::steady_clock::now();
    host->StartStopSimulation(false, false);
    host->WaitForSimulation();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (services.statusText && *services.statusText)
        std::fprintf(stderr, "%s\n", services.statusText);
    if (host->simulationExitCode() != 0 || failed)
        return 1;
    std::printf("points: %d\nnodes: %d\nseconds: %s\n", services.nTimes, benchdriver::LastNodeCount(*host),
                platform::formatText("%.3f", {seconds.count()}).c_str());
    return 0;
}
