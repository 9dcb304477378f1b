// Global parameters' expressions calculated with the dialog's rows standing
// in for the stored parameters.
#include "program/ParameterExpression.h"

#include "core/GraphApp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace program {
namespace {

TEST(ParameterExpression, AssignmentsAreToldFromComparisons)
{
    EXPECT_TRUE(ContainsAssignment("A=1"));
    EXPECT_TRUE(ContainsAssignment("A==1 + (b=2)"));
    for (const char* comparison : {"A==1", "A<=1", "A>=1", "A!=1", "2*A"})
        EXPECT_FALSE(ContainsAssignment(comparison)) << comparison;
}

TEST(ParameterExpression, RowsStandInForTheStoredParametersWhileCalculating)
{
    CGraphApp app;
    GlobalParameters& stored = app.workspace().globalParameters();
    stored.parameters = {{"A", 10.0, ""}};
    stored.values = {10.0};
    stored.count = 1;
    const double* live = stored.values.data();

    int recompiles = 0;
    GlobalParameterCalculation calculation(app.formulas(), app.workspace(), [&] { ++recompiles; });
    calculation.Install({{"A", 4.0, "2"}, {"B", 1.0, "A*3"}}); // B is not applied yet
    EXPECT_EQ(calculation.Calculate("A*3", "B", false).value, 12.0);
    EXPECT_EQ(calculation.Calculate("B+1", "C", false).value, 2.0);
    calculation.SetInstalledValue(0, 2.0);
    EXPECT_EQ(calculation.Calculate("A*3", "B", false).value, 6.0);

    const ExpressionOutcome compiled = calculation.Calculate("A*", "B", true);
    EXPECT_TRUE(compiled.failed);
    EXPECT_FALSE(compiled.message.empty());
    EXPECT_TRUE(std::isnan(compiled.value));

    const ExpressionOutcome assigned = calculation.Calculate("A=1", "B", false);
    EXPECT_TRUE(assigned.failed);
    EXPECT_EQ(assigned.message, "Error: an expression can not contain the assignment operator.");
    EXPECT_TRUE(std::isnan(assigned.value));

    calculation.End();
    EXPECT_EQ(recompiles, 2);
    ASSERT_EQ(app.workspace().globalParameters().Count(), 1);
    EXPECT_EQ(app.workspace().globalParameters().values.data(), live);
    EXPECT_EQ(app.workspace().globalParameters().values[0], 10.0);
}

} // namespace
} // namespace program
