// The arrays' operations over the store with a fake of the windows and the
// user: duplicating with values, cutting only what was copied, pasting
// checked blocks, and the "Array properties" dialog's ApplyDefinition:
// a new array inserted, redefinitions that keep values or convert them, the
// refusals with their messages, and the text import.
#include "program/ArrayOperations.h"

#include "core/GraphApp.h"
#include "formula/ArrayRuntime.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "program/ArrayClipboardBlock.h"
#include "program/ArrayPropertiesDialogLogic.h"
#include "program/PasteProtocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>
#include <utility>

using namespace program;

namespace {

// Stands in for the windows, the user and the clipboard. The answers are public members that a
// test sets before an operation, and what the operation asked or reported is kept in lists for the
// test to inspect and clear between steps.
class FakeArrayServices : public ArrayServices {
public:
    std::vector<int> closed;
    // The windows told to show their array anew: position, shape changed.
    std::vector<std::pair<int, bool>> refreshed;
    std::vector<std::string> messages;
    // The defaults agree to every question, so a test sets only the answer that it wants to be
    // different.
    bool answer = true;
    int overwrite = OverwriteYes;
    bool clipboardTakes = true;
    std::optional<std::vector<uint8_t>> clipboard;

    void CloseWindow(int a) override { closed.push_back(a); }
    void WindowsRenumbered(const std::function<int(int)>&) override { }
    void RefreshWindow(int a, bool shapeChanged) override { refreshed.emplace_back(a, shapeChanged); }
    const ARRAYVIEWDATA* WindowView(int) const override { return nullptr; }
    InitializerContext context;
    // Hands out a copy of `context`, so a test must fill it in before the operation runs. The
    // pointers in it are copied as they are, and what they point to has to outlive the operation.
    InitializerContext initializerContext() override { return context; }
    int storedTimes() const override { return 0; }
    void Message(const std::string& text, bool) override { messages.push_back(text); }
    bool Ask(const std::string&) override { return answer; }
    int AskOverwrite(const std::string&) override { return overwrite; }
    // The conflict lists shown: whether the user could cancel, and the names.
    std::vector<std::pair<bool, std::vector<IdentifierConflict>>> conflictLists;
    bool ShowConflicts(const std::string&, const std::vector<IdentifierConflict>& conflicts, bool ask) override
    {
        // Keeps whether the list was shown as a question; returning true lets the operation go on.
        conflictLists.emplace_back(ask, conflicts);
        return true;
    }
    bool SetClipboardBlock(std::vector<uint8_t> block) override
    {
        // When the clipboard refuses, the block it held before stays, as a failed copy should not
        // look like a successful one.
        if (clipboardTakes)
            clipboard = std::move(block);
        return clipboardTakes;
    }
    std::optional<std::vector<uint8_t>> ClipboardBlock() override { return clipboard; }
};

// Runs the operations on a real application object with the fake services. The arrays live in the
// application's workspace, so every ArrayOperations made by Operations() sees what the earlier
// ones did.
class ArrayOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<CGraphApp>(); }
    ArrayOperations Operations()
    {
        return ArrayOperations(
            ArrayParts{app->workspace(), app->formulas(), app->windows(), app->settings().arrayViewTemplate(), {}, {}},
            services);
    }
    // A new array defined through the dialog's logic.
    // `shortIntegers`: of signed 16-bit integers.
    int Define(const char* name, const char* dimensions, const char* initializer, bool initialise,
               bool shortIntegers = false)
    {
        ArrayOperations operations = Operations();
        // Giving the current count as the position makes the dialog describe a new array after the
        // last one; ApplyDefinition is what inserts it.
        ArrayPropertiesDialogLogic dialog(operations, operations.NewArrayRecord(name), operations.count());
        dialog.LeaveName(name);
        dialog.LeaveDimensions(dimensions);
        bool truncated = false;
        dialog.LeaveInitializer(initializer, truncated);
        // Two clicks are needed: Integer leads from the template's floating-point type to type 2,
        // and Int2 then narrows it to type 4.
        if (shortIntegers) {
            dialog.ClickType(TypeButton::Integer);
            dialog.ClickType(TypeButton::Int2);
        }
        // ApplyDefinition gives a mask of changes, which may be 0, or -1 when it refuses. Only a
        // negative result is therefore a failure.
        return dialog.ApplyDefinition(initialise) < 0 ? -1 : dialog.position();
    }
    // `position` counts elements from 0 with the last index fastest: in a 2 by 3 array, position 5
    // is the element (2, 3).
    double Value(int p, int64_t position)
    {
        double value = 0;
        EXPECT_TRUE(formula::ReadArrayElement(app->workspace().userArrays().arrays[p], position, value));
        return value;
    }
    // Deletes from the front until no array is left, while the application still exists. The
    // storage test also calls this by hand between its cases.
    void TearDown() override
    {
        ArrayOperations operations = Operations();
        while (operations.count() > 0)
            operations.Delete(0);
    }

    std::unique_ptr<CGraphApp> app;
    FakeArrayServices services;
};

