// The user arrays in the running program: "Arrays..." defines an array
// through "Array properties", initialises it and opens its window; an edited
// cell redraws the formula that reads the array; the window comes back with
// the project in its stacking place, with its slice.
#include "app/testing/OptionsSheetChoices.h"
#include "app/testing/StartedProgram.h"
#include "app/testing/TestModelFormulas.h"
#include "core/FormulaData.h"
#include "core/FormulaWorkspace.h"
#include "core/project/ProjectFile.h"
#include "core/testing/MemoryModelData.h"
#include "core/testing/ScopedHome.h"
#include "core/testing/TemporaryFolder.h"
#include "formula/ArrayRuntime.h"
#include "frame/CommandIds.h"
#include "frame/OptionsApply.h"
#include "frame/ui/CommandIcons.h"
#include "frame/ui/OptionPages.h"
#include "frame/ui/OptionsSheet.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/ui/GraphOptionsWindows.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ArrayPropertiesDialogLogic.h"
#include "program/ui/ArrayDialog.h"
#include "program/ui/ArrayViewOptDlg.h"
#include "program/ui/ArrayWindow.h"
#include "program/ui/ArrayWindows.h"
#include "program/ui/NewArrayDialog.h"
#include "program/ui/ProgramWindows.h"
#include "tables/GridTypes.h"
#include "tables/testing/LimitedMemory.h"
#include "tables/ui/GridCtrl.h"
#include "tables/ui/GridCtrl2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory_resource>

#include <unistd.h>

namespace {

// Counts the paint events a widget receives.
struct ArrayPaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class ArrayWindowsTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        graph = dynamic_cast<CGraphView*>(frame->GraphView(0));
        ASSERT_NE(graph, nullptr);
    }
    UserArrays& arrays() { return app->workspace().userArrays(); }
    // "Arrays...", New: the properties dialog takes `dimensions` and
    // `expression` and initialises the array; then OK, and View.
    void DefineAndView(const char* dimensions, const char* expression)
    {
        RunModalCommand<CArrayDialog>(*frame, cmd::Arrays, [&](CArrayDialog& dialog) {
            QTimer::singleShot(0, [&] {
                auto* properties = dynamic_cast<CNewArrayDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(properties, nullptr);
                properties->dimensionsEdit()->setText(QString::fromUtf8(dimensions));
                properties->dimensionsEdit()->setModified(true);
                properties->initializerEdit()->setText(QString::fromUtf8(expression));
                properties->initializerEdit()->setModified(true);
                EXPECT_GE(properties->OnApply(true), 0) << properties->messageLine()->text().toStdString();
                EXPECT_EQ(properties->messageLine()->text(), "");
                properties->accept();
            });
            dialog.OnNew();
            ASSERT_EQ(dialog.list()->count(), 1);
            EXPECT_EQ(dialog.list()->item(0)->text().toStdString(), std::string("1\tArray1[") + dimensions + "]");
            EXPECT_EQ(dialog.selected(), 0);
            EXPECT_EQ(dialog.button(CArrayDialog::Allocation)->text(), "Deallocate");
            dialog.OnView();
        });
    }
    // "Arrays...", New: "Import from a file..." `times` times, then Cancel.
    void ImportIntoANewArray(int times)
    {
        RunModalCommand<CArrayDialog>(*frame, cmd::Arrays, [&](CArrayDialog& dialog) {
            QTimer::singleShot(0, [&] {
                auto* properties = dynamic_cast<CNewArrayDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(properties, nullptr);
                for (int k = 0; k < times; ++k)
                    properties->OnImport();
                properties->reject();
            });
            dialog.OnNew();
        });
    }
    CArrayView* ArrayView() { return dynamic_cast<CArrayView*>(frame->activeArrayView()); }
    static std::string ProjectPath()
    {
        return testing::TempDir() + "array_window_" + std::to_string(::getpid()) + ".kpf";
    }
    // "Save project as..." to `path`, then "Close project".
    void SaveAndCloseProject(const std::string& path)
    {
        CProjectCommands& commands = program->projectCommands();
        commands.m_chooseSaveFile = [path](const FileChoice&, QWidget*) { return path; };
        commands.m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return true; };
        ScriptedMessageBoxes boxes(platform::answer::No);
        QCoreApplication::processEvents();
        commands.OnSaveProjectAs();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        commands.CloseProject(false);
        EXPECT_EQ(arrays().count, 0);
    }
    // A formula of the graph, compiled and computed.
    void AddFormula(const std::string& text)
    {
        graph->formulas().AppendFormula(TestFormula(*graph, "reads the array", text), true);
        graph->formulas().RecompileFormulas();
    }

    CGraphView* graph = nullptr;
};

