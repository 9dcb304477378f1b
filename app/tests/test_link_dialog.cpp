// The X dataset link dialog in its four forms, run from the graph's
// commands in the running program: curves made on a new X dataset and on a
// chosen one, plot data pasted onto a chosen X dataset, and data files
// imported onto it.
#include "app/testing/StartedProgram.h"

#include "core/testing/TemporaryFolder.h"
#include "frame/CommandIds.h"
#include "frame/ui/HideThresholdBox.h"
#include "graph/GraphCommands.h"
#include "graph/testing/GraphViewTesting.h"
#include "graph/testing/TestCurves.h"
#include "graph/ui/FileDialogEx.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/ui/DataTableWindow.h"
#include "tables/ui/LinkDialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Gives each test a started program, its first graph and a record of the message boxes shown.
// RunModalCommand runs a command through the frame and hands the dialog it opens to the lambda, so
// the checks inside the lambda see the dialog while it is still open.
class LinkDialogTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        // A start that failed ends SetUp here, before front() is called on what might be an empty
        // list of views.
        ASSERT_NO_FATAL_FAILURE(StartedProgramTest::SetUp());
        view = GraphViewsOf(frame->graphs()).front();
        // Set before a command opens a dialog, so the tests start from one known limit whatever
        // the graph came with.
        GraphState(*view).m_hideNewCurvesLimit = 10;
    }
    const CurveSet& curves() const { return view->curves(); }
    // Three curves 0, 0.5 and 1 on a new X dataset of 5 points over [0, 4].
    void MakeThreeCurves()
    {
        // The last value is 1 and the first is left at 0, so three curves lie (1 - 0) / (3 - 1) =
        // 0.5 apart. Five points over 0 to 4 lie 4 / (5 - 1) = 1 apart.
        RunModalCommand<CLinkDialog>(*frame, cmd::CreateFreeCurves, [](CLinkDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create linked free curves"));
            // This form has no table of X datasets to choose from, so table() is null and must not
            // be used.
            EXPECT_EQ(dialog.table(), nullptr);
            EXPECT_EQ(dialog.note()->text(), QStringLiteral("(a new X dataset will be created)"));
            dialog.field(1467)->setText("3");
            dialog.field(1196)->setText("5");
            dialog.field(1151)->setText("0");
            dialog.field(1152)->setText("4");
            dialog.field(1469)->setText("1");
            dialog.accept();
            // A dialog that accepted its input closes; one that refused it stays visible, which is
            // how the tests tell the two apart.
            EXPECT_FALSE(dialog.isVisible());
        });
    }

    // Not owned: the graph belongs to the frame, and the pointer is set only once the program has
    // started.
    CGraphView* view = nullptr;
    // Its list of shown boxes grows over the whole test, so a test that counts the boxes of one
    // command clears the list first.
    ScriptedMessageBoxes boxes;
    TemporaryFolder folder;
};

} // namespace

