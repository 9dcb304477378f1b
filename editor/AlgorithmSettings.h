#pragma once
// The simulation algorithm's settings, without widgets: the step control,
// graph steps, stationary states, smoothing and threads of record 0 and the
// node grid of each layer; which change code each edit raises, and the
// cross-checks before the page is left.
#include <cstdint>
#include <span>

#include "editor/ParameterFields.h"
#include "editor/SheetRecords.h"

namespace editor {

namespace ids {
constexpr uint32_t OneStepLimitPositive = 101;
} // namespace ids
void RegisterAlgorithmStrings();

// Record 0's parameters of the algorithm.
namespace algorithm {
constexpr int MaxChange = 0, DtMax = 1, MaxR = 2, MinR = 3, DtMaxGraph = 4, SmoothRates = 5, StopWhenStationary = 6,
              AlphaMin = 7, StationarySequence = 8, ChangeReference = 9, Interval = 10, MaxTime = 11,
              SmoothCarriers = 12, ThresholdFactor = 14, Threads = 15, SmoothingMethodParm = 56, MinRGraph = 91;
// A layer's node grid.
constexpr int Nodes = 10, IntervalRatio = 11, LeftInterval = 12, RightInterval = 13;
// The change code a stationary-state or thread setting raises.
constexpr int32_t kPageCode = -11;
constexpr int kMaxThreads = 64;
} // namespace algorithm

// How a stored edit raises the change code.
enum class AlgorithmChange { Value, Partial, Structural };

// One value edit of the page.
struct AlgorithmField {
    uint32_t control;
    bool layer; // the shown layer's parameter, else record 0's
    int parm;
    NumberBounds bounds;
    AlgorithmChange change;
};
std::span<const AlgorithmField> AlgorithmFields();
const AlgorithmField* AlgorithmFieldOf(uint32_t control);

// Reads an edit of the page and raises the change code as the field says.
// Returns 1 when a new value was stored.
int ReadAlgorithmField(FieldPage& page, int layer, const AlgorithmField& field, ParameterField& edit);

// The buttons and boxes: each stores its value when it differs and raises
// the code; false when nothing changed.
bool SetAlgorithmFlag(SheetRecords& sheet, int parm, bool on);
// The maximum change refers to the carriers whose charge density varies
// fastest (true) or is greatest.
bool SetChangeReference(SheetRecords& sheet, bool fastest);
// 0 three-point, 3 five-point.
bool SetSmoothingMethod(SheetRecords& sheet, int method);
int SmoothingMethod(const SheetRecords& sheet);
// Optimised threads keep the constant number as their magnitude.
bool SetThreadsOptimised(SheetRecords& sheet, bool optimise);
// A stored thread count of 0 means optimise: it becomes -1. True when so.
bool NormaliseThreadCount(SheetRecords& sheet);
// Which end of a layer's two outer node intervals is the largest. A layer of
// uniform nodes stores it without raising the code.
bool SetNodeInterval(SheetRecords& sheet, int layer, int parm, bool maximum);

// The checks before the page is left: `minR` against `maxR` in its edit,
// and at least one of the three step limits above zero. A failure is
// reported; false keeps the page.
bool AlgorithmMayLeave(void* owner, SheetRecords& sheet, ParameterField& minREdit, ParameterField& maxChangeEdit);

} // namespace editor
