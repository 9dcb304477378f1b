#pragma once
// The frame the three analysis reports share: a separator with the date and
// time, the graph and curve lines, the lines of multipliers other than 1,
// the analysis' own body and a closing line.
#include "analysis/GraphCurves.h"
#include "analysis/ReportTime.h"

#include <string>
#include <string_view>

namespace analysis {

// " (t = ...)" for a curve of a coordinate graph that shows data of one
// time: the stored time at the graph's current time index for model
// functions and for formulas that read f(x,t) data or are computed on a
// layer's nodes, the graph's current time for formulas that read f(t) data
// or the time; empty otherwise and in time graphs. The caller holds the data
// lock.
std::string TimeSuffix(const GraphViewState& graph, GraphModelData& data, CurveRef curve);

struct ReportFrame {
    ReportTime time;
    std::string graphTitle;
    std::string curveName;
    std::string timeSuffix;
    double xMultiplier = 1.0;
    double yMultiplier = 1.0;
    std::string xFormat; // the curve's number formats, which decide whether
    std::string yFormat; // a multiplier prints as 1
};

// The whole report around `body`.
std::string FramedReport(const ReportFrame& frame, std::string_view body);

} // namespace analysis
