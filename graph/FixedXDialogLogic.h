#pragma once
// "Model f(x=const,t) functions" (dialog 173) without its widgets: the list
// of a time graph's model curves at fixed coordinates as the dialog edits it
// (new entries for chosen functions at the current x, inserted, duplicated,
// moved to another x, deleted), the check of x against the chosen functions'
// layers, the bounds of "New X value", and OK, which makes the graph's
// curves match the list. Nothing reaches the graph before OK.
#include "graph/CurvePipeline.h"
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"
#include "graph/ModelFunctionChoice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace graph {

// One entry of the list: a model f(x,t) function at x, standing for the
// graph's model curve `existing` or, with -1, for a curve OK adds.
struct FixedXEntry {
    int32_t function = 0;
    double x = 0.0;
    int32_t existing = -1;
    std::string name; // the curve's name, "%s (x = %-.6g)" for entries made or moved here
};

// What the buttons of the dialog allow.
struct FixedXButtons {
    bool deleteAll = false;
    bool changeX = false; // also "Insert before", "Duplicate" and "Delete"
    bool curveFormat = false;
};

// How the graph's data table shows its data, for what OK counts as changed.
enum class FixedXTableMode { None, AllData, PlottedOnly };

// What OK changed, for the graph and its data table to follow.
struct FixedXOutcome {
    bool listChanged = false;
    ChoiceScaling scaling = ChoiceScaling::RecalcPlotRect;
    // The range of entries that changed; lowest == entry count when none did.
    int32_t lowestChanged = 0;
    int32_t highestChanged = -1;
};

// The values "New X value" accepts: the stored node coordinates of the model
// when model data are stored, else the X window last shown in a coordinate
// graph when it is ordered, else -1e150 to 1e150.
struct NumberBounds {
    double low = -1e150;
    double high = 1e150;
};
NumberBounds NewXBounds(GraphModelData& data, const double (&newXLimits)[2]);
// `value` in the project's number format, without leading blanks.
std::string NumberText(double value, const std::string& numberFormat);

class FixedXDialogLogic {
public:
    // The entries of the graph's model curves, in order; the current x is
    // the first one's, else the smallest coordinate of the layer of model
    // f(x,t) function 0, else 0.
    FixedXDialogLogic(const GraphViewState& s, GraphModelData& data);

    const std::vector<FixedXEntry>& entries() const { return m_entries; }
    int32_t entryCount() const { return static_cast<int32_t>(m_entries.size()); }
    // "%d\t%s" of the entry number (from 1) and the curve's name.
    std::string EntryText(int32_t entry) const;
    int32_t selected() const { return m_selected; }
    double currentX() const { return m_currentX; }
    void SetCurrentX(double x) { m_currentX = x; }
    FixedXButtons buttons() const;

    // A selection change: the entry (-1 for none) becomes the selected one
    // and its x the current x.
    void Select(int32_t entry);

    // The function choice at the current x: the text of the message that
    // refuses it, when the current x lies outside the layer of one of the
    // chosen functions (tested only while model data are stored); the
    // numbers are written in `numberFormat`.
    std::optional<std::string> RefusalOfChoice(const std::vector<int32_t>& functions,
                                               const std::string& numberFormat) const;
    // Entries for `functions` (ascending, without repeats, at most 2000
    // entries in all) at the current x, inserted at `position` (clamped to
    // the list). Returns the first new entry, -1 when none was made.
    int32_t InsertFunctions(int32_t position, std::vector<int32_t> functions);
    // A copy of the selected entry at the current x right after it, selected.
    void Duplicate();
    // The selected entry goes; none is selected afterwards.
    void Delete();
    // Every entry goes.
    void DeleteAll();
    // The selected entry moves to x; false when nothing changed.
    bool ChangeX(double x);
    // The curve of `entry` was renamed in its format dialog.
    void CurveRenamed(int32_t entry, const std::string& name);
    // The stroke of the selected entry's curve, -1 when it has none yet.
    int32_t SelectedStroke(const GraphViewState& s) const;

    // OK: the graph's model curves match the list, each moved or new one
    // computed from the model data; new curves take a look apart from the
    // shown ones, and the legend is marked for rebuilding when the list changed.
    FixedXOutcome Apply(GraphViewState& s, CurvePipeline& pipeline, FixedXTableMode table) const;

private:
    std::string NameAt(int32_t function, double x) const;
    bool CountsAsChanged(const GraphViewState& s, const FixedXEntry& entry, FixedXTableMode table) const;

    GraphModelData& m_data;
    std::vector<FixedXEntry> m_entries;
    // Per model curve of the graph when the dialog opened.
    std::vector<char> m_shownAtStart;
    std::vector<char> m_deleted;
    std::vector<char> m_movedX;
    int32_t m_curvesAtStart = 0;
    int32_t m_selected = -1;
    double m_currentX = 0.0;
};

} // namespace graph
