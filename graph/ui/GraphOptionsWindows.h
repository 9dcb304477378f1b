#pragma once
// The open graph windows as the options sheet changes them, and the array
// and program views it reaches.
#include "graph/ui/GraphOptionsTarget.h"

#include <memory>
#include <vector>

struct UserArrays;

namespace frame {
class CMainFrame;
}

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
