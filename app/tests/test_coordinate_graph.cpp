// A graph of coordinate functions of the bundled model, driven as the user
// drives it: runs, new parameters from the editor, and the graph's menu.
#include "app/testing/StartedProgram.h"
#include "app/testing/TestModelFormulas.h"
#include "blocks/ChangeBlock.h"
#include "blocks/ParameterBlock.h"
#include "core/ModelFunctionViews.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "editor/LayerOptions.h"
#include "editor/SheetRecords.h"
#include "formula/DatasetInterpolation.h"
#include "formula/OpData.h"
#include "frame/CommandIds.h"
#include "frame/ui/ScaleBar.h"
#include "graph/AxisLimits.h"
#include "graph/LegendModel.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/CurveFormatDlg.h"
#include "graph/ui/GraphCurveFormats.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/Legend.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <ostream>

void PrintTo(const AxisLimits& limits, std::ostream* out)
{
    *out << "[" << limits.min << ", " << limits.max << "]";
}

namespace {

constexpr uint32_t kEditorApply = 4242; // any greeting but the closing one: the editor's Apply

// The program with the bundled model loaded and a second graph, of
// coordinate functions, showing the model's first f(x,t) function after a
// short run of the default stack (one layer of 1 um).
class CoordinateGraphTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        ModelHost& host = app->host();
        ASSERT_EQ(host.LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
        host.model().services.tFinal = 1e-6;
        host.setEditorCalled(true);
        ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
        graph = dynamic_cast<CGraphView*>(frame->graphs().views().back());
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(GraphState(*graph).m_isTimeGraph, 0);
        Run();
        graph->curveSet().ChooseModelFunctions({0});
    }

    // A run to the final time, taken over as the progress timer takes over
    // a run that ended.
    void Run()
    {
        ModelHost& host = app->host();
        host.StartStopSimulation(false, true);
        host.WaitForSimulation();
        host.FinishEndedSimulation();
        frame->TakeOverModelData(true);
    }

    // The layer's thickness changed on the editor's layer page and applied.
    void ApplyThickness(double micrometres)
    {
        ModelHost& host = app->host();
        editor::SheetRecords sheet(
            *editor::ReadParameterBlock(host.BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full));
        sheet.SetNumber(1, editor::parm::Thickness, micrometres);
        editor::LayerThicknessChanged(sheet);
        app->parameterEditor().onMessage(
            {platform::FrameKind::DataCopy, kEditorApply, editor::WriteChangeBlock(sheet.BuildFullChangeBlock())});
        QCoreApplication::processEvents();
    }

    AxisLimits XLimits() const { return {GraphState(*graph).m_xMin, GraphState(*graph).m_xMax}; }

    void Activate(CGraphView* view)
    {
        frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
    }

    // The menu bar's "&Graph" popup as it is about to show.
    QMenu* GraphMenu()
    {
        for (QAction* item : frame->menuBar()->actions()) {
            if (item->menu() && item->text() == QStringLiteral("&Graph")) {
                emit item->menu()->aboutToShow();
                return item->menu();
            }
        }
        return nullptr;
    }

    // The texts of the popup's entries, separators left out.
    static std::vector<std::string> Texts(const QMenu& menu)
    {
        std::vector<std::string> texts;
        for (const QAction* entry : menu.actions())
            if (!entry->isSeparator())
                texts.push_back(entry->text().toStdString());
        return texts;
    }

    ScriptedMessageBoxes boxes{platform::answer::Yes}; // deletes the data when the editor's change asks
    CGraphView* graph = nullptr;
};

} // namespace

TEST_F(CoordinateGraphTest, XAxisFollowsANewLayerThicknessAtOnceAndAfterTheRun)
{
    ASSERT_EQ(XLimits(), (AxisLimits{0, 1}));

    ApplyThickness(2);
    ASSERT_EQ(app->host().model().services.nTimes, 0) << "the new stack's question deleted the data";
    EXPECT_EQ(XLimits(), (AxisLimits{0, 2})) << "the new device before any run";

    Run();
    EXPECT_EQ(XLimits(), (AxisLimits{0, 2}));
    graph->axes().RescaleBoth();
    EXPECT_EQ(XLimits(), (AxisLimits{0, 2}));

    ApplyThickness(0.5);
    Run();
    EXPECT_EQ(XLimits(), (AxisLimits{0, 0.5})) << "a thinner stack narrows the axis";
}

