#pragma once
// Calls into user libraries: shared libraries whose exported functions the
// formula language calls by name. Such a function returns a double and takes
// the address of an error word followed by up to 20 arguments, all doubles
// ("double f(long *ier, double a, double b)") or all addresses of doubles
// ("double f(long *ier, double *a, double *b)"). Before the call the error
// word holds the declared argument count; the function reports an error by
// storing any other value there.
//
// The libraries are loaded by canonical absolute path only. Calls go through
// libffi; the floating-point environment (rounding mode, exception masks and
// flags) is saved before and restored after every call, so a library cannot
// disturb the evaluator. A processor fault or an exception inside the
// library ends the call as a failure with the declared count as its error
// code (platform/FaultGuard.h). Addresses passed to a library always point into our
// own storage: a variable's own slot, a temporary copy of a read-only value,
// or an array element reached through its handle.

#include "formula/EvalEnvironment.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class DynamicLibrary;
}

namespace formula {

inline constexpr int kMaxDllArguments = 20;

class UserLibrary {
public:
    // Loads the library at `path`, which must be absolute; the path is made
    // canonical (links and dots resolved) first. Null with a reason in
    // `error` when it cannot be loaded.
    static std::shared_ptr<UserLibrary> load(const std::string& path, std::string* error = nullptr);
    ~UserLibrary();

    const std::string& path() const;
    void* symbol(const std::string& name) const;

private:
    explicit UserLibrary(std::unique_ptr<platform::DynamicLibrary> library);
    std::unique_ptr<platform::DynamicLibrary> m_library;
};

// One bound user library function. The library stays loaded while any copy
// exists, also while a call into it is still running.
struct UserFunction {
    std::string name;
    std::int32_t declaredCount = 0; // n: n values; -n: n addresses; 0: no argument
    void* address = nullptr;
    std::shared_ptr<UserLibrary> library;
};

// Binds export `name` of `library` with the declared argument count (-20 to
// 20). False with a reason in `error` when the export is missing or the count
// is out of range.
bool BindUserFunction(UserFunction& function, std::shared_ptr<UserLibrary> library, const std::string& name,
                      std::int32_t declaredCount, std::string* error = nullptr);

// The call itself: `values` (by value) or `addresses` (by address) hold the
// |declaredCount| arguments. The outcome fails when the function changed its
// error word (errorCode: the word) or threw (errorCode: the declared count).
DllCallOutcome CallUserFunction(const UserFunction& function, const double* values, double* const* addresses);

// Tells whether an address that the language handed around as a number (loc
// of a variable) lies in storage of ours that a library may read and write.
using OwnedAddressCheck = std::function<bool(const double* address)>;

// A call from compiled code (directly or through a formal parameter): the
// arguments of the calling instruction in `site`, resolved as the function's
// declared count says. By value each argument's value is passed. By address:
// a read-only slot (a constant, a system variable) is passed as a temporary
// copy, so the library cannot change it; an array handle (loc of an array or
// an element) as the address of its element, which must hold a double; any
// other variable as the address of its own slot. An argument that is the
// value of an expression must be an address of our own storage as loc
// produced it (`ownsAddress` decides) or an array handle. An argument that
// resolves to no storage of ours fails the call without calling the library
// (errorCode: the declared count).
DllCallOutcome CallUserFunctionAt(const UserFunction& function, const DllCallSite& site, EvalEnvironment& environment,
                                  const OwnedAddressCheck& ownsAddress);

} // namespace formula
