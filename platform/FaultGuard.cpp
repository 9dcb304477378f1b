#include "platform/FaultGuard.h"

#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <memory>
#include <mutex>

namespace platform {

namespace {

constexpr int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kAlternateStackBytes = 64 * 1024;

struct sigaction g_previous[NSIG];

// The jump target of the guarded call running on this thread, null outside
// one.
thread_local sigjmp_buf* t_guard = nullptr;

// This thread's alternate signal stack, when the guard had to provide one;
// taken off again before it is freed at the end of the thread.
struct AlternateStack {
    std::unique_ptr<char[]> memory;
    ~AlternateStack()
    {
        if (!memory)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
};
thread_local AlternateStack t_alternateStack;

void PassToPrevious(int signal, siginfo_t* info, void* machineContext)
{
    const struct sigaction& previous = g_previous[signal];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) {
            previous.sa_sigaction(signal, info, machineContext);
            return;
        }
    } else if (previous.sa_handler == SIG_IGN) {
        return;
    } else if (previous.sa_handler != SIG_DFL) {
        previous.sa_handler(signal);
        return;
    }
    // The default action, as it would have been without us: the signal is
    // sent again (a fault would also recur when its instruction runs again)
    // and ends the process once this handler returns.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void OnFault(int signal, siginfo_t* info, void* machineContext)
{
    if (sigjmp_buf* guard = t_guard) {
        t_guard = nullptr;
        siglongjmp(*guard, 1);
    }
    PassToPrevious(signal, info, machineContext);
}

void InstallHandlers()
{
    struct sigaction action { };
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kGuardedSignals)
        sigaction(signal, &action, &g_previous[signal]);
}

void EnsureAlternateStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
        return; // this thread has one already (its own or a sanitizer's)
    t_alternateStack.memory = std::make_unique<char[]>(kAlternateStackBytes);
    stack_t stack{};
    stack.ss_sp = t_alternateStack.memory.get();
    stack.ss_size = kAlternateStackBytes;
    if (sigaltstack(&stack, nullptr) != 0)
        t_alternateStack.memory.reset();
}

// Kept apart from the caller so that no object with a destructor lives in
// the frame that a fault jumps back into.
[[gnu::noinline]] bool CallWithJumpTarget(void (*call)(void*) noexcept, void* context)
{
    sigjmp_buf target;
    sigjmp_buf* const outer = t_guard;
    if (sigsetjmp(target, 1) != 0) {
        t_guard = outer;
        return false;
    }
    t_guard = &target;
    call(context);
    t_guard = outer;
    return true;
}

} // namespace

bool RunGuardedAgainstFaults(void (*call)(void* context) noexcept, void* context)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    EnsureAlternateStack();
    return CallWithJumpTarget(call, context);
}

} // namespace platform
