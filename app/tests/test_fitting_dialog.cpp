// The fitting dialog in the running program, opened by its menu command: an
// empty project, a free curve fitted by a formula of two global parameters
// up to the report in the information window, the graphs left alone while a
// fit deletes the model data, and the "Formulas..." manager hiding a formula.
#include "analysis/FitDialogStrings.h"
#include "analysis/FitModelRun.h"
#include "analysis/FitStrings.h"
#include "analysis/ui/NLSFDialog.h"
#include "analysis/ui/NLSFNewFormula.h"
#include "analysis/ui/NLSFNewModelFunc.h"
#include "app/CurvidorProgram.h"
#include "app/ProjectCommands.h"
#include "app/testing/ProgramWindowTest.h"
#include "core/FormulaData.h"
#include "frame/CommandIds.h"
#include "frame/ui/InformationWindow.h"
#include "graph/testing/CurveFormatAnswer.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestLibraries.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"
#include "tables/ui/GridCtrl.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using analysis::CNLSFDialog;

namespace {

class FittingDialogTest : public ProgramWindowTest {
protected:
    void RunDialog(const std::function<void(CNLSFDialog&)>& drive)
    {
        RunModalCommand(*frame, cmd::NonlinearFitting, drive);
    }
    // Free curve "Measured": 2 exp(-t / 1.5) at t = 0, 0.5, ..., 8.
    void PasteMeasuredCurve()
    {
        std::string text = "Curvidor plot data\r\nt\tMeasured\r\n";
        for (int i = 0; i <= 16; ++i)
            text += std::to_string(0.5 * i) + "\t" + std::to_string(2.0 * std::exp(-0.5 * i / 1.5)) + "\r\n";
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        graph->curveClipboard().PasteFromClipboard(false, false);
        ASSERT_EQ(GraphState(*graph).m_curves.freeCurveCount(), 1);
    }
    void AddGlobals(std::initializer_list<const char*> names)
    {
        GlobalParameters& globals = app->workspace().globalParameters();
        for (const char* name : names) {
            globals.parameters.push_back({name, 1.0, ""});
            globals.values.push_back(1.0);
        }
        globals.count = static_cast<int32_t>(globals.parameters.size());
        app->fitting().state().globalParms.assign(globals.parameters.size(), app->fitting().parameterTemplate());
    }
    // A formula of the graph typed into its window and applied.
    void AddFormula(const QString& text)
    {
        frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
        ASSERT_TRUE(frame->ExecuteCommand(32810));
        ASSERT_NE(active(), nullptr);
        viewOf(*active()).edit().InsertAtCaret(text);
        ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    }

    // The measured curve and the formula A*exp(-T/B) over the globals A and
    // B, which a fit of the one by the other varies.
    void MeasuredCurveAndDecayFormula()
    {
        ASSERT_NO_FATAL_FAILURE(PasteMeasuredCurve());
        AddGlobals({"A", "B"});
        ASSERT_NO_FATAL_FAILURE(AddFormula("A*exp(-T/B)"));
    }

    // The free curve fitted by A*exp(-T/B) in the dialog, A and B varied;
    // both are in graph `number`.
    void ChooseTheFreeCurveFit(CNLSFDialog& dialog, int number = 0)
    {
        dialog.FunctionChosen(number, 0);
        dialog.FunctionChosen(number, 0); // chosen twice: one function
        ASSERT_EQ(app->fitting().state().functions.size(), 1u);
        ASSERT_TRUE(dialog.model().AddDataset(~0));
        dialog.FillDatasetGrid(1);
        EXPECT_EQ(dialog.datasetGrid()->GetItemText(0, 1), "Measured");
        analysis::FitParameterChoice choice =
            analysis::CurrentParameterChoice(app->fitting().state(), dialog.model().table().modelRows());
        choice.globals = {1, 1};
        choice.globalChanged = true;
        dialog.model().ApplyParameterChoice(choice);
        dialog.FillParameterGrid(0, -1);
        ASSERT_EQ(dialog.parameterGrid()->GetRowCount(), 2);
        EXPECT_EQ(dialog.parameterGrid()->GetItemData(1, 0), analysis::GlobalRowIdentity(1));
        EXPECT_EQ(dialog.fieldText(1197), "2");
    }
    // The free-curve fit chosen, then `drive` run in the fitted dataset
    // options opened over it; they are closed afterwards when still open.
    void DriveDatasetOptions(const std::function<void(QDialog&)>& drive)
    {
        RunDialog([&](CNLSFDialog& dialog) {
            ASSERT_NO_FATAL_FAILURE(ChooseTheFreeCurveFit(dialog));
            RunModalCall<QDialog>([&] { dialog.OnDatasetOptions(); }, drive);
        });
    }
    static void RunFit(CNLSFDialog& dialog)
    {
        dialog.OnStartStop();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !dialog.runControl().fitActive() &&
                    dialog.button(CNLSFDialog::StartStop)->text() == "Start fitting" && dialog.fieldText(1280) != "0";
            },
            20000));
        QApplication::processEvents();
    }
};

