#pragma once
#include <cstdint>
#include <span>

#include "interface/PluginInterface.h"

namespace drift {

// A text of the definitions: a string of the model's table, or a literal.
struct TextRef {
    uint32_t id = 0; // nonzero: string `id`
    const char* literal = "";
};
constexpr TextRef S(uint32_t id)
{
    return {id, ""};
}
constexpr TextRef L(const char* literal)
{
    return {0, literal};
}

// Parameters `first` to `last` of a record or a template: key, type code,
// default (number, or text for text parameters) and description string
// (0: none). Slots that no entry covers are reserved: no key, type -1, 0.
struct ParameterSpec {
    int16_t first;
    int16_t last;
    TextRef key;
    int16_t type;
    double number;
    TextRef text;
    uint32_t description;
};

struct GroupSpec {
    int16_t setSize;
    int16_t attributes[kGroupAttrCount]; // in GroupAttribute order
    std::span<const ParameterSpec> slots;
};

constexpr int kSystemPlainCount = 92; // plain parameters of record 0
constexpr int kLayerPlainCount = 14;  // plain parameters of a layer
constexpr int kLayerGroupCount = 14;
constexpr int kSpectralSetSize = 13;

// Indices of record 0 that other parts of the model name.
namespace sys {
constexpr int X0 = 18, X1 = 19;
constexpr int PotentialType = 28;
constexpr int PhotonFluxType = 61;
constexpr int NAlpha = 57, NGamma = 58, JAlpha = 89, JGamma = 90;
} // namespace sys
namespace layer {
constexpr int W = 8, DxR = 11;
} // namespace layer

// Groups of a layer record.
namespace group {
constexpr int Carrier = 0, Transformation = 1, Generation = 2, Recombination = 3, BulkTrap = 4, BulkCapture = 5,
              BulkRelease = 6, BulkChargeState = 7, InterfaceTrap = 8, InterfaceCapture = 9, InterfaceRelease = 10,
              InterfaceChargeState = 11, Photogeneration = 12, Region = 13;
}

std::span<const ParameterSpec> SystemPlainParameters();
std::span<const ParameterSpec> LayerPlainParameters();
std::span<const GroupSpec> LayerGroups(); // kLayerGroupCount entries
// The spectral component (record 0's one group) has computed absorption slots.
std::span<const ParameterSpec> SpectralComponentSlots();

// f(x,t) functions the run delivers per set of a layer group, and whether the
// first of them is a concentration (carriers and bulk-trap charge states).
int SetCoordinateFunctionCount(int group);
bool SetDeliversConcentration(int group);

} // namespace drift
