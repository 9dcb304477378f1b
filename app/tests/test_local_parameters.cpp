// Local parameters in the running program: "Local parameters..." of a
// formula's window edits them, Apply computes the curve with them, and their
// live values go wherever the formula goes (a project file, the clipboard, a
// duplicated graph or subroutine); a parameter dialog opened from a program
// window calculates expressions in that program's scope.
#include "app/ProjectCommands.h"
#include "app/testing/StartedProgram.h"
#include "core/CurveUpdates.h"
#include "core/FormulaWorkspace.h"
#include "frame/CommandIds.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ui/ParmDialog.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"
#include "program/ui/SubroutineDialog.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LocalParametersTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        m_folder = testing::TempDir() + "local_parameters_" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_folder + "settings"));
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        program->projectCommands().m_chooseSaveFile = [this](const FileChoice&, QWidget*) { return saveAs; };
    }
    void TearDown() override
    {
        StartedProgramTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    CGraphView* graph(int index) const { return dynamic_cast<CGraphView*>(frame->GraphView(index)); }
    CProgramDoc* active() const { return dynamic_cast<CProgramDoc*>(frame->activeProgramDocument()); }
    void Activate(CGraphView& view)
    {
        frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view.parentWidget()));
    }
    // A new formula of the first graph with `text`; its window stays active.
    CProgramDoc* AddFormula(const QString& text)
    {
        Activate(*graph(0));
        if (!frame->ExecuteCommand(32810) || !active())
            return nullptr;
        auto* view = static_cast<CProgramView*>(active()->GetViews().front());
        view->edit().moveCursor(QTextCursor::End);
        view->edit().InsertAtCaret(text);
        return active();
    }
    // "Local parameters..." of the active program window: `edit` works the
    // dialog, then Apply.
    void EditLocals(const std::function<void(CParmDialog&)>& edit)
    {
        RunModalCommand<CParmDialog>(*frame, cmd::LocalParameters, [&](CParmDialog& dialog) {
            edit(dialog);
            dialog.OnApply();
        });
    }
    static void New(CParmDialog& dialog, formula::PARMDATA record)
    {
        dialog.setEditRow([record](int, formula::PARMDATA& edited) {
            edited = record;
            return static_cast<int>(CNewParmDialog::AllChanged);
        });
        dialog.OnNew();
    }
    void SaveAs(const std::string& name)
    {
        QCoreApplication::processEvents();
        saveAs = m_folder + name;
        ScriptedMessageBoxes boxes;
        program->projectCommands().OnSaveProjectAs();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    }
    static std::vector<double> Values(const formula::OPDATA& code)
    {
        std::vector<double> values;
        for (int i = 0; i < code.localValues.count(); ++i)
            values.push_back(code.localValues[i]);
        return values;
    }
    static void ExpectTimes(const CGraphView& view, int formula, double factor)
    {
        const std::vector<double>& x = view.curves().formula(formula).x;
        const std::vector<double>& y = view.curves().formula(formula).y;
        ASSERT_EQ(x.size(), y.size());
        ASSERT_FALSE(y.empty());
        for (size_t i = 0; i < y.size(); i += 10)
            EXPECT_DOUBLE_EQ(y[i], factor * x[i]) << i;
    }

    ScriptedMessageBoxes quiet{platform::answer::No};
    std::optional<std::string> saveAs;
    std::string m_folder;
};

TEST_F(LocalParametersTest, ALocalParameterReachesTheCurveAndTravelsWithTheFormula)
{
    CProgramDoc* document = AddFormula("a*T");
    ASSERT_NE(document, nullptr);
    EditLocals([](CParmDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Local parameters of the formula \"F1\"");
        New(dialog, {"a", 2.0, ""});
    });
    CGraphView& view = *graph(0);
    ASSERT_EQ(view.curves().formula(0).eqData.errorFlag, 0) << view.curves().formula(0).eqData.message;
    ExpectTimes(view, 0, 2.0);
    formula::OPDATA& code = view.formulas().formulaCode(0);
    EXPECT_EQ(Values(code), (std::vector<double>{2.0}));
    // One array for the program: its window's copy reads the stored one.
    EXPECT_EQ(document->workingCode().localValues.data(), code.localValues.data());
    EXPECT_EQ(document->GetTitle(), "F1");

    // A second parameter is a new array, which the recompiled code reads; a
    // changed value keeps the array.
    const double* first = code.localValues.data();
    EditLocals([](CParmDialog& dialog) { New(dialog, {"b", 1.0, ""}); });
    EXPECT_NE(code.localValues.data(), first);
    EXPECT_EQ(Values(code), (std::vector<double>{2.0, 1.0}));
    ExpectTimes(view, 0, 2.0);
    const double* second = code.localValues.data();
    EditLocals([](CParmDialog& dialog) {
        dialog.Select(0);
        dialog.setEditRow([](int, formula::PARMDATA& edited) {
            edited.value = 3.0;
            return static_cast<int>(CNewParmDialog::NameOrValueChanged);
        });
        dialog.OnEdit();
    });
    EXPECT_EQ(code.localValues.data(), second);
    ExpectTimes(view, 0, 3.0);

    // A project round trip keeps the live values, byte for byte.
    SaveAs("first.kpf");
    ASSERT_TRUE(program->projectCommands().OpenDocumentFile(m_folder + "first.kpf"));
    CGraphView& read = *graph(0);
    EXPECT_EQ(Values(read.formulas().formulaCode(0)), (std::vector<double>{3.0, 1.0}));
    ExpectTimes(read, 0, 3.0);
    SaveAs("second.kpf");
    EXPECT_TRUE(Contents(m_folder + "first.kpf") == Contents(m_folder + "second.kpf"));

    // A pasted copy and a duplicated graph have arrays of their own with the
    // same values.
    Activate(read);
    read.SelectStroke(read.curves().StrokeOf({CurveKind::Formula, 0}));
    read.curveClipboard().OnCopyFormula();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteFormula));
    ASSERT_EQ(read.curves().formulaCount(), 2);
    EXPECT_EQ(Values(read.formulas().formulaCode(1)), (std::vector<double>{3.0, 1.0}));
    EXPECT_NE(read.formulas().formulaCode(1).localValues.data(), read.formulas().formulaCode(0).localValues.data());
    Activate(read);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::DuplicateGraph));
    CGraphView& copy = *graph(1);
    EXPECT_EQ(Values(copy.formulas().formulaCode(0)), (std::vector<double>{3.0, 1.0}));
    ExpectTimes(copy, 0, 3.0);
}

