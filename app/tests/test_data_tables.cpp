// The data table windows of graphs, driven through the real program with the
// bundled model: opened by command 23, filled from the graph's data in both
// modes, following a run, back with the project, and edited through the
// point dialog.
#include "app/testing/StartedProgram.h"
#include "app/testing/TestModelFormulas.h"
#include "blocks/ChangeBlock.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "frame/ui/SliderDialogs.h"
#include "graph/GraphCommands.h"
#include "graph/testing/CurveFormatAnswer.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/TestCurves.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphDoc.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/PointDialog.h"
#include "graph/ui/SelectFunctionDialog.h"
#include "graph/ui/SetLimitsDialog.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/testing/LimitedMemory.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/GridCtrl3.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

namespace {

class DataTableTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        graph = dynamic_cast<CGraphView*>(frame->graphs().views().front());
        ASSERT_NE(graph, nullptr);
    }

    // The bundled model runs on to `finalTime`, taken over as at a tick.
    void Run(double finalTime = 1e-6)
    {
        ModelHost& host = app->host();
        if (host.modelLibraryPath().empty()) {
            RunBundledModel(host, finalTime);
        } else {
            host.model().services.tFinal = finalTime;
            host.StartStopSimulation(false, true);
            host.WaitForSimulation();
            host.FinishEndedSimulation();
        }
        frame->TakeOverModelData(true);
    }

    // Command 23 on the graph, and the events that fill the table.
    tables::CWksView* OpenTable(CGraphView& of)
    {
        frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(of.parentWidget()));
        of.OnCmdMsg(cmd::OpenTableWindow);
        Settle();
        return dynamic_cast<tables::CWksView*>(of.tableLink().table());
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // A run, the graph showing f(t) functions `functions`, and its table
    // showing all data.
    tables::CWksView* AllDataTableAfterARun(const std::vector<int32_t>& functions)
    {
        Run();
        graph->curveSet().ChooseModelFunctions(functions);
        tables::CWksView* table = OpenTable(*graph);
        if (table) {
            table->ShowAllData();
            Settle();
        }
        return table;
    }

    // The project saved to a file and opened from it again: its first graph
    // (null when the save or the open failed).
    CGraphView* SavedAndOpenedAgain()
    {
        const std::string path = projectFolder.filePath("table.kpf").toStdString();
        ScriptedMessageBoxes boxes;
        program->projectCommands().m_chooseSaveFile = [&](const auto&, auto*) { return path; };
        program->projectCommands().OnSaveProjectAs();
        if (app->project().projectPath() != path || !program->projectCommands().OpenDocumentFile(path))
            return nullptr;
        Settle();
        return dynamic_cast<CGraphView*>(frame->graphs().views().front());
    }

    static std::vector<std::string> Row(const tables::CWksView& table, int row)
    {
        std::vector<std::string> texts;
        for (int c = 1; c < table.grid()->GetColumnCount(); ++c)
            texts.push_back(table.grid()->GetItemText(row, c));
        return texts;
    }

    // A free curve "v" over an X dataset pasted into the graph, and the graph's
    // table in the mode given; the table's X and value columns.
    tables::CWksView* TableOfPastedCurve(const std::string& rows, bool allData, const std::string& name = "v")
    {
        GraphState(*graph).m_hideNewCurvesLimit = 10;
        QApplication::clipboard()->setText(QString::fromStdString("Curvidor plot data\r\nt\t" + name + "\r\n" + rows));
        graph->curveClipboard().PasteFromClipboard(false, false);
        if (graph->curves().freeCurveCount() != 1)
            return nullptr;
        tables::CWksView* table = OpenTable(*graph);
        if (!table)
            return nullptr;
        if (allData)
            table->ShowAllData();
        Settle();
        for (int32_t c = 1; table->grid() && c < table->columns().columnCount(); ++c) {
            if (table->columns().id(c).kind == tables::kFreeCurve && !table->columns().id(c).isX()) {
                valueColumn = c;
                xColumn = table->columns().xColumnOf(c);
            }
        }
        return valueColumn > 0 ? table : nullptr;
    }

    // Types `text` into cell (row, col) as the user does, ending with Enter.
    static void Type(tables::CWksView& table, int row, int col, const std::string& text)
    {
        table.grid()->OnEditCell(row, col, QPoint(), 0);
        ASSERT_NE(table.grid()->InPlaceEditor(), nullptr);
        table.grid()->InPlaceEditor()->setText(QString::fromStdString(text));
        QTest::keyClick(table.grid()->InPlaceEditor(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
    }

    std::vector<double> FreeValues() const { return graph->curves().freeCurve(0).values; }
    std::vector<double> XValues() const { return graph->curves().xDataset(0).values; }

    CGraphView* graph = nullptr;
    QTemporaryDir projectFolder;
    int32_t valueColumn = 0;
    int32_t xColumn = 0;
};

const std::string kFiveRows = "0\t1\r\n10\t2\r\n20\t4\r\n30\t8\r\n40\t16\r\n";

using Texts = std::vector<std::string>;

} // namespace

