#pragma once
// The project's formula workspace: global parameters, subroutines, user
// library functions, the arrays (user and built-in), the additional output
// times and the values of the system variables, with the tables of the
// formula language that come with them (names, element sizes, names reserved
// since older versions). The records are handed out whole: their owners, the
// programming tools, edit them; compiled code keeps addresses into them
// (FormulaData.h says which stay in place).
#include <array>
#include <cstdint>
#include <string_view>

#include "core/ArrayRecords.h"
#include "core/FixedText.h"
#include "core/FormulaData.h"
#include "core/ReservedNames.h"
#include "formula/Opcodes.h"

class FormulaWorkspace {
public:
    FormulaWorkspace();
    FormulaWorkspace(const FormulaWorkspace&) = delete;
    FormulaWorkspace& operator=(const FormulaWorkspace&) = delete;

    GlobalParameters& globalParameters() { return m_globalParameters; }
    const GlobalParameters& globalParameters() const { return m_globalParameters; }
    Subroutines& subroutines() { return m_subroutines; }
    const Subroutines& subroutines() const { return m_subroutines; }
    DllFunctions& dllFunctions() { return m_dllFunctions; }
    const DllFunctions& dllFunctions() const { return m_dllFunctions; }
    UserArrays& userArrays() { return m_userArrays; }
    const UserArrays& userArrays() const { return m_userArrays; }
    AdditionalTimes& additionalTimes() { return m_additionalTimes; }
    // Values of the system variables by slot (slots 0 and 1, T and X, live in
    // each code object).
    std::array<double, formula::kSystemVariableCount>& systemValues() { return m_systemValues; }

    // The template of a new user array.
    const formula::ARRAYDATA& arrayTemplate() const { return m_arrayTemplate; }
    // Name `index` of the language: the system variables, then the built-ins
    // by opcode.
    std::string_view name(size_t index) const { return FixedTextView(m_nameTable.at(index)); }
    // Element size in bytes by element type code.
    const std::array<int32_t, kElementSizeTableSize>& elementSizes() const { return m_elementSizes; }
    const ReservedSinceTables& reservedSince() const { return m_reservedSince; }

private:
    GlobalParameters m_globalParameters;
    Subroutines m_subroutines;
    DllFunctions m_dllFunctions;
    UserArrays m_userArrays;
    AdditionalTimes m_additionalTimes;
    std::array<double, formula::kSystemVariableCount> m_systemValues = {};
    formula::ARRAYDATA m_arrayTemplate;
    std::array<FixedText<200>, formula::kNameTableSize> m_nameTable = {};
    std::array<int32_t, kElementSizeTableSize> m_elementSizes = {};
    const ReservedSinceTables& m_reservedSince;
};
