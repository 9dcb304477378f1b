// The project file reader against any bytes: a file is refused with one of
// its problems or read whole, never beyond what it holds. Every file read
// writes back: as a file of the current version that reads and writes again
// to the same bytes, and, a current file, to its own bytes
// (project_rewrite::Rewrite). Then the file is opened into a fresh
// program whose folder holds the bundled model, as File > Open opens it, and
// saved: it is refused on opening or saved, never refused by the writer.
// Inputs that start with 'E' are edits of the rich fixture project (pairs of
// a 16-bit place, spread over the file, and a new byte), so that damaged but
// mostly well-formed files are reached; any other input is a file as it
// stands.
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/GraphApp.h"
#include "core/project/KeptModelPart.h"
#include "core/project/ProjectCapture.h"
#include "core/project/ProjectLoad.h"
#include "core/project/StoreModelData.h"
#include "core/testing/ProjectFixtures.h"
#include "core/testing/ProjectRewrite.h"

namespace {

const std::vector<uint8_t>& RichFile()
{
    static const std::vector<uint8_t> bytes = [] {
        VectorSink sink;
        WriteProjectFile(sink, project_fixtures::RichProject(), project_fixtures::OneLayerModelData(2));
        return sink.bytes();
    }();
    return bytes;
}

std::vector<uint8_t> Input(const uint8_t* data, size_t size)
{
    if (size == 0 || data[0] != 'E')
        return {data, data + size};
    std::vector<uint8_t> file = RichFile();
    for (size_t k = 1; k + 2 < size; k += 3) {
        const size_t at = (static_cast<size_t>(data[k]) << 8 | data[k + 1]) * file.size() / 65536;
        file[at] = data[k + 2];
    }
    return file;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A folder of its own for the program, with a copy of the bundled model and
// nothing else, so that no other library a file names can load. The copy
// stays loaded: the fuzzer keeps counting in its instrumented code, which
// must not go away when a project lets the model go.
const std::string& ProgramFolder()
{
    static const std::string folder = [] {
        const std::string made =
            std::filesystem::temp_directory_path().string() + "/fuzz_project_file." + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(made);
        std::filesystem::copy_file(CURVIDOR_MODEL_LIBRARY, made + "libDriftKernel.so",
                                   std::filesystem::copy_options::overwrite_existing);
        Check(::dlopen((made + "libDriftKernel.so").c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr);
        return made;
    }();
    return folder;
}

void OpenAndSave(const std::vector<uint8_t>& file)
{
    const std::string path = ProgramFolder() + "project.kpf";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    CGraphApp app;
    ProjectParts parts = {app.host(),    app.parameterEditor(), app.settings(), app.workspace(),
                          app.fitting(), app.project(),         app.build(),    ProgramFolder() + "Curvidor"};
    ProjectFileLoad load(path, BuiltInReadContext());
    if (load.Check([](const ProjectOpening&) { return true; }) == ProjectFileProblem::None &&
        load.Load(parts, RestoreHooks{}) == ProjectFileProblem::None) {
        ProjectImage kept = load.image();
        CaptureProjectImage(parts, path, kept);
        const ModelStoreSource store(app.host().model(), app.host().store().gridSharing());
        const ModelDataSource& source =
            ModelPartToSave(load.keptModelPart().get(), app.host(), parts.programPath, path, kept, store);
        VectorSink sink;
        Check(WriteProjectFile(sink, kept, source) == ProjectWriteProblem::None);
    }
    ResetProjectWorkspace(app.workspace(), app.settings());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file = Input(data, size);
    const project_rewrite::Outcome outcome = project_rewrite::Rewrite(file);
    if (!outcome.accepted)
        return 0;
    Check(outcome.written && outcome.asRead && outcome.stable);
    OpenAndSave(file);
    return 0;
}