TEST_F(DataTableTest, ATimeGraphsTableShowsItsFunctionsInBothModes)
{
    Run();
    graph->curveSet().ChooseModelFunctions({0, 1});
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->grid(), nullptr);
    EXPECT_EQ(table->GetDocument()->GetTitle(), "Data - 1: Graph1");
    EXPECT_FALSE(table->allData());
    // Plotted only: the model times plot common abscissas for all curves.
    EXPECT_EQ(Row(*table, 1), (Texts{"t", "FT1", "FT2"}));
    EXPECT_EQ(table->grid()->GetRowCount(), table->columns().id(2).count + 3);

    table->ShowAllData();
    Settle();
    EXPECT_EQ(Row(*table, 0), (Texts{"1", "2", "3"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(table->grid()->GetRowHeight(row), 5) << "header row " << row;
    EXPECT_EQ(Row(*table, 1), (Texts{"t", "FT1", "FT2"}));
    const int32_t times = graph->modelData().TimeCount();
    ASSERT_GT(times, 2);
    EXPECT_EQ(table->grid()->GetRowCount(), times + 3);
    // Copy reads rows never painted from the data.
    const std::string last = table->grid()->GetCopyText(times + 2, 1);
    EXPECT_FALSE(last.empty());
    EXPECT_DOUBLE_EQ(std::stod(last), graph->modelData().Times()[times - 1]);
    EXPECT_EQ(table->grid()->GetCopyText(times + 3, 1), "");
}

// A graph minimised drops the points of its strokes: its table of the
// plotted points shows none then, and shows them again once the graph is
// shown and drawn again, as a table opened afresh would at each moment.
TEST_F(DataTableTest, ATableOfPlottedPointsFollowsItsGraphMinimisedAndShownAgain)
{
    Run();
    graph->curveSet().ChooseModelFunctions({0, 1});
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->grid(), nullptr);
    const int rows = table->grid()->GetRowCount();
    ASSERT_GT(rows, 3);

    graph->parentWidget()->showMinimized();
    Settle();
    EXPECT_EQ(table->grid()->GetRowCount(), 3) << "no points are plotted";
    EXPECT_EQ(table->grid()->GetCopyText(3, 1), "");

    graph->parentWidget()->showNormal();
    Settle();
    EXPECT_EQ(table->grid()->GetRowCount(), rows);
    EXPECT_EQ(table->grid()->GetCopyText(3, 1), "0");
}

// Points whose values are not finite are points like any other: a table of
// all data lists every point of the curve, printed as the number format
// prints them; a table of the plotted points lists the points the graph
// plots, which leave out the infinite start before the line enters the plot.
TEST_F(DataTableTest, PointsThatAreNotFiniteHaveTheirRows)
{
    tables::CWksView* table = TableOfPastedCurve("0\t1.#INF\r\n1\t1.#INF\r\n2\t5\r\n3\t1.#QNAN\r\n", true);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(FreeValues().size(), 4u);
    EXPECT_EQ(table->grid()->GetRowCount(), 3 + 4);
    for (int row = 3; row < 7; ++row)
        EXPECT_EQ(table->grid()->GetCopyText(row, xColumn), std::to_string(row - 3));
    const std::string infinity = table->grid()->GetCopyText(3, valueColumn);
    EXPECT_FALSE(infinity.empty());
    EXPECT_EQ(table->grid()->GetCopyText(4, valueColumn), infinity);
    EXPECT_FALSE(table->grid()->GetCopyText(6, valueColumn).empty()) << "not a number";

    table->ShowPlottedDataOnly();
    Settle();
    const StrokeList& strokes = graph->GetGraphDoc().m_strokes;
    const int32_t drawn = graph->curves().freeCurve(0).stroke;
    ASSERT_TRUE(drawn >= 0 && static_cast<size_t>(drawn) < strokes.size());
    const CStroke& stroke = strokes[static_cast<size_t>(drawn)];
    ASSERT_GT(stroke.PointCount(), 0);
    EXPECT_EQ(table->grid()->GetRowCount(), 3 + stroke.PointCount());
    EXPECT_EQ(table->grid()->GetCopyText(3, xColumn), std::to_string(stroke.m_dataIndices[0]));
}

// A new formula's window opened from the graph: the graph's table lists the
// formula at once, as a table opened afresh does, and lets it go with the
// window closed before anything was applied.
TEST_F(DataTableTest, ATableListsANewFormulaFromItsWindowOnUntilItGoes)
{
    ASSERT_NE(TableOfPastedCurve(kFiveRows, true), nullptr);
    tables::CWksView* table = dynamic_cast<tables::CWksView*>(graph->tableLink().table());
    const int columns = table->grid()->GetColumnCount();
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
    ASSERT_TRUE(frame->ExecuteCommand(32810)); // "Create a formula..."
    Settle();
    ASSERT_EQ(graph->curves().formulaCount(), 1);
    EXPECT_EQ(table->grid()->GetColumnCount(), columns + 2) << "its own X values and its values";
    EXPECT_EQ(table->columns().valueColumn(tables::kFormula, 0), columns + 1);

    ScriptedMessageBoxes boxes(platform::answer::No);
    frame->mdiArea().activeSubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    ASSERT_EQ(graph->curves().formulaCount(), 0);
    EXPECT_EQ(table->grid()->GetColumnCount(), columns);
}

// A table minimised while its graph gets a new formula lists the formula
// once it is shown again, as a table opened afresh would.
TEST_F(DataTableTest, AMinimisedTableListsANewFormulaOnceShownAgain)
{
    ASSERT_NE(TableOfPastedCurve(kFiveRows, true), nullptr);
    tables::CWksView* table = dynamic_cast<tables::CWksView*>(graph->tableLink().table());
    const int columns = table->grid()->GetColumnCount();
    table->parentWidget()->showMinimized();
    Settle();
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
    ASSERT_TRUE(frame->ExecuteCommand(32810)); // "Create a formula..."
    Settle();
    ASSERT_EQ(graph->curves().formulaCount(), 1);

    table->parentWidget()->showNormal();
    Settle();
    EXPECT_EQ(table->grid()->GetColumnCount(), columns + 2) << "its own X values and its values";
}

// An f(x=const,t) curve of a function kept in single precision has no more
// digits than its profiles: its column prints them as 4-byte values.
TEST_F(DataTableTest, AFixedXCurveOfASinglePrecisionFunctionShowsItsDigitsOnly)
{
    Run();
    GraphModelData& data = graph->modelData();
    int32_t single = 0;
    while (single < data.FxTotal() && data.Profile(single, 0).valuesFloat == nullptr)
        ++single;
    ASSERT_LT(single, data.FxTotal());
    const formula::NodeProfileData profile = data.Profile(single, 2);
    std::fill_n(static_cast<float*>(data.ProfileValues(single, 2)), profile.nodeCount, 0.1f);
    CurvePipeline pipeline = graph->Pipeline();
    pipeline.AddFixedXCurve(0, 0.3, single, "");
    pipeline.LoadModelCurve(0);
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    table->ShowAllData();
    Settle();
    int32_t column = 0;
    for (int32_t c = 1; c < table->columns().columnCount(); ++c)
        if (table->columns().id(c).kind == tables::kFixedXCurve)
            column = c;
    ASSERT_GT(column, 0);
    const std::vector<double>& values = graph->curves().modelCurve(0).values;
    ASSERT_GT(values.size(), 2u);
    ASSERT_EQ(values[2], 0.1f);
    EXPECT_EQ(table->grid()->GetCopyText(5, column), "0.1");
}

TEST_F(DataTableTest, AnAllDataTableFollowsARunWithOneRowCountChangePerTick)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    const int before = table->grid()->GetRowCount();
    // The run appends on its own thread; the table follows at the ticks.
    Run(2e-6);
    Settle();
    EXPECT_EQ(table->grid()->GetRowCount(), graph->modelData().TimeCount() + 3);
    EXPECT_GT(table->grid()->GetRowCount(), before);
}

// A coordinate graph's table of all data lists the profiles of the time the
// time bar moves the graph to.
TEST_F(DataTableTest, ACoordinateGraphsTableOfAllDataFollowsTheTimeBar)
{
    Run();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    auto* coordinates = dynamic_cast<CGraphView*>(frame->graphs().views().back());
    ASSERT_NE(coordinates, nullptr);
    // The first node's value at the first stored time differs from the last's.
    GraphModelData& data = coordinates->modelData();
    const formula::NodeProfileData first = data.Profile(0, 0);
    ASSERT_GT(first.nodeCount, 0);
    if (first.valuesDouble)
        static_cast<double*>(data.ProfileValues(0, 0))[0] = 7;
    else
        static_cast<float*>(data.ProfileValues(0, 0))[0] = 7;
    coordinates->curveSet().ChooseModelFunctions({0});
    tables::CWksView* table = OpenTable(*coordinates);
    ASSERT_NE(table, nullptr);
    table->ShowAllData();
    Settle();
    const int32_t last = GraphState(*coordinates).m_currentTimeIndex;
    ASSERT_GT(last, 0);
    const Texts atTheEnd = Row(*table, 3);

    frame->scaleBar().SetCurrentTime(0, true, coordinates->modelData().Times()[0]);
    Settle();
    ASSERT_EQ(GraphState(*coordinates).m_currentTimeIndex, 0);
    EXPECT_EQ(Row(*table, 3), (Texts{"0", "7"}));

    frame->scaleBar().SetCurrentTime(0, true, coordinates->modelData().Times()[last]);
    Settle();
    EXPECT_EQ(Row(*table, 3), atTheEnd);
}

// A coordinate graph's table of all data shows its formulas at the time the
// time bar moves the graph to: here the number of the stored time.
TEST_F(DataTableTest, ACoordinateGraphsTableOfAllDataShowsItsFormulasAtTheTimeBarsTime)
{
    Run();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    auto* coordinates = dynamic_cast<CGraphView*>(frame->graphs().views().back());
    ASSERT_NE(coordinates, nullptr);
    coordinates->formulas().AppendFormula(TestFormula(*coordinates, "number", "iTime"), true);
    coordinates->formulas().RecompileFormulas();
    tables::CWksView* table = OpenTable(*coordinates);
    ASSERT_NE(table, nullptr);
    table->ShowAllData();
    Settle();
    int32_t column = 0;
    for (int32_t c = 1; c < table->columns().columnCount(); ++c)
        if (table->columns().id(c).kind == tables::kFormula && !table->columns().id(c).isX())
            column = c;
    ASSERT_GT(column, 0);
    const int32_t last = GraphState(*coordinates).m_currentTimeIndex;
    ASSERT_GT(last, 0);
    for (int32_t index : {0, last}) {
        frame->scaleBar().SetCurrentTime(0, true, coordinates->modelData().Times()[index]);
        Settle();
        EXPECT_EQ(table->grid()->GetItemText(3, column), std::to_string(index + 1));
    }
}

// A time graph's table of all data lists its times with the time multiplier
// that the slider limits dialog or the axis and slider limits dialog gives
// it, in every row.
TEST_F(DataTableTest, ATimeGraphsTableOfAllDataFollowsANewTimeMultiplier)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    const int rows = table->grid()->GetRowCount();
    ASSERT_GT(rows, 5);
    const auto type = [](QLineEdit& edit, const char* text) {
        edit.setFocus();
        edit.setText(QString::fromLatin1(text));
        emit edit.textEdited(edit.text());
    };
    const struct {
        const char* dialog;
        double multiplier;
        std::function<void()> enter;
    } routes[] = {
        {"slider limits", 1000,
         [&] {
             RunModalCommand<frame::CSliderRangeDialog>(*frame, cmd::SliderLimits, [&](frame::CSliderRangeDialog& d) {
                 type(d.edit(frame::SliderRangeDialogLogic::MultiplierEdit), "1000");
                 d.okButton().click();
             });
         }},
        {"axis and slider limits", 10,
         [&] {
             RunModalCommand<CSetLimitsDialog>(*frame, cmd::AxisAndSliderLimits, [&](CSetLimitsDialog& d) {
                 type(d.edit(graph::LimitsEdit::XMultiplier), "10");
                 d.okButton().click();
             });
         }},
    };
    const double* times = graph->modelData().Times();
    for (const auto& route : routes) {
        SCOPED_TRACE(route.dialog);
        route.enter();
        ASSERT_EQ(GraphState(*graph).m_timeMultiplier, route.multiplier);
        Settle();
        for (int row : {4, rows - 1}) {
            double shown = 0;
            const std::string text = table->grid()->GetItemText(row, 1);
            ASSERT_EQ(platform::parseDouble(text, shown), text.size()) << text;
            const double expected = route.multiplier * times[row - 3];
            EXPECT_NEAR(shown, expected, 1e-5 * std::fabs(expected)) << row;
        }
    }
}

