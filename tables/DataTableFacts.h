#pragma once
// What a data table reads of its graph to lay out its columns: the graph's
// curves and X sets with the few fields the columns depend on, taken under
// the data lock at every refill. The graph side fills it
// (graph/ui/GraphTableFacts), tests build it by hand.
#include <cstdint>
#include <string>
#include <vector>

namespace tables {

// How a curve is plotted: its place among the curves the graph draws (-1:
// not drawn), its number of plotted points, the index in its own values of
// the first of them (-1: none) and the interval of source indices between
// consecutive plotted points.
struct TablePlot {
    int32_t position = -1;
    int32_t points = 0;
    int64_t firstSource = -1;
    int64_t step = 1;
};

struct TableModelFunction {
    int32_t number = 0; // in the model's list of f(t) or f(x,t) functions
    int32_t record = 0; // coordinate graphs: the model record it belongs to
    bool shown = false; // drawn as a line or as symbols
    bool doubleValues = true;
    std::string name;
    TablePlot plot;
};

struct TableFixedXCurve {
    bool shown = false;
    bool doubleValues = true;
    int32_t count = 0;
    std::string name;
    TablePlot plot;
};

struct TableFormula {
    enum class Abscissa { ModelSet, XDataset, OwnGrid };
    Abscissa abscissa = Abscissa::ModelSet;
    int32_t record = 0;    // the model record of a ModelSet formula
    int32_t ownPoints = 0; // OwnGrid
    int32_t count = 0;     // its number of values
    bool drawn = false;
    bool computable = true; // compiled without error and computable
    std::string name;
    TablePlot plot;
};

struct TableFreeCurve {
    bool drawn = false;
    std::string name;
    TablePlot plot;
};

struct TableXDataset {
    std::string name;
    std::vector<int32_t> members; // formula j as j, free curve m as ~m
    int32_t maxPoints = -1;       // common largest number of points, <= 0: each its own
    int32_t count = 0;
};

struct DataTableFacts {
    bool timeGraph = true;
    std::vector<TableModelFunction> modelFunctions; // the shown ones, in the graph's order
    std::vector<TableFixedXCurve> fixedXCurves;
    std::vector<TableFormula> formulas;
    std::vector<TableFreeCurve> freeCurves;
    std::vector<TableXDataset> xDatasets;
    int32_t modelTimeMaxPoints = -1; // the model times' common largest number of points
    // Per model record: the common largest number of points, the number of
    // nodes at the graph's current time (0 without one) and whether its
    // coordinates are 8-byte values.
    std::vector<int32_t> recordMaxPoints;
    std::vector<int32_t> recordNodeCounts;
    std::vector<bool> recordDoubleGrid;
    bool layersInUse = false; // record 0 shares the node grid of record 1
    int32_t timeCount = 0;    // stored time values
    std::string timeAxisTitle;
    std::string coordinateAxisTitle;

    int32_t recordCount() const { return static_cast<int32_t>(recordNodeCounts.size()); }
    int32_t recordMaxPointsOf(int32_t record) const
    {
        return record >= 0 && record < static_cast<int32_t>(recordMaxPoints.size()) ? recordMaxPoints[record] : -1;
    }
    int32_t nodeCountOf(int32_t record) const
    {
        if (record == 0 && layersInUse)
            record = 1;
        return record >= 0 && record < recordCount() ? recordNodeCounts[record] : 0;
    }
};

} // namespace tables