TEST_F(FittingDialogTest, AnEmptyProjectOpensWithEmptyGridsAndTheTimeGraphDatasetColumns)
{
    RunDialog([](CNLSFDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Nonlinear least squares fitting");
        EXPECT_EQ(dialog.functionGrid()->GetRowCount(), 0);
        EXPECT_EQ(dialog.parameterGrid()->GetRowCount(), 0);
        EXPECT_EQ(dialog.datasetGrid()->GetColumnCount(), 5);
        EXPECT_EQ(dialog.model().currentFunction(), -1);
        EXPECT_EQ(dialog.model().currentRow(), -1);
        EXPECT_EQ(dialog.button(CNLSFDialog::StartStop)->text(), "Start fitting");
        EXPECT_FALSE(dialog.button(CNLSFDialog::RemoveParameter)->isEnabled());
        EXPECT_EQ(dialog.combo(CNLSFDialog::LmLimit)->currentText(), "20");
        EXPECT_EQ(dialog.combo(CNLSFDialog::SimplexLimit)->currentText(), "200");
    });
}

TEST_F(FittingDialogTest, AFreeCurveFittedByAFormulaOfTwoGlobalsReportsToTheInformationWindow)
{
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    ASSERT_EQ(GraphState(*graph).m_curves.formulaCount(), 1);
    RunDialog([&](CNLSFDialog& dialog) {
        ASSERT_NO_FATAL_FAILURE(ChooseTheFreeCurveFit(dialog));
        ASSERT_NO_FATAL_FAILURE(RunFit(dialog));
        const std::vector<double>& values = app->workspace().globalParameters().values;
        EXPECT_NEAR(values[0], 2.0, 1e-4);
        EXPECT_NEAR(values[1], 1.5, 1e-4);
        EXPECT_EQ(dialog.fieldText(1196), "17");
        EXPECT_EQ(dialog.parameterGrid()->GetItemText(0, 3), analysis::ShortNumber(values[0]));
        // The formula's curve is drawn with the fitted values.
        ASSERT_FALSE(GraphState(*graph).m_curves.formula(0).y.empty());
        EXPECT_NEAR(GraphState(*graph).m_curves.formula(0).y[0], values[0], 1e-9);

        dialog.OnCopyToInfoWindow();
    });
    const std::string info = app->windows().infoText();
    EXPECT_NE(info.find("Nonlinear least squares fitting results"), std::string::npos) << info;
    EXPECT_NE(info.find("Total number of iterations: "), std::string::npos);
    EXPECT_NE(info.find("\r\nA            2"), std::string::npos) << info;
}

// A formula of another graph that reads the fitted formula's values (and no
// fitted parameter) follows the fit's result.
TEST_F(FittingDialogTest, AFormulaReadingTheFittedFormulaFollowsTheFit)
{
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    auto* other = dynamic_cast<CGraphView*>(frame->GraphView(1));
    ASSERT_NE(other, nullptr);
    FormulaCurve reader;
    reader.text = "y = 10*FA[1,1,1]";
    reader.format = GraphState(*other).m_defaultFormulaFormat;
    other->formulas().SetOwnXDataset(other->formulas().AppendFormula(std::move(reader), true), {1, 2}, kNoRelinkSource);
    other->formulas().RecompileFormulas();
    ASSERT_EQ(other->curves().formula(0).y, std::vector<double>(2, 10));

    RunDialog([&](CNLSFDialog& dialog) {
        ASSERT_NO_FATAL_FAILURE(ChooseTheFreeCurveFit(dialog));
        ASSERT_NO_FATAL_FAILURE(RunFit(dialog));
    });
    const double fitted = GraphState(*graph).m_curves.formula(0).y[0];
    ASSERT_NEAR(fitted, 2.0, 1e-4);
    EXPECT_EQ(other->curves().formula(0).y, std::vector<double>(2, 10 * fitted));
}