TEST_F(LinkDialogTest, CreateMakesConstantCurvesOnANewXDataset)
{
    MakeThreeCurves();
    // Stops the test before xDataset(0) is read from an empty set.
    ASSERT_EQ(curves().xDatasetCount(), 1);
    EXPECT_EQ(curves().xDataset(0).values, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(testcurves::Fields(curves().freeCurves(), &FreeCurve::name),
              (std::vector<std::string>{"A1", "A2", "A3"}));
    // Index 1 is the second curve, A2: 0 + 1 * 0.5, held at all five points.
    EXPECT_EQ(curves().freeCurve(1).values, std::vector<double>(5, 0.5));
    EXPECT_TRUE(boxes.shown.empty());

    // tMax below tMin with more than one point is refused, naming both.
    RunModalCommand<CLinkDialog>(*frame, cmd::CreateFreeCurves, [this](CLinkDialog& dialog) {
        dialog.field(1151)->setText("2");
        dialog.field(1152)->setText("1");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        // An ASSERT inside the lambda leaves only the lambda; the check after the command still
        // runs.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find("tMin"), std::string::npos) << boxes.shown[0].text;
    });
    // The refused input added nothing to the three curves made before.
    EXPECT_EQ(curves().freeCurveCount(), 3);
}

TEST_F(LinkDialogTest, HiddenNewCurvesAreToldUnlessTheActiveTableListsThem)
{
    // The message is left out only when the table both lists all data and is the active window.
    // The rows depend on their order: nothing closes the table once it is open, so the row without
    // a table has to come first.
    const struct {
        const char* what;
        bool tableOpen;
        bool allData;
        bool tableActive;
        size_t messages;
    } cases[] = {
        {"no table", false, false, false, 1},
        {"an active table of the plotted points", true, false, true, 1},
        {"a table of all data behind the graph", true, true, false, 1},
        {"an active table of all data", true, true, true, 0},
    };
    for (const auto& c : cases) {
        // True only for the second row; the later rows go on with the table it opened.
        if (c.tableOpen && !view->tableLink().table()) {
            ASSERT_TRUE(view->OnCmdMsg(cmd::OpenTableWindow)) << c.what;
        }
        if (c.tableOpen) {
            auto* table = dynamic_cast<tables::CWksView*>(view->tableLink().table());
            ASSERT_NE(table, nullptr) << c.what;
            // Set in both directions, because the table keeps the mode that the row before gave
            // it.
            if (c.allData)
                table->ShowAllData();
            else
                table->ShowPlottedDataOnly();
            // A view's parent widget is its MDI subwindow, and that is what the MDI area
            // activates.
            QWidget* window = c.tableActive ? table->parentWidget() : view->parentWidget();
            frame->mdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window));
        }
        // Leaves only this row's messages to count.
        boxes.shown.clear();
        RunModalCommand<CLinkDialog>(*frame, cmd::CreateFreeCurves, [](CLinkDialog& dialog) {
            // Hides the new curve on request, since a single curve would not go past the limit of
            // 10 set in SetUp.
            dialog.threshold()->hideAllButton()->click();
            dialog.accept();
        });
        ASSERT_EQ(boxes.shown.size(), c.messages) << c.what;
        if (c.messages > 0) {
            EXPECT_EQ(boxes.shown[0].text, "The new curve is hidden.") << c.what;
        }
    }
}

TEST_F(LinkDialogTest, CreateAndLinkShowsTheChosenDatasetAndStaysOpenOnCreate)
{
    MakeThreeCurves();
    RunModalCommand<CLinkDialog>(*frame, graphCmd::CreateLinkedFreeCurves, [this](CLinkDialog& dialog) {
        // One X dataset: it is chosen, and gives the points and the range.
        ASSERT_EQ(dialog.table()->rowCount(), 1);
        // Column 4 holds the dataset's number of points.
        EXPECT_EQ(dialog.table()->item(0, 4)->text(), QStringLiteral("5"));
        // The choice counts from 0, while the note below names the same dataset as No. 1.
        EXPECT_EQ(dialog.choice().chosen(), 0);
        EXPECT_EQ(dialog.linkedList()->count(), 3);
        EXPECT_EQ(dialog.linkedList()->item(0)->text(), QStringLiteral("FC1 : A1"));
        EXPECT_FALSE(dialog.field(1196)->isEnabled());
        EXPECT_EQ(dialog.note()->text(), QStringLiteral("(data will be linked to X dataset No. 1)"));
        dialog.field(1468)->setText("7");
        // The action button creates the curve and leaves the dialog open, where accept() would
        // close it. The list of linked curves grows at once from 3 to 4.
        dialog.actionButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.linkedList()->count(), 4);
        // A click on the chosen row takes the choice back.
        dialog.ClickRow(0);
        EXPECT_EQ(dialog.choice().chosen(), -1);
        EXPECT_TRUE(dialog.field(1196)->isEnabled());
        EXPECT_EQ(dialog.linkedList()->count(), 0);
    });
    // Taking the choice back after the creation does not undo the curve or its link.
    ASSERT_EQ(curves().freeCurveCount(), 4);
    EXPECT_EQ(curves().freeCurve(3).name, "A4");
    EXPECT_EQ(curves().freeCurve(3).values, std::vector<double>(5, 7.0));
    EXPECT_EQ(curves().freeCurve(3).xLink, 0);
}

