#pragma once
// The open graph windows as the options sheet changes them, and the array
// and program views it reaches.
#include "frame/OptionsGraphs.h"

#include <memory>
#include <vector>

class CGraphView;
struct UserArrays;

namespace frame {
class CMainFrame;
}

// One graph window's state as the sheet sets it; `number` is its window
// number, by which `programs` (none when null) find its formula windows.
class CGraphOptionsTarget : public frame::OptionsGraph {
public:
    explicit CGraphOptionsTarget(CGraphView& view, int number = -1, frame::OptionsPrograms* programs = nullptr)
        : m_view(view)
        , m_number(number)
        , m_programs(programs)
    {
    }

    bool isTimeGraph() const override;
    std::string title() const override;
    void EndEditing() override;
    void SetFonts(const frame::GraphFontSet& fonts) override;
    double timeMultiplier() const override;
    void SetTimeMultiplier(double multiplier) override;
    double xMultiplier() const override;
    void SetXMultiplier(double multiplier) override;
    std::string MultiplierRefusal(double xMultiplier, double timeMultiplier) const override;
    void SetSavePlotPoints(int32_t save) override;
    void SetImportHiding(int32_t hiding) override;
    bool showsCurveIdsInLegend() const override;
    void SetCurveIdsInLegend(bool show) override;
    bool showsFormulaIdsInTitles() const override;
    void SetFormulaIdsInTitles(bool show) override;
    void Redraw() override;
    void SyncTimeBar() override;
    void RefillTable() override;
    // The point dialog shows the point it shows of this graph again.
    void ShowPointAgain();

private:
    CGraphView& m_view;
    int m_number;
    frame::OptionsPrograms* m_programs;
};

// The graphs of the main frame's registry by window number, with the active
// one, the views of the user arrays and the programs (none without
// `programs`) and the open array windows (none without `arrayWindows`).
class GraphOptionsWindows : public frame::OptionsWindows {
public:
    GraphOptionsWindows(frame::CMainFrame& frame, UserArrays& arrays, frame::OptionsPrograms* programs = nullptr,
                        frame::OptionsArrayWindows* arrayWindows = nullptr);
    ~GraphOptionsWindows() override;

    int graphCount() const override { return static_cast<int>(m_graphs.size()); }
    frame::OptionsGraph& graph(int index) override { return *m_graphs[static_cast<size_t>(index)]; }
    int activeGraph() const override { return m_activeGraph; }
    void SetArrayRecalculation(int16_t recalculate) override;
    void ShowNumbersAgain() override;
    int programCount() const override { return m_programs ? m_programs->programCount() : 0; }
    bool activeProgramWindow() const override { return m_programs && m_programs->activeProgramWindow(); }
    void ApplyCodeEditorSettings(const PRGVIEWDATA& settings, bool allPrograms) override;

private:
    UserArrays& m_arrays;
    frame::OptionsPrograms* m_programs;
    frame::OptionsArrayWindows* m_arrayWindows;
    std::vector<std::unique_ptr<CGraphOptionsTarget>> m_graphs;
    int m_activeGraph = -1;
};
