#pragma once
// The graph windows of the main frame as the fitting sees them: their
// curves, titles, axis ranges and current times, the refresh of their
// curves after parameters changed, and what the formula and model-function
// lists of the fitting dialogs do to them.
#include "analysis/FitGraphs.h"

class CGraphView;
class ModelHost;

namespace frame {
class CMainFrame;
}

class FitGraphWindows : public analysis::FitGraphs {
public:
    FitGraphWindows(frame::CMainFrame& frame, ModelHost& host);

    // FitGraphSource.
    bool isTimeGraph(int graph) const override;
    analysis::FitCurveData freeCurve(int graph, int curve) const override;
    analysis::FitCurveData xDataset(int graph, int dataset) const override;
    analysis::FitFormula formula(int graph, int index) override;
    void refreshGraph(int graph) override;

    // FitGraphs.
    int graphCount() const override;
    std::string graphTitle(int graph) const override;
    int activeGraph() const override;
    int formulaCount(int graph) const override;
    int formulaAbscissas(int graph, int formula) const override;
    int freeCurveCount(int graph) const override;
    std::vector<int> shownModelFunctions(int graph) const override;
    int modelFunctionCount(bool timeFunctions) const override;
    std::string modelFunctionName(bool timeFunctions, int function) const override;
    std::pair<double, double> axisRange(int graph) const override;
    double currentTime(int graph) const override;
    void updateGraph(int graph) override;
    void recomputeFromModelData() override;
    void NewFormula(int graph) override;
    void EditFormula(int graph, int formula) override;
    void CopyCurve(int graph, int formula) override;
    void CopyFormula(int graph, int formula) override;
    bool FormatFormula(int graph, int formula) override;
    bool formulaShown(int graph, int formula) const override;
    void SetFormulaShown(int graph, int formula, bool shown) override;
    void DeleteFormula(int graph, int formula) override;
    void DeleteModelFunction(int graph, int position) override;
    void ChooseModelFunctions(int graph) override;

private:
    CGraphView* View(int graph) const;
    // Makes formula `formula` (-1: a new formula) the graph's selected
    // curve; the graph's view, or null.
    CGraphView* CurrentFormula(int graph, int formula);
    // The formula's program window, opened by the graph's formula command.
    void OpenFormulaWindow(int graph, int formula);

    frame::CMainFrame& m_frame;
    ModelHost& m_host;
};
