/*
 * Saves one graph as a project file entry and loads it back. A single walk over the record,
 * visitEntry, fixes the order of the fields and runs with either of two archives: EntryWriter
 * sends each field to the output, EntryReader fills it from the input. Both directions share that
 * walk, so a field added or moved there changes reading and writing together. Counts come before
 * the data they size, and some later blocks depend on values met earlier. A refusal is kept as a
 * failure in the input or output, and the helpers pass it up as false.
 */
#include "core/GraphRecord.h"

#include "core/SettingsRecords.h"
#include "core/project/ProjectStreams.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {

constexpr size_t kPairBytes = 8;
// The smallest number of bytes that one X dataset, formula or free curve
// takes in an entry; a count whose elements cannot fit into the bytes left is
// refused before anything is allocated for it.
constexpr size_t kMinXDatasetBytes = 24;
constexpr size_t kMinXtCurveBytes = XTDATA::kImageSize + CURVEFORMAT::kImageSize + ANALYSISOPTIONS::kImageSize;
// The two fours are the X link and the length word of an empty text. The count of stored values is
// left out, because only some formulas have one.
constexpr size_t kMinFormulaBytes =
    4 + 4 + EqDataRecord::kImageSize + CURVEFORMAT::kImageSize + ANALYSISOPTIONS::kImageSize + PRGVIEWDATA::kImageSize;
// The 4 is the X link and the 1 is the NUL that ends an empty name. The values add nothing to the
// minimum, since the linked X dataset may be empty.
constexpr size_t kMinFreeCurveBytes =
    4 + 1 + CURVEFORMAT::kImageSize + ANALYSISOPTIONS::kImageSize + SMOOTHINGOPTIONS::kImageSize;
constexpr size_t kModelFunctionBytes =
    CURVEFORMAT::kImageSize + ANALYSISOPTIONS::kImageSize + SMOOTHINGOPTIONS::kImageSize;

// Counts in the entry are int32, so sizes are converted here and then compared with signed counts
// without mixing types.
template <typename Vector> int32_t sizeOf(const Vector& v)
{
    return static_cast<int32_t>(v.size());
}

// Writes the entry's fields in file order; counts come from the record, and
// what the reader would refuse (a count beyond its capacity, a free curve
// without its X dataset) refuses the record and fails the output.
class EntryWriter {
public:
    explicit EntryWriter(ProjectOutput& out)
        : m_out(out)
    {
    }
    static constexpr bool kReading = false;

    void Int32(const int32_t& v) { m_out.WriteInt32(v); }
    void Double(const double& v) { m_out.WriteDouble(v); }
    template <typename R> void Block(const R& record) { m_out.WriteRecord(record); }
    void CountedText(const std::string& text) { m_out.WriteCountedText(text); }
    // The text up to its first NUL, cut to `bytes` - 1 characters, and a NUL.
    void TerminatedText(const std::string& text, size_t bytes)
    {
        // Without a NUL, find gives npos and the limit is `bytes` - 1; a NUL at index 2 keeps two
        // characters. `bytes` must be at least 1, or the subtraction wraps around.
        m_out.WriteTerminatedText(std::string_view(text).substr(0, std::min(text.find('\0'), bytes - 1)));
    }
    // The length goes unused here: the caller has already stored it in the record before the text.
    void Text(const std::string& text, int32_t) { m_out.WriteBytes(text.data(), text.size()); }
    // Zeros take the place of a block that is not written, so the fields after it keep their
    // positions.
    void Skip(size_t count) { m_out.WriteBytes(std::string(count, '\0').data(), count); }
    // The element size only matters when reading. After an earlier failure this returns false
    // without reporting a second one.
    bool Count(int32_t& count, int64_t limit, size_t) { return ok() && ((count >= 0 && count <= limit) || Refuse()); }
    // The writer writes what a vector holds, and zeros for what it lacks.
    template <typename Vector> bool Resize(const Vector&, int32_t) { return ok(); }
    template <typename Number> void Numbers(const std::vector<Number>& values, int32_t count)
    {
        m_out.WriteNumbers(values, static_cast<size_t>(count));
    }
    // Returns false so that a caller can refuse and leave in one statement.
    bool Refuse()
    {
        m_out.Fail(ProjectOutput::Failure::Unreadable);
        return false;
    }
    bool ok() const { return m_out.ok(); }

private:
    ProjectOutput& m_out;
};