// Indices start at 1 in initialisers, so i1*10+i2 gives 11 for the first element and 2*10+3 = 23
// for the last.
TEST_F(ArrayOperationsTest, ANewArrayIsInsertedAndInitialisedFromItsIndices)
{
    ASSERT_EQ(Define("M", "2, 3", "i1*10+i2", true), 0);
    ArrayOperations operations = Operations();
    EXPECT_EQ(operations.ListLine(0), "1\tM[2, 3]");
    EXPECT_TRUE(operations.allocated(0));
    EXPECT_EQ(Value(0, 0), 11);
    EXPECT_EQ(Value(0, 5), 23);
    EXPECT_EQ(operations.arrays().views[0].shownIndex[1], 1);

    // "Use same value for all elements": the value at (1, 1) everywhere.
    ArrayPropertiesDialogLogic same(operations, 0);
    // With one value for all elements the initialiser is worked out for indices (1, 1) only, so
    // the last element changes from 23 to 11.
    same.SetSameValue(true);
    EXPECT_GE(same.ApplyDefinition(true), 0);
    EXPECT_EQ(Value(0, 5), 11);
}

// Takes one dialog through a rename, a change of type, three refusals and a new shape. The dialog
// keeps its edits after a refusal, so the later steps start from the fields the earlier ones left.
TEST_F(ArrayOperationsTest, RedefinitionKeepsOrConvertsValuesAndRefusesWhatCannotBe)
{
    ASSERT_EQ(Define("V", "3", "i1+0.75", true), 0);
    ArrayOperations operations = Operations();
    ArrayPropertiesDialogLogic dialog(operations, 0);
    // The name alone: the values stay.
    dialog.LeaveName("W");
    // The exact mask is checked, not just success: a rename that also reported a new shape or type
    // would fail here.
    EXPECT_EQ(dialog.ApplyDefinition(false), ChangeName);
    EXPECT_EQ(Value(0, 2), 3.75);
    // Signed 8-bit integers: the values are converted.
    dialog.ClickType(TypeButton::Integer);
    // Signed one-byte integers are type 6. Converting cuts the fraction off, so 3.75 becomes 3 and
    // is not rounded to 4.
    dialog.ClickType(TypeButton::Int1);
    EXPECT_EQ(dialog.ApplyDefinition(false), ChangeType);
    EXPECT_EQ(operations.array(0).elementType, 6);
    EXPECT_EQ(Value(0, 2), 3);

    // Refusals leave the array as it was and name the edit.
    struct Case {
        const char* dimensions;
        const char* message;
    } cases[] = {
        {"10, 0.5", "Error: some array dimensions are zero."},
        {"", "Error: array dimensions have not been specified."},
        {"40000 40000", "Error: this array would require 11.921 GB of memory. Array size can not exceed 2 GB."},
    };
    for (const Case& c : cases) {
        services.messages.clear();
        dialog.LeaveDimensions(c.dimensions);
        // The type matters for this case: at one byte each, 40000 * 40000 elements take 1.6e9
        // bytes and stay below 2 GB. With 8-byte numbers they take 12.8e9 bytes and are refused.
        if (std::string(c.dimensions) == "40000 40000")
            dialog.ClickType(TypeButton::FloatingPoint);
        EXPECT_EQ(dialog.ApplyDefinition(false), -1) << c.dimensions;
        ASSERT_EQ(services.messages.size(), 1u) << c.dimensions;
        EXPECT_EQ(services.messages[0], c.message);
        // After a refusal the dialog names the field to correct, and for all three cases that is
        // the dimensions.
        EXPECT_EQ(dialog.focusField(), ArrayPropertiesDialogLogic::Field::Dimensions);
        EXPECT_EQ(operations.ListLine(0), "1\tW[3]");
        EXPECT_EQ(Value(0, 2), 3);
    }

    // A new shape: fresh storage, shown by the window, which stays.
    dialog.LeaveDimensions("2 2");
    // The last refused case left the dialog on floating point. Integer goes back to the remembered
    // signed one-byte type, which is the stored type 6, so only the shape differs in the mask
    // below.
    dialog.ClickType(TypeButton::Integer);
    services.refreshed.clear();
    EXPECT_EQ(dialog.ApplyDefinition(false), ChangeShape);
    EXPECT_EQ(operations.array(0).elementType, 6);
    EXPECT_TRUE(services.closed.empty());
    EXPECT_EQ(services.refreshed, (std::vector<std::pair<int, bool>>{{0, true}}));
    EXPECT_EQ(operations.ListLine(0), "1\tW[2, 2]");
    // The values of the old shape are not carried over: the last of the four elements reads 0.
    EXPECT_EQ(Value(0, 3), 0);
}

