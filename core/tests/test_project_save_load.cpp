/*
 * Drives a project through capture, saving, checking and loading, and compares what comes out with
 * what went in, either as file bytes or as the state of a second program object. The fixture's own
 * program builds and saves a project; a separate one, local to the test, opens the file and often
 * saves it again. Opening has two passes, a check that reads the file and a load that fills the
 * program, and the check must pass first. Hooks given to the load decide whether outside libraries
 * may be bound. When the model cannot be bound, the model part read from the file is kept and
 * written back while nothing has changed the model.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/HostCallbacks.h"
#include "core/ModelDataStore.h"
#include "core/project/KeptModelPart.h"
#include "core/project/ProjectCapture.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectLoad.h"
#include "core/project/ProjectRestore.h"
#include "core/project/ProjectSave.h"
#include "core/project/StoreModelData.h"
#include "core/testing/ModelHostFixture.h"
#include "core/testing/ProjectFixtures.h"
#include "core/testing/TemporaryFolder.h"
#include "formula/ArrayRuntime.h"
#include "formula/CalcContext.h"
#include "formula/Compiler.h"
#include "platform/AtomicFile.h"
#include "platform/testing/TestFifo.h"
#include "platform/testing/TestLibraries.h"

namespace {

// Reads the bytes raw: binary mode and stream buffer iterators neither translate line ends nor
// skip white space. A file that cannot be opened gives an empty string, so callers first assert
// that the save succeeded.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test saves from the inherited `app` and usually opens into a CGraphApp of its own, so that
// nothing found after opening can be left over from the program that saved.
class ProjectSaveLoadTest : public ModelHostTest {
protected:
    void TearDown() override
    {
        // The write fault is set through a free function, not on an object of the test, so it
        // would outlast a test that ended early and make later saves fail.
        platform::setAtomicWriteFault(std::nullopt);
        ResetProjectWorkspace(app->workspace(), app->settings()); // the array storage goes with the project
        ModelHostTest::TearDown();
    }

    // Takes the application as an argument because the saving and the opening program both need
    // their parts. Both get the same program path, so a library counts as inside or outside the
    // program's folder alike for the two.
    static ProjectParts PartsOf(CGraphApp& application)
    {
        return application.projectParts(platform::programFolder() + "/Curvidor");
    }

    // A project with model data, a global parameter, a subroutine and an array.
    void BuildProject()
    {
        LoadTestModel();
        RunToEnd(4);
        // The display limits span the stored grids, whose nodes of record r
        // run from 0 to 4(r + 1), as a model keeps them (the test model
        // leaves them).
        HOSTSERVICES& s = app->host().model().services;
        s.xMin = 0.0;
        // The last record is number nRecords - 1 and its nodes end at 4 * nRecords: with three
        // records the grids end at 4, 8 and 12, and the limit is 12.
        s.xMax = 4.0 * app->host().model().nRecords;
        FormulaWorkspace& workspace = app->workspace();
        // Definition, current value and count of the global parameters are held apart, so the
        // three are set together. They come before the subroutine is compiled, since its text uses
        // "gain".
        workspace.globalParameters().parameters.push_back({"gain", 2.5, ""});
        workspace.globalParameters().values.push_back(2.5);
        workspace.globalParameters().count = 1;
        Subroutines& subroutines = workspace.subroutines();
        subroutines.Add("twice", "gain*2*scale", {});
        subroutines.equations[0].localCount = 1;
        // The local must be declared before CompileProgram runs, because "scale" in the text is
        // neither a global parameter nor a built-in name.
        subroutines.equations[0].locals[0] = {"scale", 1.0, ""};
        formula::CompileProgram(app->formulas(), subroutines.texts[0], &subroutines.equations[0], &subroutines.codes[0],
                                nullptr, 0, 0);
        ASSERT_EQ(subroutines.equations[0].errorFlag, 0) << subroutines.equations[0].message;
        // Differs on purpose from the declared 1.0: after reopening, 3.0 shows that the live value
        // travelled, while 1.0 would mean the local was merely set up again from its declaration.
        subroutines.codes[0].localValues[0] = 3.0; // what a calculation left
        UserArrays& arrays = workspace.userArrays();
        formula::ARRAYDATA array = ArrayTemplate();
        std::snprintf(array.name, sizeof array.name, "table");
        array.dimensionCount = 1;
        array.extents[0] = 3;
        // The number of dimensions and the extents have to be filled in before the size is
        // computed, and the size before the storage is allocated.
        ASSERT_GT(formula::ComputeArraySize(array), 0);
        ASSERT_NE(formula::AllocateArrayData(array), nullptr);
        // One marked element, the second of three, tells restored contents from an array that was
        // merely allocated again.
        static_cast<double*>(array.data)[1] = 7.0;
        // Put at the front, so the table is array 0, where the tests look for it. The view and the
        // count are brought into step by hand in the next lines.
        arrays.arrays.insert(arrays.arrays.begin(), array);
        arrays.views.push_back(app->settings().arrayViewTemplate());
        arrays.count = 1;
        app->host().store().RefreshModelArrayRows();
    }

    // Captures the live state into `image` and then writes it, with the model data drawn straight
    // from the application's store. The caller chooses the image to start from: a new one for a
    // first save, or a copy of the one read for saving an opened project again. The result is
    // returned, not asserted, so that tests can expect a failure.
    ProjectSaveResult Save(CGraphApp& application, const std::string& path, ProjectImage& image,
                           int* systemError = nullptr)
    {
        ProjectParts parts = PartsOf(application);
        CaptureProjectImage(parts, path, image);
        const ModelStoreSource source(application.host().model(), application.host().store().gridSharing());
        return SaveProjectFile(path, image, source, {}, systemError);
    }

    // Saves the project `load` opened into `fresh` to `path` as the program
    // does: with the model part it kept while that stands.
    static void SaveAsTheProgramDoes(CGraphApp& fresh, const ProjectFileLoad& load, const std::string& path)
    {
        ProjectParts parts = PartsOf(fresh);
        // A copy, so that capturing for one path leaves the image held by `load` as it was read,
        // and the same load can be saved to several paths in turn.
        ProjectImage again = load.image();
        CaptureProjectImage(parts, path, again);
        const ModelStoreSource store(fresh.host().model(), fresh.host().store().gridSharing());
        // The model part comes from either of two sources: the part kept at opening, or the store
        // when there is none to use. The kept pointer may be null, as it is after an opening that
        // bound the model.
        ASSERT_EQ(SaveProjectFile(
                      path, again,
                      ModelPartToSave(load.keptModelPart().get(), fresh.host(), parts.programPath, path, again, store)),
                  ProjectSaveResult::Saved);
    }

    // Restore hooks that approve, or refuse, every library outside the
    // program's folder.
    static RestoreHooks Approving(bool approve)
    {
        RestoreHooks hooks;
        hooks.approveLibraries = [approve](const std::vector<std::string>&) { return approve; };
        return hooks;
    }

    // Opens the file of `load` into `fresh`.
    static void Open(CGraphApp& fresh, ProjectFileLoad& load, const RestoreHooks& hooks)
    {
        ProjectParts parts = PartsOf(fresh);
        // Check is given no parts, so a file it refuses has not touched `fresh`. A failed
        // assertion here returns from this helper alone, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(load.Check([](const ProjectOpening&) { return false; }), ProjectFileProblem::None);
        ASSERT_EQ(load.Load(parts, hooks), ProjectFileProblem::None);
    }

    // Saves the project to `path` and opens the file into `fresh` through `load`.
    void SaveAndOpen(const std::string& path, CGraphApp& fresh, ProjectFileLoad& load, const RestoreHooks& hooks)
    {
        // `load` must have been made for the same path. It may be made before the file exists,
        // because the file is first needed by the Check inside Open.
        ProjectImage image = NewProjectImage();
        ASSERT_EQ(Save(*app, path, image), ProjectSaveResult::Saved);
        Open(fresh, load, hooks);
    }

    // A folder for each test, since the fixture is constructed anew for every one. Its path ends
    // in a separator: file names are appended to it directly.
    TemporaryFolder folder;
};

// The round trip is judged twice: by values picked from the opened program, which say what was
// lost, and by comparing the two files, which catches differences that no single check names.
TEST_F(ProjectSaveLoadTest, AProjectSavedAndOpenedInAFreshProgramSavesToTheSameBytes)
{
    BuildProject();
    const std::string first = folder.path() + "first.kpf";
    CGraphApp fresh;
    RestoreHooks hooks;
    std::vector<std::string> asked;
    // Records the paths it is asked about, so an empty list afterwards proves that no library
    // needed approval, not merely that approval was given.
    hooks.approveLibraries = [&asked](const std::vector<std::string>& paths) {
        asked = paths;
        return true;
    };
    hooks.formulas = &fresh.formulas();
    ProjectFileLoad load(first, BuiltInReadContext());
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(first, fresh, load, hooks));

    EXPECT_TRUE(asked.empty()) << "the test model lies in the program's folder";
    EXPECT_EQ(fresh.host().model().services.nTimes, 4);
    EXPECT_EQ(fresh.workspace().subroutines().Count(), 1);
    EXPECT_EQ(fresh.workspace().subroutines().equations[0].errorFlag, 0);
    EXPECT_EQ(fresh.workspace().subroutines().codes[0].localValues[0], 3.0); // the live value was written
    EXPECT_EQ(fresh.workspace().globalParameters().values.at(0), 2.5);
    ASSERT_EQ(fresh.workspace().userArrays().count, 1);
    EXPECT_EQ(static_cast<double*>(fresh.workspace().userArrays().arrays[0].data)[1], 7.0);

    const std::string second = folder.path() + "second.kpf";
    // The second save starts from the image that was read and not from a new one, so that what the
    // capture leaves alone comes back as the first file held it.
    ProjectImage kept = load.image();
    EXPECT_EQ(Save(fresh, second, kept), ProjectSaveResult::Saved);
    // TearDown resets the workspace of `app` and no other, so the opened program's array storage
    // has to be released here, before `fresh` goes out of scope.
    ResetProjectWorkspace(fresh.workspace(), fresh.settings());
    const std::string a = Contents(first), b = Contents(second);
    // Used for the failure message. The search stops at the end of the shorter file, so if one
    // file is the beginning of the other, the reported position is the shorter length. Comparing
    // with EXPECT_TRUE keeps the binary contents themselves out of the message.
    const auto difference = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    EXPECT_TRUE(a == b) << "sizes " << a.size() << " " << b.size() << ", first difference at byte "
                        << (difference.first - a.begin());
}

// Saves a model together with its parameter editor and checks that reopening restores the editor's
// path and leaves it accepted, with the second number of its version equal to that of the model.
TEST_F(ProjectSaveLoadTest, TheParameterEditorOfAReopenedProjectIsAccepted)
{
    ASSERT_EQ(app->host().LoadModelLibrary(DriftKernelPath()), 1);
    const std::string editorPath = platform::programFolder() + "/DriftOptions";
    ASSERT_EQ(app->parameterEditor().SetParameterEditor(editorPath), 0);
    const std::string path = folder.path() + "drift.kpf";
    CGraphApp fresh;
    RestoreHooks hooks;
    ProjectFileLoad load(path, BuiltInReadContext());
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(path, fresh, load, hooks));
    const ParameterEditor& editor = fresh.parameterEditor();
    EXPECT_EQ(editor.path(), editorPath);
    EXPECT_FALSE(editor.rejected()) << "the next \"Model parameters...\" starts it without asking for the file";
    EXPECT_EQ(editor.version()[1], fresh.host().modelVersion()[1]);
    EXPECT_TRUE(boxes.empty());
}

// The display limits widen to the grids read, and each record takes the
// range of its own grids: that range bounds the fixed x of its
// f(x=const,t) curves, so a reopened project must have it as the run left it.
TEST_F(ProjectSaveLoadTest, TheCoordinateRangesComeFromTheGridsRead)
{
    BuildProject();
    HOSTSERVICES& s = app->host().model().services;
    // Saved limits of 1 to 2 lie inside the grids, so finding 0 to 4 * nRecords after opening
    // proves that they were worked out from the nodes and not copied from the file.
    s.xMin = 1.0; // narrower than the grids
    s.xMax = 2.0;
    const std::string path = folder.path() + "narrow.kpf";
    CGraphApp fresh;
    const RestoreHooks hooks = Approving(true);
    ProjectFileLoad load(path, BuiltInReadContext());
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(path, fresh, load, hooks));
    const MODELRECORD& model = fresh.host().model();
    EXPECT_EQ(model.services.xMin, 0.0);
    EXPECT_EQ(model.services.xMax, 4.0 * model.nRecords);
    const bool shared = fresh.host().store().gridSharing();
    for (int r = 0; r < model.nRecords; ++r) {
        // With shared grids record 0 has no nodes of its own and takes those of record 1, so its
        // range ends at 8. Without sharing it ends at 4; record 2 ends at 12 either way.
        const int owner = r == 0 && shared ? 1 : r; // the test model's nodes run from 0 to 4(r + 1)
        EXPECT_EQ(model.records[r].xMin, 0.0) << "record " << r;
        EXPECT_EQ(model.records[r].xMax, 4.0 * (owner + 1)) << "record " << r;
    }
    ResetProjectWorkspace(fresh.workspace(), fresh.settings());
}

// Makes the save fail in two ways, once while writing and once because the file is read-only, and
// checks after each that the old contents are still there.
TEST_F(ProjectSaveLoadTest, AFailedSaveLeavesTheOldFileByteForByte)
{
    BuildProject();
    const std::string path = folder.path() + "project.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, path, image), ProjectSaveResult::Saved);
    const std::string before = Contents(path);

    // Changes the project so that a save that went through would alter the file; otherwise equal
    // bytes would prove nothing.
    app->workspace().globalParameters().values[0] = 99.0;
    platform::setAtomicWriteFault(platform::AtomicWriteFault{platform::AtomicWriteFault::Step::Write, 5000});
    int systemError = 0;
    EXPECT_EQ(Save(*app, path, image, &systemError), ProjectSaveResult::WriteFailed);
    EXPECT_EQ(ProjectSaveMessage(ProjectSaveResult::WriteFailed, path, systemError),
              "Project data could not be written to file \"" + path +
                  "\": No space left on device. The file on the disk is unchanged.");
    EXPECT_EQ(Contents(path), before);
    // The folder holds a single entry, the project itself, so the failed save left no partial or
    // temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    // The injected fault has to be gone before the second attempt, so that the refusal can come
    // from the missing write permission alone.
    platform::setAtomicWriteFault(std::nullopt);
    EXPECT_EQ(Save(*app, path, image), ProjectSaveResult::NotWritable);
    EXPECT_EQ(ProjectSaveMessage(ProjectSaveResult::NotWritable, path),
              "File \"" + path + "\" could not be opened for writing.");
    EXPECT_EQ(Contents(path), before);
}

// Refusing a library does not stop the opening: Load still reports no problem, and the project
// opens with no model bound.
TEST_F(ProjectSaveLoadTest, ALibraryOutsideTheProgramFolderLoadsOnlyWhenApproved)
{
    // The project and a copy of the model beside it, outside the program's folder.
    const std::string copy = folder.path() + "libTestModel.so";
    std::filesystem::copy_file(PluginPath("TestModel"), copy);
    ASSERT_EQ(app->host().LoadModelLibrary(copy), 1);
    const std::string path = folder.path() + "project.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, path, image), ProjectSaveResult::Saved);

    // Each answer gets a program and a load of its own, so the refusal cannot influence the round
    // that approves.
    for (bool approve : {false, true}) {
        CGraphApp fresh;
        ProjectFileLoad load(path, BuiltInReadContext());
        std::vector<std::string> asked;
        RestoreHooks hooks;
        hooks.approveLibraries = [&](const std::vector<std::string>& paths) {
            asked = paths;
            return approve;
        };
        ASSERT_NO_FATAL_FAILURE(Open(fresh, load, hooks));
        // The question names the canonical path, with symbolic links resolved. The temporary
        // folder may itself be reached through a link, so the expected path is resolved in the
        // same way. The list must hold this one library and nothing else.
        EXPECT_EQ(asked, std::vector<std::string>{std::filesystem::canonical(copy).string()});
        EXPECT_EQ(fresh.host().modelBound(), approve);
    }
}

// A project whose model library is missing when it opens keeps its model's
// parameters and data as read: saved in its folder it is the same file, saved
// elsewhere it still names the library, and it opens with its model again.
TEST_F(ProjectSaveLoadTest, AProjectOpenedWithoutItsModelSavesItsModelPartUnchanged)
{
    const std::string library = folder.path() + "libTestModel.so";
    std::filesystem::copy_file(PluginPath("TestModel"), library);
    ASSERT_EQ(app->host().LoadModelLibrary(library), 1);
    RunToEnd(4);
    const std::string original = folder.path() + "original.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, original, image), ProjectSaveResult::Saved);
    app->host().ResetModel(true);

    // Opened without the model (not approved), saved beside the original and
    // in a folder below it.
    std::filesystem::create_directory(folder.path() + "below");
    // The two targets differ in where they lie relative to the library: "beside" shares its
    // folder, while "below" is one level deeper, so a reference relative to the project file has
    // to change there.
    const std::string beside = folder.path() + "beside.kpf", below = folder.path() + "below/below.kpf";
    {
        CGraphApp fresh;
        ProjectFileLoad load(original, BuiltInReadContext());
        const RestoreHooks hooks = Approving(false);
        ASSERT_NO_FATAL_FAILURE(Open(fresh, load, hooks));
        ASSERT_FALSE(fresh.host().modelBound());
        // Held separately from the load so that the same part can be asked again whether it stands
        // after a library has been bound below.
        const std::shared_ptr<const KeptModelPart> kept = load.keptModelPart();
        ASSERT_TRUE(kept && kept->Stands(fresh.host()));
        for (const std::string& path : {beside, below})
            ASSERT_NO_FATAL_FAILURE(SaveAsTheProgramDoes(fresh, load, path));
        // Comes after both saves: once a model is bound the kept part no longer stands, and saving
        // would write the model now in the store.
        ASSERT_EQ(fresh.host().LoadModelLibrary(library), 1);
        EXPECT_FALSE(kept->Stands(fresh.host())) << "a model bound since: the project saves its own";
        ResetProjectWorkspace(fresh.workspace(), fresh.settings());
    }
    // Just the file saved in the original folder is compared byte for byte. The one in the
    // subfolder is judged below by whether it opens with its model.
    const std::string a = Contents(original), b = Contents(beside);
    const auto difference = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    EXPECT_TRUE(a == b) << "sizes " << a.size() << " " << b.size() << ", first difference at byte "
                        << (difference.first - a.begin());

    // Opens both copies with approval. Four stored times show that the data came through the
    // opening without a model, and not only the name of the library.
    for (const std::string& path : {beside, below}) {
        CGraphApp fresh;
        ProjectFileLoad load(path, BuiltInReadContext());
        const RestoreHooks hooks = Approving(true);
        ASSERT_NO_FATAL_FAILURE(Open(fresh, load, hooks));
        EXPECT_TRUE(fresh.host().modelBound()) << path;
        EXPECT_EQ(fresh.host().model().services.nTimes, 4) << path;
        // Nothing is kept when the model was bound at opening, since the store then holds the
        // model part itself.
        EXPECT_EQ(load.keptModelPart(), nullptr);
        ResetProjectWorkspace(fresh.workspace(), fresh.settings());
    }
}

// The parameter editor belongs to the model part: a project opened without
// its model and saved elsewhere still names it, and with its model back the
// editor starts without asking for its file.
TEST_F(ProjectSaveLoadTest, AProjectOpenedWithoutItsModelKeepsItsParameterEditor)
{
    // None of its name lies beside the program, to stand in for it.
    const std::string library = folder.path() + "libDriftCopy.so";
    std::filesystem::copy_file(DriftKernelPath(), library);
    ASSERT_EQ(app->host().LoadModelLibrary(library), 1);
    const std::string editorPath = platform::programFolder() + "/DriftOptions";
    ASSERT_EQ(app->parameterEditor().SetParameterEditor(editorPath), 0);
    const std::string original = folder.path() + "original.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, original, image), ProjectSaveResult::Saved);

    std::filesystem::create_directory(folder.path() + "below");
    const std::string below = folder.path() + "below/below.kpf";
    {
        CGraphApp fresh;
        ProjectFileLoad load(original, BuiltInReadContext());
        const RestoreHooks hooks = Approving(false);
        ASSERT_NO_FATAL_FAILURE(Open(fresh, load, hooks));
        ASSERT_FALSE(fresh.host().modelBound());
        // The save happens with no model and no editor running, so the editor's name can reach the
        // new file only through the model part that was kept.
        ASSERT_NO_FATAL_FAILURE(SaveAsTheProgramDoes(fresh, load, below));
        ResetProjectWorkspace(fresh.workspace(), fresh.settings());
    }
    CGraphApp fresh;
    ProjectFileLoad load(below, BuiltInReadContext());
    const RestoreHooks hooks = Approving(true);
    ASSERT_NO_FATAL_FAILURE(Open(fresh, load, hooks));
    ASSERT_TRUE(fresh.host().modelBound());
    EXPECT_EQ(fresh.parameterEditor().path(), editorPath);
    EXPECT_FALSE(fresh.parameterEditor().rejected());
    ResetProjectWorkspace(fresh.workspace(), fresh.settings());
}

// A kept model part, and a graph's kept model curves, stand while the model
// stays as it was: a library bound or the model released (as an import of
// model data that defines a model releases it) end them; deleting model
// data, or a library of the part's model that did not take the part, leave
// them standing.
TEST_F(ProjectSaveLoadTest, AKeptModelPartStandsUntilTheModelChanges)
{
    struct Case {
        const char* label;
        std::function<void(ModelHost&)> change;
        // What both the model part and the graph's curves are expected to report after the change;
        // the two follow the same rule.
        bool stands;
    };
    const Case cases[] = {
        {"model data deleted", [](ModelHost& host) { host.ResetModel(false); }, true},
        {"model released", [](ModelHost& host) { host.ResetModel(true); }, false},
        {"library bound", [](ModelHost& host) { host.LoadModelLibrary(PluginPath("TestModel")); }, false},
        {"part not taken",
         [](ModelHost& host) {
             // Plays the case of a host that waits for a certain model, is given a library, and
             // has its binding step answer false, meaning that the kept part was not taken.
             host.hooks().awaitedModel = [] { return AwaitedModel{"Test model", {1, 1, 7, 4}, false}; };
             host.hooks().bindAwaitedModel = [] { return false; };
             host.LoadModelLibrary(PluginPath("TestModel"));
             // The host outlives the case, so both hooks are cleared, or a later library load
             // would still meet them.
             host.hooks().awaitedModel = nullptr;
             host.hooks().bindAwaitedModel = nullptr;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ModelHost& host = app->host();
        // The cases share one host, so each begins from a released model. The reset must come
        // before the part and the curves are kept, because a release is itself one of the changes
        // that end them.
        host.ResetModel(true);
        const KeptModelPart kept(NewProjectImage(), folder.path() + "project.kpf", host);
        GRAPHRECORD record;
        record.modelFuncs = {0};
        KeptGraphModelCurves curves;
        // Notes the record's model curves together with the state of the host at this moment,
        // against which PutInto later decides.
        curves.Keep(record, host);
        c.change(host);
        EXPECT_EQ(kept.Stands(host), c.stands);
        GRAPHRECORD saved;
        curves.PutInto(saved, host);
        // While the curves stand, PutInto gives the new record the kept list {0}; once the model
        // has changed, the record's list stays empty.
        EXPECT_EQ(saved.modelFuncs, c.stands ? record.modelFuncs : std::vector<int32_t>{});
    }
    app->host().ResetModel(true);
}

// An expression compiled in `application` and computed once: its value, or
// the compiler's or the evaluator's message.
struct Outcome {
    // NaN if the text did not compile, so a test can check the value without first asking which
    // stage failed.
    double value;
    std::string message;
};
// Compiles into local buffers and runs them through the application's shared calculation request.
// The call waits for the result, so the locals live as long as the run needs them. The request
// keeps pointing at them afterwards, so it has to be set anew, as is done here, before the next
// run.
Outcome Compute(CGraphApp& application, const std::string& text)
{
    formula::EQDATA eq;
    formula::OPDATA code;
    formula::CompileProgram(application.formulas(), text, &eq, &code, nullptr, -1, 0);
    // A text with errors is not run. The compiler's message is returned instead, and tests search
    // it for the name that could not be resolved.
    if (eq.errorFlag != 0)
        return {std::nan(""), eq.message};
    formula::CALCCONTEXT& context = application.formulas().calcRequest();
    context.pCode = &code;
    context.pEqData = &eq;
    context.pGraph = nullptr;
    const double value = application.formulas().RunCalculationAndWait();
    return {value, eq.message};
}

// Follows one library function along two ways, called directly and through a saved subroutine, for
// an approved and for a refused library.
TEST_F(ProjectSaveLoadTest, UserLibrariesOfAProjectAreBoundOnlyWhenApprovedAndSavedBackUnchanged)
{
    // The library lies beside the project, outside the program's folder; a
    // subroutine calls it.
    const std::string library = folder.path() + "libUser.so";
    std::filesystem::copy_file(testLibraryFile("TestUserLibrary"), library);
    // The library exports the function as "constant42", while formulas call it "Answer"; it takes
    // no arguments.
    app->workspace().dllFunctions().Append(library, "constant42", "Answer", 0, true);
    ASSERT_TRUE(app->workspace().dllFunctions().functions[0].address);
    Subroutines& subroutines = app->workspace().subroutines();
    subroutines.Add("viaLibrary", "Answer()+1", {});
    formula::CompileProgram(app->formulas(), subroutines.texts[0], &subroutines.equations[0], &subroutines.codes[0],
                            nullptr, 0, 0);
    const std::string first = folder.path() + "first.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, first, image), ProjectSaveResult::Saved);

    // Both rounds open the same first file, so the approval is the one thing that differs between
    // them.
    for (bool approve : {true, false}) {
        SCOPED_TRACE(approve ? "approved" : "refused");
        CGraphApp fresh;
        ProjectFileLoad load(first, BuiltInReadContext());
        std::vector<std::string> asked;
        RestoreHooks hooks;
        hooks.approveLibraries = [&](const std::vector<std::string>& paths) {
            asked = paths;
            return approve;
        };
        // Hands the load the formula runtime of the program being filled, the same one that
        // Compute uses below to run the restored subroutine.
        hooks.formulas = &fresh.formulas();
        ASSERT_NO_FATAL_FAILURE(Open(fresh, load, hooks));
        EXPECT_EQ(asked, std::vector<std::string>{std::filesystem::canonical(library).string()});

        const DllFunctions& table = fresh.workspace().dllFunctions();
        ASSERT_EQ(table.Count(), 1);
        EXPECT_EQ(table.functions[0].name, "Answer");
        // The declaration stays in the table in both rounds; a refused one merely has no address.
        EXPECT_EQ(table.functions[0].address != nullptr, approve);
        const formula::EQDATA& subroutine = fresh.workspace().subroutines().equations[0];
        // The saved subroutine had compiled, so an error flag here comes from compiling it again
        // at opening, when "Answer" has no function behind it.
        EXPECT_EQ(subroutine.errorFlag, approve ? 0 : 1);
        const Outcome direct = Compute(fresh, "Answer()");
        const Outcome throughSubroutine = Compute(fresh, "viaLibrary()");
        if (approve) {
            EXPECT_EQ(direct.value, 42.0) << direct.message;
            // The subroutine is "Answer()+1", so 42 from the library gives 43.
            EXPECT_EQ(throughSubroutine.value, 43.0) << throughSubroutine.message;
        } else {
            EXPECT_TRUE(std::isnan(direct.value));
            EXPECT_NE(direct.message.find("Answer"), std::string::npos) << direct.message;
            EXPECT_NE(std::string(subroutine.message).find("Answer"), std::string::npos) << subroutine.message;
            EXPECT_TRUE(std::isnan(throughSubroutine.value));
        }

        // The declaration goes back to the file as it came, bound or not (the
        // refused subroutine's compile error is saved with it).
        const std::string second = folder.path() + "second.kpf";
        ProjectImage kept = load.image();
        ASSERT_EQ(Save(fresh, second, kept), ProjectSaveResult::Saved);
        ResetProjectWorkspace(fresh.workspace(), fresh.settings());
        if (approve) {
            EXPECT_TRUE(Contents(first) == Contents(second));
        }
        ProjectFileLoad again(second, BuiltInReadContext());
        ASSERT_EQ(again.Check([](const ProjectOpening&) { return false; }), ProjectFileProblem::None);
        // Holds in both rounds, unlike the byte comparison: whatever else changed through the
        // refusal, the list of libraries read from the second file equals that of the first.
        EXPECT_EQ(again.image().libraries, load.image().libraries);
    }
}

// Deletes the library between saving and opening, which must give a message but neither a question
// nor a failed opening.
TEST_F(ProjectSaveLoadTest, AMissingUserLibraryIsReportedAndItsDeclarationKept)
{
    const std::string library = folder.path() + "libGone.so";
    std::filesystem::copy_file(testLibraryFile("TestUserLibrary"), library);
    app->workspace().dllFunctions().Append(library, "constant42", "Answer", 0, true);
    // A second function from the same file, so that reporting by file can be told from reporting
    // by function.
    app->workspace().dllFunctions().Append(library, "weighted3", "Weighted", 3, true);
    const std::string first = folder.path() + "first.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, first, image), ProjectSaveResult::Saved);
    std::filesystem::remove(library);

    CGraphApp fresh;
    ProjectFileLoad load(first, BuiltInReadContext());
    std::vector<std::string> messages;
    bool asked = false;
    RestoreHooks hooks;
    hooks.message = [&](const std::string& text) { messages.push_back(text); };
    // Assigns and returns in one step: it would approve, but the flag shows whether it was called
    // at all.
    hooks.approveLibraries = [&](const std::vector<std::string>&) { return asked = true; };
    hooks.formulas = &fresh.formulas();
    ASSERT_NO_FATAL_FAILURE(Open(fresh, load, hooks));

    EXPECT_FALSE(asked) << "nothing to load, nothing to ask";
    EXPECT_EQ(messages,
              std::vector<std::string>{"DLL file \"" + library + "\" not found. Its functions can not be called."})
        << "one message for the file of both functions";
    ASSERT_EQ(fresh.workspace().dllFunctions().Count(), 2);
    EXPECT_FALSE(fresh.workspace().dllFunctions().functions[1].address);
    EXPECT_TRUE(std::isnan(Compute(fresh, "Weighted(1,2,3)").value));

    const std::string second = folder.path() + "second.kpf";
    ProjectImage kept = load.image();
    ASSERT_EQ(Save(fresh, second, kept), ProjectSaveResult::Saved);
    // The bytes match although the functions were not bound, because this project has no
    // subroutine whose compile error would be saved along with it.
    EXPECT_TRUE(Contents(first) == Contents(second));
}

// No program is opened here: the check pass alone must find the damage, before there is anything
// to undo.
TEST_F(ProjectSaveLoadTest, ADamagedFileIsRefusedByTheCheckPass)
{
    BuildProject();
    const std::string path = folder.path() + "project.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, path, image), ProjectSaveResult::Saved);
    std::string bytes = Contents(path);
    const std::string cut = folder.path() + "cut.kpf";
    // Cuts 200 bytes off the end, leaving the start of the file intact. The stream is a temporary,
    // so it is flushed and closed at the end of this statement, before Check reads the file.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 200);

    ProjectFileLoad load(cut, BuiltInReadContext());
    const ProjectFileProblem problem = load.Check([](const ProjectOpening&) { return false; });
    EXPECT_EQ(problem, ProjectFileProblem::IncorrectFormat);
    EXPECT_EQ(load.Message(problem), "File \"" + cut + "\" has incorrect format. This file can not be opened.");
}

// A damaged file may hold equidistant time sets that no dialog makes (a
// billion times, ends the wrong way round, no numbers): they are left out
// on opening, so that no simulation or dialog builds them; the sound ones
// stay.
TEST_F(ProjectSaveLoadTest, TimeSetsNoDialogMakesAreLeftOutOnOpening)
{
    BuildProject();
    const SPECPOINTSET sound{3, 0.5, 0.7};
    // Around the sound set stand a count of over a billion, a single time, a first time of 2 after
    // a last time of 1, a first time that is not a number, and an end at 1e200. One sound set in
    // the middle shows that the others are dropped one by one and not the whole list.
    app->workspace().additionalTimes().timeSets = {
        {1465011528, 0.0, 1.0}, sound, {1, 0.0, 1.0}, {5, 2.0, 1.0}, {5, std::nan(""), 1.0}, {5, 0.0, 1e200},
    };
    const std::string path = folder.path() + "times.kpf";
    CGraphApp fresh;
    ProjectFileLoad load(path, BuiltInReadContext());
    // Empty hooks are enough, because the test model lies in the program's folder and needs no
    // approval.
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(path, fresh, load, {}));

    const std::vector<SPECPOINTSET>& sets = fresh.workspace().additionalTimes().timeSets;
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].count, sound.count);
    EXPECT_EQ(sets[0].firstTime, sound.firstTime);
    EXPECT_EQ(sets[0].lastTime, sound.lastTime);
    ResetProjectWorkspace(fresh.workspace(), fresh.settings());
}

// Opening a FIFO for reading normally blocks until somebody opens it for writing, so a load that
// simply opened the path would hang the program.
TEST_F(ProjectSaveLoadTest, AFifoIsRefusedAtOnceAsAFileThatCannotBeOpened)
{
    TestFifo fifo(folder.path() + "project.kpf");
    ASSERT_TRUE(fifo.made());
    ProjectFileLoad load(fifo.path(), BuiltInReadContext());
    ProjectFileProblem problem = ProjectFileProblem::None;
    // The check runs inside the FIFO's own watcher, so a blocking open shows as a failed
    // expectation. The problem is passed out by reference, since the watcher reports only whether
    // the call returned in time.
    EXPECT_TRUE(fifo.ReturnsWithoutWaiting([&] { problem = load.Check([](const ProjectOpening&) { return true; }); }));
    EXPECT_EQ(problem, ProjectFileProblem::CannotOpen);
    EXPECT_EQ(load.Message(problem), "File \"" + fifo.path() + "\" could not be opened for reading.");
}

} // namespace

namespace {

// A name that was free when the file was written may since have become a built-in function.
// Opening such a file must succeed, give the subroutine a new name and list the change for the
// user.
TEST_F(ProjectSaveLoadTest, ASubroutineOfAnOlderFileBearingALaterBuiltInNameIsRenamedAndListed)
{
    const ReservedSinceTables& reserved = ReservedSince();
    const ReservedName later = reserved.names[1]; // a built-in function that 1.21 added
    const std::string builtIn(ReservedNameText(later));
    // Written as version 1.20, before the function was added in 1.21. With a later version the
    // name would not count as one that was free at the time.
    project_fixtures::HandMadeFile file(ProjectFileWriter{{1, 20, 4, 4}, 20131106, 1});
    const size_t name = file.marks.at(project_fixtures::Mark::Subroutines) + 4; // after the count, the record's name
    // Overwrites just the characters of the name, with no terminator, so the name the fixture put
    // there must not be longer than the new one, or its tail would remain attached.
    std::memcpy(file.f.b.data() + name, builtIn.data(), builtIn.size());
    const std::string path = folder.write("old.kpf", std::string(file.f.b.begin(), file.f.b.end()));

    CGraphApp fresh;
    ProjectParts parts = PartsOf(fresh);
    ProjectFileLoad load(path, BuiltInReadContext());
    ASSERT_EQ(load.Check([](const ProjectOpening&) { return true; }), ProjectFileProblem::None);
    ASSERT_EQ(load.Load(parts, RestoreHooks{}), ProjectFileProblem::None);
    ASSERT_EQ(load.renamedReservedNames().size(), 1u);
    EXPECT_EQ(load.renamedReservedNames()[0].kind, later.kind);
    // Kind and index together identify the reserved name that caused the renaming; the new name
    // itself is found in the workspace, with "_1" appended.
    EXPECT_EQ(load.renamedReservedNames()[0].index, later.index);
    EXPECT_EQ(fresh.workspace().subroutines().equations.at(0).name, builtIn + "_1");
}

} // namespace

// Sets values unlike one another for two of the text roads, the import options and the hide
// threshold, so that an opening that mixed them up or fell back to defaults would show.
TEST_F(ProjectSaveLoadTest, TheTextRoadsSettingsAndTheHideThresholdTravelWithTheProject)
{
    AppSettings& settings = app->settings();
    settings.SetDelimiters(AppSettings::TextRoad::FreeCurves, ";", "; \t");
    settings.SetDelimiters(AppSettings::TextRoad::ModelData, ",", ",\t");
    settings.freeCurveImport().skipLines = 3;
    settings.freeCurveImport().reserved = 9;
    // A copy is changed and then put back through SetSettings; changing `project` alone would
    // leave the settings as they were.
    DefaultSettings project = settings.Settings(SettingCopy::Project);
    project.curveIdOptions[2] = ~7; // every new curve hidden, 7 kept
    settings.SetSettings(SettingCopy::Project, project);
    const std::string path = folder.path() + "roads.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, path, image), ProjectSaveResult::Saved);

    CGraphApp fresh;
    ProjectFileLoad load(path, BuiltInReadContext());
    ASSERT_NO_FATAL_FAILURE(Open(fresh, load, RestoreHooks{}));
    const AppSettings& read = fresh.settings();
    EXPECT_EQ(FixedTextView(read.delimiters(AppSettings::TextRoad::FreeCurves)[0]), ";");
    EXPECT_EQ(FixedTextView(read.delimiters(AppSettings::TextRoad::FreeCurves)[1]), "; \t");
    EXPECT_EQ(FixedTextView(read.delimiters(AppSettings::TextRoad::ModelData)[0]), ",");
    EXPECT_EQ(FixedTextView(read.delimiters(AppSettings::TextRoad::ModelData)[1]), ",\t");
    // The delimiters for pasting were not set above, so this checks that the values of the other
    // two roads did not spill over into them.
    EXPECT_EQ(FixedTextView(read.delimiters(AppSettings::TextRoad::Paste)[1]), " \t");
    EXPECT_EQ(fresh.settings().freeCurveImport().skipLines, 3);
    EXPECT_EQ(fresh.settings().freeCurveImport().reserved, 9);
    EXPECT_EQ(read.Settings(SettingCopy::Project).curveIdOptions[2], ~7);
    ResetProjectWorkspace(fresh.workspace(), fresh.settings());
}

// The time limits' options to keep the primary f(x,t) functions, or all of
// them, in double precision are the project's: a project opened takes the
// options it was saved with, whatever the program had.
TEST_F(ProjectSaveLoadTest, ThePrecisionOptionsOfTheTimeLimitsTravelWithTheProject)
{
    struct Case {
        bool primary;
        bool all;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        app->host().store().setPrecisionOptions(c.primary, c.all);
        const std::string path = folder.path() + "options.kpf";
        ProjectImage image = NewProjectImage();
        ASSERT_EQ(Save(*app, path, image), ProjectSaveResult::Saved);

        CGraphApp fresh;
        // The opening program starts with the opposite options: for the case true and false it has
        // false and true. Options that the load failed to set would therefore be seen in every
        // case.
        fresh.host().store().setPrecisionOptions(!c.primary, !c.all);
        ProjectFileLoad load(path, BuiltInReadContext());
        ASSERT_NO_FATAL_FAILURE(Open(fresh, load, RestoreHooks{}));
        // The image keeps the two options as integers, so primary without all is {1, 0}. The outer
        // parentheses stop the macro from splitting its arguments at the comma inside the braces.
        EXPECT_EQ(load.image().timeLimits.precisionOptions, (std::array<int32_t, 2>{c.primary, c.all}));
        EXPECT_EQ(fresh.host().store().primaryDouble(), c.primary);
        EXPECT_EQ(fresh.host().store().allDouble(), c.all);
        ResetProjectWorkspace(fresh.workspace(), fresh.settings());
    }
}

namespace {

// Appends a stored time to the store with `nodes` nodes in every record
// that has f(x,t) functions, each array filled with values of its own, as a
// run appends them.
void AppendStoredTime(ModelHost& host, int32_t time, int32_t nodes)
{
    MODELRECORD& model = host.model();
    ModelDataStore& store = host.store();
    // Steps of 0.25 are exact in single precision at these sizes, so converting a block to double
    // later loses nothing. As nodes the values rise: at time 2 a block of 1000 runs from -2 to
    // 247.75.
    const auto filled = [nodes](double start) {
        float* block = HostAllocFloats(static_cast<uint32_t>(nodes));
        for (int32_t i = 0; i < nodes; ++i)
            block[i] = static_cast<float>(start + 0.25 * i);
        return block;
    };
    store.StoreModelTimeValue(1e-3 * time, -1);
    for (int r = 0; r < model.nRecords; ++r) {
        LAYERRECORD& record = model.records[r];
        for (int32_t j = 0; j < record.nFt; ++j)
            store.StoreTimeFunctionValue(&record, j, time + 0.5 * j, -1);
        // A record without f(x,t) functions has neither nodes nor profiles; its f(t) values have
        // already been stored above.
        if (record.nFx <= 0)
            continue;
        // With shared grids record 0 uses the nodes of record 1, so it gets profiles but no count
        // or node array of its own.
        if (!(r == 0 && store.gridSharing())) {
            store.AppendNodeCount(&record, nodes);
            store.AppendNodeArray(r, filled(-time), nullptr);
        }
        // The start value tells record, function and time apart: record 1, function 2 at time 3
        // starts at 2000 + 200 + 3 = 2203. An array restored to the wrong place is thus noticed.
        for (int32_t k = 0; k < record.nFx; ++k)
            store.AppendProfile(r, k, filled(1000.0 * (r + 1) + 100.0 * k + time), nullptr);
    }
    store.AppendPointFlag(time % 2);
    store.AppendComputeTime(0.125 * time);
    // Raised last, when the values, arrays, flag and compute time of the new stored time are all
    // in place.
    ++model.services.nTimes;
}

// Every array of two stores' model data is the same, byte for byte.
void ExpectSameModelData(const ModelDataSource& a, const ModelDataSource& b)
{
    // The layouts must agree before anything else is read, because the arrays of both sources are
    // addressed through the layout of the first.
    const ModelDataLayout layout = a.Layout();
    ASSERT_EQ(b.Layout(), layout);
    ASSERT_EQ(b.TimeCount(), a.TimeCount());
    // One place for the time itself and one for each f(t) value of all records.
    std::vector<double> aValues(1 + static_cast<size_t>(layout.FtTotal())), bValues(aValues.size());
    for (int32_t t = 0; t < a.TimeCount(); ++t) {
        ASSERT_TRUE(a.TimeValues(t, aValues) && b.TimeValues(t, bValues));
        EXPECT_EQ(aValues, bValues) << t;
        EXPECT_EQ(a.PointFlag(t), b.PointFlag(t));
        EXPECT_EQ(a.ComputeTime(t), b.ComputeTime(t));
        for (size_t r : layout.ProfileOrder()) {
            // A record that does not own its nodes shares those of record 1, so its array length
            // has to be asked there.
            const int32_t owner = layout.OwnsNodes(r) ? static_cast<int32_t>(r) : 1;
            const int32_t count = a.NodeCount(t, owner);
            ASSERT_EQ(b.NodeCount(t, owner), count);
            const ModelDataLayout::Record& record = layout.records[r];
            // Index -1 stands for the node array and 0 upwards for the functions. A record owning
            // its nodes with three functions gives -1, 0, 1 and 2; one that shares them starts at
            // 0.
            for (int32_t f = layout.OwnsNodes(r) ? -1 : 0; f < record.fxCount; ++f) {
                const bool precise = f < 0 ? record.nodesPrecise : record.fxPrecise[static_cast<size_t>(f)];
                const ModelArray array{t, static_cast<int32_t>(r), f, count, precise};
                const void* aData = a.ArrayData(array);
                const void* bData = b.ArrayData(array);
                // Both pointers are required for a time with no nodes too, so an empty array must
                // still be found by the source.
                ASSERT_TRUE(aData && bData);
                // Compares bits, not numbers, so a zero that changed its sign counts as a
                // difference, and a NaN kept bit for bit does not.
                EXPECT_EQ(std::memcmp(aData, bData, static_cast<size_t>(array.Bytes())), 0)
                    << "time " << t << ", record " << r << ", array " << f;
            }
        }
    }
}

// FNV-1a of `bytes` from `offset` on.
uint64_t DigestFrom(const std::string& bytes, size_t offset)
{
    // The standard 64-bit starting value of FNV-1a. It is also the result when `offset` lies at or
    // past the end, since nothing is then hashed.
    uint64_t hash = 0xcbf29ce484222325u;
    for (size_t i = offset; i < bytes.size(); ++i)
        hash = (hash ^ static_cast<uint8_t>(bytes[i])) * 0x100000001b3u;
    return hash;
}

// Model data of the sizes the file streams treat apart: arrays of a few
// values, arrays that fill the streams' buffer partly, that outgrow it and
// that span several stretches of the progress, in single and in double
// precision. A save writes the model data section as the program wrote it
// when this test was written (its digest), an open puts every array back as
// it was, and the opened project saves to the same bytes.
TEST_F(ProjectSaveLoadTest, ModelDataOfEverySizeAreSavedAsBeforeAndOpenedAsTheyWere)
{
    LoadTestModel();
    // One stored time for each count. The empty one stands before the last, so data following an
    // empty time are tested as well.
    const int32_t nodeCounts[] = {1, 3, 1000, 40000, 70000, 131073, 300000, 0, 17};
    for (int32_t t = 0; t < static_cast<int32_t>(std::size(nodeCounts)); ++t)
        AppendStoredTime(app->host(), t, nodeCounts[t]);
    app->host().store().UpdateStoredDataSize(true);
    app->host().store().TakeStoredGridRanges(); // as an open takes them
    ModelPrecision precision = app->host().store().StoredPrecision();
    // Record 1 gets its nodes and its second function in double precision while the rest keeps
    // what it has, so the file mixes both kinds. The conversion comes after the times are
    // appended, because those are made as single precision blocks.
    precision[1].nodes = 1;
    precision[1].functions.at(1) = 1;
    ASSERT_TRUE(app->host().store().ConvertPrecision(precision, {}));

    const std::string first = folder.path() + "first.kpf";
    ProjectImage image = NewProjectImage();
    ASSERT_EQ(Save(*app, first, image), ProjectSaveResult::Saved);
    const std::string firstBytes = Contents(first);
    // Reads the saved bytes once without any program, just to learn where the model data section
    // begins; the reader must have passed through the body before its offset is used.
    MemorySource source(firstBytes.data(), firstBytes.size());
    ProjectFileReader reader(source, BuiltInReadContext());
    ASSERT_EQ(reader.Open().problem, ProjectFileProblem::None);
    ProjectImage read;
    ModelDataConsumer passOver;
    ASSERT_EQ(reader.ReadBody(read, passOver), ProjectFileProblem::None);
    // The digest covers everything from the model data to the end of the file and nothing ahead of
    // it. It depends on the node counts, the fill values and the precision chosen above, so
    // changing any of them changes it, just as a change of the file format would.
    EXPECT_EQ(DigestFrom(firstBytes, reader.modelDataOffset()), 0x41930d96b5f450edu);

    CGraphApp fresh;
    RestoreHooks hooks = Approving(true);
    hooks.formulas = &fresh.formulas();
    ProjectFileLoad load(first, BuiltInReadContext());
    ASSERT_NO_FATAL_FAILURE(Open(fresh, load, hooks));
    // The first program still holds its model, so the opened store is compared with the original
    // in memory and not merely with a second reading of the file.
    ExpectSameModelData(ModelStoreSource(app->host().model(), app->host().store().gridSharing()),
                        ModelStoreSource(fresh.host().model(), fresh.host().store().gridSharing()));

    const std::string second = folder.path() + "second.kpf";
    ProjectImage again = load.image();
    ASSERT_EQ(Save(fresh, second, again), ProjectSaveResult::Saved);
    EXPECT_TRUE(Contents(second) == firstBytes);
    ResetProjectWorkspace(fresh.workspace(), fresh.settings());
}

} // namespace
