#pragma once
// How a layer starts a simulation, without widgets: the initial concentration
// of each carrier and the initial filling of each bulk and interface trap
// (which charge the traps carry and how many carry the specified one), with
// the rule that only one kind of each may take its value from the charge
// density.
#include <cstdint>
#include <string>

#include "editor/ParameterFields.h"
#include "editor/SheetRecords.h"

namespace editor {

namespace ids {
constexpr uint32_t ModelFactorOfTraps = 127, ModelFractionOfTraps = 128, ChargesMustDiffer = 129,
                   RatioOfConcentrations = 130, Fraction = 131, ChargeDensity = 176;
} // namespace ids
void RegisterInitialDistributionStrings();

// The page's sections: 0 free carriers, 1 bulk traps, 2 interface traps.
constexpr int kInitialSections = 3;
int InitialSectionGroup(int section);

// Positions in a carrier's set and in a trap's set.
namespace initslot {
constexpr int ReferenceTrap = 80, CarrierModel = 94, CarrierValue = 95;
constexpr int EdgeCode = 2, FillingMode = 15, AllCharge = 16, FirstCharge = 17, SecondCharge = 18, TrapModel = 19,
              TrapValue = 20;
} // namespace initslot

// The value models: a constant, a factor or fraction, the charge density.
namespace initmodel {
constexpr int Constant = 0, Relative = 1, ChargeDensity = 2;
} // namespace initmodel

// Filling modes of a trap: one charge for all, or either of two charges with
// the first or the second specified.
namespace filling {
constexpr int AllEqual = 0, FirstSpecified = 1, SecondSpecified = 2;
} // namespace filling

// The first parameter of the selected set of a section; -1 when there is none.
int InitialSetFirst(const SheetRecords& sheet, int layer, int section);
int InitialModelParm(int section);
int InitialValueParm(int section);

// The message that refuses to leave the layer while more than one carrier or
// bulk trap kind, or more than one interface trap kind, takes its initial
// value from the charge density; empty when the layer may be left.
std::string ChargeDensityConflict(const SheetRecords& sheet, int layer);

// The value model of a section's selected set; a new model starts its value
// at 0. False when unchanged.
bool SelectInitialModel(SheetRecords& sheet, int layer, int section, int model);
// Reads the value edit of a section by the rules of its model. Returns 1
// when a new value was stored.
int ReadInitialValue(FieldPage& page, int layer, int section, ParameterField& edit);
// The bulk trap whose concentration a carrier's factor multiplies. False when unchanged.
bool SetReferenceTrap(SheetRecords& sheet, int layer, int trap);
// A trap section's filling mode; the parameters of the other modes become
// unused and the trap's charge states follow. False when unchanged.
bool SetFillingMode(SheetRecords& sheet, int layer, int section, int mode);
// The charge of all traps (`which` 0) or the first or second charge (1, 2).
// Two equal charges are refused. Returns true when stored.
bool ReadTrapCharge(FieldPage& page, int layer, int section, int which, ParameterField& edit);

} // namespace editor
