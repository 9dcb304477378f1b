// Every path of the running program that makes a curve, an X dataset, a
// formula or a graph, run on the same start: each must leave the same
// defaults (records, look, visibility, names, X dataset membership) and the
// same follow-ups (the open data table and legend as a fresh look shows
// them, the X dataset and free curves dialogs' lists, the project file).
#include "analysis/ui/AnalysisDialog.h"
#include "analysis/ui/SmoothingDialog.h"
#include "app/ProgrammingTools.h"
#include "app/ProjectCommands.h"
#include "app/testing/StartedProgram.h"
#include "app/testing/TestModelFormulas.h"
#include "core/AppSettings.h"
#include "core/FixedText.h"
#include "core/FormulaData.h"
#include "core/SettingsRecords.h"
#include "core/testing/TemporaryFolder.h"
#include "formula/Opcodes.h"
#include "frame/CommandIds.h"
#include "graph/GraphCommands.h"
#include "graph/XDatasetDialogLogic.h"
#include "graph/testing/CurveFormatAnswer.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/CurveFormatDlg.h"
#include "graph/ui/FileDialogEx.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/FreeCurvesDlg.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/Legend.h"
#include "graph/ui/NewFuncNameDlg.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/GraphFormulas.h"
#include "program/ui/ProgramDoc.h"
#include "program/ui/ProgramFrame.h"
#include "program/ui/ProgramView.h"
#include "program/ui/ProgramWindows.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/GridCtrl.h"
#include "tables/ui/GridCtrl3.h"
#include "tables/ui/LinkDialog.h"
#include "tables/ui/XSetDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// The start of every path: graph 0 of time functions with room for new
// curves, the free curve "A1" on the X dataset "depth", its data table
// showing all data and its legend.
class CreationPathsTest : public StartedProgramTest {
public:
    using StartedProgramTest::app;
    using StartedProgramTest::frame;
    using StartedProgramTest::program;

