// The Subroutines dialog's rules without its widgets, over a fake store: the
// selection, the buttons, the list's keys, the commands and the closing code.
#include "program/SubroutineDialogLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace program;

namespace {

// Keeps nothing but names and writes each command and message to the log, so that a test can check
// which calls came and in what order. The queries leave no entry.
class FakeSubroutines : public SubroutineActions {
public:
    std::vector<std::string> names;
    // The subroutine shown in the target window; -1 when that window holds a formula or there is
    // none.
    int target = -1;
    std::vector<std::string> log;

    int count() const override { return static_cast<int>(names.size()); }
    std::string name(int k) const override { return names[static_cast<size_t>(k)]; }
    // Row 0 alone has formal parameters, so both forms of a row's text occur.
    std::string formalList(int k) const override { return k == 0 ? "x, loc(y)" : ""; }
    int targetSubroutine() const override { return target; }
    // A negative index removes all subroutines; the dialog's Delete All uses this.
    void Remove(int k) override
    {
        log.push_back("remove " + std::to_string(k));
        if (k < 0)
            names.clear();
        else
            names.erase(names.begin() + k);
    }
    // The copy goes directly behind the original under its name plus 1, as a and a1.
    void Duplicate(int k) override
    {
        log.push_back("duplicate " + std::to_string(k));
        names.insert(names.begin() + k + 1, names[static_cast<size_t>(k)] + "1");
    }
    // d is the distance to the other row, 1 for down and -1 for up. Neither index is checked here,
    // so the dialog logic has to stop at the first and last row itself.
    void Swap(int k, int d) override
    {
        log.push_back("swap " + std::to_string(k) + " " + std::to_string(d));
        std::swap(names[static_cast<size_t>(k)], names[static_cast<size_t>(k + d)]);
    }
    // The result says whether the clipboard took the data; Cut depends on it. An index of -1
    // stands for all subroutines.
    bool Copy(int k) override
    {
        log.push_back("copy " + std::to_string(k));
        return clipboardWorks;
    }
    std::optional<std::vector<CopiedSubroutine>> ClipboardSubroutines() override { return clipboard; }
    // Built from the current names at each call, so a check made during a paste can see the names
    // inserted before it. The parameter g gives a name that coincides without being refused.
    NameSpaces nameSpaces() const override
    {
        NameSpaces spaces;
        spaces.subroutines = names;
        spaces.globalParameters = {"g"};
        return spaces;
    }
    void InsertPasted(int at, const CopiedSubroutine& s) override
    {
        log.push_back("insert " + s.equation.name + " at " + std::to_string(at));
        names.insert(names.begin() + at, s.equation.name);
    }
    // True means the record went into row m; the fake leaves the name there as it was. False means
    // the row is gone together with its unstored window, and the caller has to insert the record
    // instead.
    bool ReplacePasted(int m, const CopiedSubroutine& s) override
    {
        log.push_back("replace " + std::to_string(m) + " by " + s.equation.name);
        if (m == newWindow) {
            names.erase(names.begin() + m);
            return false;
        }
        return true;
    }
    void AfterPaste() override { log.push_back("recompile"); }
    // Answers are used up from the front, one for each question; when none is left the answer is
    // No.
    int AskOverwrite(const std::string& name) override
    {
        log.push_back("ask " + name);
        const int answer = answers.empty() ? OverwriteNo : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    }
    void Warn(const std::string& message) override { log.push_back("warn " + message); }
    void ShowConflicts(const std::vector<IdentifierConflict>& conflicts) override
    {
        for (const IdentifierConflict& conflict : conflicts)
            log.push_back("conflict " + conflict.name);
    }

