/*
 * Holds the logic of the X dataset dialog apart from its windows: grid texts, the staged table,
 * regeneration and menus. ReadSetRows produces the rows and SetTable::Fill takes them over;
 * EndEdit or Stage then changes cell texts and marks them. PlanApply or PlanRecalculate turns rows
 * into checked Regeneration entries, Regenerate writes the new arrays into the CurveSet, and
 * AfterRegeneration reads the finished rows back. System rows, which stand for model data, come
 * before the user sets and are never planned for regeneration.
 */
#include "graph/XDatasetDialogLogic.h"

#include "frame/NumberEntry.h"
#include "platform/HugePages.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace xdatasets {

// Text calls this before every lookup, so callers need no set-up step. The array size is written
// out: an extra entry without a larger size does not compile, and a missing one leaves an empty
// entry at the end.
void RegisterXDatasetStrings()
{
    static constexpr std::array<platform::StringEntry, 40> entries = {{
        {text::ModelTimeValues, "Model time values"},
        {text::LayerName, "Layer No. %d"},
        {text::NodeCoordinates, " node coordinates"},
        {text::IllegalValue, "assigned illegal value"},
        {text::PreviousRestored, "Previous value restored."},
        {text::NumberColumn, "No."},
        {text::GraphNameColumn, "Graph name"},
        {text::SetNameColumn, "X dataset name"},
        {text::FunctionNameColumn, "Function name"},
        {text::IdColumn, "ID     "},
        {text::MinColumn, "Min      "},
        {text::MaxColumn, "Max      "},
        {text::CountColumn, "N      "},
        {text::ModColumn, "Mod. "},
        {text::UserSetCurves, "Free curves and formulas linked to the selected X set (No. %d)"},
        {text::SystemSetFormulas, "Formulas linked to the selected X set (No. %d)"},
        {text::ParameterError, "Error in row %d: parameter %s"},
        {text::MinAboveMax, "Error in row %d: when %s > 1, %s can not be less than %s."},
        {text::FreeCurveMember,
         "Error in row %d: X values can not be recalculated, because not all linked curves "
         "represent formulas (some of them are free curves)."},
        {text::CountNotPositive, "Error in row %d: %s must be greater than zero."},
        {text::NumberOfValues, "Number of values"},
        {text::PropertiesItem, "X dataset properties"},
        {text::RecalculateItem, "Recalculate X values"},
        {text::UpdateLimitsItem, "Update limits and number of values"},
        {text::DeleteSetItem, "Delete X dataset and linked curves"},
        {text::DeleteSystemFormulasItem, "Delete formulas linked to this X dataset"},
        {text::UnlinkCurveItem, "Unlink curve"},
        {text::DeleteCurveItem, "Delete curve"},
        {text::UnlinkFormulaItem, "Unlink formula"},
        {text::DeleteFormulaItem, "Delete formula"},
        {text::ApplyQuestion, "Do you want to apply changes to limits and numbers of values?"},
        {text::SetGridTitle, "X datasets of the selected graph (No. %d)"},
        {text::MinEmpty, "Error in row %d: the minimum value input field is empty."},
        {text::MaxEmpty, "Error in row %d: the maximum value input field is empty."},
        {text::FreeCurvesRefuseLimits,
         "X values can not be recalculated, because not all linked curves represent "
         "formulas (some of them are free curves)."},
        {text::MinimumValue, "Minimum value"},
        {text::MaximumValue, "Maximum value"},
        {text::MaximumValueBound, "maximum value"},
        {text::MaximumPoints, "Maximum number of points"},
        {text::OutOfMemory, "Out of memory"},
    }};
    platform::addBuiltInStrings(entries);
}

std::string Text(uint32_t id)
{
    RegisterXDatasetStrings();
    return platform::loadString(id);
}

