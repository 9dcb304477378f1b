#include "editor/ui/ParmsWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <regex>
#include <thread>
#include <unistd.h>

#include "blocks/ParameterBlock.h"
#include "blocks/testing/ModelLikeBlock.h"
#include "editor/ui/CarriersPage.h"
#include "editor/ui/EditorLanguage.h"
#include "editor/ui/NewParmSetDialog.h"
#include "editor/ui/ParmSheet.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using platform::ChannelFrame;
using platform::FrameKind;
using platform::MessageChannel;

namespace {

// Curvidor's end of the link on a thread of its own: it takes the greeting,
// then runs `script` (its own frames), then serves until the link ends,
// recording every frame it receives.
class CurvidorSide {
public:
    CurvidorSide(int descriptor, std::function<void(MessageChannel&)> script)
        : m_thread([this, descriptor, script = std::move(script)] {
            MessageChannel channel(descriptor, 1 << 20);
            channel.setHandler([this](const ChannelFrame& frame) {
                std::lock_guard<std::mutex> guard(m_mutex);
                m_frames.push_back(frame);
            });
            if (!channel.serveOne())
                return;
            script(channel);
            while (channel.serveOne()) { }
        })
    {
    }
    ~CurvidorSide() { m_thread.join(); }
    std::vector<ChannelFrame> Frames()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_frames;
    }

private:
    std::mutex m_mutex;
    std::vector<ChannelFrame> m_frames;
    std::thread m_thread;
};

// Runs the window thread's events until `done` or a generous deadline.
void ProcessUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ParmsWindowTest : public ::testing::Test {
protected:
    void Start(std::function<void(MessageChannel&)> script)
    {
        auto ends = platform::CreateSocketPair();
        ASSERT_TRUE(ends);
        window = std::make_unique<CParmsWindow>(ends->first, "/nowhere/DriftOptions",
                                                [this](int code) { endCodes.push_back(code); });
        curvidor = std::make_unique<CurvidorSide>(ends->second, std::move(script));
        ASSERT_TRUE(window->AnnounceToMainWindow());
    }
    void TearDown() override
    {
        window.reset(); // closes the link, which ends Curvidor's thread
        curvidor.reset();
    }
    std::vector<int> endCodes;
    std::unique_ptr<CParmsWindow> window;
    std::unique_ptr<CurvidorSide> curvidor;
};

std::vector<uint8_t> Block()
{
    return editor::WriteParameterBlock(testblocks::ModelLikeBlock(2), editor::BlockForm::Full);
}

} // namespace

TEST_F(ParmsWindowTest, GreetsReceivesTheBlockRunsTheSheetAndOkSendsTheChanges)
{
    Start([](MessageChannel& c) {
        c.send(FrameKind::DataCopy, 0, std::vector<uint8_t>{1}); // a dialog of Curvidor opens
        c.send(FrameKind::DataCopy, 0, std::vector<uint8_t>(5)); // between notice and block: ignored
        c.send(FrameKind::DataCopy, 0, Block());
    });
    bool pressed = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        CParmSheet* sheet = window->sheet();
        if (pressed || !sheet || !sheet->isVisible())
            return;
        pressed = true;
        EXPECT_EQ(sheet->pages()->currentIndex(), 1); // the free carrier page
        sheet->okButton()->click();
    });
    press.start(10);
    ProcessUntil([&] { return pressed && !window->sheet(); });

    EXPECT_EQ(endCodes, (std::vector<int>{0}));
    EXPECT_EQ(window->dialogState(), 1);
    const std::vector<ChannelFrame> frames = curvidor->Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].dwData, static_cast<uint32_t>(getpid()));
    const std::string date(frames[0].data.begin(), frames[0].data.end());
    ASSERT_EQ(date.size(), 11u);
    EXPECT_TRUE(std::regex_match(date.substr(0, 10), std::regex(R"(\d{4}-\d\d-\d\d)"))) << date;
    EXPECT_EQ(date.back(), '\0');
    EXPECT_EQ(frames[1].dwData, CParmSheet::kOkDwData);
    EXPECT_EQ(frames[1].data, (std::vector<uint8_t>{0, 0, 0, 0})); // keyed code 0 goes while the dialog is open
}

TEST_F(ParmsWindowTest, ADamagedBlockIsReportedAndEndsTheEditorHavingSentNothing)
{
    editor::UseEditorTexts(); // as the program starts
    ScriptedMessageBoxes boxes;
    std::vector<uint8_t> damaged = Block();
    damaged.resize(damaged.size() / 2);
    Start([damaged](MessageChannel& c) { c.send(FrameKind::DataCopy, 0, damaged); });
    ProcessUntil([&] { return !endCodes.empty(); });

    EXPECT_EQ(endCodes, (std::vector<int>{1}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("The model parameters received from Curvidor are damaged"), std::string::npos);
    EXPECT_EQ(boxes.shown[0].caption, "DriftOptions") << "the editor's boxes carry its title";
    EXPECT_EQ(window->sheet(), nullptr);
    EXPECT_EQ(curvidor->Frames().size(), 1u); // the greeting only
}

TEST_F(ParmsWindowTest, CurvidorsCloseFrameEndsTheEditor)
{
    Start([](MessageChannel& c) { EXPECT_TRUE(c.send(FrameKind::Close, 0)); });
    ProcessUntil([&] { return !endCodes.empty(); });
    EXPECT_EQ(endCodes, (std::vector<int>{0}));
}

TEST_F(ParmsWindowTest, ALinkThatClosesEndsTheEditorQuietlyAlsoWhileTheSheetRuns)
{
    editor::UseEditorTexts();
    ScriptedMessageBoxes boxes;
    Start([](MessageChannel& c) {
        c.send(FrameKind::DataCopy, 0, Block());
        // Curvidor ends once the sheet is up.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        c.close();
    });
    // The end of the process ends the sheet's modal loop; here that is done by hand.
    bool sheetShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CParmSheet* sheet = window->sheet();
        sheetShown = sheetShown || (sheet && sheet->isVisible());
        if (!endCodes.empty() && sheet && sheet->isVisible())
            sheet->done(QDialog::Rejected);
    });
    watch.start(10);
    ProcessUntil([&] { return !endCodes.empty(); });
    EXPECT_TRUE(sheetShown);
    EXPECT_EQ(endCodes, (std::vector<int>{0}));
    EXPECT_TRUE(boxes.shown.empty());
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        return false;
    }
};

