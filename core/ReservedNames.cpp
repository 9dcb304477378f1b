/*
 * Holds a fixed table of names that were reserved over time and turns its entries into text.
 * Entries store a kind and an index, and the spelling is looked up in the formula tables on
 * demand, so it is written in one place only.
 */
#include "core/ReservedNames.h"

#include "formula/Opcodes.h"

const ReservedSinceTables& ReservedSince()
{
    using enum ReservedNameKind;
    // A step covers the names from its first entry up to the next step's: entry 5 lies between 4
    // and 6, so the second step applies.
    static constexpr ReservedSinceTables tables = {
        .names = {{{SystemVariable, 17},
                   {BuiltInOpcode, 61},
                   {BuiltInOpcode, 78},
                   {BuiltInOpcode, 79},
                   {BuiltInOpcode, 75},
                   {BuiltInOpcode, 76},
                   {BuiltInArray, 15},
                   {BuiltInArray, 16},
                   {BuiltInArray, 17},
                   {BuiltInOpcode, 80},
                   {BuiltInOpcode, 81}}},
        .steps = {{{0, 1, 21, 0}, {4, 1, 21, 20140306}, {6, 1, 21, 20140307}, {9, 1, 21, 20140309}}},
    };
    return tables;
}

std::string_view ReservedNameText(const ReservedName& entry)
{
    const int index = entry.index;
    switch (entry.kind) {
    case ReservedNameKind::SystemVariable:
        // An index outside its table gives an empty view instead of a read past the end.
        return index >= 0 && index < formula::kSystemVariableCount ? formula::systemVariableName(index)
                                                                   : std::string_view();
    case ReservedNameKind::BuiltInArray:
        return index >= 0 && index < formula::kBuiltInArrayCount ? formula::kBuiltInArrayNames[index]
                                                                 : std::string_view();
    case ReservedNameKind::BuiltInOpcode:
        return index >= 0 && index < formula::kBuiltInCount ? formula::opcodeName(index) : std::string_view();
    }
    return {};
}
