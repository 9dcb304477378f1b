/*
 * Applies the edits of the algorithm page to the sheet's records and raises the sheet's change
 * code to match what each edit affects. A table ties every value edit to its parameter, bounds and
 * kind of change, and ReadAlgorithmField works from a row of it. The buttons and boxes go through
 * the Set functions, which write nothing and leave the code alone when the setting is already as
 * asked. AlgorithmMayLeave runs last, for the conditions that involve more than one parameter.
 */
#include "editor/AlgorithmSettings.h"

#include <cmath>

#include "editor/ChangeMarks.h"
#include "editor/EditorMessages.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace editor {

void RegisterAlgorithmStrings()
{
    // Added again on every call, as the other page texts.
    static const platform::StringEntry english[] = {
        {ids::OneStepLimitPositive, "At least one of parameters %s, %s and %s must be greater than zero."},
    };
    platform::addBuiltInStrings(english);
}

namespace {

using namespace algorithm;

// kFromZero and kAboveZero differ in the first flag alone, which excludes the lower limit itself.
const NumberBounds kFromZero{false, 0.0, "0", false, 1e150, "1e150"};
const NumberBounds kFromOne{false, 1.0, "1", false, 1e150, "1e150"};
const NumberBounds kAboveZero{true, 0.0, "0", false, 1e150, "1e150"};

// AlgorithmFieldOf takes the first row with a matching control number, so each number may appear
// once. The second column decides which record the parameter index belongs to: Interval and Nodes
// are both 10, one in record 0 and the other in a layer.
const AlgorithmField kFields[] = {
    {1044, false, MaxChange, kFromZero, AlgorithmChange::Value},
    {1046, false, DtMax, kFromZero, AlgorithmChange::Value},
    {1050, false, MaxR, kFromOne, AlgorithmChange::Value},
    {1054, false, MinR, kFromOne, AlgorithmChange::Value},
    {1052, false, DtMaxGraph, kFromZero, AlgorithmChange::Value},
    {1058, false, MinRGraph, kFromOne, AlgorithmChange::Value},
    {1048, false, ThresholdFactor, kFromZero, AlgorithmChange::Value},
    {1403, false, SmoothCarriers, {false, 0.0, "0", false, 2000000000.0, "2000000000"}, AlgorithmChange::Value},
    {1055, false, AlphaMin, {true, 0.0, "0", false, 0.5, "0.5"}, AlgorithmChange::Partial},
    {1056, false, Interval, kAboveZero, AlgorithmChange::Partial},
    {1062, false, MaxTime, kAboveZero, AlgorithmChange::Partial},
    {1406, false, Threads, {false, 1.0, "1", false, kMaxThreads, "64"}, AlgorithmChange::Partial},
    {1345, true, Nodes, {false, 2.0, "2", false, 10001.0, "10001"}, AlgorithmChange::Structural},
    {1431, true, IntervalRatio, kFromOne, AlgorithmChange::Structural},
};

// Stores an integer setting of record 0 when it differs.
bool StoreSetting(SheetRecords& sheet, int record, int parm, int32_t value)
{
    if (sheet.IntegerAt(record, parm) == value)
        return false;
    // The change code is left to the caller, because SetNodeInterval sometimes stores a value
    // without raising it.
    sheet.SetInteger(record, parm, value);
    return true;
}

} // namespace

std::span<const AlgorithmField> AlgorithmFields()
{
    return kFields;
}

// Returns null for a control that is not a value edit of the page, so check the result before
// handing the row to ReadAlgorithmField, which takes a reference.
const AlgorithmField* AlgorithmFieldOf(uint32_t control)
{
    for (const AlgorithmField& field : kFields)
        if (field.control == control)
            return &field;
    return nullptr;
}

int ReadAlgorithmField(FieldPage& page, int layer, const AlgorithmField& field, ParameterField& edit)
{
    SheetRecords& sheet = page.sheet;
    // Kept because the read may change the code itself. A partial change is worked out from the
    // code as it stood before the read, a structural one from the code after it. For a value
    // change, whatever the read left stands.
    const int32_t before = sheet.m_changeCode;
    const int stored = ReadParameterField(page, field.layer ? layer : 0, field.parm, edit, field.bounds);
    if (!stored)
        return 0;
    if (field.change == AlgorithmChange::Partial)
        sheet.m_changeCode = MarkPartialChange(before, kPageCode);
    else if (field.change == AlgorithmChange::Structural)
        sheet.m_changeCode = MarkStructuralChange(sheet.m_changeCode);
    return stored;
}

