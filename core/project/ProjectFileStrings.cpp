/*
 * Registers the built-in English texts for opening, saving and closing projects: messages,
 * questions, captions and the file filter, each under its projectString identifier.
 * ProjectFileMessage and ProjectWriteMessage call the function before they format, and pick a text
 * by its identifier alone. Many texts are printf-style templates, so a placeholder and the
 * argument passed for it have to be changed together, in the table and at the call that formats
 * it.
 */
#include "core/project/ProjectFileStrings.h"

#include <array>

#include "platform/StringTable.h"

// Takes no argument and does not note that it has run. The message functions call it again for
// each message, so it has to be usable any number of times with the same table.
void RegisterProjectFileStrings()
{
    // The number 37 must equal the number of rows: with more rows the table does not compile, with
    // fewer it ends in blank entries that would be registered too. In a version such as 3, 5, 1,
    // 20 the second number is padded to two digits, giving 3.05.1.20. The order of arguments
    // differs between texts that look alike: the system parameters text begins with the file, the
    // layer text with the layer number. FileFilter pairs a description with a pattern, parted by
    // bars, and ends in two bars.
    static constexpr std::array<platform::StringEntry, 37> entries = {{
        {projectString::CannotOpen, "File \"%s\" could not be opened for reading."},
        {projectString::CannotOpenCaption, "File open error"},
        {projectString::Empty, "File \"%s\" is empty."},
        {projectString::Newer,
         "File \"%s\" was created with a newer version of Curvidor (v. %d.%02d.%d.%d). Current "
         "Curvidor version number is %d.%02d.%d.%d. This file can not be opened."},
        {projectString::Different,
         "File \"%s\" was created with a different version of Curvidor (v. %d.%02d.%d.%d). Current Curvidor version "
         "number is %d.%02d.%d.%d. Errors are possible when opening this file. Open it anyway?"},
        {projectString::Foreign, "File \"%s\" was created with a different program."},
        {projectString::IncorrectFormat, "File \"%s\" has incorrect format. This file can not be opened."},
        {projectString::Unwritable,
         "The project could not be saved to file \"%s\": its data do not fit the file format."},
        {projectString::WriteFailed, "File \"%s\" could not be written."},
        {projectString::OutOfMemory, "Out of memory"},
        {projectString::NotWritable, "File \"%s\" could not be opened for writing."},
        {projectString::WriteFailedBecause,
         "Project data could not be written to file \"%s\": %s. The file on the disk is unchanged."},
        {projectString::FileFilter, "Curvidor projects (*.kpf)|*.kpf|All files (*.*)|*.*||"},
        {projectString::SaveTitle, "Save the project"},
        {projectString::SaveBeforeOpening, "Do you want to save this project before opening another project?"},
        {projectString::OpeningCaption, "Opening another project"},
        {projectString::OpenWithoutSaving, "Do you want to open a new project without saving the changes?"},
        {projectString::OpenNewCaption, "Open a new project"},
        {projectString::OpenTitle, "Open a project"},
        {projectString::Loading, "Loading project data from file..."},
        {projectString::ModelNotFound, "Function file \"%s\" not found."},
        {projectString::EditorNotFound, "Parameter editor \"%s\" not found."},
        {projectString::LibraryNotFound, "DLL file \"%s\" not found. Its functions can not be called."},
        {projectString::SystemParametersDoNotFit,
         "The system parameters in file \"%s\" do not fit the model \"%s\": the file holds %d of them in %d groups, "
         "the model defines %d in %d groups. This file can not be opened."},
        {projectString::LayerParametersDoNotFit,
         "The parameters of layer %d in file \"%s\" do not fit the model \"%s\": the file holds %d of them in %d "
         "groups, the model defines %d in %d groups. This file can not be opened."},
        {projectString::GridDoesNotFit,
         "The model data in file \"%s\" do not fit the model \"%s\": the x nodes of the system are not laid out as "
         "the model lays them out (on the grid of layer 1 while there is one layer). This file can not be opened."},
        {projectString::ModelNotApproved,
         "Function file \"%s\" was not loaded: libraries from outside the program's folder were not approved. The "
         "project is opened without its model; its model parameters and data are kept for a function file of this "
         "model."},
        {projectString::ModelStandsInMissing,
         "Function file \"%s\" not found. Function file \"%s\" of the same model, beside the program, is loaded in "
         "its place."},
        {projectString::ModelStandsInRefused,
         "Function file \"%s\" was not loaded: libraries from outside the program's folder were not approved. "
         "Function file \"%s\" of the same model, beside the program, is loaded in its place."},
        {projectString::EditorStandsInMissing,
         "Parameter editor \"%s\" not found. Parameter editor \"%s\" of the same model, beside the program, is used "
         "in its place."},
        {projectString::EditorStandsInRefused,
         "Parameter editor \"%s\" is not used: programs from outside the program's folder were not approved. "
         "Parameter editor \"%s\" of the same model, beside the program, is used in its place."},
        {projectString::KeptPartDoesNotFit,
         "The model parameters and data of this project do not fit the model of function file \"%s\". The function "
         "file is not loaded; the project keeps them for a function file of its model."},
        {projectString::KeptPartNoMemory,
         "There is not enough memory for the model data of this project. Function file \"%s\" is not loaded; the "
         "project keeps its model parameters and data."},
        {projectString::ClosingCaption, "Closing the project"},
        {projectString::SaveBeforeClosing, "Do you want to save this project before closing?"},
        {projectString::CloseWithoutSaving, "Do you want to close the project without saving the changes?"},
        {projectString::Writing, "Writing project data to file..."},
    }};
    // Being static and constant, the table outlives this call, so the pointers to its texts stay
    // valid as long as the program runs. A new text needs its identifier, its row above and a
    // higher count; this call then passes it on without change.
    platform::addBuiltInStrings(entries);
}
