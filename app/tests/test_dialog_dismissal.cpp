// The dialogs whose number fields are checked as they are left, in the running
// program: a refused entry is told once, after the focus change that left its
// field, and keeps its field, but never holds the user; Cancel, Escape and the
// close box close the dialog without reading or applying what it holds.
#include "analysis/ui/AnalysisDialog.h"
#include "analysis/ui/SmoothingDialog.h"
#include "app/testing/StartedProgram.h"
#include "frame/CommandIds.h"
#include "frame/ui/MultiplierPage.h"
#include "frame/ui/OptionsSheet.h"
#include "frame/ui/SliderDialogs.h"
#include "frame/ui/TimingDialog.h"
#include "graph/GraphCommands.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/AxisPages.h"
#include "graph/ui/AxisSheet.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/SetLimitsDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

// One row of the test table: the command opens the dialog, and the field function then runs on the
// open dialog, where it may first press or switch controls to get at its field.
struct DismissalCase {
    const char* dialog;
    int command;
    // A number field of the open dialog, ready to be typed into.
    std::function<QLineEdit*(QDialog&)> field;
};

// GoogleTest finds this by argument-dependent lookup and names the failing case by its dialog;
// otherwise it would print the struct as raw bytes.
void PrintTo(const DismissalCase& c, std::ostream* os)
{
    *os << c.dialog;
}

template <class Dialog> Dialog& As(QDialog& dialog)
{
    // A cast to a reference throws std::bad_cast for a dialog of another class, so callers have no
    // null to check.
    return dynamic_cast<Dialog&>(dialog);
}

QPushButton* CancelOf(QDialog& dialog)
{
    // A button's text includes its mnemonic mark, so "&Cancel" has to become "Cancel" before
    // comparing. The mark is removed from the copy that text() returns, and the button keeps its
    // own.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().remove('&') == "Cancel")
            return button;
    return nullptr;
}

const DismissalCase kCases[] = {
    {"Time limits and amount of data", cmd::TimeLimits,
     [](QDialog& d) { return &As<frame::CTimingDialog>(d).edit(frame::TimingDialogView::FinalEdit); }},
    {"Axis and slider limits", graphCmd::AxisAndSliderLimits,
     [](QDialog& d) { return &As<CSetLimitsDialog>(d).edit(graph::LimitsEdit::CurrentTime); }},
    {"Slider limits and time multiplier", cmd::SliderLimits,
     [](QDialog& d) { return &As<frame::CSliderRangeDialog>(d).edit(frame::SliderRangeDialogLogic::MaximumEdit); }},
    {"Slider animation options", cmd::AnimationOptions,
     [](QDialog& d) { return &As<frame::CSliderSpeedDialog>(d).edit(frame::AnimationDialogLogic::TimeEdit); }},
    {"Elementary analysis", cmd::ElementaryAnalysis,
     [](QDialog& d) {
         As<CAnalysisDialog>(d).range().entireCurve->click();
         return d.findChild<QLineEdit*>("1146");
     }},
    {"Smoothing", cmd::Smoothing,
     [](QDialog& d) {
         // Emitting the signal runs the slots connected to it as a user's choice would, but does
         // not itself move the list's current index.
         emit As<CSmoothingDialog>(d).methodList()->activated(1);
         return d.findChild<QLineEdit*>("1158");
     }},
    {"Options", cmd::Options,
     [](QDialog& d) {
         auto& sheet = As<frame::COptionsSheet>(d);
         // The page must be the current one before its field is used, because a widget on a hidden
         // tab page cannot take the focus.
         sheet.tabs()->setCurrentIndex(frame::kTimeMultiplierPage);
         // The cast is unchecked and relies on the page at this index being a CMultiplierPage.
         return static_cast<frame::CMultiplierPage*>(sheet.page(frame::kTimeMultiplierPage))->edit();
     }},
    {"X axis options", graphCmd::XAxisOptions,
     [](QDialog& d) { return &As<CAxisSheet>(d).axisPage(false).edit(graph::AxisEdit::Multiplier); }},
};

