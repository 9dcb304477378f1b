/*
 * Opens a project file in two passes, so that an unreadable file is found out before the open
 * project is touched. Check reads the file into an image and a survey of the model data; Load
 * applies the image and then reads the model data from the same source. Check must succeed first,
 * because CheckBoundModel and Load use the reader, image and survey it leaves. The fit tests store
 * the details that Message later puts into its text.
 */
#include "core/project/ProjectLoad.h"

#include "blocks/ParameterBlock.h"
#include "core/FormulaWorkspace.h"
#include "core/MessageText.h"
#include "core/ModelDataStore.h"
#include "core/project/KeptModelPart.h"
#include "core/project/ProjectFileStrings.h"
#include "core/project/ProjectLibraries.h"
#include "core/project/ProjectPaths.h"
#include "core/project/ReservedIdentifiers.h"
#include "formula/ArgumentValueLimit.h"
#include "platform/SystemInfo.h"

namespace {

// The points every formula of the file's graphs computes: its own grid's,
// or its independent set's.
std::vector<int64_t> FormulaPointCounts(const ProjectImage& image)
{
    std::vector<int64_t> counts;
    for (const GRAPHRECORD& graph : image.graphs)
        for (const GraphFormulaRecord& formula : graph.formulas) {
            const EqDataRecord& eq = formula.eqData;
            counts.push_back(eq.ownPointCount > 0 ? eq.ownPointCount : eq.xDatasetLink);
        }
    return counts;
}

} // namespace

ProjectFileLoad::ProjectFileLoad(std::string path, ProjectReadContext context)
    : m_path(std::move(path))
    , m_context(std::move(context))
{
}

ProjectFileLoad::~ProjectFileLoad() = default;

ProjectFileProblem ProjectFileLoad::Check(const std::function<bool(const ProjectOpening&)>& openDifferentVersion,
                                          const ModelDataProgress& progress)
{
    // The reader works on this source and Load reads from it again, so both stay members after
    // Check returns.
    m_source = std::make_unique<FileSource>(m_path);
    if (!m_source->isOpen())
        return ProjectFileProblem::CannotOpen;
    m_reader = std::make_unique<ProjectFileReader>(*m_source, m_context);
    m_opening = m_reader->Open();
    if (m_opening.problem != ProjectFileProblem::None)
        return m_opening.problem;
    // The question is put only for the verdict Ask, and declining it ends the check before the
    // body is read.
    if (m_opening.verdict == VersionVerdict::Ask && !openDifferentVersion(m_opening))
        return ProjectFileProblem::NotOpened;
    // The check pass reads the model data without keeping them, noting what
    // the load pass needs of them.
    const ProjectFileProblem problem = m_reader->ReadBody(m_image, m_survey, progress);
    if (problem != ProjectFileProblem::None)
        return problem;
    // The formulas come from the image, so this test has to follow the body.
    if (!formula::ArgumentValuesFit(FormulaPointCounts(m_image), platform::systemMemory().availablePhysical))
        return ProjectFileProblem::OutOfMemory;
    return ProjectFileProblem::None;
}

// Tells before the load that the model already bound cannot take the file's parameters or grid.
// None means only that no misfit was shown: it is also the answer when the file's library is not
// the bound one, or its parameter block is unreadable or empty.
ProjectFileProblem ProjectFileLoad::CheckBoundModel(const ModelHost& host, const std::string& programPath)
{
    const StoredPath& library = m_image.header.modelLibrary;
    if (host.modelLibraryPath().empty() || library.absolute.empty())
        return ProjectFileProblem::None;
    const std::optional<FoundFile> found = FindStoredFile(library, FolderOf(programPath), FolderOf(m_path));
    if (!found || found->canonical != host.modelLibraryPath())
        return ProjectFileProblem::None;
    const std::optional<editor::ParameterBlock> block =
        editor::ReadParameterBlock(m_image.parameterBlock, editor::BlockForm::Short);
    if (!block || block->records.empty())
        return ProjectFileProblem::None;
    if (const std::optional<ParameterMisfit> misfit = host.FindParameterMisfit(*block))
        return Misfit(host, *misfit);
    return FitGridOf(host);
}

