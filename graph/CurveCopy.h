#pragma once
// The points, titles and format of one curve of a graph as the curve copy
// and the export to a text file take them: model functions at the stored
// times or at the graph's current time, XTDATA curves, formulas and free
// curves, each with the precision its values are kept in.
#include "core/GraphCurveRecords.h"
#include "graph/PlotDataWriter.h"

#include <string>
#include <vector>

class CurvePipeline;
class GraphModelData;
class GraphViewState;

struct CopiedCurve {
    std::string xTitle;
    std::string yTitle;
    std::vector<double> x;
    std::vector<double> y;
    bool xSingle = false;
    bool ySingle = false;
    CURVEFORMAT format;

    plotdata::CurvePoints points() const
    {
        return {xTitle, yTitle, x.data(), y.data(), std::min(x.size(), y.size()), xSingle, ySingle};
    }
};

// The project's titles of the time axis and the coordinate axis.
struct AxisTitles {
    std::string time;
    std::string coordinate;
};

// Takes the curve with selection number `selection` (shown model functions,
// XTDATA curves, then formulas and free curves in curve order). False when
// the selection is no curve; a curve without points gives no points. The
// caller holds the data lock.
bool TakeCurve(GraphViewState& s, GraphModelData& data, CurvePipeline& pipeline, int32_t selection,
               const AxisTitles& titles, CopiedCurve& curve);
