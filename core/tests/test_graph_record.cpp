/*
 * Tests how a GRAPHRECORD is written as one entry of a project stream and read back. fullRecord()
 * builds a graph with something in every list, entryBytes() runs it through WriteGraphEntry into
 * memory, and readEntry() feeds bytes to ReadGraphEntry and insists that none are left over. The
 * tests compare such round trips, then shorten or patch good bytes to see the reader refuse them.
 * The writer is held to the same limits, though it repairs some stale counts by itself.
 */
#include "core/GraphRecord.h"

#include "core/RecordFields.h"
#include "core/project/ProjectStreams.h"
#include "platform/RecordIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A record read from an image of made-up bytes, so that every field differs
// from its neighbours and from 0.
template <typename Record> Record patterned(uint8_t seed)
{
    // The reader takes its fields from exactly kImageSize bytes, so the pattern reaches the whole
    // record.
    std::vector<uint8_t> bytes(Record::kImageSize);
    // The cast wraps at 256. Since 7 is odd, the sequence goes through all 256 byte values before
    // it repeats: seed 3 gives 3, 10, 17 and so on, reaching 255 at i = 36 and 6 at i = 37.
    // Another seed starts elsewhere in the same cycle, so records with different seeds differ.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    platform::RecordReader reader(bytes);
    Record record;
    ReadRecord(reader, record);
    return record;
}

EqDataRecord formulaRecord(bool keepValues, bool compileError)
{
    EqDataRecord eq = patterned<EqDataRecord>(3);
    // The pattern leaves arbitrary values in these two fields, and they decide whether the
    // formula's values go into the file, so both are set explicitly.
    eq.storedValues[0] = keepValues ? 1 : 0;
    eq.errorFlag = compileError ? 1 : 0;
    return eq;
}

// Takes the label by value and returns the changed copy, so that it can be used inside an
// initializer list.
LABELRECORD withTextLength(LABELRECORD label, int32_t length)
{
    label.textLength = length;
    return label;
}

// A time graph of a model with two f(t) functions, with one of everything.
GRAPHRECORD fullRecord()
{
    GRAPHRECORD r;
    r.windowNumber = 2;
    r.isTimeGraph = 1;
    r.tSync = 1;
    r.xSync = 0;
    r.autoTimeWindow = 1;
    r.shiftTimeWindow = 1;
    r.analysisSameRange = 1;
    r.analysisCloseWhenDone = 1;
    r.analysisType = 3;
    r.smoothingSameRange = 1;
    r.smoothingMethod = 2;
    r.showTimeEdit = 1;
    r.legendFont = patterned<LegendFontRecord>(4);
    r.legendBorder = 1;
    r.name = "Currents 2";
    r.legendPresent = 1;
    r.placement = patterned<WINDOWPLACEMENT>(5);
    r.clientWidth = 590;
    r.clientHeight = 370;
    r.xAxis = patterned<AXISOPTIONS>(1);
    r.yAxis = patterned<AXISOPTIONS>(2);
    r.hideNewCurvesLimit = -6;
    r.showCurveIdsInLegend = 1;
    r.timeMultiplier = 1e6;
    r.limits.xMin = -1;
    r.limits.xMax = 5;
    r.limits.yMin = 1e-3;
    r.limits.yMax = 2e3;
    r.limits.logYLimits[0] = -3;
    r.limits.logYLimits[1] = 3.3;
    r.limits.currentTime = 2.5;
    r.limits.currentTimeIndex = 7;
    r.limits.layerXWindow[10][0] = 3;
    r.limits.layerXWindow[10][1] = 9;
    r.limits.logAbsY = 1;
    // One model function is shown, but the formats, analysis and smoothing records below cover
    // both functions of the family. Their counts must equal the number of functions given to the
    // writer, or it refuses the record.
    r.modelFuncs = {1};
    r.modelFormats = {patterned<CURVEFORMAT>(10), patterned<CURVEFORMAT>(11)};
    r.modelAnalysis = {patterned<ANALYSISOPTIONS>(12), patterned<ANALYSISOPTIONS>(13)};
    r.modelSmoothing = {patterned<SMOOTHINGOPTIONS>(14), patterned<SMOOTHINGOPTIONS>(15)};
    r.annotations = {{3, 0}, {0, 0}, {1, 0}, {2, 0}};
    r.labels = {withTextLength(patterned<LABELRECORD>(20), 5)};
    r.labelTexts = {"t / s"};
    r.straightLines = {patterned<StraightLineRecord>(21)};
    GraphFreeLineRecord line;
    line.record = patterned<LINERECORD>(22);
    // Two segments join three vertices, which is six coordinates, and ten outline points take
    // twenty. The counts and the vectors have to agree for the line to read back unchanged.
    line.record.segments = 2;
    line.record.outlinePoints = 10;
    line.vertices = {0, 0, 10, 5, 20, 0};
    line.outline.assign(20, 4);
    r.freeLines = {line};
    r.legend = patterned<LegendRecord>(23);
    r.modelMaxPoints = 501;
    r.layerMaxPoints.fill(-1);
    // X1 has three values and X2 has none. The free curves below link to them by index and carry
    // as many values as their dataset: three for "measured" and none for "empty set".
    r.xDatasets = {{{0, 1, 2}, {-1, 0}, 0, 2, -1, "X1"}, {{}, {}, -1, -1, 100, "X2"}};
    r.xtCurves = {{patterned<XTDATA>(30), patterned<CURVEFORMAT>(31), patterned<ANALYSISOPTIONS>(32)}};
    r.formulas = {{0,
                   "F1 = sin(X)",
                   formulaRecord(true, false),
                   patterned<CURVEFORMAT>(40),
                   patterned<ANALYSISOPTIONS>(41),
                   {0.5, 0.25, 0.125},
                   patterned<PRGVIEWDATA>(42)},
                  {~0,
                   "F2 = 2*X",
                   formulaRecord(false, false),
                   patterned<CURVEFORMAT>(43),
                   patterned<ANALYSISOPTIONS>(44),
                   {},
                   patterned<PRGVIEWDATA>(45)}};
    r.freeCurves = {{0,
                     "measured",
                     {1, 2, 3},
                     patterned<CURVEFORMAT>(50),
                     patterned<ANALYSISOPTIONS>(51),
                     patterned<SMOOTHINGOPTIONS>(52)},
                    {1,
                     "empty set",
                     {},
                     patterned<CURVEFORMAT>(53),
                     patterned<ANALYSISOPTIONS>(54),
                     patterned<SMOOTHINGOPTIONS>(55)}};
    r.curveOrder = {2, 0, 3, 1};
    r.stackingPosition = 1;
    r.tableState = patterned<WKSDATA>(60);
    return r;
}

