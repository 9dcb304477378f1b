/*
 * Checks the display names of a layer's parameter sets, and the prefix a layer name gives a
 * function name. The fixture binds a fake host model with one layer and fills its slots, which
 * tests may overwrite before formatting a name. The last test needs no host.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "FakeHost.h"
#include "interface/IndexedParameterName.h"
#include "model/FunctionNames.h"

using testhost::FakeHost;
using testhost::Kernel;

namespace {

void SetText(PARMDESCRIPTOR& d, const char* text)
{
    ASSERT_EQ(std::abs(d.type), PARM_TEXT);
    // The last byte is not written, so the buffer must already end in a NUL.
    std::strncpy(static_cast<char*>(d.value), text, kParameterTextSize - 1);
}

void SetInt(PARMDESCRIPTOR& d, int value)
{
    ASSERT_EQ(std::abs(d.type), PARM_INT);
    *static_cast<int32_t*>(d.value) = value;
}

// A layer with two carriers (short names e and h), one transformation, one
// bulk trap, one capture and one charge state of that trap.
class SetNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.BindNewModel();
        // A count's position is its group number; this comes first because Slot looks up where
        // each set starts.
        host.SetLayerSets(1, {2, 1, 0, 0, 1, 1, 0, 1});
        SetText(Slot(0, 0, 1), "e");
        SetText(Slot(0, 1, 1), "h");
        SetInt(Slot(1, 0, 1), 0);
        // References count from zero, so 0 and 1 here read as "e -> h".
        SetInt(Slot(1, 0, 2), 1);
        SetInt(Slot(5, 0, 1), 0);
        SetInt(Slot(5, 0, 2), 0);
        SetInt(Slot(5, 0, 3), 0);
        SetInt(Slot(7, 0, 1), 0);
        SetInt(Slot(7, 0, 3), -1);
    }
    PARMDESCRIPTOR& Slot(int group, int set, int slot)
    {
        return host.Record(1).params[host.LayerSetStart(group, set) + slot];
    }
    std::string Name(int group, int set)
    {
        return drift::FormatIndexedParameterName(host.Record(1), host.Record(1), group, set,
                                                 host.LayerSetStart(group, set));
    }
    FakeHost host;
};

} // namespace

TEST_F(SetNames, DefaultsNameSetsByNumberReferencesAndValues)
{
    EXPECT_EQ(Name(0, 0), "Carrier No. 1");
    EXPECT_EQ(Name(0, 1), "Carrier No. 2");
    EXPECT_EQ(Name(1, 0), "e -> h");
    EXPECT_EQ(Name(4, 0), "Bulk trap No. 1");
    EXPECT_EQ(Name(5, 0), "1 (+0) <- e capture");
    EXPECT_EQ(Name(7, 0), "Bulk trap No. 1 (-1)");
}

TEST_F(SetNames, AReferenceToNoSetReadsAsQuestionMarks)
{
    // Two carriers make 0 and 1 valid; these values lie below, just past and far past that range.
    for (int reference : {-1, 2, 30000}) {
        SetInt(Slot(1, 0, 1), reference);
        EXPECT_EQ(Name(1, 0), "??? -> h") << reference;
    }
}

TEST_F(SetNames, ATextInTheValueSlotPrintsAsText)
{
    // The type changes first because SetText checks it, and the integer's storage is swapped for a
    // text buffer.
    Slot(7, 0, 3).type = PARM_TEXT;
    void* number = Slot(7, 0, 3).value;
    Slot(7, 0, 3).value = FakeHost::NewText(std::string(kParameterTextSize - 1, '\0'));
    FakeHost::Free(number);
    SetText(Slot(7, 0, 3), "deep");
    SetText(Slot(7, 0, 0), "%s [%s]");
    EXPECT_EQ(Name(7, 0), "Bulk trap No. 1 [deep]");
}

TEST_F(SetNames, AUserTypedFormatCannotReachBeyondItsArguments)
{
    // The set number 1 fills the first %s; with no argument left, later specifiers stay as typed,
    // while %% becomes %.
    SetText(Slot(0, 0, 0), "%s %s %n %d%%");
    EXPECT_EQ(Name(0, 0), "1 %s %n %d%");
}

TEST(FunctionNames, PrefixFromTheLayerNameJoinedByTheNameStyle)
{
    struct Case {
        const char* name;
        int layer, nameMode;
        const char* expected;
    };
    // Mode -1 puts the prefix in front, 0 and 1 put it behind in parentheses; a blank layer name
    // adds nothing.
    const Case cases[] = {
        {"%02d", 1, -1, "01: Potential (V)"},  {"%02d", 3, 1, "Potential (V) (03)"},
        {"%02d", 1, 0, "Potential (V) (01)"},  {"Layer %d", 2, -1, "Layer 2: Potential (V)"},
        {"   ", 1, -1, "Potential (V)"},       {"", 1, 1, "Potential (V)"},
        {"%s%n", 1, -1, "1%n: Potential (V)"},
    };
    for (const Case& c : cases) {
        auto record = std::make_unique<LAYERRECORD>();
        std::strcpy(record->name, c.name);
        const std::string prefix = drift::FunctionNamePrefix(*record, c.layer);
        EXPECT_EQ(drift::ComposeFunctionName(prefix, c.nameMode, "Potential (V)"), c.expected) << c.name;
    }
}
