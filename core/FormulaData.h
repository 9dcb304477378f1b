#pragma once
// The project's formula-language data that the formula workspace holds:
// global parameters, subroutines, user library functions, arrays and the
// additional output times. Compiled code
// keeps addresses into these (the parameter values, the subroutines' code
// objects), so the containers keep their elements in place while they grow;
// whoever removes or reorders entries recompiles the code that refers to them.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ArrayRecords.h"
#include "core/SettingsRecords.h"
#include "formula/ArrayData.h"
#include "formula/EqData.h"
#include "formula/FuncArgInfo.h"
#include "formula/OpData.h"
#include "formula/UserLibrary.h"
#include "platform/FileIdentity.h"

struct GlobalParameters {
    int32_t count = 0;
    std::vector<formula::PARMDATA> parameters;
    // The values compiled code reads and writes, one per parameter.
    std::vector<double> values;

    int Count() const;
};

// What a program keeps of its editor window while the window is closed (the
// text with its undo history), and what the store asks of an open window.
// The program windows define it; the store only keeps it beside its program.
class ProgramEditState {
public:
    virtual ~ProgramEditState() = default;
    // The open window's compiled copy when the window holds no change that
    // is not applied yet; null otherwise or without an open window.
    virtual formula::OPDATA* appliedWindowCode() { return nullptr; }
    // The program moved to subroutine number `index`.
    virtual void subroutineMoved(int /*index*/) { }
};

struct Subroutines {
    int32_t count = 0;
    std::vector<std::string> texts;
    std::deque<formula::EQDATA> equations; // name, compile outcome, local parameters
    std::deque<formula::OPDATA> codes;
    std::vector<formula::FUNCARGINFO> arguments;
    // The state of each subroutine's editor window; its subroutine field is
    // the subroutine's index.
    std::vector<PRGVIEWDATA> views;
    // The editor state each subroutine keeps while its window is closed; null
    // until a window was opened.
    std::vector<std::shared_ptr<ProgramEditState>> editStates;
    // The subroutines' run states need a reset before the next calculation.
    int32_t resetRunStates = 0;

    int Count() const;
    // Appends one subroutine (not compiled yet) and returns its index.
    int Add(std::string name, std::string text, formula::FUNCARGINFO formals);
    // Removes subroutine k: every later one moves down a number, and every
    // subroutine's code forgets k among the subroutines it calls. The codes
    // of the later ones (their call opcodes, the library functions' after
    // them) are right again once they are compiled again.
    void Remove(int k);
    // Takes entry k out of every list and tells the later ones their new
    // index; compiled code is left as it is. False when there is no entry k.
    bool RemoveEntry(int k);
    // Gives the window states and editor states one entry per subroutine,
    // each window state naming its subroutine (`defaults` for missing ones).
    void CompleteWindowStates(const PRGVIEWDATA& defaults);
};

struct DllFunctions {
    int32_t count = 0;
    std::vector<std::string> paths;
    std::vector<std::string> declarations; // the exported names
    // Name, declared argument count, bound address and the library.
    std::vector<formula::UserFunction> functions;
    // The library file each function was bound from when it was bound (none
    // when it was not found), so that a file replaced since is noticed.
    std::vector<std::optional<platform::FileIdentity>> files;

    int Count() const;
    // Appends a declaration. With `load` its library is loaded and its export
    // bound (BindDllFunction); without, it stays unbound.
    void Append(const std::string& path, const std::string& exportName, const std::string& programName,
                int32_t argumentCount, bool load);
};

// The function `exportName` of the library at `path`, called `programName`
// in programs. Only an absolute path names a library: nothing is searched
// for. The address stays null when the library or its export is not found;
// `file` gets the identity of the file at `path` (none when there is none).
formula::UserFunction BindDllFunction(const std::string& path, const std::string& exportName,
                                      const std::string& programName, int32_t argumentCount,
                                      std::optional<platform::FileIdentity>& file);

// The arrays of the formula language: the user arrays, kept in front of the
// 18 built-in arrays, with one window view record per user array. It starts
// with the built-in arrays only.
struct UserArrays {
    int32_t count = 0;
    std::vector<formula::ARRAYDATA> arrays = BuiltInArrays();
    std::vector<ARRAYVIEWDATA> views;

    // Bytes of data the user arrays hold (those that have data).
    uint64_t DataBytes() const;
    // Frees the data of every user array (the array runtime allocated it);
    // the arrays stay listed, without data.
    void FreeData();
};

// A set of equidistant additional times.
struct SPECPOINTSET {
    int32_t count = 0;
    double firstTime = 0.0;
    double lastTime = 0.0;
};

// The largest number of times of one equidistant set.
inline constexpr double kMostSetTimes = 1e8;
// Whether `set` is one the set dialog makes: N from 2 to kMostSetTimes,
// tMin below tMax, both within +-1e150.
bool IsSoundTimeSet(const SPECPOINTSET& set);

// Additional output times of the project: X datasets of graphs whose X values
// serve as times, sets of equidistant times, and single times.
struct AdditionalTimes {
    struct DatasetTimes {
        int32_t graph = 0;
        int32_t dataset = 0;
    };
    std::vector<DatasetTimes> datasets;
    std::vector<SPECPOINTSET> timeSets;
    std::vector<double> singleTimes;
};
