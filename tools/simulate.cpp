// simulate: runs a model plug-in through the program's own host. See kHelp.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/NumberText.h"
#include "platform/TextFormat.h"
#include "tools/ModelDriver.h"
#include "tools/ParameterUnits.h"

namespace {

// Runs one simulation from the command line, with messages going to standard error in place of
// windows. main turns the arguments into Options, loads the library, writes the final time and the
// settings into the host's model record, and then either lists the model or runs it and prints the
// results. Parameters and f(t) functions can be picked by number, and those numbers are positions
// in the lists built from the loaded model, so options are stored as text first and resolved after
// loading. Target and ChooseColumns print their own message on failure, and main turns the failure
// into the exit status.
const char* const kHelp =
    "usage: simulate --model PATH [--final T] [--threads N] [--set NAME=VALUE]... [--set #NUMBER=VALUE]...\n"
    "                [--list] [--print NAME...]\n"
    "Binds the model library at PATH with Curvidor's host, applies its default configuration and the\n"
    "given parameters, and runs the simulation to the final time T (the model's default when missing).\n"
    "\n"
    "  --set NAME=VALUE    sets the parameter of that name (case ignored); when several parameters\n"
    "                      share the name the first is set and the others are named on standard error;\n"
    "                      a value the parameter editor refuses is refused with its message\n"
    "  --set #NUMBER=VALUE sets the parameter with that number in the --list output, also one without\n"
    "                      a name\n"
    "  --threads N         the same as --set nThreads=N\n"
    "  --list              prints every parameter (number, record, index in the record, name, type, unit,\n"
    "                      value; a type in parentheses has a negative type code, which marks a\n"
    "                      parameter the model may not read, as one of another time dependence) and the\n"
    "                      model's f(t) functions, numbered from 1 as formulas count them (FT1, ...),\n"
    "                      then exits without running\n"
    "  --print NAME...     after the run prints the time and the chosen f(t) functions (names as\n"
    "                      --list shows them, or their numbers there) per stored time, one column each\n"
    "\n"
    "Without --print it prints \"points:\", \"nodes:\" and \"seconds:\". A run the model or the host\n"
    "refuses or that fails exits with status 1 after the message; bad options exit with status 2.\n";

// One assignment still to be resolved; ParseOptions guarantees that the target is not empty, which
// Target relies on when it looks at the first character.
struct Setting {
    std::string target; // a name, or "#" and a number
    std::string value;
};

struct Options {
    std::string model;
    // Kept as text so that empty can mean "not given", which leaves the final time found after
    // loading.
    std::string finalTime;
    // In command-line order, which is also the order of applying, so a later setting of the same
    // parameter wins.
    std::vector<Setting> settings;
    bool list = false;
    std::vector<std::string> printed;
};

// Names what is wrong with the command line, then shows the options.
int Usage(const std::string& problem)
{
    std::fprintf(stderr, "simulate: %s\n", problem.c_str());
    std::fputs(kHelp, stderr);
    // The status for bad options, returned so that main can end with "return Usage(...)".
    return 2;
}

// The options, or the problem with them in `problem`.
bool ParseOptions(int argc, char** argv, Options& options, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--list") {
            options.list = true;
            continue;
        }
        if (option == "--print") {
            // Takes words up to the next one that begins with "--": in "--print Na K --final 5" it
            // takes Na and K and leaves --final to the outer loop. The index moves along with the
            // words, so they are not read again as options.
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                options.printed.emplace_back(argv[++i]);
            if (options.printed.empty()) {
                problem = "--print needs the names of f(t) functions";
                return false;
            }
            continue;
        }
        // Checked before the missing value, so that a misspelt option at the end of the line is
        // reported as unknown and not as lacking a value.
        if (option != "--model" && option != "--final" && option != "--threads" && option != "--set") {
            problem = "unknown option \"" + option + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            problem = option + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--model") {
            options.model = value;
        } else if (option == "--final") {
            options.finalTime = value;
        } else if (option == "--threads") {
            // Becomes an ordinary setting, so it passes the same check as --set, and "--threads 4
            // --set nThreads=2" ends with 2.
            options.settings.push_back({"nThreads", value});
        } else {
            // The first equals sign splits the text, so a value may contain further ones: "#3=0.5"
            // gives the target "#3" and the value "0.5". A sign at position 0 would leave no
            // target and is refused; an empty value is passed on to SetChecked.
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                problem = "--set takes NAME=VALUE or #NUMBER=VALUE, not \"" + value + "\"";
                return false;
            }
            options.settings.push_back({value.substr(0, equals), value.substr(equals + 1)});
        }
    }
    if (options.model.empty()) {
        problem = "--model PATH is missing";
        return false;
    }
    return true;
}

