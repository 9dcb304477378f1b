// "Free curves" and "X datasets" run from their commands in the running
// program: free curves made, hidden, shown and deleted; an X dataset renamed,
// edited and applied, with its formula computed on the new values.
#include "app/testing/StartedProgram.h"

#include "app/testing/TestModelFormulas.h"
#include "frame/CommandIds.h"
#include "graph/GraphCommands.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/RightPressMenu.h"
#include "graph/ui/AxisPages.h"
#include "graph/ui/AxisSheet.h"
#include "graph/ui/FreeCurvesDlg.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/SetLimitsDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/ui/GridCtrl.h"
#include "tables/ui/LinkDialog.h"
#include "tables/ui/XSetDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {

// Each test drives real dialogs of a started program and then reads the graph behind them. The
// program owns the widget that `view` points to, so a test that closes the window or works on
// another graph has to set `view` anew before it uses `curves()` or the helpers.
class GraphContentDialogsTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone. The wrapper stops
        // this one too, before `frame` is used below.
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        // Relies on the started program having a graph open already: front() of an empty list is
        // undefined.
        view = GraphViewsOf(frame->graphs()).front();
    }
    const CurveSet& curves() const { return view->curves(); }
    static std::vector<std::string> Entries(const QListWidget& list)
    {
        std::vector<std::string> entries;
        for (int row = 0; row < list.count(); ++row)
            entries.push_back(list.item(row)->text().toStdString());
        return entries;
    }
    // `rows` must not be empty, since its first entry becomes the current row.
    static void Select(QListWidget& list, const std::vector<int>& rows)
    {
        list.clearSelection();
        for (int row : rows)
            list.item(row)->setSelected(true);
        // NoUpdate moves the current row and leaves the selection alone. Without it the list's
        // selection mode would decide, which could reduce {0, 2} to row 0.
        list.setCurrentRow(rows.front(), QItemSelectionModel::NoUpdate);
    }
    // A value typed into an edit of "Axis and slider limits" and left.
    static void TypeLimit(CSetLimitsDialog& dialog, graph::LimitsEdit which, const char* text)
    {
        QLineEdit& edit = dialog.edit(which);
        // A widget takes the keyboard focus only in the active window, so the dialog is activated
        // before setFocus().
        QApplication::setActiveWindow(&dialog);
        edit.setFocus();
        edit.setText(QString::fromLatin1(text));
        // setText() does not emit textEdited, which Qt keeps for the user's own edits, and nothing
        // here presses Enter or leaves the field. Both signals are therefore emitted by hand, in
        // the order that typing would give them.
        emit edit.textEdited(edit.text());
        emit edit.editingFinished();
    }
    // A free curve of the points (x, y) in `graph`, made as a paste makes it.
    static void AddFreeCurve(CGraphView& graph, std::vector<double> x, std::vector<double> y)
    {
        FreeCurveRequest request;
        // The count is read before `x` is moved from on the next line; afterwards its size could
        // no longer be relied on. One count covers both columns, so `y` needs as many values as
        // `x`.
        request.columns.points = static_cast<int64_t>(x.size());
        request.columns.x = std::move(x);
        request.columns.curves = {std::move(y)};
        request.format = GraphState(graph).m_defaultFormulaFormat;
        graph.curveSet().AddFreeCurves(std::move(request));
    }
    // Formula "y = 2*t" on a new X dataset of {0, 1, 2}, computed.
    void AddFormulaOnXDataset()
    {
        GraphViewState& s = GraphState(*view);
        // The count before the set is added is the index that the new set gets: 0 on the first
        // call in a graph, 1 on the second.
        const int32_t k = s.m_curves.xDatasetCount();
        s.m_curves.AddXDataset({{0, 1, 2}, {}, -1, -1, "abscissas", -1});
        FormulaCurve formula = TestFormula(*view, "double", "y = 2*t");
        // A link to an X dataset is stored as the complement of its index, so it is negative for
        // every set: set 0 gives -1, set 1 gives -2.
        formula.xLink = ~k;
        formula.eqData.ownPointCount = -100;
        const int32_t j = view->formulas().AppendFormula(std::move(formula), true);
        view->formulas().RecompileFormulas();
        // A failed ASSERT leaves just this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well. The formula's own message is printed with the
        // failure.
        ASSERT_EQ(curves().formula(j).eqData.errorFlag, 0) << curves().formula(j).eqData.message;
        ASSERT_EQ(curves().formula(j).y, (std::vector<double>{0, 2, 4}));
    }
    // Formula "y = 2*t" on three points of the graph's own grid, computed.
    void AddFormulaOnOwnGrid()
    {
        const GraphViewState& s = GraphState(*view);
        FormulaCurve formula = TestFormula(*view, "own", "y = 2*t");
        formula.eqData.ownPointCount = 3;
        view->formulas().AppendFormula(std::move(formula), true);
        view->formulas().RecompileFormulas();
        ASSERT_EQ(curves().formula(0).eqData.errorFlag, 0) << curves().formula(0).eqData.message;
        // Three own points lie evenly over the X window with both ends included: the minimum, the
        // middle and the maximum.
        ASSERT_EQ(curves().formula(0).x, (std::vector<double>{s.m_xMin, (s.m_xMin + s.m_xMax) / 2, s.m_xMax}));
    }

    CGraphView* view = nullptr;
    // Answers message boxes from `answers` in order and records them in `shown`. A second object
    // of this type in an inner scope takes over while it lives, so what it answers is not recorded
    // here.
    ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(GraphContentDialogsTest, FreeCurvesAreMadeHiddenShownAndDeleted)
{
    // The callback runs while the dialog is open, so the checks inside see each button's effect at
    // once, and those after the call see what remains once it has closed.
    RunModalCommand<CFreeCurvesDlg>(*frame, cmd::FreeCurves, [this](CFreeCurvesDlg& dialog) {
        EXPECT_EQ(dialog.graphList().currentRow(), 0) << "the only graph is chosen";
        EXPECT_EQ(dialog.curveList().count(), 0);
        EXPECT_FALSE(dialog.button(CFreeCurvesDlg::kDeleteAllId).isEnabled());
        // "New...": the link dialog makes three curves on a new X dataset.
        QTimer::singleShot(0, [] {
            // Clicking "New..." blocks in the link dialog's own event loop. This callback is
            // therefore queued before the click and runs inside that loop, when the link dialog is
            // the active modal widget.
            auto* link = dynamic_cast<CLinkDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->windowTitle(), QStringLiteral("Create linked free curves"));
            link->field(1467)->setText("3");
            link->field(1196)->setText("5");
            link->field(1151)->setText("0");
            link->field(1152)->setText("4");
            link->field(1469)->setText("1");
            // Ends the nested loop, which lets the click() below return with the curves made.
            link->accept();
        });
        dialog.button(CFreeCurvesDlg::kNewId).click();
        ASSERT_EQ(dialog.curveList().count(), 3);
        EXPECT_EQ(dialog.curveList().currentRow(), 2) << "the last new curve is selected";
        EXPECT_TRUE(dialog.button(CFreeCurvesDlg::kFormatId).isEnabled());

        Select(dialog.curveList(), {0, 2});
        EXPECT_FALSE(dialog.button(CFreeCurvesDlg::kCopyId).isEnabled());
        dialog.button(CFreeCurvesDlg::kHideId).click();
        // A hidden curve has a negative line value in its format and a shown one a positive value.
        // Curve 1 was not selected and keeps its sign, which leaves 3 - 2 = 1 curve shown.
        EXPECT_LT(curves().freeCurve(0).format.line, 0);
        EXPECT_GT(curves().freeCurve(1).format.line, 0);
        EXPECT_LT(curves().freeCurve(2).format.line, 0);
        EXPECT_EQ(curves().shownCurveCount(), 1);
        // Rows 0 and 2 are not selected again: hiding has to leave the selection in place for this
        // click to bring both curves back.
        dialog.button(CFreeCurvesDlg::kShowId).click();
        EXPECT_GT(curves().freeCurve(0).format.line, 0);
        EXPECT_EQ(curves().shownCurveCount(), 3);

        Select(dialog.curveList(), {1});
        // One answer for each of the two clicks on Delete: the first is refused, the second
        // confirmed.
        boxes.answers = {platform::answer::No, platform::answer::Yes};
        dialog.button(CFreeCurvesDlg::kDeleteId).click();
        EXPECT_EQ(curves().freeCurveCount(), 3) << "No keeps the curves";
        dialog.button(CFreeCurvesDlg::kDeleteId).click();
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, "Do you want to delete the selected free curves from this graph?");
        // The numbers before the tab are positions and close up after the deletion, while the
        // names stay with their curves: the third curve is now number 2 but still A3.
        EXPECT_EQ(Entries(dialog.curveList()), (std::vector<std::string>{"1\tA1", "2\tA3"}));
        EXPECT_EQ(view->selectedStroke(), GraphViewState::kNothingSelected);

        boxes.answers = {platform::answer::Yes};
        dialog.button(CFreeCurvesDlg::kDeleteAllId).click();
        EXPECT_EQ(dialog.curveList().count(), 0);
    });
    EXPECT_EQ(curves().freeCurveCount(), 0);
    // Nothing deletes the X dataset directly; it goes with the last curve that used it.
    EXPECT_EQ(curves().xDatasetCount(), 0);
}

