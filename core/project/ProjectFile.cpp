/*
 * Reads and writes project files, with shared Visit functions keeping most sections in the same
 * order both ways. Reading runs Open(), then ReadBody(), whose ReadSections fills a local image,
 * streams the model data to the consumer and hands the image over only when all has succeeded.
 * Writing runs WriteSections, once into a counter if progress is wanted, then into the sink. Both
 * directions need the parameter block's ModelShape before the graphs, the precision flags and the
 * model data, whose sizes follow from it.
 */
#include "core/project/ProjectFile.h"

#include <optional>

#include "blocks/ParameterBlock.h"
#include "core/MessageText.h"
#include "core/ProgramVersion.h"
#include "core/project/AnalysisSections.h"
#include "core/project/ModelShape.h"
#include "core/project/OldProjectFiles.h"
#include "core/project/ProjectFileStrings.h"
#include "core/project/WorkspaceSections.h"
#include "platform/NoCase.h"
#include "platform/RecordIO.h"

using namespace project_layout;

namespace {

// The least bytes a graph entry takes: its words, placement, axes and blocks.
constexpr uint64_t kLeastGraphEntryBytes = 2000;
// Joins the counts of the shape with the precision flags of the image. Record 0 is counted too, so
// a model of one layer has two entries in ftCounts; with three entries grid sharing is off even if
// the image's flag is set.
ModelDataLayout LayoutOf(const ModelShape& shape, const ProjectImage& image, const ProjectFileWriter& writer)
{
    ModelDataLayout layout;
    for (size_t r = 0; r < shape.ftCounts.size(); ++r) {
        ModelDataLayout::Record record;
        record.ftCount = shape.ftCounts[r];
        record.fxCount = shape.fxCounts[r];
        if (r < image.precision.size()) {
            record.nodesPrecise = image.precision[r].nodes != 0;
            for (int32_t flag : image.precision[r].functions)
                record.fxPrecise.push_back(flag != 0);
        }
        layout.records.push_back(std::move(record));
    }
    // Record 0 shares layer 1's grid only in a model of one layer.
    layout.gridSharing = image.modelState.gridSharing != 0 && shape.ftCounts.size() == 2;
    // These items depend on who wrote the file, so the layout must be made with the writer of the
    // very file being read or written.
    layout.recordOneFirst = FileHolds(writer, ProjectItem::RecordOneFirst);
    layout.pointFlags = FileHolds(writer, ProjectItem::PointFlag);
    layout.computeTimes = FileHolds(writer, ProjectItem::PointComputeTime);
    return layout;
}

// The image a reader starts from: what a new project has, so that the items
// an older file lacks keep those values.
ProjectImage StartImage(const ProjectReadContext& context, const ProjectOpening& opening)
{
    ProjectImage image;
    image.header.writer = opening.writer;
    image.header.requiredVersion = opening.required;
    image.referenceSize = context.referenceSize;
    image.defaults = DefaultsSectionOf(context.project);
    image.titles.timeAxisTitle = std::string(FixedTextView(context.project.axisTitles[0]));
    image.titles.coordinateAxisTitle = std::string(FixedTextView(context.project.axisTitles[1]));
    for (size_t i = 0; i < image.titles.numberFormats.size(); ++i)
        image.titles.numberFormats[i] = std::string(FixedTextView(context.project.numberFormats[i]));
    image.textExchange = context.textExchange;
    image.closing.timeLimitOptions = context.timeLimitOptions;
    return image;
}

template <typename Ar> void VisitClosingSections(Ar& ar, ProjectImage& image)
{
    // Serves both directions: a writing archive stores this size, a reading one replaces it with
    // the file's number before the bytes are taken.
    int32_t stateBytes = static_cast<int32_t>(image.pluginState.size());
    ar.Int32(stateBytes);
    // A negative length must be refused before the cast, which would turn -1 into
    // 18446744073709551615.
    if (ar.Check(stateBytes >= 0))
        ar.Bytes(image.pluginState, static_cast<uint64_t>(stateBytes));
    if (ar.Holds(ProjectItem::InfoWindow))
        VisitInfoWindow(ar, image.infoWindow);
    VisitClosing(ar, image.closing);
}

// `progress`, noting in `stopped` whether it stopped the pass.
ModelDataProgress Stoppable(const ModelDataProgress& progress, bool& stopped)
{
    // No progress gives an empty function back, so the wrapper never calls an empty one.
    if (!progress)
        return {};
    // The function holds references to both arguments, so the caller's progress and flag must
    // outlive the pass.
    return [&progress, &stopped](int64_t done, int64_t total) {
        stopped = !progress(done, total);
        return !stopped;
    };
}

// Why a pass over the model data did not read them through.
ProjectFileProblem ModelDataProblem(const ModelDataConsumer& consumer, bool stopped)
{
    // The stop is asked first, because a stopped pass also looks like one that failed. If the
    // consumer did not stop either, the bytes themselves are at fault.
    if (stopped)
        return ProjectFileProblem::Stopped;
    return consumer.Stopped() ? ProjectFileProblem::ModelDataRefused : ProjectFileProblem::IncorrectFormat;
}

// Writes the file of `image` into `output`, whose progress hears every
// stored time of the model data and every stretch of a large array.
ProjectWriteProblem WriteSections(ProjectOutput& output, const ProjectImage& image, const ModelDataSource& modelData)
{
    const ProjectFileWriter& writer = image.header.writer;
    const VersionNumbers program = {kProgramVersion[0], kProgramVersion[1], kProgramVersion[2], kProgramVersion[3]};
    const std::optional<ModelShape> shape = ShapeOfParameterBlock(image.parameterBlock);
    ModelDataLayout layout;
    // All that the image alone can tell is checked before the first byte goes out, so a refusal
    // here leaves the output untouched.
    if (writer.version != program || writer.buildDate < kCurrentFormatBuildDate || !shape ||
        !ModelDataLayoutOf(image, layout))
        return ProjectWriteProblem::Unwritable;

    ProjectWriteArchive ar(output, writer);
    ProjectImage& mutableImage = const_cast<ProjectImage&>(image); // the writer only reads it
    // The lines down to the required version mirror Open(), which reads them without a shared
    // Visit function, so a change of order must be made in both places. The build stamp and
    // required version are written without the tests Open() makes, since the check above admits
    // only the current form.
    ar.Line(kProjectSignature, kLineBuffer);
    for (int32_t number : writer.version)
        ar.Int32(number);
    ar.Int32(writer.buildDate);
    ar.Int32(writer.buildRevision);
    for (int32_t number : image.header.requiredVersion)
        ar.Int32(number);
    VisitHeaderBody(ar, mutableImage.header);
    VisitWorkspace(ar, mutableImage);
    ar.Int32(static_cast<int32_t>(image.graphs.size()));
    for (const GRAPHRECORD& graph : image.graphs)
        if (ar.ok())
            WriteGraphEntry(output, graph, shape->FtTotal(), shape->FxTotal());
    VisitFitting(ar, mutableImage);
    VisitTimeLimits(ar, mutableImage.timeLimits);
    VisitPrecision(ar, mutableImage.precision, shape->fxCounts);
    // The counts of stored times are ignored, because Report() measures progress by the file's
    // bytes. How this step ended is taken from output.failure() below.
    if (ar.ok())
        WriteModelData(output, layout, modelData, [&output](int64_t, int64_t) { return output.Report(); });
    VisitClosingSections(ar, mutableImage);
    // Bytes still held back go out here, so a write error may show only now; the outcome is read
    // afterwards.
    output.Flush();
    switch (output.failure()) {
    case ProjectOutput::Failure::None: return ProjectWriteProblem::None;
    case ProjectOutput::Failure::Unreadable: return ProjectWriteProblem::Unwritable;
    case ProjectOutput::Failure::Io: return ProjectWriteProblem::WriteFailed;
    case ProjectOutput::Failure::Stopped: return ProjectWriteProblem::Stopped;
    }
    return ProjectWriteProblem::WriteFailed;
}

} // namespace

