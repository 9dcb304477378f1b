/*
 * Checks what the kernel's constants call writes into a model: the layout of the parameter groups,
 * the names and descriptions of plain parameters, and the templates that describe one set of each
 * group. Tests call it on a fake host and read the system and layer records afterwards. Later ones
 * call it again on records that already hold sets, whose counts must survive, or limit the host's
 * allocations, where each block handed out must still be reachable from the model.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "FakeHost.h"

using testhost::FakeHost;
using testhost::Kernel;
using testhost::Number;
using testhost::Text;
using testhost::TextOf;

namespace {

// Expected content of setTemplates[group][slot]. The text field also selects the comparison: if it
// is set, the default is compared as a text; if it is null, the type decides between a number and
// a byte value.
struct TemplateCase {
    int group, slot;
    const char* key;
    int type;
    double number;    // for texts: ignored
    const char* text; // default text, or null for numbers
    const char* description;
};

// One or more slots of every group, with the reserved and bookkeeping slots
// and the defaults that come from the string table.
const TemplateCase kTemplateCases[] = {
    {0, 0, "", 3, 0, "Carrier No. %d", "Charge carrier name"},
    {0, 1, "", 3, 0, "%d", "Short name"},
    {0, 2, "q", 2, 1, nullptr, "Charge"},
    {0, 3, "mu", 2, 0, nullptr, "Mobility"},
    {0, 4, "mu", 1, 400, nullptr, "Mobility"},
    {0, 5, "a", -1, 0, nullptr, "Mobility parameter \"a\" [mu = a*exp(b*sqrt|E|)]  "},
    {0, 10, "", -1, 0, nullptr, ""},
    {0, 26, "Nc", 1, 1e20, nullptr, "State density"},
    {0, 49, "nA", -1, 1e20, nullptr, "Charge carrier concentration in the electrode"},
    {0, 80, "", 2, 0, nullptr, ""},
    {0, 84, "", 2, -1, nullptr, ""},
    {0, 93, "nb", -1, 0, nullptr, ""},
    {0, 95, "n0", 1, 0, nullptr, "Initial carrier concentration"},
    {1, 0, "", 3, 0, "%s -> %s", "Name of the carrier transformation"},
    {1, 1, "", 2, -1, nullptr, "Primary carrier number"},
    {1, 13, "", -1, 0, nullptr, ""},
    {2, 0, "", 3, 0, "%s - %s generation", "Name of the bipolar generation process"},
    {2, 6, "Emax", -1, 1e100, nullptr, "Maximum electric field"},
    {2, 7, "dii", -1, 1400000, nullptr, "Parameter of the exponent"},
    {3, 6, "pc", -2, -1, nullptr, "Primary carrier capture process:"},
    {3, 7, "", -2, 0, nullptr, "Include these traps when calculating the total space charge and electric field"},
    {4, 0, "", 3, 0, "Bulk trap No. %d", "Bulk trap name"},
    {4, 4, "Nt", 1, 1e12, nullptr, "Trap concentration"},
    {4, 15, "", 2, 0, nullptr, ""},
    {4, 20, "nt0", -1, 0, nullptr, "Concentration of traps with specified charge"},
    {5, 0, "", 3, 0, "%s (%+d) <- %s capture", "Name of the capture process"},
    {5, 5, "ct", 1, 1e-10, nullptr, "Capture cross-section"},
    {6, 6, "Ea1_SRH", -1, 0.4, nullptr, "Energy depth"},
    {6, 8, "Nc_SRH", -1, 1e20, nullptr, "Modified free state density"},
    {7, 0, "", 3, 0, "%s (%+d)", ""},
    {7, 1, "", 2, -1, nullptr, ""},
    {7, 3, "", 2, 0, nullptr, ""},
    {8, 0, "", 3, 0, "Interface trap No. %d", "Interface trap name"},
    {8, 16, "qsinit", 2, 1, nullptr, ""},
    {8, 20, "ns0", 1, 0, nullptr, "Surface density of traps with specified charge"},
    {9, 1, "", 2, -1, nullptr, "Interface trap number"},
    {10, 8, "Nc_SRHs", -1, 1e20, nullptr, "Modified free state density"},
    {11, 0, "", 3, 0, "%s (%+d)", ""},
    {12, 0, "", 3, 0, "%s - %s photogeneration", "Name of the photogeneration process"},
    {12, 3, "", 4, 0, nullptr, "Spectral components"},
    {12, 5, "qy", 1, 1, nullptr, "Photogeneration quantum yield"},
    {12, 6, "", 4, 0, nullptr, "Photogeneration quantum yields"},
    {13, 0, "", 3, 0, "%s (region)", ""},
    {13, 2, "wt", 1, 0, nullptr, "Region width"},
    {13, 6, "hb", 1, 0, nullptr, "Right half-distance"},
};

// Widens n entries of a 16-bit host table to int, so that it compares with a plain list in one
// step. The caller must pass an n within the table, as nothing here checks it.
std::vector<int> Table(const int16_t* table, int n)
{
    return std::vector<int>(table, table + n);
}

// Record 0 is the system and record 1 the single layer. Both references lead into host, so they
// show whatever the kernel writes there.
class ParameterDefinitions : public ::testing::Test {
protected:
    FakeHost host;
    LAYERRECORD& system = host.Record(0);
    LAYERRECORD& layer = host.Record(1);
};

} // namespace

TEST_F(ParameterDefinitions, HeaderGridSharingAndLayerGroupTable)
{
    Kernel().constants(&host.Model());
    EXPECT_STREQ(host.Model().header, "%02d");
    EXPECT_EQ(host.Model().services.gridSharingSupported, 1);

    ASSERT_EQ(layer.nGroups, 14);
    // The table has one entry more than there are groups. All 15 are 14, because the plain
    // parameters end there and no group adds any of its own.
    EXPECT_EQ(Table(layer.fixedEnd, 15), std::vector<int>(15, 14));
    EXPECT_EQ(Table(layer.setCount, 14), std::vector<int>(14, 0));
    // The number of slots that one set of each group takes. A layer's parameter count grows by
    // these, for instance by 96 for each set of group 0.
    EXPECT_EQ(Table(layer.paramsPerSet, 14), (std::vector<int>{96, 14, 14, 15, 21, 15, 15, 4, 21, 15, 15, 4, 15, 7}));
    // Each row is one attribute and each column one group: in row 1, groups 5 to 7 hold 4 and
    // groups 8 to 11 hold 8. The array is sized by kGroupAttrCount, so an attribute added without
    // a row here is compared with an empty vector and fails.
    const std::vector<int> attributes[kGroupAttrCount] = {
        {-2, 2, 2, 2, -2, 2, 2, 1, 3, 2, 2, 1, 2, 1},  {-1, 0, 0, 0, -1, 4, 4, 4, 8, 8, 8, 8, 0, 4},
        {4, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0},  {-1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1},
        {80, 2, 2, 2, -1, 2, 2, 0, -1, 2, 2, 0, 2, 0}, {-1, -1, -1, -1, -1, 3, 3, 3, -1, 3, 3, 3, -1, -1},
    };
    for (int a = 0; a < kGroupAttrCount; ++a)
        EXPECT_EQ(Table(layer.groupAttr[a], 14), attributes[a]) << "attribute " << a;
}

TEST_F(ParameterDefinitions, LayerPlainNamesAndDescriptions)
{
    Kernel().constants(&host.Model());
    const char* names[14] = {"", "", "", "", "", "", "", "", "w", "epshf", "nX", "dxR", "", ""};
    const char* descriptions[14] = {"",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "Layer thickness",
                                    "High-frequency dielectric permittivity",
                                    "Initial number of nodes in the layer",
                                    "Ratio of maximum and minimum intervals",
                                    "",
                                    ""};
    // Ends the test if the name table was not made, since the loop reads through it.
    ASSERT_NE(layer.fixedBaseNames, nullptr);
    for (int i = 0; i < 14; ++i) {
        // After constants alone, the names are read from the record's fixedBaseNames table, but
        // the descriptions from the parameters themselves.
        EXPECT_EQ(Text(layer.fixedBaseNames[i]), names[i]) << i;
        EXPECT_EQ(Text(layer.params[i].description), descriptions[i]) << i;
    }
}

TEST_F(ParameterDefinitions, LayerTemplatesHoldTheirKeysTypesDefaultsAndDescriptions)
{
    Kernel().constants(&host.Model());
    for (const TemplateCase& c : kTemplateCases) {
        const PARMDESCRIPTOR& d = layer.setTemplates[c.group][c.slot];
        // Adds the group and slot to each failure in this round; the checks below do not print
        // them.
        SCOPED_TRACE(testing::Message() << "group " << c.group << " slot " << c.slot);
        EXPECT_EQ(Text(d.name), c.key);
        EXPECT_EQ(d.type, c.type);
        EXPECT_EQ(Text(d.description), c.description);
        // The magnitude of the type gives the kind of value, so its sign is dropped before the
        // test for bytes. A byte value starts with an int32 length that counts its own 4 bytes, so
        // 4 means that no data follows.
        if (c.text)
            EXPECT_EQ(TextOf(d), c.text);
        else if (std::abs(c.type) == PARM_BYTES)
            EXPECT_EQ(*static_cast<const int32_t*>(d.value), 4); // only its own length
        else
            EXPECT_EQ(Number(d), c.number);
    }
}

TEST_F(ParameterDefinitions, EveryTemplateSlotHasAValueOfItsTypeAndTexts)
{
    Kernel().constants(&host.Model());
    // The group sizes add up to 271 slots and the loops visit them all, whereas the case table
    // checks the exact content of a sample.
    for (int g = 0; g < layer.nGroups; ++g) {
        for (int j = 0; j < layer.paramsPerSet[g]; ++j) {
            const PARMDESCRIPTOR& d = layer.setTemplates[g][j];
            SCOPED_TRACE(testing::Message() << "group " << g << " slot " << j);
            // A slot without a key or description must hold an empty text; a null pointer is not
            // accepted in its place.
            EXPECT_NE(d.name, nullptr);
            EXPECT_NE(d.description, nullptr);
            // Either sign is allowed here, as long as the magnitude is one of the four kinds of
            // value.
            EXPECT_TRUE(std::abs(d.type) >= 1 && std::abs(d.type) <= 4);
            EXPECT_TRUE(FakeHost::IsLiveBlock(d.value));
        }
        // Slot 0 names the set: a text; bulk and interface traps and carriers have a short name.
        EXPECT_EQ(layer.setTemplates[g][0].type, PARM_TEXT);
    }
    for (int g : {0, 4, 8})
        EXPECT_EQ(TextOf(layer.setTemplates[g][1]), "%d");
}

TEST_F(ParameterDefinitions, SystemRecordKeysDescriptionsAndSpectralComponentTemplate)
{
    Kernel().constants(&host.Model());
    EXPECT_STREQ(system.name, "");
    EXPECT_EQ(system.nameMode, 0);
    EXPECT_EQ(system.nGroups, 1);
    // Again one entry more than there are groups: both stand at 92, the number of plain system
    // parameters.
    EXPECT_EQ(system.fixedEnd[0], 92);
    EXPECT_EQ(system.fixedEnd[1], 92);
    EXPECT_EQ(system.paramsPerSet[0], 13);
    EXPECT_EQ(system.groupAttr[GROUP_NAME_KIND][0], 0);
    EXPECT_EQ(system.groupAttr[GROUP_VALUE_SLOT][0], -1);
    EXPECT_EQ(system.setCount[0], 0);

    struct Case {
        int index;
        const char* key;
        const char* description;
    };
    // Key and description are independent: slot 28 has a description but no key, and slot 5 has
    // neither.
    const Case cases[] = {
        {0, "maxChange", "Maximum relative change of concentrations during one time step of simulation"},
        {5, "", ""},
        {14, "f",
         "The factor f for calculation of threshold concentration (if n < f * nMax, then n is assumed to be 0)  "},
        {19, "x1", "System right edge coordinate"},
        {28, "", "Type of the time dependence of potential"},
        {34, "dU/dt", "Rate of potential change"},
        {36, "tU1", "Start time of potential change"},
        {45, "", ""},
        {61, "", "Type of the time dependence of photon flux density"},
        {70, "dI/dt", "Rate of linear change"},
        {90, "j_gamma", "Conduction current adaptive smoothing parameter"},
        {91, "minR_graph", "Minimum ratio of the simulated process duration and the graph time step"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(system.params[c.index].name), c.key) << c.index;
        EXPECT_EQ(Text(system.params[c.index].description), c.description) << c.index;
    }
    // The system's only group describes spectral components. A set has 13 slots, so index 12 below
    // is the last.
    const PARMDESCRIPTOR* component = system.setTemplates[0];
    EXPECT_EQ(TextOf(component[0]), "Spectral component No. %d");
    EXPECT_EQ(Text(component[0].description), "Name of the spectral component");
    EXPECT_EQ(Text(component[1].name), "wf");
    EXPECT_EQ(Number(component[1]), 1.0);
    EXPECT_EQ(Text(component[12].description), "Absorption coefficient");
}

TEST(ParameterDefinitionsByRecordCount, AbsorptionKeysAndTypesFollowTheRecordCount)
{
    struct Case {
        int records;
        std::vector<std::string> keys; // slots 2, 3, 4, 5
        std::vector<int> types;
    };
    // Slot 2 + i belongs to record i, and its type is positive only if that record is a layer of
    // the model. With 3 records, slots 3 and 4 get type 1 for layers 1 and 2, while slots 2 and 5
    // get -1. A single layer gets the plain key abs without a number, and a count of 0 gives the
    // same result as 2.
    const Case cases[] = {
        {0, {"abs_0_", "abs", "abs_2_", "abs_3_"}, {-1, 1, -1, -1}},
        {2, {"abs_0_", "abs", "abs_2_", "abs_3_"}, {-1, 1, -1, -1}},
        {3, {"abs_0_", "abs_1_", "abs_2_", "abs_3_"}, {-1, 1, 1, -1}},
        {11, {"abs_0_", "abs_1_", "abs_2_", "abs_3_"}, {-1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        FakeHost fresh;
        // Must be set before constants runs, which forms the keys and types from the count it
        // finds at that moment.
        fresh.Model().nRecords = static_cast<int16_t>(c.records);
        Kernel().constants(&fresh.Model());
        const PARMDESCRIPTOR* component = fresh.Record(0).setTemplates[0];
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Text(component[2 + i].name), c.keys[i]) << c.records << " records, slot " << 2 + i;
            EXPECT_EQ(component[2 + i].type, c.types[i]) << c.records << " records, slot " << 2 + i;
        }
        // Slot 12 is 2 + 10, so the numbered keys reach 10 in each case, even when the model has
        // fewer layers.
        EXPECT_EQ(Text(component[12].name), "abs_10_");
    }
}

TEST_F(ParameterDefinitions, CallingAgainKeepsTheSetCountsOfRecordsThatHoldSets)
{
    host.BindNewModel();
    // Two sets in group 0 and one in group 4.
    host.SetLayerSets(1, {2, 0, 0, 0, 1});
    host.SetSpectralComponents(3);
    // Keeps the address, not a copy, so that the check below shows whether constants put another
    // array in its place. The counts themselves are compared separately.
    const int16_t* layerCounts = layer.setCount;
    // Gives up the first definitions, so that constants builds them anew while the records still
    // hold their sets.
    host.FreeModelDefinitions();
    Kernel().constants(&host.Model());
    EXPECT_EQ(layer.setCount, layerCounts);
    EXPECT_EQ(Table(layer.setCount, 5), (std::vector<int>{2, 0, 0, 0, 1}));
    EXPECT_EQ(system.setCount[0], 3);
    EXPECT_EQ(layer.nGroups, 14);
    EXPECT_EQ(layer.paramsPerSet[4], 21);
}

TEST_F(ParameterDefinitions, EveryBlockComesFromTheHostAndNoneIsLost)
{
    host.BindNewModel();
    // Equality covers both directions: a live block missing from the model's references is a leak,
    // and a referenced block that is no longer live is a dangling pointer.
    EXPECT_EQ(host.ReferencedBlocks(), FakeHost::LiveBlocks());
    host.SetLayerSets(1, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    host.FreeModelDefinitions();
    // The same balance has to hold when the definitions are rebuilt around existing sets.
    Kernel().constants(&host.Model());
    EXPECT_EQ(host.ReferencedBlocks(), FakeHost::LiveBlocks());
}

TEST(ParameterDefinitionsUnderLowMemory, RefusedAllocationsLeaveNoCrashAndNoStrayBlock)
{
    // The limits cut the two calls off at different depths: 0 refuses the first request, while 40
    // lets forty through before the next one fails.
    for (long allowed : {0L, 1L, 7L, 40L, 300L, 900L}) {
        FakeHost fresh;
        FakeHost::FailAllocationsAfter(allowed);
        Kernel().constants(&fresh.Model());
        // Runs even if constants was cut short, so the defaults must cope with definitions that
        // are only partly there.
        Kernel().defaultConfig(&fresh.Model());
        // The limit is set through a static function, not on this host, so it is lifted before the
        // next round.
        FakeHost::FailAllocationsAfter(-1);
        // Whatever was allocated is referenced from the record, so the host can free it.
        const auto live = FakeHost::LiveBlocks();
        const auto referenced = fresh.ReferencedBlocks();
        for (const void* block : live)
            EXPECT_TRUE(referenced.count(block)) << "after " << allowed << " allocations";
    }
}