// A graph window that goes while a dialog listing the graphs is open is left
// alone by the dialog's buttons.
TEST_F(GraphContentDialogsTest, TheGraphListingDialogsLeaveAGraphThatWentWhileTheyWereOpen)
{
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnXDataset());
    // Closed as its window's close box closes it, Yes to the question.
    const auto closeTheGraph = [this] {
        // This inner object answers the closing question, so `boxes` stays empty for the check at
        // the end of the test.
        ScriptedMessageBoxes yes(platform::answer::Yes);
        view->parentWidget()->close();
        // Closing the window merely posts its deletion. Sending the deferred deletes here destroys
        // the graph while the dialog is still open, which is the state under test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(GraphViewsOf(frame->graphs()).empty());
        view = nullptr;
    };
    RunModalCommand<CFreeCurvesDlg>(*frame, cmd::FreeCurves, [&](CFreeCurvesDlg& dialog) {
        closeTheGraph();
        // No callback is queued to close a link dialog, so the click must return by itself,
        // without opening one for the graph that is gone.
        dialog.button(CFreeCurvesDlg::kNewId).click();
        EXPECT_EQ(dialog.curveList().count(), 0);
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    // The second half needs a live graph again, and the helper below works through `view`.
    view = GraphViewsOf(frame->graphs()).front();
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnXDataset());
    RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [&](CXSetDialog& dialog) {
        // One edit is made while the graph exists and one after it has gone. Both calls must
        // return true, and neither they nor applying may raise a message box.
        EXPECT_TRUE(dialog.OnEndEditSetCell(0, xdatasets::NameCol, "grid"));
        closeTheGraph();
        EXPECT_TRUE(dialog.OnEndEditSetCell(0, xdatasets::CountCol, "5"));
        dialog.OnApplyChanges();
    });
    // The message after << is evaluated only when the check fails, and then `shown` has a first
    // entry to read.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
}

