// Finding references to the model data store in program texts.
#include "core/ModelDataReferences.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/GraphApp.h"

namespace {

TEST(ModelDataReferences, FindsTheStoreArraysByNameAndIndex)
{
    struct Case {
        const char* text;
        bool refers;
    };
    const Case cases[] = {
        {"", false},
        {"y = ft [3]", true}, // blanks between the name and the bracket
        {"y = Fx12", true},   // a function number instead of an index
        {"y = XL[1][2][3]", true},
        {"y = ta [1]", true},
        {"y = TA3", false},           // TA and XL need a bracket
        {"y = FTX1", false},          // no number after FT
        {"y = SOFT[1]", false},       // the name must begin the token
        {"y = 2*ft(1)", false},       // a call of something else
        {"y = a+FT 2 ", true},        // a number followed by blanks only
        {"y = a\r\nz = fx[0]", true}, // on a later line
        {"y = a\rFT1", true},         // a lone carriage return ends a line too
        {"y = xl\r\n[1]", false},     // the bracket is on the next line
        {"y = ft\t[1]", false},       // a tab ends the token
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramTextReferencesModelData(c.text), c.refers) << c.text;
}

TEST(ModelDataReferences, TheApplicationAsksEverySubroutine)
{
    auto app = std::make_unique<CGraphApp>();
    EXPECT_FALSE(app->ProgramsReferenceModelData());
    app->workspace().subroutines().Add("a", "a = 1", {});
    app->workspace().subroutines().Add("b", "b = x * 2", {});
    EXPECT_FALSE(app->ProgramsReferenceModelData());
    app->workspace().subroutines().Add("c", "c = FT[1][2]", {});
    EXPECT_TRUE(app->ProgramsReferenceModelData());
}

} // namespace
