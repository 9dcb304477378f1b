// Loading model plug-ins by path: identity, version rules, binding, reset.
#include <cstring>
#include <filesystem>

#include "core/HostCallbacks.h"
#include "core/ModelHostStrings.h"
#include "core/testing/ModelHostFixture.h"
#include "core/testing/TemporaryFolder.h"
#include "formula/Opcodes.h"

namespace {

// Building a std::string from a null pointer is undefined, so an unnamed parameter gets a visible
// marker that a failed comparison can print.
std::string Name(const PARMDESCRIPTOR& descriptor)
{
    return descriptor.name ? descriptor.name : "<null>";
}

} // namespace

class ModelPluginTest : public ModelHostTest { };

TEST_F(ModelPluginTest, BindsANewModelWithItsNamesVersionAndParameters)
{
    LoadTestModel();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app->host().modelName(ModelHost::ModelNameSlot), "Test model");
    EXPECT_EQ(app->host().modelName(ModelHost::ManualSlot), "manual.pdf");
    EXPECT_EQ(app->host().modelName(ModelHost::TitleSlot), "The test model");
    EXPECT_EQ(app->host().modelDate(), "2026-01-02");
    // modelVersion() points to four numbers; copying them into a vector compares them all at once
    // and prints them on failure.
    EXPECT_EQ(std::vector<int32_t>(app->host().modelVersion(), app->host().modelVersion() + 4),
              (std::vector<int32_t>{1, 1, 7, 4}));
    EXPECT_EQ(Services().dataVersion[1], 1);
    EXPECT_NE(app->host().simulationFunction(), nullptr);
    EXPECT_EQ(app->host().modelLibraryPath(), PluginPath("TestModel"));
    EXPECT_EQ(Model().nRecords, 2);

    // Layer parameters are named from the base name and the set template.
    const LAYERRECORD& layer = Model().records[1];
    // Stops the test if the count is wrong, because the lines below index up to params[2].
    ASSERT_EQ(layer.nParams, 3);
    EXPECT_EQ(Name(layer.params[0]), "Width");
    EXPECT_EQ(Name(layer.params[1]), "Rate1");
    EXPECT_EQ(Name(layer.params[2]), "Rate2");
    // A numbered parameter takes its description from the template, although its name was made
    // from the template's base and the set number.
    EXPECT_EQ(layer.params[2].description, layer.setTemplates[0][0].description);
    EXPECT_EQ(Name(Model().records[0].params[0]), "Points");
}

TEST_F(ModelPluginTest, RefusesAndKeepsThePreviousModel)
{
    struct Case {
        std::string library;
        std::string message; // the start of the message
    };
    auto path = [](const char* name) { return PluginPath(name); };
    const Case cases[] = {
        {"TestModelWrongInterface",
         "Function file \"" + path("TestModelWrongInterface") + "\" is not compatible with the current version"},
        {"TestModelNoFunc", "Function FUNC not found in the file \"" + path("TestModelNoFunc") + "\"."},
        {"NoSuchModel", "File \"" + path("NoSuchModel") + "\" could not be loaded."},
    };
    LoadTestModel();
    // Kept to show that a refused library does not replace the function of the model already
    // bound.
    const PFN_FUNC bound = app->host().simulationFunction();
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_EQ(app->host().LoadModelLibrary(PluginPath(c.library)), 0) << c.library;
        // Exactly one box must have been shown before boxes[0] may be read.
        ASSERT_EQ(boxes.size(), 1u) << c.library;
        EXPECT_EQ(boxes[0].text.substr(0, c.message.size()), c.message);
        EXPECT_EQ(boxes[0].type & platform::mb::IconMask, platform::mb::IconStop);
        EXPECT_EQ(app->host().simulationFunction(), bound);
        EXPECT_EQ(app->host().modelName(ModelHost::ModelNameSlot), "Test model");
    }
}

TEST_F(ModelPluginTest, VersionRefusalNamesBothVersions)
{
    EXPECT_EQ(app->host().LoadModelLibrary(PluginPath("TestModelWrongInterface")), 0);
    ASSERT_EQ(boxes.size(), 1u);
    const std::string path = PluginPath("TestModelWrongInterface");
    EXPECT_EQ(boxes[0].caption, "Program files are not compatible");
    // The second number is written with two digits, so 1 appears as 01. The last number differs:
    // this library has 3, while the program, TestModel and the drift kernel have 4.
    EXPECT_NE(boxes[0].text.find("Current Curvidor version number is 1.21.4.4. Function file \"" + path +
                                 "\" version number is 1.01.7.3."),
              std::string::npos)
        << boxes[0].text;
    EXPECT_FALSE(app->host().modelBound());
}