class DialogDismissalTest : public StartedProgramTest, public ::testing::WithParamInterface<DismissalCase> {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in; the wrapper makes this SetUp
        // return too, before it uses the frame.
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        // A curve for the analysis dialogs to work on.
        auto* view = dynamic_cast<CGraphView*>(frame->GraphView(0));
        ASSERT_NE(view, nullptr);
        // A heading line, the column names, then four tab-separated points: (0, 4), (1, 6), (2, 4)
        // and (3, 6).
        QGuiApplication::clipboard()->setText("Curvidor plot data\r\nt\tcurve\r\n0\t4\r\n1\t6\r\n2\t4\r\n3\t6\r\n");
        view->curveClipboard().PasteFromClipboard(false, false);
        GraphState(*view).m_selectedStroke = GraphState(*view).m_curves.StrokeOf({CurveKind::FreeCurve, 0});
    }

    // Opens the dialog, types a non-number into its field and runs `act`,
    // after which the dialog must be closed, not accepted.
    void Run(const std::function<void(QDialog&, QLineEdit&)>& act)
    {
        bool driven = false;
        // The command below blocks in the dialog's own event loop, so the driving code is queued
        // beforehand and runs from inside that loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Only a widget in the active window receives the focus, and these tests depend on
            // real focus changes.
            QApplication::setActiveWindow(dialog);
            QLineEdit* field = GetParam().field(*dialog);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            // Typing replaces a selection, so a field showing "5" ends up with "abc" and not
            // "5abc".
            field->selectAll();
            QTest::keyClicks(field, "abc");
            // Set only once the field has been found and typed into; an assertion that returns
            // earlier leaves it false, and the check after the command reports that.
            driven = true;
            act(*dialog, *field);
            EXPECT_FALSE(dialog->isVisible()) << "the dialog holds the user";
            // A dialog still open here would keep ExecuteCommand from returning, so a failed case
            // closes it by force to let the run go on.
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
            else
                EXPECT_EQ(dialog->result(), QDialog::Rejected);
        });
        ASSERT_TRUE(frame->ExecuteCommand(GetParam().command));
        EXPECT_TRUE(driven);
    }

    ScriptedMessageBoxes boxes{platform::answer::Ok};
};

TEST_P(DialogDismissalTest, ARefusedEntryIsToldOnceThenEscapeClosesUnasked)
{
    Run([this](QDialog& dialog, QLineEdit& field) {
        QTest::keyClick(&field, Qt::Key_Tab);
        EXPECT_TRUE(boxes.shown.empty()) << "a message box inside the focus change that left the field";
        // The check was only queued by the focus change; this pass of the event loop lets it show
        // its message.
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("Incorrect number format."), std::string::npos) << boxes.shown[0].text;
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &field) << "the refused entry keeps its field";
        QTest::keyClick(&field, Qt::Key_Escape);
        EXPECT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text;
    });
}

TEST_P(DialogDismissalTest, CancelEscapeAndTheCloseBoxCloseWithoutCheckingTheTypedEntry)
{
    const std::function<void(QDialog&, QLineEdit&)> ways[] = {
        [](QDialog& dialog, QLineEdit&) {
            QPushButton* cancel = CancelOf(dialog);
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        },
        [](QDialog&, QLineEdit& field) { QTest::keyClick(&field, Qt::Key_Escape); },
        [](QDialog& dialog, QLineEdit&) { dialog.close(); },
    };
    for (const auto& way : ways) {
        Run(way);
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        // A box shown for one way must not count against the next, which reopens the dialog in the
        // same program.
        boxes.shown.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(FieldsCheckedWhenLeft, DialogDismissalTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DismissalCase>& info) {
                             // Test names may hold only letters and digits, so "X axis options"
                             // becomes "Xaxisoptions"; the names must also stay distinct after
                             // this.
                             std::string name;
                             for (const char* c = info.param.dialog; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