namespace {

std::vector<std::string> Texts(std::initializer_list<uint32_t> ids)
{
    std::vector<std::string> texts;
    for (uint32_t id : ids)
        texts.push_back(Text(id));
    return texts;
}

// A column title without its padding, as messages name it.
std::string Trimmed(const std::string& title)
{
    // The padding in titles such as "Min      " belongs to the grid only; a message should read
    // "Min".
    const size_t first = title.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return title.substr(first, title.find_last_not_of(" \t") - first + 1);
}

std::string ColumnTitle(int32_t column)
{
    // Indexed directly by the column constants, so the order here must match them and
    // SetGridTitles. There is no range check; the calls here pass only the minimum, maximum and
    // count columns.
    const uint32_t ids[] = {text::NumberColumn, text::IdColumn,    text::SetNameColumn, text::MinColumn,
                            text::MaxColumn,    text::CountColumn, text::ModColumn};
    return Trimmed(Text(ids[column]));
}

std::string_view FloatingFormat(std::string_view format, std::string_view fallback)
{
    // A format that is not a floating conversion must not reach formatDouble with a double, so the
    // fallback replaces it.
    return platform::isFloatingConversion(format) ? format : fallback;
}

std::string CountText(int64_t count)
{
    return std::to_string(count);
}

// The format must already have passed FloatingFormat, as it has in both callers. The limits shown
// are the first and last values of the array, not a search for its extremes, and an empty set
// leaves both cells blank.
SetRow UserRow(const XDataset& set, int32_t k, std::string_view format)
{
    SetRow row;
    row.id = platform::formatText("X%d", {k + 1});
    row.name = set.name;
    row.count = CountText(static_cast<int64_t>(set.values.size()));
    if (!set.values.empty()) {
        row.min = platform::formatDouble(set.values.front(), format);
        row.max = platform::formatDouble(set.values.back(), format);
    }
    return row;
}

} // namespace

std::vector<std::string> GraphGridTitles()
{
    return Texts({text::NumberColumn, text::GraphNameColumn});
}

std::vector<std::string> SetGridTitles()
{
    return Texts({text::NumberColumn, text::IdColumn, text::SetNameColumn, text::MinColumn, text::MaxColumn,
                  text::CountColumn, text::ModColumn});
}

std::vector<std::string> CurveGridTitles()
{
    return Texts({text::NumberColumn, text::IdColumn, text::FunctionNameColumn});
}

namespace {

// A record's name with "%%" read as "%"; none when blank or when a "%"
// stands alone.
std::optional<std::string> EscapedName(std::string_view name)
{
    if (name.find_first_not_of(" \t") == std::string_view::npos)
        return std::nullopt;
    std::string text;
    for (size_t i = 0; i < name.size(); ++i) {
        // "100%%" becomes "100%", while "50% sand" gives no name at all, and LayerSetName then
        // shows the layer number alone.
        if (name[i] == '%') {
            if (i + 1 >= name.size() || name[i + 1] != '%')
                return std::nullopt;
            ++i;
        }
        text += name[i];
    }
    return text;
}

} // namespace

std::string LayerSetName(int32_t record, std::string_view recordName)
{
    // Record 3 named "Sand" gives "Layer No. 3 ('Sand') node coordinates". The name is appended
    // after formatting, so a percent sign in it is never taken for a conversion.
    std::string name = platform::formatText(Text(text::LayerName), {record});
    if (const std::optional<std::string> own = EscapedName(recordName))
        name += " ('" + *own + "')";
    return name + Text(text::NodeCoordinates);
}

