/*
 * Stands in for the graphs and windows that the options sheet works on. Setters store their value
 * in public fields and add an entry such as "Graph1.SetFonts" to one log owned by
 * FakeOptionsWindows, so a test can check the order of calls across graphs. Queries answer from
 * the same fields and leave no entry.
 */
#pragma once
// Graphs and windows for the options sheet's tests: they keep what the sheet
// sets and log every call in order.
#include "frame/OptionsGraphs.h"

#include <memory>
#include <string>
#include <vector>

class FakeOptionsGraph : public frame::OptionsGraph {
public:
    FakeOptionsGraph(std::vector<std::string>& log, std::string name, bool time)
        : m_log(log)
        , m_name(std::move(name))
        , m_time(time)
    {
    }

    bool isTimeGraph() const override { return m_time; }
    std::string title() const override { return m_name; }
    void EndEditing() override { note("EndEditing"); }
    void SetFonts(const frame::GraphFontSet& set) override
    {
        fonts = set;
        note("SetFonts");
    }
    double timeMultiplier() const override { return time; }
    // On a time graph the x multiplier follows the time multiplier. It is assigned directly, so
    // the log gets one entry and not a second for SetXMultiplier; setting x leaves the time
    // multiplier alone.
    void SetTimeMultiplier(double value) override
    {
        time = value;
        if (m_time)
            x = value;
        note("SetTimeMultiplier");
    }
    double xMultiplier() const override { return x; }
    void SetXMultiplier(double value) override
    {
        x = value;
        note("SetXMultiplier");
    }
    // Only the time multiplier decides, and the limit itself is accepted: with refuseTimeAbove at
    // 10, 10 returns an empty text and 10.5 returns "refused".
    std::string MultiplierRefusal(double, double timeMultiplier) const override
    {
        return timeMultiplier > refuseTimeAbove ? "refused" : "";
    }
    void SetSavePlotPoints(int32_t save) override
    {
        savePlotPoints = save;
        note("SetSavePlotPoints");
    }
    void SetImportHiding(int32_t value) override
    {
        hiding = value;
        note("SetImportHiding");
    }
    bool showsCurveIdsInLegend() const override { return legendIds; }
    void SetCurveIdsInLegend(bool show) override
    {
        legendIds = show;
        note("SetCurveIdsInLegend");
    }
    bool showsFormulaIdsInTitles() const override { return titleIds; }
    void SetFormulaIdsInTitles(bool show) override
    {
        titleIds = show;
        note("SetFormulaIdsInTitles");
    }
    void Redraw() override { note("Redraw"); }
    void SyncTimeBar() override { note("SyncTimeBar"); }
    void RefillTable() override { note("RefillTable"); }

    frame::GraphFontSet fonts;
    double time = 1.0;
    double x = 1.0;
    double refuseTimeAbove = 1e300;
    // Starts at -1, as does hiding, so that a stored 0 can be told from a setter that was not
    // called.
    int32_t savePlotPoints = -1;
    int32_t hiding = -1;
    bool legendIds = false;
    bool titleIds = false;

private:
    void note(const char* call) { m_log.push_back(m_name + "." + call); }

    // Belongs to the FakeOptionsWindows that made the graph, or to the test that passed it in, and
    // must outlive the graph.
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_time;
};

class FakeOptionsWindows : public frame::OptionsWindows {
public:
    // One graph per entry: true for a time graph.
    explicit FakeOptionsWindows(std::vector<bool> timeGraphs, int active = 0)
        : m_active(timeGraphs.empty() ? -1 : active)
    {
        // Names count from 1 but indexes from 0, so graph(0) logs as "Graph1".
        for (size_t i = 0; i < timeGraphs.size(); ++i)
            graphs.push_back(std::make_unique<FakeOptionsGraph>(log, "Graph" + std::to_string(i + 1), timeGraphs[i]));
    }

    int graphCount() const override { return static_cast<int>(graphs.size()); }
    // The index is not checked. Returning the fake's own type lets a test reach its fields without
    // a cast.
    FakeOptionsGraph& graph(int index) override { return *graphs[static_cast<size_t>(index)]; }
    int activeGraph() const override { return m_active; }
    void SetArrayRecalculation(int16_t recalculate) override
    {
        arrayRecalculation = recalculate;
        log.push_back("SetArrayRecalculation");
    }
    void ShowNumbersAgain() override { log.push_back("ShowNumbersAgain"); }
    int programCount() const override { return programs; }
    bool activeProgramWindow() const override { return activeProgram; }
    // The settings themselves are not kept; the entry tells only whether all programs or the
    // active one were addressed.
    void ApplyCodeEditorSettings(const PRGVIEWDATA&, bool allPrograms) override
    {
        log.push_back(allPrograms ? "CodeEditor.All" : "CodeEditor.Active");
    }

    // Declared before the graphs, which refer to it, so it is destroyed after them.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<FakeOptionsGraph>> graphs;
    int16_t arrayRecalculation = -1;
    int programs = 0;
    bool activeProgram = false;

private:
    int m_active;
};