ProjectFileReader::ProjectFileReader(ByteSource& source, const ProjectReadContext& context)
    : m_input(source)
    , m_context(context)
{
}

// The result is also kept in m_opening, because ReadBody() goes on from it: it needs the writer
// and the required version, and repeats a problem found here instead of reading.
ProjectOpening ProjectFileReader::Open()
{
    m_opening = {};
    // Asked before the signature, since a file without bytes would otherwise be reported as
    // foreign.
    if (m_input.remaining() == 0) {
        m_opening.problem = ProjectFileProblem::Empty;
        return m_opening;
    }
    std::string signature;
    // Letter case does not matter in the signature. A first line that cannot be read within
    // kLineBuffer counts as foreign, just as a wrong one does.
    if (!m_input.ReadLine(signature, kLineBuffer) || !platform::EqualNoCase(signature, kProjectSignature)) {
        m_opening.problem = ProjectFileProblem::Foreign;
        return m_opening;
    }
    ProjectFileWriter& writer = m_opening.writer;
    for (int32_t& number : writer.version)
        m_input.ReadInt32(number);
    // FileHolds judges by the writer, so the version numbers must be in place before this
    // question. A file without the stamp leaves the build numbers at their defaults.
    if (FileHolds(writer, ProjectItem::BuildStamp)) {
        m_input.ReadInt32(writer.buildDate);
        m_input.ReadInt32(writer.buildRevision);
    }
    // A file that states no required version is taken to require the version that wrote it.
    m_opening.required = writer.version;
    if (FileHolds(writer, ProjectItem::RequiredVersion))
        for (int32_t& number : m_opening.required)
            m_input.ReadInt32(number);
    // The reads above are not tested one by one; this single test catches a file cut short before
    // its numbers reach the version check.
    if (!m_input.ok()) {
        m_opening.problem = ProjectFileProblem::IncorrectFormat;
        return m_opening;
    }
    // Only Refuse becomes a problem. Ask stays in the verdict for the caller to settle, as
    // ReadBody() does not look at it.
    m_opening.verdict = CheckProjectVersion(writer.version, m_opening.required, m_context.programVersion);
    if (m_opening.verdict == VersionVerdict::Refuse)
        m_opening.problem = ProjectFileProblem::Newer;
    return m_opening;
}