TEST_F(DataTableTest, TheTableComesBackWithTheProjectAtItsSizeAndMode)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    QWidget* tableFrame = table->parentWidget();
    tableFrame->resize(333, 222);
    Settle();
    CGraphView* restored = SavedAndOpenedAgain();
    ASSERT_NE(restored, nullptr);
    auto* back = dynamic_cast<tables::CWksView*>(restored->tableLink().table());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->allData());
    EXPECT_EQ(back->parentWidget()->size(), QSize(333, 222));
    EXPECT_EQ(back->userWidth(), 333);
    // The table stands above its graph, as it was saved.
    const QList<QMdiSubWindow*> stack = frame->mdiArea().subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stack.back(), back->parentWidget());
}

// A minimised graph keeps no points of its strokes, also after strokes were
// built for it (a rescale's measuring, a project that opens it minimised):
// its table of the plotted points shows none, before the save and after the
// open alike.
TEST_F(DataTableTest, AMinimisedGraphsTableShowsNoPlottedPointsAfterARescaleOrAReopen)
{
    Run();
    graph->curveSet().ChooseModelFunctions({0, 1});
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    graph->parentWidget()->showMinimized();
    Settle();
    // A rescale measures the data through strokes built for it.
    graph->axes().RescaleY();
    Settle();
    ASSERT_NE(table->grid(), nullptr);
    EXPECT_EQ(table->grid()->GetCopyText(3, 1), "");
    const int rows = table->grid()->GetRowCount();

    CGraphView* restored = SavedAndOpenedAgain();
    ASSERT_NE(restored, nullptr);
    ASSERT_TRUE(restored->parentWidget()->isMinimized());
    auto* back = dynamic_cast<tables::CWksView*>(restored->tableLink().table());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->grid(), nullptr);
    EXPECT_EQ(back->grid()->GetRowCount(), rows);
    EXPECT_EQ(back->grid()->GetCopyText(3, 1), "");

    restored->parentWidget()->showNormal();
    Settle();
    EXPECT_EQ(back->grid()->GetCopyText(3, 1), "0") << "drawn again, the graph plots its points";
}

TEST_F(DataTableTest, ClosingTheGraphClosesItsTable)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    QPointer<QWidget> tableFrame = table->parentWidget();
    // A refill asked for just before the graph goes finds no graph.
    table->RefillTable(1);
    {
        ScriptedMessageBoxes yes(platform::answer::Yes);
        graph->parentWidget()->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    EXPECT_TRUE(tableFrame.isNull() || !tableFrame->isVisible());
    EXPECT_TRUE(frame->graphs().views().empty());
}

// "Curve format and name..." of the model function choice changes the format
// at once: a function hidden there leaves the drawn curves, and the axes
// follow as the graph's settings ask, after Cancel too.
TEST_F(DataTableTest, AFunctionHiddenThroughTheChoiceDialogRescalesTheGraphAlsoAfterCancel)
{
    Run();
    graph->curveSet().ChooseModelFunctions({0, 1});
    GraphViewState& s = GraphState(*graph);
    s.m_xAxis.rescaleOnCurveChange = 0;
    s.m_yAxis.rescaleOnCurveChange = 1;
    s.m_yMin = -1e6;
    s.m_yMax = 1e6;
    RunModalCommand<CSelectFunctionDialog>(*frame, cmd::SelectFunctions, [&](CSelectFunctionDialog& dialog) {
        dialog.list().setCurrentRow(1, QItemSelectionModel::NoUpdate);
        const auto answered = AnswerNextCurveFormatDialog([](CCurveFormatDlg& format) {
            if (format.connectBox().isChecked())
                format.connectBox().click();
            if (format.symbolsBox().isChecked())
                format.symbolsBox().click();
        });
        dialog.curveFormatButton().click();
        EXPECT_TRUE(*answered);
        dialog.reject();
    });
    EXPECT_FALSE(s.m_curves.modelFunction(1).format.IsPlotted());
    EXPECT_EQ(s.m_curves.modelFunctionCount(), 2) << "Cancel keeps the list";
    EXPECT_NE(s.m_yMin, -1e6) << "the Y axis fits the curve still drawn";
}

TEST_F(DataTableTest, ACurveRenamedInItsFormatDialogHeadsItsColumn)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, true);
    ASSERT_NE(table, nullptr);
    // The third header row holds the curve's name.
    const auto header = [&] { return table->grid()->GetItemText(2, valueColumn); };
    ASSERT_EQ(header(), "v");
    const auto shown = RenameInNextCurveFormatDialog("current");
    ASSERT_TRUE(graph->formats().Format(graph->curves().StrokeOf({CurveKind::FreeCurve, 0})).has_value());
    ASSERT_TRUE(*shown);
    table->grab();
    Settle();
    EXPECT_EQ(header(), "current");
}

// A curve unlinked in its format dialog takes an X dataset of its own: a
// table of all data heads the new set's column and the curve's at once.
TEST_F(DataTableTest, ACurveUnlinkedInItsFormatDialogHasItsOwnXColumnInATableOfAllData)
{
    GraphState(*graph).m_hideNewCurvesLimit = 10;
    QApplication::clipboard()->setText("Curvidor plot data\r\nt\tv\tw\r\n0\t1\t2\r\n10\t3\t4\r\n");
    graph->curveClipboard().PasteFromClipboard(false, false);
    ASSERT_EQ(graph->curves().freeCurveCount(), 2);
    ASSERT_EQ(graph->curves().xDatasetCount(), 1);
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    table->ShowAllData();
    Settle();
    ASSERT_EQ(Row(*table, 1), (Texts{"X1", "FC1", "FC2"}));

    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->unlinkThisBox().click();
        dialog->okButton().click();
    });
    ASSERT_TRUE(graph->formats().Format(graph->curves().StrokeOf({CurveKind::FreeCurve, 1})).has_value());
    ASSERT_EQ(graph->curves().xDatasetCount(), 2);
    table->grab();
    Settle();
    EXPECT_EQ(Row(*table, 1), (Texts{"X1", "FC1", "X2", "FC2"}));
    EXPECT_EQ(Row(*table, 4), (Texts{"10", "3", "10", "4"}));
}

// A largest number of points set in a curve's format dialog is what the
// graph draws and its tables list at once: a formula on its own grid is
// computed on a grid of that many points, a free curve is thinned.
TEST_F(DataTableTest, ThePointsSetInTheFormatDialogAreDrawnAndListedAtOnce)
{
    struct Case {
        const char* name;
        CurveKind kind;
        const char* points;
        int before;
        int after;
    };
    for (const Case& c : {Case{"formula on its own grid", CurveKind::Formula, "21", 101, 21},
                          Case{"free curve", CurveKind::FreeCurve, "5", 21, 6}}) {
        SCOPED_TRACE(c.name);
        // Each case in a graph of its own, alone in its table.
        ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
        graph = dynamic_cast<CGraphView*>(frame->graphs().views().back());
        ASSERT_NE(graph, nullptr);
        tables::CWksView* table = nullptr;
        if (c.kind == CurveKind::Formula) {
            graph->formulas().AppendFormula(TestFormula(*graph, "F1", "y = sin(t*6)*0.4+0.5"), true);
            graph->formulas().RecompileFormulas();
            table = OpenTable(*graph);
        } else {
            std::string rows;
            for (int k = 0; k <= 20; ++k)
                rows += std::to_string(10 * k) + "\t" + std::to_string(k) + "\r\n";
            table = TableOfPastedCurve(rows, false);
        }
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(DrawnPoints(*graph), c.before);
        Settle();
        ASSERT_EQ(table->grid()->GetRowCount(), 3 + c.before);

        const auto shown = SetPointsInNextCurveFormatDialog(c.points);
        ASSERT_TRUE(graph->formats().Format(graph->curves().StrokeOf({c.kind, 0})).has_value());
        ASSERT_TRUE(*shown);
        EXPECT_EQ(DrawnPoints(*graph), c.after);
        Settle();
        EXPECT_EQ(table->grid()->GetRowCount(), 3 + c.after) << "plotted points";
        if (c.kind == CurveKind::Formula) {
            const FormulaCurve& formula = graph->curves().formula(0);
            EXPECT_EQ(formula.x.size(), 21u);
            const std::optional<CurvePipeline::FreshValues> fresh = graph->Pipeline().ComputeAfresh(0);
            ASSERT_TRUE(fresh.has_value());
            EXPECT_EQ(formula.y, fresh->y);
            table->ShowAllData();
            Settle();
            EXPECT_EQ(table->grid()->GetRowCount(), 3 + 21) << "all data";
        }
    }
}

