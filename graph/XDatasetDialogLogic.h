#pragma once
// The "X datasets" dialog without its widgets: the rows of its X dataset
// grid (the model's system sets "t" or "XL%d", then the graph's own sets
// "X%d"), the check of every ended cell edit, the staging of edited limits
// and numbers of values, the checks of "Apply changes" and "Recalculate the
// selected X sets", the new evenly spaced X values, and the texts of the
// linked-curve grid and the context menus.
#include "graph/GraphModelData.h"
#include "graph/GraphViewState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xdatasets {

namespace text {
constexpr uint32_t ModelTimeValues = 2367, LayerName = 2369, NodeCoordinates = 2370, IllegalValue = 2559,
                   PreviousRestored = 2560, NumberColumn = 2576, GraphNameColumn = 2597, SetNameColumn = 2598,
                   FunctionNameColumn = 2599, IdColumn = 2600, MinColumn = 2601, MaxColumn = 2602, CountColumn = 2603,
                   ModColumn = 2604, UserSetCurves = 2605, SystemSetFormulas = 2606, ParameterError = 2607,
                   MinAboveMax = 2608, FreeCurveMember = 2609, CountNotPositive = 2610, NumberOfValues = 2611,
                   PropertiesItem = 2613, RecalculateItem = 2614, UpdateLimitsItem = 2615, DeleteSetItem = 2616,
                   DeleteSystemFormulasItem = 2617, UnlinkCurveItem = 2618, DeleteCurveItem = 2619,
                   UnlinkFormulaItem = 2620, DeleteFormulaItem = 2621, ApplyQuestion = 2622, SetGridTitle = 2623,
                   MinEmpty = 2627, MaxEmpty = 2628, FreeCurvesRefuseLimits = 2279, MinimumValue = 2014,
                   MaximumValue = 2015, MaximumValueBound = 2018, MaximumPoints = 2077, OutOfMemory = 2816;
}
void RegisterXDatasetStrings();
std::string Text(uint32_t id);

// Columns of the X dataset grid.
enum Column { NumberCol = 0, IdCol = 1, NameCol = 2, MinCol = 3, MaxCol = 4, CountCol = 5, ModCol = 6 };
// Titles of the columns of the three grids.
std::vector<std::string> GraphGridTitles();
std::vector<std::string> SetGridTitles();
std::vector<std::string> CurveGridTitles();

// The most values an X dataset may be given.
constexpr int32_t kMaxValues = 100000001;

// One row of the X dataset grid: the cells 1 to 5, whether it is a system
// set, and which of Min, Max and N hold an accepted edit not applied yet.
struct SetRow {
    std::string id, name, min, max, count;
    bool system = false;
    bool minChanged = false, maxChanged = false, countChanged = false;
    bool staged() const { return minChanged || maxChanged || countChanged; }
    std::string mod() const { return staged() ? "*" : ""; }
};

// The number formats of the project: the first for doubles, the second for
// node coordinates kept as floats.
struct NumberFormats {
    std::string_view first = "%-.14g";
    std::string_view second = "%-.7g";
};

// The name of system set "XL%d" of `record`: "Layer No. %d", the record's
// own name in " ('%s')", and " node coordinates". The record's name is text
// in which "%%" stands for "%"; it is left out when blank or when it holds a
// "%" of any other kind.
std::string LayerSetName(int32_t record, std::string_view recordName);

// The rows of the graph's sets. System rows are read under the data lock:
// "t" in a time graph, "XL%d" per record of the model in a coordinate graph
// (N "0" and empty limits while the current time index is negative), named
// by LayerSetName.
std::vector<SetRow> ReadSetRows(const GraphViewState& s, GraphModelData& data, const NumberFormats& formats);
// The system row `system` read anew (N, Min and Max), as ReadSetRows gives it.
SetRow ReadSystemRow(const GraphViewState& s, GraphModelData& data, const NumberFormats& formats, int32_t system);

// What an ended cell edit comes to.
struct EditOutcome {
    bool accepted = false;
    std::string message;        // the refusal's text, empty for none
    std::string writtenText;    // the text the cell shows when accepted
    bool renamed = false;       // the set's name changed (user sets)
    bool numberRefused = false; // the number check refused (keeps the dialog open)
};

// A user X dataset the next run regenerates, with its new values' limits.
struct Regeneration {
    int32_t set = 0; // user set index
    int32_t row = 0; // row of the grid, from 0
    double min = 0.0, max = 0.0;
    int32_t count = 1;
};

