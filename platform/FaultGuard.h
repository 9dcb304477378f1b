#pragma once
// Runs foreign code (a function of a user's library) so that a processor
// fault inside it — an invalid memory access, a bus error, an arithmetic
// trap, an illegal instruction — ends the call instead of the program.
//
// The first guarded call installs handlers for SIGSEGV, SIGBUS, SIGFPE and
// SIGILL. A fault on a thread inside a guarded call jumps back to the guard;
// any other fault goes on to the handler that was installed before (or to
// the default action), so faults of the program itself still end it as
// before. Each thread that runs guarded calls gets an alternate signal stack,
// so a stack overflow inside the foreign code is caught too.
//
// What the foreign code was doing when it faulted is abandoned: memory it
// allocated stays allocated, and locks it held stay held.

namespace platform {

// Calls call(context), which must let no exception out. Returns false when
// a fault ended it.
bool RunGuardedAgainstFaults(void (*call)(void* context) noexcept, void* context);

} // namespace platform
