#pragma once
#include <cstdint>

// Identifiers of the messages about project files.
namespace projectString {
constexpr uint32_t CannotOpen = 2157;
constexpr uint32_t CannotOpenCaption = 2500;
constexpr uint32_t Empty = 2179;
constexpr uint32_t Newer = 2181;
constexpr uint32_t Different = 2182;
constexpr uint32_t Foreign = 2185;
constexpr uint32_t IncorrectFormat = 2189;
constexpr uint32_t Unwritable = 2190;
constexpr uint32_t WriteFailed = 2191;
constexpr uint32_t OutOfMemory = 2816;
// Saving, opening and closing projects.
constexpr uint32_t NotWritable = 2146;
constexpr uint32_t FileFilter = 2148;
constexpr uint32_t SaveTitle = 2173;
constexpr uint32_t SaveBeforeOpening = 2174;
constexpr uint32_t OpeningCaption = 2175;
constexpr uint32_t OpenWithoutSaving = 2176;
constexpr uint32_t OpenNewCaption = 2177;
constexpr uint32_t OpenTitle = 2178;
constexpr uint32_t Loading = 2180;
constexpr uint32_t ModelNotFound = 2183;
constexpr uint32_t EditorNotFound = 2184;
constexpr uint32_t LibraryNotFound = 2192;
constexpr uint32_t SystemParametersDoNotFit = 2193;
constexpr uint32_t LayerParametersDoNotFit = 2194;
constexpr uint32_t GridDoesNotFit = 2195;
// A project opened without its model, and the model's library bound later.
constexpr uint32_t ModelNotApproved = 2196;
constexpr uint32_t KeptPartDoesNotFit = 2197;
constexpr uint32_t KeptPartNoMemory = 2198;
// The model library or the parameter editor of the same name beside the
// program, taken for the project's own that was not found or not approved.
constexpr uint32_t ModelStandsInMissing = 2199;
constexpr uint32_t ModelStandsInRefused = 2200;
constexpr uint32_t EditorStandsInMissing = 2201;
constexpr uint32_t EditorStandsInRefused = 2202;
constexpr uint32_t ClosingCaption = 2186;
constexpr uint32_t SaveBeforeClosing = 2187;
constexpr uint32_t CloseWithoutSaving = 2188;
constexpr uint32_t Writing = 2217;
constexpr uint32_t WriteFailedBecause = 57100; // with the system's reason
} // namespace projectString

// Registers the English texts with the module's built-in string table.
// Repeating it is harmless.
void RegisterProjectFileStrings();
