// The main frame's handling of the parameter editor's change blocks: what is
// applied at once, what is asked first, and what is refused.
#include "frame/ParameterChangeReceiver.h"

#include <gtest/gtest.h>

#include "core/GraphApp.h"
#include "editor/SheetRecords.h"
#include "platform/SystemInfo.h"
#include "platform/testing/ScriptedMessageBoxes.h"

using frame::CParameterChangeReceiver;

namespace {

// The tests hand byte blocks to the receiver as the editor would send them and watch the model,
// the message boxes and the hooks. A keyed block is applied directly. A full block may first raise
// a question, depending on its code and on what the hooks report; Yes applies it and No drops it.
// The identifier decides when a confirmed change happens: at once for Apply, or through posted
// work for OK, which the tests run by hand.
constexpr uint32_t kApply = 4242; // the editor's greeting identifier: an Apply
constexpr uint32_t kOk = CParameterChangeReceiver::kClosing;

class ParameterChangesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<CGraphApp>();
        ASSERT_EQ(app->host().LoadModelLibrary(platform::programFolder() + "/libDriftKernel.so"), 1);
        // The hooks read the fixture's fields when they are called, so a test can set curvesShown
        // or fitVaries after the receiver has been built.
        hooks.resetFitting = [this] { ++fittingResets; };
        hooks.modelCurvesShown = [this] { return curvesShown; };
        hooks.fitVariesModelParameters = [this] { return fitVaries; };
        // Work is only queued here, which lets a test look at the model before and after it runs.
        hooks.post = [this](std::function<void()> work) { posted.push_back(std::move(work)); };
        receiver = std::make_unique<CParameterChangeReceiver>(app->host(), app->parameterEditor(), hooks);
    }
    // The editor's records as it received them.
    editor::SheetRecords Sheet()
    {
        // The records are read afresh from the model on each call, so a new block builds on
        // whatever earlier blocks have already changed.
        return editor::SheetRecords(*editor::ReadParameterBlock(
            app->host().BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full));
    }
    std::vector<uint8_t> NewCarrierBlock(int32_t code)
    {
        editor::SheetRecords sheet = Sheet();
        sheet.ChangeParameterSet(1, editor::SetAction::Append, 0, editor::group::Carrier);
        // Set after the edit, so the code sent is the one the test asks for, whatever the edit
        // itself raised.
        sheet.m_changeCode = code;
        return editor::WriteChangeBlock(sheet.BuildFullChangeBlock());
    }
    int Carriers() { return app->host().model().records[1].setCount[editor::group::Carrier]; }

    ScriptedMessageBoxes boxes; // outlives the application
    std::unique_ptr<CGraphApp> app;
    frame::ParameterChangeHooks hooks;
    // Declared after app and therefore destroyed before it, since it is built on the application's
    // host and editor.
    std::unique_ptr<CParameterChangeReceiver> receiver;
    std::vector<std::function<void()>> posted;
    int fittingResets = 0;
    bool curvesShown = false;
    bool fitVaries = false;
};

} // namespace

TEST_F(ParameterChangesTest, KeyedChangesSetTheRestartRequestAndResetTheFittingForTheStrongerCodes)
{
    struct Case {
        int32_t code;
        int32_t restart;
        int resets;
    };
    // The restart request is set anew by each block: 7 from code -12 gives way to 0 from code 0.
    // Code 0 asks for no restart but still resets the fitting.
    for (const Case& c : {Case{-7, 2, 1}, Case{-12, 7, 0}, Case{0, 0, 1}}) {
        fittingResets = 0;
        editor::ChangeBlock block;
        block.code = c.code;
        receiver->OnCopyData(kApply, editor::WriteChangeBlock(block));
        EXPECT_EQ(app->host().model().services.restartRequest, c.restart) << c.code;
        EXPECT_EQ(fittingResets, c.resets) << c.code;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ParameterChangesTest, AFullChangeWithNothingToLoseIsAppliedWithoutAQuestion)
{
    // Even with the closing identifier the change is made within the call when no question is
    // needed; nothing has to be run from posted.
    receiver->OnCopyData(kOk, NewCarrierBlock(editor::change::Structure));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Carriers(), 1);
    EXPECT_EQ(app->host().model().services.restartRequest, kRestartParametersChanged);
}

TEST_F(ParameterChangesTest, PlottedModelFunctionsAreAskedForFirst)
{
    curvesShown = true;
    // Apply, No: nothing changes (and the editor is closed).
    boxes.answers = {platform::answer::No};
    receiver->OnCopyData(kApply, NewCarrierBlock(editor::change::Structure));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Attention!");
    EXPECT_NE(boxes.shown[0].text.find("all plotted model functions will be removed"), std::string::npos);
    EXPECT_EQ(Carriers(), 0);

    // Apply, Yes: applied at once.
    boxes.answers = {platform::answer::Yes};
    receiver->OnCopyData(kApply, NewCarrierBlock(editor::change::Structure));
    EXPECT_EQ(Carriers(), 1);

    // OK, Yes: applied once the editor's message has been answered.
    boxes.answers = {platform::answer::Yes};
    receiver->OnCopyData(kOk, NewCarrierBlock(editor::change::Structure));
    // Still the one carrier from the Apply above: Yes has only queued the change. Running the
    // queued work brings in the second.
    EXPECT_EQ(Carriers(), 1);
    ASSERT_EQ(posted.size(), 1u);
    posted[0]();
    EXPECT_EQ(Carriers(), 2);
}

TEST_F(ParameterChangesTest, AddedSetsAskAboutTheFittingOnlyWhenItVariesModelParameters)
{
    // With the fitting not varying model parameters, an added set is applied without a question.
    receiver->OnCopyData(kApply, NewCarrierBlock(editor::change::SetsOffset));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Carriers(), 1);

    fitVaries = true;
    boxes.answers = {platform::answer::No};
    receiver->OnCopyData(kOk, NewCarrierBlock(editor::change::SetsOffset));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("Nonlinear least squares fitting"), std::string::npos);
    // No must also leave the queue empty, or the refused change would still be made later.
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(Carriers(), 1);
}

TEST_F(ParameterChangesTest, ADamagedOrMeaninglessBlockChangesNothing)
{
    std::vector<uint8_t> damaged = NewCarrierBlock(editor::change::Structure);
    // Losing three bytes at the end makes the block unreadable, which is reported to the user and
    // leaves the model alone.
    damaged.resize(damaged.size() - 3);
    receiver->OnCopyData(kApply, damaged);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("are damaged"), std::string::npos);
    EXPECT_EQ(Carriers(), 0);

    std::vector<uint8_t> meaningless = NewCarrierBlock(editor::change::Structure);
    // The code is the first four bytes, lowest byte first: FD FF FF FF is -3 as a signed number.
    // The rest of the block stays well formed, so only the code is at issue.
    meaningless[0] = 0xFD; // code -3
    std::fill(meaningless.begin() + 1, meaningless.begin() + 4, 0xFF);
    receiver->OnCopyData(kApply, meaningless);
    EXPECT_EQ(Carriers(), 0);
    // The code is recorded even though the block is not applied.
    EXPECT_EQ(receiver->m_lastChangeCode, -3);
    // Still the single box from the damaged block; an unknown code is passed over silently.
    EXPECT_EQ(boxes.shown.size(), 1u);
}