    // Builds the start in a fixed order: the graph must exist before Paste, which activates it,
    // and the curve must exist before the legend and the table are opened on it. The ASSERT checks
    // stop the setup at the first step that fails, so no path runs on half a start.
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone. The wrapper
        // passes the stop on, so the lines below do not use a frame that was never made.
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        // Stands in for the file chooser of the save command. The lambda reads saveAs when it is
        // called, so SavedAndOpened can set the path later; until then the chooser returns an
        // empty optional.
        commands().m_chooseSaveFile = [this](const FileChoice&, QWidget*) { return saveAs; };
        view = Graph(0);
        ASSERT_NE(view, nullptr);
        view->parentWidget()->resize(640, 480);
        // Ten leaves room for the one or two curves a path adds, so they come out plotted. The
        // tests of hidden curves set the limit to 0 instead.
        view->curveSet().SetHideNewCurvesLimit(10);
        // The first column title names the X dataset and the second the curve: this gives "depth"
        // with the values 0, 1, 2 and A1 with 1, 2, 3.
        Paste("depth\tA1\r\n0\t1\r\n1\t2\r\n2\t3\r\n");
        ASSERT_EQ(view->curves().freeCurveCount(), 1);
        ASSERT_TRUE(view->OnCmdMsg(graphCmd::AddLegend));
        ASSERT_NE(OpenAllDataTable(*view), nullptr);
        // The table window was opened last. Commands sent through the frame are meant for this
        // graph, so it is made the active window again before a path starts.
        Activate(*view);
    }

    CProjectCommands& commands() const { return program->projectCommands(); }
    CGraphView* Graph(int number) const { return dynamic_cast<CGraphView*>(frame->GraphView(number)); }
    // Gives null for an empty list, and also when the last view is not a graph view, so callers
    // have to check the result.
    static CGraphView* Last(const std::vector<frame::CView*>& views)
    {
        return views.empty() ? nullptr : dynamic_cast<CGraphView*>(views.back());
    }
    // Relies on the frame adding new views at the end of its list. Call it right after the command
    // that makes the graph.
    CGraphView* NewestGraph() const { return Last(frame->graphs().views()); }

    void Activate(CGraphView& graph)
    {
        // The cast gives null if the graph's parent is not an MDI subwindow, and a null argument
        // would leave no window active at all.
        frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph.parentWidget()));
        Settle();
    }
    // Lets the consequences of a command finish. Call it after opening or closing windows and
    // before reading what they show.
    static void Settle()
    {
        // Handling one event can post another, so a single round may not be enough; five rounds
        // let short chains run out.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // Objects given to deleteLater outside a running event loop are not destroyed by
        // processEvents. Sending the deferred deletes here destroys closed windows, so pointers to
        // them must not be used after this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The name expected of an X dataset whose source offers no title. It is read from the
    // project's copy of the settings on each call, so it follows a project opened in between.
    std::string AxisTitle() const
    {
        const DefaultSettings project = app->settings().Settings(SettingCopy::Project);
        return std::string(FixedTextView(project.axisTitles[0]));
    }

    // Plot data with the column titles and values `rows`, pasted as Edit >
    // Paste does.
    void Paste(const std::string& rows)
    {
        // The heading line is added here, so `rows` holds just the title line and the value lines,
        // with tabs between columns and a CR LF at the end of each line.
        QGuiApplication::clipboard()->setText(QString::fromStdString("Curvidor plot data\r\n" + rows));
        Activate(*view);
        frame->ExecuteCommand(cmd::PasteFreeCurve);
    }

    // Opens the table of `graph` and switches it to show all data. The result is null when the
    // graph has no table window afterwards, and the table, not the graph, may then be the active
    // window.
    tables::CWksView* OpenAllDataTable(CGraphView& graph)
    {
        Activate(graph);
        graph.OnCmdMsg(graphCmd::OpenTableWindow);
        Settle();
        auto* table = dynamic_cast<tables::CWksView*>(graph.tableLink().table());
        if (table) {
            table->ShowAllData();
            Settle();
        }
        return table;
    }
    // The texts of every cell, as the table shows them: a virtual grid asks
    // for the texts of the cells it paints.
    static std::vector<std::string> Texts(tables::CWksView& table)
    {
        // The size is fixed so that the old and the fresh table are compared under the same
        // conditions, and made large so that the cells of these small datasets are within the
        // painted area.
        table.parentWidget()->resize(1200, 800);
        // Painting into an unused picture is enough to make a virtual grid fetch its texts;
        // without it GetItemText could return cells not yet filled.
        table.grab();
        std::vector<std::string> texts;
        for (int row = 0; row < table.grid()->GetRowCount(); ++row)
            for (int col = 0; col < table.grid()->GetColumnCount(); ++col)
                texts.push_back(table.grid()->GetItemText(row, col));
        return texts;
    }
    // Joins stroke, text and color of each row into one string, so that a row with stroke 1, text
    // "A1" and color 255 reads "1 A1 255". A difference in any of the three, or in the row order,
    // shows up in the comparison. A graph without a legend window gives an empty list.
    static std::vector<std::string> LegendTexts(const CGraphView& graph)
    {
        std::vector<std::string> texts;
        if (graph.annotations().legend().window())
            for (const LegendRow& row : graph.annotations().legend().window()->rows())
                texts.push_back(std::to_string(row.stroke) + " " + row.text + " " + std::to_string(row.color));
        return texts;
    }

    // What a formula reads as NF[g] or NFC[g] of the graph.
    double CountFormulasRead(int which, const CGraphView& graph) const
    {
        // The built-in arrays come after the user's own in the same list, hence the index count +
        // which: with 4 user arrays, built-in array 2 is entry 6. An index past the end makes at()
        // throw.
        const UserArrays& arrays = app->workspace().userArrays();
        const formula::ARRAYDATA& array = arrays.arrays.at(static_cast<size_t>(arrays.count + which));
        const int g = graph.windowNumber();
        // A missing array or a graph number outside its first extent gives -1, which no real count
        // equals, so the caller's comparison fails instead of reading outside the data.
        if (!array.data || g < 0 || static_cast<uint32_t>(g) >= array.extents[0])
            return -1;
        return static_cast<const double*>(array.data)[g];
    }

    // The graph's open table and legend show what a table opened afresh and
    // a legend rebuilt show; formulas count its curves as they are.
    void ExpectFollowedUp(CGraphView& graph, const std::string& what)
    {
        // Painting and the event rounds give updates that were put off a chance to run before the
        // counts, the table and the legend are read.
        graph.grab();
        Settle();
        EXPECT_EQ(CountFormulasRead(formula::ArrNF, graph), graph.curves().formulaCount()) << what << ": NF";
        EXPECT_EQ(CountFormulasRead(formula::ArrNFC, graph), graph.curves().freeCurveCount()) << what << ": NFC";
        // A graph without an open table skips this part. That matters for graphs such as a new
        // one, which may have no table window yet.
        if (auto* table = dynamic_cast<tables::CWksView*>(graph.tableLink().table())) {
            // The mode and the texts are copied before the window closes, because `table` may be
            // destroyed by the Settle that follows close().
            const bool allData = table->allData();
            const std::vector<std::string> shown = Texts(*table);
            table->parentWidget()->close();
            Settle();
            // The table opened here stays open after the check, so the graph still has a table
            // window when the caller goes on.
            auto* fresh = OpenAllDataTable(graph);
            ASSERT_NE(fresh, nullptr) << what;
            // OpenAllDataTable switches to all data. If the old table showed plotted data only,
            // the fresh one has to be switched back, or the two lists would differ for a reason
            // that has nothing to do with the path.
            if (!allData)
                fresh->ShowPlottedDataOnly();
            Settle();
            EXPECT_EQ(shown, Texts(*fresh)) << what << ": the data table";
        }
        if (graph.annotations().legend().window()) {
            // The texts are taken before the rebuild, so a legend that missed the change shows up
            // as a difference from the rebuilt one.
            const std::vector<std::string> shown = LegendTexts(graph);
            graph.OnCmdMsg(graphCmd::RebuildLegend);
            graph.grab();
            Settle();
            EXPECT_EQ(shown, LegendTexts(graph)) << what << ": the legend";
        }
    }

    // The X dataset dialog's names of the graph's user X datasets.
    std::vector<std::string> XDatasetDialogNames(CGraphView& graph)
    {
        // The rows follow the order of the graph's X datasets: the callers use a dataset's index
        // as the index into this list and compare the list's size with the count of datasets.
        std::vector<std::string> names;
        Activate(graph);
        RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [&](CXSetDialog& dialog) {
            for (int row = 0; row < dialog.setGrid().GetRowCount(); ++row)
                names.push_back(dialog.setGrid().GetItemText(row, xdatasets::NameCol));
        });
        return names;
    }
    // The free curves dialog's entries of the graph.
    std::vector<std::string> FreeCurvesDialogEntries(CGraphView& graph)
    {
        // Entry e belongs to free curve e. An entry may hold more than the curve's name, so the
        // callers search for the name within it instead of comparing the whole text.
        std::vector<std::string> entries;
        Activate(graph);
        RunModalCommand<CFreeCurvesDlg>(*frame, cmd::FreeCurves, [&](CFreeCurvesDlg& dialog) {
            for (int row = 0; row < dialog.curveList().count(); ++row)
                entries.push_back(dialog.curveList().item(row)->text().toStdString());
        });
        return entries;
    }

    // Saves the project and opens it again; graph `number` as opened.
    CGraphView* SavedAndOpened(int number)
    {
        // Saves under a fixed name in the temporary folder, so a second call replaces the first
        // file. Opening a project replaces the windows, so treat graph pointers and curve
        // references taken earlier, `view` included, as stale; the tests copy what they want to
        // compare.
        Settle();
        // Has to be set before the save command, whose file chooser hands out this value.
        saveAs = folder.path() + "paths.kpf";
        commands().OnSaveProjectAs();
        if (!commands().OpenDocumentFile(*saveAs))
            return nullptr;
        Settle();
        return Graph(number);
    }
    // Graph > Duplicate of the active graph; the copy.
    CGraphView* Duplicated(CGraphView& graph)
    {
        // The command works on the active graph, so the source must be activated first; otherwise
        // a formula or table window opened by the path could be the active one.
        Activate(graph);
        frame->ExecuteCommand(cmd::DuplicateGraph);
        Settle();
        return NewestGraph();
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button)
    {
        // Qt reports in buttons() the state after the event: a press or a drag includes the
        // button, while a release no longer does.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        // Sent directly rather than posted, so the view has handled the event when Send returns
        // and the event can live on the stack.
        QCoreApplication::sendEvent(view, &event);
    }
    // A middle-button band over the middle of the plot: the limits of the
    // zoom it made.
    std::array<double, 4> ZoomIn()
    {
        // Painting brings the plot rectangle up to date with the window's size before the band is
        // placed in it.
        view->grab();
        const PixelRect plot = GraphState(*view).m_plotRect;
        const int w = plot.right - plot.left, h = plot.bottom - plot.top;
        // The band runs from one quarter to three quarters of the plot on both axes. With a plot
        // 400 wide starting at 60, it goes from x = 160 to x = 360, well clear of the plot's
        // edges.
        Send(QEvent::MouseButtonPress, {plot.left + w / 4, plot.top + h / 4}, Qt::MiddleButton);
        Send(QEvent::MouseMove, {plot.left + 3 * w / 4, plot.top + 3 * h / 4}, Qt::MiddleButton);
        Send(QEvent::MouseButtonRelease, {plot.left + 3 * w / 4, plot.top + 3 * h / 4}, Qt::MiddleButton);
        return Limits(*view);
    }
    static std::array<double, 4> Limits(CGraphView& graph)
    {
        // The order is x minimum, x maximum, y minimum, y maximum. Callers compare the arrays
        // exactly, without a tolerance, because an untouched zoom keeps the very same numbers.
        const GraphViewState& s = GraphState(graph);
        return {s.m_xMin, s.m_xMax, s.m_yMin, s.m_yMax};
    }

    // A free-form line drawn with the drawing tool and turned into a free
    // curve under the name proposed.
    void ConvertADrawnLine()
    {
        view->grab();
        frame->ExecuteCommand(cmd::DrawFreeLine);
        // Each point is a move without a button followed by a left click, as a real mouse would
        // give it; the right click after the loop ends the line.
        for (const QPoint at : {QPoint(150, 300), QPoint(250, 150)}) {
            Send(QEvent::MouseMove, at, Qt::NoButton);
            Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
            Send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
        }
        Send(QEvent::MouseButtonPress, QPoint(350, 250), Qt::RightButton);
        Send(QEvent::MouseButtonRelease, QPoint(350, 250), Qt::RightButton);
        // The conversion opens a modal dialog and does not return until it closes. The timer is
        // therefore set first and fires inside the dialog's own event loop. If another window is
        // modal at that moment, the cast gives null and nothing is accepted.
        QTimer::singleShot(0, [] {
            if (auto* dialog = dynamic_cast<CNewFuncNameDlg*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        frame->ExecuteCommand(graphCmd::ConvertToFunctionGraph);
    }
    // The linear fit of the elementary analysis over the curve A1.
    void FitALine()
    {
        // The analysis works on the selected stroke, so A1 has to be selected before the command.
        // StrokeOf turns "free curve 0" into its place among all strokes of the graph.
        view->SelectStroke(view->curves().StrokeOf({CurveKind::FreeCurve, 0}));
        RunModalCommand<CAnalysisDialog>(*frame, cmd::ElementaryAnalysis, [](CAnalysisDialog& dialog) {
            // The signal is sent by hand because it stands for a choice made by the user; the
            // dialog's handler has to run before the step button is clicked.
            emit dialog.typeList()->activated(0);
            dialog.stepButton()->click();
        });
    }
    // Tools > "Create free curves...": one curve on a new X dataset, or on
    // the one X dataset of the graph with `linked`.
    void CreateOneCurve(bool linked)
    {
        // Serves both commands. The dialog is filled and accepted in the callback, while the modal
        // command is still running.
        RunModalCommand<CLinkDialog>(*frame, linked ? graphCmd::CreateLinkedFreeCurves : cmd::CreateFreeCurves,
                                     [](CLinkDialog& dialog) {
                                         dialog.field(1467)->setText("1");
                                         // These fields are filled only while the dialog leaves
                                         // this one enabled, so the same callback fits a new X
                                         // dataset and one that already exists.
                                         if (dialog.field(1196)->isEnabled()) {
                                             dialog.field(1196)->setText("3");
                                             dialog.field(1151)->setText("0");
                                             dialog.field(1152)->setText("2");
                                         }
                                         dialog.accept();
                                     });
    }
    // Edit > Import free curve data of a file without column titles.
    void Import()
    {
        // Must be set before the import runs, or the first line of numbers could be taken for
        // titles. Without titles the curve gets the proposed name A2 and its X dataset the axis
        // title.
        app->settings().freeCurveImport().headerLine = 0;
        const std::string file = folder.write("measured.txt", "0\t5\n1\t6\n2\t7\n");
        // Replaces the file dialog by a function that returns the written file. It captures the
        // path by value, since the view keeps the function after Import has returned.
        view->curveClipboard().setImportDialogRunner(
            [file](CFileDialogEx&) -> std::optional<std::vector<std::string>> { return std::vector{file}; });
        frame->ExecuteCommand(cmd::ImportFreeCurves);
    }

    // Null when no program window is active or when the active document is of another class.
    CProgramDoc* ActiveProgram() const { return dynamic_cast<CProgramDoc*>(frame->activeProgramDocument()); }
    // Graph > Formula with "2*T", applied unless `apply` is false; its
    // window stays open.
    CProgramDoc* NewFormula(int command = graphCmd::Formula, bool apply = true)
    {
        // Opens the formula window, types the text and, if asked, applies it. The formula's window
        // is the active one afterwards, which ChooseIndependentSet and the change of the formula's
        // text build on.
        Activate(*view);
        // Null tells the caller that the command was not handled or that it brought up no program
        // window; nothing has been typed in that case.
        if (!view->OnCmdMsg(command) || !ActiveProgram())
            return nullptr;
        CProgramDoc* formula = ActiveProgram();
        static_cast<CProgramView*>(formula->GetViews().front())->edit().InsertAtCaret("2*T");
        // With `apply` false the text stays unapplied in the editor, so that a later Apply in the
        // programming tools is the formula's first.
        if (apply)
            frame->ExecuteCommand(cmd::ApplyCodeChanges);
        Settle();
        return formula;
    }
    // The formula's "Independent set of values" of the programming tools, applied.
    void ChooseIndependentSet(CProgramDoc& formula)
    {
        // The programming tools serve the active program window, so the formula's window is
        // activated before the tools are used.
        frame->mdiArea().setActiveSubWindow(program->programWindows().frameOf(formula));
        Settle();
        // The command runs only when the tools are missing or hidden; tools already on screen are
        // left as they are. The dialog is fetched after this, as it may not exist before.
        if (!program->programmingTools().dialog() || !program->programmingTools().dialog()->isVisible())
            frame->ExecuteCommand(cmd::ShowProgrammingTools);
        CFormulaToolsDlg* tools = program->programmingTools().dialog();
        // The cast results are used without a check, so both ids must name controls of exactly
        // these kinds.
        dynamic_cast<QRadioButton*>(tools->control(CFormulaToolsDlg::IndependentRadio))->click();
        dynamic_cast<QPushButton*>(tools->control(CFormulaToolsDlg::ApplyButton))->click();
        Settle();
    }

    // Graph 0 of the started program. The frame owns it, and it is stale once SavedAndOpened has
    // opened the project again.
    CGraphView* view = nullptr;
    // Answers message boxes with OK, so that a box raised by a path does not leave the test
    // waiting for a user.
    ScriptedMessageBoxes boxes{platform::answer::Ok};
    TemporaryFolder folder;
    // Empty until SavedAndOpened sets it; the save chooser installed in SetUp returns it as it
    // stands.
    std::optional<std::string> saveAs;
};

// Joins the common start with one row of a path table as the test's parameter. The tests stay the
// same for each row, so a new path needs just a new row.
template <class Row> class PathTableTest : public CreationPathsTest, public ::testing::WithParamInterface<Row> {
};

// GoogleTest builds the test's name from this. Ids must therefore be unique within their table and
// made of letters, digits and underscores.
template <class Row> std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.id;
}

// ---- Free curves.

struct FreeCurvePath {
    const char* id;
    // Makes one free curve; the graph that has it, last among its free curves.
    std::function<CGraphView*(CreationPathsTest&)> make;
    // A path that lets the program propose a name expects "A2", since the start has already taken
    // "A1".
    std::string name;
    // Its X dataset's name; empty for the project's title of the time axis.
    std::string xName;
    // The curve joins the X dataset "depth" of A1.
    bool joinsDepth = false;
    // The path makes a new curve; else it copies one made by paste.
    bool makesNew = true;
    // A new curve made hidden leaves the axes as the user zoomed them.
    bool hiddenKeepsTheZoom = true;
};

// Fields left out at the end of a row keep the defaults of the struct. To set the last flag, as
// Import does, the ones before it must be written out too.
const FreeCurvePath kFreeCurvePaths[] = {
    {"Paste",
     [](CreationPathsTest& t) {
         t.Paste("x\tpasted\r\n0\t4\r\n1\t5\r\n");
         return t.view;
     },
     "pasted", "x"},
    {"PasteOntoAnXDataset",
     [](CreationPathsTest& t) {
         // Three rows, unlike the two of the plain paste, because the curve joins "depth" and must
         // have as many values as that dataset.
         QGuiApplication::clipboard()->setText("Curvidor plot data\r\nx\tpasted\r\n0\t4\r\n1\t5\r\n2\t6\r\n");
         RunModalCommand<CLinkDialog>(*t.frame, cmd::PasteLinkedFreeCurve, [](CLinkDialog& dialog) {
             dialog.columnButton(1)->click();
             dialog.accept();
         });
         return t.view;
     },
     "pasted", "depth", true},
    // The import rescales as the axes ask after any import.
    {"Import",
     [](CreationPathsTest& t) {
         t.Import();
         return t.view;
     },
     "A2", "", false, true, false},
    {"CreateFreeCurves",
     [](CreationPathsTest& t) {
         t.CreateOneCurve(false);
         return t.view;
     },
     "A2", ""},
    {"CreateAndLinkFreeCurves",
     [](CreationPathsTest& t) {
         t.CreateOneCurve(true);
         return t.view;
     },
     "A2", "depth", true},
    {"LineConversion",
     [](CreationPathsTest& t) {
         t.ConvertADrawnLine();
         return t.view;
     },
     "A2", ""},
    {"LinearFitOfTheAnalysis",
     [](CreationPathsTest& t) {
         t.FitALine();
         return t.view;
     },
     "Linear fit: A1", ""},
    {"CutAndPastedBack",
     [](CreationPathsTest& t) {
         // A1 is the only free curve, so after the cut "depth" has no other member. That is why
         // this row expects the name "depth" but not joinsDepth: the pasted curve is alone on its
         // dataset.
         t.view->SelectStroke(t.view->curves().StrokeOf({CurveKind::FreeCurve, 0}));
         t.frame->ExecuteCommand(cmd::CutCurve);
         t.frame->ExecuteCommand(cmd::PasteFreeCurve);
         return t.view;
     },
     "A1", "depth", false, true, false}, // the cut rescales
    {"OpenOfAProject", [](CreationPathsTest& t) { return t.SavedAndOpened(0); }, "A1", "depth", false, false},
    {"DuplicateOfAGraph", [](CreationPathsTest& t) { return t.Duplicated(*t.view); }, "A1", "depth", false, false},
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const FreeCurvePath& path, std::ostream* out)
{
    *out << path.id;
}

using FreeCurvePathTest = PathTableTest<FreeCurvePath>;

TEST_P(FreeCurvePathTest, LeavesTheDefaultsAndTheFollowUpsOfANewCurve)
{
    const FreeCurvePath& path = GetParam();
    CGraphView* graph = path.make(*this);
    ASSERT_NE(graph, nullptr);
    ASSERT_GE(graph->curves().freeCurveCount(), 1);
    // The curve a path makes or copies is taken to be the last one, so e is 1 when it was added
    // next to A1 and 0 when A1 itself was cut or copied.
    const int32_t e = graph->curves().freeCurveCount() - 1;
    const FreeCurve& curve = graph->curves().freeCurve(e);

    EXPECT_EQ(curve.name, path.name);
    EXPECT_TRUE(curve.analysis == AnalysisOptionsTemplate()) << "the analysis record of a new curve";
    EXPECT_TRUE(curve.smoothing == SmoothingOptionsTemplate()) << "the smoothing record of a new curve";
    EXPECT_TRUE(curve.format.IsPlotted());
    const std::vector<int32_t>& shown = graph->curves().shownCurves();
    // Strokes count the formulas first and the free curves after them, so free curve e is stroke
    // formulaCount + e. With one formula, free curve 1 would be stroke 2.
    EXPECT_NE(std::find(shown.begin(), shown.end(), graph->curves().formulaCount() + e), shown.end());

    // The link is used as an index just below, so its range is asserted and not merely expected.
    ASSERT_GE(curve.xLink, 0);
    ASSERT_LT(curve.xLink, graph->curves().xDatasetCount());
    const XDataset& set = graph->curves().xDataset(curve.xLink);
    EXPECT_EQ(set.name, path.xName.empty() ? AxisTitle() : path.xName);
    // Members of an X dataset are stored as numbers with a sign: formula j as j and free curve e
    // as ~e. Free curve 1 is therefore looked up as -2.
    EXPECT_NE(std::find(set.members.begin(), set.members.end(), ~e), set.members.end());
    EXPECT_EQ(set.values.size(), curve.values.size());
    // Copies are left out of both branches, since their dataset keeps what the source had. A new
    // curve either makes A1's dataset a pair or is the sole member of its own, with no common
    // limit of points (-1).
    if (path.makesNew && path.joinsDepth) {
        EXPECT_EQ(set.members.size(), 2u) << "joins the X dataset of A1";
    } else if (path.makesNew) {
        EXPECT_EQ(set.members.size(), 1u);
        EXPECT_EQ(set.maxPoints, -1);
    }

    ASSERT_NO_FATAL_FAILURE(ExpectFollowedUp(*graph, path.id));
    const std::vector<std::string> sets = XDatasetDialogNames(*graph);
    // Guards the index below: the dialog must list at least as many datasets as the curve's link
    // needs.
    ASSERT_GT(sets.size(), static_cast<size_t>(curve.xLink));
    EXPECT_EQ(sets[static_cast<size_t>(curve.xLink)], set.name);
    const std::vector<std::string> entries = FreeCurvesDialogEntries(*graph);
    ASSERT_EQ(entries.size(), static_cast<size_t>(e + 1));
    EXPECT_NE(entries.back().find(curve.name), std::string::npos) << entries.back();

    // The project file keeps it as it is.
    const FreeCurve made = curve;
    // `set` and `curve` refer into the graph that opening the project replaces, so the name and
    // the curve are copied beforehand.
    const std::string setName = set.name;
    const int number = graph->windowNumber();
    CGraphView* opened = SavedAndOpened(number);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->curves().freeCurveCount(), e + 1);
    const FreeCurve& read = opened->curves().freeCurve(e);
    EXPECT_EQ(read.name, made.name);
    EXPECT_EQ(read.values, made.values);
    EXPECT_TRUE(read.analysis == made.analysis);
    EXPECT_TRUE(read.smoothing == made.smoothing);
    EXPECT_TRUE(read.format == made.format);
    // The dataset is compared by name through the link as read, so the check holds even if the
    // datasets were stored in another order.
    EXPECT_EQ(opened->curves().xDataset(read.xLink).name, setName);
}

