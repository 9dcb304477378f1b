/*
 * Drives the running program through its own commands to fill a project and save it, once for each
 * row of a table. Build runs the model, draws its data in two graphs and adds the label, report,
 * parameters, subroutine and formula, each step relying on the window or data the one before left
 * behind. Failures travel upwards as text, an empty string meaning success, and the first one ends
 * the work. Questions and file choices that would wait for a user are answered by scripted boxes,
 * a queued call and a replaced file chooser.
 */
#include "tools/walk/RichProjects.h"

#include "app/CurvidorProgram.h"
#include "app/ProgrammingTools.h"
#include "core/FormulaWorkspace.h"
#include "core/GraphApp.h"
#include "core/ModelHost.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/TextBox.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/NewParmDialog.h"
#include "program/ui/ParmDialog.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"
#include "tools/ModelDriver.h"
#include "tools/walk/UserInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

namespace {

// What makes one project differ from the other.
struct RichProject {
    const char* fileName;
    double finalTime;
    const char* label;
    const char* formula;
    const char* report;
};

constexpr RichProject kRichProjects[] = {
    {"rich-a.kpf", 1e-6, "Sample A, 300 K", "a*T + gain",
     "Linear fit of \"measured\": y = 2.1e+07 x + 4.3, R^2 = 0.62\n"},
    {"rich-b.kpf", 2e-6, "Sample B, 77 K", "X = 0.5e-4\na*FX1 + twice()",
     "Statistics of \"Electric charge\": mean 1.5e+10, sigma 3e+09\n"},
};

// A text label typed at `at`, as the toolbar's label tool and a click make
// one.
std::string TypeLabel(CGraphView& view, QPoint at, const char* text)
{
    view.tools().ChooseTool(DrawingTool::TextLabel);
    user_input::Click(view, at);
    // The click is delivered at once, so the new box must already be the last in the list and in
    // its editing state.
    if (view.annotations().labels().textBoxes().empty() || !view.annotations().labels().textBoxes().back()->editing())
        return "no text label to type into";
    CTextBox* box = view.annotations().labels().textBoxes().back();
    if (auto* editor = box->findChild<QPlainTextEdit*>())
        editor->setPlainText(QString::fromLatin1(text));
    box->FinishEditing();
    return {};
}

// "Local parameters..." of the active formula window: one parameter "a".
void AddLocalParameter(frame::CMainFrame& frame)
{
    // Queued before the command runs, so that it fires in the event loop of the modal dialog the
    // command opens. With no such dialog in front it adds nothing.
    QTimer::singleShot(0, &frame, [] {
        auto* dialog = dynamic_cast<CParmDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Gives the new row its name and value, a = 3, without a dialog waiting for input, so it
        // is set before OnNew.
        dialog->setEditRow([](int, formula::PARMDATA& edited) {
            edited = {"a", 3.0, ""};
            return static_cast<int>(CNewParmDialog::AllChanged);
        });
        dialog->OnNew();
        dialog->OnApply();
        dialog->accept();
    });
    frame.ExecuteCommand(cmd::LocalParameters);
}

std::string Build(CGraphApp& app, CCurvidorProgram& program, const RichProject& project)
{
    frame::CMainFrame& frame = *program.mainFrame();
    auto* timeGraph = dynamic_cast<CGraphView*>(frame.GraphView(0));
    if (!timeGraph)
        return "no graph of time functions";
    // The order matters: the run makes the data, the frame takes it over, and only then are curves
    // chosen from it.
    if (std::string error = RunBundledModel(app, project.finalTime); !error.empty())
        return error;
    frame.TakeOverModelData(true);
    timeGraph->curveSet().ChooseModelFunctions({0, 1});
    if (!frame.ExecuteCommand(cmd::NewCoordinateGraph))
        return "no graph of coordinate functions";
    auto* coordinateGraph = dynamic_cast<CGraphView*>(frame.graphs().views().back());
    coordinateGraph->curveSet().ChooseModelFunctions({0});

    ActivateGraph(frame, *timeGraph);
    if (std::string error = TypeLabel(*timeGraph, {80, 60}, project.label); !error.empty())
        return error;
    app.windows().setInfoText(project.report);
    frame.ExecuteCommand(cmd::OpenInformationWindow);

    GlobalParameters& globals = app.workspace().globalParameters();
    // Definition and value stand in parallel lists with a count of their own, so all three change
    // together. With gain = 2, twice() gives 4; with a = 3 the formulas come to 3*T + 2 and 3*FX1
    // + 4.
    globals.parameters.push_back({"gain", 2.0, ""});
    globals.values.push_back(2.0);
    globals.count = 1;
    app.workspace().subroutines().Add("twice", "2*gain", {});
    if (!program.programWindows().OpenProgramWindow(0, nullptr))
        return "no subroutine window";
    // The subroutine's window was opened last, so the time graph is made active again before the
    // formula command.
    ActivateGraph(frame, *timeGraph);
    frame.ExecuteCommand(32810); // "Create a formula..."
    auto* formula = dynamic_cast<CProgramDoc*>(frame.activeProgramDocument());
    if (!formula)
        return "no formula window";
    CProgramEdit& edit = static_cast<CProgramView*>(formula->GetViews().front())->edit();
    // The caret goes to the end so that the formula follows whatever text the new window already
    // holds.
    edit.moveCursor(QTextCursor::End);
    edit.InsertAtCaret(QString::fromLatin1(project.formula));
    AddLocalParameter(frame);
    QCoreApplication::processEvents();
    // The tools may still be on screen from the first project, so the command runs only when their
    // dialog is missing or hidden.
    if (!program.programmingTools().dialog() || !program.programmingTools().dialog()->isVisible())
        frame.ExecuteCommand(cmd::ShowProgrammingTools);
    QCoreApplication::processEvents();
    return {};
}

} // namespace

