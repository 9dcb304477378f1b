/*
 * Pins down what a newly constructed CGraphApp hands out: its identity and version, its name and
 * array tables, its clipboard formats and the starting values of its records. The fixture owns one
 * application, and the tests reach the parts through its accessors, such as workspace(), host()
 * and windows(). Expected values are written out as literals, so a changed default or a moved
 * table entry fails here. Two tests go beyond the starting state, one by destroying the
 * application and one by resetting the model.
 */
#include "core/GraphApp.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "core/BuildDate.h"
#include "core/ClipboardFormats.h"
#include "core/FormulaProject.h"
#include "platform/MessageBox.h"

namespace {

std::string_view view(const char* text)
{
    return std::string_view(text);
}

class GraphAppTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may change or destroy the
    // application without affecting the next one. The pointer is owning so that a test can end the
    // application's life early with reset().
    std::unique_ptr<CGraphApp> app = std::make_unique<CGraphApp>();
};

TEST_F(GraphAppTest, IsTheCurrentApplicationUntilDestroyed)
{
    EXPECT_EQ(theApp(), app.get());
    app.reset();
    // After destruction theApp() has to give null rather than the old address, which would dangle.
    EXPECT_EQ(theApp(), nullptr);
}

TEST_F(GraphAppTest, ProgramIdentity)
{
    EXPECT_EQ(CGraphApp::m_signature, "Created by Curvidor");
    const int32_t version[4] = {1, 21, 4, 4};
    // The memcmp covers all 16 bytes, so the four version words must match in value and in order.
    // The project and the services record each hold their own words, and both have to say 1, 21,
    // 4, 4.
    EXPECT_EQ(0, std::memcmp(app->project().requiredVersion().data(), version, sizeof version));
    EXPECT_EQ(0, std::memcmp(app->host().model().services.programVersion, version, sizeof version));
    const ProgramBuild& build = app->build();
    EXPECT_EQ(build.buildRevision, 1);
    // Just the length is compared, because __DATE__ here expands when this test is compiled, which
    // may be on another day than the one in the build record. The standard fixes the form "Mmm dd
    // yyyy", so the length is 11 on any day.
    EXPECT_EQ(build.dateText.size(), std::string_view(__DATE__).size());
    EXPECT_EQ(build.buildDate, ParseBuildDate(build.dateText).number());
    // The number reads as year, month and day in decimal digits, so later dates compare greater.
    // The bound rules out a zero or a number without a full year.
    EXPECT_GT(build.buildDate, 20000101);
    EXPECT_EQ(build.date.number(), build.buildDate);
}

TEST_F(GraphAppTest, NanHasTheQuietBitPattern)
{
    // A NaN is unequal even to itself, so the bits are compared instead of the values. This
    // pattern has the sign bit, all exponent bits and the top fraction bit set; a positive quiet
    // NaN, 0x7FF8000000000000, would not match.
    EXPECT_EQ(std::bit_cast<uint64_t>(CGraphApp::m_nan), 0xFFF8000000000000ull);
}

TEST_F(GraphAppTest, ClipboardFormatsInRegistrationOrder)
{
    // The two lists are parallel. ClipboardFormatNames() is indexed by position and
    // clipboardFormat() by enumerator, so a format has to be added at the same place in both lists
    // and the loop bound raised.
    const ClipboardFormat formats[] = {
        ClipboardFormat::CurveFormat, ClipboardFormat::FormulaData,  ClipboardFormat::TextLabel,
        ClipboardFormat::Line,        ClipboardFormat::ObjectGroup,  ClipboardFormat::Parameters,
        ClipboardFormat::Subroutines, ClipboardFormat::DllFunctions, ClipboardFormat::Arrays};
    const char* expected[] = {"CF_CURVIDORCURVEFORMAT", "CF_CURVIDORFORMULADATA",  "CF_CURVIDORTEXTLABEL",
                              "CF_CURVIDORLINE",        "CF_CURVIDOROBJECTGROUP",  "CF_CURVIDORPARAMETERS",
                              "CF_CURVIDORSUBROUTINES", "CF_CURVIDORDLLFUNCTIONS", "CF_CURVIDORARRAYS"};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(ClipboardFormatNames()[i], expected[i]);
        EXPECT_EQ(app->windows().clipboardFormat(formats[i]), std::string("application/x-") + expected[i]);
    }
}

TEST_F(GraphAppTest, NameTableHoldsSystemVariablesThenBuiltInsByOpcode)
{
    struct Entry {
        size_t index;
        const char* name;
    };
    // System variables take entries 0 to 17 and the built-ins follow from 18. Entries 32 and 36
    // have empty names but still occupy a place; without them "Not" would not be at 37 and later
    // names would shift.
    const Entry entries[] = {
        {0, "T"},        {1, "X"},       {2, "iPoint"}, {17, "curForm"}, {18, "Add"},         {31, "OR"},
        {32, ""},        {36, ""},       {37, "Not"},   {48, "arctg2"},  {69, "counter1e15"}, {71, "erf"},
        {78, "Message"}, {79, "select"}, {80, "loc"},   {95, "Return"},  {99, "Hist2"}};
    for (const Entry& entry : entries)
        EXPECT_EQ(app->workspace().name(entry.index), entry.name) << entry.index;
}

