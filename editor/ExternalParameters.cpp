/*
 * Edits the system-wide settings in record 0 of the sheet: edge coordinates, electrode potentials,
 * circuit, voltage source and illumination. Static tables tie edit controls and rows to a
 * parameter number and its bounds, and the edits are read through them. Setters store an integer
 * choice and then switch dependent parameters on or off by the sign of their type, leaving
 * modified marks and a change code in the sheet. The checks validate the rows of a voltage or flux
 * type against values already stored in the sheet.
 */
#include "editor/ExternalParameters.h"

#include "editor/ChangeMarks.h"
#include "editor/SheetRecords.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace editor {

void RegisterExternalStrings()
{
    // Added again on every call, as the other page texts.
    static const platform::StringEntry english[] = {
        {ids::VoltageConstant, "Constant voltage"},
        {ids::VoltagePulses, "Periodic square pulse sequence"},
        {ids::VoltageLinear, "Linear variation"},
        {ids::VoltageSine, "Sine function"},
        {ids::FluxConstant, "Constant illumination intensity"},
        {ids::FluxSquarePulses, "Periodic square pulse sequence"},
        {ids::FluxShortPulses, "Periodic sequence of short pulses"},
        {ids::FluxLinear, "Linear variation"},
    };
    platform::addBuiltInStrings(english);
}

namespace {

using namespace external;

// Each bound is a flag, a number and its text; a true flag excludes the bound itself. So kFromZero
// accepts 0 and kAboveZero does not.
const NumberBounds kAny{false, -1e150, "-1e150", false, 1e150, "1e150"};
const NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};
const NumberBounds kAboveZero{true, 0.0, "0", false, 1e150, "1e150"};
// The voltage rows write their bounds with "%g".
const NumberBounds kRowAny{false, -1e150, "-1e+150", false, 1e150, "1e+150"};
const NumberBounds kRowFromZero{false, 0.0, "0", false, 1e150, "1e+150"};

// The entries stand in the order of the row edits, and CheckVoltageSettings relies on it: its row
// 2 is parameter 31 and its row 3 is parameter 32. An entry inserted between them would shift the
// checks to the wrong edits.
const VoltageParameter kPulses[] = {
    {29, "s", kRowAny}, {30, "V", kRowAny}, {31, "s", kRowFromZero}, {32, "s", kRowFromZero}};
const VoltageParameter kLinear[] = {{33, "s", kRowAny}, {34, "V/s", kRowAny}, {35, "s", kRowAny}};
const VoltageParameter kSine[] = {{36, "s", kRowAny}, {37, "V", kRowAny}, {38, "Hz", kRowFromZero}};

// CheckFluxSettings counts on this order in the same way: rows 2 and 3 are parameters 64 and 65.
const VoltageParameter kFluxPulses[] = {
    {62, "s", kRowAny}, {63, "1/s/cm^2", kRowFromZero}, {64, "s", kRowFromZero}, {65, "s", kRowFromZero}};
const VoltageParameter kFluxShortPulses[] = {{66, "s", kRowAny}, {67, "1/cm^2", kRowFromZero}, {68, "s", kRowFromZero}};
const VoltageParameter kFluxLinear[] = {{69, "s", kRowAny}, {70, "1/s^2/cm^2", kRowAny}, {71, "s", kRowAny}};

// The temperature must be above 0 but may be exactly 10000.
const ExternalField kFields[] = {
    {1335, Temperature, {true, 0.0, "0", false, 10000.0, "10000"}},
    {1342, X0, kAny},
    {1344, X1, kAny},
    {1347, U0, kAny},
    {1349, U1, kAny},
    {1374, U2, kAny},
    {1366, Area, kAboveZero},
    {1368, Resistance, kFromZero},
    {1370, Capacitance, kFromZero},
};

// The sign of the type holds the state and its magnitude is kept, so a type of 3 becomes -3 and
// later 3 again. A parameter of type 0 has no sign to flip and is left alone. When the state is
// already right nothing is marked, so callers can switch whole ranges without creating false
// changes.
void SetActive(SheetRecords& sheet, int parm, bool active)
{
    Parameter& parameter = sheet.m_records[0].params[parm];
    if (parameter.type == 0 || parameter.IsActive() == active)
        return;
    parameter.type = static_cast<int16_t>(-parameter.type);
    sheet.m_marks[0].parmModified[parm] = 1;
    sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
}

// Returns false and leaves the sheet unmarked when the value is already stored; callers use that
// to skip the dependent changes.
bool StoreSetting(SheetRecords& sheet, int parm, int32_t value)
{
    if (sheet.IntegerAt(0, parm) == value)
        return false;
    sheet.SetInteger(0, parm, value);
    sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
    return true;
}

const std::string& NameOf(const SheetRecords& sheet, int parm)
{
    return sheet.m_records[0].params[parm].name;
}

// A failed validation keeps the type; silent results cannot occur here.
bool Passes(int result)
{
    return result == validation::Ok || result == validation::FormatSilent || result == validation::RangeSilent;
}

} // namespace

