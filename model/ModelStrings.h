#pragma once
#include <cstdint>
#include <string>

#include "interface/PluginInterface.h"

namespace drift {

// Identifiers of the model's own texts (the model's language files carry the same).
namespace sid {
constexpr uint32_t LanguageCode = 0;
constexpr uint32_t ModelName = 100;
constexpr uint32_t MobilityKey = 109;
constexpr uint32_t LayerNodeInterval = 240; // first f(x,t) function of a layer
constexpr uint32_t FirstLayerTimeFunction = 241;
constexpr uint32_t FirstSystemTimeFunction = 271;
constexpr uint32_t FirstSystemCoordinateFunction = 289;
constexpr uint32_t LanguageName = 2000;
constexpr uint32_t ManualFileName = 2001;
constexpr uint32_t ModelTitle = 2002;
} // namespace sid

// Registers the built-in English table with this library's copy of the
// platform string table (once; every export calls it first).
void EnsureModelStrings();

// The built-in English table in the form the host reads across the library
// boundary (export MODULE_STRINGS).
const MODULESTRINGS& BuiltInModelStrings();

// The text `id` from the table the host named in `services` (its language
// file of the model), else from the built-in English; empty when neither has it.
std::string LoadModelString(const HOSTSERVICES* services, uint32_t id);

} // namespace drift
