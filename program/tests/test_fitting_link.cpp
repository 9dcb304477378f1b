// The fitting function a program feeds: a formula that is one, or a
// subroutine that a formula fitting function's code calls.
#include "program/FittingLink.h"

#include <gtest/gtest.h>

namespace {

TEST(FittingLink, FormulasAndTheSubroutinesTheyCall)
{
    FitState state;
    state.functions.resize(3);
    state.functions[0].graph = 1, state.functions[0].curve = ~0; // a model function
    state.functions[1].graph = 1, state.functions[1].curve = 2;
    state.functions[2].graph = 0, state.functions[2].curve = 0;
    formula::OPDATA callsSecond;
    callsSecond.subDepends = {0, 1};
    const auto codeOf = [&](int graph, int formula) -> const formula::OPDATA* {
        return graph == 0 && formula == 0 ? &callsSecond : nullptr;
    };
    EXPECT_EQ(program::FitFunctionOfProgram(state, 1, 2, -1, codeOf), 1);
    EXPECT_EQ(program::FitFunctionOfProgram(state, 0, 2, -1, codeOf), -1);
    EXPECT_EQ(program::FitFunctionOfProgram(state, -1, -1, 1, codeOf), 2);
    EXPECT_EQ(program::FitFunctionOfProgram(state, -1, -1, 0, codeOf), -1);
    EXPECT_EQ(program::FitFunctionOfProgram(state, -1, -1, 7, codeOf), -1);
}

} // namespace
