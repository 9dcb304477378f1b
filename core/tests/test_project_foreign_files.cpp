// Project files of the bundled model written by another writer of the format,
// and every file the reader accepts: each opens into the program and saves
// again, or is refused on opening with a message that names what does not
// fit. Never accepted, then refused by the writer.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "blocks/ChangeBlock.h"
#include "core/project/FitStateSections.h"
#include "core/project/KeptModelPart.h"
#include "core/project/ProjectCapture.h"
#include "core/project/ProjectLoad.h"
#include "core/project/ProjectRestore.h"
#include "core/project/ProjectSave.h"
#include "core/project/StoreModelData.h"
#include "core/testing/ForeignProjects.h"
#include "core/testing/ModelHostFixture.h"
#include "core/testing/ProjectRewrite.h"
#include "core/testing/TemporaryFolder.h"

namespace {

using foreign_projects::Kind;

std::vector<uint8_t> Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Store(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Bytes(const ProjectImage& image, const ModelDataSource& data)
{
    VectorSink sink;
    EXPECT_EQ(WriteProjectFile(sink, image, data), ProjectWriteProblem::None);
    return sink.bytes();
}

class ForeignProjectTest : public ModelHostTest {
protected:
    static std::string ProgramPath() { return platform::programFolder() + "/Curvidor"; }

    static ProjectParts PartsOf(CGraphApp& application)
    {
        return {application.host(),    application.parameterEditor(), application.settings(), application.workspace(),
                application.fitting(), application.project(),         application.build(),    ProgramPath()};
    }

    // The bundled model as the files name it, found in the program's folder.
    foreign_projects::ModelFacts Model()
    {
        if (m_model.name.empty()) {
            ModelHost& host = app->host();
            EXPECT_EQ(host.LoadModelLibrary(DriftKernelPath()), 1);
            m_model.name = std::string(host.modelName(ModelHost::ModelNameSlot));
            std::copy(std::begin(host.modelVersion()), std::end(host.modelVersion()), m_model.version.begin());
            m_model.library = foreign_projects::FixtureModelLibrary();
            m_model.defaults =
                *editor::ReadParameterBlock(host.BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full);
        }
        return m_model;
    }

    // The bundled model with `records` records, its last layer repeated, as
    // the model names their parameters.
    foreign_projects::ModelFacts ModelOfRecords(size_t records)
    {
        foreign_projects::ModelFacts model = Model();
        editor::ChangeBlock change;
        change.code = 1;
        change.records = model.defaults.records;
        change.records.resize(records, change.records.back());
        ModelHost& host = app->host();
        host.ApplyFullParameterChanges(change);
        model.defaults =
            *editor::ReadParameterBlock(host.BuildParameterBlock(editor::BlockForm::Full), editor::BlockForm::Full);
        return model;
    }

    // What opening `path` in a fresh program and saving it to `saved` gave.
    struct Outcome {
        ProjectFileProblem opened = ProjectFileProblem::None;
        std::string message;
        ProjectSaveResult saved = ProjectSaveResult::Saved;
    };
    Outcome OpenAndSave(const std::string& path, const std::string& saved)
    {
        Outcome outcome;
        CGraphApp fresh;
        ProjectParts parts = PartsOf(fresh);
        ProjectFileLoad load(path, BuiltInReadContext());
        RestoreHooks hooks;
        hooks.approveLibraries = [](const std::vector<std::string>&) { return true; };
        outcome.opened = load.Check([](const ProjectOpening&) { return true; });
        if (outcome.opened == ProjectFileProblem::None)
            outcome.opened = load.CheckBoundModel(fresh.host(), ProgramPath());
        if (outcome.opened == ProjectFileProblem::None)
            outcome.opened = load.Load(parts, hooks);
        if (outcome.opened != ProjectFileProblem::None) {
            outcome.message = load.Message(outcome.opened);
        } else {
            ProjectImage kept = load.image();
            CaptureProjectImage(parts, saved, kept);
            const ModelStoreSource store(fresh.host().model(), fresh.host().store().gridSharing());
            outcome.saved = SaveProjectFile(
                saved, kept,
                ModelPartToSave(load.keptModelPart().get(), fresh.host(), parts.programPath, saved, kept, store));
        }
        ResetProjectWorkspace(fresh.workspace(), fresh.settings());
        return outcome;
    }

    TemporaryFolder folder;

private:
    foreign_projects::ModelFacts m_model;
};

// The foreign fixtures on disk, which the fuzz target and the real program
// under test open too, are the built files. When the builders or the model's
// default parameters change, CURVIDOR_WRITE_FIXTURES=1 writes them anew.
TEST_F(ForeignProjectTest, FixturesOnDiskAreTheBuiltFiles)
{
    for (Kind kind : foreign_projects::kKinds) {
        const foreign_projects::ForeignProject p = foreign_projects::Build(kind, Model());
        const std::string path = std::string(CURVIDOR_PROJECT_FIXTURES) + "/" + p.file;
        if (std::getenv("CURVIDOR_WRITE_FIXTURES"))
            Store(path, Bytes(p.image, p.data));
        EXPECT_EQ(Contents(path), Bytes(p.image, p.data)) << p.file;
    }
}

// Each foreign file opens and saves what it holds, laid out as this program
// writes it, or is refused on opening; the saved file saves again to the
// same bytes.
TEST_F(ForeignProjectTest, EachForeignFileOpensAndSavesWhatItHoldsOrIsRefusedOnOpening)
{
    struct Case {
        Kind kind;
        ProjectFileProblem opened;
        // The file the program saves: the fixture as this program lays it out.
        std::function<void(ProjectImage&, MemoryModelData&)> laidOut;
        // The message of a refusal, after the file's path and the model's name.
        std::string refusal;
        // Records of the model in the file (0: the model's own number).
        size_t records = 0;
    };
    const auto asWritten = [](ProjectImage&, MemoryModelData&) {};
    const std::vector<Case> cases = {
        {Kind::SystemGridDiffers, ProjectFileProblem::GridDoesNotFit, asWritten,
         ": the x nodes of the system are not laid out as the model lays them out (on the grid of layer 1 while "
         "there is one layer). This file can not be opened."},
        {Kind::SystemGridApart, ProjectFileProblem::None,
         [](ProjectImage& image, MemoryModelData& data) {
             // The model shares layer 1's grid with the system: the system's
             // own nodes, the same, are not kept; its node flag is the layer's.
             image.modelState.gridSharing = 1;
             image.precision[0].nodes = image.precision[1].nodes;
             data.layout.gridSharing = true;
             data.layout.records[0].nodesPrecise = data.layout.records[1].nodesPrecise;
             std::erase_if(data.arrays, [](const auto& entry) {
                 return std::get<1>(entry.first) == 0 && std::get<2>(entry.first) == -1;
             });
         },
         ""},
        {Kind::MixedPrecision, ProjectFileProblem::None, asWritten, ""},
        {Kind::OwnParameterLists, ProjectFileProblem::None, asWritten, ""},
        {Kind::LayerMisfit, ProjectFileProblem::ParametersDoNotFit, asWritten,
         ": the file holds 10 of them in 14 groups, the model defines 14 in 14 groups. This file can not be opened."},
        {Kind::LayerExtraGroup, ProjectFileProblem::ParametersDoNotFit, asWritten,
         ": the file holds 14 of them in 15 groups, the model defines 14 in 14 groups. This file can not be opened."},
        {Kind::TimeWithoutNodes, ProjectFileProblem::None, asWritten, ""},
        {Kind::TimeWithoutNodes, ProjectFileProblem::None, asWritten, "", 1},
        {Kind::TimeWithoutNodes, ProjectFileProblem::None, asWritten, "", kModelRecordCount},
        {Kind::NoModelRecords, ProjectFileProblem::None, asWritten, ""},
    };
    for (const Case& c : cases) {
        const foreign_projects::ModelFacts model = c.records > 0 ? ModelOfRecords(c.records) : Model();
        foreign_projects::ForeignProject p = foreign_projects::Build(c.kind, model);
        SCOPED_TRACE(std::string(p.file) + ", " + std::to_string(model.defaults.records.size()) + " records");
        const std::string path = folder.path() + p.file;
        const std::string saved = folder.path() + "saved.kpf";
        Store(path, Bytes(p.image, p.data));
        const Outcome outcome = OpenAndSave(path, saved);
        ASSERT_EQ(outcome.opened, c.opened) << outcome.message;
        if (c.opened != ProjectFileProblem::None) {
            const std::string named = "file \"" + path + "\" do not fit the model \"" + Model().name + "\"";
            EXPECT_NE(outcome.message.find(named + c.refusal), std::string::npos) << outcome.message;
            continue;
        }
        ASSERT_EQ(outcome.saved, ProjectSaveResult::Saved);
        // This program's build stamp, and the library where it was found.
        p.image.header.writer.buildDate = app->build().buildDate;
        p.image.header.writer.buildRevision = app->build().buildRevision;
        if (!p.image.header.modelLibrary.absolute.empty())
            p.image.header.modelLibrary = StorePath(DriftKernelPath(), ProgramPath(), saved);
        c.laidOut(p.image, p.data);
        // The fitting state comes back with the graph windows, which this
        // program has none of: the file holds the state of a fresh project.
        p.image.fitting = CaptureFitState(FitState(), p.image.globalParameters.size(), PARMFITDATA());
        EXPECT_TRUE(Contents(saved) == Bytes(p.image, p.data));

        const std::string again = folder.path() + "again.kpf";
        ASSERT_EQ(OpenAndSave(saved, again).saved, ProjectSaveResult::Saved);
        EXPECT_TRUE(Contents(again) == Contents(saved));
    }
}

// Every file the reader accepts, the fixtures and edits of them, is written
// back as an image (a current file to its own bytes), and opens into the
// program and saves without the writer refusing it, or is refused on opening.
TEST_F(ForeignProjectTest, EveryFileTheReaderAcceptsSavesAgain)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(CURVIDOR_PROJECT_FIXTURES))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    std::vector<std::vector<uint8_t>> files;
    for (const std::string& name : names)
        files.push_back(Contents(std::string(CURVIDOR_PROJECT_FIXTURES) + "/" + name));
    std::mt19937 random(55);
    const size_t fixtures = files.size();
    for (size_t f = 0; f < fixtures; ++f)
        for (int edit = 0; edit < 20; ++edit) {
            std::vector<uint8_t> bytes = files[f];
            for (int change = 1 + edit % 3; change > 0; --change)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            files.push_back(std::move(bytes));
        }
    int saved = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(names[i < fixtures ? i : (i - fixtures) / 20] + (i < fixtures ? "" : " edited"));
        const project_rewrite::Outcome rewrite = project_rewrite::Rewrite(files[i]);
        if (rewrite.accepted) {
            EXPECT_TRUE(rewrite.written);
            EXPECT_TRUE(rewrite.asRead);
            EXPECT_TRUE(rewrite.stable);
        }
        const std::string path = folder.path() + "file.kpf";
        Store(path, files[i]);
        const Outcome outcome = OpenAndSave(path, folder.path() + "saved.kpf");
        EXPECT_EQ(outcome.saved, ProjectSaveResult::Saved);
        saved += outcome.opened == ProjectFileProblem::None ? 1 : 0;
    }
    EXPECT_GE(saved, static_cast<int>(fixtures)) << "the fixtures and some edits open";
}

} // namespace
