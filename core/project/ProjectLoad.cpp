#include "core/project/ProjectLoad.h"

#include "core/FormulaWorkspace.h"
#include "core/ModelHost.h"
#include "core/project/ReservedIdentifiers.h"

ProjectFileLoad::ProjectFileLoad(std::string path, ProjectReadContext context)
    : m_path(std::move(path))
    , m_context(std::move(context))
{
}

ProjectFileLoad::~ProjectFileLoad() = default;

ProjectFileProblem ProjectFileLoad::Check(const std::function<bool(const ProjectOpening&)>& openDifferentVersion,
                                          const ModelDataProgress& progress)
{
    m_source = std::make_unique<FileSource>(m_path);
    if (!m_source->isOpen())
        return ProjectFileProblem::CannotOpen;
    m_reader = std::make_unique<ProjectFileReader>(*m_source, m_context);
    m_opening = m_reader->Open();
    if (m_opening.problem != ProjectFileProblem::None)
        return m_opening.problem;
    if (m_opening.verdict == VersionVerdict::Ask && !openDifferentVersion(m_opening))
        return ProjectFileProblem::NotOpened;
    // The check pass reads the model data without keeping them, noting the
    // sizes of their arrays for the load pass.
    ModelArraySizes sizes;
    const ProjectFileProblem problem = m_reader->ReadBody(m_image, sizes, progress);
    m_arrayBytes = sizes.bytes();
    return problem;
}

std::string ProjectFileLoad::Message(ProjectFileProblem problem) const
{
    return ProjectFileMessage(problem, m_path, m_opening, m_context.programVersion);
}

ProjectFileProblem ProjectFileLoad::Load(ProjectParts& parts, const RestoreHooks& hooks,
                                         const ModelDataProgress& progress)
{
    m_renamed = RenameReservedIdentifiers(m_image, parts.workspace.reservedSince());
    RestoreProjectImage(parts, m_image, m_path, hooks);
    if (m_image.parameterBlock.empty() || parts.host.model().nRecords == 0)
        return ProjectFileProblem::None; // no model: the file's data have no place
    StoreModelDataConsumer consumer(parts.host);
    consumer.PlanBlocks(m_arrayBytes);
    std::lock_guard<platform::RecursiveLock> guard(parts.host.dataLock());
    const ProjectFileProblem problem =
        ReadModelDataAt(*m_source, m_reader->modelDataOffset(), m_reader->modelDataLayout(), consumer, progress);
    parts.host.store().UpdateStoredDataSize(true);
    parts.host.store().WidenDisplayLimits();
    return problem;
}
