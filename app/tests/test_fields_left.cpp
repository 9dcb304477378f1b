// Fields checked when they are left, in the running program, left the ways a
// user's keyboard and mouse leave them: a refused entry's message box runs its
// event loop only once the focus change that left the field has been
// delivered, so that whatever moved the focus (a menu key, another window)
// goes on with the state it left.
#include "app/testing/StartedProgram.h"
#include "frame/CommandIds.h"
#include "frame/ui/QtMessageBox.h"
#include "frame/ui/ScaleBar.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every message box is a real one with its own event loop, answered by its
// default button once that loop has run a while; the texts are kept, and
// whether a box came while another one was open.
class AnsweredMessageBoxes {
public:
    AnsweredMessageBoxes()
    {
        m_previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            shown.push_back(request.text);
            if (m_open > 0)
                shownOverAnother.push_back(request.text);
            std::unique_ptr<QMessageBox> box = frame::CreateQtMessageBox(request);
            QMessageBox* shownBox = box.get();
            QTimer::singleShot(20, shownBox, [shownBox] { shownBox->defaultButton()->click(); });
            ++m_open;
            box->exec();
            --m_open;
            return frame::QtMessageBoxAnswer(*box, request.type);
        });
    }
    ~AnsweredMessageBoxes() { platform::setMessageBoxHandler(std::move(m_previous)); }
    AnsweredMessageBoxes(const AnsweredMessageBoxes&) = delete;
    AnsweredMessageBoxes& operator=(const AnsweredMessageBoxes&) = delete;

    std::vector<std::string> shown;
    std::vector<std::string> shownOverAnother;

private:
    int m_open = 0;
    platform::MessageBoxHandler m_previous;
};

class FieldsLeftTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        frame->show();
        QApplication::setActiveWindow(frame);
    }

    // Lets the events of the last input run, the queued ones among them.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Closes a menu that a menu key opened.
    static void CloseMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        Settle();
    }

    AnsweredMessageBoxes boxes;
};

// A menu key pressed while a time field holds a number it refuses: the field
// is left for the menu, the refusal is told once, the field shows the graph's
// value again, and the program goes on (the menu bar's handling of the key
// used to meet the state the message box's loop had changed).
TEST_F(FieldsLeftTest, AMenuKeyLeavingARefusedTimeOfTheTimeBarTellsItOnceAndGoesOn)
{
    auto* view = dynamic_cast<CGraphView*>(frame->GraphView(0));
    ASSERT_NE(view, nullptr);
    const frame::GraphTimeState state = view->axes().timeState();
    view->axes().SetSliderRange(state.window.sliderMinimum, state.window.sliderMaximum, state.timeMultiplier, true);
    frame::CScaleBar& bar = frame->scaleBar();
    bar.SyncTimeSlider();
    const struct {
        QLineEdit* field;
        const char* message;
    } fields[] = {{&bar.firstEdit(), "tMin: Incorrect number format."},
                  {&bar.maximumEdit(), "tMax: Incorrect number format."},
                  {&bar.currentEdit(), "tCur: Incorrect number format."}};
    for (const auto& f : fields) {
        for (Qt::Key menuKey : {Qt::Key_F, Qt::Key_E, Qt::Key_W}) {
            SCOPED_TRACE(std::string(f.message) + " with Alt+" + QKeySequence(menuKey).toString().toStdString());
            ASSERT_TRUE(f.field->isVisible());
            const QString shown = f.field->text();
            f.field->setFocus();
            f.field->selectAll();
            QTest::keyClicks(f.field, "abc");
            QTest::keyClick(f.field, menuKey, Qt::AltModifier);
            Settle();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0], f.message);
            EXPECT_EQ(f.field->text(), shown) << "the graph's value comes back";
            boxes.shown.clear();
            CloseMenus();
        }
    }
}

// A click or a command that leaves a time field holding an entry it refuses
// (the click's release, or the command, comes before the field's check) does
// not act behind the refusal's message: the animation does not start, the
// box keeps its state, the command does nothing; the field has the focus
// again and shows the graph's value.
TEST_F(FieldsLeftTest, WhatLeavesARefusedTimeDoesNotActBehindItsMessage)
{
    frame::CScaleBar& bar = frame->scaleBar();
    QLineEdit& tMin = bar.firstEdit();
    const QString shown = tMin.text();
    const bool autoFollows = bar.autoBox().isChecked();
    const struct {
        const char* leaving;
        std::function<void()> leave;
        std::function<bool()> acted;
    } ways[] = {
        {"a click on Play", [&] { QTest::mouseClick(&bar.runButton(), Qt::LeftButton); },
         [&] { return bar.animating(); }},
        {"a click on Auto",
         [&] { QTest::mouseClick(&bar.autoBox(), Qt::LeftButton, {}, QPoint(6, bar.autoBox().height() / 2)); },
         [&] { return bar.autoBox().isChecked() != autoFollows; }},
        {"Tab and a command",
         [&] {
             QTest::keyClick(&tMin, Qt::Key_Tab);
             frame->action(cmd::ViewStatusBar)->trigger();
         },
         [&] { return !frame->statusBar()->isVisible(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.leaving);
        tMin.setFocus();
        tMin.selectAll();
        QTest::keyClicks(&tMin, "abc");
        way.leave();
        Settle();
        EXPECT_EQ(boxes.shown, std::vector<std::string>{"tMin: Incorrect number format."});
        EXPECT_FALSE(way.acted());
        EXPECT_EQ(QApplication::focusWidget(), &tMin);
        EXPECT_EQ(tMin.text(), shown);
        boxes.shown.clear();
        bar.StopAnimation();
        bar.autoBox().setChecked(autoFollows);
        frame->statusBar()->show();
    }
}

// A question's box taking the activation from a time field that holds an
// entry it refuses (the main window's close asks whether to save): the
// field's check waits while the question is open instead of putting its
// message over it, and tells the refusal once the question is answered.
TEST_F(FieldsLeftTest, AnEntryLeftForAnotherBoxIsCheckedOnceThatBoxIsAnswered)
{
    QLineEdit& tMin = frame->scaleBar().firstEdit();
    tMin.setFocus();
    tMin.selectAll();
    QTest::keyClicks(&tMin, "abc");
    platform::MessageBoxRequest question;
    question.text = "Save the changes?";
    question.type = platform::mb::YesNo;
    platform::showProgramMessageBox(question);
    Settle();
    EXPECT_TRUE(boxes.shownOverAnother.empty()) << boxes.shownOverAnother.front();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1], "tMin: Incorrect number format.");
}

} // namespace
