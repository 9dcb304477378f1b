/*
 * Turns the fit's numeric options into dialog fields and back. One fixed order of seven values
 * ties together the range table, the array of current values and the indexes used when storing, so
 * a change to one must be made in all. Storing works in two phases: every field is read into a
 * local array first, and the state is touched only after the last one was accepted.
 */
#include "analysis/FitOptionsEntry.h"

#include "analysis/FitState.h"
#include "frame/NumberEntry.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

namespace analysis {

namespace {

// A field's name in messages and its accepted range.
struct FieldRange {
    const char* name;
    int strictLower;
    double lower;
    const char* lowerText;
    int strictUpper;
    double upper;
    const char* upperText;
};

// Indexed by field position. The two repeated names are the Levenberg-Marquardt and simplex
// versions of one limit, so a message reads the same for both.
constexpr std::array<FieldRange, kFitOptionFieldCount> kRanges = {{
    {"Relative parameter change", 1, 0.0, "0", 1, 1.0, "1"},
    {"Absolute parameter change", 1, 0.0, "0", 1, 1e150, "1e150"},
    {"Minimum relative parameter change", 0, 0.0, "0", 1, 1.0, "1"},
    {"Minimum relative change of SSE", 0, 0.0, "0", 1, 1.0, "1"},
    {"Minimum relative change of SSE", 0, 0.0, "0", 1, 1.0, "1"},
    {"Minimum absolute change of SSE", 0, 0.0, "0", 1, 1e150, "1e150"},
    {"Minimum absolute change of SSE", 0, 0.0, "0", 1, 1e150, "1e150"},
}};

} // namespace

std::array<double, kFitOptionFieldCount> FitOptionValues(const FitOptions& o)
{
    return {o.relStep,
            o.absStep,
            o.minRelParmChange,
            o.minRelSseChangeLm,
            o.minRelSseChangeSimplex,
            o.minAbsSseChangeLm,
            o.minAbsSseChangeSimplex};
}

std::string FitOptionText(double value)
{
    return platform::formatDouble(value, "%-.14g");
}

bool AnyDatasetDividesSse(const FitState& state)
{
    // One such dataset is enough, whether or not it is in use.
    for (const FitFunction& function : state.functions)
        for (const DATASETFITDATA& d : function.datasets)
            if (d.divideByPoints)
                return true;
    return false;
}

bool StoreFitOptions(FitState& state, const std::array<frame::NumberEditField*, kFitOptionFieldCount>& fields,
                     bool errorsAreSd, void* owner)
{
    std::array<double, kFitOptionFieldCount> values = FitOptionValues(state.options);
    for (int i = 0; i < kFitOptionFieldCount; ++i) {
        const FieldRange& r = kRanges[static_cast<size_t>(i)];
        double value = 0.0;
        if (frame::ReadNumberFromEdit(owner, fields[static_cast<size_t>(i)], value, r.name, r.strictLower, r.lower,
                                      r.lowerText, r.strictUpper, r.upper, r.upperText,
                                      platform::languageStrings().get(), 1, 1, 0, 1, nullptr) != frame::entry::Ok)
            return false;
        values[static_cast<size_t>(i)] = value;
    }
    FitOptions& o = state.options;
    const double relStep = platform::roundToFourteenDigits(values[0]);
    const double absStep = platform::roundToFourteenDigits(values[1]);
    // Fields show 14 digits, so a stored 1/3 reads back slightly smaller; comparing rounded values
    // keeps an untouched field from resetting the fit. The test needs the old steps, so it
    // precedes the assignments.
    if (relStep != platform::roundToFourteenDigits(o.relStep) || absStep != platform::roundToFourteenDigits(o.absStep))
        ResetFitting(state, false, true);
    o.relStep = relStep;
    o.absStep = absStep;
    // The stopping limits are stored as read, and changing them alone does not reset the working
    // values.
    o.minRelParmChange = values[2];
    o.minRelSseChangeLm = values[3];
    o.minRelSseChangeSimplex = values[4];
    o.minAbsSseChangeLm = values[5];
    o.minAbsSseChangeSimplex = values[6];
    // Stored as given: AnyDatasetDividesSse is not consulted here, so the caller has to apply that
    // restriction.
    o.errorsAreSd = errorsAreSd ? 1 : 0;
    return true;
}

} // namespace analysis
