#pragma once
// The system's external conditions, without widgets: temperature, the
// electrodes, the edge coordinates that follow the layer thicknesses, the
// electrode potentials, the external circuit and the time dependence of the
// voltage source with the checks of its settings.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "editor/ParameterFields.h"
#include "editor/SheetRecords.h"

namespace editor {

namespace ids {
constexpr uint32_t VoltageConstant = 102, VoltagePulses = 103, VoltageLinear = 104, VoltageSine = 105;
constexpr uint32_t FluxConstant = 136, FluxSquarePulses = 137, FluxShortPulses = 138, FluxLinear = 139;
} // namespace ids
void RegisterExternalStrings();

// Record 0's external parameters.
namespace external {
constexpr int Temperature = 16, Electrodes = 17, X0 = 18, X1 = 19, U0 = 20, U1 = 21, VariedElectrode = 22,
              SourceFollows = 23, U2 = 24, Area = 25, Resistance = 26, Capacitance = 27, VoltageType = 28,
              FirstVoltageParm = 29, LastVoltageParm = 55;
constexpr int TwoElectrodes = 2;
} // namespace external

// Record 0's illumination parameters.
namespace illumination {
constexpr int Flux = 59, LeftExposed = 60, FluxType = 61, FirstFluxParm = 62, LastFluxParm = 87;
} // namespace illumination

// One parameter of a voltage time dependence.
struct VoltageParameter {
    int parm;
    const char* unit;
    NumberBounds bounds;
};
// The parameters of voltage type `type` (0 constant, 1 square pulses, 2
// linear, 3 sine); empty for another type.
std::span<const VoltageParameter> VoltageParameters(int type);
constexpr int kVoltageTypes = 4;

// One value edit of the page other than the voltage rows.
struct ExternalField {
    uint32_t control;
    int parm;
    NumberBounds bounds;
};
const ExternalField* ExternalFieldOf(uint32_t control);
// The edit of record 0's parameter `parm`, or null.
const ExternalField* ExternalFieldOfParameter(int parm);

// Reads an edit; an entered edge moves the other with the layers'
// thickness. Returns 1 when a new value was stored.
int ReadExternalField(FieldPage& page, const ExternalField& field, ParameterField& edit);
// Reads the row edit of a voltage parameter.
int ReadVoltageField(FieldPage& page, const VoltageParameter& parameter, ParameterField& edit);

// Two electrodes (2) or one at the left (0) or right (1) edge; the bare end's
// carriers stop passing it. False when unchanged.
bool SetElectrodes(SheetRecords& sheet, int electrodes);
// What one electrode leaves unused: the potentials, the circuit and the
// voltage time dependence become inactive.
void RetireCircuit(SheetRecords& sheet);
// Which edge the user enters; the other follows. False when unchanged.
bool SetEnteredEdge(SheetRecords& sheet, bool x0Entered);
bool SetVariedElectrode(SheetRecords& sheet, bool right);
// The source starts at the varied electrode's potential, or at U2.
bool SetSourceFollows(SheetRecords& sheet, bool follows);
// A source that starts at the varied electrode's potential leaves U2 unused.
void RetireSourcePotential(SheetRecords& sheet);
// "%s = %s": the source and the varied electrode's potential, by their names.
std::string SourceFollowsText(const SheetRecords& sheet);
// Without a resistance the source is the electrode: it follows it.
// `before` is the resistance before the edit. True when the source buttons
// are to be offered.
bool ResistanceChanged(SheetRecords& sheet, double before);

// The settings of voltage type `type` in their row edits (row k holds
// parameter k of the type) hold together: a pulse shorter than its period,
// a linear change that ends after it starts, a sine of some frequency. A
// failure is reported; false keeps the type.
bool CheckVoltageSettings(void* owner, const SheetRecords& sheet, int type, std::span<ParameterField* const> rows);
// Another voltage type: the old type's parameters become inactive and the
// new one's active. False when unchanged.
bool ChooseVoltageType(SheetRecords& sheet, int type);

// The parameters of photon-flux type `type` (0 constant, 1 square pulses,
// 2 short pulses, 3 linear); empty for another type.
std::span<const VoltageParameter> FluxParameters(int type);
constexpr int kFluxTypes = 4;
// The flux settings in their row edits hold together: a pulse shorter than
// its period, pulses of some period, a linear change that ends after it
// starts. A failure is reported; false keeps the type.
bool CheckFluxSettings(void* owner, const SheetRecords& sheet, int type, std::span<ParameterField* const> rows);
// Another flux type: every flux parameter becomes inactive, then the new
// type's active. False when unchanged.
bool ChooseFluxType(SheetRecords& sheet, int type);
// The illuminated edge: the left (least x) or the right. False when unchanged.
bool SetExposedEdge(SheetRecords& sheet, bool left);

} // namespace editor