TEST_F(GraphContentDialogsTest, ARightPressOnAFreeCurveOffersItsMenuAndBelowTheLastEntryNothing)
{
    FreeCurveRequest request;
    request.columns.x = {0, 1, 2};
    request.columns.curves = {{1, 2, 3}, {3, 2, 1}};
    request.columns.names = {"rising", "falling"};
    request.columns.points = 3;
    view->curveSet().AddFreeCurves(std::move(request));
    RunModalCommand<CFreeCurvesDlg>(*frame, cmd::FreeCurves, [](CFreeCurvesDlg& dialog) {
        QListWidget& list = dialog.curveList();
        ASSERT_EQ(list.count(), 2);
        // visualItemRect() gives viewport coordinates, which is why the presses below are sent to
        // the viewport and not to the list.
        const QRect second = list.visualItemRect(list.item(1));
        using Popups = std::vector<std::vector<std::string>>;
        // The press also selects the row under it, as the next two checks show, so the menu's
        // commands apply to the curve that was pressed.
        EXPECT_EQ(RightPressMenus(*list.viewport(), second.center(), false),
                  (Popups{{"Curve format and name...", "Copy curve\tCtrl+C", "Delete curve"}}));
        EXPECT_TRUE(list.item(1)->isSelected());
        EXPECT_FALSE(list.item(0)->isSelected());

        Select(list, {0});
        const QPoint below(second.center().x(), second.bottom() + 20);
        // The point 20 pixels below the last row must still be inside the viewport, or the press
        // would not test the empty area of the list.
        ASSERT_LT(below.y(), list.viewport()->height());
        EXPECT_EQ(RightPressMenus(*list.viewport(), below, false), Popups{});
        EXPECT_TRUE(list.item(0)->isSelected());
        EXPECT_FALSE(list.item(1)->isSelected());
    });
}