SetRow ReadSystemRow(const GraphViewState& s, GraphModelData& data, const NumberFormats& formats, int32_t system)
{
    const std::string_view first = FloatingFormat(formats.first, "%-.14g");
    SetRow row;
    row.system = true;
    // Held until the row is complete, because the count and the value pointers are read from the
    // model data in separate steps. ReadSetRows already holds this lock when it calls here, so the
    // lock has to be recursive.
    std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
    if (s.m_isTimeGraph != 0) {
        row.id = "t";
        row.name = Text(text::ModelTimeValues);
        const int32_t n = data.TimeCount();
        row.count = CountText(n);
        if (n > 0) {
            row.min = platform::formatDouble(data.Times()[0], first);
            row.max = platform::formatDouble(data.Times()[n - 1], first);
        }
        return row;
    }
    row.id = platform::formatText("XL%d", {system});
    row.name = LayerSetName(system, data.RecordName(system));
    // Set before the time check, so that a layer without a current time step still shows a count.
    row.count = "0";
    if (s.m_currentTimeIndex < 0)
        return row;
    const formula::NodeProfileData grid = data.Grid(system, s.m_currentTimeIndex);
    row.count = CountText(grid.nodeCount);
    if (grid.nodeCount <= 0)
        return row;
    const size_t last = static_cast<size_t>(grid.nodeCount - 1);
    // Double nodes win over float nodes, and floats use the second format with its shorter
    // fallback, as they carry only about seven digits. With neither array the count stands and the
    // limits stay blank.
    if (grid.nodesDouble) {
        row.min = platform::formatDouble(grid.nodesDouble[0], first);
        row.max = platform::formatDouble(grid.nodesDouble[last], first);
    } else if (grid.nodesFloat) {
        const std::string_view second = FloatingFormat(formats.second, "%-.7g");
        row.min = platform::formatDouble(grid.nodesFloat[0], second);
        row.max = platform::formatDouble(grid.nodesFloat[last], second);
    }
    return row;
}

std::vector<SetRow> ReadSetRows(const GraphViewState& s, GraphModelData& data, const NumberFormats& formats)
{
    std::vector<SetRow> rows;
    {
        std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
        if (data.ModelLoaded() && data.RecordCount() > 0) {
            // A time graph has a single system row, the model times; otherwise each record gets
            // one. They must be added before the user sets, since SetTable treats the first rows
            // as the system rows.
            const int32_t systems = s.m_isTimeGraph != 0 ? 1 : data.RecordCount();
            for (int32_t system = 0; system < systems; ++system)
                rows.push_back(ReadSystemRow(s, data, formats, system));
        }
    }
    const std::string_view first = FloatingFormat(formats.first, "%-.14g");
    for (int32_t k = 0; k < s.m_curves.xDatasetCount(); ++k)
        rows.push_back(UserRow(s.m_curves.xDataset(k), k, first));
    return rows;
}

// ---- The staged table.

void SetTable::Fill(std::vector<SetRow> rows)
{
    m_rows = std::move(rows);
    // PlanApply starts at this index and PlanRecalculate skips everything below it, so the count
    // is usable only while the system rows come first in the list.
    m_systemCount =
        static_cast<int32_t>(std::count_if(m_rows.begin(), m_rows.end(), [](const SetRow& r) { return r.system; }));
    m_pending = false;
}

bool SetTable::anyStaged() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const SetRow& r) { return r.staged(); });
}

bool AllMembersFormulas(const CurveSet& curves, int32_t k)
{
    if (k < 0 || k >= curves.xDatasetCount())
        return false;
    const std::vector<int32_t>& members = curves.xDataset(k).members;
    // A member from 0 up is a formula index and a negative one is a free curve, stored as the
    // complement of its index. A set without members passes, as all_of is true for an empty range.
    return std::all_of(members.begin(), members.end(), [](int32_t m) { return m >= 0; });
}