    bool clipboardWorks = true;
    std::optional<std::vector<CopiedSubroutine>> clipboard;
    // The replies to the prompts, in the order in which the prompts are expected.
    std::vector<int> answers;
    int newWindow = -1; // the subroutine whose window holds it unstored
};

// Gives records that have a name and nothing else, which is all the fake store keeps of them.
std::vector<CopiedSubroutine> Copied(std::initializer_list<const char*> names)
{
    std::vector<CopiedSubroutine> copied;
    for (const char* name : names)
        copied.emplace_back().equation.name = name;
    return copied;
}

// Gives each test a new store of three subroutines. The tests make the model themselves, because
// its second argument, whether there is a target window, differs between them.
class SubroutineDialogLogicTest : public ::testing::Test {
protected:
    void SetUp() override { store.names = {"a", "b", "c"}; }
    FakeSubroutines store;
};

// The buttons that need a selected row. SubInsertReference needs a target window as well, so the
// test that loops over them makes its model with true.
constexpr SubroutineButton kSelectionButtons[] = {SubEdit,   SubInsertBefore, SubDuplicate,      SubDelete,
                                                  SubMoveUp, SubMoveDown,     SubInsertReference};

TEST_F(SubroutineDialogLogicTest, RowsShowNumberNameAndFormalParameters)
{
    SubroutineDialogLogic model(store, false);
    EXPECT_EQ(model.rows(), (std::vector<std::string>{"1\ta(x, loc(y))", "2\tb()", "3\tc()"}));
}

TEST_F(SubroutineDialogLogicTest, ClickingTheSelectedRowDeselectsItAndDisablesTheSelectionButtons)
{
    SubroutineDialogLogic model(store, true);
    for (SubroutineButton button : kSelectionButtons)
        EXPECT_FALSE(model.enabled(button)) << button;
    model.Click(1);
    EXPECT_EQ(model.selected(), 1);
    for (SubroutineButton button : kSelectionButtons)
        EXPECT_TRUE(model.enabled(button)) << button;
    model.Click(3); // below the last row
    EXPECT_EQ(model.selected(), 1);
    // Clicking the selected row again takes the selection away, while the click below the last row
    // left it alone.
    model.Click(1);
    EXPECT_EQ(model.selected(), -1);
    for (SubroutineButton button : kSelectionButtons)
        EXPECT_FALSE(model.enabled(button)) << button;
    EXPECT_TRUE(model.enabled(SubNew));
    EXPECT_TRUE(model.enabled(SubDeleteAll));
}

TEST_F(SubroutineDialogLogicTest, DeletingSelectsTheRowThatMovedInOrNothingAfterTheLast)
{
    SubroutineDialogLogic model(store, false);
    model.Select(1);
    model.Delete();
    EXPECT_EQ(store.names, (std::vector<std::string>{"a", "c"}));
    // Row 1 was b and is now c, so the index stays. After the next deletion only row 0 is left,
    // index 1 is past the end, and the selection becomes -1.
    EXPECT_EQ(model.selected(), 1);
    model.Delete();
    EXPECT_EQ(model.selected(), -1);
    model.Delete(); // without a selection nothing happens
    EXPECT_EQ(store.log, (std::vector<std::string>{"remove 1", "remove 1"}));
    EXPECT_TRUE(model.changed());
}

TEST_F(SubroutineDialogLogicTest, DeleteAllOnlyAfterYes)
{
    SubroutineDialogLogic model(store, false);
    model.Select(0);
    // The argument is the answer to the confirmation: with false the store is not called and
    // nothing counts as changed.
    model.DeleteAll(false);
    EXPECT_EQ(store.count(), 3);
    EXPECT_FALSE(model.changed());
    model.DeleteAll(true);
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(model.selected(), -1);
    EXPECT_FALSE(model.enabled(SubDeleteAll));
}

TEST_F(SubroutineDialogLogicTest, DeletingTheTargetWindowsSubroutineHidesInsertReference)
{
    store.target = 2;
    SubroutineDialogLogic model(store, true);
    model.Select(0);
    model.Delete();
    EXPECT_TRUE(model.targetShown()) << "another subroutine's deletion keeps the target";
    // The fake does not shift its target when a row goes, so the test does: c was row 2 and is row
    // 1 after a is removed.
    store.target = 1; // the target's subroutine moved up
    model.Select(1);
    model.Delete();
    EXPECT_FALSE(model.targetShown());
    model.Select(0);
    // Ignored without a target, so the dialog stays open and has no closing code.
    model.InsertReference();
    EXPECT_FALSE(model.closingCode()) << "no target, no reference";
}

TEST_F(SubroutineDialogLogicTest, DeleteAllForgetsASubroutineTargetButNotAFormulaOne)
{
    // The target index is still -1 here, so the window belongs to a formula and outlasts the
    // subroutines.
    SubroutineDialogLogic formulaTarget(store, true);
    formulaTarget.DeleteAll(true);
    EXPECT_TRUE(formulaTarget.targetShown());

    // The first half emptied the shared store, so it needs a subroutine again before one can be
    // the target.
    store.names = {"a"};
    store.target = 0;
    SubroutineDialogLogic subroutineTarget(store, true);
    subroutineTarget.DeleteAll(true);
    EXPECT_FALSE(subroutineTarget.targetShown());
}

TEST_F(SubroutineDialogLogicTest, DuplicateSelectsTheCopyBehindTheOriginal)
{
    SubroutineDialogLogic model(store, false);
    model.Select(0);
    model.Duplicate();
    EXPECT_EQ(store.names, (std::vector<std::string>{"a", "a1", "b", "c"}));
    EXPECT_EQ(model.selected(), 1);
    // b was row 1 and the copy moved it to row 2, so its displayed number is now 3.
    EXPECT_EQ(model.rows()[2], "3\tb()");
}

TEST_F(SubroutineDialogLogicTest, KeysMoveTheSelectionAndWithCtrlTheSubroutine)
{
    SubroutineDialogLogic model(store, false);
    // An arrow key counts as handled even when there is nothing to move; other keys are passed on.
    EXPECT_TRUE(model.Key(SubroutineKey::Down, false)) << "consumed without a selection";
    EXPECT_EQ(model.selected(), -1);
    EXPECT_FALSE(model.Key(SubroutineKey::Other, false));

    model.Select(0);
    model.Key(SubroutineKey::Up, true); // Ctrl+Up on the first row
    EXPECT_TRUE(store.log.empty());
    EXPECT_FALSE(model.changed());
    model.Key(SubroutineKey::Down, false);
    EXPECT_EQ(model.selected(), 1);
    // With Ctrl the subroutine moves and the selection goes with it: b and c change places and the
    // selection follows b from 1 to 2.
    model.Key(SubroutineKey::Down, true);
    EXPECT_EQ(store.names, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(model.selected(), 2);
    model.Key(SubroutineKey::Down, true); // Ctrl+Down on the last row
    model.Key(SubroutineKey::Down, false);
    EXPECT_EQ(model.selected(), 2);
    // The moves at either end reached neither the store nor the selection, so one swap is all the
    // log holds.
    EXPECT_EQ(store.log, (std::vector<std::string>{"swap 1 1"}));
    EXPECT_TRUE(model.changed());
}

TEST_F(SubroutineDialogLogicTest, CommandsEndTheDialogWithSelectionAndFlags)
{
    struct Case {
        const char* what;
        int select;
        bool change;
        void (SubroutineDialogLogic::*command)();
        // Four times the selected row, plus 1 for a reference and 2 for a change. Row 2 moved up
        // to 1 with a reference gives 4 * 1 + 3 = 7, and no selection gives 4 * -1 = -4.
        int code;
        // The row to edit, or a value below zero for a new subroutine: -2 appends, -4 inserts
        // before row 1. Empty when no window is to open.
        std::optional<int> window;
    };
    const Case cases[] = {
        {"cancel without selection", -1, false, &SubroutineDialogLogic::Cancel, -4, std::nullopt},
        {"cancel after a change", 1, true, &SubroutineDialogLogic::Cancel, 4 * 0 + 2, std::nullopt},
        {"insert reference", 2, false, &SubroutineDialogLogic::InsertReference, 4 * 2 + 1, std::nullopt},
        {"insert reference after a change", 2, true, &SubroutineDialogLogic::InsertReference, 4 * 1 + 3, std::nullopt},
        {"new appends", -1, false, &SubroutineDialogLogic::New, -4, -2},
        {"insert before row 1", 1, false, &SubroutineDialogLogic::InsertBefore, 4, -4},
        {"edit row 2", 2, false, &SubroutineDialogLogic::Edit, 8, 2},
    };
    for (const Case& c : cases) {
        // A new store for each case, since Move changes the order of the names.
        FakeSubroutines fresh;
        fresh.names = {"a", "b", "c", "d"};
        SubroutineDialogLogic model(fresh, true);
        model.Select(c.select);
        // Moving up by one both marks a change and lowers the selected row by one, which is why
        // these cases expect the code of the row above.
        if (c.change)
            model.Move(-1);
        (model.*c.command)();
        EXPECT_EQ(model.closingCode(), c.code) << c.what;
        EXPECT_EQ(model.windowToOpen(), c.window) << c.what;
    }
}

TEST_F(SubroutineDialogLogicTest, CutTakesOutOnlyWhatReachedTheClipboard)
{
    SubroutineDialogLogic model(store, false);
    model.Copy(false); // no selection
    model.Copy(true);
    model.Select(1);
    // The copy fails, so Cut logs its attempt and removes nothing; otherwise the subroutine would
    // be lost.
    store.clipboardWorks = false;
    model.Cut();
    EXPECT_EQ(store.count(), 3);
    store.clipboardWorks = true;
    model.Cut();
    EXPECT_EQ(store.names, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(store.log, (std::vector<std::string>{"copy -1", "copy 1", "copy 1", "remove 1"}));
}

TEST_F(SubroutineDialogLogicTest, PasteBeforeTheSelectionInsertsInOrderAndSelectsTheFirst)
{
    SubroutineDialogLogic model(store, false);
    store.clipboard = Copied({"uno", "dos", "tres"});
    // The insertion point goes up with each record: uno at 1, dos at 2, tres at 3, and b ends at
    // 4. The selection stays on the first of them.
    model.Select(1);
    model.Paste(true);
    EXPECT_EQ(store.names, (std::vector<std::string>{"a", "uno", "dos", "tres", "b", "c"}));
    EXPECT_EQ(model.selected(), 1);
    EXPECT_TRUE(model.changed());
    EXPECT_EQ(store.log.back(), "recompile");

    // Row 1 is still selected from the paste, so this click clears the selection, and delta goes
    // behind the six names at index 6.
    model.Click(1); // nothing selected: at the end
    store.clipboard = Copied({"delta"});
    model.Paste(true);
    EXPECT_EQ(store.names.back(), "delta");
    EXPECT_EQ(model.selected(), 6);
}

TEST_F(SubroutineDialogLogicTest, YesToAllReplacesLaterClashesButNeverARefusedName)
{
    SubroutineDialogLogic model(store, false);
    // A clashes with a, so names are compared without regard to case. The one answer covers the
    // later clash of c, but 1bad is no clash with a row and is still refused with a warning.
    store.clipboard = Copied({"A", "g", "c", "1bad", "new1"});
    store.answers = {OverwriteYesToAll};
    model.Paste(false);
    EXPECT_EQ(
        store.log,
        (std::vector<std::string>{
            "ask A",
            "replace 0 by A",
            "insert g at 3",
            "replace 2 by c",
            "warn " + ValidateIdentifier("1bad", SubroutineName, -1, store.nameSpaces(), "Function name ").message +
                "\nProgramming object \"1bad\" will not be pasted.",
            "insert new1 at 4",
            "conflict g",
            "recompile",
        }))
        << "g, a global parameter's name, is pasted and listed among the coinciding names";
    // A was the first record pasted and it replaced row 0, so that row is selected and not one of
    // the appended ones.
    EXPECT_EQ(model.selected(), 0);
}

TEST_F(SubroutineDialogLogicTest, NoToAllSkipsLaterClashesAndRefusedNamesWithoutAWord)
{
    SubroutineDialogLogic model(store, false);
    store.clipboard = Copied({"b", "a", "1bad", "new1"});
    // The clash of b takes the only answer; a and 1bad are then passed over silently, and new1
    // alone gets in, behind the three existing rows.
    store.answers = {OverwriteNoToAll};
    model.Paste(false);
    EXPECT_EQ(store.log, (std::vector<std::string>{"ask b", "insert new1 at 3", "recompile"}));
    EXPECT_EQ(model.selected(), 3);
}

TEST_F(SubroutineDialogLogicTest, CancelInTheFirstPromptPastesNothing)
{
    SubroutineDialogLogic model(store, false);
    model.Select(2);
    store.clipboard = Copied({"b", "new1"});
    store.answers = {OverwriteCancel};
    model.Paste(false);
    // No recompile follows, because nothing was pasted, and new1 behind the cancelled record is
    // not looked at.
    EXPECT_EQ(store.log, (std::vector<std::string>{"ask b"}));
    EXPECT_EQ(model.selected(), 2);
    EXPECT_FALSE(model.changed());
}

TEST_F(SubroutineDialogLogicTest, ReplacingASubroutineOfANewWindowInsertsThePastedOneInstead)
{
    store.target = 0;
    SubroutineDialogLogic model(store, true);
    // Row 0 has an unstored window, so the replacement removes the row and returns false. With a
    // row gone below it, the insertion point drops from 3 to 2, where the pasted a is inserted and
    // selected.
    store.newWindow = 0;
    store.clipboard = Copied({"a"});
    store.answers = {OverwriteYes};
    model.Paste(false); // at the end: d = 3 > m
    EXPECT_EQ(store.names, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(model.rows().size(), 3u);
    EXPECT_EQ(model.selected(), 2);
    EXPECT_FALSE(model.targetShown()) << "the target window went";
}

} // namespace