// Reads the entry's fields in file order, checking every count against its
// capacity and the bytes left; what it refuses fails the input.
class EntryReader {
public:
    explicit EntryReader(ProjectInput& in)
        : m_in(in)
    {
    }
    static constexpr bool kReading = true;

    void Int32(int32_t& v) { m_in.ReadInt32(v); }
    void Double(double& v) { m_in.ReadDouble(v); }
    template <typename R> void Block(R& record) { m_in.ReadRecord(record); }
    void Skip(size_t count) { m_in.Skip(count); }
    void CountedText(std::string& text)
    {
        int32_t length = 0;
        m_in.ReadInt32(length);
        Text(text, length);
    }
    void Text(std::string& text, int32_t length)
    {
        text.clear();
        // One byte per character: a length larger than the rest of the input is refused before the
        // resize, and the text stays empty.
        if (!Count(length, std::numeric_limits<int32_t>::max(), 1))
            return;
        text.resize(static_cast<size_t>(length));
        m_in.ReadBytes(text.data(), text.size());
    }
    // A text that ends at a NUL byte; kept to `bytes` - 1 characters.
    void TerminatedText(std::string& text, size_t bytes) { m_in.ReadTerminatedText(text, bytes - 1); }
    // A count read from the entry: refused outside 0..limit or when its
    // elements of at least `elementBytes` cannot fit into the bytes left.
    bool Count(int32_t& count, int64_t limit, size_t elementBytes)
    {
        if (!ok())
            return false;
        // The sign is tested before the cast, which would turn a negative count into a huge one.
        // Ten elements of 288 bytes, for example, need 2880 bytes left. An element size of 0
        // leaves only the limit in force.
        if (count < 0 || count > limit || static_cast<uint64_t>(count) * elementBytes > m_in.remaining())
            return Refuse();
        return true;
    }
    template <typename Vector> bool Resize(Vector& v, int32_t count)
    {
        if (!ok())
            return false;
        // Replaces the old elements as well, so nothing from an earlier use of the record shows
        // through.
        v.assign(static_cast<size_t>(count), {});
        return true;
    }
    template <typename Number> void Numbers(std::vector<Number>& values, int32_t count)
    {
        // Allocates for `count` numbers, so the count has to pass Count first, as visitNumbers
        // arranges.
        m_in.ReadNumbers(values, static_cast<size_t>(count));
    }
    bool Refuse() { return m_in.Fail(); }
    bool ok() const { return m_in.ok(); }

private:
    ProjectInput& m_in;
};

// Exactly `count` numbers: the reader reads them into `values`; the writer
// writes the first `count` of `values`, zeros for any it lacks, so that what
// it writes is what the reader reads back.
template <typename Archive, typename Values> bool visitNumbers(Archive& ar, Values& values, int32_t count)
{
    using Number = typename std::remove_const_t<Values>::value_type;
    // Checks the bytes for the real element size, which also covers lengths that are derived and
    // not stored in the entry.
    if (!ar.Count(count, std::numeric_limits<int32_t>::max(), sizeof(Number)))
        return false;
    ar.Numbers(values, count);
    return ar.ok();
}

template <typename Archive, typename Values> bool visitDoubles(Archive& ar, Values& values, int32_t count)
{
    return visitNumbers(ar, values, count);
}

template <typename Archive, typename Values> bool visitInts(Archive& ar, Values& values, int32_t count)
{
    return visitNumbers(ar, values, count);
}