// Functions renamed in the parameter editor head their columns at once: an
// f(t) function, and an f(x,t) function in a coordinate graph and in the
// name of its f(x=const,t) curve.
TEST_F(DataTableTest, FunctionsRenamedInTheParameterEditorHeadTheirColumns)
{
    Run();
    graph->curveSet().ChooseModelFunctions({0});
    CurvePipeline pipeline = graph->Pipeline();
    pipeline.AddFixedXCurve(0, 0.3, 0, "");
    pipeline.LoadModelCurve(0);
    tables::CWksView* timeTable = OpenTable(*graph);
    ASSERT_NE(timeTable, nullptr);
    timeTable->ShowAllData();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    auto* coordinates = dynamic_cast<CGraphView*>(frame->graphs().views().back());
    ASSERT_NE(coordinates, nullptr);
    coordinates->curveSet().ChooseModelFunctions({0});
    tables::CWksView* profileTable = OpenTable(*coordinates);
    ASSERT_NE(profileTable, nullptr);
    Settle();
    ASSERT_EQ(Row(*timeTable, 1), (Texts{"t", "FT1", "FTX1"}));
    ASSERT_EQ(Row(*profileTable, 1), (Texts{"XL0", "FX1"}));

    // The editor's keyed block: record 0's first f(t) function and the first
    // f(x,t) function in its record.
    const MODELRECORD& model = app->host().model();
    const int32_t fxRecord = app->host().store().curveIds().fxRecord[0];
    const int32_t fxIndex = app->host().store().curveIds().fxIndex[0];
    const auto rename = [](int16_t key, const char* name) {
        editor::KeyedEntry entry;
        entry.key = key;
        entry.value.type = 3;
        entry.value.text = name;
        return entry;
    };
    editor::ChangeBlock block;
    block.keyed.push_back({0, {rename(static_cast<int16_t>(model.records[0].nParams + 2), "charge")}});
    const LAYERRECORD& layer = model.records[fxRecord];
    const auto fxKey = static_cast<int16_t>(layer.nParams + 2 + layer.nFt + fxIndex);
    if (fxRecord == 0)
        block.keyed[0].entries.push_back(rename(fxKey, "density"));
    else
        block.keyed.push_back({static_cast<int16_t>(fxRecord), {rename(fxKey, "density")}});
    app->parameterEditor().onMessage({platform::FrameKind::DataCopy, 0, editor::WriteChangeBlock(block)});
    Settle();
    timeTable->grab();
    profileTable->grab();
    EXPECT_EQ(Row(*timeTable, 2), (Texts{"t", "charge", "density (x = 0.3)"}));
    EXPECT_EQ(Row(*profileTable, 2), (Texts{"x", "density"}));
}

TEST_F(DataTableTest, ARenamedXDatasetHeadsItsColumn)
{
    FreeCurveRequest request;
    request.columns.x = {0, 1, 2};
    request.columns.curves = {{5, 6, 7}};
    request.columns.points = 3;
    request.format = GraphState(*graph).m_defaultFormulaFormat;
    graph->curveSet().AddFreeCurves(std::move(request));
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    table->ShowAllData();
    Settle();
    // The third header row holds the dataset's name.
    const std::string before = Row(*table, 2).front();
    graph->curveSet().RenameXDataset(0, "depth");
    table->grab();
    Settle();
    EXPECT_NE(before, "depth");
    EXPECT_EQ(Row(*table, 2).front(), "depth");
}

namespace {

// A value typed into a cell of the pasted curve's table: the curve's (or
// the X dataset's) values afterwards and the start of the one message.
struct TypedCase {
    bool allData;
    bool xCell;
    std::string typed;
    std::vector<double> values;
    std::string message; // empty for none
};

class TypedValueTest : public DataTableTest, public ::testing::WithParamInterface<TypedCase> { };

} // namespace

TEST_P(TypedValueTest, GoesThroughThePointDialog)
{
    const TypedCase& c = GetParam();
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, c.allData);
    ASSERT_NE(table, nullptr);
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    const int col = c.xCell ? xColumn : valueColumn;
    const std::string before = table->grid()->GetItemText(5, col);
    ASSERT_NO_FATAL_FAILURE(Type(*table, 5, col, c.typed));
    EXPECT_EQ(c.xCell ? XValues() : FreeValues(), c.values);
    if (c.message.empty()) {
        EXPECT_TRUE(boxes.shown.empty());
        return;
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind(c.message, 0), 0u) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("Previous value restored."), std::string::npos);
    // The cell shows the stored value again.
    EXPECT_EQ(table->grid()->GetItemText(5, col), before);
}

INSTANTIATE_TEST_SUITE_P(
    DataTable, TypedValueTest,
    ::testing::Values(
        TypedCase{false, false, "7", {1, 2, 7, 8, 16}, ""}, TypedCase{true, false, "7", {1, 2, 7, 8, 16}, ""},
        // An infinity is a value a curve may hold.
        TypedCase{true, false, "1.#INF", {1, 2, HUGE_VAL, 8, 16}, ""},
        TypedCase{false, false, "abc", {1, 2, 4, 8, 16}, "Cell at row 3, column 2 assigned illegal value \"abc\"."},
        // An emptied cell changes nothing, without a word.
        TypedCase{false, false, "", {1, 2, 4, 8, 16}, ""}, TypedCase{true, true, "25", {0, 10, 25, 30, 40}, ""},
        // X values must not decrease: the dialog's bound names the neighbour.
        TypedCase{true, true, "35", {0, 10, 20, 30, 40}, "Cell at row 3, column 1 assigned illegal value 35."}));

// A cell's editor that loses the focus ends its edit once that focus change
// has been delivered: the refusal's message never runs inside it. A press on
// the grid that left the editor takes the edit before it acts, and the
// refusal spends the press.
TEST_F(DataTableTest, ACellLeftByTheFocusIsTakenAfterTheFocusChange)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, false);
    ASSERT_NE(table, nullptr);
    tables::CGridCtrl2& grid = *table->grid();
    table->window()->show();
    QApplication::setActiveWindow(table->window());
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    const std::string before = grid.GetItemText(5, valueColumn);

    grid.OnEditCell(5, valueColumn, QPoint(), 0);
    ASSERT_NE(grid.InPlaceEditor(), nullptr);
    grid.InPlaceEditor()->setText(QStringLiteral("abc"));
    grid.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(boxes.shown.empty()) << "a message box inside the focus change that left the cell";
    Settle();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(grid.GetItemText(5, valueColumn), before);
    EXPECT_EQ(FreeValues(), (std::vector<double>{1, 2, 4, 8, 16}));

    // The point dialog that checked the cell took the activation.
    QApplication::setActiveWindow(table->window());
    grid.OnEditCell(5, valueColumn, QPoint(), 0);
    ASSERT_NE(grid.InPlaceEditor(), nullptr);
    ASSERT_TRUE(grid.InPlaceEditor()->hasFocus());
    grid.InPlaceEditor()->setText(QStringLiteral("abc"));
    const tables::CCellID focusCell = grid.GetFocusCell();
    QRect other;
    ASSERT_TRUE(grid.GetCellRect(3, valueColumn, other));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(grid.GetFocusCell().row, focusCell.row) << "the refusal spends the press";
    Settle();
    EXPECT_EQ(boxes.shown.size(), 2u);
}

namespace {

// An X value of the pasted curve's third point, typed or pasted into its
// table in either mode.
struct XEditCase {
    bool allData;
    bool pasted;
};

class XEditTest : public DataTableTest, public ::testing::WithParamInterface<XEditCase> { };

} // namespace

