/*
 * Supplies the English wording for the message boxes that the model host shows when it binds a
 * plug-in, starts or stops a run, or deletes model data. One function hands a constant table of id
 * and text pairs to the platform string table. ShowHostBox later fetches a text from there by its
 * hostString id, so the registration has to come before the first box that needs one.
 */
#include "core/ModelHostStrings.h"

#include <array>

#include "platform/StringTable.h"

// Has no once-guard of its own, unlike RegisterStrings of the parameter editor: each call passes
// the same entries again.
void RegisterModelHostStrings()
{
    // The size is written out, so it must grow with each added text: too small does not compile,
    // too large leaves blank entries at the end. Ids 3980 to 3985 belong to the parameter editor's
    // texts in the same string table, so a new id must avoid them. Placeholders fix the number,
    // order and type of the caller's arguments: VersionIncompatible takes ten, a path and four
    // numbers, twice over. With %d.%02d, version 2, 5 reads 2.05. The run and delete texts are
    // shown unformatted by ShowHostBox, so a placeholder in them would appear literally.
    static constexpr std::array<platform::StringEntry, 21> entries = {{
        {hostString::LibraryNotLoaded, "File \"%s\" could not be loaded."},
        {hostString::IdentityMissing, "Function MODEL_ID_DATE not found in the file \"%s\"."},
        {hostString::VersionIncompatible,
         "Function file \"%s\" is not compatible with the current version of Curvidor. The third sequence of the "
         "Curvidor version number must be equal to the fourth sequence of the function file version number. Current "
         "Curvidor version number is %d.%02d.%d.%d. Function file \"%s\" version number is %d.%02d.%d.%d."},
        {hostString::VersionIncompatibleCaption, "Program files are not compatible"},
        {hostString::DifferentModel,
         "File \"%s\" corresponds to a different model. Do you want to change the model and parameters?"},
        {hostString::DifferentModelCaption, "Model change"},
        {hostString::DifferentVersion,
         "File \"%s\" corresponds to a different version of this model. Current version is %d.%02d. File \"%s\" "
         "model version: %d.%02d. Do you want to change the model and parameters?"},
        {hostString::DifferentVersionCaption, "Model version change"},
        {hostString::FuncMissing, "Function FUNC not found in the file \"%s\"."},
        {hostString::ConstantsMissing, "Function CONSTANTS not found in the file \"%s\"."},
        {hostString::DefaultConfigMissing, "Function DEFAULTCONFIG not found in the file \"%s\"."},
        {hostString::DataWillBeLost,
         "If the model is changed, all data and parameters of the current model will be "
         "lost. Do you want to continue?"},
        {hostString::FinalTimeReached,
         "Simulation can not be started, because the time of the next computed f(t) "
         "point is greater than the final time."},
        {hostString::DataReachFinalTime,
         "Simulation can not be started, because the model data already reach the final time. In order to continue "
         "the simulation, increase the final time (menu command \"Simulation options / Time limits and amount of "
         "data...\"). In order to compute the model data anew, for example with changed parameters, delete them "
         "first (menu command \"Simulation options / Delete model data\")."},
        {hostString::UseDefaultParameters,
         "Parameter editor has not been called yet. Do you want to use default parameter values?"},
        {hostString::UseDefaultParametersCaption, "Do you want to use default parameter values?"},
        {hostString::MemoryExhausted, "Not enough memory. The simulation has been stopped."},
        {hostString::DeleteAllData, "Do you want to delete all model data?"},
        {hostString::DeleteCaption, "Attention!"},
        {hostString::InitialTimeKept,
         "Deleting the data corresponding to the initial time is not allowed. In order to be able to delete the "
         "first time value, choose the menu command \"Simulation options / Time limits and amount of data...\" and "
         "uncheck the checkbox \"Don't delete model data corresponding to the initial time\"."},
        {hostString::DeleteAllButFirst,
         "Do you want to delete all model data (excluding the data corresponding to the first time value)? \n\n[In "
         "order to be able to delete the first time value, choose the menu command \"Simulation options / Time "
         "limits and amount of data...\" and uncheck the checkbox \"Don't delete model data corresponding to the "
         "initial time\".]"},
    }};
    // The array is static, so the entries and their literals stay valid after this call returns.
    platform::addBuiltInStrings(entries);
}
