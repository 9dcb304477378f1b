/*
 * Checks how ReadNumberFromEdit turns the text of an edit field, or of a buffer, into a number
 * within two bounds. The text is converted first, then infinities and bounds are judged, and the
 * outcome comes back as a code while the result argument changes only in some cases. Errors are
 * either shown in a box or kept silent, depending on two switches, one for format and one for
 * range errors. A fake edit field and scripted boxes record what the user would have seen.
 */
#include "frame/NumberEntry.h"

#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace frame;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Edit field held in memory. Its members are public so that a test can see whether the reader
// replaced the text or gave the focus back.
class FakeEdit : public NumberEditField {
public:
    explicit FakeEdit(std::string text)
        : text(std::move(text))
    {
    }
    // Without a line break find returns npos, and substr then yields the whole text.
    std::string firstLine() const override { return text.substr(0, text.find('\n')); }
    void setText(const std::string& value) override { text = value; }
    void selectAllAndFocus() override { ++focusRestored; }

    std::string text;
    int focusRestored = 0;
};

// Outcome of one read; the message is empty when no box was shown.
struct Entry {
    int code;
    double result;
    std::string message;
};

// Reads `text` against [-1e150, 1e150] (non-strict), reporting every error.
Entry readOpenRange(const std::string& text, const std::string& name = "tCur")
{
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    FakeEdit edit(text);
    // -7 marks a result that was not written, which the malformed texts rely on.
    double result = -7;
    // Each bound comes as a strictness flag, a value and the text that messages use for it. After
    // the language table follow the switches for showing format errors and range errors.
    int code = ReadNumberFromEdit(nullptr, &edit, result, name, 0, -1e150, "-1e150", 0, 1e150, "1e150", nullptr, 1, 1,
                                  0, 0, nullptr);
    return {code, result, boxes.shown.empty() ? std::string() : boxes.shown.front().text};
}

} // namespace

TEST(NumberEntry, AcceptsDecimalTextsWithCommaAndBlanks)
{
    // A comma counts as the decimal point, and blanks around the number are skipped. Blanks alone
    // read as 0, whereas a wholly empty text is refused in the next test.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1,5", 1.5}, {"  2.5 \t ", 2.5}, {"   ", 0.0}, {"-3e2", -300.0}, {".5", 0.5}, {"5.", 5.0}, {"1e-3", 0.001},
    };
    for (const Case& c : cases) {
        Entry entry = readOpenRange(c.text);
        EXPECT_EQ(entry.code, entry::Ok) << c.text;
        EXPECT_DOUBLE_EQ(entry.result, c.value) << c.text;
        EXPECT_EQ(entry.message, "") << c.text;
    }
}

TEST(NumberEntry, RefusesMalformedTextsWithFormatMessage)
{
    // Texts the run time's decimal conversion does not read to the end; words
    // and hexadecimal numbers that a C library might take are refused too.
    for (const char* text : {"1,000.5", "2.5x", "", "abc", "-", ".", "1e", "1.#IND", "1.#QNAN", "nan", "inf", "0x10",
                             "1.#INF 5", "1.#INFx"}) {
        // In \"1,000.5\" the comma already serves as the decimal point, so the later point ends
        // the number too early.
        Entry entry = readOpenRange(text);
        EXPECT_EQ(entry.code, entry::FormatErrorShown) << text;
        EXPECT_EQ(entry.result, -7) << text; // the caller keeps its value
        EXPECT_EQ(entry.message, "tCur: Incorrect number format.") << text;
    }
}

TEST(NumberEntry, FormatErrorWithoutNameHasNoPrefixAndSilentModeReturnsAtOnce)
{
    EXPECT_EQ(readOpenRange("x", "").message, "Incorrect number format.");

    ScriptedMessageBoxes boxes(platform::answer::Ok);
    FakeEdit edit("12abc");
    std::string buffer;
    double result = 4;
    // The format switch is 0 here: the message, with its name prefix, goes to the buffer and
    // neither the box nor the focus is touched.
    int code =
        ReadNumberFromEdit(nullptr, &edit, result, "Width", 0, 0, "0", 0, 10, "10", nullptr, 0, 1, 0, 1, &buffer);
    EXPECT_EQ(code, entry::FormatErrorSilent);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(buffer, "Width: Incorrect number format.");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(edit.focusRestored, 0);
}

TEST(NumberEntry, FormatErrorBoxUsesWarningIconAndRestoresFocus)
{
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    FakeEdit edit("??");
    double result = 0;
    int code = ReadNumberFromEdit(nullptr, &edit, result, "", 0, 0, "0", 0, 1, "1", nullptr, 1, 1, 0, 1, nullptr);
    EXPECT_EQ(code, entry::FormatErrorShown);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, platform::mb::Ok | platform::mb::IconExclamation);
    EXPECT_FALSE(boxes.shown[0].relabelButtons);
    EXPECT_EQ(edit.focusRestored, 1);
}

TEST(NumberEntry, InfinitiesGiveTheirCodes)
{
    // 1e400 and -1e999 exceed the range of a double and count as infinite, just like the run
    // time's own spelling, which is accepted in either case and with trailing zeros.
    struct Case {
        const char* text;
        int code;
    } cases[] = {{"1.#INF", entry::PlusInfinity},
                 {"1e400", entry::PlusInfinity},
                 {"-1.#INF", entry::MinusInfinity},
                 {"1.#inf00", entry::PlusInfinity},
                 {"-1e999", entry::MinusInfinity}};
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        FakeEdit edit(c.text);
        double result = 9;
        // The bounds are infinite themselves, so an infinity breaks neither of them and no message
        // may appear; only the code tells the caller.
        int code = ReadNumberFromEdit(nullptr, &edit, result, "x", 0, -kInf, "-inf", 0, kInf, "inf", nullptr, 1, 1, 0,
                                      0, nullptr);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(result, 9) << c.text; // an infinity within the bounds is not written
        EXPECT_TRUE(boxes.shown.empty()) << c.text;
    }
}