TEST_F(GraphContentDialogsTest, AnXDatasetIsRenamedEditedAndAppliedWithItsFormulaComputedAnew)
{
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnXDataset());
    RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [this](CXSetDialog& dialog) {
        tables::CGridCtrl& grid = dialog.setGrid();
        ASSERT_EQ(grid.GetRowCount(), 1) << "no model: no system rows";
        EXPECT_EQ(grid.GetItemText(0, 1), "X1");
        EXPECT_EQ(dialog.selectedSet(), 0) << "the only user set is selected";
        EXPECT_EQ(dialog.curveGrid().GetItemText(0, 1), "F1");
        EXPECT_FALSE(dialog.button(CXSetDialog::kUnlinkId).isEnabled()) << "the only member stays";

        EXPECT_TRUE(dialog.OnEndEditSetCell(0, xdatasets::NameCol, "grid"));
        // A new name reaches the graph at once, while the dialog is open. Counts and limits are
        // staged until they are applied.
        EXPECT_EQ(curves().xDataset(0).name, "grid");
        // A count of 0 is refused with a message and leaves the row as it was, so the staging
        // below starts from the old values.
        EXPECT_FALSE(dialog.OnEndEditSetCell(0, xdatasets::CountCol, "0"));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "Error in row 1: parameter N assigned illegal value. 0 Previous value restored.");
        EXPECT_TRUE(dialog.OnEndEditSetCell(0, xdatasets::CountCol, "5"));
        EXPECT_TRUE(dialog.OnEndEditSetCell(0, xdatasets::MaxCol, "1"));
        EXPECT_EQ(grid.GetItemText(0, xdatasets::ModCol), "*");
        EXPECT_TRUE(dialog.button(CXSetDialog::kApplyId).isEnabled());
        EXPECT_EQ(curves().xDataset(0).values.size(), 3u) << "staged, not applied";

        ASSERT_TRUE(dialog.OnApplyChanges());
        EXPECT_EQ(grid.GetItemText(0, xdatasets::ModCol), "");
        EXPECT_FALSE(dialog.button(CXSetDialog::kApplyId).isEnabled());
    });
    // Five values from the unchanged minimum 0 to the new maximum 1 have a step of 1 / (5 - 1) =
    // 0.25. The formula y = 2*t then gives 0, 0.5, 1, 1.5 and 2.
    EXPECT_EQ(curves().xDataset(0).values, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(curves().formula(0).y, (std::vector<double>{0, 0.5, 1, 1.5, 2}));
}

