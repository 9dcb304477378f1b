#include "core/project/ProjectSave.h"

#include "core/MessageText.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectFileStrings.h"
#include "core/project/ProjectStreams.h"
#include "platform/AtomicFile.h"

namespace {

class AtomicSink : public ByteSink {
public:
    explicit AtomicSink(platform::AtomicFileWriter& writer)
        : m_writer(writer)
    {
    }
    bool write(const void* data, size_t count) override { return m_writer.write(data, count); }

private:
    platform::AtomicFileWriter& m_writer;
};

} // namespace

ProjectSaveResult SaveProjectFile(const std::string& path, const ProjectImage& image, const ModelDataSource& modelData)
{
    platform::AtomicFileWriter writer(path);
    if (!writer.isOpen())
        return ProjectSaveResult::NotWritable;
    AtomicSink sink(writer);
    switch (WriteProjectFile(sink, image, modelData)) {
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
