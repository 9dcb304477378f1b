#pragma once
// A project with a bit of everything a user's project holds, built in the
// running program as the user builds it: the bundled model's short run shown
// in a graph of time functions and one of coordinate functions, a pasted
// free curve with a linear fit reported in the information window, a text
// label, a global parameter, a formula with a local parameter and a
// subroutine in their windows, and the programming tools shown beside the
// formula's window, which is the active one at the end.
#include "analysis/ui/AnalysisDialog.h"
#include "app/CurvidorProgram.h"
#include "app/ProgrammingTools.h"
#include "app/testing/StartedProgram.h"
#include "core/FormulaWorkspace.h"
#include "core/GraphApp.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/TextLabelTesting.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ParmDialog.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <string>

// Builds the project in the program's empty project (one graph of time
// functions, as New leaves it); `formulaText` is the formula's text, which
// may read the local parameter "a" and the global "gain".
inline void BuildRichProject(CGraphApp& app, CCurvidorProgram& program, const QString& formulaText)
{
    frame::CMainFrame& frame = *program.mainFrame();
    ScriptedMessageBoxes boxes(platform::answer::Yes);
    auto* timeGraph = dynamic_cast<CGraphView*>(frame.GraphView(0));
    ASSERT_NE(timeGraph, nullptr);
    const auto activate = [&frame](CGraphView& view) {
        frame.mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view.parentWidget()));
        QCoreApplication::processEvents();
    };

    ASSERT_NO_FATAL_FAILURE(RunBundledModel(app.host(), 1e-6));
    frame.TakeOverModelData(true);
    timeGraph->curveSet().ChooseModelFunctions({0});
    ASSERT_TRUE(frame.ExecuteCommand(cmd::NewCoordinateGraph));
    auto* coordinateGraph = dynamic_cast<CGraphView*>(frame.graphs().views().back());
    ASSERT_NE(coordinateGraph, nullptr);
    coordinateGraph->curveSet().ChooseModelFunctions({0});

    // A free curve and its linear fit, reported in the information window.
    activate(*timeGraph);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("Curvidor plot data\r\nt\tmeasured\r\n0\t4\r\n1e-7\t6\r\n2e-7\t5\r\n3e-7\t7\r\n"));
    timeGraph->curveClipboard().PasteFromClipboard(false, false);
    GraphViewState& state = GraphState(*timeGraph);
    ASSERT_EQ(state.m_curves.freeCurveCount(), 1);
    state.m_selectedStroke = state.m_curves.StrokeOf({CurveKind::FreeCurve, 0});
    RunModalCommand<CAnalysisDialog>(frame, cmd::ElementaryAnalysis, [](CAnalysisDialog& dialog) {
        emit dialog.typeList()->activated(0);
        dialog.stepButton()->click();
    });
    ASSERT_NE(app.windows().infoText().find("Linear fit"), std::string::npos);
    TypeLabel(*timeGraph, {60, 60}, QStringLiteral("a label"));

    // The global parameter, the subroutine and the formula in their windows.
    GlobalParameters& globals = app.workspace().globalParameters();
    globals.parameters.push_back({"gain", 2.0, ""});
    globals.values.push_back(2.0);
    globals.count = 1;
    app.workspace().subroutines().Add("twice", "2*gain", {});
    ASSERT_NE(program.programWindows().OpenProgramWindow(0, nullptr), nullptr);
    activate(*timeGraph);
    ASSERT_TRUE(frame.ExecuteCommand(32810)); // "Create a formula..."
    auto* formula = dynamic_cast<CProgramDoc*>(frame.activeProgramDocument());
    ASSERT_NE(formula, nullptr);
    CProgramEdit& edit = static_cast<CProgramView*>(formula->GetViews().front())->edit();
    edit.moveCursor(QTextCursor::End);
    edit.InsertAtCaret(formulaText);
    RunModalCommand<CParmDialog>(frame, cmd::LocalParameters, [](CParmDialog& dialog) {
        dialog.setEditRow([](int, formula::PARMDATA& edited) {
            edited = {"a", 3.0, ""};
            return static_cast<int>(CNewParmDialog::AllChanged);
        });
        dialog.OnNew();
        dialog.OnApply();
    });
    ASSERT_EQ(timeGraph->curves().formulaCount(), 1);
    ASSERT_EQ(timeGraph->curves().formula(0).eqData.errorFlag, 0) << timeGraph->curves().formula(0).eqData.message;

    // Shown by its command unless a project before wanted it already.
    QCoreApplication::processEvents();
    if (!program.programmingTools().dialog() || !program.programmingTools().dialog()->isVisible()) {
        ASSERT_TRUE(frame.ExecuteCommand(cmd::ShowProgrammingTools));
    }
    ASSERT_NE(program.programmingTools().dialog(), nullptr);
    ASSERT_TRUE(program.programmingTools().dialog()->isVisible());
    QCoreApplication::processEvents();
}
