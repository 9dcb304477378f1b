/*
 * Checks the state that the default configuration leaves in a model of one system record and one
 * layer: names, types and values of plain parameters, output function names, precision lists and
 * time fields. The fixture holds references into a FakeHost, so a test can dirty the records, let
 * the kernel write over them and read the result through the same references. The last two tests
 * apply the defaults to a model that is already configured, where sets and edited values must not
 * survive.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "FakeHost.h"

using testhost::FakeHost;
using testhost::Kernel;
using testhost::Number;
using testhost::Text;

namespace {

// One expected parameter, found by its slot in the record's params. The value is compared through
// Number, so slots of different types share one double column. The type is compared with its sign:
// 2 and -2 are different expectations.
struct PlainCase {
    int index;
    const char* key;
    int type;
    double value;
};

// Slots 1 to 6 of the 14 are left out, so this table says nothing about them.
const PlainCase kLayerPlain[] = {
    {0, "", -2, 0},     {7, "", -2, 0},     {8, "w", 1, 1}, {9, "epshf", 1, 3},
    {10, "nX", 2, 201}, {11, "dxR", -1, 1}, {12, "", 2, 0}, {13, "", 2, 0},
};

// A selection of the 92 system slots; for the others this file checks only that they have a live
// value block.
const PlainCase kSystemPlain[] = {
    {0, "maxChange", -1, 0.0001},
    {2, "maxR", -1, 10000},
    {5, "", 2, 1},
    {6, "", 2, 1},
    {7, "alphaMin", -1, 0.1},
    {9, "", -1, -1},
    {11, "maxTime", -1, 10},
    {12, "sm_carriers", 2, 10},
    {14, "f", -1, 1e-25},
    {15, "nThreads", 2, -1},
    {16, "T", 1, 300},
    {17, "", 2, 2},
    {18, "x0", 1, 0},
    {19, "x1", -1, 1},
    {22, "", 2, 1},
    {25, "S", 1, 1},
    {28, "", 2, 0},
    {38, "freq", -1, 0},
    {39, "", -1, 0},
    {55, "", -1, 0},
    {56, "", 1, 0},
    {57, "n_alpha", -1, 0.1},
    {60, "", 2, 1},
    {61, "", 2, 0},
    {71, "tI2", -1, 0},
    {87, "", -1, 0},
    {88, "", 1, 0},
    {90, "j_gamma", -1, 0.1},
    {91, "minR_graph", -1, 100},
};

// Copies the host's texts into strings so that a whole list compares in one step, its length and
// order included.
std::vector<std::string> Names(char* const* names, int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(Text(names[i]));
    return texts;
}

// Members are initialized in declaration order, so host must stay above the references taken from
// it. GoogleTest builds a new fixture for each test, so the records start fresh every time.
class DefaultConfiguration : public ::testing::Test {
protected:
    FakeHost host;
    LAYERRECORD& system = host.Record(0);
    LAYERRECORD& layer = host.Record(1);
    HOSTSERVICES& services = host.Model().services;
};

} // namespace

TEST_F(DefaultConfiguration, OneLayerWithItsPlainParametersAndNoSets)
{
    host.BindNewModel();
    EXPECT_EQ(host.Model().nRecords, 2);
    // The stored name is the pattern itself; formatted with 1 it gives the 01 seen in front of the
    // layer's output names.
    EXPECT_STREQ(layer.name, "%02d");
    EXPECT_EQ(layer.nameMode, -1);
    EXPECT_EQ(layer.nParams, 14);
    // With no sets in the 14 groups, the parameter count above is that of the plain slots alone.
    EXPECT_EQ(std::vector<int>(layer.setCount, layer.setCount + 14), std::vector<int>(14, 0));
    for (const PlainCase& c : kLayerPlain) {
        EXPECT_EQ(Text(layer.params[c.index].name), c.key) << c.index;
        EXPECT_EQ(layer.params[c.index].type, c.type) << c.index;
        EXPECT_EQ(Number(layer.params[c.index]), c.value) << c.index;
    }
    EXPECT_EQ(Text(layer.params[8].description), "Layer thickness");
}

TEST_F(DefaultConfiguration, SystemRecordValuesAndEdgeCoordinates)
{
    host.BindNewModel();
    EXPECT_EQ(system.nParams, 92);
    EXPECT_EQ(system.setCount[0], 0);
    for (const PlainCase& c : kSystemPlain) {
        EXPECT_EQ(Text(system.params[c.index].name), c.key) << c.index;
        EXPECT_EQ(system.params[c.index].type, c.type) << c.index;
        EXPECT_EQ(Number(system.params[c.index]), c.value) << c.index;
    }
    for (int i = 0; i < 92; ++i)
        EXPECT_TRUE(FakeHost::IsLiveBlock(system.params[i].value)) << i;
    // The edges are kept twice, here and in slots 18 and 19, so both copies have to show 0 and 1.
    EXPECT_EQ(services.coord1, 0.0);
    EXPECT_EQ(services.coord2, 1.0);
}

TEST_F(DefaultConfiguration, OutputFunctionNamesOfBothRecords)
{
    host.BindNewModel();
    EXPECT_EQ(
        Names(layer.ftNames, layer.nFt),
        (std::vector<std::string>{"01: Number of nodes in the layer", "01: Right edge surface charge density (e/cm^2)",
                                  "01: Right edge free surface charge density (e/cm^2)",
                                  "01: Average space charge density (e/cm^3)", "01: Average electric field (V/cm)",
                                  "01: Right edge potential (V)", "01: Right- and left-edge potential difference (V)",
                                  "01: Average conduction current density (A/cm^2)"}));
    EXPECT_EQ(Names(layer.fxNames, layer.nFx), (std::vector<std::string>{"01: Interval between nodes (um)"}));

    // Stops the test if the count differs, because the lines below index the names up to 17.
    ASSERT_EQ(system.nFt, 18);
    EXPECT_EQ(Text(system.ftNames[0]), "Electric charge (e/cm^2)");
    EXPECT_EQ(Text(system.ftNames[8]), "Number of simulation threads");
    EXPECT_EQ(Text(system.ftNames[15]), "Potential of the left edge of the system (V)");
    EXPECT_EQ(Text(system.ftNames[16]), "01: Left edge surface charge density (e/cm^2)");
    EXPECT_EQ(Text(system.ftNames[17]), "01: Left edge free surface charge density (e/cm^2)");
    EXPECT_EQ(Names(system.fxNames, system.nFx),
              (std::vector<std::string>{"Space charge density (e/cm^3)", "Electric field (V/cm)", "Potential (V)",
                                        "Conduction current density (A/cm^2)"}));
}

TEST_F(DefaultConfiguration, EveryFunctionInSinglePrecisionAndNoConcentrations)
{
    // Garbage where the defaults must write, as a used record would hold.
    for (LAYERRECORD* record : {&system, &layer}) {
        record->nodesDoublePrecision = 1;
        std::fill(std::begin(record->fxDoublePrecision), std::end(record->fxDoublePrecision), 1);
        record->nPrimary = 7;
        record->nFxDouble = 3;
        record->nAux = 0;
    }
    host.BindNewModel();
    struct Expected {
        LAYERRECORD* record;
        int nFx;
    };
    // 4 and 1 are the lengths of the two fxNames lists, so all functions must be in the float list
    // and none in the double one.
    for (const Expected& e : {Expected{&system, 4}, Expected{&layer, 1}}) {
        const LAYERRECORD& r = *e.record;
        EXPECT_EQ(r.nPrimary, 0);
        EXPECT_EQ(r.nFxFloat, e.nFx);
        EXPECT_EQ(r.nFxDouble, 0);
        EXPECT_EQ(r.nAux, 0);
        EXPECT_EQ(r.nodesDoublePrecision, 0);
        for (int k = 0; k < e.nFx; ++k)
            EXPECT_EQ(r.fxFloatList[k], k);
        // The whole array was filled with 1, so the entries beyond the functions in use must be
        // cleared as well.
        EXPECT_EQ(std::count(std::begin(r.fxDoublePrecision), std::end(r.fxDoublePrecision), 0), kMaxFunctions);
    }
}

TEST(DefaultConfigurationTimes, AreSetOnlyWhenNoValueIsStored)
{
    struct Case {
        int storedTimes;
        double current, increment, final;
    };
    // Both cases start from 4, 0.5 and 5. With no stored times they become 0, 0 and 10, the last
    // equal to the default of maxTime; with 3 stored times they stay as they were.
    for (const Case& c : {Case{0, 0.0, 0.0, 10.0}, Case{3, 4.0, 0.5, 5.0}}) {
        FakeHost host;
        HOSTSERVICES& services = host.Model().services;
        services.nTimes = c.storedTimes;
        services.tCurrent = 4;
        services.tCurrentInc = 0.5;
        services.tFinal = 5;
        host.BindNewModel();
        EXPECT_EQ(services.tCurrent, c.current) << c.storedTimes;
        EXPECT_EQ(services.tCurrentInc, c.increment) << c.storedTimes;
        EXPECT_EQ(services.tFinal, c.final) << c.storedTimes;
    }
}

TEST_F(DefaultConfiguration, ARecordThatHeldSetsEndsWithoutThemAndNothingLeaks)
{
    host.BindNewModel();
    host.SetLayerSets(1, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    host.SetSpectralComponents(2);
    // The 14 plain slots plus one set each of groups 0, 4 and 8, which take 96, 21 and 21 slots:
    // 152 in all.
    ASSERT_EQ(layer.nParams, 14 + 96 + 21 + 21);
    Kernel().defaultConfig(&host.Model());
    EXPECT_EQ(std::count(layer.setCount, layer.setCount + 14, 0), 14);
    EXPECT_EQ(layer.nParams, 14);
    EXPECT_EQ(layer.nFt, 8);
    EXPECT_EQ(layer.nFx, 1);
    EXPECT_EQ(system.setCount[0], 0);
    EXPECT_EQ(system.nParams, 92);
    // The values and names the defaults replaced or dropped went back to the host.
    EXPECT_EQ(host.ReferencedBlocks(), FakeHost::LiveBlocks());
}

TEST_F(DefaultConfiguration, RightEdgeFollowsLeftEdgeAndLayerThickness)
{
    Kernel().constants(&host.Model());
    Kernel().defaultConfig(&host.Model());
    *static_cast<double*>(system.params[18].value) = 2.5;
    *static_cast<double*>(layer.params[8].value) = 4.0;
    // A second default configuration starts again from the defaults.
    Kernel().defaultConfig(&host.Model());
    // Had the edits been kept, the right edge would be 2.5 + 4 = 6.5. The expected 1 is the
    // default left edge 0 plus the default thickness 1.
    EXPECT_EQ(Number(system.params[19]), 1.0);
    EXPECT_EQ(services.coord2, 1.0);
}