// A curve deleted from the graph takes its fitted dataset out as the dialog's
// own removal does: the dataset in use goes from the count and the finished
// fit starts anew, which the dialog shows.
TEST_F(FittingDialogTest, DeletingAFittedCurveResetsTheFit)
{
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    RunDialog([&](CNLSFDialog& dialog) {
        ASSERT_NO_FATAL_FAILURE(ChooseTheFreeCurveFit(dialog));
        ASSERT_NO_FATAL_FAILURE(RunFit(dialog));
    });
    const FitState& state = app->fitting().state();
    ASSERT_GT(state.results.iterations, 0);
    ASSERT_EQ(state.functions[0].datasetsInUse, 1);

    graph->curveSet().DeleteCurve(GraphState(*graph).m_curves.StrokeOf({CurveKind::FreeCurve, 0}));
    ASSERT_EQ(state.functions.size(), 1u);
    EXPECT_TRUE(state.functions[0].datasets.empty());
    EXPECT_EQ(state.functions[0].datasetsInUse, 0);
    EXPECT_EQ(state.results.sse, -1.0);
    RunDialog([&](CNLSFDialog& dialog) {
        EXPECT_EQ(dialog.fieldText(1280), "0");
        EXPECT_EQ(dialog.datasetGrid()->GetRowCount(), 0);
    });
}

// A closing graph takes its fitting functions along; the fit of a later graph
// follows that graph to its new number.
TEST_F(FittingDialogTest, AFitFollowsItsGraphWhenAnotherGraphCloses)
{
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView* first = graph;
    graph = dynamic_cast<CGraphView*>(frame->GraphView(1));
    ASSERT_NE(graph, nullptr);
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    RunDialog([&](CNLSFDialog& dialog) { ASSERT_NO_FATAL_FAILURE(ChooseTheFreeCurveFit(dialog, 1)); });
    const FitState& state = app->fitting().state();
    ASSERT_EQ(state.functions.size(), 1u);

    ScriptedMessageBoxes boxes(platform::answer::Yes); // closed when asked
    first->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame->GraphView(0), graph);
    ASSERT_EQ(state.functions.size(), 1u);
    EXPECT_EQ(state.functions[0].graph, 0);
    RunDialog([&](CNLSFDialog& dialog) {
        EXPECT_EQ(dialog.functionGrid()->GetRowCount(), 1);
        EXPECT_EQ(dialog.datasetGrid()->GetItemText(0, 1), "Measured");
    });

    graph->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(state.functions.empty());
}

// Escape in the fitted dataset options closes them without reading the entry
// being typed.
TEST_F(FittingDialogTest, EscapeInTheDatasetOptionsClosesWithoutReadingTheTypedEntry)
{
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    DriveDatasetOptions([&](QDialog& options) {
        auto* e = options.findChild<QLineEdit*>("1192");
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->setText("abc");
        e->setModified(true);
        options.reject();
        EXPECT_FALSE(options.isVisible());
        EXPECT_TRUE(boxes.shown.empty());
    });
}

// A dataset fitted over its entire curve takes the axis range at one click:
// "Fitting range coincides with the t axis range of the graph" stays open to
// input while "Entire curve" is checked, and checking it makes the range the
// graph's axis range.
TEST_F(FittingDialogTest, TheAxisRangeBoxOfTheDatasetOptionsTakesOverFromEntireCurve)
{
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    DriveDatasetOptions([&](QDialog& options) {
        auto* entire = options.findChild<QCheckBox*>("1155");
        auto* axis = options.findChild<QCheckBox*>("1156");
        auto* start = options.findChild<QLineEdit*>("1146");
        ASSERT_TRUE(entire && axis && start);
        EXPECT_TRUE(entire->isChecked());
        EXPECT_TRUE(axis->isEnabled());
        axis->click();
        EXPECT_FALSE(entire->isChecked());
        EXPECT_TRUE(axis->isChecked());
        EXPECT_FALSE(start->isEnabled());
    });
}

