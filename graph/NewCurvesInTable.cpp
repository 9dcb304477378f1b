/*
 * Finds the first and last new curve that a table should scroll to. Both searches walk upwards and
 * hand each match to Take, which stretches the span; without a match the result stays empty.
 */
#include "graph/NewCurvesInTable.h"

#include <algorithm>

namespace {

// Widens `span` by curve `index` of `kind`.
void Take(std::optional<CurveSpan>& span, CurveKind kind, int32_t index)
{
    // The first match sets both ends and later ones move only the second, so callers must go in
    // ascending order.
    if (!span)
        span = CurveSpan{{kind, index}, {kind, index}};
    span->second = {kind, index};
}

} // namespace

std::optional<CurveSpan> NewCurvesInTable(const CurveSet& curves, CurveKind kind, int32_t first, int32_t last,
                                          bool plottedOnly)
{
    const int32_t count = kind == CurveKind::Formula ? curves.formulaCount() : curves.freeCurveCount();
    std::optional<CurveSpan> span;
    // The range is cut to existing curves: -1 to 9 with four curves visits 0 to 3.
    for (int32_t i = std::max(first, 0); i <= std::min(last, count - 1); ++i) {
        const CURVEFORMAT& format = kind == CurveKind::Formula ? curves.formula(i).format : curves.freeCurve(i).format;
        if (!plottedOnly || format.IsPlotted())
            Take(span, kind, i);
    }
    return span;
}

std::optional<CurveSpan> NewModelFunctionsInTable(const CurveSet& curves, const std::vector<int32_t>& shownBefore,
                                                  bool plottedOnly)
{
    std::optional<CurveSpan> span;
    for (int32_t place = 0; place < curves.modelFunctionCount(); ++place) {
        // `shownBefore` holds function numbers, the span holds places. With {2, 5} before and {2,
        // 3, 5, 7} now, the span is places 1 to 3, including the old function 5 at place 2.
        const int32_t f = curves.shownModelFunction(place);
        const bool wasShown = std::find(shownBefore.begin(), shownBefore.end(), f) != shownBefore.end();
        if (!wasShown && (!plottedOnly || curves.modelFunction(f).format.IsPlotted()))
            Take(span, CurveKind::ModelFunction, place);
    }
    return span;
}
