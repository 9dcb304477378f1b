#pragma once
// The "Smoothing" dialog without its widgets: the graphs with copies of
// their model curves' and free curves' smoothing settings and their three
// words (method, same range, close when finished), the choice of graph,
// curve, method, cycles and range, the method's parameters, and "Smooth",
// which smooths the curve's data in place under the data lock, shows the
// average and RMS error before and after, and refreshes every curve that
// depends on the data.
#include "analysis/CurveRangeDialog.h"
#include "analysis/SmoothingStep.h"

#include <string>
#include <vector>

namespace analysis {

struct SmoothingControls {
    std::vector<std::string> graphs; // "n: title"
    int graph = -1;
    std::vector<std::string> curves;
    int curve = -1;
    // The method list is hidden for a graph whose method is the older
    // three-point variant.
    int method = 0;
    int cycles = 1;
    CurveRangeControls range;
    std::string maxInflectionInterval; // the parameter edits' texts
    std::string yThreshold;            // empty for no threshold
    std::string alpha;
    std::string margin; // empty with the automatic margin
    bool autoMargin = true;
    bool useCurrentValue = false;
    std::string adaptiveParameter;
    std::string adaptiveMargin;
    bool increasing = false; // the direction boxes
    bool decreasing = false;
    std::string averageBefore; // the statistics of the last "Smooth"
    std::string rmsBefore;
    std::string averageAfter;
    std::string rmsAfter;
    std::string changedPoints;
};

class SmoothingDialogModel : public CurveRangeDialog {
public:
    // The numbers of cycles the dialog offers.
    static constexpr int kCycleChoices[] = {1, 10, 20, 50, 100, 200, 500, 1000};

    SmoothingDialogModel(AnalysisServices& services, AnalysisSettings settings, void* owner);

    void SelectMethod(int method);
    void SelectCycles(int cycles);

    // The parameters as read from their edits (already checked against the
    // edits' bounds); integers are rounded half up.
    void SetMaxInflectionInterval(double value);
    void SetAlpha(double value);
    void SetAdaptiveParameter(double value);
    // The margin of the method shown (exponential or adaptive).
    void SetMargin(double value);
    // The most negative double for no threshold.
    void SetYThreshold(double value);
    void SetAutoMargin(bool automatic);
    void ToggleUseCurrentValue();
    void ClickIncreasing();
    void ClickDecreasing();

    // "Smooth": true when the dialog is to close afterwards.
    bool Smooth();
    // OK and the close after "Smooth": the settings go back into the graphs.
    void StoreSettingsInGraphs();
    bool RunStep() override { return Smooth(); }
    void StoreInGraphs() override { StoreSettingsInGraphs(); }

    SmoothingControls controls() const;
    const SMOOTHINGOPTIONS* currentRecord() const;

protected:
    void TakeGraph(GraphViewState& view, GraphSlot& slot) override;
    std::vector<int> ListedCurves(const GraphViewState& view, int& selectedEntry) const override;
    int RecordCount(int graph) const override;
    CurveRef CurveOf(int graph, int number) const override;
    RangeFields RangeOf(int graph, int number) override;
    bool CurveUsable() const override;
    void UpdateControls() override;

private:
    struct GraphSmoothing {
        std::vector<SMOOTHINGOPTIONS> records; // model curves shown, then free curves
        int method = 0;
    };

    SMOOTHINGOPTIONS* record();
    SmoothingMethod method() const;
    // The chosen curve's values as the smoothing writes them (the caller
    // holds the data lock).
    SmoothedValues WritableValues();
    std::string Printed(double value) const;

    std::vector<GraphSmoothing> m_smoothing; // parallel to m_graphs
    std::vector<std::string> m_curveNames;
    int m_cycles = 1;
    std::string m_averageBefore, m_rmsBefore, m_averageAfter, m_rmsAfter, m_changedPoints;
};

} // namespace analysis
