#pragma once
// A data table's view of its graph: the facts that lay out its columns and
// the values its cells show, read from the graph's curves, its strokes and
// the model data store. Every call is made under the data lock.
#include "tables/DataTableCells.h"
#include "tables/DataTableFacts.h"

class AppSettings;
class CGraphView;
class CStroke;

namespace tables {

// The graph's facts for the table's layout.
DataTableFacts GraphTableFacts(CGraphView& graph, const AppSettings& settings);

// The graph's values.
class GraphTableValues : public DataTableValues {
public:
    explicit GraphTableValues(CGraphView& graph)
        : m_graph(graph)
    {
    }
    int32_t Count(const DatasetId& column) const override;
    std::optional<double> Value(const DatasetId& column, int32_t i) const override;
    std::optional<Point> PlottedPoint(int32_t curve, int32_t i) const override;

    // The data index of plotted point i of the curve, and back; -1 for none.
    int32_t DataIndexOfPlotted(int32_t curve, int32_t i) const;
    int32_t PlottedIndexOf(int32_t curve, int32_t dataIndex) const;

private:
    // The stored time index the graph shows, -1 for none.
    int32_t TimeIndex() const;
    // The stroke number of curve `curve` (the graph's curve numbering) while
    // it is drawn, else kNoStroke.
    int32_t StrokeNumber(int32_t curve) const;
    const CStroke* StrokeOfCurve(int32_t curve) const;

    CGraphView& m_graph;
};

// The graph's X and Y multipliers (1 where none is set).
double GraphXMultiplier(const CGraphView& graph);
double GraphYMultiplier(const CGraphView& graph);

} // namespace tables
