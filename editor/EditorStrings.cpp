/*
 * Holds the parameter editor's built-in English texts and hands them to the platform string table,
 * from which the editor's code loads them by identifier. The ordinary registration runs once per
 * process and also adds the layer function texts. A second entry point adds the editor's own table
 * again, because a text registered later under the same identifier takes the place of an earlier
 * one. It goes through the ordinary registration first, so its callers need not have done that
 * themselves.
 */
#include "editor/EditorStrings.h"

#include <mutex>

#include "interface/LayerFunctionTexts.h"
#include "platform/StringTable.h"

namespace editor {

namespace {

// Texts with %d, %+d or %s are formats, so a changed wording must keep the same placeholders in
// the same order for the code that fills them in. Entries with plain numbers are reached by number
// too: FunctionNames.cpp lists 249 to 273 in its suffix tables and appends the text directly to a
// set's display name, which is why each of those starts with a space. For a set shown as "A", 249
// gives "A concentration (1/cm^3)".
constexpr platform::StringEntry kEnglish[] = {
    {ids::ButtonYes, "Yes"},
    {ids::ButtonNo, "No"},
    {ids::ButtonOk, "OK"},
    {ids::ButtonCancel, "Cancel"},
    {ids::ButtonApply, "Apply"},
    {ids::SheetCaption, "Model parameters"},
    {ids::ModelConstant, "Constant"},
    {ids::ModelShockleyReadHall, "Shockley-Read-Hall model"},
    {ids::ModelModifiedStateDensity, "SRH with modified state density"},
    {ids::NoBulkTraps, "There are no bulk traps in this layer."},
    {ids::AddOrDeleteRegion, "Add or delete a bulk trap region"},
    {ids::ImpactIonization, "Impact ionization"},
    {ids::NoCarriers, "There are no free charge carriers in this layer."},
    {ids::AddOrDeleteLayer, "Add or delete a layer"},
    {ids::MaximumField, "maximum electric field"},
    {ids::MinimumField, "Minimum electric field"},
    {ids::OnTheLeft, "(on the left)"},
    {ids::OnTheRight, "(on the right)"},
    {148, "Primary carrier release process:"},
    {149, "Secondary carrier capture process:"},
    {150, "Secondary carrier release process:"},
    {151, "SRH recombination is not possible, because these conditions are not satisfied:"},
    {152,
     "1) four processes must be defined - capture and release of primary carriers, and capture and release of "
     "secondary carriers;"},
    {153, "2) those four processes must only change concentrations of two charge states of one type of traps;"},
    {154,
     "3) the traps must not have other possible charge states and there must be no other processes that change "
     "concentrations of those two charge states;"},
    {155, "4) both release processes must be defined according to the Shockley-Read-Hall model."},
    {ids::TrapsAtLeftEdge, "(the traps are at the left edge of the layer)"},
    {ids::TrapsAtRightEdge, "(the traps are at the right edge of the layer)"},
    {ids::TrapsAtBothEdges, "(the traps are at both edges of the layer)"},
    {ids::CarrierCharge, "(charge: %+d)  "},
    {ids::CarrierChargeZero, "(charge: 0)   "},
    {ids::AddOrRemoveTraps, "Add or remove traps"},
    {ids::CoincideQuestion,
     "Should the new traps coincide with previously defined traps belonging to the adjacent layer?"},
    {ids::NoInterfaceTraps, "There are no interface traps in this layer."},
    {ids::AddOrRemoveCapture, "Add or remove a capture process"},
    {ids::AddOrRemoveRelease, "Add or remove a release process"},
    {ids::ModelKnownCapture, "Known capture coefficient"},
    {ids::DialogOpenInCurvidor,
     "The current changes can not be applied, because a dialog window is open in the "
     "program Curvidor. Close that dialog window and try again."},
    {249, " concentration (1/cm^3)"},
    {250, " current density (A/cm^2)"},
    {251, " drift cur. dens. (A/cm^2)"},
    {252, " dif. cur. dens. (A/cm^2)"},
    {253, " mobility (cm^2/V/s)"},
    {254, " conc. gradient (1/cm^4)"},
    {255, " charge density (e/cm^3)"},
    {256, " rate (1/s/cm^3)"},
    {257, " avg. concentration (1/cm^3)"},
    {258, " avg. current density (A/cm^2)"},
    {259, " avg. drift cur. dens. (A/cm^2)"},
    {260, " avg. dif. cur. dens. (A/cm^2)"},
    {261, " avg. mobility (cm^2/V/s)"},
    {262, " avg. conc. gradient (1/cm^4)"},
    {263, " avg. charge density (e/cm^3)"},
    {264, " avg. rate (1/s/cm^3)"},
    {265, " conc. (1/cm^2) |< |"},
    {266, " conc. (1/cm^2) | >|"},
    {267, " charge dens. (e/cm^2) |< |"},
    {268, " charge dens. (e/cm^2) | >|"},
    {269, " rate (1/s/cm^2) |< |"},
    {270, " rate (1/s/cm^2) | >|"},
    {271, " conc. (1/cm^2)"},
    {272, " charge dens. (e/cm^2)"},
    {273, " rate (1/s/cm^2)"},
    {ids::OnlyStartedByCurvidor, "This program can only be started by Curvidor."},
    {ids::DamagedBlock,
     "The model parameters received from Curvidor are damaged (at byte %d). The parameter editor "
     "will close."},
    {ids::ResourceIncorrectCaption, "Incorrect parameter editor resource file"},
    {ids::ResourceIncorrectText,
     "Resource file %s has incorrect format. The parameter editor will use English user interface language."},
    {ids::ResourceOtherLanguageCaption, "Incorrect parameter editor resource file"},
    {ids::ResourceOtherLanguageText,
     "Resource file %s has incorrect format or corresponds to a different language. "
     "The parameter editor will use English user interface language."},
    {ids::ResourceNotLoadedCaption, "Parameter editor resource file loading error"},
    {ids::ResourceNotLoadedText,
     "Resource file %s could not be loaded. The parameter editor will use English user interface language."},
    {ids::ResourceNotFoundCaption, "Parameter editor resource file not found"},
    {ids::ResourceNotFoundText,
     "Resource file %s not found. The parameter editor will use English user interface language."},
    {ids::NumberOfLayers, "Number of layers:"},
    {ids::NumberOfTraps, "Number of traps:"},
    {ids::NumberOfProcesses, "Number of processes:"},
    {ids::NumberOfRegions, "Number of regions:"},
    {ids::UnitMicrometre, "um"},
    {ids::ShortName, "Short name:"},
    {ids::TrapsBox, "Traps"},
    {ids::CaptureBox, "Capture of free carriers"},
    {ids::ReleaseBox, "Release of free carriers"},
    {ids::ApplicationName, "DriftOptions"},
};

} // namespace

// Adding the same table a second time is what lifts it: if another table has supplied its own
// 57344 in the meantime, "DriftOptions" is found again after this call. The layer function texts
// are not lifted with it.
void PutEditorStringsOnTop()
{
    // This has to come first. If the one-time registration were still to run later, it would add
    // the layer function texts after the editor's table and so above it.
    RegisterEditorStrings();
    platform::addBuiltInStrings(kEnglish);
}

void RegisterEditorStrings()
{
    // One flag serves all callers. A thread that arrives during the first registration waits until
    // it has finished, and later calls do nothing. If the registration throws, the flag stays
    // unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::addBuiltInStrings(kEnglish);
        // Added after the editor's table, so for an identifier present in both this text wins
        // until PutEditorStringsOnTop is called.
        platform::addBuiltInStrings(drift::kLayerFunctionTexts);
    });
}

} // namespace editor
