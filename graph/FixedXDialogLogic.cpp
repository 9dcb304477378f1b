/*
 * Holds the working list behind a dialog for curves at fixed X values, apart from the graph until
 * it is applied. The constructor copies the graph's model curves into entries; the editing methods
 * change only entries, selection, current X and the marks for moved and deleted curves. Apply then
 * carries these over to the graph: moved curves first, then deletions, then additions and their
 * formats. An entry's `existing` is the curve's index when the dialog opened, or -1 for a new one,
 * and it also indexes the marks.
 */
#include "graph/FixedXDialogLogic.h"

#include "core/FixedText.h"
#include "graph/FormatChooser.h"
#include "graph/GraphStrings.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <mutex>

namespace graph {

namespace {

size_t at(int32_t i)
{
    return static_cast<size_t>(i);
}

} // namespace

std::string NumberText(double value, const std::string& numberFormat)
{
    const std::string text = platform::formatDouble(value, numberFormat);
    // The number format may pad with blanks, which would show up inside a message; a text of
    // blanks alone becomes empty.
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

NumberBounds NewXBounds(GraphModelData& data, const double (&newXLimits)[2])
{
    {
        // The lock covers only the reading of the model; the fallback limits belong to the caller
        // and need none.
        std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
        if (data.TimeCount() > 0) {
            const ModelLimits limits = data.Limits();
            return {limits.gridMin, limits.gridMax};
        }
    }
    // Without stored times the given limits serve, but only if they span a range; equal or
    // reversed ones give the default bounds.
    if (newXLimits[1] > newXLimits[0])
        return {newXLimits[0], newXLimits[1]};
    return {};
}

FixedXDialogLogic::FixedXDialogLogic(const GraphViewState& s, GraphModelData& data)
    : m_data(data)
    , m_curvesAtStart(s.m_curves.modelCurveCount())
{
    for (int32_t k = 0; k < m_curvesAtStart; ++k) {
        const ModelCurve& curve = s.m_curves.modelCurve(k);
        m_entries.push_back(
            {curve.curve.function, curve.curve.fixedValue, k, std::string(FixedTextView(curve.curve.name))});
        // Recorded now because CountsAsChanged later has to tell curves that became visible while
        // the dialog was open.
        m_shownAtStart.push_back(curve.format.IsPlotted() ? 1 : 0);
    }
    // The marks are kept per original curve, not per entry, so a deletion is still known after its
    // entry is gone.
    m_deleted.assign(at(m_curvesAtStart), 0);
    m_movedX.assign(at(m_curvesAtStart), 0);
    if (!m_entries.empty()) {
        m_currentX = m_entries.front().x;
        return;
    }
    std::lock_guard<platform::RecursiveLock> guard(data.dataLock());
    // With no curve to take an X from, the lower end of the first function's layer is proposed;
    // without functions or a layer range the current X keeps its initial value.
    double low = 0.0;
    double high = 0.0;
    if (data.FxTotal() > 0 && data.LayerRange(data.FxRecord(0), low, high))
        m_currentX = low;
}

std::string FixedXDialogLogic::EntryText(int32_t entry) const
{
    return platform::formatText("%d\t%s", {entry + 1, m_entries[at(entry)].name});
}

FixedXButtons FixedXDialogLogic::buttons() const
{
    FixedXButtons b;
    b.deleteAll = !m_entries.empty();
    b.changeX = m_selected >= 0;
    // A new entry has no curve in the graph yet, hence no format to edit.
    b.curveFormat = m_selected >= 0 && m_entries[at(m_selected)].existing >= 0;
    return b;
}

void FixedXDialogLogic::Select(int32_t entry)
{
    // An index out of range clears the selection and leaves the current X as it was.
    m_selected = entry >= 0 && entry < entryCount() ? entry : -1;
    if (m_selected >= 0)
        m_currentX = m_entries[at(m_selected)].x;
}

std::string FixedXDialogLogic::NameAt(int32_t function, double x) const
{
    return FixedXCurveName(m_data.FxName(function), x);
}

std::optional<std::string> FixedXDialogLogic::RefusalOfChoice(const std::vector<int32_t>& functions,
                                                              const std::string& numberFormat) const
{
    uint32_t message = 0;
    int layer = 0;
    double bound = 0.0;
    {
        std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
        if (m_data.TimeCount() <= 0)
            return std::nullopt;
        for (int32_t f : functions) {
            const int record = m_data.FxRecord(f);
            double low = 0.0;
            double high = 0.0;
            // A function whose record has no layer range sets no bound and can't refuse the
            // choice.
            if (!m_data.LayerRange(record, low, high))
                continue;
            if (m_currentX < low || m_currentX > high) {
                message = m_currentX < low ? graphString::XBelowLayer : graphString::XAboveLayer;
                layer = record;
                bound = m_currentX < low ? low : high;
                break;
            }
        }
    }
    // The lock is free again before anyone shows the message.
    if (message == 0)
        return std::nullopt;
    RegisterGraphStrings();
    return platform::formatText(platform::loadString(message),
                                {NumberText(m_currentX, numberFormat), layer, NumberText(bound, numberFormat)});
}

int32_t FixedXDialogLogic::InsertFunctions(int32_t position, std::vector<int32_t> functions)
{
    // Removing duplicates needs sorted input: 4, 2, 4 becomes 2, 4. The order also decides which
    // functions remain when room is short, namely the lowest numbers.
    std::sort(functions.begin(), functions.end());
    functions.erase(std::unique(functions.begin(), functions.end()), functions.end());
    // The inner minimum keeps the unsigned difference from wrapping around when the list is
    // already at or over the limit.
    const size_t room = at(CurveSet::kMaxCurves) - std::min(m_entries.size(), at(CurveSet::kMaxCurves));
    if (functions.size() > room)
        functions.resize(room);
    if (functions.empty())
        return -1;
    // A negative position inserts at the front and one past the end appends. The result is the
    // index of the first new entry.
    const int32_t first = std::clamp(position, 0, entryCount());
    std::vector<FixedXEntry> added;
    {
        std::lock_guard<platform::RecursiveLock> guard(m_data.dataLock());
        for (int32_t f : functions)
            added.push_back({f, m_currentX, -1, NameAt(f, m_currentX)});
    }
    m_entries.insert(m_entries.begin() + first, added.begin(), added.end());
    return first;
}

void FixedXDialogLogic::Duplicate()
{
    if (m_selected < 0)
        return;
    const int32_t function = m_entries[at(m_selected)].function;
    // The copy takes the current X rather than the entry's own, and -1 marks it as new, so Apply
    // adds a curve instead of changing the original.
    const FixedXEntry copy{function, m_currentX, -1, NameAt(function, m_currentX)};
    m_entries.insert(m_entries.begin() + m_selected + 1, copy);
    ++m_selected;
}

void FixedXDialogLogic::Delete()
{
    if (m_selected < 0)
        return;
    const int32_t existing = m_entries[at(m_selected)].existing;
    // Apply finds the curve to remove only through this mark; a new entry has no curve and just
    // disappears.
    if (existing >= 0)
        m_deleted[at(existing)] = 1;
    m_entries.erase(m_entries.begin() + m_selected);
    m_selected = -1;
}

void FixedXDialogLogic::DeleteAll()
{
    // The marks have to be set before the entries that hold the indices are cleared.
    for (const FixedXEntry& entry : m_entries)
        if (entry.existing >= 0)
            m_deleted[at(entry.existing)] = 1;
    m_entries.clear();
    m_selected = -1;
}

bool FixedXDialogLogic::ChangeX(double x)
{
    // An unchanged value must not set the moved mark, which would make Apply reload the curve and
    // rewrite its name.
    if (m_selected < 0 || x == m_entries[at(m_selected)].x)
        return false;
    m_currentX = x;
    FixedXEntry& entry = m_entries[at(m_selected)];
    entry.x = x;
    entry.name = NameAt(entry.function, x);
    if (entry.existing >= 0)
        m_movedX[at(entry.existing)] = 1;
    return true;
}

// Updates only the entry's text. Without a moved mark, Apply does not write this name to an
// existing curve.
void FixedXDialogLogic::CurveRenamed(int32_t entry, const std::string& name)
{
    if (entry >= 0 && entry < entryCount())
        m_entries[at(entry)].name = name;
}

int32_t FixedXDialogLogic::SelectedStroke(const GraphViewState& s) const
{
    // New entries have no stroke until Apply has created their curves.
    if (m_selected < 0 || m_entries[at(m_selected)].existing < 0)
        return -1;
    return s.m_curves.StrokeOf({CurveKind::FixedX, m_entries[at(m_selected)].existing});
}

// A moved curve counts when the table shows all data or the curve is drawn;
// an unmoved one when it is drawn now and was not at the start, unless the
// table shows all data. Without a table the legend and the scaling follow
// the curves drawn, as a table of the plotted data would.
bool FixedXDialogLogic::CountsAsChanged(const GraphViewState& s, const FixedXEntry& entry, FixedXTableMode table) const
{
    // `existing` has to be a valid index into the present curves; Apply ensures this by skipping
    // new entries and a changed curve set before it calls.
    const bool drawn = s.m_curves.modelCurve(entry.existing).format.IsPlotted();
    if (m_movedX[at(entry.existing)] != 0)
        return table == FixedXTableMode::AllData || drawn;
    return table != FixedXTableMode::AllData && m_shownAtStart[at(entry.existing)] == 0 && drawn;
}

FixedXOutcome FixedXDialogLogic::Apply(GraphViewState& s, CurvePipeline& pipeline, FixedXTableMode table) const
{
    const int32_t count = entryCount();
    FixedXOutcome outcome;
    // Starts one past the last entry, so a value below `count` later means that some entry
    // changed.
    outcome.lowestChanged = count;
    auto noteChanged = [&outcome](int32_t entry) {
        outcome.lowestChanged = std::min(outcome.lowestChanged, entry);
        outcome.highestChanged = std::max(outcome.highestChanged, entry);
    };
    // The curves the dialog saw; another change of the model curves while it
    // was open (a new model) leaves nothing of them to update.
    const int32_t curvesBefore = s.m_curves.modelCurveCount();
    const bool sameCurves = curvesBefore == m_curvesAtStart;

    // Runs before any deletion, because `existing` matches the graph's curve indices only until
    // the first curve is removed.
    for (int32_t i = 0; i < count; ++i) {
        const FixedXEntry& entry = m_entries[at(i)];
        if (entry.existing < 0 || !sameCurves)
            continue;
        if (m_movedX[at(entry.existing)] != 0) {
            XTDATA& record = s.m_curves.modelCurve(entry.existing).curve;
            record.fixedValue = entry.x;
            SetFixedText(record.name, entry.name);
            // The stored data belong to the old X, so the curve is loaded again after its record
            // has the new one.
            pipeline.LoadModelCurve(entry.existing);
        }
        if (CountsAsChanged(s, entry, table))
            noteChanged(i);
    }

    // From the last to the first, so that the marks keep their curves.
    for (int32_t k = sameCurves ? curvesBefore - 1 : -1; k >= 0; --k)
        if (m_deleted[at(k)] != 0)
            s.DeleteCurve(s.m_curves.StrokeOf({CurveKind::FixedX, k}), nullptr, nullptr);

    // Entries keep the curves' order, so going upwards each new curve lands at its entry's index.
    // With entries N, B and only B left in the graph, N goes in at 0 and B moves to 1.
    std::vector<int32_t> added;
    for (int32_t i = 0; i < count; ++i) {
        const FixedXEntry& entry = m_entries[at(i)];
        if (entry.existing >= 0)
            continue;
        // If the model curves were replaced meanwhile, the graph may hold fewer curves than the
        // list has entries; the new curve is then appended.
        const int32_t position = std::min(i, s.m_curves.modelCurveCount());
        pipeline.AddFixedXCurve(position, entry.x, entry.function, entry.name);
        pipeline.LoadModelCurve(position);
        // Later insertions go to higher positions, so the indices collected here stay valid for
        // the format loop.
        added.push_back(position);
        noteChanged(i);
    }
    // Each new curve keeps apart from the shown ones and the new ones before it.
    for (size_t n = 0; n < added.size(); ++n) {
        // The tail starts with the curve itself and holds the new curves whose format has not been
        // picked yet.
        const std::vector<int32_t> later(added.begin() + static_cast<long>(n), added.end());
        PickDistinctFormat(s, CurveKind::FixedX, added[n], s.m_curves.modelCurve(added[n]).format, later);
    }

    // A deletion marks no entry as changed, so the count is compared too: 3 curves reduced to 2
    // count as a change.
    outcome.listChanged = outcome.lowestChanged < count || curvesBefore != count;
    // An existing legend has its mark set or cleared by this result; without a legend the mark is
    // only set, when the graph gets its first model curves.
    if (s.m_hasLegend != 0)
        s.m_legendOutdated = outcome.listChanged ? 1 : 0;
    else if (count > 0 && curvesBefore == 0)
        s.m_legendOutdated = 1;
    // Stroke numbers may have shifted through the deletions and insertions, so an old selection
    // could point at another curve.
    s.m_selectedStroke = GraphViewState::kNothingSelected;
    s.m_rebuildStrokes = 1;
    outcome.scaling = ScalingAfterCurveChange(s, outcome.listChanged);
    return outcome;
}

} // namespace graph
