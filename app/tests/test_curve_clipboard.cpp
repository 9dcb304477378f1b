// The curve clipboard of the real program: copy, paste, delete and export of
// curves between graph windows, and the formulas reading the graphs' free
// curves through the built-in arrays.
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "app/testing/StartedProgram.h"
#include "core/AppSettings.h"
#include "core/ClipboardFormats.h"
#include "core/GraphApp.h"
#include "core/testing/ScopedHome.h"
#include "frame/CommandIds.h"
#include "frame/ui/MainFrame.h"
#include "graph/CurveTransferMessages.h"
#include "graph/GraphCommands.h"
#include "graph/GraphDataTable.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/TestCurves.h"
#include "graph/ui/FileDialogEx.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "platform/StringTable.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TestFifo.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Runs each test against the started program: the base class supplies `frame` and `app`, and the
// tests act through window commands or straight on a graph's curve clipboard, then check the
// graph's state, the system clipboard and the message boxes.
class CurveClipboardTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up would not by itself stop this function, so the macro
        // returns here before anything uses a program that did not start.
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        QGuiApplication::clipboard()->clear();
    }

    // `number` must be that of an open graph: the cast result is dereferenced at once, so a
    // missing window or one of another type gives no usable reference. Numbers count from 0, and a
    // graph made by NewTimeGraph in these tests is 1.
    CGraphView& graph(int number) const { return *dynamic_cast<CGraphView*>(frame->GraphView(number)); }

    static void setClipboardText(const std::string& text)
    {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }

    // Appends formula `text` on its own grid of three points and compiles it.
    static void addFormula(CGraphView& view, const std::string& text)
    {
        // AppendFormula returns the index that CompileFormula needs, so the new formula is
        // compiled whatever number of formulas the view had. The fixed name "G" matters to the
        // paste test, where a second formula must not take it.
        FormulaCurve formula;
        formula.text = text;
        formula.eqData.ownPointCount = 3;
        formula.eqData.name = "G";
        formula.format = view.formulas().defaultFormulaFormat();
        view.formulas().CompileFormula(view.formulas().AppendFormula(std::move(formula), false));
    }

    // A selection is one index running over all curve kinds of a graph, so the number of a free
    // curve among free curves has to be converted before it is stored in m_selectedStroke.
    int32_t freeCurveSelection(const CGraphView& view, int32_t e) const
    {
        return view.curves().StrokeOf({CurveKind::FreeCurve, e});
    }

    // Answers message boxes in place of a user, so none blocks a test. What was displayed piles up
    // in `shown`, so tests that provoke boxes several times clear it before each step.
    ScriptedMessageBoxes boxes{platform::answer::Ok};
};

// The first line marks the text as plot data and the second names the columns. The rest gives one
// X dataset, t = 0, 1, 2, shared by two curves: U = 1, 2, 4 and I = 10, 20, 40.
const std::string kPlotData = "Curvidor plot data\r\nt\tU\tI\r\n0 1 10\r\n1 2 20\r\n2 4 40\r\n";

} // namespace

// The formula is compiled while the graph has no free curves, so the expected values hold only if
// pasting and deleting both make it compute again.
TEST_F(CurveClipboardTest, PastedCurvesReachFormulasThroughTheirArraysAndLeaveOnDelete)
{
    CGraphView& view = graph(0);
    // A limit of 10 is well above the two curves pasted, so none is hidden and no notice about
    // hidden curves disturbs the check that no box was shown.
    GraphState(view).m_hideNewCurvesLimit = 10;
    addFormula(view, "y = NFC[1] + FC[1,1,3]");
    setClipboardText(kPlotData);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteFreeCurve));

    ASSERT_EQ(GraphState(view).m_curves.freeCurveCount(), 2);
    EXPECT_EQ(testcurves::Fields(GraphState(view).m_curves.freeCurves(), &FreeCurve::name),
              (std::vector<std::string>{"U", "I"}));
    EXPECT_EQ(testcurves::Fields(GraphState(view).m_curves.xDatasets(), &XDataset::name),
              std::vector<std::string>{"t"});
    ASSERT_EQ(GraphState(view).m_curves.formula(0).y.size(), 3u);
    // NFC[1] is 2, the number of free curves, and FC[1,1,3] is 4, the third value of U, since the
    // array indexes count from 1.
    EXPECT_EQ(GraphState(view).m_curves.formula(0).y[0], 2 + 4);
    EXPECT_TRUE(boxes.shown.empty());

    GraphState(view).m_selectedStroke = freeCurveSelection(view, 0);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::DeleteCurve));
    EXPECT_EQ(testcurves::Fields(GraphState(view).m_curves.freeCurves(), &FreeCurve::name),
              std::vector<std::string>{"I"});
    EXPECT_EQ(GraphState(view).m_curves.xDatasetCount(), 1);
    // NFC[1] has dropped to 1, and the third value of the first curve is now 40, taken from I.
    EXPECT_EQ(GraphState(view).m_curves.formula(0).y[0], 1 + 40); // FC[1,1,...] is the former second curve now
}