// Every way an array asks for storage, with none to be had: the array's
// message once, the operation leaves the arrays as they were (a duplicate
// or a pasted array comes without storage), and the arrays go on working.
TEST_F(ArrayOperationsTest, StorageThatCannotBeHadIsToldOnceAndChangesNothingElse)
{
    // The process id in the name keeps test processes that run at the same time from writing to
    // each other's file.
    const std::string path = ::testing::TempDir() + "array_memory_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path) << "1 2 3 4 5\n";
    using Run = std::function<void(ArrayOperations&)>;
    struct Case {
        const char* what;
        Run run;
        const char* named; // the array the message names
        int count;         // arrays afterwards
    };
    // Makes the run of a case that redefines array 0: it opens the dialog on it, applies `change`
    // to the fields and expects ApplyDefinition to refuse.
    auto properties = [](auto change, bool initialise, std::string importPath = {}) {
        return [=](ArrayOperations& operations) {
            ArrayPropertiesDialogLogic dialog(operations, 0);
            change(dialog);
            EXPECT_EQ(dialog.ApplyDefinition(initialise, importPath), -1);
        };
    };
    // Duplicate and Paste still insert their array, only without storage, so they end with three
    // arrays and return its position. The others return to the two they began with, even where a
    // new array was being defined. The new array's message says "N1" because NewArrayRecord adds a
    // number to the name it is given.
    const Case cases[] = {
        {"Allocate", [](ArrayOperations& o) { o.ToggleAllocation(1); }, "B", 2},
        {"Duplicate", [](ArrayOperations& o) { EXPECT_EQ(o.Duplicate(0), 1); }, "A1", 3},
        {"Paste", [](ArrayOperations& o) { EXPECT_EQ(o.Paste(2), 2); }, "C", 3},
        {"New array, Initialize",
         [](ArrayOperations& o) {
             ArrayPropertiesDialogLogic dialog(o, o.NewArrayRecord("N"), 2);
             EXPECT_EQ(dialog.ApplyDefinition(true), -1);
         },
         "N1", 2},
        {"New array, Import",
         [&](ArrayOperations& o) {
             ArrayPropertiesDialogLogic dialog(o, o.NewArrayRecord("N"), 2);
             EXPECT_EQ(dialog.ApplyDefinition(false, path), -1);
         },
         "N1", 2},
        {"New shape", properties([](ArrayPropertiesDialogLogic& d) { d.LeaveDimensions("3, 3"); }, false), "A", 2},
        {"Import", properties([](ArrayPropertiesDialogLogic&) {}, false, path), "A", 2},
        {"New type", properties([](ArrayPropertiesDialogLogic& d) { d.ClickType(TypeButton::FloatingPoint); }, false),
         "A", 2},
    };
    // Every case builds the same arrays anew, so none depends on what the case before it did.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A: 2 x 3 allocated 32-bit integers; B unallocated; C on the clipboard.
        ASSERT_EQ(Define("A", "2, 3", "i1*10+i2", true), 0);
        ASSERT_EQ(Define("B", "2, 3", "1", false), 1);
        ArrayOperations operations = Operations();
        // Makes A an array of 4-byte integers, type 2, so that the "New type" case really changes
        // the type and has to ask for new storage. Passing true fills the array again from its
        // initialiser.
        ArrayPropertiesDialogLogic integers(operations, 0);
        integers.ClickType(TypeButton::Integer);
        ASSERT_EQ(integers.ApplyDefinition(true), ChangeType);
        ASSERT_TRUE(operations.Copy(0));
        ArrayPropertiesDialogLogic renamed(operations, 0);
        // The block is copied while the array is called C and the name is then set back to A. The
        // pasted array thus has a name that no stored array uses, and Paste has no overwriting to
        // ask about.
        renamed.LeaveName("C");
        ASSERT_GE(renamed.ApplyDefinition(false), 0);
        ASSERT_TRUE(operations.Copy(0));
        renamed.LeaveName("A");
        ASSERT_GE(renamed.ApplyDefinition(false), 0);
        // Taken after the last step of the set-up, so a different pointer later on means that the
        // run replaced the storage of A.
        const void* storage = operations.array(0).data;
        services.closed.clear();
        services.messages.clear();

        // The message about storage comes through the platform's message boxes and not through
        // ArrayServices::Message. That is why the boxes are counted below while the list of the
        // services has to stay empty.
        ScriptedMessageBoxes boxes(platform::answer::Ok);
        // The limit makes each request for storage in the run fail. The call returns the limit
        // that was set before, and it is put back right after the run because the next case has to
        // allocate its own A.
        const uint64_t limit = formula::SetArrayBlockLimit(8);
        c.run(operations);
        formula::SetArrayBlockLimit(limit);

        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "Array \"" + std::string(c.named) +
                      "\" can not be allocated due to insufficient memory, or due to data "
                      "fragmentation.");
        EXPECT_TRUE(services.messages.empty());
        ASSERT_EQ(operations.count(), c.count);
        EXPECT_EQ(operations.ListLine(0), "1\tA[2, 3]");
        // Type, storage address and last value together show that a failed change of type, shape
        // or contents left A untouched: 2*10+3 = 23 is still there.
        EXPECT_EQ(operations.array(0).elementType, 2);
        EXPECT_EQ(operations.array(0).data, storage);
        EXPECT_EQ(Value(0, 5), 23);
        EXPECT_TRUE(services.closed.empty()) << "the window of A stays";
        // Position 1 holds B, or after Duplicate the copy of A with B moved on to position 2. None
        // of them has storage.
        EXPECT_FALSE(operations.allocated(1));
        if (c.count == 3) {
            EXPECT_FALSE(operations.allocated(2));
        }
        // Empties the store by hand, since the next case expects A and B at positions 0 and 1.
        TearDown();
    }
    std::remove(path.c_str());
}