EditOutcome SetTable::EndEdit(int32_t r, int32_t column, const std::string& text, bool fromPaste,
                              const CurveSet& curves, std::string_view numberFormat)
{
    EditOutcome out;
    // An edit outside the editable columns or rows is let through with its text unchanged and
    // stages nothing.
    if (r < 0 || r >= rowCount() || column < IdCol || column > ModCol) {
        out.accepted = true;
        out.writtenText = text;
        return out;
    }
    if (isSystemRow(r))
        return out; // nothing of a system row is written by an edit
    // An empty cell in pasted data leaves the old value alone, whereas an empty typed text goes on
    // to the checks below.
    if (fromPaste && text.empty())
        return out;
    SetRow& row = m_rows[static_cast<size_t>(r)];
    const int32_t k = userSet(r);
    // A name is taken over at once: it marks no change flag and does not make the table pending,
    // so it takes no part in a regeneration plan. This comes before the formula check, so sets
    // with free curves can be renamed too.
    if (column == NameCol) {
        row.name = text;
        out.accepted = out.renamed = true;
        out.writtenText = text;
        return out;
    }
    if (column < MinCol || column > CountCol)
        return out;
    // New X values would leave a free curve's points without their matching X, so one such member
    // refuses all three number columns.
    if (!AllMembersFormulas(curves, k)) {
        out.message = platform::formatText(Text(text::FreeCurveMember), {r + 1});
        return out;
    }
    const bool count = column == CountCol;
    std::string buffer = text;
    double value = 0.0;
    // The text is handed over in the buffer, with null for the window arguments. The bounds are 1
    // and kMaxValues for a count, and -1e150 and 1e150 for a limit.
    const int code = count ? frame::ReadNumberFromEdit(nullptr, nullptr, value, ColumnTitle(column), 0, 1.0, "1", 0,
                                                       kMaxValues, "100000001", nullptr, 0, 0, 0, 0, &buffer)
                           : frame::ReadNumberFromEdit(nullptr, nullptr, value, ColumnTitle(column), 0, -1e150,
                                                       "-1e150", 0, 1e150, "1e150", nullptr, 0, 0, 0, 0, &buffer);
    // The row is untouched at this point, so its former text is still there to be restored.
    if (code != frame::entry::Ok) {
        out.numberRefused = true;
        out.message =
            platform::formatText("%s %s. %s %s",
                                 {platform::formatText(Text(text::ParameterError), {r + 1, ColumnTitle(column)}),
                                  Text(text::IllegalValue), text, Text(text::PreviousRestored)});
        return out;
    }
    if (count) {
        // Fractions are cut off, not rounded: 12.7 is stored as "12".
        const double whole = std::trunc(value);
        out.writtenText = CountText(whole > 0 ? static_cast<int64_t>(whole) : 1);
        row.count = out.writtenText;
        row.countChanged = true;
    } else {
        // The cell keeps the formatted text, and CheckRow later parses that text again. Digits
        // that the number format drops are therefore lost to the new values as well.
        out.writtenText = platform::formatDouble(value, FloatingFormat(numberFormat, "%-.14g"));
        (column == MinCol ? row.min : row.max) = out.writtenText;
        (column == MinCol ? row.minChanged : row.maxChanged) = true;
    }
    out.accepted = true;
    m_pending = true;
    return out;
}

void SetTable::SetRowCells(int32_t r, const SetRow& row)
{
    SetRow& target = m_rows[static_cast<size_t>(r)];
    // The system flag survives the copy because m_systemCount was counted from these flags in Fill
    // and is not counted again here.
    const bool system = target.system;
    target = row;
    target.system = system;
}

void SetTable::Stage(int32_t r, const std::optional<std::string>& min, const std::optional<std::string>& max,
                     const std::optional<std::string>& count)
{
    // An absent value leaves its cell and flag alone. The texts are stored unchecked, unlike in
    // EndEdit, so a bad one shows up only when CheckRow reads the row for a plan.
    SetRow& row = m_rows[static_cast<size_t>(r)];
    if (min) {
        row.min = *min;
        row.minChanged = true;
    }
    if (max) {
        row.max = *max;
        row.maxChanged = true;
    }
    if (count) {
        row.count = *count;
        row.countChanged = true;
    }
    m_pending = m_pending || min || max || count;
}

