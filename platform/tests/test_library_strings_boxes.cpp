/*
 * Checks library loading, string lookup and message box answers. The language table and the
 * message box handler are shared state behind free functions, so a test that replaces one puts it
 * back before it ends, the handler by way of the previous one that the setter returns. The
 * recording handlers capture test locals by reference; left installed, one would write to a dead
 * object when a later box is shown.
 */
#include "platform/DynamicLibrary.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

TEST(DynamicLibrary, RefusesBareNamesAndBindsByName)
{
    std::string error;
    EXPECT_EQ(platform::DynamicLibrary::open("libm.so.6", &error), nullptr);
    EXPECT_NE(error.find("not absolute"), std::string::npos);
    EXPECT_EQ(platform::DynamicLibrary::open("/nonexistent/libx.so", &error), nullptr);
    EXPECT_FALSE(error.empty());

    auto library = platform::DynamicLibrary::open("/lib/x86_64-linux-gnu/libm.so.6", &error);
    ASSERT_NE(library, nullptr) << error;
    auto cosine = library->function<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library->symbol("no_such_export_here"), nullptr);
}

TEST(StringTable, ActiveLanguageComesFirstThenEnglish)
{
    static const platform::StringEntry english[] = {{32793, "Yes"}, {32794, "No"}};
    platform::addBuiltInStrings(english);
    EXPECT_EQ(platform::loadString(32793), "Yes");
    EXPECT_EQ(platform::loadString(1), "");

    auto german = std::make_shared<platform::StringTable>();
    german->set(32793, "Ja");
    platform::setLanguageStrings(german);
    EXPECT_EQ(platform::loadString(32793), "Ja");
    EXPECT_EQ(platform::loadString(32794), "No"); // missing there: English
    // Clearing the language checks the return to English and also leaves later tests without the
    // German table.
    platform::setLanguageStrings(nullptr);
    EXPECT_EQ(platform::loadString(32793), "Yes");
}

TEST(MessageBox, HandlerGetsTheTitleAsDefaultCaption)
{
    platform::setApplicationTitle("Curvidor");
    platform::MessageBoxRequest seen;
    auto previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
        seen = request;
        return platform::answer::No;
    });
    EXPECT_EQ(platform::showMessageBox({nullptr, "Question?", "", platform::mb::YesNo | platform::mb::IconExclamation}),
              platform::answer::No);
    EXPECT_EQ(seen.caption, "Curvidor");
    // 52 is 4 for the Yes/No buttons plus 48 for the icon: the flags reach the handler as one
    // number.
    EXPECT_EQ(seen.type, 52u);
    platform::showMessageBox({nullptr, "x", "Own caption", platform::mb::Ok});
    EXPECT_EQ(seen.caption, "Own caption");
    platform::setMessageBoxHandler(previous);
}

TEST(MessageBox, TheProgramsBoxesTakeTheButtonLabelsOfALoadedLanguage)
{
    std::vector<platform::MessageBoxRequest> seen;
    auto previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
        seen.push_back(request);
        return platform::answer::Yes;
    });
    platform::showProgramMessageBox({nullptr, "English", "", platform::mb::YesNo});
    // An empty table is enough, because relabelling depends on a language being set and not on the
    // labels it holds.
    platform::setLanguageStrings(std::make_shared<platform::StringTable>());
    platform::showProgramMessageBox({nullptr, "German", "", platform::mb::YesNoCancel});
    platform::setLanguageStrings(nullptr);
    // The restore comes before ASSERT_EQ, since a failed assertion returns at once and would skip
    // it.
    platform::setMessageBoxHandler(previous);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].relabelButtons);
    EXPECT_TRUE(seen[1].relabelButtons);
}

TEST(MessageBox, WithoutAHandlerTheDefaultButtonAnswers)
{
    auto previous = platform::setMessageBoxHandler(nullptr);
    using namespace platform;
    EXPECT_EQ(showMessageBox({nullptr, "t", "", mb::YesNo}), answer::Yes);
    // The third of Yes, No and Cancel is the default here, so Cancel is the answer; below, the
    // second of OK and Cancel gives the same.
    EXPECT_EQ(showMessageBox({nullptr, "t", "", mb::YesNoCancel | mb::DefaultButton3}), answer::Cancel);
    EXPECT_EQ(showMessageBox({nullptr, "t", "", mb::OkCancel | mb::DefaultButton2}), answer::Cancel);
    EXPECT_EQ(showMessageBox({nullptr, "t", "", 0xE}), answer::Ok);
    platform::setMessageBoxHandler(previous);
}