TEST_F(ArrayWindowsTest, AnArrayDefinedFromTheMenuShowsInItsWindowAndFeedsAFormula)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("4, 5", "i1*10+i2"));
    ASSERT_EQ(arrays().count, 1);
    CArrayView* view = ArrayView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget()->windowTitle(), "Array1[1 - 4, 1 - 5]");
    tables::CGridCtrl2& grid = *view->grid();
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetColumnCount(), 6);
    EXPECT_EQ(grid.GetCopyText(2, 3), "23");

    AddFormula("Array1[2, 3]+T");
    const GraphViewState& state = GraphState(*graph);
    ASSERT_EQ(state.m_curves.formulaCount(), 1);
    ASSERT_FALSE(state.m_curves.formula(0).y.empty());
    EXPECT_DOUBLE_EQ(state.m_curves.formula(0).y[0], 23.0);

    // An edited cell (a comma is a decimal point) redraws the formula.
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
    grid.SetItemText(2, 3, "2,5");
    view->OnGridNotify(grid, tables::notify::EndLabelEdit, 2, 3);
    EXPECT_EQ(grid.GetCopyText(2, 3), "2.5");
    EXPECT_DOUBLE_EQ(state.m_curves.formula(0).y[0], 2.5);
}

// The move buttons go with the selection, as the other buttons of a selected
// array do: at the first or the last array the move they offer changes nothing.
TEST_F(ArrayWindowsTest, TheMoveButtonsFollowTheSelectionAndDoNothingAtTheEnds)
{
    RunModalCommand<CArrayDialog>(*frame, cmd::Arrays, [&](CArrayDialog& dialog) {
        for (int k = 0; k < 2; ++k) {
            QTimer::singleShot(0, [&] {
                auto* properties = dynamic_cast<CNewArrayDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(properties, nullptr);
                EXPECT_GE(properties->OnApply(false), 0);
                properties->accept();
            });
            dialog.OnNew();
        }
        ASSERT_EQ(dialog.list()->count(), 2);
        dialog.Select(-1);
        EXPECT_FALSE(dialog.button(CArrayDialog::MoveUp)->isEnabled());
        EXPECT_FALSE(dialog.button(CArrayDialog::MoveDown)->isEnabled());
        for (int row : {0, 1}) {
            dialog.Select(row);
            EXPECT_TRUE(dialog.button(CArrayDialog::MoveUp)->isEnabled()) << row;
            EXPECT_TRUE(dialog.button(CArrayDialog::MoveDown)->isEnabled()) << row;
        }
        dialog.button(CArrayDialog::MoveDown)->click();
        dialog.Select(0);
        dialog.button(CArrayDialog::MoveUp)->click();
        EXPECT_EQ(dialog.list()->item(0)->text(), "1\tArray1[100]");
        EXPECT_EQ(dialog.list()->item(1)->text(), "2\tArray2[100]");
        EXPECT_EQ(dialog.selected(), 0);
    });
}

// Deleting the last array leaves no selection: the keyboard rests on "New",
// not on whichever button followed the one that was pressed.
TEST_F(ArrayWindowsTest, WithoutASelectionTheKeyboardRestsOnNew)
{
    RunModalCommand<CArrayDialog>(*frame, cmd::Arrays, [&](CArrayDialog& dialog) {
        QTimer::singleShot(0, [&] {
            auto* properties = dynamic_cast<CNewArrayDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(properties, nullptr);
            EXPECT_GE(properties->OnApply(false), 0);
            properties->accept();
        });
        dialog.OnNew();
        ASSERT_EQ(dialog.list()->count(), 1);
        dialog.Select(0);
        dialog.button(CArrayDialog::Delete)->setFocus();
        dialog.button(CArrayDialog::Delete)->click();
        ASSERT_EQ(dialog.list()->count(), 0);
        EXPECT_EQ(dialog.focusWidget(), dialog.button(CArrayDialog::New));
    });
}

