#pragma once
// Turning columns read from plot data text or a text file into free curves of
// a graph: on a new X dataset made from the X column, or on an X dataset of
// the graph that the user chose (the columns resampled onto its values when
// their X values differ). New curves beyond the graph's hide limit are
// created hidden.
#include "core/CurveOptions.h"
#include "core/GraphCurveRecords.h"
#include "graph/PlotDataReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CurveSet;
class GraphViewState;

struct FreeCurveRequest {
    // The read columns; taken over by the graph.
    plotdata::PlotColumns columns;
    // The X dataset the curves join, -1 for a new one made from columns.x.
    int32_t xDataset = -1;
    plotdata::ColumnMode mode = plotdata::ColumnMode::XAndCurves;
    // The format that came with the data (a copied curve's), else the
    // graph's default formula format.
    std::optional<CURVEFORMAT> format;
    // The caller chose `format` among the shown curves already (a fit line
    // in its curve's colour): shown curves keep it as it is.
    bool formatChosen = false;
    // Import: the curves for the free places are shown whatever their
    // format's flags; paste shows only those whose format plots them.
    bool showForFreePlaces = false;
};

struct FreeCurveResult {
    int32_t first = 0;   // the first new free curve
    int32_t created = 0; // new curves
    int32_t shown = 0;   // of these, those plotted
    int64_t addedBytes = 0;
    // The curves joined a formula's set of its own, which it shares now.
    bool formulaSetShared = false;
};

// How read columns join an X dataset the user chose (the link dialog).
struct FreeCurveLink {
    int32_t xDataset = -1; // -1: a new X dataset made from the X column
    plotdata::ColumnMode mode = plotdata::ColumnMode::XAndCurves;
    bool reverse = false; // modes 1 and 2: the Y values come in reverse order
};

// The reader's settings for columns that join `link`: in modes 1 and 2
// exactly as many points as the dataset has values, in the order asked.
void ApplyLink(const GraphViewState& s, const FreeCurveLink& link, plotdata::ReadSettings& settings);

// Free curves made from nothing: `count` constant curves on X dataset
// `xDataset`, or on a new one of `points` values from xMin to xMax named
// `xName`; the values run evenly from yMin (the first) to yMax (the last).
// X and Y are in data units.
struct ConstantCurves {
    int32_t xDataset = -1;
    int32_t count = 1;
    int32_t points = 101;
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 0.0;
    std::string xName;
};

// The request that makes `curves`: named "A%d" by the smallest numbers that
// `namesInUse` leaves free, shown as far as the graph's hide limit allows.
FreeCurveRequest ConstantFreeCurves(const GraphViewState& s, const ConstantCurves& curves,
                                    const std::vector<std::string>& namesInUse);

// The number of further curves the graph may plot before new ones are
// created hidden (0 for a hide limit of 0 or below).
int32_t FreePlaces(const GraphViewState& s);

// Whether the graph draws anything of its free curves from `first` on: one
// of them is shown, or a shown formula reads one of them (after the formulas
// were compiled with them).
bool DrawsFreeCurvesFrom(const CurveSet& curves, int32_t first);

// Adds the curves of `request` to the graph. The X dataset of a linked
// request must exist and, in modes 1 and 2, have as many values as points
// were read.
FreeCurveResult CreateFreeCurves(GraphViewState& s, FreeCurveRequest request);

// Brings `curves`, read at the ascending `x`, onto the values `target` of an
// X dataset. True when `x` equals `target` point by point and the curves are
// left as they are; otherwise every curve is replaced by its values at
// `target`, interpolated linearly (and extrapolated from the end intervals).
bool ResampleOntoXDataset(const std::vector<double>& x, std::vector<std::vector<double>>& curves,
                          const std::vector<double>& target);
