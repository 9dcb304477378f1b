/*
 * Loads native libraries, binds their exports to a declared argument count and calls them through
 * libffi. A library function receives the address of an error word, then doubles if the declared
 * count is positive or pointers to doubles if it is negative, and returns a double.
 * CallUserFunctionAt turns the arguments of a call site into such values or addresses and passes
 * them to CallUserFunction, which makes the call under the fault guard. The bound function shares
 * ownership of its library, so the export's address stays valid as long as the binding.
 */
#include "formula/UserLibrary.h"

#include "formula/ArrayHandle.h"
#include "formula/EvalFrame.h"

#include "platform/DynamicLibrary.h"
#include "platform/FaultGuard.h"

#include <ffi.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace formula {

namespace {

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// The error word is what the library declares as `long`.
using ErrorWord = long;

// Where long has 64 bits, a word beyond the 32-bit range is clamped instead of cut: 5000000000
// becomes 2147483647.
std::int32_t errorCodeOf(ErrorWord word)
{
    if (word > INT32_MAX)
        return INT32_MAX;
    if (word < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(word);
}

// An array handle (loc of an array or an element) keeps its array number in
// the reference word beside the value; only value-table slots carry one.
bool isArrayHandle(const double* argument, const DllCallSite& site)
{
    const int slots = site.code->nSlots;
    // The range has to be checked first, because reading argument + slots makes sense only for an
    // argument inside the value table.
    if (!site.values || argument < site.values || argument >= site.values + slots)
        return false;
    return readRefWord(argument + slots).kind() == RefArray;
}

// The element an array handle denotes; null when it denotes none or the
// array does not hold doubles, which is what the library reads and writes.
double* arrayElementOf(const double* argument, const DllCallSite& site, EvalEnvironment& environment)
{
    std::int64_t position = 0;
    if (!SlotValueToPosition(*argument, position))
        return nullptr;
    const ARRAYDATA* array = environment.array(readRefWord(argument + site.code->nSlots).objectIndex);
    if (!array || array->elementType != 0)
        return nullptr;
    return static_cast<double*>(ResolveArrayPosition(*array, position));
}

// The address that an argument's value stands for: a variable's address as
// loc produced it, when it is ours, else the element of an array handle.
double* addressFromValue(const double* argument, const DllCallSite& site, EvalEnvironment& environment,
                         const OwnedAddressCheck& ownsAddress)
{
    const double value = *argument;
    // NaN, values below 1 and values from 2^64 up fail this test, since converting them to an
    // address would be undefined or pointless. They can still be array handles.
    if (value >= 1.0 && value < 18446744073709551616.0) {
        auto* address = reinterpret_cast<double*>(static_cast<std::uintptr_t>(value));
        // A number counts as an address only if ownsAddress confirms it; without such a check none
        // does.
        if (ownsAddress && ownsAddress(address))
            return address;
    }
    return isArrayHandle(argument, site) ? arrayElementOf(argument, site, environment) : nullptr;
}

} // namespace

UserLibrary::UserLibrary(std::unique_ptr<platform::DynamicLibrary> library)
    : m_library(std::move(library))
{
}

UserLibrary::~UserLibrary() = default;

std::shared_ptr<UserLibrary> UserLibrary::load(const std::string& path, std::string* error)
{
    const std::filesystem::path given(path);
    // A relative path would depend on the current working directory.
    if (!given.is_absolute()) {
        setError(error, "not an absolute path: " + path);
        return nullptr;
    }
    std::error_code failure;
    // Resolves symbolic links and fails if the file does not exist. With the error_code argument
    // the failure is reported through setError instead of thrown.
    const std::filesystem::path canonical = std::filesystem::canonical(given, failure);
    if (failure) {
        setError(error, path + ": " + failure.message());
        return nullptr;
    }
    std::unique_ptr<platform::DynamicLibrary> library = platform::DynamicLibrary::open(canonical.string(), error);
    if (!library)
        return nullptr;
    return std::shared_ptr<UserLibrary>(new UserLibrary(std::move(library)));
}

const std::string& UserLibrary::path() const
{
    return m_library->path();
}

void* UserLibrary::symbol(const std::string& name) const
{
    return m_library->symbol(name.c_str());
}

bool BindUserFunction(UserFunction& function, std::shared_ptr<UserLibrary> library, const std::string& name,
                      std::int32_t declaredCount, std::string* error)
{
    if (!library || name.empty()) {
        setError(error, "no library or no function name");
        return false;
    }
    // The sign only tells how arguments are passed, so both ends are limited. CallUserFunction
    // sizes its arrays by the same kMaxDllArguments.
    if (declaredCount < -kMaxDllArguments || declaredCount > kMaxDllArguments) {
        setError(error, "argument count out of range");
        return false;
    }
    void* address = library->symbol(name);
    if (!address) {
        setError(error, name + ": no such export in " + library->path());
        return false;
    }
    // Assigned only after every check has passed, so a failed binding leaves the previous one
    // untouched.
    function = UserFunction{name, declaredCount, address, std::move(library)};
    return true;
}

namespace {

// Carries the call through the single context pointer of the fault guard and brings the result
// back.
struct LibraryCall {
    ffi_cif* cif;
    void* address;
    void** arguments;
    double result = kNotANumber;
    bool threw = false;
};

// The call itself, run under the fault guard: a fault or an exception in the
// library ends it without a result.
void runLibraryCall(void* context) noexcept
{
    auto& call = *static_cast<LibraryCall*>(context);
    try {
        ffi_call(call.cif, FFI_FN(call.address), &call.result, call.arguments);
    } catch (...) {
        // An exception leaving this noexcept function would terminate the program, so it is only
        // noted here.
        call.threw = true;
    }
}

} // namespace

DllCallOutcome CallUserFunction(const UserFunction& function, const double* values, double* const* addresses)
{
    const std::int32_t declared = function.declaredCount;
    DllCallOutcome outcome;
    // The outcome starts as a failure with the declared count as its code, and every early return
    // hands back just that.
    outcome.errorCode = declared;
    outcome.failed = true;
    const int count = std::abs(declared);
    if (!function.address || count > kMaxDllArguments)
        return outcome;

    ErrorWord word = declared;
    // libffi takes a pointer to each argument's value. As the first argument is itself a pointer,
    // it needs this variable to point at: arguments[0] leads to wordAddress, and that to word.
    ErrorWord* wordAddress = &word;
    ffi_type* types[kMaxDllArguments + 1];
    void* arguments[kMaxDllArguments + 1];
    types[0] = &ffi_type_pointer;
    arguments[0] = &wordAddress;
    for (int i = 0; i < count; ++i) {
        // A declared count of 2 passes values[0] and values[1]; a count of -2 passes addresses[0]
        // and addresses[1].
        types[i + 1] = declared > 0 ? &ffi_type_double : &ffi_type_pointer;
        arguments[i + 1] =
            declared > 0 ? const_cast<double*>(values + i) : static_cast<void*>(const_cast<double**>(addresses + i));
    }
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(count + 1), &ffi_type_double, types) != FFI_OK)
        return outcome;

    // Keeps the library loaded while the call runs, even if the project
    // drops it meanwhile.
    std::shared_ptr<UserLibrary> keepLoaded = function.library;
    // The library may change the rounding mode or the floating-point flags. The saved state is put
    // back before the outcome is judged, so also after a fault or an exception.
    std::fenv_t environment;
    std::fegetenv(&environment);
    LibraryCall call{&cif, function.address, arguments};
    const bool completed = platform::RunGuardedAgainstFaults(runLibraryCall, &call) && !call.threw;
    std::fesetenv(&environment);
    if (!completed)
        return outcome;
    outcome.value = call.result;
    outcome.errorCode = errorCodeOf(word);
    // Success means that the word still holds the declared count. With -3 declared, a library that
    // writes 0 has failed with code 0.
    outcome.failed = word != declared;
    return outcome;
}

