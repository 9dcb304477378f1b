#pragma once
#include <cstddef>
#include <functional>

namespace platform {

// Starts `body` on a new detached thread with a stack of `stackBytes` (rounded
// up to the system's minimum and page size). A detached thread is never
// joined: it is for workers that may have to be abandoned while stuck in
// foreign code, so their owner tells them when it is done with them instead.
// Returns false when the thread could not be created.
bool startDetachedThread(std::function<void()> body, std::size_t stackBytes);

} // namespace platform
