#pragma once
// The general options of the fitting engine as the options dialog edits
// them: the seven numbers with their accepted ranges, read in order, and the
// option that error factors are inverse standard deviations.
#include <array>
#include <string>

#include "core/FitRecords.h"

namespace frame {
class NumberEditField;
}

namespace analysis {

constexpr int kFitOptionFieldCount = 7;

// The fields in the order they are read: relative and absolute derivative
// step, least relative parameter change, least relative change of SSE of
// the Levenberg-Marquardt and the simplex stage, least absolute change of
// SSE of both stages.
std::array<double, kFitOptionFieldCount> FitOptionValues(const FitOptions& options);
// How a field shows its value ("%-.14g").
std::string FitOptionText(double value);

// Some fitted dataset divides its SSE by its number of points, which
// forbids the option that error factors are inverse standard deviations.
bool AnyDatasetDividesSse(const FitState& state);

// OK of the options dialog: reads the fields in order (a refused field shows
// its message, takes the focus back, and nothing is stored); stores all of
// them and `errorsAreSd`. When a derivative step changed (both compared
// rounded to 14 digits) the engine's working values start again from their
// defaults. `owner` owns the message boxes.
bool StoreFitOptions(FitState& state, const std::array<frame::NumberEditField*, kFitOptionFieldCount>& fields,
                     bool errorsAreSd, void* owner);

} // namespace analysis