TEST_F(CoordinateGraphTest, GraphMenuOffersTheSelectionOfEachGraphKind)
{
    auto* timeGraph = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    ASSERT_EQ(GraphState(*timeGraph).m_isTimeGraph, 1);
    auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::count(texts.begin(), texts.end(), text) == 1;
    };

    Activate(graph);
    graph->grab(); // the first paint adds the legend of the chosen function
    ASSERT_NE(graph->annotations().legend().window(), nullptr);
    QMenu* menu = GraphMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts = Texts(*menu);
    EXPECT_TRUE(has(texts, "Select f(x,t=const) functions..."));
    EXPECT_FALSE(has(texts, "Select f(t) functions..."));
    EXPECT_FALSE(has(texts, "Select f(x=const,t) functions..."));
    EXPECT_FALSE(has(texts, "Show current time marker"));
    EXPECT_TRUE(has(texts, "Delete legend"));
    EXPECT_FALSE(has(texts, "Add legend"));

    Activate(timeGraph);
    texts = Texts(*GraphMenu());
    EXPECT_TRUE(has(texts, "Select f(t) functions..."));
    EXPECT_TRUE(has(texts, "Select f(x=const,t) functions..."));
    EXPECT_TRUE(has(texts, "Show current time marker"));
    EXPECT_TRUE(has(texts, "Add legend")) << "the time graph shows no function";

    // The coordinate graph's entry chooses among the f(x,t) functions.
    Activate(graph);
    QAction* select = nullptr;
    for (QAction* entry : GraphMenu()->actions())
        if (entry->text() == QStringLiteral("Select f(x,t=const) functions..."))
            select = entry;
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->isEnabled());
    std::string title;
    int listed = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle().toStdString();
        auto* list = dialog->findChild<QListWidget*>();
        listed = list ? list->count() : -1;
        if (list && list->count() > 1) {
            list->clearSelection();
            list->item(1)->setSelected(true);
        }
        dialog->accept();
    });
    select->trigger();
    EXPECT_EQ(title, "Model f(x,t=const) functions");
    EXPECT_EQ(listed, graph->modelData().FxTotal());
    ASSERT_EQ(GraphState(*graph).m_curves.modelFunctionCount(), 1);
    EXPECT_EQ(GraphState(*graph).m_curves.shownModelFunction(0), 1);
}

// A hidden function chosen or dropped before a drawn one leaves the drawn
// set alone but moves the drawn one's place, which its legend row names.
TEST_F(CoordinateGraphTest, TheLegendFollowsADrawnFunctionMovedByAHiddenOne)
{
    const struct {
        const char* name;
        std::vector<int32_t> before;
        std::vector<int32_t> after;
    } cases[] = {
        {"hidden function chosen before the drawn one", {1}, {0, 1}},
        {"hidden function dropped before the drawn one", {0, 1}, {1}},
    };
    Activate(graph);
    CURVEFORMAT& hidden = GraphState(*graph).m_curves.modelFunction(0).format;
    for (const auto& c : cases) {
        hidden.line = 1;
        graph->curveSet().ChooseModelFunctions(c.before);
        hidden.line = -1;
        hidden.symbols = -1;
        GraphState(*graph).m_legendOutdated = 1;
        graph->grab(); // adds the legend, then rebuilds it at the next paint
        graph->grab();
        ASSERT_NE(graph->annotations().legend().window(), nullptr) << c.name;
        ASSERT_EQ(GraphState(*graph).m_legendOutdated, 0) << c.name;

        graph->curveSet().ChooseModelFunctions(c.after);
        graph->grab();
        const std::vector<LegendRow>& shown = graph->annotations().legend().window()->rows();
        const std::vector<LegendRow> fresh =
            BuildLegendRows(GraphState(*graph), graph->modelData(), frame->formatTables());
        ASSERT_EQ(shown.size(), 1u) << c.name;
        ASSERT_EQ(fresh.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].stroke, fresh[0].stroke) << c.name;
        EXPECT_EQ(shown[0].text, fresh[0].text) << c.name;
    }
}