// Without room for more plotted curves, every path makes its curve hidden;
// a hidden curve gives the axes nothing to fit, and a zoom stays.
TEST_P(FreeCurvePathTest, MakesItsCurveHiddenWithoutRoom)
{
    const FreeCurvePath& path = GetParam();
    if (!path.makesNew)
        GTEST_SKIP() << "a copy keeps the look of what it copies";
    // The limit must be in place before the path runs, because the choice between plotted and
    // hidden falls when the curve is made.
    view->curveSet().SetHideNewCurvesLimit(0);
    // Taken before the path runs. The zoom differs from the fitted limits, so a path that rescales
    // would change these four numbers.
    const std::array<double, 4> zoom = ZoomIn();
    CGraphView* graph = path.make(*this);
    ASSERT_NE(graph, nullptr);
    const int32_t e = graph->curves().freeCurveCount() - 1;
    ASSERT_GE(e, 0);
    EXPECT_FALSE(graph->curves().freeCurve(e).format.IsPlotted());
    const std::vector<int32_t>& shown = graph->curves().shownCurves();
    // The hidden curve must be missing from the list of shown strokes as well; its own flag alone
    // would not show that the list was kept in step.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), graph->curves().formulaCount() + e), shown.end());
    if (path.hiddenKeepsTheZoom) {
        EXPECT_EQ(Limits(*graph), zoom);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectFollowedUp(*graph, path.id));
}

