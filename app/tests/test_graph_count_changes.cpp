// Every way a graph window comes or goes ends in the same change of the
// formula language's per-graph arrays: they follow the open graphs, and the
// formulas that read them are computed anew.
#include "app/CurvidorProgram.h"
#include "app/ProjectCommands.h"
#include "app/testing/StartedProgram.h"
#include "core/GraphApp.h"
#include "formula/Opcodes.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/ChildFrame.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Reads the formula count of graph 2 and the number of the graph it is in:
// an index error until a second graph exists.
constexpr const char* kProbe = "y = NF[2] + 10*curGraph";

class GraphCountChanges : public StartedProgramTest {
public:
    void SetUp() override
    {
        m_folder = testing::TempDir() + "graph_count_" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_folder + "settings"));
        StartedProgramTest::SetUp();
        program->projectCommands().m_chooseSaveFile = [this](const FileChoice&, QWidget*) {
            return std::optional<std::string>(m_folder + "graphs.kpf");
        };
    }
    void TearDown() override
    {
        {
            ScriptedMessageBoxes closing(platform::answer::No);
            frame->close();
        }
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        std::filesystem::remove_all(m_folder);
    }

    int graphCount() const { return frame->graphs().graphCount(); }
    CGraphView& graph(int number) const { return *dynamic_cast<CGraphView*>(frame->GraphView(number)); }
    uint32_t extent(int which) const
    {
        const UserArrays& arrays = app->workspace().userArrays();
        return arrays.arrays[static_cast<size_t>(arrays.count + which)].extents[0];
    }
    // Appends a formula of three own points to graph `number` and computes it.
    void addFormula(int number, const std::string& text)
    {
        CGraphView& view = graph(number);
        FormulaCurve formula;
        formula.text = text;
        formula.eqData.ownPointCount = 3;
        formula.format = GraphState(view).m_defaultFormulaFormat;
        view.formulas().AppendFormula(std::move(formula), true);
        view.formulas().RecompileFormulas();
    }
    const formula::EQDATA& record(int number, int j) { return GraphState(graph(number)).m_curves.formula(j).eqData; }
    const std::vector<double>& values(int number, int j) { return GraphState(graph(number)).m_curves.formula(j).y; }
    void closeGraph(int number)
    {
        ScriptedMessageBoxes yes(platform::answer::Yes);
        dynamic_cast<CChildFrame*>(graph(number).parentWidget())->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CProjectCommands& projects() const { return program->projectCommands(); }

    std::string m_folder;
};

struct GraphCountPath {
    const char* name;
    // Opens and closes graphs before the path; the probe goes into the last.
    int graphsBefore;
    std::function<void(GraphCountChanges&, frame::CMainFrame&, CProjectCommands&)> path;
    int graphsAfter;
    // The graph that holds the probe afterwards (-1: none is left) and what
    // it computes there.
    int probeGraph;
    double probeValue;
};

TEST_F(GraphCountChanges, EveryPathThatOpensOrClosesGraphsResizesTheArraysAndComputesTheirReaders)
{
    const GraphCountPath paths[] = {
        {"new time graph", 1, [](auto&, auto& frame, auto&) { frame.ExecuteCommand(cmd::NewTimeGraph); }, 2, 0, 10},
        {"new coordinate graph", 1, [](auto&, auto& frame, auto&) { frame.ExecuteCommand(cmd::NewCoordinateGraph); }, 2,
         0, 10},
        // The copy holds the probe too: graph 2 has one formula.
        {"duplicate", 1, [](auto&, auto& frame, auto&) { frame.ExecuteCommand(cmd::DuplicateGraph); }, 2, 0, 11},
        {"close an earlier graph", 3, [](auto& test, auto&, auto&) { test.closeGraph(0); }, 2, 1, 21},
        {"open project", 2,
         [](auto& test, auto&, auto& projects) {
             projects.OnSaveProjectAs();
             ScriptedMessageBoxes no(platform::answer::No);
             projects.OpenDocumentFile(test.m_folder + "graphs.kpf");
         },
         2, 1, 21},
        {"close project", 2,
         [](auto&, auto&, auto& projects) {
             ScriptedMessageBoxes no(platform::answer::No);
             projects.OnCloseProject();
         },
         0, -1, 0},
        {"new project", 2,
         [](auto&, auto&, auto& projects) {
             ScriptedMessageBoxes no(platform::answer::No);
             projects.OnNewProject();
         },
         1, -1, 0},
    };
    for (const GraphCountPath& path : paths) {
        SCOPED_TRACE(path.name);
        {
            ScriptedMessageBoxes no(platform::answer::No);
            projects().OnNewProject();
        }
        while (graphCount() < path.graphsBefore)
            ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
        addFormula(path.graphsBefore - 1, kProbe);

        path.path(*this, *frame, projects());

        ASSERT_EQ(graphCount(), path.graphsAfter);
        for (int which :
             {formula::ArrXC, formula::ArrFC, formula::ArrNFC, formula::ArrXF, formula::ArrFA, formula::ArrNF})
            EXPECT_EQ(extent(which), static_cast<uint32_t>(path.graphsAfter)) << "array " << which;
        if (path.probeGraph < 0)
            continue;
        EXPECT_EQ(record(path.probeGraph, 0).errorFlag, 0) << record(path.probeGraph, 0).message;
        EXPECT_EQ(values(path.probeGraph, 0), std::vector<double>(3, path.probeValue));
    }
}

// The copy's formulas keep the values of their source, and the formula
// arrays show them: a formula of the source that reads the copy's values
// through FA computes at once, and so does its own copy.
TEST_F(GraphCountChanges, ADuplicateShowsItsCopiedFormulaValuesThroughFA)
{
    addFormula(0, "y = 3");
    addFormula(0, "y = 100*FA[2,1,2] + NF[2] + 10*curGraph"); // no graph 2 yet

    ASSERT_TRUE(frame->ExecuteCommand(cmd::DuplicateGraph));

    ASSERT_EQ(graphCount(), 2);
    EXPECT_EQ(values(1, 0), std::vector<double>(3, 3.0));
    EXPECT_EQ(values(0, 1), std::vector<double>(3, 312.0)) << record(0, 1).message;
    EXPECT_EQ(values(1, 1), std::vector<double>(3, 322.0)) << record(1, 1).message;
}

} // namespace
