#pragma once
#include <cstdint>

// Identifiers of the model host's texts (plug-in binding and run control).
namespace hostString {
constexpr uint32_t LibraryNotLoaded = 3960;
constexpr uint32_t IdentityMissing = 3961;
constexpr uint32_t VersionIncompatible = 3962;
constexpr uint32_t VersionIncompatibleCaption = 3963;
constexpr uint32_t DifferentModel = 3964;
constexpr uint32_t DifferentModelCaption = 3965;
constexpr uint32_t DifferentVersion = 3966;
constexpr uint32_t DifferentVersionCaption = 3967;
constexpr uint32_t FuncMissing = 3968;
constexpr uint32_t ConstantsMissing = 3969;
constexpr uint32_t DefaultConfigMissing = 3970;
constexpr uint32_t DataWillBeLost = 3971;
constexpr uint32_t FinalTimeReached = 3972;
constexpr uint32_t UseDefaultParameters = 3973;
constexpr uint32_t UseDefaultParametersCaption = 3974;
constexpr uint32_t MemoryExhausted = 3975;
constexpr uint32_t DeleteAllData = 3976;
constexpr uint32_t DeleteCaption = 3977;
constexpr uint32_t InitialTimeKept = 3978;
constexpr uint32_t DeleteAllButFirst = 3979;
constexpr uint32_t DataReachFinalTime = 3988;
} // namespace hostString

// Registers the host's English texts with the module's built-in string
// table. Repeating it is harmless.
void RegisterModelHostStrings();
