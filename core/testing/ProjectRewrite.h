#pragma once
// A project file read and written back as an image, without the program: what
// the reader accepts the writer must take, a file of the current form must
// come out as the bytes it was read from, and what is written must read and
// write again to the same bytes. For the property tests and the fuzz target.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ProgramVersion.h"
#include "core/project/ProjectFile.h"
#include "core/testing/MemoryModelData.h"
#include "core/testing/ProjectFixtures.h"

namespace project_rewrite {

struct Outcome {
    bool accepted = false; // the reader took the file; nothing else is looked at otherwise
    bool written = false;  // the writer took the image the reader made
    bool asRead = false;   // a file of the current form came out as its own bytes (else always true)
    bool stable = false;   // the written file read and wrote again to the same bytes
};

inline std::vector<uint8_t> Written(const ProjectImage& image, const ModelDataSource& data, bool& written)
{
    VectorSink sink;
    written = WriteProjectFile(sink, image, data) == ProjectWriteProblem::None;
    return sink.bytes();
}

inline Outcome Rewrite(const std::vector<uint8_t>& file)
{
    static const ProjectReadContext context = BuiltInReadContext();
    Outcome outcome;
    MemorySource source(file.data(), file.size());
    ProjectFileReader reader(source, context);
    ProjectImage image;
    MemoryModelData data;
    if (reader.Open().problem != ProjectFileProblem::None || reader.ReadBody(image, data) != ProjectFileProblem::None)
        return outcome;
    outcome.accepted = true;
    const ProjectFileWriter& writer = image.header.writer;
    const bool current = std::equal(writer.version.begin(), writer.version.end(), std::begin(kProgramVersion)) &&
        writer.buildDate >= kCurrentFormatBuildDate;
    // An older file becomes one of the current version, with the model data
    // laid out as this version lays them out.
    if (!current)
        image.header.writer = project_fixtures::CurrentWriter();
    if (!ModelDataLayoutOf(image, data.layout))
        return outcome;
    const std::vector<uint8_t> written = Written(image, data, outcome.written);
    if (!outcome.written)
        return outcome;
    // Bytes after the closing block are no part of the project; the
    // signature, read in any case, is written in its own.
    std::vector<uint8_t> read(file.begin(), file.begin() + static_cast<ptrdiff_t>(reader.position()));
    std::copy_n(kProjectSignature, std::strlen(kProjectSignature), read.begin());
    outcome.asRead = !current || written == read;

    MemorySource again(written.data(), written.size());
    ProjectImage reread;
    MemoryModelData rereadData;
    bool rewritten = false;
    outcome.stable = ReadProjectFile(again, context, reread, rereadData, [](const ProjectOpening&) { return true; }) ==
            ProjectFileProblem::None &&
        Written(reread, rereadData, rewritten) == written && rewritten;
    return outcome;
}

} // namespace project_rewrite