TEST_F(ModelPluginTest, SameModelKeepsItsDataAndCompatibleVersionReportsNewDefinitions)
{
    LoadTestModel();
    RunToEnd(3);
    // A return of 0 is no error here. The same version is already bound, so nothing changes, no
    // box appears and the three computed times stay.
    EXPECT_EQ(app->host().LoadModelLibrary(PluginPath("TestModel")), 0); // same version
    EXPECT_EQ(Services().nTimes, 3);
    // A newer version that accepts the existing data replaces the definitions and returns 1, again
    // without a question and without losing the run.
    EXPECT_EQ(app->host().LoadModelLibrary(PluginPath("TestModelNewer")), 1); // ISCOMPATIBLE
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Services().nTimes, 3);
    EXPECT_EQ(app->host().modelVersion()[1], 2);
    EXPECT_EQ(Name(Model().records[1].params[2]), "Rate2");
}

TEST_F(ModelPluginTest, DifferentModelAsksFirst)
{
    LoadTestModel();
    RunToEnd(2);
    // With No as the first answer the question about the data is never reached, so one box is
    // expected and both model and run stay.
    answers = {platform::answer::No};
    EXPECT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Model change");
    EXPECT_EQ(app->host().modelName(ModelHost::ModelNameSlot), "Test model");
    EXPECT_EQ(Services().nTimes, 2);

    answers = {platform::answer::Yes, platform::answer::Yes}; // change, and lose the data
    EXPECT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1);
    EXPECT_EQ(app->host().modelName(ModelHost::ModelNameSlot), "Charge carrier kinetics");
    EXPECT_EQ(Services().nTimes, 0);
}

// Without a model bound, the model a project keeps its part for is the one
// in use: a library of its version, or one that accepts its data, binds and
// takes the part, the project's parameter editor staying; a part that is not
// taken leaves the library released and not counted as bound. Any other
// library asks as a change of model does, and then whether the kept data
// may go.
TEST_F(ModelPluginTest, TheModelAProjectKeepsItsPartForTakesItAndOthersAsk)
{
    using namespace platform::answer;
    struct Case {
        const char* label;
        const char* kept; // the model's name
        int32_t keptMinor;
        const char* library;
        bool partFits;
        std::deque<int> answers;
        int result;
        std::vector<std::string> captions; // of the questions asked
        int taken;                         // calls of bindAwaitedModel
        bool forgetsEditor;
    };
    // The kept version is 1.keptMinor.7.4, so 1 matches TestModel and 0 matches neither library.
    // "test MODEL" still reaches the call that hands over the part, which shows that model names
    // are compared without case. In the cases answered Yes twice, the second caption is empty:
    // that is the question about the kept data.
    const Case cases[] = {
        {"same version", "Test model", 1, "TestModel", true, {}, 1, {}, 1, false},
        {"part does not fit", "test MODEL", 1, "TestModel", false, {}, 0, {}, 1, false},
        {"compatible version", "Test model", 1, "TestModelNewer", true, {}, 1, {}, 1, false},
        {"other version kept", "Test model", 0, "TestModelNewer", true, {No}, 0, {"Model version change"}, 0, false},
        {"other version bound",
         "Test model",
         0,
         "TestModelNewer",
         true,
         {Yes, Yes},
         1,
         {"Model version change", ""},
         0,
         true},
        {"other model kept", "Other model", 1, "TestModel", true, {No}, 0, {"Model change"}, 0, false},
        {"other model bound", "Other model", 1, "TestModel", true, {Yes, Yes}, 1, {"Model change", ""}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has to start without a bound model, otherwise the kept part would not be
        // consulted.
        app->host().ResetModel(true);
        ModelHostHooks& hooks = app->host().hooks();
        hooks.awaitedModel = [&c] { return AwaitedModel{c.kept, {1, c.keptMinor, 7, 4}, true}; };
        int taken = 0, forgotten = 0;
        hooks.bindAwaitedModel = [&] {
            ++taken;
            // The library already counts as bound while the project hands over its part. If the
            // part does not fit, the binding is undone afterwards, which the check of modelBound()
            // below confirms.
            EXPECT_TRUE(app->host().modelBound());
            return c.partFits;
        };
        hooks.forgetParameterEditor = [&forgotten] { ++forgotten; };
        // Read after the reset, so that only a change made by the load itself can alter the count.
        const uint64_t changes = app->host().modelChanges();
        boxes.clear();
        // Replaces the whole queue, so an answer left over from one case cannot serve the next.
        answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(app->host().LoadModelLibrary(PluginPath(c.library)), c.result);
        std::vector<std::string> captions;
        for (const platform::MessageBoxRequest& box : boxes)
            captions.push_back(box.caption);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(forgotten, c.forgetsEditor ? 1 : 0);
        EXPECT_EQ(app->host().modelBound(), c.result == 1);
        // The change count moves exactly when a model was bound; a refused or released library
        // must leave it alone.
        EXPECT_EQ(app->host().modelChanges() != changes, c.result == 1);
        // The hooks refer to c, taken and forgotten, which end with this round of the loop, while
        // the host lives on and is reset at the start of the next round.
        hooks.awaitedModel = nullptr;
        hooks.bindAwaitedModel = nullptr;
        hooks.forgetParameterEditor = nullptr;
    }
}

TEST_F(ModelPluginTest, LoadsTheDriftKernelByPath)
{
    // Taken before the load, so that equality after the reset means every block the host handed
    // out since then was given back.
    const long before = HostLiveBlocks();
    // The box text explains a failure, but a load can also fail without showing a box, so the list
    // is checked before its first entry is read.
    ASSERT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1) << (boxes.empty() ? "" : boxes[0].text);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app->host().modelName(ModelHost::ModelNameSlot), "Charge carrier kinetics");
    EXPECT_EQ(std::vector<int32_t>(app->host().modelVersion(), app->host().modelVersion() + 4),
              (std::vector<int32_t>{0, 75, 19, 4}));
    EXPECT_EQ(Model().nRecords, 2);
    EXPECT_GT(app->host().store().ftTotal(), 0);
    EXPECT_TRUE(app->host().store().gridSharing());
    app->host().ResetModel(true);
    EXPECT_EQ(HostLiveBlocks(), before);
}