ProjectFileProblem ProjectFileReader::ReadBody(ProjectImage& result, ModelDataConsumer& consumer,
                                               const ProjectProgress& progress)
{
    if (m_opening.problem != ProjectFileProblem::None)
        return m_opening.problem;
    m_input.SetProgress(progress);
    const ProjectFileProblem problem = ReadSections(result, consumer);
    // The progress is taken out again, so later use of the input does not call back into the
    // caller.
    m_input.SetProgress({});
    // A stop makes the sections fail as a damaged file would, so it takes precedence over the
    // problem they return.
    return m_input.stopped() ? ProjectFileProblem::Stopped : problem;
}

ProjectFileProblem ProjectFileReader::ReadSections(ProjectImage& result, ModelDataConsumer& consumer)
{
    // The caller's image stays as it was unless everything succeeds. The consumer has no such
    // protection: it may have received all the model data when a closing section still fails.
    ProjectImage image = StartImage(m_context, m_opening);
    ProjectReadArchive ar(m_input, m_opening.writer, m_context);
    VisitHeaderBody(ar, image.header);
    VisitWorkspace(ar, image);
    const std::optional<ModelShape> shape = ShapeOfParameterBlock(image.parameterBlock);
    if (!ar.Check(shape.has_value()))
        return ProjectFileProblem::IncorrectFormat;

    // The count is checked against the bytes left before any graph is made. With 10000 bytes left
    // a count of 6 is refused, since six entries take at least 12000.
    int32_t graphCount = 0;
    ar.Int32(graphCount);
    if (!ar.Count(graphCount, INT32_MAX, kLeastGraphEntryBytes))
        return ProjectFileProblem::IncorrectFormat;
    const GraphEntryLayout entryLayout = GraphEntryLayoutOf(ar.writer(), m_context);
    for (int32_t i = 0; i < graphCount && ar.ok(); ++i) {
        // Each graph starts from the defaults for its index, is then overwritten with what the
        // file holds, and is completed last, when it can be seen which writer's entry it was.
        GRAPHRECORD& graph = image.graphs.emplace_back(GraphEntryDefaults(ar.writer(), image, i));
        ReadGraphEntry(m_input, shape->FtTotal(), shape->FxTotal(), entryLayout, graph);
        CompleteOldGraphEntry(graph, ar.writer(), image);
    }

    VisitFitting(ar, image);
    VisitTimeLimits(ar, image.timeLimits);
    if (ar.Holds(ProjectItem::Precision))
        VisitPrecision(ar, image.precision, shape->fxCounts);
    else
        image.precision.assign(shape->fxCounts.size(), {}); // every array in single precision
    if (!ar.ok())
        return ProjectFileProblem::IncorrectFormat;
    // Brings each record's flags to its number of functions, filling up with 0 for single
    // precision. After the assign above the lists are empty, so a record of three functions gets
    // 0, 0, 0. ModelDataLayoutOf later demands exactly this size.
    for (size_t r = 0; r < image.precision.size(); ++r)
        image.precision[r].functions.resize(static_cast<size_t>(shape->fxCounts[r]), 0);

    // The layout and the offset are kept for a later ReadModelDataAt. The offset must be noted
    // before the next step, which moves the position on.
    m_layout = LayoutOf(*shape, image, ar.writer());
    m_modelDataOffset = m_input.position();
    // Each stored time tells how far the file has come.
    if (!ReadModelData(m_input, m_layout, consumer, [this](int64_t, int64_t) { return m_input.Report(); }))
        return ModelDataProblem(consumer, m_input.stopped());

    VisitClosingSections(ar, image);
    if (!ar.ok())
        return ProjectFileProblem::IncorrectFormat;
    CompleteProgramViews(image, ar.writer(), m_context);
    image.header.writer = ar.writer();
    result = std::move(image);
    return ProjectFileProblem::None;
}

