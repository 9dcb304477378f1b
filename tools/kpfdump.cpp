// kpfdump: reads a project file (.kpf) of any version the program reads,
// prints its header and the counts of its sections, or the message that
// refuses it; with --rewrite OUT writes it again as a file of the current
// version (byte for byte the same for a file of the current version).
//
//     kpfdump FILE [--rewrite OUT]
//
// Exit status: 0 read (and written), 1 refused or not written, 2 usage.
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "core/BuildDate.h"
#include "core/ProgramVersion.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectStreams.h"
#include "core/testing/MemoryModelData.h"

namespace {

std::string Version(const VersionNumbers& v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d.%02d.%d.%d", v[0], v[1], v[2], v[3]);
    return text;
}

// Counts the model data as they pass, keeping none of them.
struct ModelDataCounter : ModelDataConsumer {
    // Stays 0 if no model data are announced.
    int32_t times = 0;
    // 64 bits wide, since the sum over all stored times can pass 4 GB even when each array is
    // small.
    uint64_t arrayBytes = 0;

    void BeginModelData(const ModelDataLayout&, int32_t timeCount) override { times = timeCount; }
    // Adds the array's size alone and ignores the pointer to its elements.
    void ArrayFilled(const ModelArray& array, void*) override { arrayBytes += array.Bytes(); }
};

void PrintPath(const char* what, const StoredPath& path)
{
    std::printf("%s: \"%s\" (from program \"%s\", from project \"%s\")\n", what, path.absolute.c_str(),
                path.fromProgram.c_str(), path.fromProject.c_str());
}

// Takes three sources: the image for the sections, the counter for the totals gathered while the
// model data went by, and the reader's layout for the records. All three are complete only after
// ReadBody has succeeded.
void Print(const ProjectImage& p, const ModelDataCounter& data, const ModelDataLayout& layout)
{
    const ProjectHeader& h = p.header;
    // The strings Version returns are temporaries that live until the end of the whole printf
    // call, so their c_str() pointers hold that long.
    std::printf("writer %s, build %d revision %d, requires %s\n", Version(h.writer.version).c_str(), h.writer.buildDate,
                h.writer.buildRevision, Version(h.requiredVersion).c_str());
    std::printf("model \"%s\" version %d.%d.%d.%d\n", h.modelName.c_str(), h.modelVersion[0], h.modelVersion[1],
                h.modelVersion[2], h.modelVersion[3]);
    PrintPath("model library", h.modelLibrary);
    PrintPath("parameter editor", h.parameterEditor);
    std::printf("reference size %d x %d\n", p.referenceSize.width, p.referenceSize.height);
    std::printf("user library functions %zu\nglobal parameters %zu\n", p.libraries.size(), p.globalParameters.size());
    std::printf("additional times: %zu X datasets, %zu time sets, %zu times\n", p.additionalTimes.xDatasets.size(),
                p.additionalTimes.timeSets.size(), p.additionalTimes.times.size());
    // Counts the user arrays that have elements: of three arrays with one empty, the line reads
    // "user arrays 3 (2 with elements)".
    size_t allocated = 0;
    for (const UserArrayEntry& array : p.arrays)
        allocated += array.elements.empty() ? 0 : 1;
    std::printf("subroutines %zu\nuser arrays %zu (%zu with elements)\nprogram windows %zu\n", p.subroutines.size(),
                p.arrays.size(), allocated, p.programWindows.size());
    std::printf("parameter block %zu bytes, %zu model records\n", p.parameterBlock.size(), layout.records.size());
    for (size_t r = 0; r < layout.records.size(); ++r)
        std::printf("  record %zu: %d f(t), %d f(x,t)\n", r, layout.records[r].ftCount, layout.records[r].fxCount);
    std::printf("grid sharing %d\ngraph windows %zu\n", layout.gridSharing ? 1 : 0, p.graphs.size());
    for (const GRAPHRECORD& g : p.graphs)
        std::printf("  graph %d \"%s\" (%s): %zu model functions, %zu model curves, %zu formulas, %zu free curves, "
                    "%zu labels, %zu X datasets\n",
                    g.windowNumber, g.name.c_str(), g.isTimeGraph ? "f(t)" : "f(x,t)", g.modelFuncs.size(),
                    g.xtCurves.size(), g.formulas.size(), g.freeCurves.size(), g.labels.size(), g.xDatasets.size());
    std::printf("fitted functions %zu, fitted model parameters %zu, result %d\n", p.fitting.functions.size(),
                p.fitting.modelParameters.size(), p.fitting.options.resultFlag);
    // The cast is needed because the type behind uint64_t differs between platforms, while %llu
    // expects unsigned long long.
    std::printf("stored times %d, %llu bytes of x nodes and profiles\n", data.times,
                static_cast<unsigned long long>(data.arrayBytes));
    // An order counter of 0 already means open; only a negative one means closed. The text's size
    // is printed in both cases.
    std::printf("plug-in state %zu bytes\ninformation window %s, text %zu bytes\n", p.pluginState.size(),
                p.infoWindow.orderCounter >= 0 ? "open" : "closed", p.infoWindow.text.size());
}

// Writes `image` to `path` with the model data read again from the source
// file into memory.
bool Rewrite(ProjectImage image, const ProjectFileReader& reader, ByteSource& source, const std::string& path)
{
    // The first pass went through ModelDataCounter, which keeps no arrays, so the data have to be
    // read a second time, now into memory.
    MemoryModelData data;
    // The offset and the layout come from the reader, so ReadBody must have run on the same source
    // before.
    if (ReadModelDataAt(source, reader.modelDataOffset(), reader.modelDataLayout(), data) != ProjectFileProblem::None)
        return false;
    // An older file becomes one of this program's version.
    const VersionNumbers program = {kProgramVersion[0], kProgramVersion[1], kProgramVersion[2], kProgramVersion[3]};
    // The version test is for inequality, so any other version is converted. A file of the same
    // version with a build date before the current format's is converted too. Otherwise the header
    // stays untouched, which the byte for byte copy depends on.
    if (image.header.writer.version != program || image.header.writer.buildDate < kCurrentFormatBuildDate) {
        const ProgramBuild build = ThisProgramBuild();
        image.header.writer = {program, build.buildDate, build.buildRevision};
        image.header.requiredVersion = program;
        // The layout read from the source file is replaced by one derived from the image, after
        // its header has been changed. The arrays in data stay as they were read.
        if (!ModelDataLayoutOf(image, data.layout))
            return false;
    }
    // O_TRUNC empties an existing file, so this comes after the second read and the layout: if
    // either fails, OUT is left as it was.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "File \"%s\" could not be opened for writing.\n", path.c_str());
        return false;
    }
    FileSink sink(fd);
    const ProjectWriteProblem problem = WriteProjectFile(sink, image, data);
    // Runs after a failed write too, so the descriptor is released on both paths. Its result
    // counts because some write errors are reported only on closing.
    const bool closed = ::close(fd) == 0;
    if (problem != ProjectWriteProblem::None || !closed) {
        // A failed close is reported as WriteFailed, even where the writing itself returned no
        // problem.
        std::fprintf(stderr, "%s\n",
                     ProjectWriteMessage(closed ? problem : ProjectWriteProblem::WriteFailed, path).c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is tested before argv[2] is compared, so a missing argument is not read. "kpfdump
    // FILE --rewrite" without OUT has argc 3 and ends with the usage text.
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--rewrite")) {
        std::fprintf(stderr, "usage: kpfdump FILE [--rewrite OUT]\n");
        return 2;
    }
    const std::string path = argv[1];
    const ProjectReadContext context = BuiltInReadContext();
    FileSource source(path);
    // Declared before the open test because the message function takes it; for a file that cannot
    // be opened it still has its initial values.
    ProjectOpening opening;
    if (!source.isOpen()) {
        std::fprintf(stderr, "%s\n",
                     ProjectFileMessage(ProjectFileProblem::CannotOpen, path, opening, context.programVersion).c_str());
        return 1;
    }
    ProjectFileReader reader(source, context);
    opening = reader.Open();
    // A file whose version calls for a question is read without asking, and the note tells of it.
    // The note is left out when Open found a problem, so that it does not stand beside a refusal.
    if (opening.verdict == VersionVerdict::Ask && opening.problem == ProjectFileProblem::None)
        std::printf("note: written by a different version (%s); read anyway\n",
                    Version(opening.writer.version).c_str());
    ProjectImage image;
    ModelDataCounter counter;
    // Fills the image with the sections and passes the model data to the counter, so memory use
    // does not grow with the stored profiles.
    const ProjectFileProblem problem = reader.ReadBody(image, counter);
    if (problem != ProjectFileProblem::None) {
        std::fprintf(stderr, "%s\n", ProjectFileMessage(problem, path, opening, context.programVersion).c_str());
        // The position is taken from the reader after the failure, which helps to find the damaged
        // place in the file.
        std::fprintf(stderr, "kpfdump: reading stopped at byte %llu\n",
                     static_cast<unsigned long long>(reader.position()));
        return 1;
    }
    Print(image, counter, reader.modelDataLayout());
    // Must follow Print, since the image is moved away here. The report is thus printed even when
    // the rewriting fails and the exit status is 1.
    if (argc == 4 && !Rewrite(std::move(image), reader, source, argv[3]))
        return 1;
    return 0;
}