// Curvidor hides the sheet while it asks about a change and shows it again
// after the answer, at once or later; the sheet must come back and still
// send OK.
class SheetHiddenByCurvidor : public ParmsWindowTest, public ::testing::WithParamInterface<bool> { };

TEST_P(SheetHiddenByCurvidor, ComesBackAndStillWorks)
{
    const bool showAfterHidden = GetParam();
    enum Stage { WaitShown, WaitHidden, WaitShownAgain, Pressed, Lost };
    std::atomic<int> stage{WaitShown};
    const auto waitFor = [&stage](Stage reached) {
        while (stage < reached)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    Start([&](MessageChannel& c) {
        c.send(FrameKind::DataCopy, 0, Block());
        waitFor(WaitHidden);
        c.send(FrameKind::Hide, 0);
        if (showAfterHidden)
            waitFor(WaitShownAgain);
        c.send(FrameKind::Show, 0);
    });
    // The sheet runs modally, so a timer follows it from inside its loop.
    ShowCounter counter;
    QTimer follow;
    QObject::connect(&follow, &QTimer::timeout, [&] {
        CParmSheet* sheet = window->sheet();
        if (stage == WaitShown && sheet && sheet->isVisible()) {
            sheet->installEventFilter(&counter);
            stage = WaitHidden;
        } else if (stage != WaitShown && stage < Pressed && !sheet) {
            stage = Lost;
        } else if (stage != WaitShown && stage < Pressed && counter.shows >= 1 && sheet->isVisible()) {
            stage = Pressed;
            sheet->okButton()->click();
        } else if (stage == WaitHidden && !sheet->isVisible()) {
            stage = WaitShownAgain;
        }
    });
    follow.start(10);
    ProcessUntil([&] { return stage == Lost || (stage == Pressed && !window->sheet()); });

    ASSERT_EQ(stage, Pressed) << "hiding ended the sheet";
    EXPECT_EQ(endCodes, (std::vector<int>{0}));
    const std::vector<ChannelFrame> frames = curvidor->Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].dwData, CParmSheet::kOkDwData);
}

INSTANTIATE_TEST_SUITE_P(AtOnceOrLater, SheetHiddenByCurvidor, ::testing::Bool());

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A page's own dialog runs a loop inside the sheet's, which itself runs from
// the link's queued call: the dialog must be exposed and painted, and
// Curvidor's frames must still be served and acknowledged meanwhile.
TEST_F(ParmsWindowTest, ANestedDialogOfTheSheetPaintsWhileTheLinkIsStillServed)
{
    enum Stage { WaitSheet, WaitNested, NestedPainted, NoticeServed, Done };
    std::atomic<int> stage{WaitSheet};
    std::atomic<bool> noticeDelivered{false};
    Start([&](MessageChannel& c) {
        c.send(FrameKind::DataCopy, 0, Block());
        while (stage < NestedPainted)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        noticeDelivered = c.send(FrameKind::DataCopy, 0, std::vector<uint8_t>{1}); // a dialog of Curvidor opens
        stage = NoticeServed;
    });
    PaintCounter painted;
    QWidget* watched = nullptr;
    // The dialogs' loops run inside ProcessUntil's: past this they are closed
    // so that a stuck stage fails instead of hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    QTimer follow;
    QObject::connect(&follow, &QTimer::timeout, [&] {
        CParmSheet* sheet = window->sheet();
        auto* nested = dynamic_cast<CNewParmSetDialog*>(QApplication::activeModalWidget());
        if (std::chrono::steady_clock::now() > giveUp) {
            if (nested)
                nested->reject();
            else if (sheet && sheet->isVisible())
                sheet->cancelButton()->click();
        } else if (stage == WaitSheet && sheet && sheet->isVisible()) {
            stage = WaitNested;
            auto* button = sheet->page(CParmSheet::CarriersPage)
                               ->findChild<QPushButton*>(QString::number(CCarriersPage::kAddOrRemoveCarriers));
            ASSERT_TRUE(button);
            // Clicked from the event loop, so that this timer keeps running inside the dialog's loop.
            QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
        } else if (stage == WaitNested && nested) {
            if (watched != nested) {
                watched = nested;
                nested->installEventFilter(&painted);
                nested->update();
            }
            if (nested->windowHandle() && nested->windowHandle()->isExposed() && painted.paints > 0)
                stage = NestedPainted;
        } else if (stage == NoticeServed && nested) {
            nested->reject();
        } else if (stage == NoticeServed && sheet && !nested) {
            stage = Done;
            sheet->cancelButton()->click();
        }
    });
    follow.start(10);
    ProcessUntil([&] { return stage == Done && !window->sheet(); });

    ASSERT_EQ(stage, Done) << "stuck at stage " << stage;
    EXPECT_TRUE(noticeDelivered);
    EXPECT_EQ(window->dialogState(), 1);
    EXPECT_EQ(endCodes, (std::vector<int>{0}));
}
