#pragma once
// Writes a project file as a whole or not at all: the file goes to a
// temporary file beside the old one, which it replaces only when every byte
// was written and flushed. Whatever fails, the old file stays as it was.
#include <string>

#include "core/project/ModelDataStream.h"
#include "core/project/ProjectImage.h"
#include "core/project/ProjectStreams.h"
#include "platform/AtomicFile.h"

// The bytes of a project file into an atomic writer.
class AtomicFileSink : public ByteSink {
public:
    explicit AtomicFileSink(platform::AtomicFileWriter& writer)
        : m_writer(writer)
    {
    }
    bool write(const void* data, size_t count) override { return m_writer.write(data, count); }
    bool write(std::span<const platform::WritePiece> pieces) override { return m_writer.write(pieces); }

private:
    platform::AtomicFileWriter& m_writer;
};

enum class ProjectSaveResult {
    Saved,
    NotWritable, // the file is read-only or its folder takes no new file
    WriteFailed, // a write, the flush or the rename failed (disk full)
    Unwritable,  // the project's data do not fit the file format
    Stopped,     // the progress stopped the writing (the program is closing)
};

// `progress` hears the bytes of the file being written, and may stop the
// save; `systemError` receives the system's error number of a write that
// failed.
ProjectSaveResult SaveProjectFile(const std::string& path, const ProjectImage& image, const ModelDataSource& modelData,
                                  const ProjectProgress& progress = {}, int* systemError = nullptr);

// The message for a save that did not succeed, in the language in force; a
// failed write names the system's reason when its error number is given. A
// stopped save has none.
std::string ProjectSaveMessage(ProjectSaveResult result, const std::string& path, int systemError = 0);
