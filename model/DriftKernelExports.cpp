// The exports of libDriftKernel.so, bound by name by the host. Each export
// is a thin shell: nothing throws across the library boundary, and a model
// context the host could not fill (null) is left alone.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

#include "interface/ModelIdentity.h"
#include "interface/PluginInterface.h"
#include "model/DefaultConfiguration.h"
#include "model/ModelStrings.h"
#include "model/ParameterDefinitions.h"
#include "model/Simulation.h"

#define DRIFT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void CopyText(char* buffer, const std::string& text)
{
    if (!buffer)
        return;
    const size_t length = std::min(text.size(), size_t(kModelIdTextSize - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace

DRIFT_EXPORT void MODEL_ID_DATE(char* name, char* id, int32_t* version, const char* /*languageCode*/,
                                char* /*secondName*/, char* date)
{
    CopyText(name, drift::kModelName);
    CopyText(id, drift::kModelFileId);
    if (version)
        std::memcpy(version, drift::kModelVersion, sizeof drift::kModelVersion);
    try {
        if (date)
            CopyText(date, drift::FormatBuildDate(__DATE__));
    } catch (const std::exception&) {
        date[0] = '\0';
    }
}

DRIFT_EXPORT int32_t ISCOMPATIBLE(MODELRECORD* model)
{
    if (!model)
        return 0;
    const int32_t* stored = model->services.dataVersion;
    return drift::IsCompatibleDataVersion(stored[0], stored[1]) ? 1 : 0;
}

DRIFT_EXPORT void CONSTANTS(MODELRECORD* model)
{
    if (!model)
        return;
    try {
        drift::WriteModelDefinitions(*model);
    } catch (const std::exception&) {
        // The host's allocators refused: what was written so far stays
        // consistent, with every table pointer set only once filled.
    }
}

DRIFT_EXPORT void DEFAULTCONFIG(MODELRECORD* model)
{
    if (!model)
        return;
    try {
        drift::WriteDefaultConfiguration(*model);
    } catch (const std::exception&) {
    }
}

DRIFT_EXPORT int32_t FUNC(MODELRECORD* model)
{
    if (!model)
        return 1;
    try {
        return drift::RunSimulation(*model);
    } catch (const std::exception&) {
        return 1;
    }
}

DRIFT_EXPORT const MODULESTRINGS* MODULE_STRINGS()
{
    drift::EnsureModelStrings();
    return &drift::BuiltInModelStrings();
}

// The exports must match the types the host binds them with.
static_assert(std::is_same_v<decltype(&MODEL_ID_DATE), PFN_MODEL_ID_DATE>);
static_assert(std::is_same_v<decltype(&ISCOMPATIBLE), PFN_ISCOMPATIBLE>);
static_assert(std::is_same_v<decltype(&CONSTANTS), PFN_CONSTANTS>);
static_assert(std::is_same_v<decltype(&DEFAULTCONFIG), PFN_DEFAULTCONFIG>);
static_assert(std::is_same_v<decltype(&FUNC), PFN_FUNC>);
static_assert(std::is_same_v<decltype(&MODULE_STRINGS), PFN_MODULE_STRINGS>);
