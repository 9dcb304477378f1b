/*
 * Checks how the kernel's constants callback converts the parameters of a project stored by an
 * older model version. The tests edit types, values or counts in the fake host's records, reload
 * the project under a chosen version number and read the same records again. Edits have to come
 * before the reload, because the conversion runs inside it. A positive type stands for a parameter
 * in use; the same type negated is the mark of one that is not.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "FakeHost.h"

using testhost::FakeHost;
using testhost::Kernel;
using testhost::Number;

namespace {

// A project's parameters as stored by an older model version: a bound model
// with sets, whose definitions the program frees and asks for again.
struct StoredProject {
    StoredProject()
    {
        host.BindNewModel();
        host.SetLayerSets(1, {2, 0, 0, 0, 1, 1, 0, 2, 1, 0, 0, 0, 0, 1});
        host.SetSpectralComponents(1);
    }
    // The version has to be in place before the constants call, since the conversions that run
    // there depend on it. Values and types set by a test outlive the freed definitions, as they
    // would in a saved project.
    void Reload(int major, int minor, int build)
    {
        host.SetDataVersion(major, minor, build);
        host.FreeModelDefinitions();
        Kernel().constants(&host.Model());
    }
    PARMDESCRIPTOR& System(int index) { return host.Record(0).params[index]; }
    PARMDESCRIPTOR& LayerSlot(int group, int set, int slot)
    {
        // A slot counts from the first parameter of its set, so the same slot number reaches the
        // same parameter in whichever set of the group is asked for.
        return host.Record(1).params[host.LayerSetStart(group, set) + slot];
    }
    PARMDESCRIPTOR& Absorption(int layer) { return System(92 + 2 + layer); }
    void Set(PARMDESCRIPTOR& d, double value)
    {
        // The sign of a type is its mark, so the magnitude alone tells how the value is stored.
        // Without abs, a marked double would be written as an integer.
        if (std::abs(d.type) == PARM_DOUBLE)
            *static_cast<double*>(d.value) = value;
        else
            *static_cast<int32_t*>(d.value) = static_cast<int32_t>(value);
    }
    FakeHost host;
};

// Gives TEST_F bodies direct access to one project. The table-driven tests create a StoredProject
// for each case instead, so that no conversion carries over into the next.
class StoredParameters : public ::testing::Test, public StoredProject { };

} // namespace

TEST_F(StoredParameters, MarksThatAlwaysHold)
{
    // Takes the marks away first, so that those found after the reload must have been set by it.
    // Index 16 is included as the counterexample: it has to stay unmarked.
    for (int index : {0, 1, 2, 3, 4, 7, 10, 11, 14, 16})
        System(index).type = static_cast<int16_t>(std::abs(System(index).type));
    host.Record(1).params[11].type = 1;
    Reload(0, 75, 19);
    for (int index : {0, 1, 2, 3, 4, 7, 10, 11, 14})
        EXPECT_EQ(System(index).type, -1) << index;
    EXPECT_EQ(System(16).type, 1); // temperature: in use
    EXPECT_EQ(System(28).type, 2);
    EXPECT_EQ(host.Record(1).params[11].type, -1);
    EXPECT_EQ(host.Record(1).params[8].type, 1);
}

TEST_F(StoredParameters, ConcentrationListNamesTheFirstFunctionOfCarriersAndBulkChargeStates)
{
    // A leftover count, so that the 0 expected at the end has to come from the reload.
    host.Record(0).nPrimary = 3;
    Reload(0, 75, 19);
    // Function 0 is the node interval; carriers 1-6 and 7-12, bulk trap 13-14,
    // capture 15, charge states 16 and 17; interface trap and region none.
    const LAYERRECORD& layer = host.Record(1);
    EXPECT_EQ(std::vector<int>(layer.primaryFx, layer.primaryFx + layer.nPrimary), (std::vector<int>{1, 7, 16, 17}));
    EXPECT_EQ(host.Record(0).nPrimary, 0);
}

TEST(StoredParameterVersions, RulesApplyOnlyToTheirVersions)
{
    struct Rule {
        const char* name;
        std::function<void(StoredProject&)> prepare;
        std::function<bool(StoredProject&)> converted;
    };
    const Rule rules[] = {
        {"absorption of the layers present in use before 0.75.12",
         [](StoredProject& t) {
             // The count includes record 0, so 3 makes layers 1 and 2 present; their absorption
             // parameters are system indices 95 and 96.
             t.host.Model().nRecords = 3;
             t.Absorption(1).type = -1;
             t.Absorption(2).type = -1;
         },
         [](StoredProject& t) { return t.Absorption(1).type == 1 && t.Absorption(2).type == 1; }},
        {"smoothing factors of 0.74 raised to 0.1",
         [](StoredProject& t) {
             // Zero and a negative value both have to end at 0.1.
             t.Set(t.System(57), 0);
             t.Set(t.System(90), -3);
         },
         [](StoredProject& t) { return Number(t.System(57)) == 0.1 && Number(t.System(90)) == 0.1; }},
        {"smoothing factor types marked before 0.75.13",
         [](StoredProject& t) {
             for (int index : {57, 58, 89})
                 t.System(index).type = 1;
         },
         [](StoredProject& t) {
             return t.System(57).type == -1 && t.System(58).type == -1 && t.System(89).type == -1;
         }},
        {"region shape in use before 0.75.14",
         [](StoredProject& t) {
             for (int slot = 2; slot <= 6; ++slot)
                 t.LayerSlot(13, 0, slot).type = -1;
         },
         [](StoredProject& t) {
             for (int slot = 2; slot <= 6; ++slot)
                 if (t.LayerSlot(13, 0, slot).type != 1)
                     return false;
             return true;
         }},
    };
    struct Version {
        int major, minor, build;
        // Column r belongs to rules[r], so both tables must keep the same order.
        bool applies[4];
    };
    // Neighbouring builds enclose each limit: the first rule still applies to 0.75.11 and no
    // longer to 0.75.12. Version 1.0.0 has a lower minor and build number than these limits but
    // counts as newer, and -1.-1.-1 gets no conversion although it is numerically the lowest.
    const Version versions[] = {
        {0, 74, 3, {true, true, true, true}},      {0, 75, 11, {true, false, true, true}},
        {0, 75, 12, {false, false, true, true}},   {0, 75, 13, {false, false, false, true}},
        {0, 75, 14, {false, false, false, false}}, {0, 75, 19, {false, false, false, false}},
        {1, 0, 0, {false, false, false, false}},   {-1, -1, -1, {false, false, false, false}},
    };
    for (const Version& v : versions) {
        for (int r = 0; r < 4; ++r) {
            StoredProject t;
            rules[r].prepare(t);
            t.Reload(v.major, v.minor, v.build);
            EXPECT_EQ(rules[r].converted(t), v.applies[r])
                << rules[r].name << ", stored " << v.major << "." << v.minor << "." << v.build;
        }
    }
}

TEST(StoredParameterVersions, Version07410TimeDependenceTypesFollowTheirParameters)
{
    struct Case {
        int typeIndex, type, setIndex; // setIndex: a parameter given a value, or -1
        int expectedType;
        int markedFirst, markedLast; // -1: nothing marked
    };
    // With a value given, the stored types 0, 1 and 2 move up by one; with none, the type becomes
    // 0 and that type's own parameters are marked. For example, type 1 at index 28 with parameter
    // 34 set becomes 2, but without it becomes 0 and 33 to 35 are marked.
    const Case cases[] = {
        {28, 0, 29, 1, -1, -1}, // pulses given: the type becomes pulses
        {28, 0, -1, 0, 29, 32}, // nothing given: pulse parameters marked
        {28, 1, 34, 2, -1, -1}, {28, 1, -1, 0, 33, 35}, {28, 2, 37, 3, -1, -1},
        {28, 2, -1, 0, 36, 38}, {28, 3, 29, 3, -1, -1}, // sine: left alone
        {61, 0, 63, 1, -1, -1}, {61, 1, -1, 0, 66, 68}, {61, 2, 71, 3, -1, -1},
    };
    for (const Case& c : cases) {
        StoredProject t;
        t.Set(t.System(c.typeIndex), c.type);
        // The ten parameters after the type index start unmarked, so the loop at the end can also
        // detect a mark outside the expected range.
        for (int index = c.typeIndex + 1; index <= c.typeIndex + 10; ++index)
            t.System(index).type = 1;
        if (c.setIndex >= 0)
            t.Set(t.System(c.setIndex), 5);
        t.Reload(0, 74, 10);
        SCOPED_TRACE(testing::Message() << "type index " << c.typeIndex << ", type " << c.type);
        EXPECT_EQ(Number(t.System(c.typeIndex)), c.expectedType);
        for (int index = c.typeIndex + 1; index <= c.typeIndex + 10; ++index) {
            const bool marked = index >= c.markedFirst && index <= c.markedLast;
            EXPECT_EQ(t.System(index).type, marked ? -1 : 1) << index;
        }
    }
}

TEST_F(StoredParameters, Version07410MarksSpecifiedDensityOfTrapsWithoutTwoStates)
{
    LayerSlot(4, 0, 20).type = 1;
    LayerSlot(8, 0, 20).type = 1;
    Set(LayerSlot(4, 0, 15), 0);
    Set(LayerSlot(8, 0, 15), 1);
    // The later version goes first because it must change nothing; a mark left by 0.74.10 would
    // spoil this check.
    Reload(0, 74, 11);
    EXPECT_EQ(LayerSlot(4, 0, 20).type, 1);
    Reload(0, 74, 10);
    EXPECT_EQ(LayerSlot(4, 0, 20).type, -1);
    EXPECT_EQ(LayerSlot(8, 0, 20).type, 1);
}

TEST_F(StoredParameters, SetCountsBeyondTheParametersHeldAreNotFollowed)
{
    // A damaged count: more sets than descriptors. The conversions stay
    // within the record's parameters.
    host.Record(1).setCount[13] = 3000;
    Reload(0, 74, 10);
    // The total follows from the set counts given in the constructor: 14 parameters of the layer
    // itself plus those of its sets, 278 in all. The damaged count alone would ask for 3000 sets
    // of 7, or 21000.
    EXPECT_EQ(host.Record(1).nParams, 14 + 2 * 96 + 21 + 15 + 2 * 4 + 21 + 7);
}