// File > Print Preview of an array window offers the whole slice: the rows
// the window never painted are filled before the pages are made.
TEST_F(ArrayWindowsTest, ThePrintPreviewHoldsRowsTheWindowNeverPainted)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("2000", "i1*2"));
    CArrayView* view = ArrayView();
    ASSERT_NE(view, nullptr);
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
    tables::CGridCtrl2& grid = *view->grid();
    const int last = grid.GetRowCount() - 1;
    ASSERT_EQ(grid.GetItemText(last, 1), "") << "the last row is out of sight";
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto* preview = dynamic_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        previewed = true;
        EXPECT_EQ(grid.GetItemText(last, 1), "4000");
        preview->reject();
    });
    EXPECT_TRUE(frame->ExecuteCommand(cmd::FilePrintPreview));
    EXPECT_TRUE(previewed);
}

// New number formats reach an open array window at once: it is painted
// again and shows its values with the new digits without being touched.
TEST_F(ArrayWindowsTest, NewNumberFormatsRepaintTheOpenArrayWindows)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("2", "i1/3"));
    CArrayView* view = ArrayView();
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(view->grid()->GetItemText(0, 1), "0.33333333333333");
    ArrayPaintCounter counter;
    view->grid()->viewport()->installEventFilter(&counter);

    GraphOptionsWindows windows(*frame, arrays(), nullptr, &program->arrayWindows());
    frame::OptionTargets targets(true);
    frame::AddOptionsPages(targets, windows);
    frame::OptionsValues values = frame::LoadOptionsValues(app->settings(), SettingCopy::Project);
    values.numberFormats[0].digits = 4;
    targets.ValueChanged(frame::kNumberFormatPage);
    frame::ApplyOptions(nullptr, values, targets, app->settings(), windows);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(view->grid()->GetItemText(0, 1), "0.3333");
}

// A program that writes an array shows its values in the array's window as
// soon as the program's code is applied, without touching that window.
TEST_F(ArrayWindowsTest, AppliedProgramsRepaintTheArrayWindows)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("2", "0"));
    CArrayView* view = ArrayView();
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    ArrayPaintCounter counter;
    view->grid()->viewport()->installEventFilter(&counter);
    program->programWindows().RefreshProgramDocuments();
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

// The options sheet reaches the open array windows: a new number format
// shows in the cells at once, and a new array-editor recalculation setting
// is the one the window's edits follow, as in a window opened afresh.
TEST_F(ArrayWindowsTest, AnOpenArrayWindowFollowsTheNumberFormatAndRecalculationOptions)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("2", "1/3"));
    AddFormula("Array1[1]+T");
    CArrayView* view = ArrayView();
    ASSERT_NE(view, nullptr);
    tables::CGridCtrl2& grid = *view->grid();
    QCoreApplication::processEvents();
    ASSERT_EQ(grid.GetItemText(1, 1), "0.33333333333333");
    ASSERT_EQ(view->viewData().recalculateOnEdit, 1);

    RunModalCommand<frame::COptionsSheet>(*frame, cmd::Options, [](frame::COptionsSheet& sheet) {
        ChooseFirstFormatDigits(sheet, "6");
        auto* formulas = static_cast<frame::CFormulasPage*>(sheet.page(frame::kFormulasPage));
        formulas->option(1)->click();
        ASSERT_TRUE(formulas->targetBox(frame::OptionTarget::AllGraphs)->isChecked());
        sheet.applyButton()->click();
    });
    ASSERT_EQ(std::string(app->settings().numberFormat(0)), "%-.6g");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.GetItemText(1, 1), "0.333333");
    EXPECT_EQ(view->viewData().recalculateOnEdit, 0);
    EXPECT_EQ(arrays().views.at(0).recalculateOnEdit, 0);

    // An edit in the window now waits for "Update curves".
    grid.SetItemText(0, 1, "7");
    view->OnGridNotify(grid, tables::notify::EndLabelEdit, 0, 1);
    const GraphViewState& state = GraphState(*graph);
    ASSERT_FALSE(state.m_curves.formula(0).y.empty());
    EXPECT_NEAR(state.m_curves.formula(0).y[0], 1.0 / 3, 1e-12) << "the edit waits";
}