TEST_F(GraphContentDialogsTest, AFormulaOnTheGraphsOwnGridIsComputedOverTheNewXRangeOfTheAxisSheet)
{
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnOwnGrid());
    const auto typeLimits = [](CAxisSheet& sheet, const char* minimum, const char* maximum) {
        for (const auto& [edit, text] :
             {std::pair{graph::AxisEdit::Minimum, minimum}, {graph::AxisEdit::Maximum, maximum}}) {
            QLineEdit& field = sheet.axisPage(false).edit(edit);
            // Selecting the old text makes the typed keys replace it instead of adding to it.
            // Unlike setText(), key clicks also make the field emit its own edit signals.
            field.selectAll();
            QTest::keyClicks(&field, text);
        }
    };
    RunModalCommand<CAxisSheet>(*frame, graphCmd::XAxisOptions, [&](CAxisSheet& sheet) {
        typeLimits(sheet, "2", "6");
        sheet.applyButton().click();
        // The own grid is laid over the new window: 2, (2 + 6) / 2 = 4 and 6, which y = 2*t turns
        // into 4, 8 and 12. The sheet is still open here.
        EXPECT_EQ(curves().formula(0).x, (std::vector<double>{2, 4, 6})) << "Apply computes it at once";
        EXPECT_EQ(curves().formula(0).y, (std::vector<double>{4, 8, 12}));
        // The second pair of limits is not applied first, so it shows that OK alone also computes
        // the formula.
        typeLimits(sheet, "-1", "1");
        sheet.okButton().click();
    });
    EXPECT_EQ(curves().formula(0).x, (std::vector<double>{-1, 0, 1}));
    EXPECT_EQ(curves().formula(0).y, (std::vector<double>{-2, 0, 2}));
}

TEST_F(GraphContentDialogsTest, AFormulaOnTheGraphsOwnGridFollowsTheXLimitsOfAxisAndSliderLimits)
{
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnOwnGrid());
    RunModalCommand<CSetLimitsDialog>(*frame, cmd::AxisAndSliderLimits, [](CSetLimitsDialog& dialog) {
        QLineEdit& maximum = dialog.edit(graph::LimitsEdit::XMax);
        maximum.setFocus();
        maximum.selectAll();
        QTest::keyClicks(&maximum, "3");
        dialog.okButton().click();
    });
    // Only the maximum was typed, so the minimum stays 0 and the middle point is (0 + 3) / 2 =
    // 1.5.
    EXPECT_EQ(curves().formula(0).x, (std::vector<double>{0, 1.5, 3}));
    EXPECT_EQ(curves().formula(0).y, (std::vector<double>{0, 3, 6}));
}

// New X limits typed into "Axis and slider limits" rescale Y, as the time
// bar's do, when the Y axis follows changes of the X limits.
TEST_F(GraphContentDialogsTest, XLimitsOfAxisAndSliderLimitsRescaleYWhenYFollowsTheXLimits)
{
    AddFreeCurve(*view, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 10});
    GraphViewState& s = GraphState(*view);
    // Adding the curve has already fitted Y to its largest value, 10, so a later 3 can come only
    // from the new X limits.
    ASSERT_EQ(s.m_yMax, 10);
    // The order matters. Window 0 to 2 holds the values 0, 1 and 2, and the next point (3, 3)
    // raises the maximum to 3. In the second case a fit over 1 to 3 would reach the point (4, 10)
    // and give 10, so a maximum still at 3 proves that Y was left alone.
    const struct {
        int32_t yFollowsX;
        const char *xMin, *xMax;
        double yMax;
    } cases[] = {
        {1, "0", "2", 3}, // the point beyond the window counts: the line runs to it
        {0, "1", "3", 3}, // Y stays as the case before left it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yFollowsX);
        s.m_yAxis.rescaleOnTimeOrXChange = c.yFollowsX;
        RunModalCommand<CSetLimitsDialog>(*frame, cmd::AxisAndSliderLimits, [&c](CSetLimitsDialog& dialog) {
            TypeLimit(dialog, graph::LimitsEdit::XMin, c.xMin);
            TypeLimit(dialog, graph::LimitsEdit::XMax, c.xMax);
            dialog.okButton().click();
        });
        EXPECT_EQ(s.m_yMin, 0);
        EXPECT_EQ(s.m_yMax, c.yMax);
    }
}