// "Delete from the graph" in "Selection of a model function" leaves nothing
// selected: OK and the delete stay closed until the user chooses again, also
// though the list took the focus and with it a current entry.
TEST_F(FittingDialogTest, AModelFunctionDeletedFromTheGraphLeavesNothingChosen)
{
    ModelHost& host = app->host();
    ASSERT_EQ(host.LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    graph->curveSet().ChooseModelFunctions({0, 1, 2});
    using analysis::CNLSF_NewModelFunc;
    RunDialog([&](CNLSFDialog& dialog) {
        RunModalCall<CNLSF_NewModelFunc>([&] { dialog.OnAddModelFunction(); },
                                         [&](CNLSF_NewModelFunc& choice) {
                                             QApplication::setActiveWindow(&choice);
                                             QListWidget* functions = choice.functionList();
                                             ASSERT_EQ(functions->count(), 3);
                                             functions->setCurrentRow(1);
                                             EXPECT_TRUE(choice.button(CNLSF_NewModelFunc::Ok)->isEnabled());
                                             choice.OnDeleteFromGraph();
                                             QApplication::processEvents();
                                             EXPECT_EQ(functions->count(), 2);
                                             EXPECT_TRUE(functions->selectedItems().isEmpty());
                                             EXPECT_FALSE(choice.button(CNLSF_NewModelFunc::Ok)->isEnabled());
                                             EXPECT_FALSE(
                                                 choice.button(CNLSF_NewModelFunc::DeleteFromGraph)->isEnabled());
                                             EXPECT_TRUE(choice.button(CNLSF_NewModelFunc::DeleteAll)->isEnabled());
                                             choice.OnOk();
                                             EXPECT_TRUE(choice.isVisible()) << "OK without a chosen function";
                                             functions->item(0)->setSelected(true);
                                             EXPECT_TRUE(choice.button(CNLSF_NewModelFunc::Ok)->isEnabled());
                                         });
        EXPECT_TRUE(app->fitting().state().functions.empty());
    });
}

// A start that refuses leaves the set-up open meanwhile: while its message
// is shown, the iteration limits and the current parameter's fields still
// take input.
TEST_F(FittingDialogTest, ARefusedStartLeavesTheLimitsAndParameterFieldsOpenWhileItTellsWhy)
{
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    RunDialog([&](CNLSFDialog& dialog) {
        ASSERT_NO_FATAL_FAILURE(ChooseTheFreeCurveFit(dialog));
        for (int row : {0, 1})
            dialog.model().ToggleVary(row);
        dialog.model().SetCurrentRow(0);
        dialog.ShowCurrentParameter();
        std::vector<std::string> shown;
        bool open = false;
        platform::MessageBoxHandler previous =
            platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
                shown.push_back(request.text);
                open = dialog.combo(CNLSFDialog::LmLimit)->isEnabled() &&
                    dialog.combo(CNLSFDialog::SimplexLimit)->isEnabled() &&
                    dialog.check(CNLSFDialog::Vary)->isEnabled() &&
                    !dialog.edit(CNLSFDialog::CurrentValue)->isReadOnly();
                return platform::answer::Ok;
            });
        dialog.OnStartStop();
        platform::setMessageBoxHandler(std::move(previous));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0],
                  "Fitting is not possible, because the number of varied parameters or fitted points is zero.");
        EXPECT_TRUE(open);
        EXPECT_TRUE(dialog.combo(CNLSFDialog::LmLimit)->isEnabled());
    });
}

// A parameter's refused entry is told once and does not keep the fitting
// dialog open: Escape and the close box close it without the entry.
TEST_F(FittingDialogTest, ARefusedParameterEntryIsToldOnceAndEscapeStillCloses)
{
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    RunDialog([&](CNLSFDialog& dialog) {
        ASSERT_NO_FATAL_FAILURE(ChooseTheFreeCurveFit(dialog));
        dialog.model().SetCurrentRow(0);
        dialog.ShowCurrentParameter();
        QLineEdit* value = dialog.edit(CNLSFDialog::InitialValue);
        ASSERT_NE(value, nullptr);
        QApplication::setActiveWindow(&dialog);
        value->setFocus();
        value->selectAll();
        QTest::keyClicks(value, "abc");
        QTest::keyClick(value, Qt::Key_Tab);
        EXPECT_TRUE(boxes.shown.empty()) << "a message box inside the focus change that left the field";
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("Incorrect number format."), std::string::npos) << boxes.shown[0].text;
        QTest::keyClick(value, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(boxes.shown.size(), 1u);
    });
    EXPECT_EQ(app->workspace().globalParameters().values, (std::vector<double>{1.0, 1.0}));
}

