/*
 * Builds the text of formula and subroutine window titles. Both functions finish in Modified, so
 * the mark for changes not yet applied comes last whatever precedes it.
 */
#include "program/ProgramTitle.h"

#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "program/ProgramStrings.h"

namespace program {

namespace {

std::string Modified(std::string title, bool modified)
{
    return modified ? title + " *" : title;
}

} // namespace

std::string FormulaTitle(int graphNumber, int formulaIndex, std::string_view name, bool showIds, bool modified)
{
    RegisterProgramStrings();
    if (!showIds)
        return Modified(std::string(name), modified);
    // Both positions arrive counted from 0: graph 0 and formula 2 named area give "(1,F3)  area".
    return Modified(platform::formatText(platform::loadString(ids::FormulaTitleWithId),
                                         {graphNumber + 1, formulaIndex + 1, std::string(name)}),
                    modified);
}

std::string SubroutineTitle(std::string_view name, std::string_view formals, bool modified)
{
    return Modified(std::string(name) + "(" + std::string(formals) + ")", modified);
}

} // namespace program
