#pragma once
#include <cstdint>

// Identifiers of the application core's texts.
namespace coreString {
constexpr uint32_t GraphDocumentTemplate = 129;
constexpr uint32_t BuildDateLabel = 2040;
constexpr uint32_t ModelLabel = 2216;
constexpr uint32_t AboutCaption = 2299;
constexpr uint32_t ModelVersionLabel = 2300;
constexpr uint32_t EditorVersionLabel = 2301;
constexpr uint32_t CopyingError = 2812;
constexpr uint32_t CopyingErrorFragmentation = 2813;
constexpr uint32_t OkButton = 32795;
constexpr uint32_t ApplicationName = 57344;
} // namespace coreString

// Registers the core's English texts with the module's built-in string table.
// Repeating it is harmless.
void RegisterCoreStrings();
