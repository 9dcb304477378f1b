// The one-value dialog's rules: the first text of its edit and the reading
// of the value on OK.
#include "frame/testing/FakeNumberEdit.h"
#include "graph/SpecValueEntry.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace graph;

namespace {

using FakeEdit = frame::FakeNumberEdit;

} // namespace

// The lowest finite double and NaN count as no value and give an empty text, while -1.7e308, close
// to that lowest double, is still shown. "%12.4f" pads 0.5 with blanks to twelve characters, and
// these must be gone. Exponents are expected with three digits where two would do.
TEST(SpecValueEntry, FirstTextIsTheValueWithoutLeadingBlanksOrEmptyForNoValue)
{
    struct Case {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {NoSpecValue(), "%g", ""},
        {-1.7976931348623157e308, "%12.4f", ""},
        {std::numeric_limits<double>::quiet_NaN(), "%g", ""},
        {0.5, "%12.4f", "0.5000"},
        {-2e-7, "%10.3e", "-2.000e-007"},
        {-1.7e308, "%g", "-1.7e+308"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpecValueText(c.value, c.format), c.text) << c.value;
}

TEST(SpecValueEntry, OkTakesANumberWithinPlusMinus1e150BoundsIncluded)
{
    struct Case {
        const char* typed;
        bool taken;
        double value;
        const char* message;
    } cases[] = {
        {"1,5", true, 1.5, nullptr},
        {"-1e150", true, -1e150, nullptr},
        {"1e150", true, 1e150, nullptr},
        {"", false, 7.0, "Current time: Incorrect number format."},
        {"abc", false, 7.0, "Current time: Incorrect number format."},
        {"2e150", false, 7.0, "Current time can not be greater than 1e150."},
        {"-1.1e150", false, 7.0, "Current time can not be less than -1e150."},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        FakeEdit edit;
        edit.text = c.typed;
        // The preset 7.0 lies outside the accepted results, so a refused entry that wrote to the
        // value would be noticed. Both bounds are accepted, and "1,5" is read with a decimal
        // comma.
        double value = 7.0;
        EXPECT_EQ(ReadSpecValue(nullptr, edit, "Current time", value), c.taken) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        // A row without a message is an accepted entry and must show no box. A refused one shows
        // exactly one and puts the focus back into the edit.
        if (c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.typed;
            EXPECT_EQ(boxes.shown[0].text, c.message);
            EXPECT_EQ(edit.focused, 1);
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.typed;
        }
    }
}