TEST_F(CurveClipboardTest, ACopiedCurvePastesIntoAnotherGraphWithItsValuesAndFormat)
{
    CGraphView& first = graph(0);
    GraphState(first).m_hideNewCurvesLimit = 10;
    setClipboardText(kPlotData);
    first.curveClipboard().PasteFromClipboard(false, false);
    // The format is changed from what pasting gave, and on the second curve, so that a default
    // format or a copy of the first curve would fail the comparisons at the end.
    GraphState(first).m_curves.freeCurve(1).format.color = 3;
    GraphState(first).m_curves.freeCurve(1).format.symbols = 1;
    GraphState(first).m_selectedStroke = freeCurveSelection(first, 1);
    ASSERT_TRUE(frame->ExecuteCommand(cmd::CopyCurve));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QString::fromStdString(ClipboardMimeType("CF_CURVIDORCURVEFORMAT"))));

    QMenu menu;
    // The menu is built from what the clipboard holds now, so it has to be asked after the copy
    // and before another graph becomes active.
    EXPECT_TRUE(frame->AppendPasteMenuItems(&menu));
    // The active graph has an X dataset: linking is offered.
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text().toStdString(), "Paste free curve\tCtrl+V");
    EXPECT_TRUE(menu.actions()[1]->isEnabled());

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView& second = graph(1);
    GraphState(second).m_hideNewCurvesLimit = 10;
    // The curve clipboard of the new graph is called directly, so the result does not depend on
    // which window is active.
    second.curveClipboard().PasteFromClipboard(false, false);
    // One curve arrives although the source graph has two: only the selected one was copied. Its X
    // dataset travels with it, which the next checks compare value by value.
    ASSERT_EQ(GraphState(second).m_curves.freeCurveCount(), 1);
    EXPECT_EQ(GraphState(second).m_curves.freeCurve(0).name, "I");
    EXPECT_EQ(GraphState(second).m_curves.xDataset(0).values, GraphState(first).m_curves.xDataset(0).values);
    EXPECT_EQ(GraphState(second).m_curves.freeCurve(0).values, GraphState(first).m_curves.freeCurve(1).values);
    EXPECT_EQ(GraphState(second).m_curves.freeCurve(0).format, GraphState(first).m_curves.freeCurve(1).format);
}

// The flag tells whether the user asked for the paste. Text without the marking first line is
// passed over in silence unless a command asked for it, while text that has that line but bad
// contents is reported either way.
TEST_F(CurveClipboardTest, RefusedTextsAreReportedAndChangeNothing)
{
    CGraphView& view = graph(0);
    struct Case {
        std::string text;
        bool fromCommand;
        // The third text fails on "1.5x", which is not a number. The fourth has only good numbers,
        // but its X values run 2, 1, 3 and so turn back on themselves.
        uint32_t message; // 0: nothing shown
    } cases[] = {
        {"1 2\r\n3 4\r\n", false, 0},
        {"1 2\r\n3 4\r\n", true, curveString::PasteNoPlotData},
        {"Curvidor plot data\r\nt\ty\r\n1 1.5x\r\n", true, 2306},
        {"Curvidor plot data\r\nt\ty\r\n2 1\r\n1 1\r\n3 1\r\n", false, 2308},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        setClipboardText(c.text);
        view.curveClipboard().PasteFromClipboard(c.fromCommand, false);
        // Both counts are checked, since a refusal partway through the text must not leave an X
        // dataset behind without a curve.
        EXPECT_EQ(GraphState(view).m_curves.freeCurveCount(), 0) << c.text;
        EXPECT_EQ(GraphState(view).m_curves.xDatasetCount(), 0) << c.text;
        // This has to be fatal, because the comparison below reads the first box.
        ASSERT_EQ(boxes.shown.size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            // Only the first 20 characters are compared, so anything filled into the later part of
            // a message does not matter here.
            EXPECT_EQ(boxes.shown[0].text.substr(0, 20), platform::loadString(c.message).substr(0, 20));
        }
    }
}

