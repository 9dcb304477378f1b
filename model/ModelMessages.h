#pragma once
#include <cstdint>
#include <string>

#include "interface/PluginInterface.h"

namespace drift {

// Message box types the model uses.
constexpr uint32_t kQuestionBox = 0x34; // exclamation, Yes and No
constexpr uint32_t kErrorBox = 0x10;    // stop icon, OK

// Shows a message of the model and returns the answer (platform::answer).
// The box goes through the host's callback, which shows it on the window
// thread with the main window as owner; without a callback (a host without
// windows) through this library's own platform box. The texts come from the
// host's language for the model, or English.
int ShowModelMessage(const HOSTSERVICES& services, const std::string& text, const std::string& caption, uint32_t type);

} // namespace drift