// The staged state of the X dataset grid of one graph.
class SetTable {
public:
    void Fill(std::vector<SetRow> rows);
    const std::vector<SetRow>& rows() const { return m_rows; }
    const SetRow& row(int32_t r) const { return m_rows[static_cast<size_t>(r)]; }
    int32_t rowCount() const { return static_cast<int32_t>(m_rows.size()); }
    int32_t systemSetCount() const { return m_systemCount; }
    bool isSystemRow(int32_t r) const { return r >= 0 && r < m_systemCount; }
    int32_t userSet(int32_t r) const { return r - m_systemCount; }
    // "Apply changes" is enabled.
    bool pendingChanges() const { return m_pending; }
    bool anyStaged() const;

    // The end of an edit of cell (row, column) with `text`: the name of a
    // system set is refused silently; Min, Max and N of a set with a free
    // curve, and numbers out of range, are refused with their message; an
    // accepted number is staged and written back in the grid's form. A new
    // name (renamed) is for the caller to give the set.
    EditOutcome EndEdit(int32_t r, int32_t column, const std::string& text, bool fromPaste, const CurveSet& curves,
                        std::string_view numberFormat);
    // A row rewritten from the model.
    void SetRowCells(int32_t r, const SetRow& row);
    // Limits staged by the properties dialog.
    void Stage(int32_t r, const std::optional<std::string>& min, const std::optional<std::string>& max,
               const std::optional<std::string>& count);

    // "Apply changes": every staged user row checked in row order; the
    // first failure's message, else the sets to regenerate.
    struct Plan {
        std::string error;
        std::vector<Regeneration> sets;
    };
    Plan PlanApply() const;
    // "Recalculate": the user rows among `rows` whose members are all
    // formulas (checked as Apply checks); system rows are left to the caller.
    Plan PlanRecalculate(const std::vector<int32_t>& rows, const CurveSet& curves) const;
    // The regenerated rows lose their staged flags and show their values;
    // "Apply changes" stays enabled while another row keeps a flag.
    void AfterRegeneration(const std::vector<Regeneration>& done, const CurveSet& curves,
                           std::string_view numberFormat);
    // All staged values dropped.
    void DropStaged();

private:
    std::string CheckRow(int32_t r, Regeneration& out) const;

    std::vector<SetRow> m_rows;
    int32_t m_systemCount = 0;
    bool m_pending = false;
};

// Whether every member of user set k is a formula.
bool AllMembersFormulas(const CurveSet& curves, int32_t k);

// N evenly spaced values from `min` to `max`, the last exactly `max` when
// there are two or more; none when the memory cannot be had.
std::optional<std::vector<double>> EvenValues(double min, double max, int32_t count);

// The sets of `plan` take their new values, all or none: when any
// allocation fails nothing changes and false is returned. Their visible
// ranges are found anew, and a formula that is a set's only member and uses
// it as its independent set takes the new number of values as its count.
bool Regenerate(CurveSet& curves, const std::vector<Regeneration>& plan);

// The linked-curve grid of a set row: entries "F%d"/"FC%d" with names, the
// formulas (system sets) or members (user sets) they stand for, and the
// counts of each kind.
struct LinkedRow {
    std::string id, name;
    int32_t member = 0; // a formula index (>= 0) or free curve ~e
};
struct LinkedList {
    std::vector<LinkedRow> rows;
    int32_t freeCurves = 0;
    int32_t formulas = 0;
    std::string title; // "... (No. %d)"
};
LinkedList LinkedCurves(const CurveSet& curves, const SetTable& table, int32_t r);
// Whether a selected member may be unlinked: not the only member of a user set.
bool MayUnlink(const CurveSet& curves, const SetTable& table, int32_t r);

// The context menu entries (text, command) of a set row and of a curve row.
std::vector<std::pair<std::string, int>> SetMenu(const CurveSet& curves, const SetTable& table, int32_t r);
std::vector<std::pair<std::string, int>> CurveMenu(const CurveSet& curves, const SetTable& table, int32_t r,
                                                   const LinkedRow& curve);

// The strokes of the curves that deleting set row r removes, from the last
// to the first: a user set's members, or the formulas of a system set.
std::vector<int32_t> SetDeletionStrokes(const CurveSet& curves, const SetTable& table, int32_t r);
// The stroke of a linked-curve row's member.
int32_t MemberStroke(const CurveSet& curves, int32_t member);

} // namespace xdatasets