// Switching log10(|y|) alone fits Y to the data when the Y axis follows
// curve changes; otherwise the typed Y limits stay and bound the decades.
TEST_F(GraphContentDialogsTest, Log10AloneInAxisAndSliderLimitsFitsYToTheDataWhenYFollowsCurveChanges)
{
    AddFreeCurve(*view, {-1, 0, 1}, {4, -1, 0.1});
    const auto setLimits = [this](const char* yMin, const char* yMax, bool log) {
        RunModalCommand<CSetLimitsDialog>(*frame, cmd::AxisAndSliderLimits, [=](CSetLimitsDialog& dialog) {
            TypeLimit(dialog, graph::LimitsEdit::YMin, yMin);
            TypeLimit(dialog, graph::LimitsEdit::YMax, yMax);
            dialog.logBox().setChecked(log);
            dialog.okButton().click();
        });
    };
    // When Y follows the curves it takes the range of the data, -1 to 4, with log10(4) as the
    // upper decade. Otherwise the typed -5 to 10 stay and the upper decade is log10(10) = 1.
    const struct {
        int32_t yFollowsCurves;
        double yMin, yMax, logMax;
    } cases[] = {
        {1, -1, 4, std::log10(4.0)},
        {0, -5, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yFollowsCurves);
        GraphViewState& s = GraphState(*view);
        s.m_yAxis.rescaleOnCurveChange = c.yFollowsCurves;
        // The first call sets the limits with the log box off, and the second repeats the same
        // limits with it on. The switch is then the only change, and the second case does not
        // inherit the log state of the first.
        setLimits("-5", "10", false);
        ASSERT_EQ(s.m_yMin, -5);
        ASSERT_EQ(s.m_logAbsY, 0);
        setLimits("-5", "10", true);
        EXPECT_EQ(s.m_logAbsY, 1);
        EXPECT_DOUBLE_EQ(s.m_yMin, c.yMin);
        EXPECT_DOUBLE_EQ(s.m_yMax, c.yMax);
        // The decades are kept to 14 significant digits.
        EXPECT_NEAR(s.m_logYLimits[1], c.logMax, 1e-13);
        // Both Y ranges hold 0, which has no logarithm, so the lower decade comes from the data:
        // of the magnitudes 4, 1 and 0.1 the smallest gives log10(0.1) = -1.
        EXPECT_NEAR(s.m_logYLimits[0], -1, 1e-13) << "the smallest magnitude of the data, 0.1";
    }
}

// New limits of a log10(|y|) axis whose Y range holds 0 take the lower decade
// from the smallest magnitude of the data in the new window.
TEST_F(GraphContentDialogsTest, NewLimitsInAxisAndSliderLimitsMeasureTheLowerDecadeAnew)
{
    AddFreeCurve(*view, {0, 1, 2, 3, 4, 5, 6}, {1e-4, 1e-4, 1e-4, 1, 2, 3, 4});
    GraphViewState& s = GraphState(*view);
    // With both ways of following turned off, the typed Y limits -1 and 10 stay, and only the
    // decades can change.
    s.m_yAxis.rescaleOnCurveChange = 0;
    s.m_yAxis.rescaleOnTimeOrXChange = 0;
    RunModalCommand<CSetLimitsDialog>(*frame, cmd::AxisAndSliderLimits, [](CSetLimitsDialog& dialog) {
        TypeLimit(dialog, graph::LimitsEdit::YMin, "-1");
        TypeLimit(dialog, graph::LimitsEdit::YMax, "10");
        dialog.logBox().setChecked(true);
        dialog.okButton().click();
    });
    // Paints the graph before its limits are read, so the second dialog starts from a graph that
    // has been drawn with the lower decade at -4.
    view->grab();
    ASSERT_NEAR(s.m_logYLimits[0], -4, 1e-13) << "the data over X 0 to 6";

    RunModalCommand<CSetLimitsDialog>(*frame, cmd::AxisAndSliderLimits, [](CSetLimitsDialog& dialog) {
        TypeLimit(dialog, graph::LimitsEdit::XMin, "4");
        dialog.okButton().click();
    });
    EXPECT_EQ(s.m_yMin, -1);
    EXPECT_EQ(s.m_yMax, 10);
    // The window 4 to 6 holds 2, 3 and 4, and the line enters it from the point (3, 1), so the
    // smallest magnitude is 1 and the decade 0. Counting the inner points alone would give
    // log10(2), about 0.3.
    EXPECT_NEAR(s.m_logYLimits[0], 0, 1e-13) << "the data over X 4 to 6, with the line's point before it";
    EXPECT_NEAR(s.m_logYLimits[1], 1, 1e-13);
}

