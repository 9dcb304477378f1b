/*
 * Reads numbers from an edit field and checks what happens to the value, the field and the user
 * after bad input. A silent range error replaces the value by the bound; a shown format error
 * keeps the value and selects the text.
 */
#include "frame/ui/LineEditNumber.h"

#include "frame/testing/TestApplication.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace frame;

TEST(LineEditNumber, SilentRangeErrorWritesTheBoundIntoTheEdit)
{
    testApplication();
    QLineEdit edit(QStringLiteral("0"));
    double result = 3;
    // 0 equals the lower bound and is still refused here, so the bound itself does not count as in
    // range. The result goes from 3 to that bound.
    int code = ReadNumberFromEdit(nullptr, &edit, result, "Time multiplier", 1, 0, "0", 0, 1e150, "1e150", nullptr, 1,
                                  0, 0, 1, nullptr);
    EXPECT_EQ(code, entry::RangeErrorSilent);
    EXPECT_EQ(result, 0);
    edit.setText(QStringLiteral("-5"));
    code = ReadNumberFromEdit(nullptr, &edit, result, "Time multiplier", 1, 1e-150, "1e-150", 0, 1e150, "1e150",
                              nullptr, 1, 0, 0, 1, nullptr);
    EXPECT_EQ(code, entry::RangeErrorSilent);
    EXPECT_EQ(result, 1e-150);
    EXPECT_EQ(edit.text(), QStringLiteral("1e-150"));
}

TEST(LineEditNumber, ShownErrorSelectsTheTextForCorrection)
{
    testApplication();
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    QLineEdit edit(QStringLiteral("12,5x"));
    edit.show();
    double result = 3;
    int code = ReadNumberFromEdit(nullptr, &edit, result, "tMax", 0, 0, "0", 0, 10, "10", nullptr, 1, 1, 0, 1, nullptr);
    EXPECT_EQ(code, entry::FormatErrorShown);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("12,5x"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "tMax: Incorrect number format.");
    // No owner window was passed, so the box belongs to the window of the edit.
    EXPECT_EQ(boxes.shown[0].owner, static_cast<void*>(edit.window()));

    // The comma is accepted as a decimal mark; it was the "x" that made the first text fail.
    edit.setText(QStringLiteral("12,5"));
    EXPECT_EQ(
        ReadNumberFromEdit(nullptr, &edit, result, "tMax", 0, 0, "0", 0, 100, "100", nullptr, 1, 1, 0, 1, nullptr),
        entry::Ok);
    EXPECT_EQ(result, 12.5);
}
