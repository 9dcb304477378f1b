/*
 * Keeps the built-in English texts of the data import and export, and looks them up. Message
 * registers the table first, then fetches the text by its id and formats it if arguments came with
 * it, so callers need no set-up step of their own. The placeholders in a text fix the number,
 * order and kind of arguments its callers must pass.
 */
#include "tables/ModelDataStrings.h"

#include "platform/StringTable.h"

#include <array>

// Hands over the whole table on every call and keeps no flag of its own, so it relies on the
// string table accepting the same entries again.
void RegisterModelDataStrings()
{
    // The array size must follow the number of entries: one entry too many does not compile, one
    // too few leaves a default entry at the end that is registered with the rest. Ids written as
    // numbers must be kept equal to the header's constants by hand, since nothing compares them.
    static constexpr std::array<platform::StringEntry, 33> entries = {{
        {2141, "Text files (*.txt)|*.txt|All files (*.*)|*.*||"},
        {2142, "Enter the name of file for f(t) function data"},
        {2143, "Enter the name of file for f(x,t=const) function data"},
        {2144, "Browse for a folder to store the files with f(x,t) function data"},
        {2145, "Exporting data to text files..."},
        {2146, "File \"%s\" could not be opened for writing."},
        {2147, "File \"%s\" already exists. Do you want to replace it and other files?"},
        {2149, "Folder \"%s\" already exists. Do you want to replace it and other folders?"},
        {2150, "Folder \"%s\" could not be created."},
        {2151, "At least one delimiter of column headers must be specified."},
        {2152, "At least one delimiter of function values must be specified."},
        {2153, "Do you want to save this project before importing data?"},
        {2154, "Do you want to import data without saving current data?"},
        {2155, "Browse for a folder with f(x,t) function data"},
        {2156, "Browse for a text file with f(t) function data"},
        {2157, "File \"%s\" could not be opened for reading."},
        {2158, "Importing data from text files..."},
        {2159, "Data can not be imported, because the file \"%s\" contains a line longer than %d characters."},
        {2160,
         "Data can not be imported, because the file \"%s\" contains a character sequence that is not a "
         "number: \"%s\"."},
        {2161, "Data can not be imported, because a non-numeric character sequence was found in the file \"%s\"."},
        {2162,
         "Data can not be imported, because the time values in the file \"%s\" are not sorted in ascending "
         "order."},
        {2163, "Data can not be imported, because the file \"%s\" has incorrect format."},
        {2164,
         "Data can not be imported, because the file \"%s\" contains a line with a number of words less than "
         "the number of f(t) functions."},
        {2165,
         "Data can not be imported, because there are no files with names matching the search string "
         "\"%s\"."},
        {2167, "Data can not be imported, because the number of subfolders is less than the number of layers."},
        {2168,
         "Data can not be imported, because the number of files in the folder \"%s\" is less the number of "
         "time values."},
        {2169,
         "Data can not be imported, because the name of the file \"%s\" does not contain the time value, or "
         "its format is incorrect."},
        {2170,
         "Data can not be imported, because the file \"%s\" contains a line with a number of words less than "
         "the number of f(x,t) functions."},
        {2171, "Data can not be imported, because the file \"%s\" is empty."},
        {2172,
         "Data can not be imported, because the coordinate values in the file \"%s\" are not sorted in "
         "ascending order."},
        {modelDataString::TooManyFunctions,
         "Data can not be imported, because the file \"%s\" names more functions than a model can hold (%d "
         "functions of one kind in a layer, %d in the model)."},
        {2500, "File open error"},
        {2816, "Out of memory"},
    }};
    platform::addBuiltInStrings(entries);
}

namespace modeldata {

// Arguments go in the order of the placeholders: TooManyFunctions, for one, takes the file name,
// then the limit for a layer, then the limit for the model.
std::string Message(uint32_t id, std::initializer_list<platform::FormatArgument> arguments)
{
    RegisterModelDataStrings();
    const std::string text = platform::loadString(id);
    // Without arguments the text is returned as stored, so a percent sign in it is not read as a
    // placeholder.
    return arguments.size() == 0 ? text : platform::formatText(text, arguments);
}

} // namespace modeldata