// In a graph of coordinate functions the Y axis follows a new current time
// typed into "Axis and slider limits"; new X limits alone keep the Y limits.
TEST_F(GraphContentDialogsTest, OnlyANewTimeOfAxisAndSliderLimitsRescalesYOfACoordinateGraph)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    // The new graph is the last in the list and the one the commands below act on. `view` still
    // points to the first graph, so this test uses its own reference.
    CGraphView& coordinates = *GraphViewsOf(frame->graphs()).back();
    ASSERT_EQ(GraphState(coordinates).m_isTimeGraph, 0);
    AddFreeCurve(coordinates, {0, 0.25, 0.5, 0.75, 1}, {0, 1, 2, 3, 10});
    GraphViewState& s = GraphState(coordinates);
    s.m_yAxis.rescaleOnTimeOrXChange = 1;
    // Widens the slider range so that the time 5 typed later lies within it.
    s.m_sliderMin = 0;
    s.m_sliderMax = 10;
    ASSERT_EQ(s.m_yMax, 10);
    RunModalCommand<CSetLimitsDialog>(*frame, cmd::AxisAndSliderLimits, [](CSetLimitsDialog& dialog) {
        TypeLimit(dialog, graph::LimitsEdit::XMax, "0.5");
        TypeLimit(dialog, graph::LimitsEdit::YMax, "20");
        dialog.okButton().click();
    });
    EXPECT_EQ(s.m_xMax, 0.5);
    EXPECT_EQ(s.m_yMax, 20) << "the typed Y limits stay";

    RunModalCommand<CSetLimitsDialog>(*frame, cmd::AxisAndSliderLimits, [](CSetLimitsDialog& dialog) {
        TypeLimit(dialog, graph::LimitsEdit::CurrentTime, "5");
        dialog.okButton().click();
    });
    EXPECT_EQ(s.m_currentTime, 5);
    // The window 0 to 0.5 holds the values 0, 1 and 2, and the next point (0.75, 3) counts as
    // well, so the maximum drops from the typed 20 to 3.
    EXPECT_EQ(s.m_yMax, 3) << "the data in the X window, with the line's point after it";
}

TEST_F(GraphContentDialogsTest, EscapeDropsStagedLimitsAndDeletingTheOnlyMemberDeletesTheSet)
{
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnXDataset());
    RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [](CXSetDialog& dialog) {
        EXPECT_TRUE(dialog.OnEndEditSetCell(0, xdatasets::CountCol, "7"));
        // QDialog handles the Escape key by calling reject(), so this takes the same way out of
        // the dialog.
        dialog.reject();
    });
    EXPECT_EQ(curves().xDataset(0).values.size(), 3u);
    RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [](CXSetDialog& dialog) {
        // The dialog is opened a second time and reads the count from the graph, so the staged 7
        // has left no trace.
        EXPECT_EQ(dialog.setGrid().GetItemText(0, xdatasets::CountCol), "3");
        // OnDeleteCurves works on the selected rows, so the only member is selected first.
        // Removing it leaves the set without members, and the set goes too.
        dialog.curveGrid().SelectRow(0);
        dialog.OnDeleteCurves();
        EXPECT_EQ(dialog.setGrid().GetRowCount(), 0);
    });
    EXPECT_EQ(curves().formulaCount(), 0);
    EXPECT_EQ(curves().xDatasetCount(), 0);
}

