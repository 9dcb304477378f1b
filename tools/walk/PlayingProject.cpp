#include "tools/walk/PlayingProject.h"

#include "tools/walk/RichProjects.h"

#include "app/CurvidorProgram.h"
#include "core/GraphApp.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphAxes.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"

#include <QCoreApplication>
#include <QTextCursor>

#include <vector>

namespace {

// The formulas by the graph they are made in: 0 the graph of time functions
// (on 101 points of its X axis, which follows the current time), 1 and 2 the
// graphs of coordinate functions (on 101 points of their X axis, at the
// graph's current time). FT2 is the current density, FT24 the right edge's
// potential, FX3 the potential in the layer; FA[1, 1, iPoint] reads the first
// formula of the time graph, which is computed again before it.
struct PlayedFormula {
    int graph;
    const char* text;
};

constexpr PlayedFormula kFormulas[] = {
    {0, "FT2 * 1e3"},
    {0, "Sum(Int2(exp(-s / 2.66e-6) * FT[24, i], s, 0, TA[i], 0, 1e-12, 1000), i, 1, nTimes) * FT24"},
    {0, "Sum(FT[2, i] * exp(-abs(TA[i] - T) / 1e-6), i, 1, nTimes) + FA[1, 1, iPoint]"},
    {1, "Sum(FT[24, i] * exp(-abs(TA[i] * 1e6 - X) * i), i, 1, nTimes) * FT2"},
    {1, "Int2(exp(-abs(s - X) * 20) * s, s, 0, 1, 0, 1e-10, 1000) * FT24"},
    {2,
     "y = 0\ni = 1\nwhile (i <= nTimes) {\ny = y + FT[24, i] * exp(-abs(TA[i] * 1e6 - X) * i)\ni = i + 1\n}\ny * FT2"},
    {2, "Int2(exp(-abs(s - X) * 20) * s^2, s, 0, 1, 0, 1e-10, 1000) * FT24"},
    {2, "FX3 / FT24"},
};

// The time graph's X axis shows a fifth of the stored times, so that it moves
// with every step of the current time.
constexpr double kTimeWindow = 2e-6;

// "Create a formula..." in `graph`, `text` typed into its window and applied.
std::string AddFormula(frame::CMainFrame& frame, ProgramWindows& windows, CGraphView& graph, const char* text)
{
    ActivateGraph(frame, graph);
    const int before = graph.curves().formulaCount();
    frame.ExecuteCommand(32810);
    auto* formula = dynamic_cast<CProgramDoc*>(frame.activeProgramDocument());
    if (!formula)
        return "no formula window";
    CProgramEdit& edit = static_cast<CProgramView*>(formula->GetViews().front())->edit();
    edit.moveCursor(QTextCursor::End);
    edit.InsertAtCaret(QString::fromLatin1(text));
    windows.ApplyCodeChanges(false);
    if (graph.curves().formulaCount() != before + 1)
        return std::string("the formula \"") + text + "\" was not made";
    const auto& made = graph.curves().formula(before).eqData;
    if (made.errorFlag != 0)
        return std::string("the formula \"") + text + "\" has an error: " + made.message;
    return {};
}

std::string Build(CGraphApp& app, CCurvidorProgram& program, const std::string& library)
{
    frame::CMainFrame& frame = *program.mainFrame();
    auto* timeGraph = dynamic_cast<CGraphView*>(frame.GraphView(0));
    if (!timeGraph)
        return "no graph of time functions";
    // The README's first run: the layer charging through 1000 Ohm towards 1 V.
    if (std::string error = RunBundledModel(app, 1e-5, library, {"U1=1", "R=1000"}); !error.empty())
        return error;
    frame.TakeOverModelData(true);
    timeGraph->curveSet().ChooseModelFunctions({0, 1});
    std::vector<CGraphView*> graphs{timeGraph};
    for (int i = 0; i < 2; ++i) {
        if (!frame.ExecuteCommand(cmd::NewCoordinateGraph))
            return "no graph of coordinate functions";
        auto* graph = dynamic_cast<CGraphView*>(frame.graphs().views().back());
        graph->curveSet().ChooseModelFunctions({2});
        graphs.push_back(graph);
    }
    for (const PlayedFormula& formula : kFormulas) {
        if (std::string error = AddFormula(frame, program.programWindows(), *graphs[formula.graph], formula.text);
            !error.empty())
            return error;
    }
    timeGraph->axes().SetShiftWindow(false);
    timeGraph->axes().SetTimeWindow(0, kTimeWindow);
    ActivateGraph(frame, *timeGraph);
    return {};
}

} // namespace

std::string MakePlayingProject(CGraphApp& app, CCurvidorProgram& program, const std::string& path,
                               const std::string& library)
{
    // The model's questions are answered Yes.
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    if (std::string error = Build(app, program, library); !error.empty())
        return error;
    CProjectCommands& commands = program.projectCommands();
    const FileChooser chooseSaveFile = commands.m_chooseSaveFile;
    commands.m_chooseSaveFile = [path](const FileChoice&, QWidget*) { return path; };
    commands.OnSaveProjectAs();
    commands.m_chooseSaveFile = chooseSaveFile;
    if (app.project().projectPath() != path)
        return "not saved";
    return {};
}
