/*
 * Adds the built-in English wording of the messages about lines, curves and the function name to
 * the platform's string table, each text keyed by its lineString constant.
 */
#include "graph/LineStrings.h"

#include "platform/StringTable.h"

#include <array>

void RegisterLineStrings()
{
    // Static storage keeps the table alive after the function returns. The element count is
    // written out, so adding an eighth text without raising the 7 does not compile.
    static constexpr std::array<platform::StringEntry, 7> entries = {{
        {lineString::VerticalInMargin,
         "A vertical line can not be inside left or right margin (the line must "
         "intersect with the plotting area)."},
        {lineString::HorizontalInMargin,
         "A horizontal line can not be inside top or bottom margin (the line must "
         "intersect with the plotting area)."},
        {lineString::CurveToLineDone,
         "A free-form line whose shape and position are identical to those of the original curve has been created."},
        {lineString::DeleteLineQuestion,
         "A curve whose shape and position are identical to those of the original free-form line has been created. "
         "Do you want to delete the original line?"},
        {lineString::NotSorted,
         "This line can not be converted to a function graph, because X values are not "
         "sorted in ascending or descending order."},
        {lineString::CanNotBeEmpty, "%s can not be empty."},
        {lineString::FunctionName, "Function name "},
    }};
    platform::addBuiltInStrings(entries);
}