std::string SetTable::CheckRow(int32_t r, Regeneration& out) const
{
    const SetRow& row = m_rows[static_cast<size_t>(r)];
    const int32_t number = r + 1;
    double count = 0.0;
    platform::parseDouble(row.count, count);
    out.set = userSet(r);
    out.row = r;
    // Clamped while still a double, since converting a number too large for int32_t is undefined.
    // "2.9" gives 2, "1e12" gives kMaxValues, and anything at or below -1 gives -1, which the next
    // test refuses.
    out.count = static_cast<int32_t>(std::clamp(std::trunc(count), -1.0, double{kMaxValues}));
    if (out.count <= 0)
        return platform::formatText(Text(text::CountNotPositive), {number, ColumnTitle(CountCol)});
    // Blank limits are caught before parsing, so that an empty cell gets its own message instead
    // of counting as a number.
    if (row.min.find_first_not_of(" \t") == std::string::npos)
        return platform::formatText(Text(text::MinEmpty), {number});
    if (row.max.find_first_not_of(" \t") == std::string::npos)
        return platform::formatText(Text(text::MaxEmpty), {number});
    platform::parseDouble(row.min, out.min);
    platform::parseDouble(row.max, out.max);
    // Equal limits pass. With a count of 1 the order is not checked, because EvenValues then uses
    // the minimum alone.
    if (out.count > 1 && out.min > out.max)
        return platform::formatText(Text(text::MinAboveMax),
                                    {number, ColumnTitle(CountCol), ColumnTitle(MaxCol), ColumnTitle(MinCol)});
    return {};
}

SetTable::Plan SetTable::PlanApply() const
{
    Plan plan;
    for (int32_t r = m_systemCount; r < rowCount(); ++r) {
        if (!row(r).staged())
            continue;
        Regeneration set;
        plan.error = CheckRow(r, set);
        // One bad row empties the whole plan, so the caller applies either all staged rows or
        // none.
        if (!plan.error.empty()) {
            plan.sets.clear();
            return plan;
        }
        plan.sets.push_back(set);
    }
    return plan;
}

SetTable::Plan SetTable::PlanRecalculate(const std::vector<int32_t>& rows, const CurveSet& curves) const
{
    Plan plan;
    // The rows need not be staged: this rebuilds the values from whatever the cells hold. Row
    // numbers outside the user sets are skipped.
    for (int32_t r : rows) {
        if (r < m_systemCount || r >= rowCount())
            continue;
        Regeneration set;
        plan.error = CheckRow(r, set);
        if (!plan.error.empty()) {
            plan.sets.clear();
            return plan;
        }
        // Tested after CheckRow, so an error in a set with free curves still stops the plan; a
        // valid row of such a set is left out without a message.
        if (AllMembersFormulas(curves, userSet(r)))
            plan.sets.push_back(set);
    }
    return plan;
}

void SetTable::AfterRegeneration(const std::vector<Regeneration>& done, const CurveSet& curves,
                                 std::string_view numberFormat)
{
    const std::string_view format = FloatingFormat(numberFormat, "%-.14g");
    for (const Regeneration& set : done) {
        // Call this after Regenerate, as the row is rebuilt from the values now in the set. The
        // fresh row replaces the staged one together with its change flags.
        SetRow fresh = UserRow(curves.xDataset(set.set), set.set, format);
        m_rows[static_cast<size_t>(set.row)] = fresh;
    }
    // Staged rows that were not part of this regeneration keep the table pending.
    m_pending = anyStaged();
}

void SetTable::DropStaged()
{
    // Only the flags are cleared; the edited texts remain in the cells until the rows are filled
    // or set again.
    for (SetRow& row : m_rows)
        row.minChanged = row.maxChanged = row.countChanged = false;
    m_pending = false;
}

// ---- New values.