// The X dataset of a free curve is read by formulas through XC: a new X
// value reaches them as it reaches the curve, and the point dialog shows it.
TEST_P(XEditTest, ReachesTheFormulasThatReadTheCurve)
{
    const XEditCase& c = GetParam();
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, c.allData);
    ASSERT_NE(table, nullptr);
    FormulaCurve reader = TestFormula(*graph, "reader", "y = XC[1,1,3]");
    reader.eqData.ownPointCount = 0;
    graph->formulas().SetOwnXDataset(graph->formulas().AppendFormula(std::move(reader), true), {1, 2}, kNoRelinkSource);
    graph->formulas().RecompileFormulas();
    Settle();
    ASSERT_EQ(graph->curves().formula(0).y, std::vector<double>(2, 20));
    int row = -1;
    for (int r = 3; r < table->grid()->GetRowCount() && row < 0; ++r)
        if (table->grid()->GetItemText(r, xColumn) == "20")
            row = r;
    ASSERT_GT(row, 0);

    ScriptedMessageBoxes boxes(platform::answer::Ok);
    if (c.pasted) {
        QApplication::clipboard()->setText("22.25");
        table->grid()->SetFocusCell(row, xColumn);
        table->grid()->SetSelectedRange(row, xColumn, row, xColumn, false, false);
        table->grid()->setFocus();
        table->grid()->OnEditPaste();
        Settle();
    } else {
        ASSERT_NO_FATAL_FAILURE(Type(*table, row, xColumn, "22.25"));
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(XValues()[2], 22.25);
    EXPECT_EQ(graph->curves().formula(0).y, std::vector<double>(2, 22.25));
    EXPECT_EQ(table->grid()->GetItemText(row, xColumn), "22.25");
    auto* dialog = frame->findChild<CPointDialog*>();
    ASSERT_NE(dialog, nullptr);
    if (dialog->isVisible()) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>("1020")->text(), "22.25");
    }
}

INSTANTIATE_TEST_SUITE_P(DataTable, XEditTest,
                         ::testing::Values(XEditCase{false, false}, XEditCase{false, true}, XEditCase{true, false},
                                           XEditCase{true, true}));

TEST_F(DataTableTest, AValueTypedIntoAPlottedTableMovesTheDrawnCurve)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, false);
    ASSERT_NE(table, nullptr);
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    ASSERT_NO_FATAL_FAILURE(Type(*table, 4, valueColumn, "3.5"));
    // The refilled table reads the graph's new stroke.
    graph->pointLink().subject().strokes();
    table->RefillNow();
    Settle();
    EXPECT_EQ(table->grid()->GetCopyText(4, valueColumn), "3.5");
    EXPECT_TRUE(boxes.shown.empty());
}

// A typed value wider than its column widens the column and the frame with
// it: a table as wide as its frame stays whole in view, without a scroll bar.
TEST_F(DataTableTest, AWiderTypedValueWidensTheFrameOfATableAsWideAsItsFrame)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    const int column = 2; // the function's values, beside the times
    auto* tableFrame = qobject_cast<QMdiSubWindow*>(table->parentWidget());
    tableFrame->resize(120, 240);
    Settle();
    table->SetUserSize(2000, 2000);
    table->FitFrameToTable();
    Settle();
    const int frameWidth = tableFrame->width();
    const int columnWidth = table->grid()->GetColumnWidth(column);
    ASSERT_GT(frameWidth, 120);
    ASSERT_EQ(table->grid()->horizontalScrollBar()->maximum(), 0);

    ScriptedMessageBoxes boxes(platform::answer::Ok);
    ASSERT_NO_FATAL_FAILURE(Type(*table, 4, column, "-1.234567e+300"));
    table->grid()->grab();
    Settle();
    ASSERT_TRUE(boxes.shown.empty());
    const int widened = table->grid()->GetColumnWidth(column) - columnWidth;
    ASSERT_GT(widened, 0);
    EXPECT_GE(tableFrame->width(), frameWidth + widened);
    EXPECT_EQ(table->grid()->horizontalScrollBar()->maximum(), 0);
}

namespace {

// Values pasted into the X column from row `firstRow` on, over the X
// dataset 0, 10, 20, 30, 40: the values afterwards and the start of the one
// message of the paste.
struct PasteCase {
    int firstRow;
    std::string pasted;
    std::vector<double> values;
    std::string message; // empty for none
};

class PastedXTest : public DataTableTest, public ::testing::WithParamInterface<PasteCase> { };

} // namespace

TEST_P(PastedXTest, AreCheckedForTheirOrderAfterThePaste)
{
    const PasteCase& c = GetParam();
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, true);
    ASSERT_NE(table, nullptr);
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    QApplication::clipboard()->setText(QString::fromStdString(c.pasted));
    table->grid()->SetFocusCell(c.firstRow, xColumn);
    table->grid()->SetSelectedRange(c.firstRow, xColumn, c.firstRow, xColumn, false, false);
    table->grid()->setFocus();
    ASSERT_TRUE(table->grid()->hasFocus());
    table->grid()->OnEditPaste();
    Settle();
    EXPECT_EQ(XValues(), c.values);
    if (c.message.empty()) {
        EXPECT_TRUE(boxes.shown.empty());
        return;
    }
    ASSERT_EQ(boxes.shown.size(), 1u) << "one box for the paste";
    EXPECT_EQ(boxes.shown[0].text.rfind(c.message, 0), 0u) << boxes.shown[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    DataTable, PastedXTest,
    ::testing::Values(
        // The 3 is below the pasted 5 before it.
        PasteCase{3, "1\r\n2\r\n5\r\n3", {1, 2, 5, 30, 40}, "Cell at row 4, column 1 assigned illegal value 3."},
        // The 22 is below the 25, which then stands above the 20 that stays.
        PasteCase{4, "25\r\n22", {0, 10, 20, 30, 40}, "Cell at row 3, column 1 assigned illegal value 22."},
        PasteCase{5, "33\r\n45", {0, 10, 20, 30, 40}, "Cell at row 4, column 1 assigned illegal value 45."},
        // Equal neighbours pass.
        PasteCase{4, "10\r\n30", {0, 10, 30, 30, 40}, ""}));

// A table of plotted points lists every fourth point of a thinned curve: what
// is pasted over its rows reaches the points those rows show.
TEST_F(DataTableTest, APasteIntoAThinnedPlottedTableReachesThePointsOfItsRows)
{
    std::string rows;
    for (int k = 0; k <= 20; ++k)
        rows += std::to_string(10 * k) + "\t" + std::to_string(k) + "\r\n";
    tables::CWksView* table = TableOfPastedCurve(rows, false);
    ASSERT_NE(table, nullptr);
    GraphState(*graph).m_curves.freeCurve(0).format.maxPoints = 5;
    graph->refresh().UpdateAfterDataChange(true);
    graph->grab();
    Settle();
    // Every fourth point: rows 4 and 5 show points 4 and 8.
    ASSERT_EQ(table->grid()->GetRowCount(), 3 + 6);
    ASSERT_EQ(table->grid()->GetItemText(4, xColumn), "40");

    ScriptedMessageBoxes boxes(platform::answer::Ok);
    auto paste = [&](int column, const char* text) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        // A click on the cell: it alone is selected, not the cells pasted before.
        table->grid()->SetFocusCell(4, column);
        table->grid()->SetSelectedRange(4, column, 4, column, false, true);
        // The point dialog the first paste showed had the focus.
        QApplication::setActiveWindow(frame);
        table->grid()->setFocus();
        ASSERT_TRUE(table->grid()->hasFocus());
        table->grid()->OnEditPaste();
        Settle();
    };
    paste(valueColumn, "100\r\n200");
    EXPECT_EQ(FreeValues()[4], 100);
    EXPECT_EQ(FreeValues()[8], 200);
    EXPECT_EQ(FreeValues()[1], 1);
    paste(xColumn, "45\r\n85");
    EXPECT_EQ(XValues()[4], 45);
    EXPECT_EQ(XValues()[8], 85);
    EXPECT_EQ(XValues()[1], 10);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DataTableTest, SelectingACellMovesTheGraphsCurrentPoint)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, false);
    ASSERT_NE(table, nullptr);
    auto* dialog = frame->findChild<CPointDialog*>();
    ASSERT_NE(dialog, nullptr);
    QRect cell;
    ASSERT_TRUE(table->grid()->GetCellRect(6, valueColumn, cell));
    QTest::mouseClick(table->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    Settle();
    const int32_t stroke = graph->curves().StrokeOf({CurveKind::FreeCurve, 0});
    EXPECT_EQ(graph->state().m_selectedStroke, stroke);
    EXPECT_EQ(graph->pointLink().subject().currentCurve().PointOf(graph->state(), stroke), 3);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->logic().dataIndex(), 3);
}

