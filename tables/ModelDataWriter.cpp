/*
 * Writes stored functions as text tables to a sink: f(t) curves over the stored times, or f(x,t)
 * profiles over the grid nodes of one time. Both writers resolve and check their columns before
 * any text is built, so a request refused by these checks leaves the sink untouched. Lines then
 * collect in a shared buffer that goes out in large pieces, and the closing Flush delivers the
 * rest. A false result can therefore mean either a refused request or a failed write.
 */
#include "tables/ModelDataWriter.h"

#include "core/ModelDataStore.h"
#include "core/StoreCounts.h"
#include "tables/ModelDataText.h"

#include <algorithm>

namespace modeldata {

namespace {

// The text goes to the sink in pieces of about this size.
constexpr size_t kChunkBytes = 1 << 20;

// Lines collected and handed to the sink in large pieces.
class TableText {
public:
    explicit TableText(TextSink& sink)
        : m_sink(sink)
    {
        // The extra room takes the line that carries the buffer past the chunk size, so that
        // ordinary lines do not make it grow.
        m_text.reserve(kChunkBytes + 4096);
    }

    // This is the whole pending buffer and not just the current line: callers may only append to
    // it.
    std::string& line() { return m_text; }
    bool EndLine()
    {
        m_text += kLineEnd;
        // True here means only that the line was buffered; a failed write shows up at a later
        // EndLine or at the final Flush.
        if (m_text.size() < kChunkBytes)
            return true;
        return Flush();
    }
    bool Flush()
    {
        const bool written = m_sink.Write(m_text);
        // Cleared even after a failed write, so the caller has to stop at the first false.
        m_text.clear();
        return written;
    }

private:
    TextSink& m_sink;
    std::string m_text;
};

std::string_view NameOf(const char* name)
{
    return name ? std::string_view(name) : std::string_view();
}

void AppendHeader(TableText& text, std::string_view title, const std::vector<std::string_view>& names)
{
    std::string& line = text.line();
    line += HeaderCell(title);
    for (std::string_view name : names) {
        line += '\t';
        line += HeaderCell(name);
    }
}

// The values of one stored array of `count` entries, single or double.
struct ValueRow {
    // At most one pointer is set. With neither, indexing would read through null, so present() is
    // checked before any value is taken.
    const float* single = nullptr;
    const double* precise = nullptr;

    bool present() const { return single || precise; }
    double operator[](int32_t i) const { return precise ? precise[i] : static_cast<double>(single[i]); }
};

// A bad index and a list without data both give null, which the callers see as a row that is not
// present.
template <typename T> const T* EntryOf(const DynArray<T*>& list, int32_t index)
{
    return index >= 0 && index < list.count && list.data ? list.data[index] : nullptr;
}

ValueRow NodesAt(const LAYERRECORD& record, int32_t index)
{
    if (record.nodesDoublePrecision)
        return {nullptr, EntryOf(record.nodesDouble, index)};
    return {EntryOf(record.nodesFloat, index), nullptr};
}

ValueRow ProfileAt(const LAYERRECORD& record, int32_t k, int32_t index)
{
    if (record.fxDoublePrecision[k])
        return {nullptr, EntryOf(record.fxDouble[k], index)};
    return {EntryOf(record.fxFloat[k], index), nullptr};
}

} // namespace

ModelDataTables::ModelDataTables(const MODELRECORD& model, const ModelDataStore& store)
    : m_model(model)
    , m_store(store)
{
}

int32_t ModelDataTables::timeCount() const
{
    const HOSTSERVICES& s = m_model.services;
    // The count is limited to the entries really held: 5 times over an array of 3 give 3, and the
    // -1 of an emptied store gives 0. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    return s.times.data ? std::clamp(s.nTimes, 0, std::max(s.times.count, 0)) : 0;
}

double ModelDataTables::time(int32_t index) const
{
    // Not checked: the index must lie below timeCount().
    return m_model.services.times.data[index];
}

bool ModelDataTables::WriteTimeFunctions(const std::vector<int32_t>& functions, std::string_view timeTitle,
                                         TextSink& out) const
{
    // The ids map a function's number in the whole model to its record and its index within that
    // record.
    const ModelDataStore::CurveIds& ids = m_store.curveIds();
    std::vector<std::string_view> names;
    std::vector<const DynArray<double>*> values;
    for (int32_t g : functions) {
        if (g < 0 || g >= m_store.ftTotal())
            return false;
        const LAYERRECORD& record = m_model.records[ids.ftRecord[g]];
        names.push_back(NameOf(record.ftNames[ids.ftIndex[g]]));
        values.push_back(&record.ftValues[ids.ftIndex[g]]);
    }
    const int32_t times = timeCount();
    // Every curve must cover all stored times, since the loop below indexes the lists without a
    // check.
    for (const DynArray<double>* list : values)
        if (!list->data || list->count < times)
            return false;

    TableText text(out);
    AppendHeader(text, timeTitle, names);
    if (!text.EndLine())
        return false;
    for (int32_t i = 0; i < times; ++i) {
        std::string& line = text.line();
        AppendCell(line, time(i), false);
        for (const DynArray<double>* list : values) {
            line += '\t';
            AppendCell(line, list->data[i], false);
        }
        if (!text.EndLine())
            return false;
    }
    return text.Flush();
}

bool ModelDataTables::WriteProfile(const ProfileGroup& group, int32_t index, std::string_view coordinateTitle,
                                   TextSink& out) const
{
    if (index < 0 || index >= timeCount() || group.gridRecord < 0 || group.gridRecord >= RecordCount(m_model))
        return false;
    const ModelDataStore::CurveIds& ids = m_store.curveIds();
    const LAYERRECORD& owner = m_model.records[group.gridRecord];
    // The fallback of -1 marks a missing node count and is refused below, while a count of 0 is
    // valid and gives a file with the header line only.
    const int32_t nodes = EntryOr(owner.nodeCounts, index, -1);
    const ValueRow x = NodesAt(owner, index);
    if (nodes < 0 || (nodes > 0 && !x.present()))
        return false;
    std::vector<std::string_view> names;
    std::vector<ValueRow> columns;
    std::vector<bool> single;
    for (int32_t g : group.functions) {
        if (g < 0 || g >= m_store.fxTotal())
            return false;
        const LAYERRECORD& record = m_model.records[ids.fxRecord[g]];
        const int32_t k = ids.fxIndex[g];
        names.push_back(NameOf(record.fxNames[k]));
        columns.push_back(ProfileAt(record, k, index));
        // Precision is noted per column, because functions of one group may be stored differently
        // from each other and from the grid.
        single.push_back(!record.fxDoublePrecision[k]);
        if (nodes > 0 && !columns.back().present())
            return false;
    }

    TableText text(out);
    AppendHeader(text, coordinateTitle, names);
    if (!text.EndLine())
        return false;
    const bool singleNodes = !owner.nodesDoublePrecision;
    // Grid and columns share the index n, so each profile array must hold at least as many values
    // as the grid record has nodes at this time.
    for (int32_t n = 0; n < nodes; ++n) {
        std::string& line = text.line();
        AppendCell(line, x[n], singleNodes);
        for (size_t c = 0; c < columns.size(); ++c) {
            line += '\t';
            AppendCell(line, columns[c][n], single[c]);
        }
        if (!text.EndLine())
            return false;
    }
    return text.Flush();
}

} // namespace modeldata
