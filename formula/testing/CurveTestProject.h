#pragma once
// What the curve tests share: a project with two global parameters g and h,
// a user array A of 5 holding 1..5 and two subroutines (twice returns its
// argument doubled, bump adds it to g), the request of a compiled formula,
// and the bits of a value (to compare NaNs and signed zeros too).

#include "formula/testing/EvalTestProject.h"

#include <bit>
#include <cstdint>
#include <memory>

namespace formula::testing {

inline std::unique_ptr<EvalTestProject> makeCurveProject()
{
    auto project = std::make_unique<EvalTestProject>();
    project->context.globals = {"g", "h"};
    project->context.globalValues = {1.5, 3.0};
    project->addArray("A", {5});
    for (int i = 0; i < 5; ++i)
        project->setElement(0, i, i + 1);
    project->declareSubroutine("twice", "p", {kFormalValue}, "p*2");
    project->declareSubroutine("bump", "p", {kFormalValue}, "g=g+p\ng");
    project->compileSubroutines();
    return project;
}

inline EvalRequest requestFor(CompiledFormula& formula)
{
    EvalRequest request;
    request.code = &formula.outcome.code;
    request.equation = &formula.outcome.eq;
    request.graph = formula.target == Target::Expression ? nullptr : &formula.graph;
    return request;
}

inline std::uint64_t bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace formula::testing
