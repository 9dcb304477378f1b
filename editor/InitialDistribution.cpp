/*
 * Edits the initial state held in a layer's record: a start value for each carrier and trap set
 * and, for traps, the charges they carry. The three sections share one set of methods, which find
 * the selected set's first parameter with InitialSetFirst and add a slot offset to it. The setters
 * refuse an unchanged value before they write, then store the new one and update the sheet's
 * change code. A trap's filling mode decides which of its parameters are in use, and charge edits
 * also pass through UpdateChargeStates. ChargeDensityConflict stands apart: it changes nothing and
 * looks at all the sets of the layer, not just the selected ones.
 */
#include "editor/InitialDistribution.h"

#include "blocks/RecordLayout.h"
#include "editor/ChangeMarks.h"
#include "editor/ChargeStates.h"
#include "editor/EditorMessages.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace editor {

void RegisterInitialDistributionStrings()
{
    // Added again on every call: in a program that also holds Curvidor's
    // texts, the editor's take their numbers back whenever a page is made.
    {
        static const platform::StringEntry english[] = {
            {ids::ModelFactorOfTraps, "  =  product of this factor and concentration of specified traps:"},
            {ids::ModelFractionOfTraps, "Fraction of all traps = "},
            {ids::ChargesMustDiffer, "Charge values must be different."},
            {ids::RatioOfConcentrations, "Ratio of concentrations"},
            {ids::Fraction, "Fraction"},
            {ids::ChargeDensity, "Charge density"},
        };
        platform::addBuiltInStrings(english);
    }
}

namespace {

// Whatever the interface language, these two stay as they are.
constexpr const char* kBulkChargeDensityConflict =
    "Laisvųjų krūvininkų koncentracijos arba tūrinių gaudyklių užpildos skaičiavimas pagal erdvinio krūvio "
    "tankį yra leistinas tik vienos rūšies krūvininkams arba vienos rūšies tūrinėms gaudyklėms.";
constexpr const char* kInterfaceChargeDensityConflict =
    "Paviršinių gaudyklių užpildos skaičiavimas pagal paviršinį krūvio tankį (į kurį įeina ir erdvinio krūvio "
    "tankio integralas sluoksnio storiu) yra leistinas tik vienos rūšies paviršinėms gaudyklėms.";

// One pair of limits serves the common charge and both charges of a pair.
const NumberBounds kTrapCharges{false, -10.0, "-10", false, 10.0, "10"};

// Record 0 is not a layer, and a record without groups is refused too, because the callers index
// the groups straight after this test.
bool IsLayer(const SheetRecords& sheet, int layer)
{
    return layer >= 1 && layer < sheet.RecordCount() && !sheet.m_records[layer].groups.empty();
}

// A record that is no layer counts as having 0 sets, so loops over its sets do not run.
int SetCount(const SheetRecords& sheet, int layer, int group)
{
    return IsLayer(sheet, layer) ? sheet.m_records[layer].groups[group].setCount : 0;
}

// Sets of `group` whose value comes from the charge density.
int ChargeDensityUsers(const SheetRecords& sheet, int layer, int group, bool trap)
{
    int users = 0;
    for (int s = 0; s < SetCount(sheet, layer, group); ++s) {
        const int first = SetStart(sheet.m_records[layer], group, s);
        // A trap with one charge for all does not use its value model, so a charge density model
        // left over in it must not count.
        if (trap && sheet.IntegerAt(layer, first + initslot::FillingMode) <= filling::AllEqual)
            continue;
        const int model = trap ? initslot::TrapModel : initslot::CarrierModel;
        if (sheet.IntegerAt(layer, first + model) == initmodel::ChargeDensity)
            ++users;
    }
    return users;
}

// The sign of the type holds the active state, so negating it switches the parameter on or off and
// keeps the kind. A type of 0 has no sign to flip and is left alone. The modified mark is set even
// when the state was already right.
void SetActive(SheetRecords& sheet, int layer, int parm, bool active)
{
    Parameter& parameter = sheet.m_records[layer].params[parm];
    if (parameter.type != 0 && parameter.IsActive() != active)
        parameter.type = static_cast<int16_t>(-parameter.type);
    sheet.m_marks[layer].parmModified[parm] = 1;
}

// Call this after the new charges or filling mode are in the sheet, since the charge states are
// updated for the selected trap from there.
void TrapChargesChanged(SheetRecords& sheet, int layer, int section)
{
    sheet.m_changeCode = change::Structure;
    UpdateChargeStates(sheet, InitialSectionGroup(section), layer, ChargeStateChange::OneTrap,
                       sheet.SelectedSet(layer, InitialSectionGroup(section)));
}

} // namespace