INSTANTIATE_TEST_SUITE_P(Paths, FreeCurvePathTest, ::testing::ValuesIn(kFreeCurvePaths), RowName<FreeCurvePath>);

// ---- X datasets.

struct XDatasetPath {
    const char* id;
    // Makes one X dataset; the graph that has it, last among its sets.
    std::function<CGraphView*(CreationPathsTest&)> make;
    // Its name; empty for the project's title of the time axis.
    std::string name;
};

// Rows with an empty name expect the title of the time axis. The last two rows add no dataset:
// there the last one is "depth" itself, as read back or copied.
const XDatasetPath kXDatasetPaths[] = {
    {"Paste",
     [](CreationPathsTest& t) {
         t.Paste("x\tpasted\r\n0\t4\r\n1\t5\r\n");
         return t.view;
     },
     "x"},
    {"Import",
     [](CreationPathsTest& t) {
         t.Import();
         return t.view;
     },
     ""},
    {"CreateFreeCurves",
     [](CreationPathsTest& t) {
         t.CreateOneCurve(false);
         return t.view;
     },
     ""},
    {"LineConversion",
     [](CreationPathsTest& t) {
         t.ConvertADrawnLine();
         return t.view;
     },
     ""},
    {"LinearFitOfTheAnalysis",
     [](CreationPathsTest& t) {
         t.FitALine();
         return t.view;
     },
     ""},
    {"IndependentSetOfAFormula",
     [](CreationPathsTest& t) {
         // If no formula could be made, the path adds no dataset, and the test's check of the last
         // dataset's name reports it.
         if (CProgramDoc* formula = t.NewFormula())
             t.ChooseIndependentSet(*formula);
         return t.view;
     },
     ""},
    {"IndependentSetOfANewFormulaAtItsFirstApply",
     [](CreationPathsTest& t) {
         // The formula is typed but not applied, so the tools' Apply both creates its values and
         // gives it the independent set in one step.
         if (CProgramDoc* formula = t.NewFormula(graphCmd::Formula, false))
             t.ChooseIndependentSet(*formula);
         return t.view;
     },
     ""},
    {"UnlinkedInTheXDatasetDialog",
     [](CreationPathsTest& t) {
         // A second curve, A2, first joins "depth". Unlinking it then gives it a dataset of its
         // own that keeps the name, so the graph ends with two datasets called "depth".
         t.CreateOneCurve(true);
         RunModalCommand<CXSetDialog>(*t.frame, graphCmd::XDatasets, [](CXSetDialog& dialog) {
             // Row 0 is A1 and row 1 the curve just added. Unlinking row 1 leaves A1 on dataset 0,
             // which the test requires to stay unchanged.
             dialog.curveGrid().SelectRow(1);
             dialog.OnUnlinkCurves();
         });
         return t.view;
     },
     "depth"},
    {"OpenOfAProject", [](CreationPathsTest& t) { return t.SavedAndOpened(0); }, "depth"},
    {"DuplicateOfAGraph", [](CreationPathsTest& t) { return t.Duplicated(*t.view); }, "depth"},
};

