#pragma once
// What the analysis and smoothing dialogs share without their widgets: the
// open graphs with the curve each remembers, the chosen graph and curve with
// its points taken anew under the data lock before every use, the range
// entries and boxes, and applying one curve's range to the other curves of
// the graph. Each dialog keeps its own records per curve and numbers the
// curves it offers.
#include "analysis/AnalysisServices.h"
#include "analysis/CurveRangeControls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace analysis {

class CurveRangeDialog {
public:
    // Opening: every open graph with its settings copied, the current graph
    // chosen.
    void Open();
    // The graph at `index` of the list, with the curve it remembers (at
    // first the curve the graph has selected, else the first).
    void SelectGraph(int index);
    void SelectCurve(int entry);
    // The dialog's step ("Calculate", "Smooth"): true when the dialog is to
    // close afterwards. OK and that close store the settings in the graphs.
    virtual bool RunStep() = 0;
    virtual void StoreInGraphs() = 0;

    // Range entries as the user typed them: limits in the graph's units,
    // point numbers from 1.
    void EnterRangeStart(double shown);
    void EnterRangeEnd(double shown);
    void EnterFirstPoint(double number);
    void EnterLastPoint(double number);
    void SetEntireCurve(bool checked);
    void SetAxisRange(bool checked);
    // "Apply the same range to other functions plotted in this graph" and
    // "Close this dialog window when finished", kept per graph.
    void SetSameRange(bool checked);
    void SetCloseWhenDone(bool checked);

    // A number entry failed; the dialog keeps its keys until one succeeds.
    bool inputError() const { return m_inputError; }
    void setInputError(bool error) { m_inputError = error; }
    bool timeGraph() const;
    const CurveRangeControls& rangeControls() const { return m_range; }

protected:
    struct GraphSlot {
        GraphViewState* view = nullptr;
        int sameRange = 0;
        int closeWhenDone = 0;
        int remembered = -1; // the chosen entry of the curve list
    };

    CurveRangeDialog(AnalysisServices& services, AnalysisSettings settings, void* owner);
    virtual ~CurveRangeDialog() = default;

    // A graph the dialog opens with: its records and per-graph words into
    // the dialog's copies.
    virtual void TakeGraph(GraphViewState& view, GraphSlot& slot) = 0;
    // The curve numbers the graph's list offers, and the entry of the curve
    // the graph has selected (-1 when it offers none).
    virtual std::vector<int> ListedCurves(const GraphViewState& view, int& selectedEntry) const = 0;
    // The curves the dialog keeps records for, by its own numbering.
    virtual int RecordCount(int graph) const = 0;
    virtual CurveRef CurveOf(int graph, int number) const = 0;
    virtual RangeFields RangeOf(int graph, int number) = 0;
    // Whether the chosen curve has the points the dialog works on.
    virtual bool CurveUsable() const = 0;
    // Shows the chosen graph and curve anew (ShowCurve and the dialog's own
    // controls).
    virtual void UpdateControls() = 0;

    GraphSlot* graph();
    const GraphSlot* graph() const;
    bool hasCurve() const;
    // The chosen curve's record among the chosen graph's `records`; null
    // when no curve is chosen.
    template <typename Record> Record* ChosenRecord(std::vector<Record>& records) const
    {
        if (!hasCurve())
            return nullptr;
        const auto number = static_cast<size_t>(m_curveList[static_cast<size_t>(m_entry)]);
        return number < records.size() ? &records[number] : nullptr;
    }
    CurveRef currentCurve() const;
    RangeFields currentRange();
    std::string XFormat() const;
    // The chosen curve's points taken anew (the caller holds the data lock);
    // a whole-curve range follows a curve that grew, and the range's points
    // stay within the curve.
    void RefreshCurveData();
    // Under the data lock: the curve's points, then the range boxes' steps
    // (whole curve, axis range, or the limits rounded to what they print
    // as); the range controls follow. False when the curve is not usable.
    bool ShowCurve();
    // The limits read again as if typed, so that the points follow the
    // curve's present data.
    void FollowRecordLimits();
    void ApplyRangeToOtherCurves();
    // The names of the listed curves, read under the data lock.
    std::vector<std::string> CurveNames();
    void Message(uint32_t text, unsigned icon) const;

    AnalysisServices& m_services;
    AnalysisSettings m_settings;
    void* m_owner;
    std::vector<GraphSlot> m_graphs;
    std::vector<std::string> m_graphNames;
    int m_graph = -1;
    std::vector<int> m_curveList; // curve numbers of the list's entries
    int m_entry = -1;
    CurvePoints m_points;
    CurveRangeControls m_range;
    bool m_inputError = false;

private:
    // The range controls of the chosen curve as its record and points are.
    CurveRangeControls RangeControls();
    void AfterRangeChange();
    template <typename Change> void ChangeRange(Change change);
};

} // namespace analysis
