// Keys and in-place editing of a grid, offscreen.
#include "GridTestFixture.h"

using tables::CCellID;
using namespace tables::notify;

TEST_F(GridFixture, KeysWithoutSelectionLeaveTheFocusCell)
{
    // Sets the focus cell without selecting anything, unlike a click; the arrows then have no
    // selection to move.
    grid_->SetFocusCell(2, 2);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{2, 2}));
}

TEST_F(GridFixture, ArrowsMoveFocusAndSelectionAndShiftExtends)
{
    Click(2, 2);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{2, 2}));
    Key(Qt::Key_Down);
    // Shift keeps (3, 2) as the anchor and moves the focus to (3, 3), so both cells are selected.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{3, 3}));
    EXPECT_EQ(grid_->GetSelectedCellRange(), (tables::CCellRange{3, 2, 3, 3}));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    // From row 3 two presses reach row 1; this third one has nowhere to go.
    Key(Qt::Key_Up);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{1, 3})) << "no move into the fixed row";
    // Goes to the last cell of the 10 x 5 grid.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{9, 4}));
}

TEST_F(GridFixture, FocusInTheFixedAreaMovesToTheFirstNonFixedCell)
{
    grid_->SetFocusCell(0, 0);
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{1, 1}));
}

TEST_F(GridFixture, TypedLetterReplacesTheTextAndEnterStoresIt)
{
    // The owner hears of the new text first, and that Enter ended the edit.
    struct Heard {
        // The callback gets only a data pointer, so the grid travels in it along with the results.
        tables::CGridCtrl2* grid;
        std::string text;
        bool byKey = false;
    } heard{grid_, {}, false};
    grid_->CallbackData = &heard;
    grid_->CellEditedCallback = [](int, int, void* data, const char* text) {
        auto* owner = static_cast<Heard*>(data);
        owner->text = text;
        // Must be read during the callback, as the grid clears the flag once it has taken the text
        // over.
        owner->byKey = owner->grid->EditEndedByKey;
    };
    Click(3, 2);
    // This letter goes to the grid and opens the editor with "x" in place of "3:2"; the "y" below
    // then goes to the editor.
    Type("x");
    ASSERT_NE(grid_->InPlaceEditor(), nullptr);
    EXPECT_EQ(grid_->InPlaceEditor()->text(), "x");
    Type("y");
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid_->InPlaceEditor(), nullptr);
    EXPECT_EQ(grid_->GetItemText(3, 2), "xy");
    EXPECT_EQ(heard.text, "xy");
    EXPECT_TRUE(heard.byKey);
    EXPECT_FALSE(grid_->EditEndedByKey) << "cleared once the text is taken over";
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{3, 2})) << "Enter keeps the focus on the cell";
    EXPECT_EQ(owner_.Count(BeginLabelEdit), 1);
    EXPECT_EQ(owner_.Count(EndLabelEdit), 1);
    EXPECT_TRUE(grid_->hasFocus());
}

TEST_F(GridFixture, BackspaceAndF2EditFromTheEndOfTheText)
{
    Click(4, 1);
    // Opens the editor and deletes the last character in one press: "4:1" becomes "4:".
    Key(Qt::Key_Backspace);
    ASSERT_NE(grid_->InPlaceEditor(), nullptr);
    EXPECT_EQ(grid_->InPlaceEditor()->text(), "4:");
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid_->GetItemText(4, 1), "4:");

    // Unlike a typed letter, F2 keeps the text, so the 7 is added to "4:".
    Key(Qt::Key_F2);
    Type("7");
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid_->GetItemText(4, 1), "4:7");
}