TEST_F(ArrayWindowsTest, AnArrayWindowComesBackWithTheProjectInItsStackingPlace)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("3, 200", "i2"));
    CArrayView* view = ArrayView();
    ASSERT_NE(view, nullptr);
    // Dimension 2 alone, dimension 1 fixed at its third value.
    ARRAYVIEWDATA shown = view->viewData();
    shown.shownIndexCount = 1;
    shown.shownIndex[0] = 1;
    shown.shownIndex[1] = -1;
    shown.fixedValues[0] = 2;
    ASSERT_TRUE(view->TakeViewData(shown));
    const std::string title = view->parentWidget()->windowTitle().toStdString();
    EXPECT_EQ(title, "Array1[3, 1 - 200]");
    // The graph on top, the array window behind it.
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));

    const std::string path = ProjectPath();
    ASSERT_NO_FATAL_FAILURE(SaveAndCloseProject(path));
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(program->projectCommands().OpenDocumentFile(path));
    std::remove(path.c_str());

    ASSERT_EQ(arrays().count, 1);
    ASSERT_NE(arrays().arrays[0].data, nullptr);
    const QList<QMdiSubWindow*> stack = frame->mdiArea().subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 2);
    auto* restored = dynamic_cast<CArrayView*>(stack.front()->widget());
    ASSERT_NE(restored, nullptr) << "the array window stands behind the graph";
    EXPECT_EQ(stack.front()->windowTitle().toStdString(), title);
    EXPECT_EQ(restored->grid()->GetCopyText(5, 1), "6");
    EXPECT_EQ(arrays().views[0].orderCounter, -1) << "once restored, the view data stand for no window";
}

// The value cells of a new window take the grid's own width and height (a
// value of the default number format is seen whole); sizes set by hand come
// back with the window, after it was closed and after the project was saved
// with it open.
TEST_F(ArrayWindowsTest, ValueCellsTakeTheGridsOwnSizesAndThoseSetByHandComeBackWithTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("4, 5", "i1"));
    auto setSizes = [this](int width, int height) {
        tables::CGridCtrl2& grid = *ArrayView()->grid();
        for (int col = grid.GetFixedColumnCount(); col < grid.GetColumnCount(); ++col)
            grid.SetColumnWidth(col, width);
        for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
            grid.SetRowHeight(row, height);
    };
    auto expectSizes = [this](int width, int height) {
        ASSERT_NE(ArrayView(), nullptr);
        const tables::CGridCtrl2& grid = *ArrayView()->grid();
        EXPECT_EQ(grid.GetColumnWidth(grid.GetFixedColumnCount()), width);
        EXPECT_EQ(grid.GetRowHeight(grid.GetFixedRowCount()), height);
    };
    expectSizes(143, 19);
    setSizes(131, 27);
    ArrayView()->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    program->arrayWindows().OpenWindow(0);
    expectSizes(131, 27);

    setSizes(97, 33);
    const std::string path = ProjectPath();
    ASSERT_NO_FATAL_FAILURE(SaveAndCloseProject(path));
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(program->projectCommands().OpenDocumentFile(path));
    std::remove(path.c_str());
    expectSizes(97, 33);
}

// The index grid of "Array view options" lets the user type the fixed value
// of a dimension no index shows, and no other: a cell whose dimension an
// index takes while it is the current cell can no longer be edited.
TEST_F(ArrayWindowsTest, TheViewOptionsEditOnlyTheFixedValuesOfDimensionsNoIndexShows)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("2, 3, 4", "i1"));
    CArrayViewOptDlg options(*ArrayView(), ArrayView());
    tables::CGridCtrl& grid = *options.indexGrid();
    ASSERT_EQ(options.model().dimension(0), 1);
    ASSERT_EQ(options.model().dimension(1), 2);
    grid.setCurrentCell(0, 0);
    EXPECT_TRUE(grid.IsCellEditable(0, 0)) << "dimension 1 has a fixed value";

    // Index No. 1 takes dimension 1; dimension 2 is fixed now.
    options.indexBox(0)->setCurrentIndex(1);
    emit options.indexBox(0)->activated(1);
    ASSERT_EQ(options.model().dimension(0), 0);
    EXPECT_EQ(grid.GetItemText(0, 0), "1 - 2");
    EXPECT_FALSE(grid.IsCellEditable(0, 0)) << "the current cell shows index No. 1";
    grid.setCurrentCell(0, 1);
    EXPECT_TRUE(grid.IsCellEditable(0, 1));
    EXPECT_FALSE(grid.IsCellEditable(0, 0));
}