TEST_F(DataTableTest, ActivatingAPlottedTableSelectsThePointOfItsSelectedCell)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, false);
    ASSERT_NE(table, nullptr);
    auto* dialog = frame->findChild<CPointDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* graphWindow = qobject_cast<QMdiSubWindow*>(graph->parentWidget());
    auto* tableWindow = qobject_cast<QMdiSubWindow*>(table->parentWidget());
    const int32_t stroke = graph->curves().StrokeOf({CurveKind::FreeCurve, 0});
    graph->OnCmdMsg(graphCmd::AddLegend);
    ASSERT_NE(graph->annotations().legend().window(), nullptr);

    // The cell is chosen while the graph is the active window.
    frame->mdiArea().setActiveSubWindow(graphWindow);
    Settle();
    EXPECT_EQ(graph->state().m_tableActive, 0);
    table->grid()->SetSelectedRange(6, valueColumn, 6, valueColumn);
    table->grid()->SetFocusCell(6, valueColumn);
    GraphState(*graph).m_selectedStroke = GraphViewState::kNothingSelected;
    dialog->hide();

    frame->mdiArea().setActiveSubWindow(tableWindow);
    Settle();
    EXPECT_EQ(graph->state().m_tableActive, 1);
    EXPECT_EQ(graph->state().m_selectedStroke, stroke);
    EXPECT_EQ(graph->pointLink().subject().currentCurve().PointOf(graph->state(), stroke), 3);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->logic().dataIndex(), 3);
    EXPECT_GE(graph->annotations().legend().window()->selectedRow(), 0);

    // Leaving the table lets go of the flag and the legend's selection.
    frame->mdiArea().setActiveSubWindow(graphWindow);
    Settle();
    EXPECT_EQ(graph->state().m_tableActive, 0);
    EXPECT_LT(graph->annotations().legend().window()->selectedRow(), 0);
}

namespace {

// Two free curves "v" and "w" over one X dataset, "v" hidden, and the
// graph's table in the mode given.
class HiddenCurveTest : public DataTableTest {
protected:
    tables::CWksView* TableWithHiddenCurve(bool allData)
    {
        GraphState(*graph).m_hideNewCurvesLimit = 10;
        QApplication::clipboard()->setText(
            "Curvidor plot data\r\nt\tv\tw\r\n0\t1\t5\r\n10\t2\t6\r\n20\t4\t7\r\n30\t8\t8\r\n");
        graph->curveClipboard().PasteFromClipboard(false, false);
        if (graph->curves().freeCurveCount() != 2)
            return nullptr;
        GraphViewState& s = GraphState(*graph);
        s.m_curves.HideCurve(s.m_curves.formulaCount());
        CURVEFORMAT& format = s.m_curves.freeCurve(0).format;
        format.line = -std::abs(format.line);
        format.symbols = -std::abs(format.symbols);
        s.CountStrokes();
        graph->refresh().UpdateAfterDataChange(true);
        graph->grab();
        tables::CWksView* table = OpenTable(*graph);
        if (table && allData)
            table->ShowAllData();
        Settle();
        return table && table->grid() ? table : nullptr;
    }
    std::vector<double> Values(int32_t m) const { return graph->curves().freeCurve(m).values; }
};

} // namespace

TEST_F(HiddenCurveTest, ATypedValueReachesTheCurveOfItsColumn)
{
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    // Plotted only: "w" is the only curve drawn, and the one typed into.
    tables::CWksView* table = TableWithHiddenCurve(false);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns().valueColumn(tables::kFreeCurve, 0), 0);
    const int32_t w = table->columns().valueColumn(tables::kFreeCurve, 1);
    ASSERT_GT(w, 0);
    ASSERT_NO_FATAL_FAILURE(Type(*table, 4, w, "60"));
    EXPECT_EQ(Values(1), (std::vector<double>{5, 60, 7, 8}));
    EXPECT_EQ(Values(0), (std::vector<double>{1, 2, 4, 8}));

    // All data: the hidden curve has its column and takes typed values.
    table->ShowAllData();
    Settle();
    const int32_t v = table->columns().valueColumn(tables::kFreeCurve, 0);
    ASSERT_GT(v, 0);
    ASSERT_NO_FATAL_FAILURE(Type(*table, 5, v, "40"));
    EXPECT_EQ(Values(0), (std::vector<double>{1, 2, 40, 8}));
    EXPECT_EQ(table->grid()->GetItemText(5, v), "40");
    EXPECT_TRUE(boxes.shown.empty());
}

// A table of all data is no selection of points: a value typed into it
// points the point dialog at its cell's curve and point, drawn or hidden,
// and leaves the graph's selected curve and current points as they were.
TEST_F(HiddenCurveTest, AnEditInATableOfAllDataLeavesTheGraphsSelectionAlone)
{
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    tables::CWksView* table = TableWithHiddenCurve(true);
    ASSERT_NE(table, nullptr);
    auto* dialog = frame->findChild<CPointDialog*>();
    ASSERT_NE(dialog, nullptr);
    const int32_t wStroke = graph->curves().StrokeOf({CurveKind::FreeCurve, 1});
    GraphState(*graph).m_selectedStroke = GraphViewState::kNothingSelected;
    const int32_t wPoint = graph->pointLink().subject().currentCurve().PointOf(graph->state(), wStroke);
    ASSERT_NE(wPoint, 2);
    const struct {
        const char* curve;
        int32_t index;
    } edits[] = {{"w", 1}, {"v", 0}};
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.curve);
        const int32_t column = table->columns().valueColumn(tables::kFreeCurve, edit.index);
        ASSERT_GT(column, 0);
        ASSERT_NO_FATAL_FAILURE(Type(*table, 5, column, "40"));
        EXPECT_EQ(Values(edit.index)[2], 40);
        EXPECT_EQ(graph->state().m_selectedStroke, GraphViewState::kNothingSelected);
        EXPECT_EQ(graph->pointLink().subject().currentCurve().PointOf(graph->state(), wStroke), wPoint);
        ASSERT_TRUE(dialog->logic().Resolve());
        EXPECT_EQ(dialog->logic().Fields().title, edit.curve);
        EXPECT_EQ(dialog->logic().dataIndex(), 2);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(HiddenCurveTest, TheLegendSelectsTheCurveOfTheSelectedCell)
{
    tables::CWksView* table = TableWithHiddenCurve(false);
    ASSERT_NE(table, nullptr);
    graph->OnCmdMsg(graphCmd::AddLegend);
    ASSERT_NE(graph->annotations().legend().window(), nullptr);
    const int32_t w = table->columns().valueColumn(tables::kFreeCurve, 1);
    QRect cell;
    ASSERT_TRUE(table->grid()->GetCellRect(5, w, cell));
    QTest::mouseClick(table->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    Settle();
    const int selected = graph->annotations().legend().window()->selectedRow();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(graph->annotations().legend().window()->rows()[static_cast<size_t>(selected)].stroke,
              graph->curves().StrokeOf({CurveKind::FreeCurve, 1}));
}

TEST_F(DataTableTest, TheModeSwitchOffersTheOtherModeInMenuAndToolbar)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, false);
    ASSERT_NE(table, nullptr);
    auto commands = [&] {
        QMenu popup;
        table->OnInitGraphOptionsMenu(popup);
        std::vector<int> ids;
        for (QAction* entry : popup.actions())
            ids.push_back(entry->data().toInt());
        return ids;
    };
    auto offers = [](const std::vector<int>& ids, int id) { return std::count(ids.begin(), ids.end(), id) == 1; };
    EXPECT_TRUE(offers(commands(), cmd::ShowAllData));
    EXPECT_FALSE(offers(commands(), cmd::ShowPlottedData));
    // The toolbar's buttons show the graph's table mode while the graph is active.
    frame::CCmdUI allData(cmd::ShowAllData), plotted(cmd::ShowPlottedData);
    graph->OnUpdateCmdUI(allData);
    graph->OnUpdateCmdUI(plotted);
    EXPECT_TRUE(allData.enabled());
    EXPECT_FALSE(allData.checked());
    EXPECT_TRUE(plotted.checked());

    graph->OnCmdMsg(cmd::ShowAllData);
    Settle();
    EXPECT_TRUE(table->allData());
    EXPECT_TRUE(offers(commands(), cmd::ShowPlottedData));
    EXPECT_FALSE(offers(commands(), cmd::ShowAllData));
    frame->action(cmd::ShowPlottedData)->trigger();
    Settle();
    EXPECT_FALSE(table->allData()) << "the menu's entry switches back";

    table->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame::CCmdUI none(cmd::ShowAllData);
    graph->OnUpdateCmdUI(none);
    EXPECT_FALSE(none.enabled()) << "a graph without table has no mode to show";
}

