#pragma once
// The spectral components and the per-component lists of photogeneration
// processes, without widgets: the counted lists of stimulating components
// and quantum yields read within their stated length, and components added
// or deleted with every process of every layer following.
#include <cstdint>
#include <vector>

#include "blocks/ParameterRecord.h"
#include "editor/SheetRecords.h"

namespace editor {

// Positions in a photogeneration process's set.
namespace photoslot {
constexpr int Name = 0, Carrier = 1, Partner = 2, Stimulating = 3, YieldModel = 4, Yield = 5, Yields = 6;
} // namespace photoslot

// The list of components that stimulate a process, one entry per component:
// the entries the counted list holds within its stated length and its bytes,
// then 1 (a new component stimulates) for the rest.
std::vector<uint8_t> StimulatingComponents(const Parameter& list, int components);
// The quantum yield of each component: the list's doubles within its stated
// length and its bytes, then `defaultYield` for the rest.
std::vector<double> QuantumYields(const Parameter& list, int components, double defaultYield);
// Writes the lists as counted bytes with their length in front.
void StoreStimulatingComponents(Parameter& list, const std::vector<uint8_t>& stimulating);
void StoreQuantumYields(Parameter& list, const std::vector<double>& yields);

// The number of spectral components (record 0's sets).
int SpectralComponentCount(const SheetRecords& sheet);
// The constant quantum yield a new process or component starts with.
double DefaultQuantumYield(const SheetRecords& sheet, int layer);

// Only "Add" without components, only "Delete" at a hundred or when another
// would not fit record 0.
int ComponentDialogMode(const SheetRecords& sheet);
// Appends a component (selecting it), inserts one before the selected
// component or deletes it; the lists of every process of every layer gain
// or lose its entry. The change code marks sets added or removed.
bool ChangeSpectralComponent(SheetRecords& sheet, SetAction action);
// A new process is stimulated by every component with the default yield.
void InitialiseProcessLists(SheetRecords& sheet, int layer, int process);

} // namespace editor
