#pragma once
// What the options sheet reaches of the open windows: the graphs it applies
// to and the array and program windows its pages change. The graph windows
// serve it in the program; tests serve it with a fake.
#include "core/ViewRecords.h"

#include <array>
#include <cstdint>
#include <string>

namespace frame {

// A font of the graphs as the options sheet sets it. The border ("Border")
// exists for the legend and text labels only.
struct GraphFontChoice {
    std::string face;
    int32_t size = 0;
    int32_t border = 0;
    bool operator==(const GraphFontChoice&) const = default;
};

// The four fonts of the fonts page, in the order of its font kind list.
enum SheetFont : int { kXTickLabelFont = 0, kYTickLabelFont = 1, kLegendFont = 2, kTextLabelFont = 3 };
using GraphFontSet = std::array<GraphFontChoice, 4>;

// One open graph.
class OptionsGraph {
public:
    virtual ~OptionsGraph() = default;

    virtual bool isTimeGraph() const = 0;
    virtual std::string title() const = 0;
    // Ends the editing of a free-form line and clears the object selection.
    virtual void EndEditing() = 0;

    // The tick-label fonts go into the axes, the legend font into the legend
    // (rebuilt when shown), the text-label font into every label (placed
    // again); the graph is redrawn later.
    virtual void SetFonts(const GraphFontSet& fonts) = 0;
    virtual double timeMultiplier() const = 0;
    // A time graph takes it as its X axis multiplier too.
    virtual void SetTimeMultiplier(double multiplier) = 0;
    virtual double xMultiplier() const = 0;
    virtual void SetXMultiplier(double multiplier) = 0;
    // The message of the graph's multiplier check for new X and time
    // multipliers (0: unchanged); empty when both keep its values in range.
    virtual std::string MultiplierRefusal(double xMultiplier, double timeMultiplier) const = 0;
    // Every formula of the graph (and its open program window) takes the
    // flag that its plotted points are saved with the project.
    virtual void SetSavePlotPoints(int32_t save) = 0;
    virtual void SetImportHiding(int32_t hiding) = 0;
    virtual bool showsCurveIdsInLegend() const = 0;
    // Rebuilds the legend.
    virtual void SetCurveIdsInLegend(bool show) = 0;
    virtual bool showsFormulaIdsInTitles() const = 0;
    // Sets the titles of the open program windows of its formulas again.
    virtual void SetFormulaIdsInTitles(bool show) = 0;

    // After the options are applied: shown again at once; the time bar
    // follows the active graph; its data table, when open, is refilled.
    virtual void Redraw() = 0;
    virtual void SyncTimeBar() = 0;
    virtual void RefillTable() = 0;
};

// The open windows.
class OptionsWindows {
public:
    virtual ~OptionsWindows() = default;

    virtual int graphCount() const = 0;
    virtual OptionsGraph& graph(int index) = 0;
    // The graph window the sheet was opened from; -1 when none.
    virtual int activeGraph() const = 0;

    // Every user array's view settings and open array window take the
    // recalculate-after-editing flag.
    virtual void SetArrayRecalculation(int16_t recalculate) = 0;
    // A number format changed: the array windows and the point dialog show
    // their numbers again.
    virtual void ShowNumbersAgain() = 0;
    // The programs (subroutines and the formulas of all graphs) and whether
    // a program window is the active one.
    virtual int programCount() const = 0;
    virtual bool activeProgramWindow() const = 0;
    // The code editor settings (font size, status bar, remembered placement)
    // into every program's window settings and open program window, or only
    // into the active code editor window.
    virtual void ApplyCodeEditorSettings(const PRGVIEWDATA& settings, bool allPrograms) = 0;
};

// The programs as the options sheet reaches them, served by the program
// windows.
class OptionsPrograms {
public:
    virtual ~OptionsPrograms() = default;
    virtual int programCount() const = 0;
    virtual bool activeProgramWindow() const = 0;
    virtual void ApplyCodeEditorSettings(const PRGVIEWDATA& settings, bool allPrograms) = 0;
    // The open formula windows of graph window `graph` set their titles
    // again.
    virtual void RetitleFormulaWindows(int graph) = 0;
};

// The open array windows, each with its own copy of its array's view
// settings.
class OptionsArrayWindows {
public:
    virtual ~OptionsArrayWindows() = default;
    // Every open window's edits follow the recalculate-after-editing flag.
    virtual void SetRecalculation(int16_t recalculate) = 0;
    // Every open window shows its values again.
    virtual void Redraw() = 0;
};

} // namespace frame