// The function choice's "Curve format and name..." changes a drawn
// function's look; its legend row draws that look.
TEST_F(CoordinateGraphTest, TheLegendFollowsALookChangedFromTheFunctionChoice)
{
    Activate(graph);
    graph->curveSet().ChooseModelFunctions({0});
    GraphState(*graph).m_legendOutdated = 1;
    graph->grab(); // adds the legend, then rebuilds it at the next paint
    graph->grab();
    ASSERT_NE(graph->annotations().legend().window(), nullptr);
    ASSERT_EQ(GraphState(*graph).m_legendOutdated, 0);

    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->symbolsBox().click();
        dialog->okButton().click();
    });
    ASSERT_TRUE(graph->formats().Run(~0).has_value());
    graph->grab();
    const std::vector<LegendRow>& shown = graph->annotations().legend().window()->rows();
    const std::vector<LegendRow> fresh = BuildLegendRows(GraphState(*graph), graph->modelData(), frame->formatTables());
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(shown[0].symbolsShown, fresh[0].symbolsShown);
    EXPECT_EQ(shown[0].lineShown, fresh[0].lineShown);
}

TEST_F(CoordinateGraphTest, ANewLayerAsksAboutTheShownCurvesAndProgramsClearsTheCurvesAndCompilesThePrograms)
{
    auto* timeGraph = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    Activate(timeGraph);
    ASSERT_TRUE(frame->ExecuteCommand(32810)); // "Create a formula..."
    auto* formula = dynamic_cast<CProgramDoc*>(frame->activeProgramDocument());
    ASSERT_NE(formula, nullptr);
    static_cast<CProgramView*>(formula->GetViews().front())->edit().InsertAtCaret("FT2*2");
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ApplyCodeChanges));
    ASSERT_EQ(timeGraph->curves().formulaCount(), 1);
    ASSERT_EQ(timeGraph->curves().formula(0).eqData.errorFlag, 0) << timeGraph->curves().formula(0).eqData.message;

    ModelHost& host = app->host();
    // The slots of a compiled formula: its own, then one per model function.
    const formula::OPDATA& code = timeGraph->curves().formula(0).code;
    const auto slotsBeyondModel = [&] { return code.nSlots - host.store().ftTotal() - host.store().fxTotal(); };
    const int32_t ownSlots = slotsBeyondModel();
    editor::SheetRecords sheet(
        *editor::ReadParameterBlock(host.BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full));
    ASSERT_TRUE(sheet.AddOrDeleteLayer(editor::LayerAction::Append));
    app->parameterEditor().onMessage(
        {platform::FrameKind::DataCopy, kEditorApply, editor::WriteChangeBlock(sheet.BuildFullChangeBlock())});
    QCoreApplication::processEvents();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The number or meaning of model functions has changed. If those changes are accepted, all model data "
              "will be lost, all plotted model functions will be removed from the graphs, and programs referencing "
              "model functions may stop working or produce meaningless results. Do you want to accept the changes?");
    EXPECT_EQ(host.model().nRecords, 3);
    EXPECT_EQ(graph->curves().modelFunctionCount(), 0) << "the model curves went with the old functions";
    EXPECT_EQ(slotsBeyondModel(), ownSlots) << "the formula compiled against the new functions";

    Run();
    graph->curveSet().ChooseModelFunctions({0});
    QCoreApplication::processEvents();
    EXPECT_EQ(XLimits(), (AxisLimits{0, 2}));
}

TEST_F(CoordinateGraphTest, TheTimeBarShowsTheStoredTimeOfACoordinateGraph)
{
    const frame::CScaleBar& bar = frame->scaleBar();
    const HOSTSERVICES& services = app->host().model().services;
    const int32_t index = GraphState(*graph).m_currentTimeIndex;
    ASSERT_GE(index, 0);
    ASSERT_LT(index, services.nTimes);
    const std::string shown = frame::StoredTimeText(services.times.data[index], GraphState(*graph).m_timeMultiplier);
    EXPECT_TRUE(bar.storedTimeText().isVisibleTo(&bar));
    EXPECT_EQ(bar.storedTimeText().text().toStdString(), shown);

    // A new coordinate graph takes the current time and stands on its stored
    // time at once.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewCoordinateGraph));
    auto* fresh = dynamic_cast<CGraphView*>(frame->graphs().views().back());
    EXPECT_EQ(GraphState(*fresh).m_currentTimeIndex, index);
    EXPECT_TRUE(bar.storedTimeText().isVisibleTo(&bar));
    EXPECT_EQ(bar.storedTimeText().text().toStdString(), shown);

    // A time graph shows its window's end there instead.
    Activate(dynamic_cast<CGraphView*>(frame->GraphView(0)));
    EXPECT_FALSE(bar.storedTimeText().isVisibleTo(&bar));
    EXPECT_TRUE(bar.maximumEdit().isVisibleTo(&bar));
}