bool SetAlgorithmFlag(SheetRecords& sheet, int parm, bool on)
{
    if (!StoreSetting(sheet, 0, parm, on ? 1 : 0))
        return false;
    // Stopping at a stationary state raises the page's own partial code; the other flags count as
    // ordinary value changes.
    sheet.m_changeCode = parm == StopWhenStationary ? MarkPartialChange(sheet.m_changeCode, kPageCode)
                                                    : MarkValueChange(sheet.m_changeCode);
    return true;
}

bool SetChangeReference(SheetRecords& sheet, bool fastest)
{
    // The choice is held in the sign, and zero counts as "greatest". A stored 0 is therefore left
    // as it is when fastest is false, not rewritten as -1.
    const bool isFastest = sheet.NumberAt(0, ChangeReference) > 0.0;
    if (isFastest == fastest)
        return false;
    sheet.SetNumber(0, ChangeReference, fastest ? 1.0 : -1.0);
    sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
    return true;
}

int SmoothingMethod(const SheetRecords& sheet)
{
    // The method is kept as a floating-point number and rounded to the nearest integer, so that
    // SetSmoothingMethod can compare it exactly.
    return static_cast<int>(std::lround(sheet.NumberAt(0, SmoothingMethodParm)));
}

bool SetSmoothingMethod(SheetRecords& sheet, int method)
{
    if (SmoothingMethod(sheet) == method)
        return false;
    sheet.SetNumber(0, SmoothingMethodParm, method);
    sheet.m_changeCode = MarkValueChange(sheet.m_changeCode);
    return true;
}

bool SetThreadsOptimised(SheetRecords& sheet, bool optimise)
{
    const int32_t threads = sheet.IntegerAt(0, Threads);
    // A negative count means optimised. Optimising turns 4 into -4, and switching back gives 4
    // again. Zero has no sign to flip, so it is refused both ways.
    if (optimise ? threads <= 0 : threads >= 0)
        return false;
    sheet.SetInteger(0, Threads, -threads);
    sheet.m_changeCode = MarkPartialChange(sheet.m_changeCode, kPageCode);
    return true;
}

bool NormaliseThreadCount(SheetRecords& sheet)
{
    if (sheet.IntegerAt(0, Threads) != 0)
        return false;
    // From -1 SetThreadsOptimised can switch to one constant thread, whereas a 0 would stay stuck.
    sheet.SetInteger(0, Threads, -1);
    sheet.m_changeCode = MarkPartialChange(sheet.m_changeCode, kPageCode);
    return true;
}

bool SetNodeInterval(SheetRecords& sheet, int layer, int parm, bool maximum)
{
    if (!StoreSetting(sheet, layer, parm, maximum ? 1 : 0))
        return false;
    // With uniform nodes both ends are alike: nothing to compute anew.
    if (sheet.NumberAt(layer, IntervalRatio) != 1.0)
        sheet.m_changeCode = MarkStructuralChange(sheet.m_changeCode);
    return true;
}

bool AlgorithmMayLeave(void* owner, SheetRecords& sheet, ParameterField& minREdit, ParameterField& maxChangeEdit)
{
    // The message below is loaded by its number, so the texts have to be registered first.
    RegisterAlgorithmStrings();
    const auto& params = sheet.m_records[0].params;
    NumberBounds minRBounds = kFromOne;
    // The fixed upper limit gives way to the current MaxR, and its text to that parameter's name.
    // With MaxR at 100, minR may run from 1 to 100.
    minRBounds.upper = sheet.NumberAt(0, MaxR);
    minRBounds.upperText = params[MaxR].name;
    double minR = 0.0;
    const int checked = ValidateNumberField(owner, minREdit, minR, params[MinR].name, minRBounds);
    // The two silent results do not hold the page back; any other failure does. The number read
    // goes into a local variable and is not stored here.
    if (checked != validation::Ok && checked != validation::FormatSilent && checked != validation::RangeSilent)
        return false;
    // One limit above zero is enough to pass. The check fails only when all three are zero or
    // less.
    if (sheet.NumberAt(0, MaxChange) <= 0.0 && sheet.NumberAt(0, DtMax) <= 0.0 &&
        sheet.NumberAt(0, DtMaxGraph) <= 0.0) {
        ShowEditorMessage(platform::formatText(platform::loadString(ids::OneStepLimitPositive),
                                               {params[MaxChange].name, params[DtMax].name, params[DtMaxGraph].name}),
                          platform::mb::Ok | platform::mb::IconStop, {}, owner);
        maxChangeEdit.SelectAllAndFocus();
        return false;
    }
    return true;
}

} // namespace editor
