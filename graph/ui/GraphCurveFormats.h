#pragma once
// The curve formats of one graph window: "Curve format and name" on a curve
// or on a model function of the graph's family, and what follows its OK (the
// legend, the data table's heads, the point dialog, the curves relinked, the
// axes or the strokes); the format command on the selected object, which a
// line's own dialog takes for a line; model functions renamed elsewhere.
#include "graph/CurveFormatDialogLogic.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CurrentCurve;
class GraphLines;
class GraphModelData;
class GraphTableLink;
class GraphViewState;
class QWidget;

namespace frame {
class CCmdTarget;
struct FormatTables;
} // namespace frame

class GraphCurveFormats {
public:
    // What the curve formats take of their graph window.
    struct Window {
        // The view, the dialogs' parent.
        QWidget& view;
        GraphViewState& state;
        GraphModelData& modelData;
        std::function<const frame::FormatTables&()> tables;
        GraphTableLink& table;
        CurrentCurve& currentCurve;
        GraphLines& lines;
        // The graph has a legend window.
        std::function<bool()> hasLegend;
        // The project's title of the graph's X axis.
        std::function<std::string()> axisTitle;
        // The point dialog shows its point of the graph again.
        std::function<void()> showPointAgain;
        // After curves left or joined X datasets: formulas compiled and computed anew.
        std::function<void()> recompileFormulas;
        // Formula j computed anew.
        std::function<void(int32_t)> evaluateFormula;
        // The open editors of the graph's formulas take their records.
        std::function<void()> formulaRecordsChanged;
        // The graph brought up to date after a curve was hidden or shown.
        std::function<void()> updateAfterCurveSetChange;
        std::function<void()> rescaleY;
        std::function<void()> recalcPlotRect;
        // The curve formats of every graph window, this one's too.
        std::function<std::vector<GraphCurveFormats*>()> allGraphs;
    };

    explicit GraphCurveFormats(Window window);
    GraphCurveFormats(const GraphCurveFormats&) = delete;
    GraphCurveFormats& operator=(const GraphCurveFormats&) = delete;

    // Command 1037 into `commands`.
    void RegisterCommands(frame::CCmdTarget& commands);
    // Command 1037 on a curve or a line: the format dialog of the selected object.
    void OnFormatSelectedObject();
    // "Curve format and name" on stroke `index`, or on model function ~index
    // of the graph's family: after OK the graph takes the values and brings
    // itself up to date. The outcome, or none after Cancel.
    std::optional<graph::CurveFormatOutcome> Run(int32_t index);
    // The same on stroke `stroke`, and the graph redrawn, rescaled or
    // computed anew as the change asks.
    std::optional<graph::CurveFormatOutcome> Format(int32_t stroke);
    // The parameter editor renamed model functions: `functions` of the
    // graph's kind (numbers in its family), and the f(x,t) functions
    // `coordinateFunctions` (record, index within the record).
    void FunctionsRenamed(const std::vector<int32_t>& functions,
                          const std::vector<std::pair<int, int>>& coordinateFunctions);

private:
    // Model function f of a graph of `timeFunctions` got a new name: a graph
    // of that kind that draws it rebuilds its legend, when it has one.
    void ModelFunctionRenamed(bool timeFunctions, int32_t f);
    // The list of the curves linked to formula j, or to free curve ~j.
    void ShowLinkedCurves(int32_t curve);

    Window m_window;
};