TEST_F(LinkDialogTest, PasteLinkedJoinsTheChosenDatasetAndNeedsAnXColumnForANewOne)
{
    MakeThreeCurves();
    // The five rows match the five points of the dataset made above, and V falls from 9 to 5 so
    // that a reversed paste can be told from a plain one.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("Curvidor plot data\r\nt\tV\r\n0\t9\r\n1\t8\r\n2\t7\r\n3\t6\r\n"
                       "4\t5\r\n"));
    RunModalCommand<CLinkDialog>(*frame, cmd::PasteLinkedFreeCurve, [this](CLinkDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Paste free curves: Select an X dataset for linking"));
        // The only dataset is chosen when the dialog opens, so this click clears the choice and
        // the paste would need a new X dataset.
        dialog.ClickRow(0); // no dataset
        dialog.columnButton(2)->click();
        EXPECT_TRUE(dialog.reverseBox()->isEnabled());
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "A new X dataset can only be created when the pasted data has the column with "
                  "X values, which must not be skipped during pasting.");
        // Chooses the dataset again. The paste then needs no X values of its own, and the same
        // dialog can go on after the refusal.
        dialog.ClickRow(0);
        dialog.columnButton(1)->click();
        dialog.reverseBox()->click();
        dialog.accept();
    });
    ASSERT_EQ(curves().freeCurveCount(), 4);
    // The pasted curve joined the existing dataset instead of bringing a second one.
    EXPECT_EQ(curves().xDatasetCount(), 1);
    EXPECT_EQ(curves().freeCurve(3).values, (std::vector<double>{5, 6, 7, 8, 9})) << "in reverse order";
}

TEST_F(LinkDialogTest, ImportLinkedReadsTheFilesOntoTheChosenDataset)
{
    MakeThreeCurves();
    // Two rows for a dataset of five points, with x values that are not among its points, so the
    // values have to be interpolated.
    const std::string file = folder.write("u.txt", "x\tU\n0.5\t1\n3.5\t4\n");
    int fileDialogs = 0;
    view->curveClipboard().setImportDialogRunner([&](CFileDialogEx&) -> std::optional<std::vector<std::string>> {
        // Gives the file once and then answers as a cancelled dialog, so a command that wrongly
        // asked again would still end, and the count below would show it.
        return ++fileDialogs == 1 ? std::optional(std::vector<std::string>{file}) : std::nullopt;
    });
    RunModalCommand<CLinkDialog>(*frame, cmd::ImportLinkedFreeCurves, [&](CLinkDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Data import: Select an X dataset for linking"));
        EXPECT_EQ(dialog.actionButton()->text(), QStringLiteral("Import data"));
        // The file chosen before the link dialog opened is already listed, numbered from 1 and
        // without its folder.
        EXPECT_EQ(dialog.findChild<QListWidget*>("1081")->item(0)->text(), QStringLiteral("1 : u.txt"));
        // The import form has no box for hiding new curves, so threshold() is null here.
        EXPECT_EQ(dialog.threshold(), nullptr);
        dialog.accept();
    });
    ASSERT_EQ(curves().freeCurveCount(), 4);
    EXPECT_EQ(curves().xDatasetCount(), 1);
    EXPECT_EQ(curves().freeCurve(3).name, "U");
    // Read at 0.5 and 3.5, interpolated onto 0 .. 4 (and beyond the ends).
    EXPECT_EQ(curves().freeCurve(3).values, (std::vector<double>{0.5, 1.5, 2.5, 3.5, 4.5}));
    EXPECT_EQ(fileDialogs, 1) << "an import that went through ends the command";
}