// Type 0 has no parameters and gives an empty span, as does a type out of range, so a loop over
// the result then activates nothing.
std::span<const VoltageParameter> VoltageParameters(int type)
{
    switch (type) {
    case 1: return kPulses;
    case 2: return kLinear;
    case 3: return kSine;
    default: return {};
    }
}

const ExternalField* ExternalFieldOf(uint32_t control)
{
    for (const ExternalField& field : kFields)
        if (field.control == control)
            return &field;
    return nullptr;
}

const ExternalField* ExternalFieldOfParameter(int parm)
{
    for (const ExternalField& field : kFields)
        if (field.parm == parm)
            return &field;
    return nullptr;
}

int ReadExternalField(FieldPage& page, const ExternalField& field, ParameterField& edit)
{
    const int stored = ReadParameterField(page, 0, field.parm, edit, field.bounds);
    // Only the edge coordinates affect the layers' positions. They are recomputed from the newly
    // stored edge, and the change counts as structural rather than as a mere value change.
    if (stored && (field.parm == X0 || field.parm == X1)) {
        page.sheet.UpdateSystemCoordinates();
        page.sheet.m_changeCode = MarkStructuralChange(page.sheet.m_changeCode);
    }
    return stored;
}

int ReadVoltageField(FieldPage& page, const VoltageParameter& parameter, ParameterField& edit)
{
    return ReadParameterField(page, 0, parameter.parm, edit, parameter.bounds);
}

bool SetElectrodes(SheetRecords& sheet, int electrodes)
{
    // Resetting happens only on a real change. With 5 records, 0 to 4, one electrode at the left
    // resets side 1 of record 4, and one at the right resets side 0 of record 1; two electrodes
    // reset nothing.
    if (!StoreSetting(sheet, Electrodes, electrodes))
        return false;
    // A bare end neither barriers nor injects.
    if (electrodes == 0)
        sheet.ResetEdgeSetting(sheet.RecordCount() - 1, 1);
    else if (electrodes == 1)
        sheet.ResetEdgeSetting(1, 0);
    return true;
}

void RetireCircuit(SheetRecords& sheet)
{
    // Only activity changes here: the values stay in the record, and the settings VoltageType,
    // VariedElectrode and SourceFollows are not touched.
    for (int parm : {U0, U1, U2, Area, Resistance, Capacitance})
        SetActive(sheet, parm, false);
    for (int parm = FirstVoltageParm; parm <= LastVoltageParm; ++parm)
        SetActive(sheet, parm, false);
}

bool SetEnteredEdge(SheetRecords& sheet, bool x0Entered)
{
    auto& params = sheet.m_records[0].params;
    if ((params[X0].type > 0) == x0Entered)
        return false;
    // X0 and X1 carry opposite signs, the positive one being the entered edge. Both must flip
    // together, or there would be two entered edges or none.
    for (int parm : {X0, X1}) {
        params[parm].type = static_cast<int16_t>(-params[parm].type);
        sheet.m_marks[0].parmModified[parm] = 1;
    }
    return true;
}

bool SetVariedElectrode(SheetRecords& sheet, bool right)
{
    return StoreSetting(sheet, VariedElectrode, right ? 1 : 0);
}

bool SetSourceFollows(SheetRecords& sheet, bool follows)
{
    // Compared as yes or no, so any nonzero stored value counts as following.
    if ((sheet.IntegerAt(0, SourceFollows) != 0) == follows)
        return false;
    StoreSetting(sheet, SourceFollows, follows ? 1 : 0);
    SetActive(sheet, U2, !follows);
    // U2 is marked even if SetActive found it in the wanted state already, for example after
    // RetireSourcePotential.
    sheet.m_marks[0].parmModified[U2] = 1;
    return true;
}

// Unlike SetSourceFollows, this leaves the SourceFollows setting itself unchanged.
void RetireSourcePotential(SheetRecords& sheet)
{
    SetActive(sheet, U2, false);
}

std::string SourceFollowsText(const SheetRecords& sheet)
{
    const int electrode = sheet.IntegerAt(0, VariedElectrode) != 0 ? U1 : U0;
    return platform::formatText("%s = %s", {NameOf(sheet, U2), NameOf(sheet, electrode)});
}

// Reads the resistance after the edit. From 50 to 0 the source is made to follow and the result is
// false; from 0 to 50 the result is true and the setting stays as it was; from 0 to 0 nothing
// changes.
bool ResistanceChanged(SheetRecords& sheet, double before)
{
    if (sheet.NumberAt(0, Resistance) != 0.0)
        return true;
    if (before != 0.0)
        SetSourceFollows(sheet, true);
    return false;
}

