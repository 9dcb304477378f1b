#include "core/project/ProjectSave.h"

#include "core/MessageText.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectFileStrings.h"

ProjectSaveResult SaveProjectFile(const std::string& path, const ProjectImage& image, const ModelDataSource& modelData,
                                  const ModelDataProgress& progress)
{
    platform::AtomicFileWriter writer(path);
    if (!writer.isOpen())
        return ProjectSaveResult::NotWritable;
    AtomicFileSink sink(writer);
    switch (WriteProjectFile(sink, image, modelData, progress)) {
    case ProjectWriteProblem::None: break;
    case ProjectWriteProblem::Unwritable: return ProjectSaveResult::Unwritable;
    case ProjectWriteProblem::WriteFailed: return ProjectSaveResult::WriteFailed;
    }
    return writer.commit() ? ProjectSaveResult::Saved : ProjectSaveResult::WriteFailed;
}

std::string ProjectSaveMessage(ProjectSaveResult result, const std::string& path)
{
    RegisterProjectFileStrings();
    char buffer[kMessageBufferSize];
    switch (result) {
    case ProjectSaveResult::Saved: return {};
    case ProjectSaveResult::Unwritable: return ProjectWriteMessage(ProjectWriteProblem::Unwritable, path);
    case ProjectSaveResult::NotWritable:
    case ProjectSaveResult::WriteFailed: break;
    }
    return FormatMessageText(buffer, projectString::NotWritable, {path.c_str()});
}