std::optional<std::vector<double>> EvenValues(double min, double max, int32_t count)
{
    // No result stands for a count below one or for a lack of memory; the caller cannot tell them
    // apart.
    if (count < 1)
        return std::nullopt;
    std::vector<double> values;
    try {
        values.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
    // Filled once, in place: large sets fault in huge pages.
    platform::AdviseHugePages(values.data(), values.capacity() * sizeof(double));
    const double span = max - min;
    const double last = static_cast<double>(count - 1);
    // From 0 to 10 with 5 values this gives 0, 2.5, 5 and 7.5. For a count of 1 the loop does not
    // run, so the division by zero never happens.
    for (int32_t j = 0; j + 1 < count; ++j)
        values.push_back(min + span * static_cast<double>(j) / last);
    // The last value is the maximum itself, not a computed one, so rounding cannot push it off the
    // limit.
    values.push_back(count > 1 ? max : min);
    return values;
}

bool Regenerate(CurveSet& curves, const std::vector<Regeneration>& plan)
{
    // Every new array is made before any set changes.
    std::vector<std::vector<double>> made;
    try {
        made.reserve(plan.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (const Regeneration& set : plan) {
        std::optional<std::vector<double>> values = EvenValues(set.min, set.max, set.count);
        // The sets are still as they were, so a failure here needs no undoing.
        if (!values)
            return false;
        // Fits into the reserved space, so the outer vector does not allocate again.
        made.push_back(std::move(*values));
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        XDataset& set = curves.xDataset(plan[i].set);
        // A swap allocates nothing, so this second loop cannot stop halfway for lack of memory.
        // The old arrays are freed with `made` at the end.
        set.values.swap(made[i]);
        // An index range into the old array need not fit the new one.
        set.firstVisible = set.lastVisible = -1;
        // A formula alone on its independent set keeps the set's size as its count.
        if (set.members.size() == 1 && set.members[0] >= 0 && set.members[0] < curves.formulaCount()) {
            formula::EQDATA& record = curves.formula(set.members[0]).eqData;
            // For such a formula the link field holds a count: a set remade with 200 values stores
            // 200 here.
            if (record.ownPointCount <= 0 && record.xDatasetLink >= 0)
                record.xDatasetLink = plan[i].count;
        }
    }
    return true;
}

// ---- The linked curves.

namespace {

bool OnSystemSet(const FormulaCurve& f, int32_t system)
{
    // A formula with its own point count does not use the model's X values, even when its xLink
    // equals the system index.
    return f.eqData.ownPointCount <= 0 && f.xLink == system;
}

LinkedRow FormulaRow(const CurveSet& curves, int32_t j)
{
    // The label counts from 1 while the member keeps the index from 0: formula 0 is shown as "F1".
    return {platform::formatText("F%d", {j + 1}), curves.formula(j).eqData.name, j};
}

} // namespace

LinkedList LinkedCurves(const CurveSet& curves, const SetTable& table, int32_t r)
{
    LinkedList list;
    if (r < 0 || r >= table.rowCount())
        return list;
    if (table.isSystemRow(r)) {
        // The row number serves directly as the system index, which holds because system rows
        // start at row 0. System sets keep no member list, so every formula is tested.
        for (int32_t j = 0; j < curves.formulaCount(); ++j)
            if (OnSystemSet(curves.formula(j), r))
                list.rows.push_back(FormulaRow(curves, j));
        list.formulas = static_cast<int32_t>(list.rows.size());
        list.title = platform::formatText(Text(text::SystemSetFormulas), {r + 1});
        return list;
    }
    const int32_t k = table.userSet(r);
    // The table can still show a set that the curves no longer have; the list then stays empty and
    // has no title.
    if (k >= curves.xDatasetCount())
        return list;
    for (int32_t member : curves.xDataset(k).members) {
        // Members pointing past the present formulas or free curves are left out. For a free curve
        // the complement gives the index: -1 is curve 0, shown as "FC1", and -3 is curve 2, shown
        // as "FC3".
        if (member >= 0 && member < curves.formulaCount()) {
            list.rows.push_back(FormulaRow(curves, member));
            ++list.formulas;
        } else if (member < 0 && ~member < curves.freeCurveCount()) {
            list.rows.push_back({platform::formatText("FC%d", {~member + 1}), curves.freeCurve(~member).name, member});
            ++list.freeCurves;
        }
    }
    list.title = platform::formatText(Text(text::UserSetCurves), {r + 1});
    return list;
}

bool MayUnlink(const CurveSet& curves, const SetTable& table, int32_t r)
{
    if (table.isSystemRow(r))
        return true;
    const int32_t k = table.userSet(r);
    // A user set must keep at least one member, so its last curve can be deleted but not unlinked.
    return k >= 0 && k < curves.xDatasetCount() && curves.xDataset(k).members.size() > 1;
}

std::vector<std::pair<std::string, int>> SetMenu(const CurveSet& curves, const SetTable& table, int32_t r)
{
    std::vector<std::pair<std::string, int>> items{{Text(text::PropertiesItem), 26}};
    // Commands 27 and 28 appear for both kinds of row with different meanings, so the code that
    // carries them out must look at the row as well as the number.
    if (table.isSystemRow(r)) {
        items.emplace_back(Text(text::UpdateLimitsItem), 27);
        items.emplace_back(Text(text::DeleteSystemFormulasItem), 28);
        return items;
    }
    // Left out under the same rule by which EndEdit refuses numbers, so the menu does not offer
    // what the table would turn down.
    if (AllMembersFormulas(curves, table.userSet(r)))
        items.emplace_back(Text(text::RecalculateItem), 27);
    items.emplace_back(Text(text::DeleteSetItem), 28);
    return items;
}

std::vector<std::pair<std::string, int>> CurveMenu(const CurveSet& curves, const SetTable& table, int32_t r,
                                                   const LinkedRow& curve)
{
    const bool unlink = MayUnlink(curves, table, r);
    // Free curves and formulas share the commands 29 and 1055 and differ only in wording; the
    // member's sign tells which kind is meant.
    if (curve.member < 0) {
        std::vector<std::pair<std::string, int>> items;
        if (unlink)
            items.emplace_back(Text(text::UnlinkCurveItem), 29);
        items.emplace_back(Text(text::DeleteCurveItem), 1055);
        return items;
    }
    if (!unlink)
        return {{Text(text::DeleteFormulaItem), 1055}};
    return {{Text(text::UnlinkFormulaItem), 29}, {Text(text::DeleteFormulaItem), 1055}};
}

int32_t MemberStroke(const CurveSet& curves, int32_t member)
{
    // The sign selects the kind and the complement restores a free curve's index, as in
    // LinkedCurves.
    return member >= 0 ? curves.StrokeOf({CurveKind::Formula, member})
                       : curves.StrokeOf({CurveKind::FreeCurve, ~member});
}

std::vector<int32_t> SetDeletionStrokes(const CurveSet& curves, const SetTable& table, int32_t r)
{
    std::vector<int32_t> members;
    // Going through LinkedCurves covers system rows and user sets alike, and drops members that no
    // longer exist before their strokes are looked up.
    for (const LinkedRow& row : LinkedCurves(curves, table, r).rows)
        members.push_back(row.member);
    // Formulas come before free curves in stroke order: deleting from the
    // highest stroke down keeps the later strokes valid.
    std::vector<int32_t> strokes;
    for (int32_t member : members)
        strokes.push_back(MemberStroke(curves, member));
    // Sorting through reverse iterators puts the highest first: strokes 2, 7 and 4 come out as 7,
    // 4, 2. The caller has to delete them in this order.
    std::sort(strokes.rbegin(), strokes.rend());
    return strokes;
}

} // namespace xdatasets