TEST_F(CurveClipboardTest, HiddenNewCurvesAreReported)
{
    CGraphView& view = graph(0);
    // With a limit of 1 the first pasted curve, U, stays visible and the second, I, is hidden,
    // hence "Some of" in the notice.
    GraphState(view).m_hideNewCurvesLimit = 1;
    setClipboardText(kPlotData);
    view.curveClipboard().PasteFromClipboard(false, false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Some of the new curves are hidden.");
    // The sign of `line` carries visibility: positive for a drawn curve, negative for a hidden
    // one.
    EXPECT_GT(GraphState(view).m_curves.freeCurve(0).format.line, 0);
    EXPECT_LT(GraphState(view).m_curves.freeCurve(1).format.line, 0);

    // Pasted through the data table, the active window, that shows all data:
    // the hidden curves are seen there, without a notice; with the table
    // showing plotted data only, the notice comes again.
    view.OnCmdMsg(cmd::OpenTableWindow);
    // Opening the table leaves events in the queue; they are run here so that the table is the
    // active view before that is asserted and before a paste depends on it.
    QCoreApplication::processEvents();
    GraphDataTable& table = *view.tableLink().table();
    ASSERT_TRUE(table.IsActiveView());
    table.ShowAllData();
    boxes.shown.clear();
    view.curveClipboard().PasteFromClipboard(true, false);
    EXPECT_EQ(GraphState(view).m_curves.freeCurveCount(), 4);
    EXPECT_TRUE(boxes.shown.empty());
    table.ShowPlottedDataOnly();
    view.curveClipboard().PasteFromClipboard(true, false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The limit counts the curves already in the graph. With four present and a limit of 1, both
    // new ones fall beyond it, so the text no longer says "Some of".
    EXPECT_EQ(boxes.shown[0].text, "The new curves are hidden.");
}

TEST_F(CurveClipboardTest, ACopiedFormulaPastesUnderAFreeNameWhenItsNameIsTaken)
{
    CGraphView& first = graph(0);
    GraphState(first).m_hideNewCurvesLimit = 10;
    addFormula(first, "y = t*2");
    // Formulas follow the model functions and the model curves in the common curve index, so the
    // sum of those two counts is the index of the first formula.
    GraphState(first).m_selectedStroke =
        GraphState(first).m_curves.modelFunctionCount() + GraphState(first).m_curves.modelCurveCount();
    first.curveClipboard().OnCopyFormula();
    QMenu menu;
    frame->AppendPasteMenuItems(&menu);
    // A formula on the clipboard offers a single entry, unlike a free curve, which can also be
    // linked to an X dataset.
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text().toStdString(), "Paste formula\tCtrl+V");

    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView& second = graph(1);
    GraphState(second).m_hideNewCurvesLimit = 10;
    // The command acts on the active window, which is the graph just made, so the formula does not
    // go back into the first one.
    ASSERT_TRUE(frame->ExecuteCommand(cmd::PasteFormula));
    ASSERT_EQ(GraphState(second).m_curves.formulaCount(), 1);
    EXPECT_EQ(GraphState(second).m_curves.formula(0).text, "y = t*2");
    // Names are kept apart across graphs and not only within one: the second graph had no formula,
    // yet "G" is refused there.
    EXPECT_EQ(GraphState(second).m_curves.formula(0).eqData.name, "F1"); // "G" is the first graph's
    EXPECT_EQ(GraphState(second).m_curves.formula(0).eqData.errorFlag, 0);
    // The new graph has nothing before its formula in the common index, so the formula is curve 0,
    // and it is shown at once.
    EXPECT_EQ(GraphState(second).m_curves.shownCurves(), std::vector<int32_t>{0});
    // Made ready as a new formula: its own grid of the points it had, an
    // independent set in reserve, the analysis settings of a new curve.
    const FormulaCurve& pasted = GraphState(second).m_curves.formula(0);
    EXPECT_EQ(pasted.eqData.ownPointCount, 3);
    EXPECT_EQ(pasted.eqData.xDatasetLink, 101);
    EXPECT_EQ(pasted.analysis, AnalysisOptionsTemplate());
}

TEST_F(CurveClipboardTest, APastedFormulaWhosePointsCannotBeHadIsRefused)
{
    CGraphView& first = graph(0);
    addFormula(first, "y = t*2");
    GraphState(first).m_selectedStroke = first.curves().modelFunctionCount() + first.curves().modelCurveCount();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::NewTimeGraph));
    CGraphView& second = graph(1);
    // Counts of the record's own grid (a negative one is made positive).
    for (const int32_t count : {INT32_MAX, INT32_MIN, -100000002}) {
        SCOPED_TRACE(count);
        // The count is written straight into the source formula without compiling it, so the first
        // graph never has to hold that many points; the copy made next only carries the number
        // along.
        GraphState(first).m_curves.formula(0).eqData.ownPointCount = count;
        first.curveClipboard().OnCopyFormula();
        boxes.shown.clear();
        second.curveClipboard().OnPasteFormula();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Out of memory");
        // The type also holds bits other than the icon, so the mask singles out the icon before
        // comparing.
        EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
        EXPECT_EQ(second.curves().formulaCount(), 0);
    }
}