TEST_F(LinkDialogTest, ALinkedImportWhoseFileChoiceIsCancelledGoesOnInTheLinkDialog)
{
    MakeThreeCurves();
    const std::string file = folder.write("u.txt", "x\tU\n0.5\t1\n3.5\t4\n");
    int fileDialogs = 0;
    view->curveClipboard().setImportDialogRunner([&](CFileDialogEx&) -> std::optional<std::vector<std::string>> {
        ++fileDialogs;
        return std::nullopt;
    });
    // The link dialog offers a choice of files of its own, with none chosen yet.
    RunModalCommand<CLinkDialog>(*frame, cmd::ImportLinkedFreeCurves, [&](CLinkDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QListWidget*>("1081")->count(), 0);
        // The link dialog asks through a runner of its own, not the clipboard's. That is why
        // fileDialogs stays at 1 although files are chosen twice.
        dialog.setFileDialogRunner(
            [&](CFileDialogEx&) -> std::optional<std::vector<std::string>> { return std::vector<std::string>{file}; });
        dialog.OnSelectFiles();
        dialog.accept();
    });
    EXPECT_EQ(fileDialogs, 1);
    ASSERT_EQ(curves().freeCurveCount(), 4);
    EXPECT_EQ(curves().freeCurve(3).name, "U");
}

TEST_F(LinkDialogTest, ImportDataInTheDialogKeepsItOpenAndItsNextFileChoiceFixesTheLinkBox)
{
    MakeThreeCurves();
    // Two value columns make two curves, so one import takes the count from 3 to 5.
    const std::string file = folder.write("u.txt", "x\tU\tV\n0\t1\t2\n4\t5\t6\n");
    view->curveClipboard().setImportDialogRunner(
        [&](CFileDialogEx&) -> std::optional<std::vector<std::string>> { return std::vector<std::string>{file}; });
    // The state of the file dialog as it opens, recorded once for each time it is asked for.
    struct Shown {
        bool linkTicked, linkEnabled;
        QString name;
    };
    std::vector<Shown> shown;
    RunModalCommand<CLinkDialog>(*frame, cmd::ImportLinkedFreeCurves, [&](CLinkDialog& dialog) {
        dialog.setFileDialogRunner([&](CFileDialogEx& files) -> std::optional<std::vector<std::string>> {
            const auto* link = files.findChild<QCheckBox*>("1412");
            auto* name = files.findChild<QLineEdit*>("fileNameEdit");
            shown.push_back({link->isChecked(), link->isEnabled(), name->text()});
            // A name typed, then the dialog cancelled.
            name->setText("u.txt");
            return std::nullopt;
        });
        // Imports the file chosen before the dialog opened, so no file dialog is run. The file
        // list is then empty, and the next action has to ask for files.
        dialog.OnAction();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.actionButton()->text(), QStringLiteral("Import data..."));
        EXPECT_EQ(dialog.findChild<QListWidget*>("1081")->count(), 0);
        ASSERT_EQ(dialog.linkedList()->count(), 5);
        EXPECT_EQ(dialog.linkedList()->currentItem()->text(), QStringLiteral("FC5 : V")) << "the last one added";

        // Button 5 asks for files again, with the link box ticked and fixed;
        // OK asks with it clear and fixed; neither shows a name typed before.
        dialog.OnAction();
        dialog.accept();
    });
    // One entry from the second OnAction() and one from accept(); a third would mean that the
    // first import had asked too.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].linkTicked);
    EXPECT_FALSE(shown[0].linkEnabled);
    EXPECT_FALSE(shown[1].linkTicked);
    EXPECT_FALSE(shown[1].linkEnabled);
    // Only the second entry can show a carried-over name, as nothing was typed before the first.
    EXPECT_EQ(shown[1].name, QString());
    // Both later file choices were cancelled, so only the curves of the first import were added.
    EXPECT_EQ(curves().freeCurveCount(), 5);
}
