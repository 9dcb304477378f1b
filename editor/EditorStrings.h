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
constexpr uint32_t ModelConstant = 106; // the function models of densities and coefficients
constexpr uint32_t ModelShockleyReadHall = 107;
constexpr uint32_t ModelModifiedStateDensity = 108;
constexpr uint32_t NoBulkTraps = 109;
constexpr uint32_t AddOrDeleteRegion = 110;
constexpr uint32_t ImpactIonization = 116;
constexpr uint32_t NoCarriers = 121;
constexpr uint32_t AddOrDeleteLayer = 132;
constexpr uint32_t MaximumField = 133;
constexpr uint32_t MinimumField = 134;
constexpr uint32_t OnTheLeft = 144;
constexpr uint32_t OnTheRight = 145;
constexpr uint32_t SrhPrimaryRelease = 148; // 148 to 150: labels of the other processes of the cycle
constexpr uint32_t SrhConditions = 151;     // 151 to 155: the conditions of the cycle
constexpr uint32_t TrapsAtLeftEdge = 156;
constexpr uint32_t TrapsAtRightEdge = 157;
constexpr uint32_t TrapsAtBothEdges = 158;
constexpr uint32_t CarrierCharge = 168;
constexpr uint32_t CarrierChargeZero = 169;
constexpr uint32_t AddOrRemoveTraps = 170;
constexpr uint32_t CoincideQuestion = 171;
constexpr uint32_t NoInterfaceTraps = 172;
constexpr uint32_t AddOrRemoveCapture = 173;
constexpr uint32_t AddOrRemoveRelease = 174;
constexpr uint32_t ModelKnownCapture = 177;
constexpr uint32_t DialogOpenInCurvidor = 179;
constexpr uint32_t NodeInterval = 240;       // first f(x,t) function of a layer
constexpr uint32_t LayerTimeFunctions = 241; // 241 to 248: the fixed f(t) functions of a layer
constexpr uint32_t LeftSurfaceCharge = 287;  // record 0's f(t) functions 16 and 17
constexpr uint32_t LeftFreeSurfaceCharge = 288;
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
constexpr uint32_t NumberOfLayers = 57018; // 57018 on: labels of the pages that have no text of their own
constexpr uint32_t NumberOfTraps = 57019;
constexpr uint32_t NumberOfProcesses = 57020;
constexpr uint32_t NumberOfRegions = 57021;
constexpr uint32_t UnitMicrometre = 57022;
constexpr uint32_t ShortName = 57023;
constexpr uint32_t TrapsBox = 57024;
constexpr uint32_t CaptureBox = 57025;
constexpr uint32_t ReleaseBox = 57026;
constexpr uint32_t ApplicationName = 57344;
} // namespace ids

// Registers the editor's English texts with the module's string table. Safe
// to call more than once.
void RegisterEditorStrings();
// Registers them again over texts of the same identifier that others
// registered since (the frame's title, string 57344).
void PutEditorStringsOnTop();

} // namespace editor
