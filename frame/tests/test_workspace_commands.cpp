/*
 * Checks how a call is inserted into a program text, from the building blocks up to the menu
 * commands. A skeleton gives the text and the caret position, and the subroutine list's result
 * code tells which subroutine was chosen and how the list was closed. The command tests join the
 * two, with scripted dialogs and a recording document in place of windows. Which document is
 * active is asked through a callback, so a dialog can change it while a command is still running.
 */
#include "core/FormulaData.h"
#include "frame/CallSkeleton.h"
#include "frame/CmdTarget.h"
#include "frame/CommandIds.h"
#include "frame/WorkspaceCommands.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

// A negative sign stores the count below zero, as in the case "r" below, where two arguments give
// -2. The list must fit into the signatures array, since the copy does not check its length.
formula::FUNCARGINFO Formals(std::initializer_list<uint8_t> signatures, int32_t sign = 1)
{
    formula::FUNCARGINFO formals;
    formals.count = sign * static_cast<int32_t>(signatures.size());
    std::copy(signatures.begin(), signatures.end(), formals.signatures.begin());
    return formals;
}

TEST(CallSkeleton, BlanksForValuesLocForArraysAndFunctionsCaretAtTheFirst)
{
    constexpr uint8_t value = formula::kFormalValue;
    constexpr uint8_t array = formula::kFormalFirstArray + 1;
    constexpr uint8_t function = formula::kFormalFirstFunction;
    struct Case {
        std::string name;
        formula::FUNCARGINFO formals;
        const char* text;
        int caretOffset;
    };
    // The caret offset counts the characters before the caret: "f( " gives 3 and "g(loc( " gives
    // 7. Without arguments it stands behind the closing parenthesis, 6 for "none()". The name of
    // 60 letters is cut to 50, so its offset is 50 + 2 = 52, and its expected text is put together
    // in the loop.
    const Case cases[] = {
        {"none", Formals({}), "none()", 6},
        {"f", Formals({value, array, value}), "f( , loc( ), )", 3},
        {"g", Formals({array, value}), "g(loc( ), )", 7},
        {"h", Formals({function}), "h(loc( ))", 7},
        {"r", Formals({formula::kFormalReference, value}, -1), "r(loc( ), )", 7}, // count stored negative
        {std::string(60, 'n'), Formals({value}), nullptr, 52},
    };
    for (const Case& c : cases) {
        const CallSkeleton skeleton = BuildCallSkeleton(c.name, c.formals);
        EXPECT_EQ(skeleton.text, c.text ? c.text : std::string(50, 'n') + "( )") << c.name;
        EXPECT_EQ(skeleton.caretOffset, c.caretOffset) << c.name;
    }
}

TEST(CallSkeleton, CaretNeverGoesBeyondColumn255)
{
    const CallSkeleton skeleton = BuildCallSkeleton("f", Formals({formula::kFormalValue}));
    // The skeleton is "f( )" with its caret at 3, so 10 gives 13 and 252 just reaches 255. From
    // 253 on the sum would pass the limit and is held at 255, even when the starting column is
    // already beyond it.
    EXPECT_EQ(CaretColumnAfter(skeleton, 10), 13);
    EXPECT_EQ(CaretColumnAfter(skeleton, 252), 255);
    EXPECT_EQ(CaretColumnAfter(skeleton, 253), 255);
    EXPECT_EQ(CaretColumnAfter(skeleton, 400), 255);
}

TEST(SubroutineListResult, SplitsFourKPlusC)
{
    struct Case {
        int code, selected, closing;
        bool insert, changed;
    };
    // The code is 4 * selected + closing, where closing holds 1 for inserting and 2 for changed
    // subroutines: 14 is 4 * 3 + 2. With nothing selected the index is -1, so -3 is -4 + 1. Plain
    // C++ division would give 0 and remainder -3 there, so the split has to round down.
    const Case cases[] = {
        {0, 0, 0, false, false},   {5, 1, 1, true, false},   {14, 3, 2, false, true}, {7, 1, 3, true, true},
        {-4, -1, 0, false, false}, {-3, -1, 1, true, false}, {-1, -1, 3, true, true},
    };
    for (const Case& c : cases) {
        const SubroutineListResult result = SplitSubroutineListResult(c.code);
        EXPECT_EQ(result.selected, c.selected) << c.code;
        EXPECT_EQ(result.closing, c.closing) << c.code;
        EXPECT_EQ(result.insertReference(), c.insert) << c.code;
        EXPECT_EQ(result.subroutinesChanged(), c.changed) << c.code;
    }
}