// The frame size the user gives an array window caps its automatic sizing:
// view options that change nothing keep it, the window comes back at it, and
// a new slice sizes the window to its content from nothing.
TEST_F(ArrayWindowsTest, TheUsersFrameSizeStaysUntilANewSliceFitsTheWindowToIt)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("50, 50", "i1"));
    auto frameOf = [this] { return ArrayView()->parentWidget(); };
    frameOf()->resize(310, 260);
    {
        CArrayViewOptDlg options(*ArrayView(), ArrayView());
        options.OnApply();
    }
    EXPECT_EQ(frameOf()->size(), QSize(310, 260)) << "nothing changed";

    frameOf()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    program->arrayWindows().OpenWindow(0);
    ASSERT_NE(ArrayView(), nullptr);
    EXPECT_EQ(frameOf()->size(), QSize(310, 260));

    // A new shape grows the window up to the size it was made with.
    {
        program::ArrayOperations operations = program->arrayWindows().operations();
        program::ArrayPropertiesDialogLogic properties(operations, 0);
        properties.LeaveDimensions("60, 60");
        ASSERT_GE(properties.ApplyDefinition(false), 0);
    }
    EXPECT_GT(frameOf()->width(), 310);
    EXPECT_GT(frameOf()->height(), 260);

    // Three cells, one column of them: the window is as low as it may be.
    CArrayViewOptDlg options(*ArrayView(), ArrayView());
    options.maximumCellsEdit()->setText("3");
    emit options.maximumCellsEdit()->editingFinished();
    options.OnApply();
    EXPECT_EQ(ArrayView()->grid()->GetRowCount(), 3);
    EXPECT_EQ(ArrayView()->grid()->GetColumnCount(), 2);
    EXPECT_EQ(frameOf()->height(), 200);
}

// A new window of a small array is as wide as its columns, the vertical
// scroll bar that the grid always shows and 20 pixels to spare: the last
// column stands clear of the bar.
TEST_F(ArrayWindowsTest, ASmallArraysWindowShowsItsLastColumnClearOfTheScrollBar)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("3, 2", "i1*10+i2"));
    QCoreApplication::processEvents();
    const tables::CGridCtrl2& grid = *ArrayView()->grid();
    ASSERT_TRUE(grid.verticalScrollBar()->isVisible());
    const int spare = grid.viewport()->width() - grid.GetVirtualWidth();
    EXPECT_GE(spare, 20 - 2 * grid.frameWidth());
}

// A project written on a screen twice the size of this one opens with its
// array window scaled as its graph windows are.
TEST_F(ArrayWindowsTest, AnArrayWindowOfAProjectFromAnotherScreenSizeIsScaled)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("4", "i1"));
    QMdiSubWindow* window = qobject_cast<QMdiSubWindow*>(ArrayView()->parentWidget());
    ASSERT_NE(window, nullptr);
    window->setGeometry(20, 30, 400, 300);
    const std::string path = ProjectPath();
    ASSERT_NO_FATAL_FAILURE(SaveAndCloseProject(path));
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ProjectImage image;
        MemoryModelData data;
        ASSERT_EQ(
            ReadProjectFile(source, BuiltInReadContext(), image, data, [](const ProjectOpening&) { return true; }),
            ProjectFileProblem::None);
        image.referenceSize.width *= 2;
        image.referenceSize.height *= 2;
        VectorSink sink;
        ASSERT_EQ(WriteProjectFile(sink, image, data), ProjectWriteProblem::None);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(sink.bytes().data()),
                   static_cast<std::streamsize>(sink.bytes().size()));
    }
    ScriptedMessageBoxes boxes(platform::answer::No);
    ASSERT_TRUE(program->projectCommands().OpenDocumentFile(path));
    std::remove(path.c_str());
    ASSERT_NE(ArrayView(), nullptr);
    const QRect restored = ArrayView()->parentWidget()->geometry();
    EXPECT_EQ(restored, QRect(10, 15, 200, 150));
}