TEST_F(DataTableTest, TheContextMenuOffersThePasteOfTheClipboardFirst)
{
    Run();
    graph->curveSet().ChooseModelFunctions({0});
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    // The menu's entries, and the paste entry taken.
    auto entriesOfMenu = [&](bool takeFirst) {
        std::vector<std::string> entries;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            if (takeFirst)
                menu->actions().front()->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), table->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(table, &event);
        Settle();
        return entries;
    };
    const std::string activateGraph = platform::loadString(2632);

    QApplication::clipboard()->setText("no plot data");
    std::vector<std::string> entries = entriesOfMenu(false);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), activateGraph);

    QApplication::clipboard()->setText("Curvidor plot data\r\nt\tv\r\n0\t1\r\n1\t2\r\n");
    entries = entriesOfMenu(true);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0], platform::loadString(2434));
    EXPECT_EQ(entries[1], "-");
    EXPECT_EQ(entries[2], activateGraph);
    EXPECT_EQ(graph->curves().freeCurveCount(), 1) << "the entry pastes into the table's graph";
}

TEST_F(DataTableTest, AFormulaThatTakesProvisionalPointsMovesToItsOwnColumnsInATableOfAllData)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    GraphViewState& s = GraphState(*graph);
    testcurves::AddFormulas(s.m_curves, 1);
    s.m_curves.formula(0).xLink = 0; // the model's times, waiting for their data
    s.m_curves.formula(0).eqData.ownPointCount = -5;
    s.CountFormulas();
    table->RefillTable(1);
    Settle();
    ASSERT_EQ(table->columns().ownXColumn(0), 0);

    graph->formulas().InitFormulaCurvePoints();
    Settle();
    const int32_t x = table->columns().ownXColumn(0);
    ASSERT_GT(x, 0);
    EXPECT_EQ(table->columns().id(x).count, 5);
}

TEST_F(DataTableTest, F5AndCtrlRFitTheActiveTableToItsTexts)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(table->parentWidget()));
    Settle();
    const int fitted = table->grid()->GetColumnWidth(1);
    ASSERT_GT(fitted, 10);
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        table->grid()->SetColumnWidth(1, 500);
        QTest::keySequence(frame->focusWidget() ? frame->focusWidget() : frame, keys);
        table->grid()->grab();
        Settle();
        EXPECT_EQ(table->grid()->GetColumnWidth(1), fitted) << keys.toString().toStdString();
    }
}

// A fit asked for while a maximised window hides the table waits; the
// table's first paint once it can be seen makes it.
TEST_F(DataTableTest, AFitThatWaitedBehindAMaximisedWindowIsMadeAtTheNextPaint)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    auto* tableFrame = qobject_cast<QMdiSubWindow*>(table->parentWidget());
    tableFrame->resize(160, 120);
    table->SetUserSize(2000, 2000);
    Settle();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    auto* covering = frame->mdiArea().activeSubWindow();
    covering->showMaximized();
    Settle();
    ASSERT_FALSE(table->drawn());
    table->FitFrameToTable();
    ASSERT_EQ(tableFrame->size(), QSize(160, 120)) << "the fit waits";

    covering->showNormal();
    Settle();
    table->grid()->grab();
    Settle();
    EXPECT_GT(tableFrame->width(), 160);
    EXPECT_GT(tableFrame->height(), 120);
}

// A table opened from a maximised graph opens maximised over the whole area;
// shown normal, it takes the size of a new table.
TEST_F(DataTableTest, ATableOpenedFromAMaximisedGraphFillsTheAreaUntilRestored)
{
    auto* graphFrame = qobject_cast<QMdiSubWindow*>(graph->parentWidget());
    graphFrame->showMaximized();
    Settle();
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    auto* tableFrame = qobject_cast<QMdiSubWindow*>(table->parentWidget());
    ASSERT_TRUE(tableFrame->isMaximized());
    EXPECT_EQ(tableFrame->size(), frame->mdiArea().viewport()->size());

    tableFrame->showNormal();
    Settle();
    EXPECT_LE(tableFrame->width(), 400);
    EXPECT_LE(tableFrame->height(), 200);
    EXPECT_GT(tableFrame->width(), 0);
}

// The name row wraps each name within its column at every paint: a column
// made wider by hand takes a long name on one line, a narrower one on more.
TEST_F(DataTableTest, TheNameRowFollowsTheWidthsOfItsColumns)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, true, "hole current at the left contact");
    ASSERT_NE(table, nullptr);
    tables::CGridCtrl3& grid = *table->grid();
    ASSERT_EQ(grid.GetItemText(2, valueColumn), "hole current at the left contact");
    const auto nameRowAt = [&](int width) {
        grid.SetColumnWidth(valueColumn, width);
        grid.grab();
        Settle();
        return grid.GetRowHeight(2);
    };
    const int line = QFontMetrics(grid.GridFont()).height();
    const int oneLine = nameRowAt(2000);
    EXPECT_LT(oneLine, 2 * line);
    // At most a word per line: the column widens to its longest word.
    const int lines = nameRowAt(1);
    EXPECT_GE(lines, oneLine + line);
    EXPECT_EQ(nameRowAt(2000), oneLine);
}

// F5 on a table without data rows fits its columns to the header rows.
TEST_F(DataTableTest, F5FitsATableWithoutDataRowsToItsHeaders)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    app->host().store().InitModelDataStore(true, true, 0.0, 0.0);
    frame->UpdateGraphsFromModelData(-1, 0, 1, 1);
    Settle();
    ASSERT_NE(table->grid(), nullptr);
    ASSERT_EQ(table->grid()->GetRowCount(), 3);
    table->grid()->SetColumnWidth(1, 500);
    table->OnFitTable();
    table->grid()->grab();
    Settle();
    EXPECT_LT(table->grid()->GetColumnWidth(1), 100);
}

// "Delete all model data" leaves a table of all data without rows.
TEST_F(DataTableTest, ATableOfAllDataLosesItsRowsWithTheModelData)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->grid()->GetRowCount(), 3);
    app->host().DeleteModelData(true, true);
    Settle();
    ASSERT_EQ(graph->modelData().TimeCount(), 0);
    EXPECT_EQ(table->grid()->GetRowCount(), 3);
}

TEST_F(DataTableTest, TheTablesMenuChoosesTheGraphsFunctions)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, false);
    ASSERT_NE(table, nullptr);
    // The graph's window handles the choice; the table's menu reaches it.
    for (const int command : {cmd::SelectFunctions, cmd::SelectFixedXFunctions}) {
        frame::CCmdUI ui(command);
        EXPECT_TRUE(table->OnUpdateCmdUI(ui)) << command;
        EXPECT_TRUE(ui.enabled()) << command;
    }
}

TEST_F(DataTableTest, TheTablesPasteAndSelectAllAreTheGridsOwn)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, true);
    ASSERT_NE(table, nullptr);
    table->grid()->SetFocusCell(4, valueColumn);
    table->grid()->SetSelectedRange(4, valueColumn, 4, valueColumn);
    table->grid()->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("5"));
    for (const auto& [command, enabled] : {std::pair{tables::command::Paste, true},
                                           {tables::command::SelectAll, true},
                                           {tables::command::Copy, true},
                                           {tables::command::Cut, false}}) {
        frame::CCmdUI ui(command);
        EXPECT_TRUE(table->OnUpdateCmdUI(ui)) << command;
        EXPECT_EQ(ui.enabled(), enabled) << command;
    }
    // The context menu's and the Edit menu's Paste.
    EXPECT_TRUE(table->OnCmdMsg(tables::command::Paste));
    Settle();
    EXPECT_EQ(FreeValues(), (std::vector<double>{1, 5, 4, 8, 16}));
}

TEST_F(DataTableTest, TheTableScrollsToTheColumnsOfChangedCurves)
{
    Run();
    std::vector<int32_t> functions;
    for (int32_t f = 0; f < 8; ++f)
        functions.push_back(f);
    graph->curveSet().ChooseModelFunctions(functions);
    tables::CWksView* table = OpenTable(*graph);
    ASSERT_NE(table, nullptr);
    table->ShowAllData();
    Settle();
    ASSERT_NE(table->grid(), nullptr);
    table->parentWidget()->resize(260, 200);
    Settle();
    const int32_t last = table->columns().valueColumn(tables::kModelFunction, 7);
    ASSERT_FALSE(table->grid()->IsCellVisible(3, last)) << "the frame shows the first columns only";
    table->ScrollToCurves({CurveKind::ModelFunction, 5}, {CurveKind::ModelFunction, 7});
    Settle();
    EXPECT_TRUE(table->grid()->IsCellVisible(3, last));
}

