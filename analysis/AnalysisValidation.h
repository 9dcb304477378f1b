#pragma once
// The checks an elementary analysis makes before it runs, in their order:
// the formula compiles, the range limits are ordered, and the range holds
// what the analysis needs. X values are compared as printed.
#include "analysis/GraphCurves.h"
#include "core/CurveOptions.h"

#include <cstdint>
#include <string_view>

namespace analysis {

enum class AnalysisType { LinearFit = 0, Integration = 1, Statistics = 2 };

struct AnalysisInput {
    AnalysisType type = AnalysisType::LinearFit;
    const ANALYSISOPTIONS* record = nullptr;
    CurvePoints curve;
    CurveKind kind = CurveKind::ModelFunction;
    bool formulaHasErrors = false;
    bool timeGraph = false;
    std::string_view xFormat;
};

// The text identifier of the first failed check; 0 when all pass.
uint32_t ValidateAnalysisInput(const AnalysisInput& input);

} // namespace analysis
