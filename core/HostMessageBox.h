#pragma once
#include <cstdint>

// The message box the plug-in calls through HOSTSERVICES::pfnMessageBox:
// the program's message box with buttons in the user interface language.
// A null text or caption counts as empty (an empty caption shows the
// program's title). Returns the answer of the button pressed.
extern "C" int32_t HostMessageBox(void* owner, const char* text, const char* caption, uint32_t style);