// An array window whose grid cannot get its memory, when it is made, when
// its array takes a new shape and when the view options rebuild it: the
// window's own message once, no half-built grid (the view options put the
// previous slice back), and the window goes on once memory is back.
TEST_F(ArrayWindowsTest, AGridThatCannotGetItsMemorySaysSoOnceAndIsNeverHalfBuilt)
{
    // The grids keep their memory resource for their life.
    static LimitedMemory memory;
    struct Case {
        const char* what;
        const char* dimensions;
        std::function<void()> run; // while memory is short
        uint32_t message;
        const char* title;
        int rows;
    };
    const Case cases[] = {
        {"view", "5000, 3", [this] { program->arrayWindows().OpenWindow(0); }, 2815, "Array1[1 - 5000, 1 - 3]", 0},
        {"new shape", "3, 3",
         [this] {
             program::ArrayOperations operations = program->arrayWindows().operations();
             program::ArrayPropertiesDialogLogic properties(operations, 0);
             properties.LeaveDimensions("5000, 3");
             EXPECT_EQ(properties.ApplyDefinition(false), program::ChangeShape);
         },
         2815, "Array1[1 - 5000, 1 - 3]", 0},
        {"view options", "3, 5000",
         [this] {
             CArrayViewOptDlg options(*ArrayView(), ArrayView());
             options.transposeBox()->setChecked(true);
             options.OnApply();
             EXPECT_FALSE(options.transposeBox()->isChecked()) << "the previous settings are shown again";
             EXPECT_EQ(options.model().working().transpose, 0);
         },
         2817, "Array1[1 - 3, 1 - 5000]", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::pmr::memory_resource* previous = std::pmr::set_default_resource(&memory);
        ASSERT_NO_FATAL_FAILURE(DefineAndView(c.dimensions, "i1"));
        if (std::string(c.what) == "view") {
            ArrayView()->parentWidget()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(program->arrayWindows().windowOf(0), nullptr);
            // As never shown: the window takes its frame size when it shows.
            arrays().views[0].frameWidth = arrays().views[0].frameHeight = 0;
        }
        {
            ScriptedMessageBoxes boxes(platform::answer::Ok);
            // Enough for a grid to be made, not for thousands of rows.
            memory.limit = 64;
            c.run();
            memory.limit = SIZE_MAX;
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, platform::loadString(c.message));
            EXPECT_EQ(boxes.shown[0].caption, "Out of memory");
            EXPECT_EQ(boxes.shown[0].type & platform::mb::IconMask, platform::mb::IconStop);
        }
        std::pmr::set_default_resource(previous);
        CArrayView* view = program->arrayWindows().windowOf(0);
        ASSERT_NE(view, nullptr) << "the window stays";
        EXPECT_EQ(view->parentWidget()->windowTitle().toStdString(), c.title);
        EXPECT_EQ(view->grid()->GetRowCount(), c.rows);
        EXPECT_EQ(arrays().views[0].transpose, 0);
        ASSERT_TRUE(view->SetupGrid());
        EXPECT_GT(view->grid()->GetRowCount(), 1);
        ScriptedMessageBoxes boxes(platform::answer::No);
        program->projectCommands().CloseProject(false);
    }
}

// The title bars: a graph window shows its "New graph" image, an array
// window its bracketed matrix, a data table its sheet.
TEST_F(ArrayWindowsTest, EachWindowKindCarriesItsOwnIcon)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("2, 2", "0"));
    QWidget* arrayWindow = ArrayView()->parentWidget();
    frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(graph->parentWidget()));
    graph->OnCmdMsg(cmd::OpenTableWindow);
    QCoreApplication::processEvents();
    auto* table = dynamic_cast<QWidget*>(graph->tableLink().table());
    ASSERT_NE(table, nullptr);
    const int graphImage = GraphState(*graph).m_isTimeGraph != 0 ? cmd::NewTimeGraph : cmd::NewCoordinateGraph;
    struct Kind {
        const char* what;
        QWidget* window;
        QIcon drawn;
    } kinds[] = {
        {"graph", graph->parentWidget(), frame::CommandIcon(graphImage)},
        {"array", arrayWindow, frame::ArrayWindowIcon()},
        {"data table", table->parentWidget(), frame::DataTableWindowIcon()},
    };
    auto small = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QImage shown = small(kind.window->windowIcon());
        EXPECT_EQ(shown, small(kind.drawn));
        for (const Kind& other : kinds) {
            if (&other != &kind) {
                EXPECT_NE(shown, small(other.drawn)) << other.what;
            }
        }
    }
}

