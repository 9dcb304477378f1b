/*
 * Tests the project file format in memory: images are written to byte vectors, read back and
 * compared, both as structures and byte for byte. Read and Write wrap the reader and the writer,
 * so that most tests only build or damage bytes and look at the resulting problem code. Valid
 * input comes from two sides, the rich project laid out by the writer and the hand-made file built
 * without it. Damage is done at known offsets, either marks recorded by the hand-made file or
 * fixed places in the header. The last tests compare the fixtures on disk and count progress
 * reports.
 */
#include "core/project/ProjectFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "core/testing/ProjectFixtures.h"

namespace {

using namespace project_fixtures;

// What one read gave. After a problem the image and data hold whatever was filled in before it, so
// tests check the problem first.
struct ReadResult {
    ProjectFileProblem problem = ProjectFileProblem::None;
    ProjectImage image;
    MemoryModelData data;
};

// Reads a whole file from memory. The openDifferent flag is the answer given if the reader asks
// whether to open a file of a different version; the default agrees.
ReadResult Read(const std::vector<uint8_t>& bytes, bool openDifferent = true,
                const ProjectReadContext& context = BuiltInReadContext())
{
    ReadResult result;
    MemorySource source(bytes.data(), bytes.size());
    result.problem = ReadProjectFile(source, context, result.image, result.data,
                                     [openDifferent](const ProjectOpening&) { return openDifferent; });
    return result;
}

// Writes the image and returns the bytes that reached the sink. A result other than the expected
// one is a non-fatal failure, so the calling test goes on with whatever was written.
std::vector<uint8_t> Write(const ProjectImage& image, const ModelDataSource& data,
                           ProjectWriteProblem expected = ProjectWriteProblem::None)
{
    VectorSink sink;
    EXPECT_EQ(WriteProjectFile(sink, image, data), expected);
    return sink.bytes();
}

// The hand-made file of the current version.
struct MinimalFile : HandMadeFile {
    MinimalFile()
        : HandMadeFile(CurrentWriter())
    {
    }
};

// Equal structures alone would miss a field that neither side compares, and equal bytes alone
// would miss one that the writer drops, so both are checked.
TEST(ProjectFile, RichProjectRoundTripsByteForByte)
{
    const ProjectImage image = RichProject();
    const MemoryModelData data = OneLayerModelData(3);
    const std::vector<uint8_t> bytes = Write(image, data);
    ASSERT_FALSE(bytes.empty());
    const ReadResult read = Read(bytes);
    ASSERT_EQ(read.problem, ProjectFileProblem::None);
    EXPECT_EQ(read.image, image);
    EXPECT_EQ(read.data, data);
    EXPECT_EQ(Write(read.image, read.data), bytes);
}

// The check pass of a file to open: the whole file is read and checked, the
// model data only passed over.
TEST(ProjectFile, CheckPassReadsEverythingButKeepsNoModelData)
{
    const std::vector<uint8_t> bytes = Write(RichProject(), OneLayerModelData(3));
    MemorySource source(bytes.data(), bytes.size());
    ProjectFileReader reader(source, BuiltInReadContext());
    ASSERT_EQ(reader.Open().problem, ProjectFileProblem::None);
    ProjectImage image;
    // The base consumer is used as it is and stores nothing. The reader still has to walk the
    // section to reach what follows it.
    ModelDataConsumer passOver;
    ASSERT_EQ(reader.ReadBody(image, passOver), ProjectFileProblem::None);
    EXPECT_EQ(image, RichProject());
    // The load pass reads the model data section alone.
    MemoryModelData data;
    // The offset and the layout are taken from the reader after ReadBody has succeeded, and the
    // same source is then read a second time from that offset.
    ASSERT_EQ(ReadModelDataAt(source, reader.modelDataOffset(), reader.modelDataLayout(), data),
              ProjectFileProblem::None);
    EXPECT_EQ(data, OneLayerModelData(3));
}

// The bytes are not made by the writer, so a mistake that reader and writer share, which a round
// trip would hide, shows up here as a wrong field.
TEST(ProjectFile, HandMadeFileReadsIntoItsFieldsAndWritesBackTheSameBytes)
{
    const MinimalFile file;
    const ReadResult read = Read(file.f.b);
    ASSERT_EQ(read.problem, ProjectFileProblem::None);
    const ProjectImage& p = read.image;
    EXPECT_EQ(p.header.writer, CurrentWriter());
    EXPECT_EQ(p.header.modelName, "");
    EXPECT_EQ(p.referenceSize, (ReferenceSize{1280, 720}));
    ASSERT_EQ(p.globalParameters.size(), 1u);
    EXPECT_EQ(p.globalParameters[0].value, 2.5);
    EXPECT_EQ(p.modelState.editorCalled, 1);
    EXPECT_EQ(p.additionalTimes.times, std::vector<double>{7.5});
    ASSERT_EQ(p.subroutines.size(), 1u);
    EXPECT_EQ(p.subroutines[0].code, "Sub1 = 2");
    EXPECT_EQ(p.subroutines[0].formalList, "x");
    EXPECT_EQ(p.programming.reserved, (std::array<int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(p.titles.numberFormats[1], "%.4g");
    EXPECT_EQ(p.defaults.infoFontSize, 12);
    EXPECT_EQ(p.defaults.curveIdOptions, (std::array<int32_t, 3>{1, 0, 1}));
    EXPECT_EQ(p.timeBar.autoCheck, 1);
    EXPECT_EQ(p.textExchange.delimiters[3], "\t");
    EXPECT_EQ(p.fitting.globalParameters.size(), 1u);
    EXPECT_EQ(p.fitting.options.values[9], 9.0);
    EXPECT_EQ(p.timeLimits.displayMax, 4.5);
    EXPECT_EQ(p.infoWindow.orderCounter, -1);
    EXPECT_EQ(p.infoWindow.text, "kept text");
    EXPECT_EQ(p.closing.computeTime, 3.5);
    // Writing back must also reproduce values with no apparent use, such as the reserved numbers
    // 7, 8 and 9.
    EXPECT_EQ(Write(p, read.data), file.f.b);
}

TEST(ProjectFile, EveryTruncationIsRefusedAsIncorrectFormat)
{
    const std::vector<uint8_t> minimal = MinimalFile().f.b;
    const std::vector<uint8_t> rich = Write(RichProject(), OneLayerModelData(2));
    for (const auto* bytes : {&minimal, &rich}) {
        // The minimal file is cut at every length, the rich one at every 61st: 1, 62, 123 and so
        // on. The lengths start at 1 because a file of no bytes is reported as Empty instead.
        const size_t step = bytes == &minimal ? 1 : 61;
        for (size_t n = 1; n < bytes->size(); n += step) {
            const std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + static_cast<ptrdiff_t>(n));
            const ProjectFileProblem problem = Read(cut).problem;
            // The signature line cut short is not the signature.
            EXPECT_TRUE(problem == ProjectFileProblem::IncorrectFormat ||
                        (n < 20 && problem == ProjectFileProblem::Foreign))
                << n << " of " << bytes->size();
        }
    }
}

// Counts that are negative, too large or at odds with the bytes that follow must be refused, not
// used as a size for allocating or reading.
TEST(ProjectFile, BadCountsAreRefusedAsIncorrectFormat)
{
    struct Case {
        Mark mark;
        int32_t value;
    };
    const Case cases[] = {
        {Mark::Libraries, -1},   {Mark::Libraries, INT32_MAX}, {Mark::Parameters, 5001},      {Mark::Parameters, -7},
        {Mark::Subroutines, -1}, {Mark::Subroutines, 1 << 20}, {Mark::Arrays, 8192},          {Mark::Arrays, 1},
        {Mark::Graphs, 1},       {Mark::Graphs, -1},           {Mark::FitFunctions, 1 << 30}, {Mark::Times, 1},
        {Mark::Times, -1},       {Mark::PluginState, -1},      {Mark::PluginState, 1 << 30},  {Mark::InfoText, 1 << 30},
        {Mark::InfoText, -2},
    };
    const MinimalFile file;
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = file.f.b;
        // Four bytes are overwritten in place, so the file keeps its length and every later
        // section its offset. The value is the only thing wrong with it.
        std::memcpy(bad.data() + file.marks.at(c.mark), &c.value, 4);
        EXPECT_EQ(Read(bad).problem, ProjectFileProblem::IncorrectFormat)
            << static_cast<int>(c.mark) << ": " << c.value;
    }
}

TEST(ProjectFile, ParameterBlockCountMustBeADecimalThatFits)
{
    const MinimalFile file;
    const size_t at = file.marks.at(Mark::BlockLine);
    // The forms +0 and 00 have the value 0 but are refused as well: once read as a number, their
    // spelling would be lost and the file could not be written back to the same bytes. The last
    // line does not fit an int32, whose largest value is 2147483647.
    for (const char* line : {"x\n", "-1\n", "+0\n", "00\n", "99999\n", "12345678901\n"}) {
        std::vector<uint8_t> bad(file.f.b.begin(), file.f.b.begin() + static_cast<ptrdiff_t>(at));
        bad.insert(bad.end(), line, line + std::strlen(line));
        // The block line of the hand-made file is two bytes long, a digit and the newline; at + 2
        // continues right behind it.
        bad.insert(bad.end(), file.f.b.begin() + static_cast<ptrdiff_t>(at + 2), file.f.b.end());
        EXPECT_EQ(Read(bad).problem, ProjectFileProblem::IncorrectFormat) << line;
    }
}

// Another writer stores a project without a model as a parameter block of
// no records: "2\n" and an int16 0.
TEST(ProjectFile, AParameterBlockWithoutRecordsIsAProjectWithoutAModel)
{
    const MinimalFile file;
    const size_t at = file.marks.at(Mark::BlockLine);
    std::vector<uint8_t> bytes(file.f.b.begin(), file.f.b.begin() + static_cast<ptrdiff_t>(at));
    // The line counts the bytes of the block, not its records: 2 stands for the two bytes of the
    // int16, which itself says that there are no records.
    bytes.insert(bytes.end(), {'2', '\n', 0, 0});
    bytes.insert(bytes.end(), file.f.b.begin() + static_cast<ptrdiff_t>(at + 2), file.f.b.end());
    const ReadResult read = Read(bytes);
    ASSERT_EQ(read.problem, ProjectFileProblem::None);
    // The block is kept as its raw bytes and not turned into an empty one, otherwise the write
    // below would give a different count line.
    EXPECT_EQ(read.image.parameterBlock, (std::vector<uint8_t>{0, 0}));
    ModelDataLayout layout;
    ASSERT_TRUE(ModelDataLayoutOf(read.image, layout));
    EXPECT_TRUE(layout.records.empty());
    EXPECT_EQ(Write(read.image, read.data), bytes);
}

// Goes through the answers that depend on the header: no bytes, signature, newer version,
// different version. The body is the same valid one throughout, so the header alone decides.
TEST(ProjectFile, SignatureAndVersionDecideBeforeTheBody)
{
    std::vector<uint8_t> bytes = MinimalFile().f.b;
    EXPECT_EQ(Read({}).problem, ProjectFileProblem::Empty);

    std::vector<uint8_t> upper = bytes;
    // The signature is compared without regard to case. The 19 letters and spaces are replaced and
    // the newline at offset 19 stays.
    std::memcpy(upper.data(), "CREATED BY CURVIDOR", 19);
    EXPECT_EQ(Read(upper).problem, ProjectFileProblem::None);

    std::vector<uint8_t> foreign = bytes;
    foreign[0] = 'X';
    EXPECT_EQ(Read(foreign).problem, ProjectFileProblem::Foreign);

    // Writer 1.22.0.0 asking for 1.22.0.0: newer than this program.
    std::vector<uint8_t> newer = bytes;
    // The version numbers start behind the 20 bytes of the signature line. They are four int32, 16
    // bytes, and the second set of four starts 24 bytes after the first, at offset 44.
    const size_t writerAt = 20;
    const int32_t v122[] = {1, 22, 0, 0};
    std::memcpy(newer.data() + writerAt, v122, 16);
    std::memcpy(newer.data() + writerAt + 24, v122, 16);
    EXPECT_EQ(Read(newer).problem, ProjectFileProblem::Newer);

    // Writer 1.21.4.5: the user is asked.
    std::vector<uint8_t> different = bytes;
    const int32_t fourth = 5;
    // The fourth number of each set is 12 bytes into it: offset 32 for the first set and 56 for
    // the second, which is writerAt + 36.
    std::memcpy(different.data() + writerAt + 12, &fourth, 4);
    std::memcpy(different.data() + writerAt + 36, &fourth, 4);
    // The same bytes are read twice; only the answer to the question differs, and a refusal is
    // reported as NotOpened, not as a format problem.
    EXPECT_EQ(Read(different, false).problem, ProjectFileProblem::NotOpened);
    EXPECT_EQ(Read(different, true).problem, ProjectFileProblem::None);
}

TEST(ProjectFile, MessagesNameTheFileAndTheVersions)
{
    ProjectOpening opening;
    opening.writer.version = {1, 22, 0, 0};
    const VersionNumbers program = {1, 21, 4, 4};
    // This message uses the path alone; the one for a newer file also joins both sets of four
    // numbers with dots.
    EXPECT_EQ(ProjectFileMessage(ProjectFileProblem::IncorrectFormat, "/p/a.kpf", opening, program),
              "File \"/p/a.kpf\" has incorrect format. This file can not be opened.");
    EXPECT_EQ(ProjectFileMessage(ProjectFileProblem::Newer, "a.kpf", opening, program),
              "File \"a.kpf\" was created with a newer version of Curvidor (v. 1.22.0.0). Current Curvidor version "
              "number is 1.21.4.4. This file can not be opened.");
}

// Each case spoils one thing in an otherwise writable project, so the refusal can only come from
// that change.
TEST(ProjectFile, WriterRefusesWhatWouldNotReadBack)
{
    const MemoryModelData data = OneLayerModelData(1);
    ProjectImage oldWriter = RichProject();
    // Only the build date is changed; the version numbers stay those of the rich project, and the
    // writer must still refuse.
    oldWriter.header.writer.buildDate = 20131227;
    Write(oldWriter, data, ProjectWriteProblem::Unwritable);

    ProjectImage longLine = RichProject();
    // At 199 characters the title is one too long.
    longLine.titles.timeAxisTitle.assign(199, 't'); // the reader's buffer takes 198 characters
    Write(longLine, data, ProjectWriteProblem::Unwritable);

    ProjectImage family = RichProject();
    family.graphs[0].modelFormats.pop_back(); // the model has three f(t) functions
    Write(family, data, ProjectWriteProblem::Unwritable);

    ProjectImage fitted = RichProject();
    fitted.fitting.functions[0].locals.pop_back(); // the formula has two locals
    Write(fitted, data, ProjectWriteProblem::Unwritable);

    MemoryModelData missing = data;
    // The layout in the copy still announces this array, so the writer finds a gap where it
    // expects values.
    missing.arrays.erase({0, 0, 1});
    Write(RichProject(), missing, ProjectWriteProblem::Unwritable);
}

// The fixtures on disk, which seed the fuzz target and kpfdump's runs, are
// the files the hand-made builders and the writer make.
TEST(ProjectFile, FixturesOnDiskAreTheBuiltFiles)
{
    const std::pair<const char*, std::vector<uint8_t>> fixtures[] = {
        {"rich-1.21.kpf", Write(RichProject(), OneLayerModelData(3))},
        {"minimal-1.21.kpf", HandMadeFile(CurrentWriter()).f.b},
        {"old-0.90.kpf", HandMadeFile({{0, 90, 3, 0}, 0, 0}).f.b},
        {"old-0.92.kpf", HandMadeFile({{0, 92, 1, 0}, 0, 0}).f.b},
        {"old-1.16.kpf", HandMadeFile({{1, 16, 3, 3}, 20120101, 2}).f.b},
        {"old-1.17.kpf", HandMadeFile({{1, 17, 3, 3}, 20120301, 0}).f.b},
        {"old-1.20.kpf", HandMadeFile({{1, 20, 4, 4}, 20131106, 1}).f.b},
        {"old-1.21-20131227.kpf", HandMadeFile({{1, 21, 4, 4}, 20131227, 1}).f.b},
    };
    for (const auto& [name, bytes] : fixtures) {
        const std::string path = std::string(CURVIDOR_PROJECT_FIXTURES) + "/" + name;
        // A fixture that can not be opened reads as an empty vector and so fails the comparison
        // under its name. After a change to the builders or the writer, the files on disk have to
        // be renewed too.
        std::ifstream file(path, std::ios::binary);
        const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_EQ(onDisk, bytes) << name;
    }
}

// A graph whose X dataset holds 3 MiB of values, before three stored times of
// model data: reading and writing its entry is heard stretch by stretch, not
// only at the stored times, and a stop there ends the step.
TEST(ProjectFile, ALargeGraphEntryIsHeardAsItIsReadOrWrittenAndAStopThereEndsTheStep)
{
    ProjectImage image = RichProject();
    // 3 MiB in doubles of 8 bytes are 393216 values.
    image.graphs[0].xDatasets[0].values.assign(3 * (size_t{1} << 20) / sizeof(double), 0.5);
    const MemoryModelData data = OneLayerModelData(3);
    const std::vector<uint8_t> bytes = Write(image, data);

    // Where the model data begin, and the reports heard before (within the
    // graph entries); a report may stop the step at `stopAt`.
    struct Heard {
        int reports = 0;
        int beforeModelData = 0;
        // With 0 the step is never stopped, since the count has already been raised to at least 1
        // when it is compared.
        int stopAt = 0;
    };
    auto readHeard = [&](Heard& heard, uint64_t& modelDataOffset) {
        // Notes the moment the model data begin, which divides the reports into those of the graph
        // entries and those after them.
        struct Consumer : ModelDataConsumer {
            bool begun = false;
            void BeginModelData(const ModelDataLayout&, int32_t) override { begun = true; }
        } consumer;
        MemorySource source(bytes.data(), bytes.size());
        ProjectFileReader reader(source, BuiltInReadContext());
        // A fatal ASSERT can not be used here, because the lambda returns a value.
        EXPECT_EQ(reader.Open().problem, ProjectFileProblem::None);
        ProjectImage read;
        const ProjectFileProblem problem = reader.ReadBody(read, consumer, [&](auto, auto) {
            heard.beforeModelData += consumer.begun ? 0 : 1;
            // Returning false asks the reader to stop, which happens at the report numbered stopAt
            // and at no other.
            return ++heard.reports != heard.stopAt;
        });
        modelDataOffset = reader.modelDataOffset();
        return problem;
    };
    uint64_t modelDataOffset = 0;
    Heard read;
    ASSERT_EQ(readHeard(read, modelDataOffset), ProjectFileProblem::None);
    // Three reports for 3 MiB mean at least one for each MiB on average.
    EXPECT_GE(read.beforeModelData, 3) << "the entry is heard as it is read";
    EXPECT_GE(read.reports, read.beforeModelData + 3) << "and each stored time";

    int writeReports = 0;
    VectorSink sink;
    ASSERT_EQ(WriteProjectFile(sink, image, data,
                               [&](auto done, auto total) {
                                   EXPECT_LE(done, total);
                                   // Counts the report and goes on: the raised count is above 0
                                   // every time.
                                   return ++writeReports > 0;
                               }),
              ProjectWriteProblem::None);
    // Listening to the progress must not change what is written; the bytes were made above without
    // a callback.
    EXPECT_EQ(sink.bytes(), bytes);
    EXPECT_GE(writeReports, 3 + 3) << "the entry is heard as it is written, beside each stored time";

    // A stop in the midst of the entry.
    Heard stoppedRead{0, 0, 2};
    // A variable of its own, so that modelDataOffset keeps the value from the complete read for
    // the last check.
    uint64_t notReached = 0;
    EXPECT_EQ(readHeard(stoppedRead, notReached), ProjectFileProblem::Stopped);
    // Exactly two reports: none may follow the one that asked to stop.
    EXPECT_EQ(stoppedRead.reports, 2);
    VectorSink stoppedSink;
    // The count still holds the reports of the complete write and has to start again for the stop
    // to come at the second.
    writeReports = 0;
    EXPECT_EQ(WriteProjectFile(stoppedSink, image, data, [&](auto, auto) { return ++writeReports != 2; }),
              ProjectWriteProblem::Stopped);
    EXPECT_EQ(writeReports, 2);
    // The sink keeps what was written before the stop, and that must end short of the place where
    // the model data would begin.
    EXPECT_LT(stoppedSink.bytes().size(), modelDataOffset);
}

} // namespace
