#pragma once
#include <cstdint>

namespace editor {

// Identifiers of the parameter editor's texts (its own table; a language
// table of the editor overrides them).
namespace ids {
constexpr uint32_t ButtonYes = 6;
constexpr uint32_t ButtonNo = 7;
constexpr uint32_t ButtonOk = 8;
constexpr uint32_t ButtonCancel = 9;
constexpr uint32_t ButtonApply = 10;
constexpr uint32_t SheetCaption = 100;
constexpr uint32_t DialogOpenInCurvidor = 179;
constexpr uint32_t NodeInterval = 240;       // first f(x,t) function of a layer
constexpr uint32_t LayerTimeFunctions = 241; // 241 to 248: the fixed f(t) functions of a layer
constexpr uint32_t OnlyStartedByCurvidor = 57000;
constexpr uint32_t DamagedBlock = 57001;
constexpr uint32_t ResourceIncorrectCaption = 57010; // the four language-table messages: caption, text
constexpr uint32_t ResourceIncorrectText = 57011;
constexpr uint32_t ResourceOtherLanguageCaption = 57012;
constexpr uint32_t ResourceOtherLanguageText = 57013;
constexpr uint32_t ResourceNotLoadedCaption = 57014;
constexpr uint32_t ResourceNotLoadedText = 57015;
constexpr uint32_t ResourceNotFoundCaption = 57016;
constexpr uint32_t ResourceNotFoundText = 57017;
constexpr uint32_t ApplicationName = 57344;
} // namespace ids

// Registers the editor's English texts with the module's string table. Safe
// to call more than once.
void RegisterEditorStrings();

} // namespace editor
