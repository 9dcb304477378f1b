/*
 * Holds the English texts of the array dialogs and window, keyed by the identifiers in array_ids,
 * and adds them to the platform's string table on request. Code that loads one of these texts
 * calls RegisterArrayStrings first, as ArraySlice::Title does.
 */
#include "program/ArrayStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace program {

namespace {

using namespace array_ids;

// Several texts are printf-style formats, so their placeholders must agree in type and order with
// the arguments supplied: ArrayTooLarge takes a double, TooManyArrays an int, and ImportGarbage
// the file name before the offending text. Leading and trailing spaces matter where a text is
// joined to another, as " (transposed)" is to a title. The tab in PasteBeforeCommand sets off the
// shortcut.
const platform::StringEntry kArrayStrings[] = {
    {AssignmentInExpression, "Error: an expression can not contain the assignment operator."},
    {ArraysCaption, "Arrays"},
    {DeleteAllQuestion, "Do you want to delete all arrays?"},
    {ArrayNameLabel, "Array name "},
    {ArrayPropertiesCommand, "Array properties..."},
    {IndexCoincidesWithName, "Error: an array index identifier coincides with the array name."},
    {DuplicateIndexName, "Error: duplicate name \"%s\" found in the list of index identifiers."},
    {IndexIdentifierLabel, "Array index identifier"},
    {IndexConflicts, "Array index names coincide with the following identifiers:"},
    {DimensionsZero, "Error: some array dimensions are zero."},
    {ArrayTooLarge, "Error: this array would require %-.5g GB of memory. Array size can not exceed 2 GB."},
    {Allocate, "Allocate"},
    {Deallocate, "Deallocate"},
    {AllocateAll, "Allocate All"},
    {DeallocateAll, "Deallocate All"},
    {DeallocateAllQuestion, "Do you want to deallocate all arrays? All array data will be lost."},
    {NoDimensions, "Error: array dimensions have not been specified."},
    {OpenArrayViewer, "Open array viewer"},
    {ViewOptionsCaption, "Array view options: "},
    {ViewOptionsCommand, "Array view options..."},
    {Transposed, " (transposed)"},
    {DuplicateCommand, "Duplicate"},
    {PasteBeforeCommand, "Paste before\tCtrl+V"},
    {DeleteCommand, "Delete"},
    {AllocateAndInitialize, "Allocate and initialize"},
    {DeallocateCommand, "Deallocate"},
    {InitializeCommand, "Initialize"},
    {TooManyArrays, "The number of user-defined arrays can not exceed %d."},
    {OutOfMemoryViewRestored, "Out of memory. Previous settings of the array view will be restored."},
    {ExpressionTruncated, "Expression is longer than %d characters and will be truncated."},
    {ArrayNamesCoincide, "Names of some pasted arrays coincide with the following identifiers of existing objects:"},
    {EnteredNameCoincides, "The entered name coincides with the following identifiers:"},
    {ObjectNotPasted, "\nProgramming object \"%s\" will not be pasted."},
    {ImportCaption, "Import array data from a text file"},
    {DimensionTextTooLong, "Error: the list of array dimensions can not be longer than %d characters."},
    {BrokenClipboardBlock, "The arrays on the clipboard are damaged. Nothing has been pasted."},
    {ImportGarbage, "File \"%s\" holds text that is not a number: \"%s\"."},
    {ImportTokenTooLong,
     "Data can not be imported, because the file \"%s\" contains a value longer than %d characters."},
};

} // namespace

void RegisterArrayStrings()
{
    static std::once_flag once;
    // The flag is shared by all callers, so the table is added once however often this runs. A
    // thread arriving during the first call waits until it has finished, and if that call throws,
    // the next one tries again.
    std::call_once(once, [] { platform::addBuiltInStrings(kArrayStrings); });
}

} // namespace program