// The formulas of a coordinate graph read the model's f(t) functions and the
// number of the stored time at the graph's current time, wherever the time
// bar puts it.
TEST_F(CoordinateGraphTest, FormulasReadTimeFunctionsAndTheTimeNumberAtTheCurrentTime)
{
    const int32_t scaled = graph->formulas().AppendFormula(TestModelFormula(*graph, "current", "FT2 * 1e3", 5), true);
    const int32_t number = graph->formulas().AppendFormula(TestModelFormula(*graph, "number", "iTime", 5), true);
    graph->formulas().RecompileFormulas();
    // The README's first run: a layer charging through 1000 Ohm towards 1 V.
    MODELRECORD& model = app->host().model();
    for (auto [name, value] : {std::pair{"U1", 1.0}, std::pair{"R", 1000.0}}) {
        const auto found = std::find_if(model.records[0].params, model.records[0].params + model.records[0].nParams,
                                        [&](const PARMDESCRIPTOR& p) { return p.name && std::string(p.name) == name; });
        ASSERT_NE(found, model.records[0].params + model.records[0].nParams) << name;
        *static_cast<double*>(found->value) = value;
    }
    model.services.tFinal = 1e-5;
    Run();
    const HOSTSERVICES& services = app->host().model().services;
    ASSERT_GT(services.nTimes, 4);
    const formula::TimeFunctionData ft2 = ModelTimeFunctionView(app->host(), 1);
    const double* times = services.times.data;
    const int32_t middle = services.nTimes / 2;
    struct Case {
        const char* how;
        double time;
        int32_t index;
    };
    const Case cases[] = {
        {"a stored time", times[middle], middle},
        {"the first stored time", times[0], 0},
        {"between two stored times", times[middle] + 0.25 * (times[middle + 1] - times[middle]), middle},
    };
    for (const Case& c : cases) {
        frame->scaleBar().SetCurrentTime(0, true, c.time);
        QCoreApplication::processEvents();
        const double expected = 1e3 * formula::InterpolateFtFunction(ft2, c.time);
        EXPECT_EQ(GraphState(*graph).m_curves.formula(scaled).y, std::vector<double>(5, expected)) << c.how;
        EXPECT_EQ(GraphState(*graph).m_curves.formula(number).y, std::vector<double>(5, c.index + 1)) << c.how;
    }
}

// The current time moved in a coordinate graph of the t-sync group moves the
// window of the group's time graphs as the time bar moves a time graph's
// own: the time graph keeps showing its current-time marker.
TEST_F(CoordinateGraphTest, ATimeMovedInACoordinateGraphMovesTheWindowOfTheSynchronisedTimeGraphs)
{
    auto* timeGraph = dynamic_cast<CGraphView*>(frame->GraphView(0));
    ASSERT_NE(timeGraph, nullptr);
    ASSERT_NE(GraphState(*timeGraph).m_tSync, 0);
    ASSERT_NE(GraphState(*graph).m_tSync, 0);
    frame::CScaleBar& bar = frame->scaleBar();
    const double* times = app->host().model().services.times.data;
    const double last = times[app->host().model().services.nTimes - 1];
    Activate(timeGraph);
    bar.SetCurrentTime(0, true, 0.1 * last);
    QLineEdit& tMax = bar.maximumEdit();
    tMax.setText(QString::number(0.2 * last));
    tMax.setModified(true);
    emit tMax.editingFinished();
    ASSERT_DOUBLE_EQ(GraphState(*timeGraph).m_xMax, 0.2 * last);

    Activate(graph);
    bar.SetCurrentTime(0, true, 0.6 * last);
    ASSERT_DOUBLE_EQ(GraphState(*timeGraph).m_currentTime, 0.6 * last);
    // Without "[<-->]" the window moves by the time's step.
    EXPECT_DOUBLE_EQ(GraphState(*timeGraph).m_xMin, 0.5 * last);
    EXPECT_DOUBLE_EQ(GraphState(*timeGraph).m_xMax, 0.7 * last);
    EXPECT_EQ(XLimits(), (AxisLimits{0, 1})) << "the coordinate graph's own X window stays";
}
