/*
 * Checks how a platform message-box request becomes a QMessageBox and how the user's click comes
 * back as a platform answer number. Some tests only build the box and inspect its buttons, icon,
 * default and texts; the others run it modally, with clickWhenShown() queued beforehand because
 * the call blocks until a button is pressed. The last test goes through the installed handler from
 * a second thread. String table and handler are process-wide, so the tests that set them also
 * reset them.
 */
#include "frame/ui/QtMessageBox.h"

#include "frame/testing/TestApplication.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace frame;
namespace mb = platform::mb;
namespace answer = platform::answer;

namespace {

platform::MessageBoxRequest request(unsigned type, bool relabel = false)
{
    platform::MessageBoxRequest r;
    r.text = "Do you want to save this project before closing?";
    r.caption = "Curvidor";
    r.type = type;
    r.relabelButtons = relabel;
    return r;
}

// Sorted, so that comparisons do not depend on the order in which the box lists its buttons;
// expected lists must be sorted too.
QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// Clicks the button of the modal box that answers `wanted` once it shows.
void clickWhenShown(QMessageBox::StandardButton wanted)
{
    // Each attempt is a single shot that queues the next one until a message box is the active
    // modal widget. The box must contain the wanted button, as button() returns null otherwise.
    QTimer::singleShot(20, [wanted] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            clickWhenShown(wanted);
            return;
        }
        box->button(wanted)->click();
    });
}

} // namespace

TEST(QtMessageBox, ButtonSetsIconsAndCaption)
{
    testApplication();
    struct Case {
        // A button set combined with at most one icon flag; without an icon flag the box must have
        // no icon.
        unsigned type;
        int buttons;
        QMessageBox::Icon icon;
    } cases[] = {
        {mb::Ok, 1, QMessageBox::NoIcon},
        {mb::OkCancel | mb::IconExclamation, 2, QMessageBox::Warning},
        {mb::AbortRetryIgnore | mb::IconStop, 3, QMessageBox::Critical},
        {mb::YesNoCancel | mb::IconQuestion, 3, QMessageBox::Question},
        {mb::YesNo | mb::IconInformation, 2, QMessageBox::Information},
        {mb::RetryCancel, 2, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        auto box = CreateQtMessageBox(request(c.type));
        EXPECT_EQ(box->buttons().size(), c.buttons) << c.type;
        EXPECT_EQ(box->icon(), c.icon) << c.type;
        EXPECT_EQ(box->windowTitle(), "Curvidor");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
    }
}

TEST(QtMessageBox, DefaultButtonFollowsTheTypeFlags)
{
    testApplication();
    auto second = CreateQtMessageBox(request(mb::YesNoCancel | mb::DefaultButton2));
    EXPECT_EQ(second->defaultButton(), second->button(QMessageBox::No));
    auto third = CreateQtMessageBox(request(mb::YesNoCancel | mb::DefaultButton3));
    EXPECT_EQ(third->defaultButton(), third->button(QMessageBox::Cancel));
    // Yes/No has no third button, so the default falls back to the first one, Yes.
    auto beyond = CreateQtMessageBox(request(mb::YesNo | mb::DefaultButton3));
    EXPECT_EQ(beyond->defaultButton(), beyond->button(QMessageBox::Yes));
}

TEST(QtMessageBox, RelabelsOnlyWhenAskedAndOnlyYesNoOkCancel)
{
    testApplication();
    auto language = std::make_shared<platform::StringTable>();
    language->set(32793, "Ja");
    language->set(32794, "Nein");
    language->set(32795, "Gut");
    language->set(32796, "Abbrechen");
    platform::setLanguageStrings(language);

    auto relabelled = CreateQtMessageBox(request(mb::YesNoCancel, true));
    EXPECT_EQ(buttonTexts(*relabelled), QStringList({"Abbrechen", "Ja", "Nein"}));
    auto okCancel = CreateQtMessageBox(request(mb::OkCancel, true));
    EXPECT_EQ(buttonTexts(*okCancel), QStringList({"Abbrechen", "Gut"}));
    auto retry = CreateQtMessageBox(request(mb::RetryCancel, true));
    // Cancel takes its text from the table in this set too, while no button here may get the OK
    // text "Gut".
    EXPECT_TRUE(buttonTexts(*retry).contains("Abbrechen"));
    EXPECT_FALSE(buttonTexts(*retry).contains("Gut"));
    auto plain = CreateQtMessageBox(request(mb::YesNoCancel, false));
    EXPECT_FALSE(buttonTexts(plain.operator*()).contains("Ja"));

    platform::setLanguageStrings(nullptr);
}

TEST(QtMessageBox, AnswersCarryTheSystemNumbers)
{
    testApplication();
    clickWhenShown(QMessageBox::No);
    EXPECT_EQ(RunQtMessageBox(request(mb::YesNoCancel)), answer::No);
    clickWhenShown(QMessageBox::Retry);
    EXPECT_EQ(RunQtMessageBox(request(mb::AbortRetryIgnore)), answer::Retry);
    clickWhenShown(QMessageBox::Cancel);
    EXPECT_EQ(RunQtMessageBox(request(mb::OkCancel)), answer::Cancel);
}

TEST(QtMessageBox, WorkerThreadAsksTheWindowThread)
{
    testApplication();
    InstallQtMessageBox();
    std::atomic<int> result{0};
    std::atomic<bool> done{false};
    clickWhenShown(QMessageBox::Yes);
    std::thread worker([&] {
        // The result is stored before done is set, so the waiting loop cannot end with the answer
        // still missing.
        result = platform::showMessageBox(request(mb::YesNo | mb::IconExclamation));
        done = true;
    });
    // The worker waits for an answer that needs this thread's event loop; joining at once would
    // block both threads for good.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    // An empty handler replaces the Qt one, after the join so that the worker's call has already
    // finished.
    platform::setMessageBoxHandler({});
    EXPECT_EQ(result, answer::Yes);
}