ProjectFileProblem ReadProjectFile(ByteSource& source, const ProjectReadContext& context, ProjectImage& image,
                                   ModelDataConsumer& consumer,
                                   const std::function<bool(const ProjectOpening&)>& openDifferentVersion)
{
    ProjectFileReader reader(source, context);
    const ProjectOpening opening = reader.Open();
    if (opening.problem != ProjectFileProblem::None)
        return opening.problem;
    // The question is put only for the verdict Ask. The function must not be empty then, as
    // calling an empty std::function throws.
    if (opening.verdict == VersionVerdict::Ask && !openDifferentVersion(opening))
        return ProjectFileProblem::NotOpened;
    return reader.ReadBody(image, consumer);
}

ProjectFileProblem ReadModelDataAt(ByteSource& source, uint64_t offset, const ModelDataLayout& layout,
                                   ModelDataConsumer& consumer, const ModelDataProgress& progress)
{
    ProjectInput input(source);
    bool stopped = false;
    // A failed seek skips the reading and ends as IncorrectFormat, because neither the progress
    // nor the consumer has stopped anything by then.
    if (input.Seek(offset) && ReadModelData(input, layout, consumer, Stoppable(progress, stopped)))
        return ProjectFileProblem::None;
    return ModelDataProblem(consumer, stopped);
}

