// Copy, cut and paste through the clipboard, offscreen.
#include "GridTestFixture.h"

#include <QClipboard>
#include <QMimeData>

using tables::CCellRange;

namespace {

// Returns the raw bytes, so that tests can compare line ends and a trailing zero byte exactly. A
// clipboard without data gives an empty array.
QByteArray ClipboardBytes()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(QStringLiteral("text/plain")) : QByteArray();
}

void PutOnClipboard(const char* text)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
}

// The owner of a virtual grid: it keeps what the grid hands over.
struct PasteRecorder {
    // Each entry reads "row,col=text", in the order of the calls.
    std::vector<std::string> fields;
    int pastesDone = 0;
};

} // namespace

TEST_F(GridFixture, CopyPutsSelectedCellsAsTabSeparatedLines)
{
    grid_->SetSelectedRange(2, 1, 2, 3);
    // Adds to the range of row 2. Cell (1, 2) stays unselected inside the copied block and becomes
    // an empty field, hence the two tabs in a row.
    grid_->SetCellSelected(1, 1, true);
    grid_->SetCellSelected(1, 3, true);
    grid_->OnEditCopy();
    EXPECT_EQ(ClipboardBytes(), QByteArray("1:1\t\t1:3\r\n2:1\t2:2\t2:3")) << "no line end, no zero byte at the end";
}

TEST_F(GridFixture, CopiedTextOutlivesTheGrid)
{
    grid_->SetSelectedRange(3, 2, 3, 2);
    grid_->OnEditCopy();
    // The text must have been handed over in full by OnEditCopy; a clipboard that asked the grid
    // for it later would find nothing.
    delete grid_;
    grid_ = nullptr;
    EXPECT_EQ(ClipboardBytes(), QByteArray("3:2"));
}

TEST_F(GridFixture, CutCopiesThenClears)
{
    grid_->SetSelectedRange(4, 1, 4, 2);
    grid_->OnEditCut();
    EXPECT_EQ(ClipboardBytes(), QByteArray("4:1\t4:2"));
    EXPECT_EQ(grid_->GetItemText(4, 1), "");
    EXPECT_EQ(grid_->GetItemText(4, 2), "");
}

TEST_F(GridFixture, PasteFillsFromTheSelectionAndSelectsWhatItFilled)
{
    // Semicolons separate fields and a bare line feed ends a line. The two by two block spreads
    // from the single selected cell to (6, 2), with one EndLabelEdit for each of the four cells.
    PutOnClipboard("1;2\n3;4");
    grid_->SetSelectedRange(5, 1, 5, 1);
    grid_->SetFocusCell(5, 1);
    grid_->OnEditPaste();
    EXPECT_EQ(grid_->GetItemText(5, 1), "1");
    EXPECT_EQ(grid_->GetItemText(6, 2), "4");
    EXPECT_EQ(grid_->GetSelectedCellRange(), (CCellRange{5, 1, 6, 2}));
    EXPECT_EQ(owner_.Count(tables::notify::EndLabelEdit), 4);
}

TEST_F(GridFixture, PasteWhileEditingGoesIntoTheEditorOnly)
{
    PutOnClipboard("pasted");
    Click(2, 2);
    // F2 opens the editor with the caret at the end, which is why the paste appends to "2:2".
    Key(Qt::Key_F2);
    ASSERT_NE(grid_->InPlaceEditor(), nullptr);
    grid_->OnEditPaste();
    EXPECT_EQ(grid_->InPlaceEditor()->text(), "2:2pasted");
    EXPECT_EQ(grid_->GetItemText(2, 3), "2:3");
}

TEST_F(GridFixture, VirtualPasteHandsEveryFieldToTheOwner)
{
    PasteRecorder recorder;
    // The callbacks capture nothing and reach the recorder only through this pointer, so it must
    // be set before the paste.
    grid_->CallbackData = &recorder;
    grid_->CellEditedCallback = [](int row, int col, void* data, const char* text) {
        static_cast<PasteRecorder*>(data)->fields.push_back(std::to_string(row) + "," + std::to_string(col) + "=" +
                                                            text);
    };
    grid_->PasteDoneCallback = [](void* data) { ++static_cast<PasteRecorder*>(data)->pastesDone; };
    grid_->ReadOnlyColumns() = {0, 0, 1};
    // The first line covers columns 1 to 3 and loses "b" at read-only column 2. The empty line
    // still uses up row 8, so "d" goes to row 9.
    PutOnClipboard("a\tb\tc\r\n\r\nd");
    grid_->SetFocusCell(7, 1);
    grid_->OnEditPaste();
    EXPECT_EQ(recorder.fields, (std::vector<std::string>{"7,1=a", "7,3=c", "8,1=", "9,1=d"}))
        << "the read-only column gets nothing; the line of only CR LF hands an empty text";
    EXPECT_EQ(recorder.pastesDone, 1);
    EXPECT_EQ(grid_->GetItemText(7, 1), "7:1") << "the owner refills its cells itself";
}

TEST_F(GridFixture, TheGridAnswersItsOwnCommandsEnabledAsTheyCanAct)
{
    using namespace tables::command;
    // OnUpdateCmdUI returns whether the grid knows the command; whether it can act now is read
    // from `ui`.
    auto enabled = [this](int id) {
        frame::CCmdUI ui(id);
        EXPECT_TRUE(grid_->OnUpdateCmdUI(ui)) << id;
        return ui.enabled();
    };
    PutOnClipboard("7");
    EXPECT_FALSE(enabled(Copy) || enabled(Cut) || enabled(Paste)) << "nothing selected, no focus cell";
    EXPECT_TRUE(enabled(SelectAll));

    Click(2, 2);
    EXPECT_TRUE(enabled(Copy) && enabled(Cut) && enabled(Paste));
    // Cut would empty the cells, so it goes off together with clearing.
    grid_->NoClearing = true;
    EXPECT_FALSE(enabled(Cut));
    grid_->ReadOnlyColumns().assign(5, 0);
    grid_->ReadOnlyColumns()[2] = 1;
    EXPECT_FALSE(enabled(Paste)) << "the focus cell is read-only";
    grid_->ReadOnlyColumns().clear();
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(enabled(Paste)) << "no text on the clipboard";

    PutOnClipboard("7");
    EXPECT_TRUE(grid_->OnCmdMsg(Paste));
    EXPECT_EQ(grid_->GetItemText(2, 2), "7");
    EXPECT_TRUE(grid_->OnCmdMsg(SelectAll));
    // All cells outside the fixed row and column: 9 rows of 4.
    EXPECT_EQ(grid_->GetSelectedCount(), 9 * 4);
    frame::CCmdUI other(57634);
    EXPECT_FALSE(grid_->OnUpdateCmdUI(other)) << "the owner's own Copy is not the grid's";
}