TEST_F(LocalParametersTest, ADuplicatedSubroutineTakesTheLiveValues)
{
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("gain", "g", {});
    subroutines.equations[0].localCount = 1;
    subroutines.equations[0].locals[0] = {"g", 4.0, ""};
    program->programWindows().curveUpdates()->RecompileAllPrograms();
    subroutines.codes[0].localValues[0] = 6.0; // what a calculation left
    RunModalCommand<CSubroutineDialog>(*frame, cmd::Subroutines, [](CSubroutineDialog& dialog) {
        const QRect row = dialog.list()->visualItemRect(dialog.list()->item(0));
        QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, {}, row.center());
        dialog.button(program::SubDuplicate)->click();
    });
    ASSERT_EQ(subroutines.Count(), 2);
    EXPECT_EQ(Values(subroutines.codes[1]), (std::vector<double>{6.0}));
    EXPECT_NE(subroutines.codes[1].localValues.data(), subroutines.codes[0].localValues.data());
}

TEST_F(LocalParametersTest, ExpressionsOfAProgramsWindowSeeItsParametersAndGraph)
{
    CProgramDoc* document = AddFormula("a*T");
    ASSERT_NE(document, nullptr);
    EditLocals([](CParmDialog& dialog) { New(dialog, {"a", 2.0, ""}); });
    // The local list: an expression of T in the time graph, and of a row
    // not applied yet.
    RunModalCommand<CParmDialog>(*frame, cmd::LocalParameters, [](CParmDialog& dialog) {
        New(dialog, {"b", 0.0, "a*10+curGraph"});
        dialog.OnCalculate();
        EXPECT_EQ(dialog.list().row(1).value, 21.0);
        EXPECT_TRUE(dialog.modified());
    });
    // The global list of the formula's window sees the live local a.
    RunModalCommand<CParmDialog>(*frame, cmd::GlobalParameters, [](CParmDialog& dialog) {
        New(dialog, {"g", 0.0, "a+1"});
        dialog.OnCalculate();
        EXPECT_EQ(dialog.list().row(0).value, 3.0);
    });
    // From the main menu with no program window, a is unknown.
    Activate(*graph(0));
    RunModalCommand<CParmDialog>(*frame, cmd::GlobalParameters, [](CParmDialog& dialog) {
        New(dialog, {"g", 0.0, "a+1"});
        dialog.OnCalculate();
        EXPECT_TRUE(std::isnan(dialog.list().row(0).value));
    });
}

// A graph that goes while the global parameters dialog calculates over it
// (a window's close that reached past the dialog) leaves the dialog
// calculating as without a graph, never on the graph that went.
TEST_F(LocalParametersTest, TheParametersDialogCalculatesWithoutAGraphThatWent)
{
    Activate(*graph(0));
    RunModalCommand<CParmDialog>(*frame, cmd::GlobalParameters, [this](CParmDialog& dialog) {
        New(dialog, {"g", 0.0, "curGraph"});
        dialog.OnCalculateAll();
        EXPECT_EQ(dialog.list().row(0).value, 1.0);
        {
            ScriptedMessageBoxes boxes(platform::answer::Yes);
            ASSERT_TRUE(graph(0)->parentWidget()->close());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(frame->graphs().views().empty());
        dialog.OnCalculateAll();
        EXPECT_TRUE(std::isnan(dialog.list().row(0).value)) << "refused without a graph";
    });
}

} // namespace