void PrintTo(const XDatasetPath& path, std::ostream* out)
{
    *out << path.id;
}

using XDatasetPathTest = PathTableTest<XDatasetPath>;

TEST_P(XDatasetPathTest, NamesTheSetAndShowsItWhereverSetsAreListed)
{
    const XDatasetPath& path = GetParam();
    // A copy, not a reference: adding datasets may move the stored ones, and opening a project
    // replaces the graph.
    const XDataset depth = view->curves().xDataset(0);
    CGraphView* graph = path.make(*this);
    ASSERT_NE(graph, nullptr);
    ASSERT_GE(graph->curves().xDatasetCount(), 1);
    EXPECT_EQ(graph->curves().xDataset(0).name, depth.name) << "the set of A1 stays as it was";
    EXPECT_EQ(graph->curves().xDataset(0).values, depth.values);
    const int32_t k = graph->curves().xDatasetCount() - 1;
    const XDataset& set = graph->curves().xDataset(k);
    const std::string name = path.name.empty() ? AxisTitle() : path.name;
    EXPECT_EQ(set.name, name);
    // One member means that the dataset belongs to the new curve alone, whether that is a formula
    // or a free curve.
    EXPECT_EQ(set.members.size(), 1u);
    EXPECT_EQ(set.maxPoints, -1);

    ASSERT_NO_FATAL_FAILURE(ExpectFollowedUp(*graph, path.id));
    const std::vector<std::string> names = XDatasetDialogNames(*graph);
    // The dialog must list each dataset exactly once: k + 1 rows for the indexes 0 to k.
    ASSERT_EQ(names.size(), static_cast<size_t>(k + 1));
    EXPECT_EQ(names.back(), name);

    CGraphView* opened = SavedAndOpened(graph->windowNumber());
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->curves().xDatasetCount(), k + 1);
    EXPECT_EQ(opened->curves().xDataset(k).name, name);
}

INSTANTIATE_TEST_SUITE_P(Paths, XDatasetPathTest, ::testing::ValuesIn(kXDatasetPaths), RowName<XDatasetPath>);

// ---- Changes of a curve.

// A change of free curve "noisy" (1) or of formula F1 (0) of the graph.
struct ChangePath {
    const char* id;
    CurveKind kind;
    // The stroke is worked out right before the call, when the formula already exists. Changes
    // that reach their curve through a dialog's row or the active window ignore it.
    std::function<void(CreationPathsTest&, int32_t stroke)> change;
    // The change took place.
    std::function<bool(const CurveSet&)> done;
};

void PrintTo(const ChangePath& path, std::ostream* out)
{
    *out << path.id;
}

const ChangePath kChangePaths[] = {
    {"SmoothingOfAFreeCurve", CurveKind::FreeCurve,
     [](CreationPathsTest& t, int32_t stroke) {
         // The start of this test leaves the formula's window active, so the graph has to be
         // activated before a command that works on its selected curve.
         t.Activate(*t.view);
         t.view->SelectStroke(stroke);
         RunModalCommand<CSmoothingDialog>(*t.frame, cmd::Smoothing, [](CSmoothingDialog& dialog) {
             // Setting the index from code does not send activated, which stands for a user's
             // choice, so the next line sends it by hand to make the dialog take the setting.
             dialog.cyclesList()->setCurrentIndex(3);
             emit dialog.cyclesList()->activated(3);
             dialog.stepButton()->click();
         });
     },
     [](const CurveSet& curves) { return curves.freeCurve(1).values[1] != 6; }},
    {"FreeCurveRenamedInItsFormat", CurveKind::FreeCurve,
     [](CreationPathsTest& t, int32_t stroke) {
         // Prepared before Format is called, because Format does not return until its dialog has
         // been closed.
         RenameInNextCurveFormatDialog("renamed");
         t.view->formats().Format(stroke);
     },
     [](const CurveSet& curves) { return curves.freeCurve(1).name == "renamed"; }},
    {"FreeCurveHiddenInTheFreeCurvesDialog", CurveKind::FreeCurve,
     [](CreationPathsTest& t, int32_t) {
         t.Activate(*t.view);
         RunModalCommand<CFreeCurvesDlg>(*t.frame, cmd::FreeCurves, [](CFreeCurvesDlg& dialog) {
             // Row 1 is "noisy"; row 0 is A1. The hide button works on the current row, so the row
             // is set first.
             dialog.curveList().setCurrentRow(1);
             dialog.button(CFreeCurvesDlg::kHideId).click();
         });
     },
     [](const CurveSet& curves) { return !curves.freeCurve(1).format.IsPlotted(); }},
    {"FormulaTextApplied", CurveKind::Formula,
     [](CreationPathsTest& t, int32_t) {
         CProgramDoc* formula = t.ActiveProgram();
         // A failed ASSERT in here returns from this lambda only. The test then stops at its own
         // check that the change took place.
         ASSERT_NE(formula, nullptr);
         auto& edit = static_cast<CProgramView*>(formula->GetViews().front())->edit();
         // The whole text is selected first so that "3*T" takes the place of "2*T". The check is
         // that the last value is three times the last argument, such as 6 at an argument of 2.
         edit.selectAll();
         edit.InsertAtCaret("3*T");
         t.frame->ExecuteCommand(cmd::ApplyCodeChanges);
     },
     [](const CurveSet& curves) { return curves.formula(0).y.back() == 3 * curves.formula(0).x.back(); }},
    {"FormulaRenamedInItsFormat", CurveKind::Formula,
     [](CreationPathsTest& t, int32_t stroke) {
         RenameInNextCurveFormatDialog("renamed");
         t.view->formats().Format(stroke);
     },
     [](const CurveSet& curves) { return curves.formula(0).eqData.name == "renamed"; }},
    {"FormulaPointsChangedInTheTools", CurveKind::Formula,
     [](CreationPathsTest& t, int32_t) {
         t.frame->ExecuteCommand(cmd::ShowProgrammingTools);
         CFormulaToolsDlg* tools = t.program->programmingTools().dialog();
         ASSERT_NE(tools, nullptr);
         auto* points = dynamic_cast<QLineEdit*>(tools->control(CFormulaToolsDlg::AxisPointsEdit));
         points->setText("11");
         // QLineEdit::setText clears the modified flag, so it is set again by hand to look like
         // typing.
         points->setModified(true);
         // setText does not send the signals of a user's edit either. The handler is called
         // directly, before Apply, so that the tools take notice of the new count.
         tools->OnFieldEdited(CFormulaToolsDlg::AxisPointsEdit);
         dynamic_cast<QPushButton*>(tools->control(CFormulaToolsDlg::ApplyButton))->click();
     },
     [](const CurveSet& curves) { return curves.formula(0).y.size() == 11; }},
};