void ActivateGraph(frame::CMainFrame& frame, CGraphView& view)
{
    // A parent that is not an MDI subwindow casts to null, which leaves the area with no active
    // window.
    frame.mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view.parentWidget()));
    QCoreApplication::processEvents();
}

std::string RunBundledModel(CGraphApp& app, double finalTime, const std::string& library,
                            const std::vector<std::string>& parameters)
{
    ModelHost& host = app.host();
    if (host.LoadModelLibrary(library.empty() ? platform::programFolder() + "/libDriftKernel.so" : library) != 1)
        return "the bundled model did not load";
    for (const std::string& parameter : parameters) {
        // Split at the first '=', which each entry must hold: "R=1000" gives the name "R" and the
        // value "1000".
        const size_t equals = parameter.find('=');
        if (!benchdriver::SetParameter(host.model(), parameter.substr(0, equals), parameter.substr(equals + 1)))
            return "the bundled model takes no " + parameter;
    }
    host.model().services.tFinal = finalTime;
    host.setEditorCalled(true);
    // Started, waited for and then finished, in that order, so that callers can take over the data
    // as soon as this returns.
    host.StartStopSimulation(false, true);
    host.WaitForSimulation();
    host.FinishEndedSimulation();
    return {};
}

std::string MakeRichProjects(CGraphApp& app, CCurvidorProgram& program, const std::string& folder)
{
    // The save questions of New are answered No, the model's questions Yes.
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    CProjectCommands& commands = program.projectCommands();
    const FileChooser chooseSaveFile = commands.m_chooseSaveFile;
    bool first = true;
    for (const RichProject& project : kRichProjects) {
        if (!first) {
            // New gets its own No answers; what it leaves unused is cleared, so that the model's
            // questions in the next Build meet Yes again.
            boxes.answers = {platform::answer::No, platform::answer::No, platform::answer::No};
            commands.OnNewProject();
            boxes.answers.clear();
        }
        first = false;
        if (std::string error = Build(app, program, project); !error.empty())
            return std::string(project.fileName) + ": " + error;
        // Joined without a separator, so the folder must end in one: "out/" gives
        // "out/rich-a.kpf".
        const std::string path = folder + project.fileName;
        // The path is captured by value and returned without a dialog; the program's own chooser
        // is put back right after the save.
        commands.m_chooseSaveFile = [path](const FileChoice&, QWidget*) { return path; };
        commands.OnSaveProjectAs();
        commands.m_chooseSaveFile = chooseSaveFile;
        if (app.project().projectPath() != path)
            return std::string(project.fileName) + ": not saved";
    }
    return {};
}