bool CheckVoltageSettings(void* owner, const SheetRecords& sheet, int type, std::span<ParameterField* const> rows)
{
    // Receives the validated number and is not used further; the sheet is const here, so a check
    // stores nothing.
    double value = 0.0;
    auto row = [&](int k) -> ParameterField& { return *rows[k]; };
    // A sequence with parameter 30 at zero is not checked. The period in row 3 goes first, because
    // its stored value is the upper bound for row 2.
    if (type == 1 && sheet.NumberAt(0, 30) != 0.0 && rows.size() >= 4) {
        const NumberBounds period{true, 0.0, "0", false, 1e150, "1e+150"};
        if (!Passes(ValidateNumberField(owner, row(3), value, NameOf(sheet, 32), period)))
            return false;
        // Both ends are excluded: with a period of 2, a pulse of 0.5 passes while 0 and 2 fail.
        const NumberBounds pulse{true, 0.0, "0", true, sheet.NumberAt(0, 32), NameOf(sheet, 32)};
        return Passes(ValidateNumberField(owner, row(2), value, NameOf(sheet, 31), pulse));
    }
    // With a zero slope in parameter 34 the times do not matter. Otherwise the end must lie above
    // the stored start: a start of 1 rejects an end of 1.
    if (type == 2 && sheet.NumberAt(0, 34) != 0.0 && rows.size() >= 3) {
        const NumberBounds end{true, sheet.NumberAt(0, 33), NameOf(sheet, 33), false, 1e150, "1e+150"};
        return Passes(ValidateNumberField(owner, row(2), value, NameOf(sheet, 35), end));
    }
    // The row's own bounds allow a frequency of 0; it is refused only here, when parameter 37 is
    // not zero.
    if (type == 3 && sheet.NumberAt(0, 37) != 0.0 && rows.size() >= 3) {
        const NumberBounds frequency{true, 0.0, "0", false, 1e150, "1e+150"};
        return Passes(ValidateNumberField(owner, row(2), value, NameOf(sheet, 38), frequency));
    }
    return true;
}

std::span<const VoltageParameter> FluxParameters(int type)
{
    switch (type) {
    case 1: return kFluxPulses;
    case 2: return kFluxShortPulses;
    case 3: return kFluxLinear;
    default: return {};
    }
}

bool CheckFluxSettings(void* owner, const SheetRecords& sheet, int type, std::span<ParameterField* const> rows)
{
    double value = 0.0;
    auto row = [&](int k) -> ParameterField& { return *rows[k]; };
    // The same order as for the voltage pulses: period first, then the pulse that must stay below
    // it.
    if (type == 1 && sheet.NumberAt(0, 63) != 0.0 && rows.size() >= 4) {
        const NumberBounds period{true, 0.0, "0", false, 1e150, "1e+150"};
        if (!Passes(ValidateNumberField(owner, row(3), value, NameOf(sheet, 65), period)))
            return false;
        const NumberBounds pulse{true, 0.0, "0", true, sheet.NumberAt(0, 65), NameOf(sheet, 65)};
        return Passes(ValidateNumberField(owner, row(2), value, NameOf(sheet, 64), pulse));
    }
    // Short pulses have no length to compare, so only a period above 0 is required.
    if (type == 2 && sheet.NumberAt(0, 67) != 0.0 && rows.size() >= 3) {
        const NumberBounds period{true, 0.0, "0", false, 1e150, "1e+150"};
        return Passes(ValidateNumberField(owner, row(2), value, NameOf(sheet, 68), period));
    }
    if (type == 3 && sheet.NumberAt(0, 70) != 0.0 && rows.size() >= 3) {
        const NumberBounds end{true, sheet.NumberAt(0, 69), NameOf(sheet, 69), false, 1e150, "1e+150"};
        return Passes(ValidateNumberField(owner, row(2), value, NameOf(sheet, 71), end));
    }
    return true;
}

bool ChooseFluxType(SheetRecords& sheet, int type)
{
    using namespace illumination;
    // The range is tested before StoreSetting, so an invalid type never reaches the sheet.
    if (type < 0 || type >= kFluxTypes || !StoreSetting(sheet, FluxType, type))
        return false;
    // The whole range is switched off first, then the type's own entries on: type 2 leaves just 66
    // to 68 active. The reverse order would switch the new ones off again.
    for (int parm = FirstFluxParm; parm <= LastFluxParm; ++parm)
        SetActive(sheet, parm, false);
    for (const VoltageParameter& parameter : FluxParameters(type))
        SetActive(sheet, parameter.parm, true);
    return true;
}

bool SetExposedEdge(SheetRecords& sheet, bool left)
{
    if ((sheet.IntegerAt(0, illumination::LeftExposed) != 0) == left)
        return false;
    return StoreSetting(sheet, illumination::LeftExposed, left ? 1 : 0);
}

bool ChooseVoltageType(SheetRecords& sheet, int type)
{
    if (type < 0 || type >= kVoltageTypes || !StoreSetting(sheet, VoltageType, type))
        return false;
    // For type 3 this clears 29 to 55, and the loop below then activates 36 to 38. Values of the
    // former type remain stored for a later return to it.
    for (int parm = FirstVoltageParm; parm <= LastVoltageParm; ++parm)
        SetActive(sheet, parm, false);
    for (const VoltageParameter& parameter : VoltageParameters(type))
        SetActive(sheet, parameter.parm, true);
    return true;
}

} // namespace editor