// A program editor's document that records what the commands do with it.
class FakeProgramDocument : public ProgramDocumentPort {
public:
    bool formula = false;
    int curve = 0;
    bool changed = false;
    int caret = 4;
    std::string inserted;
    int caretAfter = -1;
    int activated = 0;
    int focused = 0;

    bool isFormula() const override { return formula; }
    int selectedCurve() const override { return curve; }
    void setSelectedCurve(int value) override { curve = value; }
    void MarkChangedSinceCompile() override { changed = true; }
    int caretColumn() const override { return caret; }
    void InsertAtCaret(const std::string& text, int column) override
    {
        // Appending instead of assigning makes a second insertion visible, because the text would
        // then hold the call twice.
        inserted += text;
        caretAfter = column;
    }
    void ActivateFrame() override { ++activated; }
    void FocusFrame() override { ++focused; }
};

class WorkspaceCommandsTest : public ::testing::Test {
protected:
    WorkspaceCommandsTest()
    {
        // The order of adding fixes the indexes used in the result codes: Decay is 0 and Rate is
        // 1.
        subroutines.Add("Decay", "", Formals({formula::kFormalValue, formula::kFormalFirstArray + 1}));
        subroutines.Add("Rate", "", Formals({}));
    }
    WorkspaceCommands Commands()
    {
        WorkspaceCommands::Frame frame;
        // Both callbacks read the fixture when they are called, so a test may change graphs or
        // active after the commands object has been made.
        frame.graphViewCount = [this] { return graphs; };
        frame.activeProgramDocument = [this] { return active; };
        return WorkspaceCommands(dialogs, subroutines, times, frame);
    }
    // The subroutine list returns `code` and leaves `after` active.
    void SubroutineList(int code, ProgramDocumentPort* after)
    {
        dialogs.subroutines = [this, code, after](ProgramDocumentPort* document) {
            shownWith = document;
            // Changing the active document inside the callback imitates a user who switches
            // windows while the list is open. The command sees one document before the call and
            // possibly another after it.
            active = after;
            return code;
        };
    }

    ScriptedMessageBoxes boxes;
    WorkspaceDialogs dialogs;
    Subroutines subroutines;
    AdditionalTimes times;
    int graphs = 0;
    ProgramDocumentPort* active = nullptr;
    ProgramDocumentPort* shownWith = nullptr;
};