TEST_F(GridFixture, ClickOnTheFocusCellEditsOnRelease)
{
    Click(5, 3);
    EXPECT_EQ(grid_->InPlaceEditor(), nullptr);
    // The first click only moved the focus here. An editor opened by a click reports
    // ArrowsEndEdit() as false.
    Click(5, 3);
    ASSERT_NE(grid_->InPlaceEditor(), nullptr);
    EXPECT_FALSE(grid_->InPlaceEditor()->ArrowsEndEdit());
    EXPECT_EQ(grid_->InPlaceEditor()->text(), "5:3");
}

TEST_F(GridFixture, TabInTheLastColumnCarriesTheEditToTheNextRow)
{
    Click(2, 4);
    Type("a");
    // Column 4 is the last, so the edit wraps to row 3 and skips the fixed column 0. The editor
    // found after Settle is the new one.
    Key(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(grid_->GetItemText(2, 4), "a");
    EXPECT_EQ(grid_->GetFocusCell(), (CCellID{3, 1}));
    ASSERT_NE(grid_->InPlaceEditor(), nullptr);
    EXPECT_EQ(grid_->InPlaceEditor()->Row(), 3);
    EXPECT_EQ(grid_->InPlaceEditor()->selectedText(), "3:1") << "the next cell's text is selected";
}

TEST_F(GridFixture, EscapePutsTheOldTextBackWithoutTellingTheOwner)
{
    Click(6, 2);
    Type("changed");
    Key(Qt::Key_Escape);
    Settle();
    EXPECT_EQ(grid_->GetItemText(6, 2), "6:2");
    EXPECT_EQ(owner_.Count(EndLabelEdit), 0);
}

TEST_F(GridFixture, OwnerRefusalsStopOrUndoTheEdit)
{
    // An answer of -1 to BeginLabelEdit keeps the editor from opening; the same answer to
    // EndLabelEdit comes after the typing and brings the old text back.
    owner_.answers[BeginLabelEdit] = -1;
    Click(2, 2);
    Type("z");
    EXPECT_EQ(grid_->InPlaceEditor(), nullptr);

    owner_.answers[BeginLabelEdit] = 0;
    owner_.answers[EndLabelEdit] = -1;
    // No click is needed: the refused begin left the focus on cell (2, 2).
    Type("z");
    Key(Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid_->GetItemText(2, 2), "2:2") << "a refused change is undone";
}

TEST_F(GridFixture, ReadOnlyColumnsAndReadOnlyGridsOpenNoEditor)
{
    grid_->ReadOnlyColumns() = {0, 0, 1};
    Click(3, 2);
    Type("q");
    EXPECT_EQ(grid_->InPlaceEditor(), nullptr);
    Click(3, 4); // past the end of the flags: writable
    Type("q");
    EXPECT_NE(grid_->InPlaceEditor(), nullptr);
    // Ends the open edit first, so that the next letter is sent to the grid and not to this
    // editor.
    Key(Qt::Key_Escape);
    grid_->SetEditable(false);
    Type("q");
    EXPECT_EQ(grid_->InPlaceEditor(), nullptr);
}

TEST_F(GridFixture, DeleteClearsSelectedCellsUnlessNoClearing)
{
    grid_->SetSelectedRange(2, 1, 3, 2);
    grid_->SetFocusCell(2, 1);
    grid_->NoClearing = true;
    Key(Qt::Key_Delete);
    // Cutting clears as well, so NoClearing has to hold back Ctrl+X in the same way as Delete.
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(grid_->GetItemText(2, 1), "2:1");
    EXPECT_EQ(grid_->GetItemText(3, 2), "3:2");

    grid_->NoClearing = false;
    grid_->ReadOnlyColumns() = {0, 0, 1};
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid_->GetItemText(2, 1), "");
    EXPECT_EQ(grid_->GetItemText(3, 1), "");
    EXPECT_EQ(grid_->GetItemText(2, 2), "2:2") << "read-only column";
    // One notice for each cell of column 1 that was cleared. The total also shows that the
    // read-only cells and the two blocked keys sent none.
    EXPECT_EQ(owner_.Count(EndLabelEdit), 2);
}
