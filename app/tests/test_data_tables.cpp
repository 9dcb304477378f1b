// The data table windows of graphs, driven through the real program with the
// bundled model: opened by command 23, filled from the graph's data in both
// modes, following a run, and back with the project.
#include "app/testing/StartedProgram.h"
#include "core/ModelHost.h"
#include "frame/CommandIds.h"
#include "graph/ui/GraphView.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/GridCtrl3.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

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
        return dynamic_cast<tables::CWksView*>(of.dataTable());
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
        graph->ChooseModelFunctions(functions);
        tables::CWksView* table = OpenTable(*graph);
        if (table) {
            table->ShowAllData();
            Settle();
        }
        return table;
    }

    static std::vector<std::string> Row(const tables::CWksView& table, int row)
    {
        std::vector<std::string> texts;
        for (int c = 1; c < table.grid()->GetColumnCount(); ++c)
            texts.push_back(table.grid()->GetItemText(row, c));
        return texts;
    }

    CGraphView* graph = nullptr;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(DataTableTest, ATimeGraphsTableShowsItsFunctionsInBothModes)
{
    Run();
    graph->ChooseModelFunctions({0, 1});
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

TEST_F(DataTableTest, TheTableComesBackWithTheProjectAtItsSizeAndMode)
{
    tables::CWksView* table = AllDataTableAfterARun({0});
    ASSERT_NE(table, nullptr);
    QWidget* tableFrame = table->parentWidget();
    tableFrame->resize(333, 222);
    Settle();
    QTemporaryDir folder;
    const std::string path = folder.filePath("table.kpf").toStdString();
    ScriptedMessageBoxes boxes;
    program->projectCommands().m_chooseSaveFile = [&](const auto&, auto*) { return path; };
    program->projectCommands().OnSaveProjectAs();
    ASSERT_EQ(app->project().projectPath(), path);
    ASSERT_TRUE(program->projectCommands().OpenDocumentFile(path));
    Settle();
    auto* restored = dynamic_cast<CGraphView*>(frame->graphs().views().front());
    ASSERT_NE(restored, nullptr);
    auto* back = dynamic_cast<tables::CWksView*>(restored->dataTable());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->allData());
    EXPECT_EQ(back->parentWidget()->size(), QSize(333, 222));
    EXPECT_EQ(back->userWidth(), 333);
    // The table stands above its graph, as it was saved.
    const QList<QMdiSubWindow*> stack = frame->mdiArea().subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stack.back(), back->parentWidget());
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
