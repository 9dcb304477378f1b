#pragma once
// The dialog "Additional times" without its widgets: a working copy of the
// project's additional times (abscissa sets of time graphs, equidistant sets
// and individual times), the texts of its lists, and adding, changing and
// deleting entries. OK hands the copy back; the application then merges it.
// Also the rules of "Set of equidistant additional times".
#include "core/FormulaData.h"
#include "frame/NumberEntry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CurveSet;

namespace graph {

// A time graph as the dialog lists it: its window number and the entry
// texts of its user X datasets.
struct TimeGraphEntry {
    int32_t window = 0;
    std::string title;
    std::vector<std::string> datasets;
};

// "X%d (\"%s\")" with the dataset's member names ": a, b"; a text that would
// reach 2000 characters ends with the member that reaches it and ", ...".
std::string AbscissaSetText(const CurveSet& curves, int32_t dataset);
TimeGraphEntry MakeTimeGraphEntry(int32_t window, const std::string& title, const CurveSet& curves);

// An unset equidistant set: no N, no limits.
SPECPOINTSET UnsetTimeSet();

class AdditionalTimesLogic {
public:
    // `activeWindow` is the main frame's active graph; its entry is selected
    // when it is a time graph, else the first one.
    AdditionalTimesLogic(AdditionalTimes times, std::vector<TimeGraphEntry> graphs, int32_t activeWindow,
                         std::string numberFormat);

    // "%d:  %s" per time graph.
    std::vector<std::string> GraphTexts() const;
    int selectedGraph() const { return m_selectedGraph; }
    // The X datasets of the selected graph, and which of them are chosen.
    std::vector<std::string> DatasetTexts() const;
    std::vector<int> ChosenDatasets() const;
    // The choice of the selected graph is kept; then `item` is selected.
    void SaveAbscissaSelection(const std::vector<int>& chosen);
    void SelectGraph(int item, const std::vector<int>& chosenOfPrevious);

    // Both lists end with an empty entry for the place after the last item.
    std::vector<std::string> TimeSetTexts() const;
    std::vector<std::string> TimeTexts() const;

    // Inserts `set` before entry `position` (the empty entry or -1: at the
    // end); returns its index.
    int AddTimeSet(int position, const SPECPOINTSET& set);
    // Entry `index` of a list: a set, or nothing for none and the empty entry.
    const SPECPOINTSET* timeSet(int index) const;
    void ChangeTimeSet(int index, const SPECPOINTSET& set);
    void DeleteTimeSet(int index);

    // What an added or changed time leaves: the entry to select and whether
    // the value was refused as a time already in the list. The caller selects
    // the entry first, so that the refusal's message (`ReportDuplicate`)
    // stands beside the time it names.
    struct TimeEdit {
        int select = -1;
        bool refused = false;
    };
    // Adds time `value`; a time already in the list is refused and selected.
    TimeEdit AddTime(double value);
    const double* time(int index) const;
    // Moves time `index` to where `value` belongs; a value equal to another
    // time is refused and nothing changes.
    TimeEdit ChangeTime(int index, double value);
    void DeleteTime(int index);
    // "Time t = %s is already in the set of additional times.", owned by `owner`.
    void ReportDuplicate(double value, void* owner) const;

    // The lists of sets and of times.
    enum class TimeList { Sets, Times };
    // The right-click menu of entry `row` of a list: its one item, "Change
    // time values..." or "Change time value...", which runs the list's
    // Change (command 32810); none below the items or on the empty entry.
    std::optional<std::string> ChangeMenuItem(TimeList list, int row) const;

    const AdditionalTimes& times() const { return m_times; }
    const std::string& numberFormat() const { return m_numberFormat; }

private:
    AdditionalTimes m_times;
    std::vector<TimeGraphEntry> m_graphs;
    int m_selectedGraph = -1;
    std::string m_numberFormat;
};

// "Set of equidistant additional times": its fields tMin, tMax and N.
enum class TimeSetField { Minimum, Maximum, Count };
inline constexpr int kTimeSetFieldCount = 3;

class TimeSetView {
public:
    virtual ~TimeSetView() = default;
    virtual frame::NumberEditField& field(TimeSetField which) = 0;
    virtual void* owner() = 0;
};

class TimeSetLogic {
public:
    TimeSetLogic(SPECPOINTSET set, std::string numberFormat, TimeSetView& view);
    // Fills the fields: empty ones (and N below 2) count as changed.
    void Fill();
    void OnFieldChanged(TimeSetField which) { m_changed[static_cast<size_t>(which)] = true; }
    // OK: reads every changed field; false after the first refusal.
    bool Read();
    const SPECPOINTSET& set() const { return m_set; }

private:
    SPECPOINTSET m_set;
    std::string m_numberFormat;
    TimeSetView& m_view;
    std::array<bool, kTimeSetFieldCount> m_changed{};
};

} // namespace graph