// In a graph of coordinate functions an initialiser that reads the time
// runs at the graph's stored time: T is that time and iTime its number.
TEST_F(ArrayOperationsTest, AnInitialiserReadingTheTimeRunsAtTheGraphsStoredTime)
{
    double times[] = {0.5, 1.5, 2.5};
    // The model is given a pointer to the local array of times, which it does not own.
    auto& model = app->host().model().services;
    model.times.data = times;
    model.times.count = 3;
    model.nTimes = 3;
    const formula::FormulaGraph coordinateGraph{false, 0};
    services.context.graph = &coordinateGraph;
    services.context.graphNumber = 0;
    // Time index 1 counts from 0 and is the second time, 1.5, while iTime counts from 1 and is 2.
    // T + iTime is therefore 1.5 + 2 = 3.5.
    services.context.graphTimeIndex = 1;
    services.context.graphTime = 1.5;
    const int defined = Define("A", "2", "T + iTime", true);
    // The pointer is cleared before the first ASSERT, because a failing ASSERT leaves the function
    // at once and the application outlives the array on the stack.
    model.times.data = nullptr;
    model.times.count = 0;
    model.nTimes = 0;
    ASSERT_EQ(defined, 0);
    EXPECT_EQ(Value(0, 0), 3.5);
}

// Goes through the refusals with one dialog for a second array, correcting one field at a time, so
// that each later refusal is reached only after the earlier cause is gone.
TEST_F(ArrayOperationsTest, InitialisersWithErrorsAndNamesThatClashAreRefused)
{
    ASSERT_EQ(Define("A", "2", "1", false), 0);
    ArrayOperations operations = Operations();
    ArrayPropertiesDialogLogic dialog(operations, operations.NewArrayRecord("B"), 1);
    bool truncated = false;
    dialog.LeaveInitializer("x = 1", truncated);
    // Leaving the field already reports the error on the dialog's message line, before anything is
    // applied.
    EXPECT_EQ(dialog.messageLine(), "Error: an expression can not contain the assignment operator.");
    // "a" clashes with the existing "A", as names are compared without regard to case.
    dialog.LeaveName("a");
    EXPECT_EQ(dialog.ApplyDefinition(true), -1) << "an array of that name exists";
    EXPECT_EQ(dialog.focusField(), ArrayPropertiesDialogLogic::Field::Name);
    dialog.LeaveName("B");
    dialog.LeaveIndexNames("i, j, I");
    EXPECT_EQ(dialog.ApplyDefinition(true), -1);
    EXPECT_EQ(services.messages.back(), "Error: duplicate name \"i\" found in the list of index identifiers.");
    dialog.LeaveIndexNames("i");
    // The initialiser still reads "x = 1". That does not refuse the definition: the array is
    // inserted, but it gets no storage.
    EXPECT_GE(dialog.ApplyDefinition(true), 0);
    EXPECT_FALSE(operations.allocated(1)) << "an initialiser with an error initialises nothing";
}