// A finished fit set up in the dialog travels with the project: saved and
// opened again, the fitting state is the same and the dialog shows it.
TEST_F(FittingDialogTest, AFinishedFitIsTheSameAfterTheProjectWasSavedAndOpened)
{
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_NO_FATAL_FAILURE(MeasuredCurveAndDecayFormula());
    FitState& state = app->fitting().state();
    state.options.relStep = 0.002;
    state.options.applyTo = {1, 0, 0, 0};
    RunDialog([&](CNLSFDialog& dialog) {
        ASSERT_NO_FATAL_FAILURE(ChooseTheFreeCurveFit(dialog));
        ASSERT_NO_FATAL_FAILURE(RunFit(dialog));
    });
    ASSERT_GT(state.results.iterations, 0);
    ASSERT_TRUE(state.work.exists);
    const FitState fitted = state;
    const std::string path = testing::TempDir() + "fitted_" + std::to_string(::getpid()) + ".kpf";
    CProjectCommands& commands = program->projectCommands();
    commands.m_chooseSaveFile = [&path](const FileChoice&, QWidget*) { return path; };
    commands.OnSaveProjectAs();
    commands.CloseProject(true);
    EXPECT_EQ(state, FitState()) << "a closed project holds no fit";

    ASSERT_TRUE(commands.ReadProjectFile(path));
    std::filesystem::remove(path);
    EXPECT_EQ(state, fitted);
    RunDialog([&](CNLSFDialog& dialog) {
        EXPECT_EQ(dialog.functionGrid()->GetRowCount(), 1);
        EXPECT_EQ(dialog.parameterGrid()->GetRowCount(), 2);
        EXPECT_EQ(dialog.fieldText(1196), "17");
        EXPECT_EQ(dialog.fieldText(1280), std::to_string(fitted.results.iterations));
    });
}