// The entry of a record written for a model whose family is the record's.
std::vector<uint8_t> entryBytes(const GRAPHRECORD& record)
{
    VectorSink sink;
    ProjectOutput output(sink);
    // The same number is passed for both kinds of function, so the helper serves time graphs and
    // the others alike. fullRecord() is a time graph and reads back with 2 and 3, so the second
    // count does not matter to it.
    const auto family = static_cast<int32_t>(record.modelFormats.size());
    // EXPECT is used because ASSERT returns without a value, which a function returning a vector
    // does not allow.
    EXPECT_TRUE(WriteGraphEntry(output, record, family, family));
    // The bytes are taken from the sink, so output still held back by ProjectOutput has to be
    // pushed out first.
    EXPECT_TRUE(output.Flush());
    return sink.bytes();
}

// Whether `bytes` hold one entry, read into `record`, and no more.
bool readEntry(const std::vector<uint8_t>& bytes, GRAPHRECORD& record, int32_t timeFunctions = 2,
               int32_t coordFunctions = 3)
{
    MemorySource source(bytes.data(), bytes.size());
    ProjectInput input(source);
    // The check for remaining bytes catches a reader that stops early, which would misplace
    // whatever follows the entry in a stream.
    return ReadGraphEntry(input, timeFunctions, coordFunctions, record) && input.remaining() == 0;
}

TEST(GraphRecord, AnEntryReadsBackAsTheRecordItWasWrittenFrom)
{
    const GRAPHRECORD record = fullRecord();
    const std::vector<uint8_t> bytes = entryBytes(record);
    GRAPHRECORD back;
    ASSERT_TRUE(readEntry(bytes, back));
    // Compared as images: the made-up doubles may be NaNs, which never compare equal.
    EXPECT_EQ(entryBytes(back), bytes);
    EXPECT_EQ(back.name, record.name);
    EXPECT_EQ(back.labelTexts, record.labelTexts);
    EXPECT_EQ(back.freeLines[0].vertices, record.freeLines[0].vertices);
    EXPECT_EQ(back.xDatasets, record.xDatasets);
    EXPECT_EQ(back.formulas[0].storedValues, record.formulas[0].storedValues);
    EXPECT_EQ(back.freeCurves[0].values, record.freeCurves[0].values);
    EXPECT_EQ(back.curveOrder, record.curveOrder);
    // The terms follow fullRecord(): one shown model function, one x-t curve, two formulas, two
    // free curves, one free line and one straight line, 8 in all.
    EXPECT_EQ(back.StrokeCount(), 1 + 1 + 2 + 2 + 1 + 1);
}