template <typename Archive, typename Record> bool visitLabels(Archive& ar, Record& r, int32_t count)
{
    // When writing, Resize changes nothing, so there may be fewer texts than labels; the missing
    // ones are written as empty.
    if (!ar.Resize(r.labels, count) || !ar.Resize(r.labelTexts, count))
        return false;
    for (size_t i = 0; i < r.labels.size() && ar.ok(); ++i) {
        if constexpr (Archive::kReading) {
            ar.Block(r.labels[i]);
            ar.Text(r.labelTexts[i], r.labels[i].textLength);
        } else {
            // The record gives the length of the text that follows it.
            const std::string text = i < r.labelTexts.size() ? r.labelTexts[i] : std::string();
            // Works on a copy: the record being written is const, and its textLength may not match
            // the text it now has.
            LABELRECORD label = r.labels[i];
            label.textLength = sizeOf(text);
            ar.Block(label);
            ar.Text(text, label.textLength);
        }
    }
    return ar.ok();
}

template <typename Archive, typename Record> bool visitFreeLines(Archive& ar, Record& r, int32_t count)
{
    if (!ar.Resize(r.freeLines, count))
        return false;
    // Vertices and outline are flat lists of x, y pairs. Six vertex numbers are 3 vertices and so
    // 2 segments; an empty list counts as 0 segments, for which one vertex of zeros is still
    // written.
    for (auto& line : r.freeLines) {
        // The record counts the segments (one vertex more) and the outline points.
        int32_t segments = std::max<int32_t>(sizeOf(line.vertices) / 2, 1) - 1;
        int32_t outline = sizeOf(line.outline) / 2;
        if constexpr (Archive::kReading) {
            ar.Block(line.record);
            segments = line.record.segments;
            outline = line.record.outlinePoints;
        } else {
            LINERECORD record = line.record;
            record.segments = segments;
            record.outlinePoints = outline;
            ar.Block(record);
        }
        // Keeps 2 * (segments + 1) within int32: the limit is 1073741822, which gives at most
        // 2147483646 numbers.
        const int32_t limit = std::numeric_limits<int32_t>::max() / 2 - 1;
        if (!ar.Count(segments, limit, kPairBytes) || !ar.Count(outline, limit, kPairBytes) ||
            !visitInts(ar, line.vertices, 2 * (segments + 1)) || !visitInts(ar, line.outline, 2 * outline))
            return false;
    }
    return ar.ok();
}

// Has to run before visitFreeCurves, which takes the number of values of each curve from these
// datasets.
template <typename Archive, typename Record> bool visitXDatasets(Archive& ar, Record& r)
{
    int32_t count = sizeOf(r.xDatasets);
    ar.Int32(count);
    if (!ar.Count(count, std::numeric_limits<int32_t>::max(), kMinXDatasetBytes) || !ar.Resize(r.xDatasets, count))
        return false;
    for (auto& set : r.xDatasets) {
        int32_t values = sizeOf(set.values);
        ar.Int32(values);
        if (!visitDoubles(ar, set.values, values))
            return false;
        int32_t members = sizeOf(set.members);
        ar.Int32(members);
        if (!visitInts(ar, set.members, members))
            return false;
        ar.Int32(set.firstVisible);
        ar.Int32(set.lastVisible);
        ar.Int32(set.maxPoints);
        ar.CountedText(set.name);
    }
    return ar.ok();
}

template <typename Archive, typename Record> bool visitFormulas(Archive& ar, Record& r, int32_t count)
{
    if (!ar.Resize(r.formulas, count))
        return false;
    for (auto& f : r.formulas) {
        ar.Int32(f.xLink);
        ar.CountedText(f.text);
        ar.Block(f.eqData);
        ar.Block(f.format);
        ar.Block(f.analysis);
        // The flags in eqData decide whether stored values follow, so they are consulted only
        // after a successful read.
        if (!ar.ok())
            return false;
        if (f.eqData.KeepsValues()) {
            int32_t values = sizeOf(f.storedValues);
            ar.Int32(values);
            if (!visitDoubles(ar, f.storedValues, values))
                return false;
        }
        ar.Block(f.viewData);
    }
    return ar.ok();
}

