#pragma once
// Opening a project file in two passes. The check pass reads the whole file,
// model data included (it passes over the values of their arrays, which any
// bytes make, and checks that the file holds them), and changes nothing, so
// a refused or damaged file leaves the open project as it was. Once the caller has reset the project,
// the load pass takes the image into the parts and the model data into the
// store.
#include <functional>
#include <memory>
#include <string>

#include "core/ModelHost.h"
#include "core/ReservedNames.h"
#include "core/project/KeptModelPart.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectRestore.h"

class ProjectFileLoad {
public:
    // The file at `path` read with the values of a new project.
    ProjectFileLoad(std::string path, ProjectReadContext context);
    ~ProjectFileLoad();

    // Reads and checks the whole file; `openDifferentVersion` answers the
    // question about a file of another version. `progress` hears the model
    // data go by.
    ProjectFileProblem Check(const std::function<bool(const ProjectOpening&)>& openDifferentVersion,
                             const ModelDataProgress& progress = {});
    // After a Check without problem, while the project stands: when the
    // file's model library is the one bound now (found from the program at
    // `programPath` as loading finds it), whether the file's parameters and
    // grid fit the model's definitions. A file of another model meets them
    // only when it is loaded.
    ProjectFileProblem CheckBoundModel(const ModelHost& host, const std::string& programPath);
    // The message about a problem of Check or Load.
    std::string Message(ProjectFileProblem problem) const;
    // After a Check without problem.
    const ProjectImage& image() const { return m_image; }

    // After the project was reset: the image into the parts, then the model
    // data into the store, read again from the file (which may have changed
    // meanwhile, or memory may run out: the problem then). Parameters or a
    // grid that the model, once bound, cannot hold are refused before they
    // are taken, so that every project loaded can be saved. `progress` hears
    // the model data go into the store.
    ProjectFileProblem Load(ProjectParts& parts, const RestoreHooks& hooks, const ModelDataProgress& progress = {});
    // After Load: the built-in names that user objects of an older file bore
    // and that were renamed.
    const std::vector<ReservedName>& renamedReservedNames() const { return m_renamed; }
    // After Load of a file whose model was not bound: its model part, kept
    // to be written back (null otherwise).
    std::shared_ptr<const KeptModelPart> keptModelPart() const { return m_keptModel; }

private:
    // Whether the model data fit the model whose definitions the host holds
    // (once it has the file's records); the problem otherwise.
    ProjectFileProblem FitGridOf(const ModelHost& host);
    ProjectFileProblem Misfit(const ModelHost& host, const ParameterMisfit& misfit);
    // The file's model part and data, read again, kept as read.
    ProjectFileProblem KeepModelPart(const ModelHost& host, const ModelDataProgress& progress);

    std::string m_path;
    ProjectReadContext m_context;
    std::unique_ptr<FileSource> m_source;
    std::unique_ptr<ProjectFileReader> m_reader;
    ProjectOpening m_opening;
    ProjectImage m_image;
    ModelDataSurvey m_survey; // of the model data, as the check pass found them
    GridFit m_gridFit = GridFit::AsStored;
    std::vector<ReservedName> m_renamed;
    std::string m_modelName;  // of the bound model, for a misfit
    ParameterMisfit m_misfit; // after ParametersDoNotFit
    std::shared_ptr<const KeptModelPart> m_keptModel;
};
