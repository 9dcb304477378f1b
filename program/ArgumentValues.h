#pragma once
// The argument values a formula is computed over: a number of points over the
// graph's X axis range, an independent set of N values between xMin and
// xMax, or a set linked to existing data; and the checks a calculation makes
// of them first.
#include <cstdint>
#include <optional>
#include <vector>

namespace formula {
struct EQDATA;
}

namespace program {

// N values from xMin to xMax in equal steps; the last is xMax exactly, and
// N = 1 gives xMin alone.
std::vector<double> IndependentSet(int n, double xMin, double xMax);

// Why a calculation over `n` points between xMin and xMax is refused, as a
// text identifier; 0 when it is not. `minimumEmpty` and `maximumEmpty`: the
// tools' range fields of a range still to be entered are empty.
uint32_t ArgumentRangeRefusal(int n, double xMin, double xMax, bool timeGraph, bool minimumEmpty = false,
                              bool maximumEmpty = false);

// How the range is resolved before the next calculation.
enum ArgumentRangeMode : int {
    RangeFromAxis = 0,   // an independent set takes the X axis range anew
    RangeKept = 1,       // the set stays as it is
    RangeFromLinked = 2, // the set follows its linked data
};

// The resolved count and range.
struct ArgumentRange {
    int n = 0;
    double xMin = 0.0;
    double xMax = 0.0;
};

// Data whose count, first and last value a set takes.
struct ArgumentData {
    int count = 0;
    double first = 0.0;
    double last = 0.0;
};

// What resolution reads of the formula and its graph.
struct ArgumentSource {
    int32_t pointCount = 0; // > 0: that many points over the X axis range
    int32_t setCount = 0;   // with pointCount <= 0: >= 0 an independent set, < 0 a linked set
    int mode = RangeKept;
    bool linkUnset = false; // the set is still to be chosen
    double axisMin = 0.0, axisMax = 0.0;
    ArgumentData linked; // the data the link names
    ArgumentData own;    // the formula's own set
};

// Resolves N and the range; `current` is kept where nothing applies.
ArgumentRange ResolveArgumentRange(const ArgumentSource& source, ArgumentRange current);

// A formula window whose record takes its argument values from model data
// (a negative point count, a model link of record `level` or later) while
// those data go (an import of a new model: level 0) or are shaped for a
// model without the linked record (level: its record count) turns to an
// independent set, made at its next calculation. A window whose set is a
// linked one takes the count and range of the linked data, still there:
// the mode returned is RangeFromLinked; a window that already holds an
// independent set keeps its count `count` (RangeKept). None when the
// window's record is not concerned; `record` is left as it was then.
std::optional<ArgumentRangeMode> IndependentSetForModelLink(formula::EQDATA& record, int mode, int count, int level);

// A formula of a time graph that reads f(x,t) functions is computed on the
// model's times only: its own number of points and its independent set are
// kept negated (an empty set as -1) and its set links to the model's times.
// False, the record left as it is, when it is linked to the model's data
// already (in a time graph its times, whatever the link's value).
bool LinkToModelTimes(formula::EQDATA& record);

} // namespace program