template <typename Archive, typename Record> bool visitFreeCurves(Archive& ar, Record& r, int32_t count)
{
    if (!ar.Resize(r.freeCurves, count))
        return false;
    for (auto& c : r.freeCurves) {
        ar.Int32(c.xLink);
        // The values are as many as the curve's X dataset has: a curve
        // without a dataset cannot be read past.
        const bool linked = c.xLink >= 0 && c.xLink < sizeOf(r.xDatasets);
        if (!ar.ok() || !linked)
            return ar.Refuse();
        // No count of values is stored with the curve. With a dataset of 5 values, a curve holding
        // 3 is written as those 3 and two zeros, and 5 are read back.
        ar.TerminatedText(c.name, GraphFreeCurveRecord::kNameBytes);
        if (!visitDoubles(ar, c.values, linked ? sizeOf(r.xDatasets[static_cast<size_t>(c.xLink)].values) : 0))
            return false;
        ar.Block(c.format);
        ar.Block(c.analysis);
        ar.Block(c.smoothing);
    }
    return ar.ok();
}

// The format and analysis records of the shown model functions of an older
// entry, each format starting with its function number; the other functions
// of the family take the layout's templates.
template <typename Archive, typename Record>
bool visitShownFormats(Archive& ar, Record& r, int32_t family, const GraphEntryLayout& layout)
{
    // The branch must be resolved at compile time: the writer's record is const, and the
    // assignments below would not compile for it. Writing in this older form is refused.
    if constexpr (!Archive::kReading) {
        return ar.Refuse();
    } else {
        // Every function gets defaults first, because the entry holds records for the shown ones
        // only. Smoothing records are not in this form at all, so those stay at the template.
        r.modelFormats.assign(static_cast<size_t>(family), layout.formatTemplate);
        for (int32_t f = 0; f < family; ++f)
            r.modelFormats[static_cast<size_t>(f)].number = f;
        r.modelAnalysis.assign(static_cast<size_t>(family), AnalysisOptionsTemplate());
        r.modelSmoothing.assign(static_cast<size_t>(family), SmoothingOptionsTemplate());
        std::vector<size_t> shown;
        for (size_t i = 0; i < r.modelFuncs.size(); ++i) {
            CURVEFORMAT format;
            ar.Block(format);
            // The number read from the entry becomes an index into the family's vectors, so it is
            // checked before use.
            if (!ar.ok() || format.number < 0 || format.number >= family)
                return ar.Refuse();
            shown.push_back(static_cast<size_t>(format.number));
            r.modelFormats[shown.back()] = format;
        }
        // The analysis records follow after all the formats, in the same order: formats for
        // functions 3 and 1 are followed by the analysis of 3, then of 1.
        for (size_t f : shown)
            ar.Block(r.modelAnalysis[f]);
        return ar.ok();
    }
}