// Follows one array through duplicate, failed cut, cut and two pastes. The short integers hold
// negative values as well, running from 1*1-3 = -2 to 2*3-3 = 3.
TEST_F(ArrayOperationsTest, DuplicateCopiesValuesAndCutDeletesOnlyWhatWasCopied)
{
    ASSERT_EQ(Define("S", "2, 3", "i1*i2-3", true, true), 0);
    ArrayOperations operations = Operations();
    ASSERT_EQ(operations.array(0).elementType, 4);
    EXPECT_EQ(operations.Duplicate(0), 1);
    EXPECT_EQ(operations.ListLine(1), "2\tS1[2, 3]");
    // The copy has to own separate storage: with a shared pointer the values would agree too, but
    // deleting one array would take the other's.
    EXPECT_NE(operations.array(1).data, operations.array(0).data);
    for (int64_t k = 0; k < 6; ++k)
        EXPECT_EQ(Value(1, k), Value(0, k));

    // Cut copies first and deletes only when the clipboard has taken the block. With the clipboard
    // refusing, both arrays stay and the user gets one message.
    services.clipboardTakes = false;
    EXPECT_FALSE(operations.Cut(1));
    EXPECT_EQ(operations.count(), 2) << "nothing deleted when the copy failed";
    ASSERT_EQ(services.messages.size(), 1u);
    services.clipboardTakes = true;
    EXPECT_TRUE(operations.Cut(1));
    EXPECT_EQ(operations.count(), 1);

    // Pasted back under its name, and again replacing it.
    EXPECT_EQ(operations.Paste(1), 1);
    EXPECT_EQ(operations.ListLine(1), "2\tS1[2, 3]");
    // The value comes from the clipboard block, since the array it was copied from is already
    // deleted.
    EXPECT_EQ(Value(1, 5), 3);
    // S1 exists this time, so the user is asked and agrees to replace it. It is replaced where it
    // stands: the result is position 1 although 0 was asked for, and the count stays at 2.
    services.overwrite = OverwriteYes;
    EXPECT_EQ(operations.Paste(0), 1);
    EXPECT_EQ(operations.count(), 2);
}