bool ModelDataLayoutOf(const ProjectImage& image, ModelDataLayout& layout)
{
    const std::optional<ModelShape> shape = ShapeOfParameterBlock(image.parameterBlock);
    // Each record needs one precision entry, holding one flag for each function: a record of four
    // functions with three flags is refused.
    if (!shape || image.precision.size() != shape->fxCounts.size())
        return false;
    for (size_t r = 0; r < image.precision.size(); ++r)
        if (image.precision[r].functions.size() != static_cast<size_t>(shape->fxCounts[r]))
            return false;
    // The mismatches above leave the caller's layout untouched, but from here on it is
    // overwritten, even if the answer is false.
    layout = LayoutOf(*shape, image, image.header.writer);
    return layout.Readable();
}

ProjectWriteProblem WriteProjectFile(ByteSink& sink, const ProjectImage& image, const ModelDataSource& modelData,
                                     const ProjectProgress& progress)
{
    uint64_t total = 0;
    if (progress) {
        // The size of the file, which the progress measures the writing by:
        // the same writing, into a counter.
        ByteCounter counter;
        // Only the sink is replaced, so the model data source is run through twice and must
        // deliver the same data each time for the total to be right. An image that cannot be
        // written is found here, before the real sink gets a byte.
        ProjectOutput counting(counter);
        if (const ProjectWriteProblem problem = WriteSections(counting, image, modelData);
            problem != ProjectWriteProblem::None)
            return problem;
        total = counting.position();
    }
    ProjectOutput output(sink);
    output.SetProgress(progress, total);
    return WriteSections(output, image, modelData);
}

std::string ProjectFileMessage(ProjectFileProblem problem, const std::string& path, const ProjectOpening& opening,
                               const VersionNumbers& program)
{
    // The texts must be registered before FormatMessageText looks them up.
    RegisterProjectFileStrings();
    char buffer[kMessageBufferSize];
    const VersionNumbers& f = opening.writer.version;
    const char* file = path.c_str();
    switch (problem) {
    case ProjectFileProblem::None:
    // An empty text tells the caller that there is nothing to show.
    case ProjectFileProblem::Stopped: return {};
    case ProjectFileProblem::CannotOpen: return FormatMessageText(buffer, projectString::CannotOpen, {file});
    case ProjectFileProblem::Empty: return FormatMessageText(buffer, projectString::Empty, {file});
    case ProjectFileProblem::Foreign: return FormatMessageText(buffer, projectString::Foreign, {file});
    case ProjectFileProblem::Newer:
    case ProjectFileProblem::NotOpened:
        // Both texts take the same nine arguments: the path, the four numbers of the file's
        // version and the four of the program's. Their order must match the placeholders in the
        // string table.
        return FormatMessageText(buffer,
                                 problem == ProjectFileProblem::Newer ? projectString::Newer : projectString::Different,
                                 {file, f[0], f[1], f[2], f[3], program[0], program[1], program[2], program[3]});
    case ProjectFileProblem::IncorrectFormat:
    case ProjectFileProblem::ModelDataRefused:
    case ProjectFileProblem::ParametersDoNotFit: // ProjectFileLoad names the misfit
    case ProjectFileProblem::GridDoesNotFit: return FormatMessageText(buffer, projectString::IncorrectFormat, {file});
    case ProjectFileProblem::OutOfMemory: return FormatMessageText(buffer, projectString::OutOfMemory, {});
    }
    return {};
}

std::string ProjectWriteMessage(ProjectWriteProblem problem, const std::string& path)
{
    RegisterProjectFileStrings();
    char buffer[kMessageBufferSize];
    switch (problem) {
    case ProjectWriteProblem::None:
    case ProjectWriteProblem::Stopped: return {};
    case ProjectWriteProblem::Unwritable: return FormatMessageText(buffer, projectString::Unwritable, {path.c_str()});
    case ProjectWriteProblem::WriteFailed: return FormatMessageText(buffer, projectString::WriteFailed, {path.c_str()});
    }
    return {};
}
