// The marked language tells a text a window took by identifier from one
// written into it.
#include <gtest/gtest.h>

#include "frame/testing/MarkedLanguage.h"
#include "frame/testing/TestApplication.h"
#include "platform/StringTable.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr uint32_t kCaption = platform::DialogTextId(4090);
constexpr uint32_t kLabel = platform::DialogTextId(4090, 1);
const platform::StringEntry kTexts[] = {{kCaption, "A dialog"}, {kLabel, "Name:"}};

TEST(MarkedLanguage, NamesTheTextsAWindowDidNotTakeByIdentifier)
{
    testApplication();
    platform::addBuiltInStrings(kTexts);
    {
        MarkedLanguage marked;
        QDialog dialog;
        dialog.setWindowTitle(QString::fromStdString(platform::loadString(kCaption)));
        new QLabel(QString::fromStdString(platform::loadString(kLabel)), &dialog);
        new QLabel(QStringLiteral("12.5"), &dialog); // a value: no language's
        new QPushButton(QStringLiteral("Written"), &dialog);
        EXPECT_EQ(UnmarkedTexts(dialog), QStringList{QStringLiteral("Written")});
    }
    EXPECT_EQ(platform::loadString(kLabel), "Name:");
}

} // namespace