// The parameter a setting names, or none after a message.
const benchdriver::ParameterRef* Target(const std::vector<benchdriver::ParameterRef>& all, const Setting& setting,
                                        MODELRECORD& model)
{
    if (setting.target[0] == '#') {
        double number = -1.0;
        // The number is parsed as a double, so fractions such as 2.5 are refused by the comparison
        // with floor. The range is tested before the cast below, because converting a double that
        // does not fit size_t is undefined.
        if (!benchdriver::ParseNumber(setting.target.substr(1), number) || number != std::floor(number) || number < 0 ||
            number >= static_cast<double>(all.size())) {
            std::fprintf(stderr, "simulate: the model has no parameter %s (--list shows 0 to %zu)\n",
                         setting.target.c_str(), all.size() - 1);
            return nullptr;
        }
        return &all[static_cast<size_t>(number)];
    }
    const std::vector<benchdriver::ParameterRef> found = benchdriver::FindParameters(model, setting.target);
    if (found.empty()) {
        std::fprintf(stderr, "simulate: the model has no parameter \"%s\"\n", setting.target.c_str());
        return nullptr;
    }
    if (found.size() > 1) {
        std::string others;
        for (size_t k = 1; k < found.size(); ++k)
            others += platform::formatText(" #%d", {found[k].number});
        std::fprintf(stderr, "simulate: \"%s\" names several parameters; set #%d, not%s\n", setting.target.c_str(),
                     found.front().number, others.c_str());
    }
    // The result points into the caller's list, not into the local one that ends here. This needs
    // a parameter's number to be its position in that list.
    return &all[static_cast<size_t>(found.front().number)];
}

bool ApplySettings(MODELRECORD& model, const std::vector<Setting>& settings)
{
    // Gathered once for the whole loop; it must outlive the pointers Target returns into it.
    const std::vector<benchdriver::ParameterRef> all = benchdriver::AllParameters(model);
    for (const Setting& setting : settings) {
        const benchdriver::ParameterRef* target = Target(all, setting, model);
        // Stops at the first failure and leaves the earlier settings applied, which is harmless
        // for main because it then exits without running.
        if (!target || !benchdriver::SetChecked(*target, setting.target, setting.value))
            return false;
    }
    return true;
}

// The model's f(t) functions over all records: record and index of each.
struct TimeFunction {
    // Index into the model's records; the index below counts within that record's ftNames and
    // ftValues.
    int record;
    int index;
    std::string name;
};

std::vector<TimeFunction> TimeFunctions(const MODELRECORD& model)
{
    std::vector<TimeFunction> functions;
    // The counts come from the model, so both loops clamp them to the host's limits; a negative
    // count gives no functions.
    for (int r = 0; r < std::clamp<int>(model.nRecords, 0, kModelRecordCount); ++r) {
        const LAYERRECORD& record = model.records[r];
        // Functions are numbered on across records: with two in record 0 and three in record 1,
        // the fourth entry is record 1, index 1, which --list shows as #4. A null name becomes an
        // empty string.
        for (int j = 0; j < std::clamp<int>(record.nFt, 0, kMaxFunctions); ++j)
            functions.push_back({r, j, record.ftNames[j] ? record.ftNames[j] : ""});
    }
    return functions;
}

void List(MODELRECORD& model)
{
    std::printf("%-6s %-4s %-5s %-14s %-9s %-12s %s\n", "number", "rec", "index", "name", "type", "unit", "value");
    for (const benchdriver::ParameterRef& p : benchdriver::AllParameters(model)) {
        const PARMDESCRIPTOR& d = *p.descriptor;
        const std::string name = d.name && *d.name ? d.name : "-";
        const std::string unit(benchdriver::ParameterUnit(p.record > 0, name));
        std::printf("#%-5d %-4d %-5d %-14s %-9s %-12s %s\n", p.number, p.record, p.index, name.c_str(),
                    benchdriver::TypeText(d.type).c_str(), unit.empty() ? "-" : unit.c_str(),
                    benchdriver::ValueText(d).c_str());
    }
    // Numbered from 1, as formulas count them (FT1, FT2, ...).
    std::printf("\nf(t) functions (for --print):\n");
    const std::vector<TimeFunction> functions = TimeFunctions(model);
    for (size_t g = 0; g < functions.size(); ++g)
        std::printf("#%-5zu %-4d %s\n", g + 1, functions[g].record, functions[g].name.c_str());
}

