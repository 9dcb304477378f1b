// The project file reader against any bytes: a file is refused with one of
// its problems or read whole, never beyond what it holds; a file of the
// current version that is read writes back to the same bytes (those after
// its closing block are no part of it). Inputs that
// start with 'E' are edits of the rich fixture project (pairs of a 16-bit
// place, spread over the file, and a new byte), so that damaged but mostly
// well-formed files are reached; any other input is a file as it stands.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/testing/ProjectFixtures.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ProjectReadContext context = BuiltInReadContext();
    const std::vector<uint8_t> file = Input(data, size);
    MemorySource source(file.data(), file.size());
    ProjectFileReader reader(source, context);
    ProjectImage image;
    MemoryModelData modelData;
    if (reader.Open().problem != ProjectFileProblem::None ||
        reader.ReadBody(image, modelData) != ProjectFileProblem::None)
        return 0;
    // Bytes after the closing block are no part of the project; the
    // signature, read in any case, is written in its own.
    std::vector<uint8_t> read(file.begin(), file.begin() + static_cast<ptrdiff_t>(reader.position()));
    std::copy_n(kProjectSignature, std::strlen(kProjectSignature), read.begin());
    if (image.header.writer == project_fixtures::CurrentWriter() &&
        image.header.requiredVersion == project_fixtures::CurrentWriter().version) {
        VectorSink sink;
        Check(WriteProjectFile(sink, image, modelData) == ProjectWriteProblem::None);
        Check(sink.bytes() == read);
    }
    return 0;
}