// Leaves its result in m_gridFit, which Load hands to StoreModelData, so it must run against the
// bound model before the data are stored.
ProjectFileProblem ProjectFileLoad::FitGridOf(const ModelHost& host)
{
    const ModelDataLayout& layout = m_reader->modelDataLayout();
    const bool shares = ModelDataStore::SharesGrid(host.model(), static_cast<int>(layout.records.size()));
    m_gridFit = FitGrid(layout, m_survey, shares);
    if (m_gridFit != GridFit::Misfit)
        return ProjectFileProblem::None;
    m_modelName = std::string(host.modelName(ModelHost::ModelNameSlot));
    return ProjectFileProblem::GridDoesNotFit;
}

ProjectFileProblem ProjectFileLoad::Misfit(const ModelHost& host, const ParameterMisfit& misfit)
{
    m_misfit = misfit;
    m_modelName = std::string(host.modelName(ModelHost::ModelNameSlot));
    return ProjectFileProblem::ParametersDoNotFit;
}

std::string ProjectFileLoad::Message(ProjectFileProblem problem) const
{
    RegisterProjectFileStrings();
    char buffer[kMessageBufferSize];
    const char* file = m_path.c_str();
    const char* model = m_modelName.c_str();
    const ParameterMisfit& m = m_misfit;
    switch (problem) {
    case ProjectFileProblem::ParametersDoNotFit:
        // Record 0 stands for the system parameters. Any other number is a layer and goes first
        // into its text: record 2 uses LayerParametersDoNotFit with 2 ahead of the file name.
        return m.record == 0
            ? FormatMessageText(buffer, projectString::SystemParametersDoNotFit,
                                {file, model, m.held, m.heldGroups, m.defined, m.definedGroups})
            : FormatMessageText(buffer, projectString::LayerParametersDoNotFit,
                                {m.record, file, model, m.held, m.heldGroups, m.defined, m.definedGroups});
    case ProjectFileProblem::GridDoesNotFit:
        return FormatMessageText(buffer, projectString::GridDoesNotFit, {file, model});
    default: return ProjectFileMessage(problem, m_path, m_opening, m_context.programVersion);
    }
}

ProjectFileProblem ProjectFileLoad::Load(ProjectParts& parts, const RestoreHooks& hooks,
                                         const ModelDataProgress& progress)
{
    // Renaming comes before the restore, which takes the identifiers from the image.
    m_renamed = RenameReservedIdentifiers(m_image, parts.workspace.reservedSince());
    ModelHost& host = parts.host;
    if (const std::optional<ParameterMisfit> misfit = RestoreProjectImage(parts, m_image, m_path, hooks))
        return Misfit(host, *misfit);
    if (m_reader->modelDataLayout().records.empty())
        return ProjectFileProblem::None;
    // The file has model data but the host has no model after the restore: the data are kept
    // aside, and the grid test, which needs a model, is skipped.
    if (host.model().nRecords == 0)
        return KeepModelPart(host, progress);
    if (const ProjectFileProblem grid = FitGridOf(host); grid != ProjectFileProblem::None)
        return grid;
    return StoreModelData(host, *m_source, m_reader->modelDataOffset(), m_reader->modelDataLayout(), m_survey,
                          m_gridFit, progress);
}

ProjectFileProblem ProjectFileLoad::KeepModelPart(const ModelHost& host, const ModelDataProgress& progress)
{
    // Built while the image still has the parameter block and precision cleared below. It becomes
    // m_keptModel only once its data are read, so a failed read leaves that member and the image
    // as they were.
    auto kept = std::make_unique<KeptModelPart>(m_image, m_path, host);
    const ProjectFileProblem problem =
        ReadModelDataAt(*m_source, m_reader->modelDataOffset(), m_reader->modelDataLayout(), kept->data(), progress);
    if (problem != ProjectFileProblem::None)
        return problem;
    m_keptModel = std::move(kept);
    // The project stands without the model's parameters; its graphs keep
    // their model curves themselves (KeptGraphModelCurves).
    m_image.parameterBlock.clear();
    // The precision has one entry per model record, and the project now has no such records.
    m_image.precision.clear();
    return ProjectFileProblem::None;
}