template <typename Archive, typename Record>
bool visitEntry(Archive& ar, Record& r, int32_t timeFunctionCount, int32_t coordFunctionCount,
                const GraphEntryLayout& layout)
{
    // A word the layout lacks is passed over, and its variable keeps the value it had before.
    auto word = [&ar](auto& value, bool present) {
        if (present)
            ar.Int32(value);
    };
    word(r.windowNumber, layout.windowNumber);
    word(r.isTimeGraph, true);
    word(r.tSync, layout.leadingWords);
    word(r.xSync, layout.xSync);
    word(r.autoTimeWindow, layout.leadingWords);
    word(r.analysisSameRange, layout.leadingWords);
    word(r.analysisCloseWhenDone, layout.analysisWords);
    word(r.analysisType, layout.analysisWords);
    word(r.smoothingSameRange, layout.smoothingWords);
    word(r.smoothingCloseWhenDone, layout.smoothingWords);
    word(r.smoothingMethod, layout.smoothingWords);
    word(r.showTimeEdit, layout.showTimeEdit);
    word(r.shiftTimeWindow, layout.shiftTimeWindow);
    ar.Block(r.legendFont);
    ar.Int32(r.legendBorder);
    ar.Int32(r.legendDeleted);
    ar.CountedText(r.name);

    // These start from the record's own sizes. When reading, stored counts replace them; a count
    // the layout lacks keeps the size found in the record, which is 0 for an empty one.
    int32_t models = sizeOf(r.modelFuncs), xtCurves = sizeOf(r.xtCurves), formulas = sizeOf(r.formulas);
    int32_t freeCurves = sizeOf(r.freeCurves), freeLines = sizeOf(r.freeLines), strokes = r.StrokeCount();
    int32_t labels = sizeOf(r.labels), annotations = sizeOf(r.annotations);
    ar.Int32(r.legendPresent);
    word(models, true);
    word(xtCurves, true);
    word(formulas, layout.formulaCount);
    word(freeCurves, layout.freeCurveCount);
    word(freeLines, layout.lineCount);
    word(strokes, true);
    word(labels, true);
    word(annotations, true);
    // The straight lines are what the other strokes leave of the total; a
    // file's counts may not leave a number at all.
    const int64_t rest = int64_t{strokes} - models - xtCurves - formulas - freeCurves - freeLines;
    // With 10 strokes, of which 3 model functions, 1 fixed-value curve, 2 formulas, 1 free curve
    // and 1 free-form line, 2 straight lines remain. The sum is done in 64 bits so that large
    // counts cannot overflow; -1 makes the check below refuse the entry.
    int32_t straightLines = rest >= 0 && rest <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(rest) : -1;
    // Each count is tested on its own against all the bytes left, before anything is allocated.
    // This bounds the sizes but does not prove that all the parts fit together; later reads find
    // that out.
    if (!ar.Count(models, GRAPHRECORD::kMaxCurves, 4) ||
        !ar.Count(xtCurves, GRAPHRECORD::kMaxCurves, kMinXtCurveBytes) ||
        !ar.Count(formulas, GRAPHRECORD::kMaxCurves, kMinFormulaBytes) ||
        !ar.Count(freeCurves, std::numeric_limits<int32_t>::max(), kMinFreeCurveBytes) ||
        !ar.Count(freeLines, std::numeric_limits<int32_t>::max(), LINERECORD::kImageSize + kPairBytes) ||
        !ar.Count(labels, std::numeric_limits<int32_t>::max(), LABELRECORD::kImageSize) ||
        !ar.Count(annotations, std::numeric_limits<int32_t>::max(), kPairBytes) ||
        !ar.Count(straightLines, std::numeric_limits<int32_t>::max(), StraightLineRecord::kImageSize))
        return false;

    ar.Block(r.placement);
    word(r.clientWidth, layout.clientSize);
    word(r.clientHeight, layout.clientSize);
    if (layout.axisBlockBytes == AXISOPTIONS::kImageSize) {
        ar.Block(r.xAxis);
        ar.Block(r.yAxis);
    } else {
        // Axis blocks of another size cannot be read into AXISOPTIONS, so both are passed over and
        // the record's axes stay as they were.
        ar.Skip(2 * layout.axisBlockBytes);
    }
    ar.Int32(r.hideNewCurvesLimit);
    ar.Int32(r.showCurveIdsInLegend);
    ar.Int32(r.showIdsInEditorTitle);
    ar.Double(r.timeMultiplier);
    ar.Block(r.limits);
    if (!visitInts(ar, r.modelFuncs, models))
        return false;

    // The size of the family is not stored in the entry. The caller's numbers must match the model
    // the entry was written for, or every field after the function records would be read from the
    // wrong place.
    int32_t family = r.isTimeGraph != 0 ? timeFunctionCount : coordFunctionCount;
    if (!layout.familyFormats) {
        // The element size is 0 because the number of records here follows the shown functions,
        // not the family.
        if (!ar.Count(family, GRAPHRECORD::kMaxCurves, 0) || !visitShownFormats(ar, r, family, layout))
            return false;
    } else {
        if (!ar.Count(family, GRAPHRECORD::kMaxCurves, kModelFunctionBytes) || !ar.Resize(r.modelFormats, family) ||
            !ar.Resize(r.modelAnalysis, family) || !ar.Resize(r.modelSmoothing, family))
            return false;
        // One record of each kind per function of the model's family.
        if (sizeOf(r.modelFormats) != family || sizeOf(r.modelAnalysis) != family || sizeOf(r.modelSmoothing) != family)
            return ar.Refuse();
        // The three kinds are stored one after another, all formats first, not grouped by
        // function.
        for (auto& format : r.modelFormats)
            ar.Block(format);
        for (auto& analysis : r.modelAnalysis)
            ar.Block(analysis);
        for (auto& smoothing : r.modelSmoothing)
            ar.Block(smoothing);
    }

    if (!ar.Resize(r.annotations, annotations))
        return false;
    for (auto& a : r.annotations) {
        ar.Int32(a.kind);
        ar.Int32(a.index);
    }
    if (!visitLabels(ar, r, labels) || !ar.Resize(r.straightLines, straightLines))
        return false;
    for (auto& line : r.straightLines)
        ar.Block(line);
    if (!visitFreeLines(ar, r, freeLines))
        return false;
    // legendPresent was visited with the counts, so the reader already knows whether a legend
    // record follows.
    if (r.legendPresent != 0)
        ar.Block(r.legend);

    if (!ar.Resize(r.xtCurves, xtCurves))
        return false;
    for (auto& c : r.xtCurves) {
        ar.Block(c.curve);
        ar.Block(c.format);
        ar.Block(c.analysis);
    }
    ar.Int32(r.modelMaxPoints);
    // No count precedes these; their number is fixed by the record's container.
    for (auto& maxPoints : r.layerMaxPoints)
        ar.Int32(maxPoints);
    // The order matters: free curves need the X datasets already loaded.
    if (!visitXDatasets(ar, r) || !visitFormulas(ar, r, formulas) || !visitFreeCurves(ar, r, freeCurves))
        return false;

    // One number per formula and free curve, without a stored length: 2 formulas and 3 free curves
    // give 5.
    if (!visitInts(ar, r.curveOrder, formulas + freeCurves))
        return false;
    if (layout.orderAndTable) {
        ar.Int32(r.stackingPosition);
        ar.Block(r.tableState);
    }
    return ar.ok();
}

} // namespace