TEST(NumberEntry, RangeMessagesNameTheViolatedBound)
{
    // The wording depends on strictness: with a strict lower bound of 0 the entry 0 itself is
    // refused as \"must be greater than\", while a non-strict one refuses only -1 with \"can not
    // be less than\". The bound's text is printed as given, hence \"100 %\".
    struct Case {
        int strictLower;
        int strictUpper;
        const char* text;
        const char* message;
    } cases[] = {
        {1, 0, "0", "Time multiplier must be greater than 0."},
        {0, 0, "-1", "Time multiplier can not be less than 0."},
        {0, 1, "100", "Time multiplier must be less than 100 %."},
        {0, 0, "101", "Time multiplier can not be greater than 100 %."},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        FakeEdit edit(c.text);
        double result = 5;
        int code = ReadNumberFromEdit(nullptr, &edit, result, "Time multiplier", c.strictLower, 0, "0", c.strictUpper,
                                      100, "100 %", nullptr, 1, 1, 0, 1, nullptr);
        EXPECT_EQ(code, entry::RangeErrorShown) << c.text;
        EXPECT_EQ(result, 5) << c.text;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.text;
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(boxes.shown[0].type, platform::mb::Ok | platform::mb::IconInformation);
        EXPECT_EQ(edit.focusRestored, 1);
        EXPECT_EQ(edit.text, c.text); // shown refusals leave the text alone
    }
    EXPECT_EQ(readOpenRange("2e150").message, "tCur can not be greater than 1e150.");
    EXPECT_EQ(readOpenRange("2e150").code, entry::RangeErrorShown);
    // With an empty name the range message starts with \"Number\", whereas a format message simply
    // drops the prefix.
    EXPECT_EQ(readOpenRange("-2e150", "").message, "Number can not be less than -1e150.");
}

TEST(NumberEntry, SilentRangeErrorReplacesValueAndTextByTheBound)
{
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    FakeEdit edit("0");
    double result = 5;
    std::string buffer;
    // The range switch is 0, so no box appears and the message goes to the buffer.
    int code = ReadNumberFromEdit(nullptr, &edit, result, "Time multiplier", 1, 0, "0", 0, 1e150, "1e150", nullptr, 1,
                                  0, 0, 1, &buffer);
    EXPECT_EQ(code, entry::RangeErrorSilent);
    // The result goes from 5 to the bound, even though a strict bound does not admit that value;
    // only the code tells the caller that the entry was refused.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(edit.text, "0");
    EXPECT_EQ(buffer, "Time multiplier must be greater than 0.");
    EXPECT_TRUE(boxes.shown.empty());

    FakeEdit big("1e400");
    // Here the bounds are finite, so the infinity breaks the upper one. It still has its own
    // silent code, and the result becomes infinite instead of 1e150.
    code = ReadNumberFromEdit(nullptr, &big, result, "t", 0, -1e150, "-1e150", 0, 1e150, "1e150", nullptr, 1, 0, 0, 1,
                              nullptr);
    EXPECT_EQ(code, entry::PlusInfinitySilent);
    EXPECT_EQ(result, kInf);
    EXPECT_EQ(big.text, "1e400"); // an infinity keeps the user's text

    FakeEdit small("-1.#INF");
    // With the range switch on, the same kind of entry gives the shown variant of the code.
    code = ReadNumberFromEdit(nullptr, &small, result, "t", 0, -1e150, "-1e150", 0, 1e150, "1e150", nullptr, 1, 1, 0, 1,
                              nullptr);
    EXPECT_EQ(code, entry::MinusInfinityShown);
}

TEST(NumberEntry, ReadsTextBufferWithoutEditAndCutsLongTexts)
{
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    std::string buffer = "12,25";
    double result = 0;
    // Without an edit field the buffer supplies the text; in the silent tests it receives the
    // message instead.
    EXPECT_EQ(ReadNumberFromEdit(nullptr, nullptr, result, "", 0, 0, "0", 0, 100, "100", nullptr, 1, 1, 0, 1, &buffer),
              entry::Ok);
    EXPECT_EQ(result, 12.25);

    // Beyond the first 1000 characters nothing is read: the garbage is cut off.
    FakeEdit edit("1" + std::string(999, ' ') + "junk");
    EXPECT_EQ(ReadNumberFromEdit(nullptr, &edit, result, "", 0, 0, "0", 0, 100, "100", nullptr, 1, 1, 0, 0, nullptr),
              entry::Ok);
    EXPECT_EQ(result, 1);
}

TEST(NumberEntry, LanguageLibraryRelabelsAndSelectsAlternativeWording)
{
    // Both strings belong to the same error. The third switch, 1 in both calls, picks 2005 over
    // 2004; without a table it has no effect on the built-in wording.
    auto language = std::make_shared<platform::StringTable>();
    language->set(2004, "%s > %s!");
    language->set(2005, "%s should exceed %s");
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    FakeEdit edit("0");
    double result = 0;
    ReadNumberFromEdit(nullptr, &edit, result, "a", 1, 0, "0", 0, 1, "1", language.get(), 1, 1, 1, 0, nullptr);
    ReadNumberFromEdit(nullptr, &edit, result, "a", 1, 0, "0", 0, 1, "1", nullptr, 1, 1, 1, 0, nullptr);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[0].relabelButtons);
    EXPECT_FALSE(boxes.shown[1].relabelButtons);
    EXPECT_EQ(boxes.shown[0].text, "a should exceed 0");
    EXPECT_EQ(boxes.shown[1].text, "a must be greater than 0.");
}