// Copy and cut must leave identical data on the clipboard and differ only in whether the formula
// stays in the graph.
TEST_F(CurveClipboardTest, CopyFormulaPutsTheBlocksThatCutFormulaPuts)
{
    CGraphView& view = graph(0);
    addFormula(view, "y = t*3");
    GraphState(view).m_selectedStroke = view.curves().modelFunctionCount() + view.curves().modelCurveCount();
    // Collects the two blocks in a fixed order, so results of separate calls can be compared
    // directly. An absent clipboard or block becomes an empty array instead of shortening the
    // list.
    const auto clipboardBlocks = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        std::vector<QByteArray> blocks;
        for (ClipboardFormat format : {ClipboardFormat::FormulaData, ClipboardFormat::CurveFormat})
            blocks.push_back(data ? data->data(QString::fromStdString(
                                        ClipboardMimeType(ClipboardFormatNames()[static_cast<size_t>(format)])))
                                  : QByteArray());
        return blocks;
    };
    ASSERT_TRUE(frame->ExecuteCommand(graphCmd::CopyFormula));
    const std::vector<QByteArray> copied = clipboardBlocks();
    ASSERT_FALSE(copied[0].isEmpty());
    ASSERT_FALSE(copied[1].isEmpty());
    EXPECT_EQ(view.curves().formulaCount(), 1);

    // Without this, blocks left from the copy would satisfy the comparison even if cutting put
    // nothing on the clipboard.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(frame->ExecuteCommand(cmd::CutFormula));
    // Since both copied blocks were found to be non-empty, equality also proves that cutting wrote
    // both.
    EXPECT_EQ(clipboardBlocks(), copied);
    EXPECT_EQ(view.curves().formulaCount(), 0);
}

TEST_F(CurveClipboardTest, ExportWritesTheTitlesAndPointsUnderAProposedName)
{
    CGraphView& view = graph(0);
    GraphState(view).m_hideNewCurvesLimit = 10;
    setClipboardText("Curvidor plot data\r\nt\tU/V\r\n0 1\r\n1 2\r\n");
    view.curveClipboard().PasteFromClipboard(false, false);
    GraphState(view).m_selectedStroke = freeCurveSelection(view, 0);
    QTemporaryDir folder;
    std::string proposed;
    const std::string path = folder.filePath("curve.txt").toStdString();
    // Stands in for the save dialog: it records the proposed name but returns another path, which
    // shows that the file goes where the chooser says and not under the proposal.
    view.curveClipboard().setSaveFileChooser([&](const std::string&, const std::string& name, const std::string&) {
        proposed = name;
        return std::optional<std::string>(path);
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ExportCurve));
    // A slash would split the name into folder and file, so it becomes an underscore in the
    // proposed name. The title inside the file keeps it.
    EXPECT_EQ(proposed, "U_V.txt");
    // Binary mode keeps the line ends as they are on disk, so the CR LF pairs can be checked.
    // Numbers have 14 decimals and a three-digit exponent.
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    EXPECT_EQ(contents.str(),
              "t\tU/V\r\n0.00000000000000e+000\t1.00000000000000e+000\r\n"
              "1.00000000000000e+000\t2.00000000000000e+000\r\n");
}

