/*
 * Hands the English texts of the fitting's errors, questions, progress titles and closing messages
 * to the platform's built-in string table, each under its number from fitString. The whole table
 * is built at compile time and passed on in a single call; nothing is formatted or chosen here.
 * Texts with %d or %s are patterns, so the code that loads one has to supply the values in the
 * order in which the pattern names them.
 */
#include "analysis/FitStrings.h"

#include <array>

#include "platform/StringTable.h"

// The placeholders are a contract with the code that uses the texts, and the compiler cannot check
// it, because a pattern is fetched by number at run time. TooFewPoints takes the number of fitted
// points, then the number of varied parameters; ManyLmManySimplex takes the Levenberg-Marquardt
// count, the simplex count and the duration. Durations and the two times of ModelRunFellShort are
// %s, so they are to arrive as text. Rewording a text must keep the order and type of its
// placeholders.
void RegisterFitStrings()
{
    using namespace fitString;
    // The size is written out and has to follow the list. One entry more than 36 does not compile,
    // but one entry fewer does: the array then ends in an entry without a text, which would be
    // registered with the rest. Adding a text therefore means a new constant in fitString, a new
    // entry here and a size of 37.
    static constexpr std::array<platform::StringEntry, 36> entries = {{
        {ParametersUndefined, "Fitting is not possible, because some parameters are undefined."},
        {ParametersOutsideBounds,
         "Incorrect initial values of parameters or incorrect parameter bounds. Parameter value must be between the "
         "lower bound and the upper bound."},
        {NotNormalizedAtLowerBound,
         "Initial value of some parameters, which are bounded from below, is equal to the "
         "lower bound. Those parameters will not be normalized."},
        {NotNormalizedAtUpperBound,
         "Initial value of some parameters, which are bounded from above, is equal to the "
         "upper bound. Those parameters will not be normalized."},
        {NotNormalizedZero,
         "Initial value of some unbounded parameters is equal to zero. Those parameters will not be normalized."},
        {StopFitting, "Stop fitting"},
        {SingularInIteration,
         "Inversion error of the SSE second partial derivative matrix (the matrix is singular). The fitting functions "
         "do not depend on some varied parameters, or the parameter change used to calculate the derivatives is too "
         "small."},
        {SingularAtErrors, "Inversion error of the SSE second partial derivative matrix (the matrix is singular)."},
        {StopComputingErrors, "Stop computing errors"},
        {StopComputingFinalCurves, "Stop computing final curves"},
        {FormulaErrors, "There are errors in some formulas that are used as fitting functions."},
        {CloseEditorQuestion,
         "Nonlinear fitting can not be done when the model parameter editor is open. Do you "
         "want to close the parameter editor without saving the latest parameter modifications?"},
        {StartFitting, "Start fitting"},
        {ModelParametersWithoutModel,
         "Model parameters can not be optimized, because the used formulas do not refer to model functions."},
        {NoFittedPoints, "Fitting is not possible, because the number of fitted points is zero."},
        {TooFewPoints,
         "Fitting is not possible, because the number of fitted points (%d) is less than the number of "
         "varied parameters (%d)."},
        {NothingToFit, "Fitting is not possible, because the number of varied parameters or fitted points is zero."},
        {GlobalsWithoutFormulas,
         "Global parameters can not be optimized, because there are errors in some of the "
         "used formulas, or there are no formulas among the fitting functions."},
        {MinimumReached,
         "Fitting stopped, because the minimum value of the sum of squared errors has been reached. "
         "Total fitting time %s."},
        {Interrupted, "Fitting interrupted. Fitting time %s."},
        {FloatingPointFailure, "Fitting interrupted because of floating-point exceptions (such as division by zero)."},
        {IncompleteModelRun,
         "Fitting interrupted because of a failure to compute the entire set of model function values."},
        {OneSimplex, "One simplex iteration done. Duration of this stage %s."},
        {ManySimplex, "%d simplex iterations done. Duration of this stage %s."},
        {OneLm, "One Levenberg-Marquardt iteration done. Duration of this stage %s."},
        {OneLmOneSimplex, "1 Levenberg-Marquardt iteration and 1 simplex iteration done. Duration of this stage %s."},
        {OneLmManySimplex,
         "1 Levenberg-Marquardt iteration and %d simplex iterations done. Duration of this stage %s."},
        {ManyLm, "%d Levenberg-Marquardt iterations done. Duration of this stage %s."},
        {ManyLmOneSimplex,
         "%d Levenberg-Marquardt iterations and 1 simplex iteration done. Duration of this stage %s."},
        {ManyLmManySimplex,
         "%d Levenberg-Marquardt iterations and %d simplex iterations done. Duration of this stage %s."},
        {FormulaParametersWithoutFormulas,
         "Formula parameters can not be optimized, because there are errors in some of the used formulas, or there "
         "are no formulas among the fitting functions."},
        {LocalsOfUnusedFormulas,
         "Some local parameters can not be optimized, because the corresponding formulas are not used."},
        {WeightingFormulaErrors,
         "Fitting is not possible, because there are errors in some of the formulas that are "
         "used to calculate error factors."},
        {ModelRunFellShort,
         "The model run with the parameters of the fit ended at t = %s; the fitted data need t = %s."},
        {ModelRunStoredNothing, "The model run with the parameters of the fit stored no values."},
        {ErrorFactorNotPositive,
         "Fitting is not possible, because an error factor of the dataset \"%s\" is not a "
         "positive number."},
    }};
    // The array has static storage, so its entries and the literals they refer to outlive this
    // call and last until the program ends.
    platform::addBuiltInStrings(entries);
}