// Numbers other than 0 and 1 fall through to the interface traps; InitialSetFirst checks the range
// before it asks.
int InitialSectionGroup(int section)
{
    return section == 0 ? group::Carrier : section == 1 ? group::BulkTrap : group::InterfaceTrap;
}

int InitialModelParm(int section)
{
    return section == 0 ? initslot::CarrierModel : initslot::TrapModel;
}

int InitialValueParm(int section)
{
    return section == 0 ? initslot::CarrierValue : initslot::TrapValue;
}

// The result is an index into the layer's parameters, to which slot offsets are added: with a trap
// set starting at 100, its model is at 119 and its value at 120. Callers must test for -1 before
// adding.
int InitialSetFirst(const SheetRecords& sheet, int layer, int section)
{
    if (!IsLayer(sheet, layer) || section < 0 || section >= kInitialSections)
        return -1;
    const int group = InitialSectionGroup(section);
    return SetStart(sheet.m_records[layer], group, sheet.SelectedSet(layer, group));
}

std::string ChargeDensityConflict(const SheetRecords& sheet, int layer)
{
    const int bulk = ChargeDensityUsers(sheet, layer, group::Carrier, false) +
        ChargeDensityUsers(sheet, layer, group::BulkTrap, true);
    // Carriers and bulk traps share one allowance: a single carrier and a single bulk trap on
    // charge density already make 2 and are refused. Interface traps are counted on their own, and
    // their message appears only when the bulk count passes.
    if (bulk >= 2)
        return kBulkChargeDensityConflict;
    if (ChargeDensityUsers(sheet, layer, group::InterfaceTrap, true) >= 2)
        return kInterfaceChargeDensityConflict;
    return {};
}

bool SelectInitialModel(SheetRecords& sheet, int layer, int section, int model)
{
    const int first = InitialSetFirst(sheet, layer, section);
    if (first < 0 || sheet.IntegerAt(layer, first + InitialModelParm(section)) == model)
        return false;
    sheet.SetInteger(layer, first + InitialModelParm(section), model);
    // The old number belonged to another quantity, for instance a concentration where a fraction
    // is now expected, so it is not carried over. A value already at 0 is not written again.
    if (sheet.NumberAt(layer, first + InitialValueParm(section)) != 0.0)
        sheet.SetNumber(layer, first + InitialValueParm(section), 0.0);
    sheet.m_changeCode = MarkStructuralChange(sheet.m_changeCode);
    return true;
}

// The model picks the limits and the name handed to the field reader. A constant keeps the default
// range from 0 to 1e150 and passes no name.
int ReadInitialValue(FieldPage& page, int layer, int section, ParameterField& edit)
{
    RegisterInitialDistributionStrings();
    SheetRecords& sheet = page.sheet;
    const int first = InitialSetFirst(sheet, layer, section);
    if (first < 0)
        return 0;
    const int model = sheet.IntegerAt(layer, first + InitialModelParm(section));
    NumberBounds bounds{false, 0.0, "0", false, 1e150, "1e150"};
    FieldReports reports;
    std::string name;
    if (model == initmodel::Relative && section == 0) {
        name = platform::loadString(ids::RatioOfConcentrations);
    } else if (model == initmodel::Relative) {
        // For traps the relative value is a share of all traps, so it ends at 1; a carrier's ratio
        // keeps the wide upper limit.
        name = platform::loadString(ids::Fraction);
        bounds.upper = 1.0;
        bounds.upperText = "1";
        reports.alternateWording = true;
    } else if (model != initmodel::Constant) {
        // A charge density may be negative, so the lower limit drops below 0. Any model number
        // other than constant or relative ends up here.
        name = platform::loadString(ids::ChargeDensity);
        bounds.lower = -1e150;
        bounds.lowerText = "-1e150";
    }
    const int stored = ReadParameterField(page, layer, first + InitialValueParm(section), edit, bounds, true,
                                          name.empty() ? nullptr : &name, reports);
    if (stored)
        sheet.m_changeCode = MarkStructuralChange(sheet.m_changeCode);
    return stored;
}