// A name shared with objects of other kinds is listed: a defined array asks
// whether to go on, a pasted one only tells. The local parameters of the
// program the arrays are edited from count among them.
TEST_F(ArrayOperationsTest, NamesSharedWithOtherObjectsAreListedAndOnlyDefiningAsks)
{
    // The program record has one local parameter, "k", the same name the array is about to get.
    formula::EQDATA program;
    program.localCount = 1;
    program.locals[0].name = "k";
    formula::OPDATA code;
    services.context.programRecord = &program;
    services.context.programCode = &code;
    ASSERT_EQ(Define("k", "2", "1", false), 0);
    ASSERT_EQ(services.conflictLists.size(), 1u);
    // The first member tells whether the user could cancel: true when defining, false when pasting
    // below.
    EXPECT_TRUE(services.conflictLists[0].first);
    ASSERT_EQ(services.conflictLists[0].second.size(), 1u);
    EXPECT_EQ(services.conflictLists[0].second[0].kind, ConflictLocalParameter);

    ArrayOperations operations = Operations();
    ASSERT_TRUE(operations.Copy(0));
    // With the original gone, the pasted "k" clashes with no other array and only the local
    // parameter is left to list.
    operations.Delete(0);
    EXPECT_EQ(operations.Paste(0), 0);
    ASSERT_EQ(services.conflictLists.size(), 2u);
    EXPECT_FALSE(services.conflictLists[1].first);
    EXPECT_EQ(services.conflictLists[1].second.size(), 1u);

    // Renamed, the array may take its old name as an index identifier: only
    // the local parameter is listed, not the array itself.
    ArrayPropertiesDialogLogic renamed(operations, 0);
    // The stored record is still called "k" while the new definition is checked. The array's own
    // position has to be left out of the comparison, or its old name would be listed as a second
    // conflict.
    renamed.LeaveName("m");
    renamed.LeaveIndexNames("k");
    EXPECT_GE(renamed.ApplyDefinition(false), 0);
    ASSERT_EQ(services.conflictLists.size(), 3u);
    ASSERT_EQ(services.conflictLists[2].second.size(), 1u);
    EXPECT_EQ(services.conflictLists[2].second[0].kind, ConflictLocalParameter);
}

TEST_F(ArrayOperationsTest, ABrokenBlockPastesNothingAndSaysSo)
{
    ASSERT_EQ(Define("P", "4", "i1", true), 0);
    ArrayOperations operations = Operations();
    ASSERT_TRUE(operations.Copy(0));
    // One byte less cuts the last value short, which is enough for the whole block to be refused.
    services.clipboard->pop_back();
    services.messages.clear();
    EXPECT_EQ(operations.Paste(0), -1);
    EXPECT_EQ(operations.count(), 1);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], "The arrays on the clipboard are damaged. Nothing has been pasted.");
    services.clipboard.reset();
    // The result is -1 here too, so it does not tell an empty clipboard from a damaged block; only
    // the message does, and its count stays at 1.
    EXPECT_EQ(operations.Paste(0), -1) << "no arrays on the clipboard is no error";
    EXPECT_EQ(services.messages.size(), 1u);
}

// Imports with the same dialog from a good file, then from one with a word in it, one with an
// overlong value and one that is gone. Each failure has to leave the array of the first import as
// it was.
TEST_F(ArrayOperationsTest, ImportMakesOneDimensionFromTheFileAndRefusesGarbage)
{
    const std::string path = ::testing::TempDir() + "array_import_ops_" + std::to_string(::getpid()) + ".txt";
    // The comma is read as a decimal point, so the file holds the three values 1.5, 2 and 3, and
    // the array becomes one dimension of 3 in place of the template's 100.
    std::ofstream(path) << "1,5 2\n3\n";
    ArrayOperations operations = Operations();
    ArrayPropertiesDialogLogic dialog(operations, operations.NewArrayRecord("F"), 0);
    EXPECT_GE(dialog.ApplyDefinition(false, path), 0);
    EXPECT_EQ(operations.ListLine(0), "1\tF1[3]");
    EXPECT_EQ(Value(0, 0), 1.5);
    EXPECT_EQ(Value(0, 2), 3);

    std::ofstream(path) << "1 2 three\n";
    // After the first import the dialog stands for the inserted array, so this applies to array 0
    // again and adds no second one.
    EXPECT_EQ(dialog.ApplyDefinition(false, path), -1);
    EXPECT_NE(services.messages.back().find("\"three\""), std::string::npos) << services.messages.back();
    EXPECT_EQ(operations.ListLine(0), "1\tF1[3]") << "nothing changed";
    EXPECT_EQ(Value(0, 0), 1.5);
    // A thousand digits are one more than the 999 characters a value may have.
    std::ofstream(path) << "1 " << std::string(1000, '7') << "\n";
    EXPECT_EQ(dialog.ApplyDefinition(false, path), -1);
    EXPECT_EQ(services.messages.back(),
              "Data can not be imported, because the file \"" + path +
                  "\" contains a value longer than 999 characters.");
    // Removing the file also sets up the last case, a path that can not be opened.
    std::remove(path.c_str());
    EXPECT_EQ(dialog.ApplyDefinition(false, path), -1);
    EXPECT_NE(services.messages.back().find("could not be opened"), std::string::npos);
}

} // namespace