TEST_F(WorkspaceCommandsTest, CommandsAreEnabledOnceTheirDialogIsRegistered)
{
    WorkspaceCommands commands = Commands();
    CCmdTarget target;
    commands.Register(target);
    const int ids[] = {cmd::FreeCurves,  cmd::Formulas, cmd::GlobalParameters,
                       cmd::Subroutines, cmd::Arrays,   cmd::AdditionalTimes};
    for (int id : ids) {
        CCmdUI ui(id);
        ASSERT_TRUE(target.OnUpdateCmdUI(ui));
        EXPECT_FALSE(ui.enabled()) << id;
        EXPECT_TRUE(target.OnCmdMsg(id)); // handled, and nothing happens
    }
    int runs = 0;
    // The dialogs are filled in after the commands were registered, and the commands still find
    // them. This holds the commands to looking at the current dialogs instead of taking a copy.
    dialogs.freeCurves = [&] { ++runs; };
    dialogs.additionalTimes = [&](AdditionalTimes& handed) {
        EXPECT_EQ(&handed, &times);
        ++runs;
    };
    for (int id : {cmd::FreeCurves, cmd::AdditionalTimes}) {
        CCmdUI ui(id);
        target.OnUpdateCmdUI(ui);
        EXPECT_TRUE(ui.enabled()) << id;
        target.OnCmdMsg(id);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(WorkspaceCommandsTest, FormulasNeedAGraphWindow)
{
    int runs = 0;
    dialogs.formulaList = [&] { ++runs; };
    WorkspaceCommands commands = Commands();
    commands.OnFormulas();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "In order to create a new formula, at least one graph window must exist (each "
              "formula belongs to a particular graph).");
    EXPECT_EQ(boxes.shown[0].type, platform::mb::Ok | platform::mb::IconInformation);
    // No caption of its own: the program's title, as any box without one.
    platform::showMessageBox({});
    EXPECT_EQ(boxes.shown[0].caption, boxes.shown[1].caption);
    graphs = 1;
    commands.OnFormulas();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(WorkspaceCommandsTest, TheListsAreGivenTheActiveProgramDocument)
{
    FakeProgramDocument document;
    active = &document;
    std::vector<ProgramDocumentPort*> given;
    dialogs.globalParameters = [&](ProgramDocumentPort* d) { given.push_back(d); };
    dialogs.arrays = [&](ProgramDocumentPort* d) { given.push_back(d); };
    WorkspaceCommands commands = Commands();
    commands.OnGlobalParameters();
    active = nullptr;
    commands.OnArrays();
    EXPECT_EQ(given, (std::vector<ProgramDocumentPort*>{&document, nullptr}));
}

TEST_F(WorkspaceCommandsTest, SubroutineListInsertsTheCallIntoTheEditorThatStayedActive)
{
    FakeProgramDocument document;
    document.formula = true;
    document.curve = 3;
    active = &document;
    dialogs.subroutines = [&](ProgramDocumentPort* d) {
        shownWith = d;
        // The document had curve 3 selected when the list was opened. The command has to select it
        // again before it is done, or the call would end up beside the wrong formula.
        document.curve = 0; // the dialog selected another curve
        return 4 * 0 + 3;   // "Decay", "Insert reference", subroutines changed
    };
    Commands().OnSubroutines();
    EXPECT_EQ(shownWith, &document);
    EXPECT_EQ(document.inserted, "Decay( , loc( ))");
    // The document's caret column is 4, and "Decay( " puts 7 characters before the first blank, so
    // the new column is 11.
    EXPECT_EQ(document.caretAfter, 4 + 7);
    EXPECT_TRUE(document.changed);
    EXPECT_EQ(document.curve, 3);
    EXPECT_EQ(document.focused, 1);
}

TEST_F(WorkspaceCommandsTest, SubroutineListInsertsNothingWithoutEditorSelectionOrReference)
{
    struct Case {
        const char* what;
        bool editorActive;
        int code;
        bool changed;
    };
    // The codes combine the index and the closing value. The third case, 4 * 1 + 2, reports
    // changed subroutines without asking for a reference, so the document is marked although
    // nothing is inserted. Index 7 lies beyond the two subroutines and must be ignored. An editor
    // that was active gets the focus back in all these cases.
    const Case cases[] = {
        {"a graph window is active", false, 4 * 1 + 1, false},
        {"no subroutine selected", true, -4 + 1, false},
        {"closed without the reference button", true, 4 * 1 + 2, true},
        {"no such subroutine", true, 4 * 7 + 1, false},
    };
    for (const Case& c : cases) {
        FakeProgramDocument document;
        active = c.editorActive ? &document : nullptr;
        SubroutineList(c.code, active);
        Commands().OnSubroutines();
        EXPECT_TRUE(document.inserted.empty()) << c.what;
        EXPECT_EQ(document.changed, c.changed) << c.what;
        EXPECT_EQ(document.focused, c.editorActive ? 1 : 0) << c.what;
    }
}

TEST_F(WorkspaceCommandsTest, AnotherEditorActivatedByTheListIsBroughtUpInstead)
{
    FakeProgramDocument first;
    FakeProgramDocument other;
    active = &first;
    // The code 7 asks for a reference to Rate and reports a change, yet neither is carried out.
    // The call was meant for the first editor, so with another one active the command just brings
    // that one up.
    SubroutineList(4 * 1 + 3, &other);
    Commands().OnSubroutines();
    EXPECT_EQ(other.activated, 1);
    EXPECT_TRUE(first.inserted.empty());
    EXPECT_TRUE(other.inserted.empty());
    EXPECT_FALSE(first.changed);
    EXPECT_EQ(first.focused, 0);
}

} // namespace