// The total that the entry stores in place of a count of straight lines. Text labels and the
// legend are not part of it, and a new kind of stroke would also have to be subtracted in
// visitEntry.
int32_t GRAPHRECORD::StrokeCount() const
{
    return sizeOf(modelFuncs) + sizeOf(xtCurves) + sizeOf(formulas) + sizeOf(freeCurves) + sizeOf(straightLines) +
        sizeOf(freeLines);
}

// Entries are written in the default layout, the one the reader without a layout argument expects.
// A false result can come after part of the entry has already gone out.
bool WriteGraphEntry(ProjectOutput& output, const GRAPHRECORD& record, int32_t timeFunctionCount,
                     int32_t coordFunctionCount)
{
    EntryWriter archive(output);
    return visitEntry(archive, record, timeFunctionCount, coordFunctionCount, GraphEntryLayout());
}

// Clears the record first, so nothing of its former content remains. After a false result it may
// be partly filled.
bool ReadGraphEntry(ProjectInput& input, int32_t timeFunctionCount, int32_t coordFunctionCount, GRAPHRECORD& record)
{
    record = GRAPHRECORD();
    return ReadGraphEntry(input, timeFunctionCount, coordFunctionCount, GraphEntryLayout(), record);
}

// Does not clear the record: fields the layout lacks keep what the caller put there, so defaults
// for an older entry can be set beforehand. The vectors should be empty, since their sizes stand
// in for counts the layout lacks.
bool ReadGraphEntry(ProjectInput& input, int32_t timeFunctionCount, int32_t coordFunctionCount,
                    const GraphEntryLayout& layout, GRAPHRECORD& record)
{
    EntryReader archive(input);
    return visitEntry(archive, record, timeFunctionCount, coordFunctionCount, layout);
}
