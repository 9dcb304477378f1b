// simulate --model PATH [--final T] [--threads N] [--set NAME=VALUE]...
// Binds the model at PATH with the program's host, applies its default
// configuration, sets parameters by name, runs the simulation to the final
// time and prints the number of stored points, the nodes of the last point
// and the seconds the run took. A failed load or run exits with status 1
// after the model's message.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/GraphApp.h"
#include "core/NoCase.h"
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

bool ParseNumber(const std::string& text, double& value)
{
    return !text.empty() && platform::parseDouble(text, value) == text.size() && std::isfinite(value);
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

PARMDESCRIPTOR* FindParameter(MODELRECORD& model, const std::string& name)
{
    for (int r = 0; r < std::min<int>(model.nRecords, kModelRecordCount); ++r) {
        LAYERRECORD& record = model.records[r];
        for (int i = 0; i < std::clamp<int>(record.nParams, 0, kMaxParameters); ++i)
            if (record.params[i].name && EqualNoCase(record.params[i].name, name))
                return &record.params[i];
    }
    return nullptr;
}

// Sets a number or text parameter; false with a message when it cannot.
bool SetParameter(MODELRECORD& model, const std::string& name, const std::string& text)
{
    PARMDESCRIPTOR* parameter = FindParameter(model, name);
    if (!parameter || !parameter->value) {
        std::fprintf(stderr, "simulate: the model has no parameter \"%s\"\n", name.c_str());
        return false;
    }
    const int type = std::abs(parameter->type);
    double number = 0.0;
    if (type == PARM_TEXT) {
        const size_t length = std::min(text.size(), size_t(kParameterTextSize - 1));
        std::memcpy(parameter->value, text.data(), length);
        static_cast<char*>(parameter->value)[length] = '\0';
        return true;
    }
    if ((type != PARM_DOUBLE && type != PARM_INT) || !ParseNumber(text, number) ||
        (type == PARM_INT && (number != std::floor(number) || std::fabs(number) > INT32_MAX))) {
        std::fprintf(stderr, "simulate: \"%s\" is no value for parameter \"%s\"\n", text.c_str(), name.c_str());
        return false;
    }
    if (type == PARM_DOUBLE)
        *static_cast<double*>(parameter->value) = number;
    else
        *static_cast<int32_t*>(parameter->value) = static_cast<int32_t>(number);
    return true;
}

int32_t LastNodeCount(const CGraphApp& app)
{
    const MODELRECORD& model = app.m_modelContext;
    const int32_t last = model.services.nTimes - 1;
    int32_t nodes = 0;
    for (int r = 0; r < std::min<int>(model.nRecords, kModelRecordCount) && last >= 0; ++r) {
        const DynArray<int32_t>& counts = model.records[r].nodeCounts;
        if (last < counts.count && !(r == 0 && app.m_gridSharing))
            nodes += counts.data[last];
    }
    return nodes;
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

    auto app = std::make_unique<CGraphApp>();
    if (app->LoadModelLibrary(options.model) != 1)
        return 1;
    HOSTSERVICES& services = app->m_modelContext.services;
    if (!options.finalTime.empty() && !ParseNumber(options.finalTime, services.tFinal))
        return Usage();
    for (const auto& [name, value] : options.settings)
        if (!SetParameter(app->m_modelContext, name, value))
            return 1;

    app->m_editorCalled = 1; // the parameters are set here, not in the editor
    const auto start = std::chrono::steady_clock::now();
    app->StartStopSimulation(false, false);
    app->WaitForSimulation();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (services.statusText && *services.statusText)
        std::fprintf(stderr, "%s\n", services.statusText);
    if (app->m_simulationExitCode != 0 || failed)
        return 1;
    std::printf("points: %d\nnodes: %d\nseconds: %s\n", services.nTimes, LastNodeCount(*app),
                platform::formatText("%.3f", {seconds.count()}).c_str());
    return 0;
}