// An initialiser pasted longer than the record takes is cut to 97
// characters and "..." with a warning, so that it is never computed cut.
// A new array initialised by its first Apply takes its place among the
// arrays first: its initialiser reads the arrays it names, not those that
// stood at their places before it came.
TEST_F(ArrayWindowsTest, ANewArraysInitialiserReadsTheArraysItNames)
{
    AddFormula("1"); // NF[1] counts it
    RunModalCommand<CArrayDialog>(*frame, cmd::Arrays, [&](CArrayDialog& dialog) {
        auto define = [&](const char* expression) {
            QTimer::singleShot(0, [&, expression] {
                auto* properties = dynamic_cast<CNewArrayDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(properties, nullptr);
                properties->initializerEdit()->setText(expression);
                properties->initializerEdit()->setModified(true);
                EXPECT_GE(properties->OnApply(true), 0);
                EXPECT_EQ(properties->messageLine()->text().toStdString(), "");
                properties->accept();
            });
        };
        define("7");
        dialog.OnNew();
        dialog.Select(0);
        define("Array1[100]+1"); // inserted before Array1
        dialog.OnInsertBefore();
        define("Array2[1]*NF[1]+2"); // after both, before the built-in arrays
        dialog.OnNew();
    });
    ASSERT_EQ(arrays().count, 3);
    const auto first = [this](int p) {
        double value = -1;
        formula::ReadArrayElement(arrays().arrays[static_cast<size_t>(p)], 0, value);
        return value;
    };
    EXPECT_STREQ(arrays().arrays[0].name, "Array2");
    EXPECT_DOUBLE_EQ(first(0), 8);
    EXPECT_DOUBLE_EQ(first(1), 7);
    EXPECT_DOUBLE_EQ(first(2), 10);
}

TEST_F(ArrayWindowsTest, AnOverlongInitialiserIsCutWithAWarning)
{
    program::ArrayOperations operations = program->arrayWindows().operations();
    CNewArrayDialog dialog(
        operations, operations.NewArrayRecord("Array"), 0, [](int32_t) { return std::string("%g"); }, nullptr);
    dialog.show();
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    const std::string sum = "1" + std::string(75, ' ') + "+2" + std::string(70, ' ') + "+3";
    dialog.initializerEdit()->setText(QString::fromStdString(sum));
    dialog.initializerEdit()->setModified(true);
    emit dialog.initializerEdit()->editingFinished();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Expression is longer than 100 characters and will be truncated.");
    EXPECT_EQ(dialog.initializerEdit()->text().toStdString(), sum.substr(0, 97) + "...");
    EXPECT_FALSE(dialog.messageLine()->text().isEmpty()) << "the cut text does not compile";
}

// A compile message under the fields makes the dialog taller rather than
// squeezing the fields above it.
TEST_F(ArrayWindowsTest, AnInitialiserErrorGrowsThePropertiesDialog)
{
    program::ArrayOperations operations = program->arrayWindows().operations();
    CNewArrayDialog dialog(
        operations, operations.NewArrayRecord("Array"), 0, [](int32_t) { return std::string("%g"); }, nullptr);
    dialog.show();
    QApplication::processEvents();
    dialog.initializerEdit()->setText("1 +* 2 + undefinedName / (3 +* 4) + anotherUndefinedName");
    dialog.initializerEdit()->setModified(true);
    emit dialog.initializerEdit()->editingFinished();
    QApplication::processEvents();

    ASSERT_FALSE(dialog.messageLine()->text().isEmpty());
    EXPECT_GE(dialog.initializerEdit()->height(), dialog.initializerEdit()->sizeHint().height());
    EXPECT_GE(dialog.messageLine()->height(), dialog.messageLine()->heightForWidth(dialog.messageLine()->width()));
}