using ChangePathTest = PathTableTest<ChangePath>;

// After any change of a curve the windows that show it show what they show
// when opened afresh, and the project file keeps the curve as it is.
TEST_P(ChangePathTest, IsFollowedWhereverTheCurveIsShown)
{
    const ChangePath& path = GetParam();
    // Eight values that jump between 4 and 6 give the smoothing something to change: the check of
    // that path is that the second value is no longer 6.
    Paste("t\tnoisy\r\n0\t4\r\n1\t6\r\n2\t4\r\n3\t6\r\n4\t4\r\n5\t6\r\n6\t4\r\n7\t6\r\n");
    ASSERT_EQ(view->curves().freeCurveCount(), 2);
    ASSERT_NE(NewFormula(), nullptr);
    // Index 0 is the formula made above and index 1 is "noisy", since A1 is free curve 0.
    const CurveRef curve{path.kind, path.kind == CurveKind::Formula ? 0 : 1};
    path.change(*this, view->curves().StrokeOf(curve));
    Settle();
    // Makes sure that the change really happened. Otherwise the comparisons below would pass on a
    // curve that was never changed.
    ASSERT_TRUE(path.done(view->curves()));

    ASSERT_NO_FATAL_FAILURE(ExpectFollowedUp(*view, path.id));
    const std::vector<std::string> entries = FreeCurvesDialogEntries(*view);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[1].find(view->curves().freeCurve(1).name), std::string::npos) << entries[1];

    // Both curves are copied and compared after reopening, not just the changed one, so a change
    // that spoils the other curve in the file is noticed too.
    const FreeCurve freeCurve = view->curves().freeCurve(1);
    const FormulaCurve formula = view->curves().formula(0);
    CGraphView* opened = SavedAndOpened(0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->curves().freeCurve(1).name, freeCurve.name);
    EXPECT_EQ(opened->curves().freeCurve(1).values, freeCurve.values);
    EXPECT_TRUE(opened->curves().freeCurve(1).format == freeCurve.format);
    EXPECT_EQ(opened->curves().formula(0).eqData.name, formula.eqData.name);
    EXPECT_EQ(opened->curves().formula(0).y, formula.y);
    EXPECT_TRUE(opened->curves().formula(0).format == formula.format);
}

INSTANTIATE_TEST_SUITE_P(Paths, ChangePathTest, ::testing::ValuesIn(kChangePaths), RowName<ChangePath>);

// ---- A formula leaving the X dataset it shares.

// A new graph with formulas F1 and F2 on the X dataset "grid" {0, 1, 2},
// whose curves show at most 50 points each, F3 alone on "other", and the
// windows of F2 and F1 open, F1's active with its programming tools.
class SharedXDatasetTest : public CreationPathsTest {
public:
    void SetUp() override
    {
        // The common start is kept, and the formulas go into a second graph so that A1 and "depth"
        // do not mix with them.
        ASSERT_NO_FATAL_FAILURE(CreationPathsTest::SetUp());
        frame->ExecuteCommand(cmd::NewTimeGraph);
        shared = NewestGraph();
        ASSERT_NE(shared, nullptr);
        GraphViewState& s = GraphState(*shared);
        // The member lists start empty; the formulas enter themselves as they are appended, which
        // is checked further down. The last value is the common limit of points, 50 here and none
        // (-1) for "other".
        s.m_curves.AddXDataset({{0, 1, 2}, {}, -1, -1, "grid", 50});
        s.m_curves.AddXDataset({{5, 6}, {}, -1, -1, "other", -1});
        for (const auto& [name, set] : {std::pair{"F1", 0}, std::pair{"F2", 0}, std::pair{"F3", 1}}) {
            FormulaCurve formula = TestFormula(*shared, name, "2*T");
            // A formula stores its link as the complement of the dataset's index: ~0 = -1 for
            // "grid" and ~1 = -2 for "other".
            formula.xLink = ~set;
            formula.eqData.modelLink = ~set;
            // The sign tells what is in use. A positive count means the formula's own grid over
            // the axis, as in a new formula; the negative one keeps the count in reserve while the
            // dataset supplies the arguments.
            formula.eqData.ownPointCount = -kNewFormulaPoints;
            // The size is converted to a signed number before it is negated, as negating the
            // unsigned size would wrap around. "grid" gives -3 and "other" gives -2; a positive
            // number would mean an independent set of the formula's own.
            formula.eqData.xDatasetLink = -static_cast<int32_t>(s.m_curves.xDataset(set).values.size());
            // The curves on "grid" carry the same limit as their dataset, and F3 keeps the one it
            // came with.
            formula.format.maxPoints = set == 0 ? 50 : formula.format.maxPoints;
            shared->formulas().AppendFormula(std::move(formula), true);
        }
        shared->formulas().RecompileFormulas();
        // Formulas appear in the member list under their plain index, so F1 and F2 are 0 and 1.
        // The paths below rely on this order.
        ASSERT_EQ(shared->curves().xDataset(0).members, (std::vector<int32_t>{0, 1}));
        // The window opened last is the active one. F2 goes first so that the programming tools
        // shown afterwards work on F1.
        second = OpenFormula(1);
        first = OpenFormula(0);
        ASSERT_TRUE(second && first);
        frame->ExecuteCommand(cmd::ShowProgrammingTools);
        Settle();
        ASSERT_NE(tools(), nullptr);
    }
    CProgramDoc* OpenFormula(int32_t j)
    {
        Activate(*shared);
        // The formula to open is chosen by the selected stroke, so the selection has to come
        // before OpenProgramWindow.
        shared->SelectStroke(shared->curves().StrokeOf({CurveKind::Formula, j}));
        CProgramDoc* document = program->programWindows().OpenProgramWindow(-1, shared);
        Settle();
        return document;
    }
    CFormulaToolsDlg* tools() const { return program->programmingTools().dialog(); }
    // Gives null if the control is of another class; the callers use the result directly, so the
    // id and the widget type must match.
    template <class Widget> Widget* control(int id) const { return dynamic_cast<Widget*>(tools()->control(id)); }
    // Works on the formula of the active program window, which is F1 after SetUp. Apply is needed
    // because the click on the radio button only makes the choice.
    void ApplyInTheTools(int radio)
    {
        control<QRadioButton>(radio)->click();
        control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
        Settle();
    }

    CGraphView* shared = nullptr;
    CProgramDoc* first = nullptr;
    // The document of F2, whose window stays open in the background; it is there to show that a
    // member left behind is updated too.
    CProgramDoc* second = nullptr;
};

struct LeavingPath {
    const char* id;
    // Must take F1 off "grid" without touching F2 directly, so that what happens to F2 is purely a
    // consequence.
    std::function<void(SharedXDatasetTest&)> leave;
};

void PrintTo(const LeavingPath& path, std::ostream* out)
{
    *out << path.id;
}

