/*
 * Checks how texts reach the user, from registered strings through formatting into fixed buffers
 * to message boxes. The fixture gives each of its tests a new CGraphApp, through which the message
 * buffers and the plug-in services are reached. ScriptedMessageBoxes records each request and
 * returns a prepared answer, so no test waits for a user.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/ClipboardError.h"
#include "core/CoreStrings.h"
#include "core/GraphApp.h"
#include "core/MessageText.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace {

class MessagesTest : public testing::Test {
protected:
    std::unique_ptr<CGraphApp> app = std::make_unique<CGraphApp>();
};

TEST_F(MessagesTest, CoreStringsAreRegistered)
{
    EXPECT_EQ(platform::loadString(coreString::ApplicationName), "Curvidor");
    EXPECT_EQ(platform::loadString(coreString::CopyingError), "Copying error. Data has not been copied.");
    EXPECT_EQ(platform::loadString(coreString::AboutCaption), "About Curvidor");
}

TEST_F(MessagesTest, MessageBufferIsFormattedSafely)
{
    const uint32_t id = 64999;
    const platform::StringEntry entry[] = {{id, "File \"%s\" could not be read (%d)."}};
    platform::addBuiltInStrings(entry);

    // An inserted argument is not scanned for conversions again, so the %n and %s in the file name
    // come out as plain characters.
    EXPECT_STREQ(app->windows().LoadMessage(id, {"a%n%s.kpf", 3}), "File \"a%n%s.kpf\" could not be read (3).");
    const char* loaded = app->windows().LoadMessage(id);
    // The result is message buffer 0 itself and not a copy, so a caller must not rely on the text
    // after that buffer is written again.
    EXPECT_EQ(loaded, app->windows().messageBuffer(0).data());
    // Without arguments the text is taken as it stands.
    EXPECT_STREQ(FormatMessageText(app->windows().messageBuffer(1), id), "File \"%s\" could not be read (%d).");
    // A language text with more conversions than arguments reads nothing it was not given.
    EXPECT_STREQ(FormatMessageText(app->windows().messageBuffer(2), id, {"x"}), "File \"x\" could not be read (%d).");
}

TEST(MessageText, LongTextIsCutAtACharacterBoundary)
{
    // Eight bytes hold seven characters and the terminator, so ten letters are cut to seven.
    char buffer[8];
    EXPECT_STREQ(CopyToMessageBuffer(buffer, "abcdefghij"), "abcdefg");
    // "é" is two bytes; the cut falls inside the second one and steps back before it.
    EXPECT_STREQ(CopyToMessageBuffer(buffer, "abcdef\xC3\xA9"), "abcdef");
    EXPECT_STREQ(CopyToMessageBuffer(buffer, "abc"), "abc");

    // The text must stay longer than kMessageBufferSize, or the size check below no longer tests
    // the cut.
    std::string longText(3000, 'x');
    char message[kMessageBufferSize];
    EXPECT_EQ(std::string(CopyToMessageBuffer(message, longText)).size(), kMessageBufferSize - 1);
}

TEST_F(MessagesTest, ClipboardErrorNamesTheLikelyCauseWhenAsked)
{
    ScriptedMessageBoxes recorder(platform::answer::Ok);
    // Any address will do as the owner, since the test only compares the pointer that arrives in
    // the request.
    int owner = 0;
    ShowClipboardError(&owner, 0);
    ShowClipboardError(nullptr, 1);
    ASSERT_EQ(recorder.shown.size(), 2u);
    EXPECT_EQ(recorder.shown[0].owner, &owner);
    EXPECT_EQ(recorder.shown[0].text, "Copying error. Data has not been copied.");
    EXPECT_EQ(recorder.shown[1].text,
              "Copying error (probably due to insufficient memory or data "
              "fragmentation). Data has not been copied.");
    for (const platform::MessageBoxRequest& request : recorder.shown) {
        EXPECT_EQ(request.caption, "Curvidor");
        EXPECT_EQ(request.type, platform::mb::IconExclamation);
    }
}

TEST_F(MessagesTest, PluginMessageBoxGoesThroughTheProgramsBox)
{
    ScriptedMessageBoxes recorder(platform::answer::Yes);
    PFN_MESSAGEBOX box = app->host().model().services.pfnMessageBox;
    EXPECT_EQ(box(nullptr, "Go on?", "Question", 0x34), platform::answer::Yes);
    // A plug-in may pass null for the text; the box then receives an empty string, as the last
    // check shows.
    EXPECT_EQ(box(nullptr, nullptr, nullptr, 0x10), platform::answer::Yes);
    ASSERT_EQ(recorder.shown.size(), 2u);
    EXPECT_EQ(recorder.shown[0].text, "Go on?");
    EXPECT_EQ(recorder.shown[0].type, 0x34u);
    EXPECT_TRUE(recorder.shown[0].relabelButtons);
    EXPECT_EQ(recorder.shown[1].text, "");
}

} // namespace