// The model parameters the dialog offers are made when it opens; a dialog
// closed without listing one leaves the project's file as it was, one that
// listed a parameter keeps them all.
TEST_F(FittingDialogTest, AClosedDialogThatListedNoModelParameterLeavesTheSavedProjectAsItWas)
{
    ASSERT_EQ(app->host().LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    CProjectCommands& commands = program->projectCommands();
    const std::string base = testing::TempDir() + "closed_fit_" + std::to_string(::getpid());
    auto saved = [&](const std::string& path) {
        commands.m_chooseSaveFile = [&path](const FileChoice&, QWidget*) { return path; };
        commands.OnSaveProjectAs();
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return bytes;
    };
    QTest::qWait(50); // the windows settle first: their places are saved too
    const std::string before = saved(base + "_before.kpf");
    size_t offered = 0;
    RunDialog([&](CNLSFDialog& dialog) { offered = dialog.model().table().modelRows().size(); });
    EXPECT_GT(offered, 0u);
    EXPECT_TRUE(app->fitting().state().modelParms.empty());
    const std::string after = saved(base + "_after.kpf");
    size_t differs = 0;
    while (differs < std::min(after.size(), before.size()) && after[differs] == before[differs])
        ++differs;
    EXPECT_TRUE(after == before) << after.size() << " bytes saved, " << before.size() << " before, from byte "
                                 << differs;

    RunDialog([&](CNLSFDialog& dialog) {
        analysis::FitParameterChoice choice =
            analysis::CurrentParameterChoice(app->fitting().state(), dialog.model().table().modelRows());
        choice.models.assign(choice.models.size(), 0);
        choice.models[0] = 1;
        choice.modelChanged = true;
        dialog.model().ApplyParameterChoice(choice);
    });
    EXPECT_GE(app->fitting().state().modelParms.size(), offered);
}

// A formula renamed while the formula selection is open shows its new name
// in the fitting dialog at once: in the function grid and in the box of a
// current local parameter.
TEST_F(FittingDialogTest, ARenamedFormulaShowsItsNameInTheFunctionGridAndTheCurrentParameterBox)
{
    ASSERT_NO_FATAL_FAILURE(AddFormula("2*T"));
    formula::EQDATA& eq = GraphState(*graph).m_curves.formula(0).eqData;
    eq.localCount = 1;
    eq.locals[0] = {"k", 2.0, ""};
    RunDialog([&](CNLSFDialog& dialog) {
        dialog.FunctionChosen(0, 0);
        analysis::FitParameterChoice choice =
            analysis::CurrentParameterChoice(app->fitting().state(), dialog.model().table().modelRows());
        ASSERT_EQ(choice.locals.size(), 1u);
        choice.locals[0] = {1};
        choice.localChanged = true;
        dialog.model().ApplyParameterChoice(choice);
        dialog.FillParameterGrid(0, -1);
        dialog.model().SetCurrentRow(0);
        dialog.ShowCurrentParameter();
        ASSERT_EQ(dialog.edit(1269)->text(), "F1");
        eq.name = "drift";
        dialog.RefreshFunctionNames();
        EXPECT_EQ(dialog.functionGrid()->GetItemText(0, 2), "drift");
        EXPECT_EQ(dialog.edit(1269)->text(), "drift");
    });
}

TEST_F(FittingDialogTest, GraphsAreNotRedrawnWhileTheFitDeletesTheModelData)
{
    ModelHost& host = app->host();
    ASSERT_EQ(host.LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
    host.model().services.tFinal = 1e-6;
    host.setEditorCalled(true);
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    graph->curveSet().ChooseModelFunctions({0});
    ASSERT_GT(host.model().services.nTimes, 1);
    const double xMin = GraphState(*graph).m_xMin, xMax = GraphState(*graph).m_xMax;
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& c)
            : count(c)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter(paints);
    graph->installEventFilter(&counter);
    // Every paint that is due comes first.
    do {
        paints = 0;
        QTest::qWait(100);
    } while (paints > 0);
    analysis::DeleteModelDataForFit(host, app->fitting());
    QApplication::processEvents();
    EXPECT_LE(host.model().services.nTimes, 1) << "all data, or all but the initial time";
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(GraphState(*graph).m_xMin, xMin);
    EXPECT_EQ(GraphState(*graph).m_xMax, xMax);
    // The same deletion outside a fit draws the graph.
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    QApplication::processEvents();
    paints = 0;
    host.DeleteModelData(true, false);
    QApplication::processEvents();
    EXPECT_GT(paints, 0);
    graph->removeEventFilter(&counter);
}

// A model run the fitting started ends at the fit's final time, well before
// the model's own (the test model runs on without end), and the model's
// progress shows in the fitting dialog.
TEST_F(FittingDialogTest, AFitsModelRunEndsAtTheFitsFinalTimeAndShowsItsProgress)
{
    ModelHost& host = app->host();
    ASSERT_EQ(host.LoadModelLibrary(testLibraryFile("TestModel")), 1);
    *static_cast<int32_t*>(host.model().records[0].params[0].value) = -1; // no end of its own
    host.setEditorCalled(true);
    app->fitting().state().results.timeLimit = 30.0; // some ticks away: 0.1 per point, a point per ms
    RunDialog([&](CNLSFDialog& dialog) {
        host.setFitRunning(true);
        host.StartStopSimulation(true, true);
        ASSERT_TRUE(host.simulationRunning());
        // About 300 ms of work; a busy machine may take many times that.
        for (int i = 0; i < 2400 && host.simulationRunning(); ++i)
            QTest::qWait(25);
        const bool ended = !host.simulationRunning();
        if (!ended)
            host.StopSimulation(true, true);
        host.setFitRunning(false);
        EXPECT_TRUE(ended);
        const HOSTSERVICES& s = host.model().services;
        ASSERT_GT(s.nTimes, 0);
        EXPECT_GE(s.times.data[s.nTimes - 1], 30.0);
        QApplication::processEvents();
        EXPECT_EQ(dialog.fieldText(CNLSFDialog::Status).rfind("Point ", 0), 0u)
            << dialog.fieldText(CNLSFDialog::Status);
    });
}

TEST_F(FittingDialogTest, TheFormulasManagerHidesAndShowsAFormulaWithoutOkAndCancel)
{
    ASSERT_NO_FATAL_FAILURE(AddFormula("2*T"));
    ASSERT_NO_FATAL_FAILURE(AddFormula("3*T"));
    RunModalCommand<analysis::CNLSF_NewFormula>(*frame, cmd::Formulas, [&](analysis::CNLSF_NewFormula& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Formulas");
        EXPECT_FALSE(dialog.button(analysis::CNLSF_NewFormula::Ok)->isVisible());
        EXPECT_FALSE(dialog.button(analysis::CNLSF_NewFormula::Cancel)->isVisible());
        ASSERT_EQ(dialog.selectedGraph(), 0);
        ASSERT_EQ(dialog.formulaList()->count(), 2);
        EXPECT_EQ(dialog.formulaList()->item(1)->text(), "2\tF2");
        dialog.formulaList()->item(0)->setSelected(true);
        EXPECT_TRUE(dialog.button(analysis::CNLSF_NewFormula::Edit)->isEnabled());
        dialog.OnHideShow(false);
        EXPECT_EQ(GraphState(*graph).m_curves.shownCurves(), std::vector<int32_t>{1});
        EXPECT_LT(GraphState(*graph).m_curves.formula(0).format.line, 0);
        dialog.OnHideShow(true);
        EXPECT_EQ(GraphState(*graph).m_curves.shownCurves(), (std::vector<int32_t>{0, 1})) << "back before F2";
        EXPECT_GT(GraphState(*graph).m_curves.formula(0).format.line, 0);
    });
}

// "Edit..." of the formulas manager, opened from the formula's own window,
// brings that window back (restored when minimised) and makes no formula.
TEST_F(FittingDialogTest, EditOfTheFormulasManagerBringsBackTheFormulasOwnWindow)
{
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "normal");
        if (GraphState(*graph).m_curves.formulaCount() == 0)
            ASSERT_NO_FATAL_FAILURE(AddFormula("2*T"));
        CProgramDoc* window = program->programWindows().formulaDocument(graph, 0);
        ASSERT_NE(window, nullptr);
        frame->mdiArea().setActiveSubWindow(frameOf(*window));
        if (minimised)
            frameOf(*window)->showMinimized();
        ASSERT_EQ(active(), window);
        RunModalCommand<analysis::CNLSF_NewFormula>(*frame, cmd::Formulas, [&](analysis::CNLSF_NewFormula& dialog) {
            dialog.formulaList()->item(0)->setSelected(true);
            dialog.button(analysis::CNLSF_NewFormula::Edit)->click();
        });
        QCoreApplication::processEvents();
        EXPECT_EQ(GraphState(*graph).m_curves.formulaCount(), 1);
        EXPECT_EQ(active(), window);
        EXPECT_FALSE(frameOf(*window)->isMinimized());
    }
}

