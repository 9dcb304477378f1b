#pragma once
// Identifiers of the texts of the user arrays' dialogs and window.
#include <cstdint>

namespace program::array_ids {
constexpr uint32_t AssignmentInExpression = 2287; // "Error: an expression can not contain the assignment operator."
constexpr uint32_t ArraysCaption = 2700;          // "Arrays"
constexpr uint32_t DeleteAllQuestion = 2701;      // "Do you want to delete all arrays?"
constexpr uint32_t ArrayNameLabel = 2702;         // "Array name "
constexpr uint32_t ArrayPropertiesCommand = 2703; // "Array properties..."
constexpr uint32_t IndexCoincidesWithName = 2706;
constexpr uint32_t DuplicateIndexName = 2707;
constexpr uint32_t IndexIdentifierLabel = 2708; // "Array index identifier"
constexpr uint32_t IndexConflicts = 2709;
constexpr uint32_t DimensionsZero = 2711;
constexpr uint32_t ArrayTooLarge = 2712;
constexpr uint32_t Allocate = 2713;
constexpr uint32_t Deallocate = 2714;
constexpr uint32_t AllocateAll = 2715;
constexpr uint32_t DeallocateAll = 2716;
constexpr uint32_t DeallocateAllQuestion = 2720;
constexpr uint32_t NoDimensions = 2721;
constexpr uint32_t OpenArrayViewer = 2758;
constexpr uint32_t ViewOptionsCaption = 2759; // "Array view options: "
constexpr uint32_t ViewOptionsCommand = 2760;
constexpr uint32_t Transposed = 2762; // " (transposed)"
constexpr uint32_t DuplicateCommand = 2773;
constexpr uint32_t PasteBeforeCommand = 2774;
constexpr uint32_t DeleteCommand = 2775;
constexpr uint32_t AllocateAndInitialize = 2776;
constexpr uint32_t DeallocateCommand = 2777;
constexpr uint32_t InitializeCommand = 2778;
constexpr uint32_t TooManyArrays = 2797; // "The number of user-defined arrays can not exceed %d."
constexpr uint32_t OutOfMemoryViewRestored = 2817;
constexpr uint32_t ExpressionTruncated = 2825; // "Expression is longer than %d characters and will be truncated."
constexpr uint32_t ArrayNamesCoincide = 2686;
constexpr uint32_t EnteredNameCoincides = 2680;
constexpr uint32_t ObjectNotPasted = 2890;
constexpr uint32_t ImportCaption = 2901; // "Import array data from a text file"
// Texts of our own.
constexpr uint32_t DimensionTextTooLong = 3160;
constexpr uint32_t BrokenClipboardBlock = 3161;
constexpr uint32_t ImportGarbage = 3162;
constexpr uint32_t ImportTokenTooLong = 3163;
} // namespace program::array_ids

namespace program {
// Registers the English texts; safe to call more than once.
void RegisterArrayStrings();
} // namespace program
