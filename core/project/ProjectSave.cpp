/*
 * Writes the project to a temporary file through an atomic writer and puts it in place of the old
 * file only by the final commit. Each earlier return leaves the writer uncommitted, so the old
 * file stays. The outcome comes back as a result code, with a system error number beside it where
 * an operation failed, and ProjectSaveMessage turns the two into text for the user.
 */
#include "core/project/ProjectSave.h"

#include "core/MessageText.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectFileStrings.h"

#include <system_error>

ProjectSaveResult SaveProjectFile(const std::string& path, const ProjectImage& image, const ModelDataSource& modelData,
                                  const ProjectProgress& progress, int* systemError)
{
    platform::AtomicFileWriter writer(path);
    // Takes the error number from the writer while it still exists; the caller's pointer may be
    // null.
    const auto failed = [&writer, systemError](ProjectSaveResult result) {
        if (systemError)
            *systemError = writer.error();
        return result;
    };
    if (!writer.isOpen())
        return failed(ProjectSaveResult::NotWritable);
    AtomicFileSink sink(writer);
    // Unwritable and Stopped return without `failed`, as no system call failed: `*systemError`
    // then keeps the value the caller gave it.
    switch (WriteProjectFile(sink, image, modelData, progress)) {
    case ProjectWriteProblem::None: break;
    case ProjectWriteProblem::Unwritable: return ProjectSaveResult::Unwritable;
    case ProjectWriteProblem::WriteFailed: return failed(ProjectSaveResult::WriteFailed);
    case ProjectWriteProblem::Stopped: return ProjectSaveResult::Stopped;
    }
    return writer.commit() ? ProjectSaveResult::Saved : failed(ProjectSaveResult::WriteFailed);
}

std::string ProjectSaveMessage(ProjectSaveResult result, const std::string& path, int systemError)
{
    RegisterProjectFileStrings();
    char buffer[kMessageBufferSize];
    switch (result) {
    case ProjectSaveResult::Saved:
    case ProjectSaveResult::Stopped: return {};
    case ProjectSaveResult::Unwritable: return ProjectWriteMessage(ProjectWriteProblem::Unwritable, path);
    case ProjectSaveResult::WriteFailed:
        // Error number 0 means that no reason is known, and the message falls back to the
        // NotWritable text below.
        if (systemError != 0)
            return FormatMessageText(buffer, projectString::WriteFailedBecause,
                                     {path.c_str(), std::generic_category().message(systemError).c_str()});
        break;
    case ProjectSaveResult::NotWritable: break;
    }
    return FormatMessageText(buffer, projectString::NotWritable, {path.c_str()});
}