namespace {

std::string writeFile(const QTemporaryDir& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
    // Binary mode writes the given line ends unchanged. The unnamed stream is destroyed at the end
    // of the statement, so the text is flushed and the file closed before its path is handed out.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST_F(CurveClipboardTest, ImportKeepsTheFilesBeforeAFailedOneAndBrowsesAgainOnYes)
{
    CGraphView& view = graph(0);
    GraphState(view).m_hideNewCurvesLimit = 10;
    QTemporaryDir folder;
    const std::string good = writeFile(folder, "good.txt", "t\tU\r\n0 1\r\n1 2\r\n");
    // The failure is on the last line, after a valid point of V has been read; the expected names
    // show that nothing of this curve is kept.
    const std::string bad = writeFile(folder, "bad.txt", "t\tV\n0 1\n1 x2\n");
    const std::string third = writeFile(folder, "third.txt", "t\tW\n5 1\n");
    int shown = 0;
    // The first run picks a good file and a bad one, the second, after Yes, another good one. A
    // further run would cancel, so a loop that failed to end shows up as a wrong count and not as
    // a hang.
    view.curveClipboard().setImportDialogRunner([&](CFileDialogEx&) -> std::optional<std::vector<std::string>> {
        ++shown;
        if (shown == 1)
            return std::vector<std::string>{good, bad};
        if (shown == 2)
            return std::vector<std::string>{third};
        return std::nullopt;
    });
    boxes.answers = {platform::answer::Yes};
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ImportFreeCurves));

    EXPECT_EQ(shown, 2); // once more after Yes; an import that went through ends it
    EXPECT_EQ(testcurves::Fields(GraphState(view).m_curves.freeCurves(), &FreeCurve::name),
              (std::vector<std::string>{"U", "W"}));
    // The files do not share an X dataset although both name it "t": the first has X values 0 and
    // 1, the third only 5.
    EXPECT_EQ(GraphState(view).m_curves.xDatasetCount(), 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Data can not be imported, because the file \"" + bad +
                  "\" contains a character sequence that is not a number: \"x2\". Do you want "
                  "to browse for another data file?");
}

// A byte-order mark at the start of an imported file, or of pasted text, as
// some editors write it, is no part of the data.
TEST_F(CurveClipboardTest, AFileOrPastedTextThatStartsWithAByteOrderMarkIsReadWithoutIt)
{
    CGraphView& view = graph(0);
    GraphState(view).m_hideNewCurvesLimit = 10;
    // Without a header line the mark stands directly before the first number, so if it were kept,
    // that field would not read as a number.
    app->settings().freeCurveImport().headerLine = 0;
    QTemporaryDir folder;
    // The literal is split after the mark because a hexadecimal escape takes in every hex digit
    // that follows; joined, the "0" would become part of the last escape.
    const std::string marked = writeFile(folder, "marked.txt",
                                         "\xEF\xBB\xBF"
                                         "0 1\r\n1 2\r\n");
    view.curveClipboard().ImportFreeCurveFiles({marked}, FreeCurveLink{});
    // The streamed text is evaluated only when the check fails, that is, when the list has a first
    // element to read.
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    ASSERT_EQ(GraphState(view).m_curves.freeCurveCount(), 1);
    EXPECT_EQ(GraphState(view).m_curves.freeCurve(0).values, (std::vector<double>{1, 2}));

    // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
    auto* pasted = new QMimeData;
    pasted->setData("text/plain",
                    QByteArray("\xEF\xBB\xBF"
                               "Curvidor plot data\r\nt\tU\r\n0 3\r\n1 4\r\n"));
    QGuiApplication::clipboard()->setMimeData(pasted);
    view.curveClipboard().PasteFromClipboard(false, false);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
    ASSERT_EQ(GraphState(view).m_curves.freeCurveCount(), 2);
    EXPECT_EQ(GraphState(view).m_curves.freeCurve(1).name, "U");
}