TEST_F(ModelPluginTest, ResetUnloadsAndFreesEverything)
{
    const long before = HostLiveBlocks();
    LoadTestModel();
    RunToEnd(5);
    app->host().ResetModel(true);
    EXPECT_EQ(HostLiveBlocks(), before);
    EXPECT_FALSE(app->host().modelBound());
    EXPECT_EQ(app->host().simulationFunction(), nullptr);
    EXPECT_EQ(Model().nRecords, 0);
    // -1 marks values that no model has set; 0 would not do for the version, as the drift kernel's
    // begins with 0.
    EXPECT_EQ(Services().dataVersion[0], -1);
    EXPECT_EQ(Services().gridSharingSupported, -1);
    EXPECT_EQ(Services().times.data, nullptr);
    // The record slots can still be read although nRecords is 0, so their pointers must be null
    // and not left pointing at freed memory.
    EXPECT_EQ(Model().records[1].nodesFloat.data, nullptr);
    EXPECT_EQ(Model().records[1].ftValues[0].data, nullptr);
    EXPECT_EQ(Model().records[1].setCount, nullptr);
    EXPECT_EQ(Array(formula::ArrFT).data, nullptr);
    EXPECT_EQ(Array(formula::ArrLFT).data, nullptr);
    EXPECT_EQ(app->host().store().ftTotal(), 0);
    EXPECT_TRUE(app->host().modelName(ModelHost::ModelNameSlot).empty());
    EXPECT_TRUE(app->host().modelLibraryPath().empty());

    // And the model binds again afterwards.
    LoadTestModel();
    // A second run shows that the reset left the host usable and not merely empty.
    RunToEnd(2);
    EXPECT_EQ(Services().nTimes, 2);
}

TEST_F(ModelPluginTest, ModelTextsComeFromItsLanguageTableOrStayEnglish)
{
    TemporaryFolder folder;
    // The library is copied so that a language table can be placed beside it. The table name uses
    // neither the "lib" prefix nor the extension: libTestModel.so looks for
    // TestModel_DE_resources.lang-table.
    const std::string library = folder.path() + "libTestModel.so";
    std::filesystem::copy_file(PluginPath("TestModel"), library);
    folder.write("TestModel_DE_resources.lang-table", "0\tDE\n2000\tDeutsch\n100\tTestmodell\n2002\tDas Testmodell\n");

    // The code has to be set before loading, because the model's table is looked up while the
    // library is being bound.
    std::strcpy(Services().languageCode, "DE");
    ASSERT_EQ(app->host().LoadModelLibrary(library), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app->host().modelName(ModelHost::LocalizedSlot), "Testmodell");
    EXPECT_EQ(app->host().modelName(ModelHost::TitleSlot), "Das Testmodell");
    // Once a table is loaded, a text it lacks stays empty and does not fall back to the English
    // "manual.pdf".
    EXPECT_EQ(app->host().modelName(ModelHost::ManualSlot), ""); // not in the table
    ASSERT_NE(Services().hStrings, nullptr);
    // The table written above has four lines: strings 0, 2000, 100 and 2002.
    EXPECT_EQ(Services().hStrings->count, 4);
    app->host().ResetModel(true);
    EXPECT_EQ(Services().hStrings, nullptr);

    std::strcpy(Services().languageCode, "FR");
    // A missing table is reported in one box but does not stop the model from binding, which then
    // keeps its English texts.
    ASSERT_EQ(app->host().LoadModelLibrary(library), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Kinetic equation solver resource file not found");
    EXPECT_NE(boxes[0].text.find("TestModel_FR_resources.lang-table"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(app->host().modelName(ModelHost::TitleSlot), "The test model");
}
