#pragma once
// A graph window as the point dialog sees it, and a refresh that records
// what a typed value changed, for the tests of the point dialog.
#include "graph/CurrentCurve.h"
#include "graph/GraphViewState.h"
#include "graph/PointDialogLinks.h"
#include "graph/Stroke.h"
#include "graph/testing/FakeModelData.h"

#include <optional>
#include <vector>

// A graph window as the dialog sees it: its state, strokes with every data
// point plotted, and the marker it last showed.
class FakePointGraph : public PointDialogGraph {
public:
    GraphViewState s;
    StrokeList lines;
    CurrentCurve current;
    FakeModelData data;
    std::optional<PixelPoint> marker;
    int legendCleared = 0;
    std::optional<int32_t> legendRow; // the stroke whose row was selected last
    bool lineDrawing = false;         // a line is being drawn until it ends
    std::vector<bool> copies;         // cut or copied, in order
    std::vector<bool> lineCopies;     // the same for the line of a vertex

    GraphViewState& state() override { return s; }
    const StrokeList& strokes() override { return lines; }
    CurrentCurve& currentCurve() override { return current; }
    GraphModelData& modelData() override { return data; }
    void ShowPointMarker(PixelPoint at, bool) override { marker = at; }
    void HidePointMarker() override { marker.reset(); }
    void ClearLegendSelection() override { ++legendCleared; }
    void SelectLegendRow(int32_t stroke) override { legendRow = stroke; }
    void EndLineDrawing() override { lineDrawing = false; }
    void CopyCurrentCurve(bool cut) override { copies.push_back(cut); }
    void CopyCurrentLine(bool cut) override { lineCopies.push_back(cut); }

    // A stroke through data points `first` .. `first + xs.size() - 1`.
    void AddStroke(const std::vector<double>& xs, const std::vector<double>& ys, int32_t first = 0)
    {
        CStroke& stroke = lines.NewStroke();
        stroke.Resize(static_cast<int>(xs.size()));
        for (size_t i = 0; i < xs.size(); ++i) {
            stroke.m_dataPoints[i] = {xs[i], ys[i]};
            stroke.m_dataIndices[i] = first + static_cast<int32_t>(i);
            stroke.m_points[i] = {static_cast<int>(100 + 10 * xs[i]), static_cast<int>(350 - ys[i])};
            stroke.m_visible[i] = 1;
        }
    }
};

class RecordedRefresh : public PointDataRefresh {
public:
    std::vector<PointDataChange> changes;
    void DataChanged(PointDialogGraph&, const PointDataChange& change) override { changes.push_back(change); }
    void FinishDeferredChanges() override { }
};