// "Import from a file..." offers text files and all files as the file
// dialog's two types, so the dialog lists the files of its folder.
TEST_F(ArrayWindowsTest, ArrayImportOffersTextFilesAndAllFiles)
{
    std::string filter;
    program->arrayWindows().m_chooseImportFile = [&](const FileChoice& choice, QWidget*) {
        filter = choice.filter;
        return std::optional<std::string>();
    };
    ImportIntoANewArray(1);
    EXPECT_EQ(filter, "Text files (*.txt);;All files (*.*)");
}

// "Import from a file..." starts in the project's folder; a project without
// a file starts where the last import was, and before any import in the
// home folder.
TEST_F(ArrayWindowsTest, ArrayImportStartsInTheProjectFolderElseAtTheLastImport)
{
    TemporaryFolder home;
    ScopedHome scopedHome(home.path());
    const std::string data = testing::TempDir() + "array_import_" + std::to_string(::getpid());
    std::filesystem::create_directories(data);
    std::ofstream(data + "/values.txt") << "1\n2\n";
    std::vector<std::string> starts;
    program->arrayWindows().m_chooseImportFile = [&](const FileChoice& choice, QWidget*) {
        starts.push_back(choice.initialFolder);
        return std::optional<std::string>(data + "/values.txt");
    };
    ScriptedMessageBoxes boxes(platform::answer::Ok);
    ImportIntoANewArray(2);
    const std::string path = ProjectPath();
    ASSERT_NO_FATAL_FAILURE(SaveAndCloseProject(path));
    ASSERT_TRUE(program->projectCommands().OpenDocumentFile(path));
    std::remove(path.c_str());
    ImportIntoANewArray(2);
    std::filesystem::remove_all(data);
    const std::string projectFolder = std::filesystem::path(path).parent_path().string();
    EXPECT_EQ(starts, (std::vector<std::string>{home.path(), data, projectFolder + "/", data}));
}

// The window's context menu offers "Update curves" while a formula curve
// waits for its update: an edit with recalculation on edit off leaves one
// waiting.
TEST_F(ArrayWindowsTest, TheContextMenuOffersUpdateCurvesWhileACurveWaits)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("3", "i1"));
    AddFormula("Array1[2]+T");
    CArrayView* view = ArrayView();
    ASSERT_NE(view, nullptr);
    ARRAYVIEWDATA settings = view->viewData();
    settings.recalculateOnEdit = 0;
    ASSERT_TRUE(view->TakeViewData(settings));
    auto menuTexts = [view](bool runUpdate) {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                texts << action->text();
            QAction* update = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == "Update curves")
                    update = action;
            if (runUpdate && update)
                update->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(view, &event);
        return texts;
    };
    EXPECT_FALSE(menuTexts(false).contains("Update curves"));

    tables::CGridCtrl2& grid = *view->grid();
    grid.SetItemText(1, 1, "7");
    view->OnGridNotify(grid, tables::notify::EndLabelEdit, 1, 1);
    const GraphViewState& state = GraphState(*graph);
    EXPECT_DOUBLE_EQ(state.m_curves.formula(0).y[0], 2.0) << "the edit waits";
    EXPECT_TRUE(menuTexts(true).contains("Update curves"));
    ASSERT_FALSE(state.m_curves.formula(0).y.empty());
    EXPECT_DOUBLE_EQ(state.m_curves.formula(0).y[0], 7.0);
    EXPECT_FALSE(menuTexts(false).contains("Update curves"));
}

// The toolbar's drawing tools stay offered while an array window is active:
// they act on the active graph, which comes to the front.
TEST_F(ArrayWindowsTest, DrawingToolsFromAnArrayWindowActOnTheActiveGraph)
{
    ASSERT_NO_FATAL_FAILURE(DefineAndView("3", "i1"));
    ASSERT_NE(ArrayView(), nullptr);
    frame->UpdateBarCommands();
    EXPECT_TRUE(frame->action(cmd::AddVerticalLine)->isEnabled());
    ASSERT_TRUE(frame->ExecuteCommand(cmd::AddVerticalLine));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->mdiArea().activeSubWindow(), graph->parentWidget());
    frame->UpdateBarCommands();
    EXPECT_TRUE(frame->action(cmd::AddVerticalLine)->isChecked());
}

} // namespace
