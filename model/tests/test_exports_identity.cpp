/*
 * Checks the kernel library as its host meets it: which symbols can be bound, what identity and
 * version it reports, which stored data it accepts and how its texts are found. Most calls go
 * through the function pointers of Kernel(), while FormatBuildDate and LoadModelString are called
 * directly in namespace drift. A FakeHost is made only in the tests that need a model record or
 * its services.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "FakeHost.h"
#include "interface/ModelIdentity.h"
#include "model/ModelStrings.h"

using testhost::FakeHost;
using testhost::Kernel;

// A mangled name encodes the function's signature. When a signature in the hidden list changes,
// its string has to change too, or the lookup finds nothing whatever the symbol's visibility.
TEST(KernelExports, AllAreBoundByNameAndNothingElseLeavesTheLibrary)
{
    const auto& k = Kernel();
    EXPECT_NE(k.modelIdDate, nullptr);
    EXPECT_NE(k.isCompatible, nullptr);
    EXPECT_NE(k.constants, nullptr);
    EXPECT_NE(k.defaultConfig, nullptr);
    EXPECT_NE(k.func, nullptr);
    EXPECT_NE(k.moduleStrings, nullptr);
    // The library's own copy of platform and its internals stay hidden.
    for (const char* hidden : {"_ZN8platform10loadStringEj", "_ZN5drift21WriteModelDefinitionsER11MODELRECORD",
                               "_ZN8platform10formatTextESt17basic_string_viewIcSt11char_traitsIcEESt16initializer_"
                               "listINS_14FormatArgumentEE",
                               "MODEL_ID", "MODELVER", "MODELNAME", "ALTMODELNAME"})
        EXPECT_EQ(k.library->symbol(hidden), nullptr) << hidden;
}

TEST(KernelExports, ModelIdDateReportsNameIdVersionAndBuildDate)
{
    char name[kModelIdTextSize], id[kModelIdTextSize], second[kModelIdTextSize], date[kModelIdTextSize];
    // A marker: the second name must come back as it went in, even though the language passed is
    // DE.
    std::strcpy(second, "untouched");
    int32_t version[4] = {};
    Kernel().modelIdDate(name, id, version, "DE", second, date);
    EXPECT_STREQ(name, "Charge carrier kinetics");
    EXPECT_STREQ(id, "DriftKernel");
    EXPECT_EQ(std::vector<int32_t>(version, version + 4), (std::vector<int32_t>{0, 75, 19, 4}));
    EXPECT_STREQ(second, "untouched");
    // Only the form yyyy-mm-dd is checked, since the value depends on the build.
    EXPECT_TRUE(std::regex_match(date, std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]"))) << date;
}

TEST(KernelExports, ModelIdDateWithNullBuffersWritesOnlyTheVersion)
{
    // Starts from -1 so that the numbers checked below must have been written by the call.
    int32_t version[4] = {-1, -1, -1, -1};
    Kernel().modelIdDate(nullptr, nullptr, version, nullptr, nullptr, nullptr);
    EXPECT_EQ(version[1], 75);
    EXPECT_EQ(version[3], 4);
}

TEST(KernelExports, IsCompatibleAcceptsStoredDataFromVersion074On)
{
    struct Case {
        int major, minor, expected;
    };
    // The major number decides first: -1.80 is refused despite its high minor and 1.0 is accepted
    // despite its low one. Only with major 0 does the minor count, from 74 on.
    const Case cases[] = {{-1, -1, 0}, {-1, 80, 0}, {0, 0, 0}, {0, 73, 0}, {0, 74, 1},
                          {0, 75, 1},  {0, 99, 1},  {1, 0, 1}, {2, 50, 1}};
    FakeHost host;
    for (const Case& c : cases) {
        host.SetDataVersion(c.major, c.minor, 7);
        EXPECT_EQ(Kernel().isCompatible(&host.Model()), c.expected) << c.major << "." << c.minor;
    }
    EXPECT_EQ(Kernel().isCompatible(nullptr), 0);
}

TEST(KernelExports, FuncRunsAsTheThreadProcedureAndRefusesNoRecord)
{
    FakeHost host;
    host.BindNewModel();
    EXPECT_EQ(Kernel().func(&host.Model()), 0);
    EXPECT_EQ(Kernel().func(nullptr), 1);
}

TEST(BuildDate, ComesFromTheCompilersFormOrStaysUnchanged)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Month names match in either case, the parts may be separated by spaces, slashes or hyphens,
    // and the year may come first; 2013-jul-5 becomes 2013-07-05 with a padded day. A missing
    // part, a day of 32 or a month that is not a known name returns the text unchanged.
    const Case cases[] = {
        {"Jul 11 2013", "2013-07-11"},  {"Jan  1 2024", "2024-01-01"},
        {"dec/31/1999", "1999-12-31"},  {"2013-jul-5", "2013-07-05"},
        {"Jul 2013", "Jul 2013"},       {"Jul 32 2013", "Jul 32 2013"},
        {"Foo 11 2013", "Foo 11 2013"}, {"", ""},
        {"11 12 2013", "11 12 2013"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drift::FormatBuildDate(c.text), c.expected) << c.text;
}

TEST(ModelStrings, TheHostReadsTheModelsEnglishTable)
{
    const MODULESTRINGS* table = Kernel().moduleStrings();
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->count, 0);
    // Looking up a missing id in the map yields an empty string, so the comparison fails cleanly.
    std::map<uint32_t, std::string> texts;
    for (int i = 0; i < table->count; ++i)
        texts[table->entries[i].id] = table->entries[i].text;
    EXPECT_EQ(texts[0], "EN");
    EXPECT_EQ(texts[100], "Charge carrier kinetics");
    EXPECT_EQ(texts[2000], "English");
    EXPECT_EQ(texts[2001], "Charge carrier kinetics - _Curvidor plugin_ - User Manual.pdf");
    EXPECT_EQ(texts[2002], "Simulation of charge carrier kinetics");
    EXPECT_EQ(texts[111], "Mobility parameter \"a\" [mu = a*exp(b*sqrt|E|)]  ");
}

TEST(ModelStrings, HostLanguageComesFirstThenEnglishAndABrokenTableIsIgnored)
{
    FakeHost host;
    HOSTSERVICES& services = host.Model().services;
    // The host's table has only id 100, so 2002 must fall back on the English text.
    const STRINGRESOURCE german[] = {{100, "Ladungstraegerkinetik"}};
    const MODULESTRINGS germanTable{german, 1};
    services.hStrings = &germanTable;
    EXPECT_EQ(drift::LoadModelString(&services, 100), "Ladungstraegerkinetik");
    EXPECT_EQ(drift::LoadModelString(&services, 2002), "Simulation of charge carrier kinetics");

    // Null entries, a negative count and a zero count must all be treated as an empty table,
    // without reading the entries.
    const MODULESTRINGS broken[] = {{nullptr, 5}, {german, -3}, {german, 0}};
    for (const MODULESTRINGS& table : broken) {
        services.hStrings = &table;
        EXPECT_EQ(drift::LoadModelString(&services, 100), "Charge carrier kinetics");
    }
    services.hStrings = nullptr;
    // An id that the English table lacks as well gives an empty string, not an error.
    EXPECT_EQ(drift::LoadModelString(&services, 99999), "");
}
