/*
 * Reads files composed by HandMadeFile for a range of writer versions and checks the image
 * ReadProjectFile makes of them. A value the version stored comes from the file; one it lacked
 * comes from the read context, the project's defaults or a fixed value. The contexts carry values
 * unlike the stored ones, so a result shows its origin. The first test also writes each image in
 * the current form and reads it back, which may change nothing but the header.
 */
#include "core/project/ProjectFile.h"

#include <gtest/gtest.h>

#include "core/testing/ProjectFixtures.h"

namespace {

using namespace project_fixtures;

// Accepts every opening and expects a read without a problem. That expectation does not end the
// calling test, which gets the image in whatever state the read left it; the model data is
// dropped.
ProjectImage ReadImage(const std::vector<uint8_t>& bytes, const ProjectReadContext& context)
{
    MemorySource source(bytes.data(), bytes.size());
    ProjectImage image;
    MemoryModelData data;
    EXPECT_EQ(ReadProjectFile(source, context, image, data, [](const ProjectOpening&) { return true; }),
              ProjectFileProblem::None);
    return image;
}

// Writes an image read from an older file as a current one and reads it again.
ProjectImage AsCurrent(ProjectImage image, const ProjectReadContext& context)
{
    image.header.writer = CurrentWriter();
    image.header.requiredVersion = CurrentWriter().version;
    MemoryModelData data;
    // The store needs the layout that belongs to this image. No times are added, so the file is
    // written without computed data.
    EXPECT_TRUE(ModelDataLayoutOf(image, data.layout));
    VectorSink sink;
    EXPECT_EQ(WriteProjectFile(sink, image, data), ProjectWriteProblem::None);
    return ReadImage(sink.bytes(), context);
}

TEST(ProjectOldFiles, OlderVersionsBecomeTheCurrentImage)
{
    ProjectReadContext context = BuiltInReadContext();
    context.referenceSize = {1024, 700};
    context.project.infoFontSize = 77;
    context.timeLimitOptions[5] = 55;
    context.textExchange.delimiters = {"a", "b", "c", "d"};
    context.project.importOptions.fontSize = 9; // the defaults of program windows
    context.project.importOptions.statusBar = 5;
    struct Case {
        ProjectFileWriter writer;
        const char* modelName;
        int32_t buildDate; // as the image holds it: from the header or the body
        bool libraries;    // global parameters, additional times, fitting
        bool subroutine;
        bool timeIncrements;
    };
    const Case cases[] = {
        {{{0, 90, 3, 0}, 0, 0}, "Charge carrier kinetics", 0, false, false, true},
        {{{0, 92, 1, 0}, 0, 0}, "Charge carrier kinetics", 0, false, false, false},
        {{{0, 99, 3, 0}, 0, 0}, "", 0, true, false, true}, // a name line of its own
        {{{1, 16, 3, 3}, 20120101, 2}, "", 20120101, true, false, true},
        {{{1, 17, 3, 3}, 20120301, 0}, "", 20120301, true, true, true},
        {{{1, 20, 4, 4}, 20131106, 1}, "", 20131106, true, true, true},
        {{{1, 21, 4, 4}, 20131109, 0}, "", 20131109, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.writer.version[0] << "." << c.writer.version[1]);
        const ProjectImage p = ReadImage(HandMadeFile(c.writer).f.b, context);
        EXPECT_EQ(p.header.modelName, c.modelName);
        EXPECT_EQ(p.header.writer.buildDate, c.buildDate);
        // Files from 1.18 on hold their own size, 1280 by 720 here; the older ones take the 1024
        // by 700 of the context.
        const bool hasReferenceSize = c.writer.version[0] == 1 && c.writer.version[1] >= 18;
        EXPECT_EQ(p.referenceSize, (hasReferenceSize ? ReferenceSize{1280, 720} : context.referenceSize));
        EXPECT_EQ(p.globalParameters.size(), c.libraries ? 1u : 0u);
        EXPECT_EQ(p.fitting.globalParameters.size(), p.globalParameters.size());
        EXPECT_EQ(p.additionalTimes.times.size(), c.libraries ? 1u : 0u);
        EXPECT_EQ(p.programming.reserved, (c.libraries ? std::array<int32_t, 3>{7, 8, 9} : std::array<int32_t, 3>{}));
        ASSERT_EQ(p.subroutines.size(), c.subroutine ? 1u : 0u);
        if (c.subroutine) {
            // Of the cases with a subroutine only 1.17 yields a name here; for 1.20 and 1.21 it is
            // empty, while the code is the same in all three.
            EXPECT_EQ(FixedTextView(p.subroutines[0].eqData.name), c.writer.version[1] <= 18 ? "Sub1" : "");
            EXPECT_EQ(p.subroutines[0].code, "Sub1 = 2");
            const bool before121 = c.writer.version[1] < 21;
            EXPECT_EQ(p.subroutines[0].eqData.words[5], before121 ? -1 : 0); // put back in files before 1.21
            // Views before 1.21 are the project's defaults; the switches of
            // views before build 20131228 are too.
            const PRGVIEWDATA& view = p.subroutines[0].view;
            // For 1.17 and 1.20 both settings come from the context, 9 and 5. For 1.21 of build
            // 20131109 the font size is the file's 0, while the status bar is still the context's
            // 5.
            EXPECT_EQ(view.fontSize, before121 ? 9 : 0);
            EXPECT_EQ(view.statusBar, 5);
            EXPECT_EQ(view.subroutine, 0);
        }
        EXPECT_EQ(p.defaults.infoFontSize, 77); // none of them holds it
        EXPECT_EQ(p.textExchange.delimiters[0], "a");
        EXPECT_EQ(p.timeLimits.displayMax, 4.5); // floats or doubles
        EXPECT_EQ(p.timeLimits.timeIncrement, c.timeIncrements ? 0.01 : 0.0);
        EXPECT_EQ(p.timeLimits.finalTime, 10.0);
        EXPECT_EQ(p.closing.computeTime, c.writer.version[2] >= 2 ? 3.5 : 0.0);
        // Versions from 1.0 on give the file's 0, older ones the 55 set in the context.
        EXPECT_EQ(p.closing.timeLimitOptions[5], c.writer.version[0] >= 1 ? 0 : 55);
        EXPECT_EQ(p.infoWindow.text, "kept text");

        ProjectImage current = AsCurrent(p, context);
        // AsCurrent put the current writer and required version into the header, so the header is
        // taken from the first read before comparing. Everything else must survive the writing and
        // reading.
        current.header = p.header;
        EXPECT_EQ(current, p);
    }
}

// Graph entries of each layout: the words a version lacks keep the record's
// values, axes of older layouts give way to the project's axis defaults, and
// so do the editor settings of a formula's view before 1.21 to the project's
// program-window defaults.
TEST(ProjectOldFiles, GraphEntriesOfOlderLayouts)
{
    ProjectReadContext context = BuiltInReadContext();
    context.project.importOptions.fontSize = 9;
    // The writers lie on both sides of the versions where fields came in: formulas with 0.93, the
    // window number with 0.94, the stacking position with 1.12, and xSync, the client size and the
    // view settings with 1.21.
    const ProjectFileWriter writers[] = {
        {{0, 90, 3, 0}, 0, 0},        {{0, 91, 3, 0}, 0, 0},        {{0, 92, 3, 0}, 0, 0}, {{0, 98, 3, 0}, 0, 0},
        {{1, 16, 3, 3}, 20120101, 2}, {{1, 20, 4, 4}, 20131106, 1}, CurrentWriter(),
    };
    for (const ProjectFileWriter& writer : writers) {
        SCOPED_TRACE(testing::Message() << writer.version[0] << "." << writer.version[1]);
        const ProjectImage p = ReadImage(HandMadeFile(writer, true).f.b, context);
        ASSERT_EQ(p.graphs.size(), 1u);
        const GRAPHRECORD& g = p.graphs[0];
        // This asks for a first number of 1, so CurrentWriter() counts as 1.21 or newer only while
        // its version begins with 1.
        const bool from121 = writer.version[0] == 1 && writer.version[1] >= 21;
        EXPECT_EQ(g.windowNumber, writer.version[0] == 1 || writer.version[1] >= 94 ? 5 : 0);
        EXPECT_EQ(g.isTimeGraph, 1);
        EXPECT_EQ(g.xSync, from121 ? 1 : 0);
        EXPECT_EQ(g.name, "G5");
        EXPECT_EQ(g.placement.normalRight, 410);
        EXPECT_EQ(g.clientWidth, from121 ? 388 : 0);
        if (!from121) {
            EXPECT_EQ(g.xAxis, p.defaults.axis[0]);
        }
        EXPECT_EQ(g.stackingPosition, writer.version[0] == 1 && writer.version[1] >= 12 ? 2 : -1);
        EXPECT_EQ(g.tableState.orderCounter, -1);
        ASSERT_EQ(g.formulas.size(), writer.version[0] == 1 || writer.version[1] >= 93 ? 1u : 0u);
        if (!g.formulas.empty()) {
            const PRGVIEWDATA& view = g.formulas[0].viewData;
            const PRGVIEWDATA& defaults = p.defaults.programWindows;
            EXPECT_EQ(view.fontSize, from121 ? 55 : defaults.fontSize);
            EXPECT_EQ(view.statusBar, from121 ? 66 : defaults.statusBar);
            EXPECT_EQ(view.rememberPlacement, from121 ? 77 : defaults.rememberPlacement);
        }
    }
}

// The project defaults of 1.21 files follow the build date and revision.
TEST(ProjectOldFiles, ProjectDefaultsOf121FollowTheBuild)
{
    ProjectReadContext context = BuiltInReadContext();
    context.project.timeMultiplier = 5.0;
    context.project.curveIdOptions[0] = 4;
    context.project.curveIdOptions[1] = 4;
    context.builtInProgramWindows.fontSize = 42;
    struct Case {
        int32_t date;
        int32_t revision;
        double timeMultiplier;
        int32_t programWindowFont; // 0x33333333: the file's
        int32_t infoFont;
        std::array<int32_t, 2> curveIds;
    };
    const int32_t file = 0x33333333;
    // The context leaves the info font size at its built-in value, so this is the result for
    // builds that do not supply one; from build 20131228 on it is 12.
    const int32_t keep = BuiltInReadContext().project.infoFontSize;
    // The time multiplier is the context's 5.0 only for revision 0 of build 20131109 and 2.0 after
    // that. The program window font moves from the context's import options to the built-in 42 at
    // build 20131227, and to the file's value one day later.
    const Case cases[] = {
        {20131109, 0, 5.0, context.project.importOptions.fontSize, keep, {4, 4}},
        {20131109, 1, 2.0, context.project.importOptions.fontSize, keep, {4, 4}},
        {20131227, 1, 2.0, 42, keep, {4, 4}}, // the defaults of that build are replaced
        {20131228, 0, 2.0, file, 12, {4, 4}},
        {20140304, 0, 2.0, file, 12, {1, 4}},
        {20140304, 1, 2.0, file, 12, {4, 4}},
        {20140305, 1, 2.0, file, 12, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date << " revision " << c.revision);
        const ProjectImage p = ReadImage(HandMadeFile({{1, 21, 4, 4}, c.date, c.revision}).f.b, context);
        EXPECT_EQ(p.defaults.timeMultiplier, c.timeMultiplier);
        EXPECT_EQ(p.defaults.programWindows.fontSize, c.programWindowFont);
        EXPECT_EQ(p.defaults.infoFontSize, c.infoFont);
        // The first curve option does not follow the date alone: build 20140304 gives 1 as
        // revision 0 but the context's 4 as revision 1, and 20140305 gives 1 again. The second
        // differs from the context's 4 only in the last case.
        EXPECT_EQ(p.defaults.curveIdOptions[0], c.curveIds[0]);
        EXPECT_EQ(p.defaults.curveIdOptions[1], c.curveIds[1]);
    }
}

} // namespace