// The import's file dialog starts in the home folder while the project has
// no file, then where curve data were last exported or imported.
// The X dataset dialog imports the files it was given itself: a failed file
// is only reported, since the dialog offers its own choice of files, and
// hidden new curves are not (the dialog lists the curves it made).
TEST_F(CurveClipboardTest, TheLinkDialogsImportReportsAFailedFileWithoutOfferingToBrowse)
{
    CGraphView& view = graph(0);
    // A limit of 0 hides every new curve, so the single box expected in each round also proves
    // that no notice about hidden curves was added.
    GraphState(view).m_hideNewCurvesLimit = 0;
    QTemporaryDir folder;
    const std::string good = writeFile(folder, "good.txt", "t\tU\r\n0 1\r\n1 2\r\n");
    const std::string missing = folder.filePath("missing.txt").toStdString();
    for (const int32_t mode : {0, 2}) {
        app->settings().freeCurveImport().linkMode = mode;
        boxes.shown.clear();
        // The result is false as soon as one file fails, although the good file before it is kept.
        EXPECT_FALSE(view.curveClipboard().ImportFreeCurveFiles({good, missing}, FreeCurveLink{})) << mode;
        ASSERT_EQ(boxes.shown.size(), 1u) << mode;
        EXPECT_EQ(boxes.shown[0].text, "File \"" + missing + "\" could not be opened for reading.");
        EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
    }
    // Each of the two rounds imported the good file once.
    EXPECT_EQ(GraphState(view).m_curves.freeCurveCount(), 2);
}

TEST_F(CurveClipboardTest, ImportStartsInTheHomeFolderThenWhereCurveDataWentLast)
{
    QTemporaryDir home;
    // Declared after the temporary folder, so it is destroyed first and the replaced home never
    // points to a deleted folder.
    ScopedHome scopedHome(home.path().toStdString());
    CGraphView& view = graph(0);
    std::vector<std::string> starts;
    view.curveClipboard().setImportDialogRunner([&](CFileDialogEx& dialog) -> std::optional<std::vector<std::string>> {
        starts.push_back(dialog.directory().absolutePath().toStdString());
        // Returning no files means the user cancelled, so this import only reveals its starting
        // folder and imports nothing.
        return std::nullopt;
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ImportFreeCurves));

    setClipboardText("Curvidor plot data\r\nt\tU\r\n0 1\r\n1 2\r\n");
    // Supplies the curve that the export below needs; the folder chosen for that export is where
    // the second import must then start.
    view.curveClipboard().PasteFromClipboard(false, false);
    GraphState(view).m_selectedStroke = freeCurveSelection(view, 0);
    QTemporaryDir folder;
    view.curveClipboard().setSaveFileChooser([&](const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(folder.filePath("curve.txt").toStdString());
    });
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ExportCurve));
    ASSERT_TRUE(frame->ExecuteCommand(cmd::ImportFreeCurves));
    EXPECT_EQ(starts,
              (std::vector<std::string>{QDir(home.path()).absolutePath().toStdString(),
                                        QDir(folder.path()).absolutePath().toStdString()}));
}

// Waiting for a writer, reading for ever or gathering one huge line would each hold up the
// program, so such a file has to end in an ordinary message.
TEST_F(CurveClipboardTest, OutsideFilesWithoutEndAreRefusedAtOnce)
{
    CGraphView& view = graph(0);
    QTemporaryDir folder;
    // Opening a FIFO for reading normally waits until something opens it for writing, which
    // nothing does here.
    TestFifo fifo(folder.filePath("fifo.txt").toStdString());
    ASSERT_TRUE(fifo.made());
    const std::string zero = folder.filePath("zero.txt").toStdString();
    // The link has an ordinary file name, but its target yields bytes without end, so the refusal
    // must rest on what the link leads to.
    std::filesystem::create_symlink("/dev/zero", zero);
    // This file does end, but its second line has 200000 digits and no line break, four times the
    // 50000 characters allowed.
    const std::string endless = writeFile(folder, "endless.txt", "t\tU\n" + std::string(200000, '1'));
    const std::string browse = " Do you want to browse for another data file?";
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {fifo.path(), "File \"" + fifo.path() + "\" could not be opened for reading." + browse},
        {zero, "File \"" + zero + "\" could not be opened for reading." + browse},
        {endless,
         "Data can not be imported, because the file \"" + endless +
             "\" contains a line longer than 50000 characters." + browse},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        // No ends the browsing. The runner below returns the same file each time, so Yes would
        // lead back to the same failure.
        boxes.answers = {platform::answer::No};
        view.curveClipboard().setImportDialogRunner(
            [&](CFileDialogEx&) -> std::optional<std::vector<std::string>> { return std::vector{c.path}; });
        EXPECT_TRUE(fifo.ReturnsWithoutWaiting([&] { frame->ExecuteCommand(cmd::ImportFreeCurves); })) << c.path;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.path;
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(view.curves().freeCurveCount(), 0) << c.path;
    }
}

