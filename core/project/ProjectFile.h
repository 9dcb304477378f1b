#pragma once
// Reading and writing project files (.kpf). A file is read in two steps:
// Open() takes the signature and the versions, on which the caller decides
// (the version check may ask the user); ReadBody() takes everything else into
// a project image of the current version and hands the model data to a
// consumer as they are read. Every count, length, size and index is checked
// against its capacity and the bytes left before anything is made for it; a
// file that fails is refused as a whole. The writer writes an image as a file
// of the current version, the model data streamed from a source, and
// refuses an image that would not read back.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/project/ModelDataStream.h"
#include "core/project/ProjectImage.h"
#include "core/project/ProjectReadContext.h"
#include "core/project/ProjectStreams.h"

enum class ProjectFileProblem {
    None,
    CannotOpen,
    Empty,
    Foreign,          // the first line is not the signature
    Newer,            // refused by the version check
    NotOpened,        // a different version the user chose not to open
    IncorrectFormat,  // a count, length or size that does not fit, a truncated or damaged file
    ModelDataRefused, // the consumer of the model data stopped
    Stopped,          // the caller's progress stopped the reading
    // Found once the model is bound (ProjectFileLoad::Load): the file's
    // parameters or the system's grid are not what the model defines.
    ParametersDoNotFit,
    GridDoesNotFit,
    // The points the file's formulas ask for cannot be had (ProjectFileLoad::Check).
    OutOfMemory,
};

// The signature and the versions of a file.
struct ProjectOpening {
    ProjectFileProblem problem = ProjectFileProblem::None;
    ProjectFileWriter writer; // as the file states it
    VersionNumbers required{};
    VersionVerdict verdict = VersionVerdict::Read;
};

class ProjectFileReader {
public:
    ProjectFileReader(ByteSource& source, const ProjectReadContext& context);

    ProjectOpening Open();
    // After an Open() without problem: the rest of the file. `progress` hears
    // how many of the file's bytes are read, after every stored time of the
    // model data and every stretch of a large array.
    ProjectFileProblem ReadBody(ProjectImage& image, ModelDataConsumer& consumer, const ProjectProgress& progress = {});

    // After ReadBody: where the model data section begins and how it is laid
    // out, for reading the model data again (ReadModelDataAt).
    uint64_t modelDataOffset() const { return m_modelDataOffset; }
    const ModelDataLayout& modelDataLayout() const { return m_layout; }
    // Where reading stopped when it failed.
    uint64_t position() const { return m_input.position(); }

private:
    ProjectFileProblem ReadSections(ProjectImage& image, ModelDataConsumer& consumer);

    ProjectInput m_input;
    const ProjectReadContext m_context; // a copy: callers may pass a temporary
    ProjectOpening m_opening;
    uint64_t m_modelDataOffset = 0;
    ModelDataLayout m_layout;
};

// Opens and reads a whole file; `openDifferentVersion` answers the version
// question.
ProjectFileProblem ReadProjectFile(ByteSource& source, const ProjectReadContext& context, ProjectImage& image,
                                   ModelDataConsumer& consumer,
                                   const std::function<bool(const ProjectOpening&)>& openDifferentVersion);

// The model data section of a file that a reader went through before.
ProjectFileProblem ReadModelDataAt(ByteSource& source, uint64_t offset, const ModelDataLayout& layout,
                                   ModelDataConsumer& consumer, const ModelDataProgress& progress = {});

// The layout of the model data of `image`: its parameter block's records, its
// grid sharing and precision flags. False when they do not agree.
bool ModelDataLayoutOf(const ProjectImage& image, ModelDataLayout& layout);

enum class ProjectWriteProblem {
    None,
    Unwritable, // the image or the model data would not read back (a line too long, counts that disagree)
    WriteFailed,
    Stopped, // the caller's progress stopped the writing
};

// Writes `image` as a file of this program's version with the build date and
// revision of image.header.writer, which must be of the current form.
// `progress` hears how many bytes of the file are written, after every
// stored time of the model data and every stretch of a large array.
ProjectWriteProblem WriteProjectFile(ByteSink& sink, const ProjectImage& image, const ModelDataSource& modelData,
                                     const ProjectProgress& progress = {});

// The program's messages about a file at `path`, in the language in force;
// none for a stop.
std::string ProjectFileMessage(ProjectFileProblem problem, const std::string& path, const ProjectOpening& opening,
                               const VersionNumbers& program);
std::string ProjectWriteMessage(ProjectWriteProblem problem, const std::string& path);