// The reference trap is a slot of the carrier's set, hence the fixed section 0.
bool SetReferenceTrap(SheetRecords& sheet, int layer, int trap)
{
    const int first = InitialSetFirst(sheet, layer, 0);
    if (first < 0 || sheet.IntegerAt(layer, first + initslot::ReferenceTrap) == trap)
        return false;
    sheet.SetInteger(layer, first + initslot::ReferenceTrap, trap);
    sheet.m_changeCode = MarkStructuralChange(sheet.m_changeCode);
    return true;
}

bool SetFillingMode(SheetRecords& sheet, int layer, int section, int mode)
{
    const int first = InitialSetFirst(sheet, layer, section);
    // Carriers have no filling mode; their sets lay out other parameters at these offsets.
    if (section == 0 || first < 0)
        return false;
    const int old = sheet.IntegerAt(layer, first + initslot::FillingMode);
    if (old == mode)
        return false;
    const bool allEqual = mode == filling::AllEqual;
    const bool wasAllEqual = old == filling::AllEqual;
    sheet.SetInteger(layer, first + initslot::FillingMode, mode);
    // Going from first specified to second specified keeps the same parameters in use, so only a
    // move to or from the common charge switches them.
    if (allEqual != wasAllEqual) {
        // One charge for all uses its charge; two charges their pair, the
        // model and the value.
        SetActive(sheet, layer, first + initslot::AllCharge, allEqual);
        // The loop relies on the slots from FirstCharge to TrapValue being consecutive, 17 to 20:
        // both charges, the model and the value.
        for (int parm = initslot::FirstCharge; parm <= initslot::TrapValue; ++parm)
            SetActive(sheet, layer, first + parm, !allEqual);
        // This comes last so that the charge states are updated with the new mode and active
        // parameters in place.
        TrapChargesChanged(sheet, layer, section);
    } else {
        sheet.m_changeCode = change::Structure;
    }
    return true;
}

bool ReadTrapCharge(FieldPage& page, int layer, int section, int which, ParameterField& edit)
{
    RegisterInitialDistributionStrings();
    SheetRecords& sheet = page.sheet;
    const int first = InitialSetFirst(sheet, layer, section);
    if (section == 0 || first < 0)
        return false;
    if (which == 0) {
        if (!ReadParameterField(page, layer, first + initslot::AllCharge, edit, kTrapCharges))
            return false;
        TrapChargesChanged(sheet, layer, section);
        return true;
    }
    const int parm = first + (which == 1 ? initslot::FirstCharge : initslot::SecondCharge);
    const int other = first + (which == 1 ? initslot::SecondCharge : initslot::FirstCharge);
    // Storing waits until the comparison with the other charge below has passed.
    if (!ReadParameterField(page, layer, parm, edit, kTrapCharges, false))
        return false;
    double charge = 0.0;
    ParseFieldNumber(edit.Text(), charge);
    // The cast drops any fraction, 2.7 becoming 2, exactly as the storing below does, so the
    // comparison is between the numbers the sheet would hold.
    if (static_cast<int32_t>(charge) == sheet.IntegerAt(layer, other)) {
        ShowEditorMessage(platform::loadString(ids::ChargesMustDiffer), platform::mb::Ok | platform::mb::IconStop, {},
                          page.owner);
        // A refused charge leaves before SetInteger, marks the input as invalid and returns the
        // user to the field with its text selected.
        sheet.m_inputInvalid = -2;
        edit.SelectAllAndFocus();
        return false;
    }
    sheet.SetInteger(layer, parm, static_cast<int32_t>(charge));
    // The page's callback is optional. The page and the edit are marked here because this path
    // stores the charge itself.
    if (page.setModified)
        page.setModified(true);
    edit.SetModified(false);
    TrapChargesChanged(sheet, layer, section);
    return true;
}

} // namespace editor