TEST_F(CurveClipboardTest, ImportPanelKeepsTheHideLimitAndLinesToSkipWithinTheirBounds)
{
    // The complement of 7 is -8: a negative value means that all new curves are hidden, and
    // complementing it again gives back the number to show in the disabled field.
    int32_t limit = ~7; // "Hide all new curves", 7 kept for the other choice
    CFileDialogEx dialog(nullptr, app->settings(), limit);
    auto* hideAll = dialog.findChild<QRadioButton*>("1471");
    auto* hideFrom = dialog.findChild<QRadioButton*>("1470");
    auto* limitEdit = dialog.findChild<QLineEdit*>("1415");
    auto* skipEdit = dialog.findChild<QLineEdit*>("1416");
    ASSERT_TRUE(hideAll && hideFrom && limitEdit && skipEdit);
    EXPECT_TRUE(hideAll->isChecked());
    EXPECT_EQ(limitEdit->text(), "7");
    EXPECT_FALSE(limitEdit->isEnabled());
    hideFrom->click();
    // The dialog writes through the reference it was given, so `limit` changes at once, without
    // the dialog being accepted.
    EXPECT_EQ(limit, 7);

    limitEdit->selectAll();
    QTest::keyClicks(limitEdit, "100001");
    // The limit follows each key: 1, 10, 100 and so on up to 10000. The sixth key would make
    // 100001, which is refused with a message.
    EXPECT_EQ(limit, 10000); // refused at the last digit, the previous limit came back
    EXPECT_FALSE(boxes.shown.empty());
    limitEdit->selectAll();
    QTest::keyClick(limitEdit, Qt::Key_Delete);
    // An emptied field counts as 0, not as the last valid number.
    EXPECT_EQ(limit, 0);

    skipEdit->selectAll();
    QTest::keyClicks(skipEdit, "2,5");
    // The comma ends the number: simply dropping it would have given 25.
    EXPECT_EQ(app->settings().freeCurveImport().skipLines, 2);

    auto* values = dialog.findChild<QLineEdit*>("1414");
    // The field holds a backslash and a "t" as typed; the setting must hold a real tab character
    // followed by the semicolon.
    values->setText("\\t;");
    EXPECT_EQ(FixedTextView(app->settings().delimiters(AppSettings::TextRoad::FreeCurves)[1]), "\t;");
    // The file dialog's own answer comes first: a folder typed as the name
    // is opened, whatever the delimiters; a file is then refused without
    // delimiters.
    boxes.shown.clear();
    values->clear();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    writeFile(folder, "sub/u.txt", "t\tU\n0 1\n");
    dialog.setDirectory(folder.path());
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    // OK as the dialog's button gives it.
    const auto ok = [&dialog] { QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection); };
    name->setText(folder.filePath("sub"));
    ok();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(QDir(dialog.directory()).absolutePath().toStdString(),
              QDir(folder.filePath("sub")).absolutePath().toStdString());
    name->setText(folder.filePath("sub/u.txt"));
    ok();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "At least one delimiter of function values must be specified.");
    // The refusal left the dialog unaccepted, so the caller would get no file from it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(CurveClipboardTest, ImportPanelNamesItsChoicesAsTheUserKnowsThem)
{
    int32_t limit = 0;
    CFileDialogEx dialog(nullptr, app->settings(), limit, true);
    const struct {
        const char* id;
        const char* text;
    } boxesOfThePanel[] = {
        {"1411", "A line with column headers is present"},
        {"1412", "Open the X dataset selection dialog"},
        {"1477", "into curve names"},
        {"1478", "into X dataset name"},
    };
    // The panel's check boxes are found by object name, and the lookup gives null for a name that
    // is absent, hence the fatal check before the text is read.
    for (const auto& box : boxesOfThePanel) {
        auto* check = dialog.findChild<QCheckBox*>(box.id);
        ASSERT_TRUE(check) << box.id;
        EXPECT_EQ(check->text().toStdString(), box.text) << box.id;
    }
}
