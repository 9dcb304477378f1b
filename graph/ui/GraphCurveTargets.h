#pragma once
// The graph windows as the curve updates reach them: the views of the main
// frame's registry in window order, their formulas' records and code, and
// their redraws. Formula curves are computed through each graph's curve
// pipeline; rescaling, the slider position and the time bar go to the views.
// A number that a project left without a window (its graphs numbered with
// gaps) counts as a graph without curves.

#include "core/CurveUpdateTargets.h"

class CGraphView;
namespace frame {
class CMainFrame;
}

class GraphCurveTargets : public CurveUpdateGraphs {
public:
    explicit GraphCurveTargets(frame::CMainFrame& frame)
        : m_frame(frame)
    {
    }

    int graphCount() const override;
    int formulaCount(int graph) const override;
    formula::EQDATA& formulaRecord(int graph, int formula) override;
    formula::OPDATA& formulaCode(int graph, int formula) override;
    void compileFormula(int graph, int formula) override;
    void evaluateFormula(int graph, int formula, int refill) override;
    const std::vector<double>& formulaValues(int graph, int formula) const override;
    bool formulaVisible(int graph, int formula) const override;
    bool showsModelOrDataCurves(int graph) const override;
    void selectNoCurve(int graph) override;
    void updateAfterDataChange(int graph, int legendOutdated, int a, int b) override;
    void updateAfterValueChange(int graph) override;
    void redrawGraph(int graph) override;
    void refillDataTable(int graph) override;
    void timeToSliderPos(int graph, double time) override;
    int currentGraph() const override;
    void publishTimeSettings(int graph) override;
    // New graphs start from the fitted time.
    void fitTimeBar(double time) override;

private:
    // Null for a number without a window.
    CGraphView* view(int graph) const;

    frame::CMainFrame& m_frame;
};
