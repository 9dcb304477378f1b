/*
 * Checks how a new identifier is made from a base name. IdentifierStem strips a trailing number
 * from the base, and MakeUniqueIdentifier appends to that stem the smallest number from 1 on that
 * no taken name uses. The last test covers long names, where the stem is shortened to leave room
 * for the digits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UniqueIdentifier.h"

namespace {

struct StemCase {
    const char* base;
    const char* stem;
};

TEST(UniqueIdentifier, StemDropsTheTrailingDecimalNumberOnly)
{
    // The stripped tail may hold a decimal point or a complete exponent: "x2.5" gives "x" and
    // "b1e5" gives "b", but "a1e" stays whole because its exponent has no digits. Certain stems
    // gain an underscore, so "Int7" gives "Int_".
    const StemCase cases[] = {
        {"PAR12", "PAR"},
        {"x2.5", "x"},
        {"Array", "Array"},
        {"a1e", "a1e"},
        {"b1e5", "b"},
        {"FUNC", "FUNC"},
        {"v0x1", "v0x"},
        {"fni", "fni"},
        {"nan", "nan"},
        {"ax0", "ax"},
        {"c.5", "c"},
        {"Int7", "Int_"},
        {"fx3", "fx_"},
        {"Y0", "Y_"},
        {"Root", "Root_"},
        {"Sum1a", "Sum1a"},
        {"counter1e", "counter1e_"},
        {"counter1e2", "counter"},
        {"PAR-2", "PAR-"},
        {"12", ""},
    };
    for (const StemCase& c : cases)
        EXPECT_EQ(IdentifierStem(c.base), c.stem) << c.base;
}

struct UniqueCase {
    const char* base;
    std::vector<std::string_view> taken;
    const char* expected;
};

TEST(UniqueIdentifier, TakesTheSmallestFreeNumberIgnoringCase)
{
    const UniqueCase cases[] = {
        {"PAR", {"PAR1", "PAR3", "par2"}, "PAR4"},
        {"PAR", {"PAR1", "PAR3"}, "PAR2"},
        {"PAR", {}, "PAR1"},
        {"PAR7", {"PAR1"}, "PAR2"},
        {"Int7", {"Int1"}, "Int_1"},
        {"Int7", {"int_1", "Int_2"}, "Int_3"},
        // Names that only resemble stem + number do not take it.
        {"PAR", {"PAR01", "PAR 1", "PAR1.0", "PAR1a", "PAR0x1"}, "PAR1"},
        // A number beyond the count of candidates cannot block the search.
        {"FUNC", {"FUNC5"}, "FUNC1"},
        {"FUNC", {"FUNC2", "FUNC1", "Other"}, "FUNC3"},
    };
    for (const UniqueCase& c : cases)
        EXPECT_EQ(MakeUniqueIdentifier(c.base, c.taken), c.expected) << c.base;
}

TEST(UniqueIdentifier, LongStemIsCutSoTheResultStaysWithinFiftyCharacters)
{
    const std::string base(50, 'a');
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("n" + std::to_string(i));
    // The views point into the strings of names, so they are assigned anew below once names has
    // been refilled.
    std::vector<std::string_view> taken(names.begin(), names.end());
    // No name in the list starts with the stem, so the number is 1 and the result has 49
    // characters.
    EXPECT_EQ(MakeUniqueIdentifier(base, taken), std::string(48, 'a') + "1");

    // With nine numbers taken behind the stem the tenth has two digits and
    // still fits.
    names.clear();
    for (int i = 1; i <= 9; ++i)
        names.push_back(std::string(48, 'a') + std::to_string(i));
    taken.assign(names.begin(), names.end());
    EXPECT_EQ(MakeUniqueIdentifier(base, taken), std::string(48, 'a') + "10");
}

} // namespace