const LeavingPath kLeavingPaths[] = {
    {"UnlinkInTheXDatasetDialog",
     [](SharedXDatasetTest& t) {
         t.Activate(*t.shared);
         RunModalCommand<CXSetDialog>(*t.frame, graphCmd::XDatasets, [](CXSetDialog& dialog) {
             dialog.setGrid().SelectRow(0);
             // Selecting a row from code is followed by a direct call of the handler, so that the
             // grid of curves belongs to dataset 0 before its row 0, F1, is selected.
             dialog.OnSetSelChanged(0);
             dialog.curveGrid().SelectRow(0);
             dialog.OnUnlinkCurves();
         });
     }},
    {"UnlinkThisCurveInTheCurveFormatDialog",
     [](SharedXDatasetTest& t) {
         // As with the naming dialog, the timer is set before the call that blocks, and fires once
         // the format dialog is the modal window.
         QTimer::singleShot(0, [] {
             if (auto* dialog = dynamic_cast<CCurveFormatDlg*>(QApplication::activeModalWidget())) {
                 dialog->unlinkThisBox().click();
                 dialog->okButton().click();
             }
         });
         t.shared->formats().Format(t.shared->curves().StrokeOf({CurveKind::Formula, 0}));
     }},
    {"AxisRangeInTheEditor", [](SharedXDatasetTest& t) { t.ApplyInTheTools(CFormulaToolsDlg::AxisRadio); }},
    {"IndependentSetInTheEditor", [](SharedXDatasetTest& t) { t.ApplyInTheTools(CFormulaToolsDlg::IndependentRadio); }},
    {"AnotherXDatasetInTheEditor",
     [](SharedXDatasetTest& t) {
         auto* combo = t.control<QComboBox>(CFormulaToolsDlg::DatasetCombo);
         // The list must hold exactly "grid" and "other"; only then does index 1 mean "other".
         ASSERT_EQ(combo->count(), 2);
         combo->setCurrentIndex(1);
         emit combo->activated(1);
         t.control<QPushButton>(CFormulaToolsDlg::ApplyButton)->click();
         CreationPathsTest::Settle();
     }},
};

class LeavingPathTest : public SharedXDatasetTest, public ::testing::WithParamInterface<LeavingPath> { };

// However F1 leaves, F2 is left alone on "grid" as an X dataset of its own
// (its own independent set, no common largest number of points), and its
// open window holds what the graph holds.
TEST_P(LeavingPathTest, LeavesTheOtherMemberWithASetOfItsOwn)
{
    GetParam().leave(*this);
    const CurveSet& curves = shared->curves();
    // Some ways of leaving give F1 a new dataset and others do not, so the count is checked only
    // from below. "grid" must stay at index 0 either way.
    ASSERT_GE(curves.xDatasetCount(), 1);
    EXPECT_EQ(curves.xDataset(0).name, "grid");
    ASSERT_EQ(curves.xDataset(0).members, std::vector<int32_t>{1}) << "F1 left";
    // The limit of 50 was shared by two curves. With one member left there is nothing to share,
    // and the dataset goes back to -1.
    EXPECT_EQ(curves.xDataset(0).maxPoints, -1);
    const FormulaCurve& f2 = curves.formula(1);
    EXPECT_EQ(f2.xLink, ~0);
    EXPECT_LE(f2.eqData.ownPointCount, 0);
    // The stored number changes sign, from -3 for a shared dataset to 3 for a set of its own; its
    // size stays that of "grid".
    EXPECT_EQ(f2.eqData.xDatasetLink, 3) << "its own independent set of the values of grid";
    // The open window holds its own copy of the record. If it kept the old one, the window would
    // show F2 as still sharing its dataset.
    EXPECT_EQ(second->argumentRecord().xDatasetLink, f2.eqData.xDatasetLink) << "its window follows";
    EXPECT_EQ(second->argumentRecord().ownPointCount, f2.eqData.ownPointCount);
    // 2*T at 0, 1 and 2: F2 must still be computed on the values of "grid".
    EXPECT_EQ(f2.y, (std::vector<double>{0, 2, 4}));
    ASSERT_NO_FATAL_FAILURE(ExpectFollowedUp(*shared, GetParam().id));
}

INSTANTIATE_TEST_SUITE_P(Paths, LeavingPathTest, ::testing::ValuesIn(kLeavingPaths), RowName<LeavingPath>);

// ---- Formulas.

struct FormulaPath {
    const char* id;
    // Makes one formula; the graph that has it, last among its formulas.
    std::function<CGraphView*(CreationPathsTest&)> make;
    std::string name;
};

void PrintTo(const FormulaPath& path, std::ostream* out)
{
    *out << path.id;
}

// The test first gives a free curve the name "F1", so the first formula is F2 here, and the pasted
// copy of it is F3.
const FormulaPath kFormulaPaths[] = {
    {"GraphFormulaCommand",
     [](CreationPathsTest& t) {
         t.NewFormula();
         return t.view;
     },
     "F2"},
    {"CreateAFormulaOfTheTable",
     [](CreationPathsTest& t) {
         t.NewFormula(graphCmd::CreateFormula);
         return t.view;
     },
     "F2"},
    {"PasteFormula",
     [](CreationPathsTest& t) {
         t.NewFormula();
         // Making the formula left its window active, while both selecting and copying are meant
         // for the graph.
         t.Activate(*t.view);
         t.view->SelectStroke(t.view->curves().StrokeOf({CurveKind::Formula, 0}));
         t.view->OnCmdMsg(graphCmd::CopyFormula);
         t.frame->ExecuteCommand(cmd::PasteFormula);
         return t.view;
     },
     "F3"},
    {"OpenOfAProject",
     [](CreationPathsTest& t) {
         t.NewFormula();
         return t.SavedAndOpened(0);
     },
     "F2"},
    {"DuplicateOfAGraph",
     [](CreationPathsTest& t) {
         t.NewFormula();
         return t.Duplicated(*t.view);
     },
     "F2"},
};

using FormulaPathTest = PathTableTest<FormulaPath>;

TEST_P(FormulaPathTest, LeavesTheDefaultsAndTheFollowUpsOfANewFormula)
{
    // "F1" is taken by a free curve: formulas are numbered past it.
    Paste("x\tF1\r\n0\t1\r\n1\t2\r\n");
    // The project's defaults of new program windows, other than the built-in ones.
    DefaultSettings project = app->settings().Settings(SettingCopy::Project);
    // A value other than the built-in one tells the two sources apart: a path that took the
    // built-in settings would fail the font size checks below.
    project.importOptions.fontSize = 17;
    app->settings().SetSettings(SettingCopy::Project, project);
    // Despite its name, this field holds the settings of program windows. A copy is kept, since
    // opening a project may change the settings.
    const PRGVIEWDATA windows = project.importOptions;
    const FormulaPath& path = GetParam();
    CGraphView* graph = path.make(*this);
    ASSERT_NE(graph, nullptr);
    ASSERT_GE(graph->curves().formulaCount(), 1);
    const int32_t j = graph->curves().formulaCount() - 1;
    const FormulaCurve& formula = graph->curves().formula(j);

    EXPECT_EQ(formula.eqData.name, path.name);
    EXPECT_TRUE(formula.analysis == AnalysisOptionsTemplate()) << "the analysis record of a new curve";
    EXPECT_TRUE(formula.format.IsPlotted());
    const std::vector<int32_t>& shown = graph->curves().shownCurves();
    // Formulas come first among the strokes, so formula j is simply stroke j.
    EXPECT_NE(std::find(shown.begin(), shown.end(), j), shown.end());
    EXPECT_EQ(formula.eqData.ownPointCount, kNewFormulaPoints) << "its own grid over the X axis";
    EXPECT_EQ(formula.eqData.xDatasetLink, kNewFormulaPoints) << "an independent set in reserve";
    // The expected link is worked out by the program's own function from the graph's present
    // counts, here two free curves and two X datasets, instead of being written down as a fixed
    // number.
    const program::FormulaLinks links =
        program::NewFormulaLinks({false, 0}, graph->curves().freeCurveCount(), graph->curves().xDatasetCount());
    EXPECT_EQ(formula.eqData.modelLink, links.word) << "the set offered first for its argument values";
    // The record points back at its own graph and index. A duplicated graph has another window
    // number, so its formulas must not keep that of the source.
    EXPECT_EQ(formula.viewData.graph, graph->windowNumber());
    EXPECT_EQ(formula.viewData.formula, j);
    EXPECT_EQ(formula.viewData.subroutine, -1);
    EXPECT_EQ(formula.viewData.fontSize, windows.fontSize) << "the editor settings of new program windows";
    EXPECT_EQ(formula.viewData.statusBar, windows.statusBar);
    EXPECT_EQ(formula.viewData.rememberPlacement, windows.rememberPlacement);
    // Its editor window shows them.
    Activate(*graph);
    // The command opens the window of the selected formula, so without the selection the font size
    // below could be read from another window.
    graph->SelectStroke(graph->curves().StrokeOf({CurveKind::Formula, j}));
    ASSERT_TRUE(graph->OnCmdMsg(graphCmd::Formula));
    ASSERT_NE(ActiveProgram(), nullptr);
    EXPECT_EQ(ActiveProgram()->fontSize(), windows.fontSize);

    ASSERT_NO_FATAL_FAILURE(ExpectFollowedUp(*graph, path.id));

    // `formula` refers into the graph and would be stale after reopening.
    const FormulaCurve made = formula;
    CGraphView* opened = SavedAndOpened(graph->windowNumber());
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->curves().formulaCount(), j + 1);
    const FormulaCurve& read = opened->curves().formula(j);
    EXPECT_EQ(read.eqData.name, made.eqData.name);
    EXPECT_EQ(read.text, made.text);
    EXPECT_TRUE(read.analysis == made.analysis);
    EXPECT_TRUE(read.format == made.format);
    EXPECT_EQ(read.y, made.y);
}