// The chosen f(t) functions, or false after a message.
bool ChooseColumns(const MODELRECORD& model, const std::vector<std::string>& names, std::vector<TimeFunction>& columns)
{
    const std::vector<TimeFunction> functions = TimeFunctions(model);
    for (const std::string& name : names) {
        double number = -1.0;
        // A word counts as a number only when "#" is followed by something that parses; otherwise
        // it is compared as a name, "#" included.
        const bool byNumber = name.size() > 1 && name[0] == '#' && benchdriver::ParseNumber(name.substr(1), number);
        const TimeFunction* found = nullptr;
        // The first match ends the search, so of functions sharing a name the later ones are
        // reached by number. "#2" matches at g = 1, and "#2.5" equals no position and is reported
        // as missing.
        for (size_t g = 0; g < functions.size() && !found; ++g)
            if (byNumber ? number == static_cast<double>(g + 1) : platform::EqualNoCase(functions[g].name, name))
                found = &functions[g];
        if (!found) {
            std::fprintf(stderr, "simulate: the model has no f(t) function \"%s\" (--list shows them)\n", name.c_str());
            return false;
        }
        // Columns keep the order of the request, and a function named twice is printed twice.
        columns.push_back(*found);
    }
    return true;
}

void PrintColumns(const MODELRECORD& model, const std::vector<TimeFunction>& columns)
{
    std::string line = "t";
    for (const TimeFunction& c : columns)
        line += "\t" + c.name;
    std::printf("%s\n", line.c_str());
    const HOSTSERVICES& s = model.services;
    // Bounded by both the count of stored times and the length of the array, so the smaller one
    // decides.
    for (int i = 0; i < s.nTimes && i < s.times.count; ++i) {
        line = platform::formatText("%.15g", {s.times.data[i]});
        for (const TimeFunction& c : columns) {
            const DynArray<double>& values = model.records[c.record].ftValues[c.index];
            // A function with fewer values than there are times gets "-" in the remaining rows,
            // which keeps the columns aligned.
            line += i < values.count ? platform::formatText("\t%.10g", {values.data[i]}) : "\t-";
        }
        std::printf("%s\n", line.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    Options options;
    std::string problem;
    if (!ParseOptions(argc, argv, options, problem))
        return Usage(problem);
    bool failed = false;
    // Installed before the library is loaded, so that messages from loading, settings and the run
    // are printed and get their default answer without a user. A message with the stop icon sets
    // failed for good, and the run then ends with status 1 even if its exit code is 0.
    platform::setMessageBoxHandler([&failed](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        // The icon is one field among the type's bits, so it is masked out before it is compared.
        failed = failed || (request.type & platform::mb::IconMask) == platform::mb::IconStop;
        return platform::defaultAnswer(request.type);
    });

    // Declared before the host, so that it is destroyed after it.
    UserArrays arrays; // the built-in model arrays the host keeps current
    auto host = std::make_unique<ModelHost>(arrays);
    if (host->LoadModelLibrary(options.model) != 1)
        return 1;
    MODELRECORD& model = host->model();
    HOSTSERVICES& services = model.services;
    // Written straight into the loaded model's services; text that does not parse ends with status
    // 2, like other bad options.
    if (!options.finalTime.empty() && !benchdriver::ParseNumber(options.finalTime, services.tFinal))
        return Usage("\"" + options.finalTime + "\" is no final time");
    // Comes before the listing, so --list together with --set shows the changed values.
    if (!ApplySettings(model, options.settings))
        return 1;
    if (options.list) {
        List(model);
        return 0;
    }
    std::vector<TimeFunction> columns;
    // Resolved before the run, so that a wrong name is reported without waiting for a simulation.
    if (!ChooseColumns(model, options.printed, columns))
        return 1;

    host->setEditorCalled(true); // the parameters are set here, not in the editor
    const auto start = std::chrono::steady_clock::now();
    host->StartStopSimulation(false, false);
    if (!host->simulationRunning()) // refused before it started; the host said why
        return 1;
    // The results are read after this wait, and the time measured covers starting and running but
    // not loading.
    host->WaitForSimulation();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // Printed before the exit code is examined, so the text also appears when the run failed.
    if (services.statusText && *services.statusText)
        std::fprintf(stderr, "%s\n", services.statusText);
    if (host->simulationExitCode() != 0 || failed)
        return 1;
    if (!columns.empty()) {
        PrintColumns(model, columns);
        return 0;
    }
    std::printf("points: %d\nnodes: %d\nseconds: %s\n", services.nTimes, benchdriver::LastNodeCount(*host),
                platform::formatText("%.3f", {seconds.count()}).c_str());
    return 0;
}