// With limits staged, a click on another graph asks whether to apply them:
// Cancel keeps the graph, its highlighted row and the staged limits; No drops
// them and shows the graph clicked.
TEST_F(GraphContentDialogsTest, AnotherGraphClickedWithStagedLimitsAsksFirst)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView* first = view;
    // GraphView() counts from 0, so this is the second graph. Pointing `view` at it makes the
    // helper and `curves()` work there, while `first` keeps the graph to be clicked.
    view = dynamic_cast<CGraphView*>(frame->GraphView(1));
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnXDataset());
    RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [&](CXSetDialog& dialog) {
        tables::CGridCtrl& graphs = dialog.graphGrid();
        ASSERT_EQ(dialog.selectedGraph(), view) << "the active graph";
        ASSERT_TRUE(dialog.OnEndEditSetCell(0, xdatasets::CountCol, "5"));
        const QPoint firstRow = graphs.visualRect(graphs.model()->index(0, 1)).center();

        boxes.answers = {platform::answer::Cancel};
        QTest::mouseClick(graphs.viewport(), Qt::LeftButton, {}, firstRow);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Do you want to apply changes to limits and numbers of values?");
        EXPECT_EQ(dialog.selectedGraph(), view);
        // The mouse landed on row 0, so after Cancel the dialog has to put both the selection and
        // the current row back to 1, in step with the graph it still shows.
        EXPECT_EQ(graphs.SelectedRows(), (std::vector<int>{1}));
        EXPECT_EQ(graphs.GetCurrentRow(), 1);
        EXPECT_EQ(dialog.setGrid().GetItemText(0, xdatasets::ModCol), "*");

        boxes.answers = {platform::answer::No};
        QTest::mouseClick(graphs.viewport(), Qt::LeftButton, {}, firstRow);
        EXPECT_EQ(dialog.selectedGraph(), first);
        EXPECT_EQ(graphs.SelectedRows(), (std::vector<int>{0}));
        // The first graph has no X datasets, so an empty grid shows that the dialog really changed
        // graphs.
        EXPECT_EQ(dialog.setGrid().GetRowCount(), 0);
    });
    EXPECT_EQ(curves().xDataset(0).values.size(), 3u) << "dropped";
}

// Enter closes the dialog, applying what is staged, only while no row of
// the X dataset grid is selected, wherever the focus is.
TEST_F(GraphContentDialogsTest, EnterClosesOnlyWithoutASelectedXDatasetRow)
{
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnXDataset());
    RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [](CXSetDialog& dialog) {
        ASSERT_TRUE(dialog.OnEndEditSetCell(0, xdatasets::CountCol, "5"));
        // Opening the dialog has selected the only set, which is the state in which Enter must not
        // close it.
        ASSERT_EQ(dialog.setGrid().SelectedRows(), (std::vector<int>{0}));
        // The key goes to the graph grid both times, so the different outcomes come from the
        // selected X dataset row and not from the focus.
        QTest::keyClick(&dialog.graphGrid(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        // Row -1 clears the selection.
        dialog.setGrid().SelectRow(-1);
        QTest::keyClick(&dialog.graphGrid(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(curves().xDataset(0).values.size(), 5u);
}

// "Delete the selected curves" on the only member of the set shown deletes
// that set alone, whatever other rows of the X dataset grid are selected.
TEST_F(GraphContentDialogsTest, DeletingTheOnlyMemberDeletesOnlyItsOwnSet)
{
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnXDataset());
    // The second call adds set 1 with formula F2, linked as ~1 = -2, beside set 0 with F1.
    ASSERT_NO_FATAL_FAILURE(AddFormulaOnXDataset());
    RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [](CXSetDialog& dialog) {
        tables::CGridCtrl& sets = dialog.setGrid();
        sets.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, xdatasets::ModCol), true);
        // Selecting the range by code does not settle which set's curves are listed, so the
        // handler is called for row 1. Both rows stay selected while the curve grid shows F2, the
        // only member of set 1.
        dialog.OnSetSelChanged(1);
        ASSERT_EQ(sets.SelectedRows(), (std::vector<int>{0, 1}));
        ASSERT_EQ(dialog.curveGrid().GetItemText(0, 1), "F2");
        dialog.button(CXSetDialog::kDeleteCurvesId).click();
        EXPECT_EQ(sets.GetRowCount(), 1);
    });
    ASSERT_EQ(curves().xDatasetCount(), 1);
    EXPECT_EQ(curves().formulaCount(), 1);
    // The set that is left still lists formula 0, so neither the first set nor its curve was
    // touched.
    EXPECT_EQ(curves().xDataset(0).members, (std::vector<int32_t>{0}));
}
