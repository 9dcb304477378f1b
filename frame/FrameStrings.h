#pragma once
#include <cstdint>

namespace frame {

// Identifiers of the texts the frame and the shared user interface show.
namespace ids {
constexpr uint32_t FormatErrorWithName = 2003; // "%s: %s"
constexpr uint32_t MustBeGreater = 2004;       // odd twin 2005
constexpr uint32_t CanNotBeLess = 2006;        // odd twin 2007
constexpr uint32_t MustBeLess = 2008;          // odd twin 2009
constexpr uint32_t CanNotBeGreater = 2010;     // odd twin 2011
constexpr uint32_t IncorrectNumberFormat = 2859;
constexpr uint32_t DefaultQuantityName = 2860;
constexpr uint32_t ButtonYes = 32793;
constexpr uint32_t ButtonNo = 32794;
constexpr uint32_t ButtonOk = 32795;
constexpr uint32_t ButtonCancel = 32796;
constexpr uint32_t StopSimulation = 2466;
constexpr uint32_t StartSimulation = 2467;
constexpr uint32_t DeleteModelData = 2468;
constexpr uint32_t UpdateCurves = 2673; // the Programming popup's name of "Update formula curves"
constexpr uint32_t ProjectDefaults = 2831;
constexpr uint32_t Rename = 2021;
constexpr uint32_t BuildDate = 2040;
constexpr uint32_t Model = 2216;
constexpr uint32_t AboutCaption = 2299;
constexpr uint32_t ModelVersionLabel = 2300;
constexpr uint32_t EditorVersionLabel = 2301;
constexpr uint32_t TranslationInformation = 30000;
constexpr uint32_t ApplicationName = 57344;
// Paste items of the graph menus.
constexpr uint32_t PasteFreeCurveCtrlV = 2320;
constexpr uint32_t PasteFreeCurve = 2434;
constexpr uint32_t PasteLinkedFreeCurve = 2869;
constexpr uint32_t PasteFormulaCtrlV = 2591;
constexpr uint32_t PasteFormula = 2876;
constexpr uint32_t PasteTextLabel = 2503;
constexpr uint32_t PasteLine = 2502;
constexpr uint32_t PasteObjectGroup = 2509;
} // namespace ids

// Registers the English texts of the frame with the module's string table.
// Safe to call more than once; every entry point of the frame calls it.
void RegisterFrameStrings();

} // namespace frame