TEST_F(FittingDialogTest, FormatOfTheFormulasManagerRenamesTheSelectedFormulaInItsGraphAndTheList)
{
    ASSERT_NO_FATAL_FAILURE(AddFormula("2*T"));
    ASSERT_NO_FATAL_FAILURE(AddFormula("3*T"));
    RunModalCommand<analysis::CNLSF_NewFormula>(*frame, cmd::Formulas, [&](analysis::CNLSF_NewFormula& dialog) {
        QPushButton* format = dialog.button(analysis::CNLSF_NewFormula::Format);
        EXPECT_FALSE(format->isEnabled()) << "no formula selected";
        dialog.formulaList()->item(1)->setSelected(true);
        EXPECT_TRUE(format->isEnabled());
        const auto shown = RenameInNextCurveFormatDialog("drift");
        format->click();
        EXPECT_TRUE(*shown);
        EXPECT_EQ(GraphState(*graph).m_curves.formula(1).eqData.name, "drift");
        EXPECT_EQ(dialog.formulaList()->item(1)->text(), "2\tdrift");
        EXPECT_TRUE(dialog.formulaList()->item(1)->isSelected());
        dialog.formulaList()->item(0)->setSelected(true);
        EXPECT_FALSE(format->isEnabled()) << "two formulas selected";
    });
}

} // namespace
