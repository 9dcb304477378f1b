/*
 * Renames the model curves whose record and index within it are listed, building each name from
 * what the data return for the function and the curve's stored x, so the data must hold the new
 * names first.
 */
#include "graph/FixedXRename.h"

#include "core/FixedText.h"
#include "graph/CurvePipeline.h"

#include <algorithm>

bool RenameFixedXCurves(GraphViewState& s, const GraphModelData& data, const std::vector<std::pair<int, int>>& renamed)
{
    bool any = false;
    for (ModelCurve& curve : s.m_curves.modelCurves()) {
        const XTDATA& record = curve.curve;
        const std::pair<int, int> function{record.layer, record.layerFunction};
        if (std::find(renamed.begin(), renamed.end(), function) == renamed.end())
            continue;
        SetFixedText(curve.curve.name, FixedXCurveName(data.FxName(record.function), record.fixedValue));
        any = true;
    }
    return any;
}
