/*
 * Builds caption and rows of a function list for one kind; the rows take their references from
 * FunctionReference.
 */
#include "graph/FunctionList.h"

#include "graph/GraphStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace {

const char* Prefix(int kind)
{
    // Kinds other than 2 and 3 fall through to "FT", so 0 and 1 read alike.
    return kind == 3 ? "FC" : kind == 2 ? "FX" : "FT";
}

} // namespace

FunctionListContent FunctionListOf(int kind, const std::vector<std::string>& names)
{
    FunctionListContent content;
    content.kind = kind;
    RegisterGraphStrings();
    content.caption = platform::loadString(kind == 3       ? graphString::FreeCurveListCaption
                                               : kind == 2 ? graphString::CoordinateFunctionsCaption
                                                           : graphString::TimeFunctionListCaption);
    for (size_t i = 0; i < names.size(); ++i)
        content.rows.push_back(FunctionReference(kind, static_cast<int>(i)) + "\t" + names[i]);
    return content;
}

std::string FunctionReference(int kind, int row)
{
    // Rows count from 0 but references from 1: kind 2, row 0 gives "FX1".
    return platform::formatText("%s%d", {Prefix(kind), row + 1});
}
