/*
 * Checks what the message box helpers hand to the platform: caption, type bits and whether the
 * buttons are relabelled. A ScriptedMessageBoxes object stands in for the real boxes, records each
 * call in order and gives the scripted answer, so it must exist before the first box is shown.
 */
#include "frame/MessageBoxes.h"

#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace frame;
namespace mb = platform::mb;

TEST(MessageBoxes, NullCaptionGivesProgramTitleAndGivenCaptionStays)
{
    platform::setApplicationTitle("Curvidor");
    ScriptedMessageBoxes boxes(platform::answer::No);
    EXPECT_EQ(ShowAppMessageBox(nullptr, "text", nullptr, mb::YesNo), platform::answer::No);
    EXPECT_EQ(ShowAppMessageBox(nullptr, "text", "Closing the project", mb::YesNo), platform::answer::No);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Curvidor");
    EXPECT_EQ(boxes.shown[1].caption, "Closing the project");
    EXPECT_EQ(boxes.shown[0].type, mb::YesNo); // the plain box adds no icon
}

TEST(MessageBoxes, RelabellingOnlyWithLanguageLibrary)
{
    auto language = std::make_shared<platform::StringTable>();
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    int before = 0;
    // Without a string table the buttons keep their system labels. The localized variant takes no
    // table as argument and relabels all the same.
    ShowMessageBox(nullptr, nullptr, "plain", nullptr, mb::Ok);
    // The callback must run once for its box; the count is checked at the end.
    ShowMessageBox(language.get(), nullptr, "localized", nullptr, mb::YesNoCancel, [&] { ++before; });
    ShowLocalizedMessageBox(nullptr, "direct", nullptr, mb::OkCancel);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_FALSE(boxes.shown[0].relabelButtons);
    EXPECT_TRUE(boxes.shown[1].relabelButtons);
    EXPECT_TRUE(boxes.shown[2].relabelButtons);
    EXPECT_EQ(before, 1);
}

TEST(MessageBoxes, DefaultIconRuleOfTheApplicationRoutine)
{
    // An exclamation icon is added only when the type has no icon and its buttons are not one of
    // the two retry sets. Other bits, such as the default button, must survive.
    struct Case {
        unsigned type;
        unsigned expected;
    } cases[] = {
        {mb::Ok, mb::Ok | mb::IconExclamation},
        {mb::OkCancel, mb::OkCancel | mb::IconExclamation},
        {mb::YesNoCancel, mb::YesNoCancel | mb::IconExclamation},
        {mb::YesNo | mb::DefaultButton2, mb::YesNo | mb::DefaultButton2 | mb::IconExclamation},
        {mb::AbortRetryIgnore, mb::AbortRetryIgnore},
        {mb::RetryCancel, mb::RetryCancel},
        {mb::Ok | mb::IconStop, mb::Ok | mb::IconStop},
        {mb::YesNo | mb::IconQuestion, mb::YesNo | mb::IconQuestion},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultMessageBoxIcon(c.type), c.expected) << c.type;

    ScriptedMessageBoxes boxes(platform::answer::Ok);
    // The application routine has to apply the same rule before the box appears, so the recorded
    // types are the completed ones.
    DoAppMessageBox(nullptr, nullptr, "prompt", mb::RetryCancel);
    DoAppMessageBox(nullptr, nullptr, "prompt", mb::Ok);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].type, mb::RetryCancel);
    EXPECT_EQ(boxes.shown[1].type, mb::Ok | mb::IconExclamation);
}
