#pragma once
#include <cstdint>

namespace tables {

// Identifiers of the texts the grids show.
namespace ids {
constexpr uint32_t OutOfMemoryText = 2815;
constexpr uint32_t OutOfMemoryCaption = 2816;
constexpr uint32_t PageFooter = 3190; // "Page %d of %d", the footer of every printed page
} // namespace ids

// Registers the English texts of the grids with the module's string table.
// Safe to call more than once; every grid calls it when it is made.
void RegisterGridStrings();

} // namespace tables