TEST_F(GraphAppTest, ArrayListHoldsOnlyTheBuiltInArrays)
{
    // The count leaves out the built-in arrays: it is 0 while the vector already holds 18. Code
    // that walks the vector must therefore use its size, not this count.
    EXPECT_EQ(app->workspace().userArrays().count, 0);
    ASSERT_EQ(app->workspace().userArrays().arrays.size(), 18u);
    EXPECT_EQ(view(app->workspace().userArrays().arrays.front().name), "XC");
    EXPECT_EQ(view(app->workspace().userArrays().arrays.back().name), "NF");
    EXPECT_TRUE(app->workspace().userArrays().views.empty());
    EXPECT_EQ(view(app->workspace().arrayTemplate().name), "Array");
    EXPECT_EQ(app->workspace().elementSizes()[0], 8);
    EXPECT_EQ(app->workspace().elementSizes()[7], 1);
    EXPECT_EQ(app->workspace().elementSizes()[8], 0);
}

TEST_F(GraphAppTest, ReservedSinceTablesNameTheNewerBuiltIns)
{
    const char* expected[] = {"curForm", "select", "Find", "Find2", "Root", "Root2", "XF", "FA", "NF", "Hist", "Hist2"};
    const ReservedSinceTables& tables = app->workspace().reservedSince();
    // The bound is the table's own size, so a name added to the table needs its text in the list
    // above too.
    for (size_t i = 0; i < tables.names.size(); ++i)
        EXPECT_EQ(ReservedNameText(tables.names[i]), expected[i]) << i;
    // Entry 4 in the list above is "Root".
    EXPECT_EQ(tables.steps[1].firstEntry, 4);
    EXPECT_EQ(tables.steps[3].buildDate, 20140309);
    // A number without a name gives an empty text. Counted from entry 18 of the name table,
    // "Hist2" at 99 is number 81, so 82 has none, and -1 lies before the first variable.
    EXPECT_EQ(ReservedNameText({ReservedNameKind::BuiltInOpcode, 82}), "");
    EXPECT_EQ(ReservedNameText({ReservedNameKind::SystemVariable, -1}), "");
}

TEST_F(GraphAppTest, ModelContextStartsWithoutAModel)
{
    const MODELRECORD& model = app->host().model();
    EXPECT_EQ(model.nRecords, 0);
    EXPECT_EQ(model.header[0], '\0');
    for (const LAYERRECORD& record : model.records) {
        EXPECT_EQ(record.fixedEnd[0], -1);
        EXPECT_EQ(record.setCount, nullptr);
        EXPECT_EQ(record.name[0], '\0');
        EXPECT_EQ(record.ftNames[0], nullptr);
        EXPECT_EQ(record.nodeCounts.count, 0);
    }
    const HOSTSERVICES& services = model.services;
    EXPECT_EQ(services.nTimes, 0);
    EXPECT_EQ(services.tMin, 0.0);
    EXPECT_EQ(services.tFinal, 1.0);
    EXPECT_EQ(services.coord1, 0.0);
    EXPECT_EQ(services.coord2, 1.0);
    // The services record holds the address of the host's own lock, so whoever locks through the
    // record and whoever locks through the host exclude each other.
    EXPECT_EQ(services.pDataLock, &app->host().dataLock());
    EXPECT_EQ(services.gridSharingSupported, -1);
    for (int32_t word : services.dataVersion)
        EXPECT_EQ(word, -1);
    EXPECT_EQ(services.questionsAllowed, 1);
    EXPECT_EQ(services.fitIteration, -1);
    EXPECT_EQ(services.stopRequest.load(), 0);
    EXPECT_NE(services.pfnMessageBox, nullptr);
    EXPECT_TRUE(app->host().askDefaults());
    // A model reset puts back the built-in time range and coordinates.
    HOSTSERVICES& changed = app->host().model().services;
    changed.tFinal = 5.0;
    changed.coord2 = 3.0;
    // The reference taken above stays in use after the reset, so this also shows that the values
    // are restored inside the same record.
    app->host().ResetModel(true);
    EXPECT_EQ(changed.tFinal, 1.0);
    EXPECT_EQ(changed.coord2, 1.0);
}

TEST_F(GraphAppTest, WorkerRecordsAndFlags)
{
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_NE(app->windows().breakShown(), nullptr);
    EXPECT_EQ(*app->windows().breakShown(), 0);
    // The calculation worker starts with the first job.
    EXPECT_EQ(app->formulas().worker().workersStarted(), 0);
    EXPECT_EQ(app->formulas().sequenceJob().count, 0);
    EXPECT_TRUE(app->windows().refreshProgramsOnRedraw());
    EXPECT_TRUE(app->windows().sliderSyncEnabled());
    EXPECT_FALSE(app->language().rewriteLanguageFile);
    EXPECT_FALSE(app->windows().startupComplete());
    // A new project's import skips no line.
    EXPECT_EQ(app->settings().freeCurveImport().skipLines, 0);
    EXPECT_EQ(app->settings().freeCurveImport().reserved, 0);
    for (size_t i = 0; i < WindowState::kDialogLayoutCount; ++i)
        EXPECT_EQ(app->windows().dialogLayout(i), SIZINGLAYOUT());
    EXPECT_EQ(app->fitting().state().options, FitOptions());
    EXPECT_EQ(app->fitting().state().results.sse, -1.0);
    EXPECT_EQ(app->fitting().fittedDatasetTemplate(), FittedDatasetTemplate());
    EXPECT_EQ(app->settings().arrayViewTemplate(), ArrayViewTemplate());
}

} // namespace
