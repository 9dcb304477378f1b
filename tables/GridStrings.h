#pragma once
#include <cstdint>

namespace tables {

// Identifiers of the texts the grids show.
namespace ids {
constexpr uint32_t OutOfMemoryText = 2815;
constexpr uint32_t OutOfMemoryCaption = 2816;
} // namespace ids

// The footer of every printed page: page number and page count.
constexpr const char* kPageFooterFormat = "Page %d of %d";

// Registers the English texts of the grids with the module's string table.
// Safe to call more than once; every grid calls it when it is made.
void RegisterGridStrings();

} // namespace tables