TEST(GraphRecord, AnEmptyGraphWritesOnlyTheCountsOfWhatItLacks)
{
    GRAPHRECORD record;
    record.name = "Graph1";
    record.isTimeGraph = 0;
    record.xAxis.multiplier = 1; // a double that compares equal to itself
    const std::vector<uint8_t> bytes = entryBytes(record);
    // Fixed part 2054 bytes with a six-letter name, then no functions of a
    // model without f(x,t) functions, the largest numbers of points (48), the
    // X dataset count, the stacking position and the data table state.
    ASSERT_EQ(bytes.size(), 2054u + 48 + 4 + 4 + 60);
    platform::RecordReader reader(bytes);
    // The length of the name is a 32-bit word at 280 and the letters follow at 284 without
    // padding, so everything behind them shifts with the length of the name.
    reader.seek(280);
    int32_t length = 0;
    reader.readInt32(length);
    std::string name;
    reader.readFixedText(name, 6);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(name, "Graph1");
    GRAPHRECORD back;
    // The graph is no time graph, so the second count applies; it is 0 because the record has no
    // model formats.
    ASSERT_TRUE(readEntry(bytes, back, 2, 0));
    // The records can be compared directly here, since no made-up bytes that might form a NaN went
    // into them.
    EXPECT_EQ(back, record);
}

TEST(GraphRecord, AFormulaKeepsItsValuesInTheFileOnlyWhenAskedAndCompiled)
{
    GRAPHRECORD record = fullRecord();
    const size_t withValues = entryBytes(record).size();
    record.formulas[0].eqData = formulaRecord(true, true); // a compile error
    const std::vector<uint8_t> bytes = entryBytes(record);
    // The difference is the 4-byte count and three doubles, 28 bytes in all. The vector in the
    // record still holds its three values; the error flag alone keeps them out of the file.
    EXPECT_EQ(bytes.size(), withValues - 4 - 3 * 8);
    GRAPHRECORD back;
    ASSERT_TRUE(readEntry(bytes, back));
    EXPECT_TRUE(back.formulas[0].storedValues.empty());
}