DllCallOutcome CallUserFunctionAt(const UserFunction& function, const DllCallSite& site, EvalEnvironment& environment,
                                  const OwnedAddressCheck& ownsAddress)
{
    const std::int32_t declared = function.declaredCount;
    const int count = std::abs(declared);
    DllCallOutcome refused;
    refused.failed = true;
    refused.errorCode = declared;
    // Surplus arguments are ignored, but too few refuse the call before any is read.
    if (count > kMaxDllArguments || site.argCount < count || (count > 0 && !site.args))
        return refused;

    // These arrays live until CallUserFunction returns, so the addresses of copies in values stay
    // valid during the call.
    double values[kMaxDllArguments] = {};
    double* addresses[kMaxDllArguments] = {};
    if (declared > 0) {
        for (int i = 0; i < count; ++i)
            values[i] = *site.args[i];
        return CallUserFunction(function, values, addresses);
    }
    if (count > 0 && !site.code)
        return refused;
    const Instruction* instruction = count > 0 ? &site.code->instructions[site.position] : nullptr;
    for (int i = 0; i < count; ++i) {
        double* argument = const_cast<double*>(site.args[i]);
        // A negative slot means that the argument's value stands for an address. Otherwise the
        // library gets the argument's own storage, unless the slot is read-only or holds an array
        // handle. One argument without a usable address refuses the whole call.
        const std::int32_t slot = site.code->argSlots[instruction->argStart + i];
        if (slot < 0) {
            addresses[i] = addressFromValue(argument, site, environment, ownsAddress);
            if (!addresses[i])
                return refused;
        } else if (static_cast<std::size_t>(slot) < site.code->slotReadOnly.size() && site.code->slotReadOnly[slot]) {
            values[i] = *argument; // a copy: the library's change is lost
            addresses[i] = &values[i];
        } else if (isArrayHandle(argument, site)) {
            addresses[i] = arrayElementOf(argument, site, environment);
            if (!addresses[i])
                return refused;
        } else {
            addresses[i] = argument;
        }
    }
    return CallUserFunction(function, values, addresses);
}

} // namespace formula