// A choice of f(t) functions that only takes some away: a table of all data
// drops their columns as one opened afresh would show it.
TEST_F(DataTableTest, ATableOfAllDataDropsTheColumnsOfFunctionsTakenAway)
{
    tables::CWksView* table = AllDataTableAfterARun({0, 1, 2});
    ASSERT_NE(table, nullptr);
    const Texts names = Row(*table, 1);
    ASSERT_EQ(names.size(), 4u);
    graph->curveSet().ChooseModelFunctions({0, 2});
    Settle();
    EXPECT_EQ(Row(*table, 1), (Texts{names[0], names[1], names[3]}));
    EXPECT_EQ(table->columns().valueColumn(tables::kModelFunction, 2), 0) << "no column of a third place";
}

// "Select f(t) functions...", pasted plot data, a pasted formula and an
// imported file: a
// narrow table scrolled back to its first column shows the new columns.
TEST_F(DataTableTest, TheTableScrollsToNewFunctionsAndNewCurves)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    table->parentWidget()->resize(260, 200);
    Settle();
    // Shows the first column; then `add` brings curves in, whose value
    // column `column` gives once they are there.
    const auto showsNewColumn = [&](const std::function<void()>& add, const std::function<int32_t()>& column) {
        table->grid()->EnsureVisible(3, 1);
        Settle();
        add();
        Settle();
        return column() > 1 && table->grid()->IsCellVisible(3, column());
    };
    GraphState(*graph).m_hideNewCurvesLimit = 20;
    EXPECT_TRUE(showsNewColumn(
        [&] {
            graph->curveSet().ChooseModelFunctions({0, 1, 2, 3, 4, 5, 6, 7});
        },
        [&] { return table->columns().valueColumn(tables::kModelFunction, 7); }));
    EXPECT_TRUE(showsNewColumn(
        [&] {
            QApplication::clipboard()->setText(QString::fromStdString("Curvidor plot data\r\nt\tv\r\n" + kFiveRows));
            graph->curveClipboard().PasteFromClipboard(false, false);
        },
        [&] { return table->columns().valueColumn(tables::kFreeCurve, 0); }));
    EXPECT_TRUE(showsNewColumn(
        [&] {
            FormulaCurve formula;
            formula.text = "y = 2*t";
            formula.eqData.ownPointCount = 3;
            formula.format = GraphState(*graph).m_defaultFormulaFormat;
            const int32_t j = graph->formulas().AppendFormula(std::move(formula), true);
            graph->formulas().CompileFormula(j);
            GraphState(*graph).m_selectedStroke = GraphState(*graph).m_curves.StrokeOf({CurveKind::Formula, j});
            graph->curveClipboard().OnCopyFormula();
            graph->curveClipboard().OnPasteFormula();
        },
        [&] { return table->columns().valueColumn(tables::kFormula, 1); }));
    QTemporaryDir folder;
    const std::string path = folder.filePath("imported.txt").toStdString();
    std::ofstream(path, std::ios::binary) << "t\tw\r\n" << kFiveRows;
    EXPECT_TRUE(showsNewColumn([&] { graph->curveClipboard().ImportFreeCurveFiles({path}, FreeCurveLink{}); },
                               [&] { return table->columns().valueColumn(tables::kFreeCurve, 1); }));
}

// Free curves linked to an existing X dataset, hidden, while a narrow table
// of the plotted points stands scrolled to its last columns: the refill's
// paint fits the columns narrower, which moves the scroll position, and the
// cells it brings into view show their values at once, not after some later
// paint.
TEST_F(DataTableTest, CellsInViewAfterTheRefillForNewLinkedCurvesShowTheirValues)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    table->ShowPlottedDataOnly();
    table->parentWidget()->resize(260, 200);
    Settle();
    // New columns out of view; the table scrolls to the last of them.
    graph->curveSet().ChooseModelFunctions({0, 1, 2, 3, 4, 5, 6, 7});
    Settle();
    GraphState(*graph).m_hideNewCurvesLimit = 10;
    QApplication::clipboard()->setText(QString::fromStdString("Curvidor plot data\r\nt\tv\r\n" + kFiveRows));
    graph->curveClipboard().PasteFromClipboard(false, false);
    Settle();
    ASSERT_EQ(graph->curves().xDatasetCount(), 1);
    ASSERT_NE(table->grid(), nullptr);
    const tables::CGridCtrl3& grid = *table->grid();
    const int firstBefore = grid.GetVisibleNonFixedCellRange().minCol;

    GraphState(*graph).m_hideNewCurvesLimit = 0;
    ConstantCurves linked;
    linked.xDataset = 0;
    linked.count = 2;
    linked.yMin = 1;
    linked.yMax = 2;
    const FreeCurveResult result = graph->curveSet().AddFreeCurves(
        ConstantFreeCurves(GraphState(*graph), linked, graph->curveClipboard().CurveNamesInUse()));
    ASSERT_EQ(result.shown, 0) << "the new curves are hidden";
    for (int i = 0; i < 20 && grid.GetVisibleNonFixedCellRange().minCol == firstBefore; ++i)
        QCoreApplication::processEvents();

    const tables::CCellRange visible = grid.GetVisibleNonFixedCellRange();
    ASSERT_LT(visible.minCol, firstBefore) << "the fit moved the columns in view";
    for (int row = visible.minRow; row <= visible.maxRow; ++row)
        for (int col = visible.minCol; col <= visible.maxCol; ++col)
            EXPECT_EQ(grid.GetItemText(row, col), grid.GetCopyText(row, col)) << "row " << row << ", column " << col;
}

TEST_F(DataTableTest, RowsThatCannotGrowLeaveTheTableAsItWasWithOneMessage)
{
    // The grid keeps its memory resource for its life, which may outlast
    // this test's body.
    static LimitedMemory memory;
    std::pmr::memory_resource* previous = std::pmr::set_default_resource(&memory);
    tables::CWksView* table = AllDataTableAfterARun({0});
    std::pmr::set_default_resource(previous);
    ASSERT_NE(table, nullptr);
    const int rows = table->grid()->GetRowCount();
    const int32_t count = table->columns().id(1).count;
    // A run that stored five million times between two ticks.
    auto arrive = [&](int32_t index) {
        {
            std::lock_guard guard(graph->modelData().dataLock());
            table->TimeStored(index);
        }
        table->MoveArrivedRows();
        Settle();
    };
    memory.limit = 64;
    {
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        arrive(5'000'000);
        arrive(6'000'000);
        Run(2e-6);
        Settle();
        ASSERT_EQ(boxes.shown.size(), 1u) << "one message, not one per tick";
        EXPECT_EQ(boxes.shown[0].caption, "Out of memory");
        EXPECT_EQ(boxes.shown[0].text, platform::loadString(2815));
    }
    EXPECT_EQ(table->grid()->GetRowCount(), rows);
    EXPECT_EQ(table->columns().id(1).count, count);
    // With memory again, a refill shows every value.
    memory.limit = SIZE_MAX;
    table->RefillTable(-1);
    Settle();
    EXPECT_EQ(table->grid()->GetRowCount(), graph->modelData().TimeCount() + 3);
}

namespace {

class EditedTableTest : public DataTableTest, public ::testing::WithParamInterface<bool> { };

} // namespace

// The refill after an edit keeps the cells the user works in: a typed value
// ended with Enter leaves the focus on its cell, so the arrow keys go on
// from there, and a paste leaves the pasted cells selected.
TEST_P(EditedTableTest, KeepsTheFocusAndTheSelectionOfTheEditedCells)
{
    tables::CWksView* table = TableOfPastedCurve(kFiveRows, GetParam());
    ASSERT_NE(table, nullptr);
    tables::CGridCtrl3& grid = *table->grid();
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    grid.SetFocusCell(4, valueColumn);
    grid.SetSelectedRange(4, valueColumn, 4, valueColumn, false, true);
    ASSERT_NO_FATAL_FAILURE(Type(*table, 4, valueColumn, "3.5"));
    Settle();
    ASSERT_EQ(FreeValues()[1], 3.5);
    EXPECT_EQ(grid.GetFocusCell(), (tables::CCellID{4, valueColumn}));

    QApplication::setActiveWindow(frame);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetFocusCell(), (tables::CCellID{5, valueColumn}));

    QApplication::clipboard()->setText("3\r\n5");
    grid.OnEditPaste();
    Settle();
    ASSERT_EQ(FreeValues()[2], 3);
    ASSERT_EQ(FreeValues()[3], 5);
    EXPECT_EQ(grid.GetSelectedCellRange(), (tables::CCellRange{5, valueColumn, 6, valueColumn}));
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(DataTable, EditedTableTest, ::testing::Bool());