INSTANTIATE_TEST_SUITE_P(Paths, FormulaPathTest, ::testing::ValuesIn(kFormulaPaths), RowName<FormulaPath>);

// A pasted formula that the hide limit hides leaves the axes as the user
// zoomed them; a shown one is fitted to as any new curve.
TEST_F(CreationPathsTest, AHiddenPastedFormulaKeepsTheZoom)
{
    ASSERT_NE(NewFormula(), nullptr);
    Activate(*view);
    view->SelectStroke(view->curves().StrokeOf({CurveKind::Formula, 0}));
    view->OnCmdMsg(graphCmd::CopyFormula);
    // The hidden case runs first. Both rounds paste the same copied formula, so the limit is what
    // makes the difference.
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        view->curveSet().SetHideNewCurvesLimit(hidden ? 0 : 10);
        const std::array<double, 4> zoom = ZoomIn();
        // The count before the paste is the index of the formula about to be added.
        const int32_t j = view->curves().formulaCount();
        frame->ExecuteCommand(cmd::PasteFormula);
        ASSERT_EQ(view->curves().formulaCount(), j + 1);
        EXPECT_EQ(view->curves().formula(j).format.IsPlotted(), !hidden);
        // Checked both ways: a hidden formula must leave the limits exactly equal, and a shown one
        // must change them.
        EXPECT_EQ(Limits(*view) == zoom, hidden);
        ASSERT_NO_FATAL_FAILURE(ExpectFollowedUp(*view, "pasted formula"));
    }
}

// ---- Graphs.

struct GraphPath {
    const char* id;
    // Makes one graph window.
    std::function<CGraphView*(CreationPathsTest&)> make;
    // A new graph takes the project's settings; a copy those of its source.
    bool copy = false;
};

void PrintTo(const GraphPath& path, std::ostream* out)
{
    *out << path.id;
}

const GraphPath kGraphPaths[] = {
    {"NewTimeGraph",
     [](CreationPathsTest& t) {
         t.frame->ExecuteCommand(cmd::NewTimeGraph);
         return t.NewestGraph();
     }},
    {"NewCoordinateGraph",
     [](CreationPathsTest& t) {
         t.frame->ExecuteCommand(cmd::NewCoordinateGraph);
         return t.NewestGraph();
     }},
    {"DuplicateOfAGraph", [](CreationPathsTest& t) { return t.Duplicated(*t.view); }, true},
    {"OpenOfAProject", [](CreationPathsTest& t) { return t.SavedAndOpened(0); }, true},
};

using GraphPathTest = PathTableTest<GraphPath>;

TEST_P(GraphPathTest, LeavesTheDefaultsOfANewGraphAndIsListedWhereverGraphsAre)
{
    const GraphPath& path = GetParam();
    // The whole state is copied before the path runs, because opening a project replaces the graph
    // it is read from.
    const GraphViewState source = GraphState(*view);
    CGraphView* graph = path.make(*this);
    ASSERT_NE(graph, nullptr);
    const GraphViewState& s = GraphState(*graph);

    // The settings the analysis dialogs keep per graph, and the records of
    // the model function slots.
    EXPECT_EQ(s.m_analysisType, 0);
    EXPECT_EQ(s.m_analysisSameRange, 0);
    EXPECT_EQ(s.m_analysisCloseWhenDone, 1);
    EXPECT_EQ(s.m_smoothingMethod, 0);
    EXPECT_EQ(s.m_smoothingSameRange, 0);
    EXPECT_EQ(s.m_smoothingCloseWhenDone, 0);
    // Goes through each slot rather than a sample. ASSERT stops at the first wrong one, whose
    // number is printed, instead of repeating the failure for the rest.
    for (int32_t f = 0; f < CurveSet::kMaxCurves; ++f) {
        ASSERT_TRUE(s.m_curves.modelFunction(f).analysis == AnalysisOptionsTemplate()) << f;
        ASSERT_TRUE(s.m_curves.modelFunction(f).smoothing == SmoothingOptionsTemplate()) << f;
    }
    EXPECT_TRUE(s.m_defaultFormulaFormat == source.m_defaultFormulaFormat);
    EXPECT_TRUE(s.m_defaultModelFormat == source.m_defaultModelFormat);
    const DefaultSettings project = app->settings().Settings(SettingCopy::Project);
    // SetUp set the source's limit to 10, so a copy must show 10, while a new graph takes the
    // project's value, kept in the third curve option.
    EXPECT_EQ(s.m_hideNewCurvesLimit, path.copy ? source.m_hideNewCurvesLimit : project.curveIdOptions[2]);

    // Its name is its own, and every list of graphs shows it.
    for (frame::CView* other : frame->graphs().views())
        if (other != graph) {
            // Compared with each other graph in turn, so a duplicate that kept its source's title
            // fails here.
            EXPECT_NE(dynamic_cast<CGraphView*>(other)->title(), graph->title());
        }
    std::vector<std::string> listed;
    Activate(*graph);
    // The dialog is opened from the graph under test, but its grid of graphs is searched as a
    // whole; the title may stand in any row.
    RunModalCommand<CXSetDialog>(*frame, graphCmd::XDatasets, [&](CXSetDialog& dialog) {
        for (int row = 0; row < dialog.graphGrid().GetRowCount(); ++row)
            listed.push_back(dialog.graphGrid().GetItemText(row, 1));
    });
    EXPECT_NE(std::find(listed.begin(), listed.end(), graph->title()), listed.end());
    // Opened while the graph is active, the dialog must start on that graph and not on the one
    // used before.
    RunModalCommand<CFreeCurvesDlg>(*frame, cmd::FreeCurves,
                                    [&](CFreeCurvesDlg& dialog) { EXPECT_EQ(dialog.chosenGraph(), graph); });

    // The project file keeps it as it is.
    const std::string title = graph->title();
    // Number, title and kind are read now, as `graph` can no longer be used once the project is
    // opened again.
    const int number = graph->windowNumber();
    const bool timeGraph = graph->isTimeGraph();
    CGraphView* opened = SavedAndOpened(number);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->title(), title);
    EXPECT_EQ(opened->isTimeGraph(), timeGraph);
    // A sample of the state checked above is enough to show that the dialog settings and model
    // function records came back from the file.
    EXPECT_EQ(GraphState(*opened).m_analysisCloseWhenDone, 1);
    EXPECT_TRUE(GraphState(*opened).m_curves.modelFunction(0).analysis == AnalysisOptionsTemplate());
}

INSTANTIATE_TEST_SUITE_P(Paths, GraphPathTest, ::testing::ValuesIn(kGraphPaths), RowName<GraphPath>);

} // namespace
