#pragma once
// A graph window as the options sheet sets it: fonts, multipliers, the
// saving of plot points, the hiding of imported curves and the ids shown in
// the legend and the formula windows' titles.
#include "frame/OptionsGraphs.h"

#include <cstdint>
#include <memory>

class CLegend;
class GraphTableLink;
class GraphViewState;
struct LABELRECORD;

// What the options target reaches of its graph window.
class OptionsTargetWindow {
public:
    virtual ~OptionsTargetWindow() = default;
    virtual GraphViewState& state() = 0;
    // The shape editing of a line ends and no label or line stays selected.
    virtual void EndEditing() = 0;
    // The legend's window, null while the graph has none.
    virtual CLegend* legendWindow() = 0;
    // Label `index` took a new font or look: measured again and placed by
    // its old anchor (`old`, its record before), then anchored anew.
    virtual void RefitLabel(int32_t index, const LABELRECORD& old) = 0;
    // The graph laid out anew and painted at once.
    virtual void Redraw() = 0;
    // The legend built again from the graph's curves at once.
    virtual void RebuildLegend() = 0;
    // The main frame's time bar shows this graph's state again.
    virtual void SyncTimeBar() = 0;
    virtual GraphTableLink& tableLink() = 0;
    // The point dialog shows the point it shows of this graph again.
    virtual void ShowPointAgain() = 0;
};

// One graph window's state as the sheet sets it; `number` is its window
// number, by which `programs` (none when null) find its formula windows.
class CGraphOptionsTarget : public frame::OptionsGraph {
public:
    explicit CGraphOptionsTarget(std::unique_ptr<OptionsTargetWindow> window, int number = -1,
                                 frame::OptionsPrograms* programs = nullptr);
    ~CGraphOptionsTarget() override;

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
    GraphViewState& State() const { return m_window->state(); }

    std::unique_ptr<OptionsTargetWindow> m_window;
    int m_number;
    frame::OptionsPrograms* m_programs;
};
