/*
 * Counts curve data in bytes by multiplying element counts with element sizes, so spare vector
 * capacity and the objects around the data are left out.
 */
#include "graph/GraphDataBytes.h"

#include "graph/CurveSet.h"

uint64_t GraphDataBytes(const CurveSet& curves, bool timeGraph, int32_t storedTimes)
{
    constexpr uint64_t kValueBytes = sizeof(double);
    constexpr uint64_t kModelCurveBytes = sizeof(double) + sizeof(int32_t);
    uint64_t bytes = 0;
    for (int32_t j = 0; j < curves.formulaCount(); ++j) {
        const FormulaCurve& formula = curves.formula(j);
        if (formula.eqData.ownPointCount > 0)
            bytes += kValueBytes * formula.x.size();
        bytes += kValueBytes * formula.y.size();
    }
    // Only a positive time count may reach the cast: -1 would wrap to a huge unsigned number. 1000
    // curves with 50 times give 12 * 1000 * 50 = 600000 bytes.
    if (timeGraph && storedTimes > 0)
        bytes +=
            kModelCurveBytes * static_cast<uint64_t>(curves.modelCurveCount()) * static_cast<uint64_t>(storedTimes);
    return bytes;
}

uint64_t FreeCurveBytes(const CurveSet& curves)
{
    constexpr uint64_t kPointBytes = 2 * sizeof(double);
    uint64_t bytes = 0;
    for (int32_t e = 0; e < curves.freeCurveCount(); ++e)
        bytes += kPointBytes * curves.freeCurve(e).values.size();
    return bytes;
}