TEST(GraphRecord, TheWriterKeepsCountsAndTextsConsistentWithWhatFollows)
{
    // Each edit below puts a count or text at odds with the data beside it. The writer derives
    // what it stores from the data, so the entry stays readable.
    GRAPHRECORD record = fullRecord();
    record.labels[0].textLength = 9999;       // a stale text length
    // The right number comes from the vertices: six coordinates are three points, hence two
    // segments.
    record.freeLines[0].record.segments = -5; // stale counts
    // The curve links to X1 with its three values, so the missing two are filled with zeros and
    // {1} reads back as {1, 0, 0}.
    record.freeCurves[0].values = {1};        // fewer values than X1 has
    // The explicit length of 8 is needed, since a string built from the bare literal would end at
    // the inner zero. The writer cuts the name there.
    record.freeCurves[0].name = std::string("cut\0here", 8);
    record.curveOrder = {0}; // fewer entries than curves
    GRAPHRECORD back;
    ASSERT_TRUE(readEntry(entryBytes(record), back));
    EXPECT_EQ(back.labels[0].textLength, 5);
    EXPECT_EQ(back.labelTexts[0], "t / s");
    EXPECT_EQ(back.freeLines[0].record.segments, 2);
    EXPECT_EQ(back.freeLines[0].vertices, record.freeLines[0].vertices);
    EXPECT_EQ(back.freeCurves[0].values, (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(back.freeCurves[0].name, "cut");
    EXPECT_EQ(back.curveOrder, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(GraphRecord, AnyTruncatedEntryIsRefused)
{
    const std::vector<uint8_t> bytes = entryBytes(fullRecord());
    // Every shorter length is tried, from no bytes to one byte too few, so the cut falls inside
    // each field once. A cut that went unnoticed would leave part of the record unread.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        GRAPHRECORD record;
        ASSERT_FALSE(readEntry(cut, record)) << "cut at " << size;
    }
}

// Offsets of the counts in an entry whose name is "Currents 2".
constexpr size_t kCounts = 294;
// The words lie one after another from kCounts in this order. The base is 280 for the length of
// the name, plus 4 for that word and 10 for the letters of "Currents 2", which gives 294. Formulas
// is 3, so its count is at 294 + 12 = 306. Another name in fullRecord() moves the base.
enum CountWord { LegendPresent, Models, XtCurves, Formulas, FreeCurves, FreeLines, Strokes, Labels, Annotations };

TEST(GraphRecord, CountsBeyondTheirCapacityOrTheBytesLeftAreRefused)
{
    const std::vector<uint8_t> good = entryBytes(fullRecord());
    // Each case replaces one 32-bit word. The extreme values aim at the arithmetic between counts:
    // taking the curves from INT32_MIN strokes, or adding to INT32_MAX free curves, would overflow
    // 32 bits, so the reader has to refuse them without relying on such a sum. Three strokes are
    // too few because the graph already has six curves.
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    } cases[] = {
        {"negative model function count", kCounts + 4 * Models, -1},
        {"2001 model functions", kCounts + 4 * Models, 2001},
        {"2001 formulas", kCounts + 4 * Formulas, 2001},
        {"a million free curves", kCounts + 4 * FreeCurves, 1000000},
        {"strokes fewer than the curves", kCounts + 4 * Strokes, 3},
        {"strokes beyond what 32 bits hold less the curves", kCounts + 4 * Strokes, INT32_MIN},
        {"free curves beyond what the strokes leave", kCounts + 4 * FreeCurves, INT32_MAX},
        {"negative annotation count", kCounts + 4 * Annotations, -2},
        {"name longer than the entry", 280, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps one patch from hiding the effect of the next.
        std::vector<uint8_t> bytes = good;
        platform::RecordWriter patch;
        patch.writeInt32(c.value);
        std::copy(patch.bytes().begin(), patch.bytes().end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        GRAPHRECORD record;
        EXPECT_FALSE(readEntry(bytes, record));
    }
    GRAPHRECORD record;
    // The bytes are intact this time; the refusal comes from the number of functions passed in.
    EXPECT_FALSE(readEntry(good, record, 2001, 3)) << "a model family beyond 2000 functions";
}

TEST(GraphRecord, AFreeCurveOutsideTheXDatasetsIsRefused)
{
    std::vector<uint8_t> bytes = entryBytes(fullRecord());
    // The second free curve's link, just before its name, to a third X dataset.
    const std::string name = "empty set";
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    // The write below steps back from the match, so the search has to have succeeded. It changes
    // the low byte of the link from 1 to 2, while the two datasets have the indices 0 and 1.
    ASSERT_NE(at, bytes.end());
    *(at - 4) = 2;
    GRAPHRECORD back;
    EXPECT_FALSE(readEntry(bytes, back));
}

// What the reader refuses the writer refuses too, so that every entry it
// writes reads back.
TEST(GraphRecord, TheWriterRefusesARecordThatWouldNotReadBack)
{
    // The edit breaks the record itself, whereas timeFunctions can contradict an intact one: 3
    // functions do not fit the two formats of fullRecord().
    struct Case {
        const char* what;
        std::function<void(GRAPHRECORD&)> edit;
        int32_t timeFunctions;
    } cases[] = {
        {"a free curve outside the X datasets", [](GRAPHRECORD& r) { r.freeCurves[1].xLink = 2; }, 2},
        {"formats of another model's family", [](GRAPHRECORD&) {}, 3},
        {"an analysis record missing", [](GRAPHRECORD& r) { r.modelAnalysis.pop_back(); }, 2},
        {"2001 shown model functions", [](GRAPHRECORD& r) { r.modelFuncs.assign(2001, 0); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GRAPHRECORD record = fullRecord();
        c.edit(record);
        VectorSink sink;
        ProjectOutput output(sink);
        EXPECT_FALSE(WriteGraphEntry(output, record, c.timeFunctions, 3));
        // The reason is checked too, so that a refusal for what the record contains is told apart
        // from other failures of the output.
        EXPECT_EQ(output.failure(), ProjectOutput::Failure::Unreadable);
    }
}

} // namespace
