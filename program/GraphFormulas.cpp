#include "program/GraphFormulas.h"

#include "platform/NoCase.h"

#include <algorithm>

namespace program {

int NextCurveNumber(std::string_view prefix, const std::vector<std::string>& names)
{
    for (int n = 1;; ++n) {
        const std::string candidate = std::string(prefix) + std::to_string(n);
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return platform::EqualNoCase(name, candidate); }))
            return n;
    }
}

int32_t NewFormulaLink(const ModelSets& model, int32_t freeCurves, int32_t xDatasets)
{
    if (model.providesFunctions)
        return model.records >= 2 ? 1 : 0;
    return freeCurves > 0 && xDatasets > 0 ? -1 : 0;
}

FormulaCurve NewFormula(std::string name, int32_t link, const CURVEFORMAT& format, int32_t graph)
{
    FormulaCurve curve;
    curve.eqData.name = std::move(name);
    curve.eqData.ownPointCount = kNewFormulaPoints;
    curve.xLink = link;
    curve.format = format;
    curve.viewData.subroutine = -1;
    curve.viewData.graph = graph;
    return curve;
}

} // namespace program
