#pragma once
// Takes a project image that a reader made into the live project: settings,
// formula workspace, model with its parameters and the state of the run. The
// windows (graphs, information window) are the caller's. The project must
// have been reset before (ResetProjectWorkspace and the model's reset).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ModelHost.h"
#include "core/project/ModelDataStream.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectImage.h"
#include "core/project/ProjectParts.h"

class FormulaProject;
namespace formula {
class FormulaContext;
}

// Empties the project's lists of the formula workspace and gives the project
// settings the program defaults again.
void ResetProjectWorkspace(FormulaWorkspace& workspace, AppSettings& settings);

struct RestoreHooks {
    // Shows a message of the loader (model or editor not found).
    std::function<void(const std::string& text)> message;
    // Whether the libraries at these canonical paths, which lie outside the
    // program's folder, may be loaded; null or false: they are not.
    std::function<bool(const std::vector<std::string>& paths)> approveLibraries;
    // Compiles the subroutines once they stand; null: not compiled.
    formula::FormulaContext* formulas = nullptr;
};

// The parameter block of `image` taken over by the bound model as the
// editor's full changes would be, and the precision of its model data; the
// misfit, with nothing taken, when the parameters do not fit the model's
// definitions.
std::optional<ParameterMisfit> TakeModelParameters(ModelHost& host, const ProjectImage& image);
// The state of the run that `image` holds: time limits, the model's state
// words and the plug-in's continuation state.
void RestoreRunState(ModelHost& host, const ProjectImage& image);

// Takes every section that a part of the program holds from `image`, read
// from the project file `projectPath`. The model library named in the file is
// loaded (after the approval hook agreed when it is outside the program's
// folder) and takes the file's parameters. When they do not fit the model's
// definitions, restoring stops there with the misfit, for the caller to
// refuse the file.
std::optional<ParameterMisfit> RestoreProjectImage(ProjectParts& parts, const ProjectImage& image,
                                                   const std::string& projectPath, const RestoreHooks& hooks);

// What the check pass notes of a file's model data as it passes over them:
// the sizes and offsets of their arrays in file order, for the blocks of the
// load pass and its reads, and, where record 0 keeps x nodes of its own
// beside one layer, whether they are layer 1's at every stored time (each
// the same in the lower precision of the two).
class ModelDataSurvey : public ModelDataConsumer {
public:
    void BeginModelData(const ModelDataLayout& layout, int32_t timeCount) override;
    void* ArrayBuffer(const ModelArray& array) override;
    void PointEnd(int32_t flag, double computeTime) override;

    const std::vector<uint64_t>& bytes() const { return m_bytes; }
    const std::vector<uint64_t>& offsets() const { return m_offsets; }
    int32_t timeCount() const { return m_timeCount; }
    bool systemNodesAreLayers() const { return m_systemNodesAreLayers; }

private:
    ModelDataLayout m_layout;
    int32_t m_timeCount = 0;
    bool m_compareNodes = false;
    bool m_systemNodesAreLayers = false;
    std::vector<uint8_t> m_nodes[2]; // of record 0 and layer 1 at the time being read
    int32_t m_nodeCounts[2] = {0, 0};
    std::vector<uint64_t> m_bytes;
    std::vector<uint64_t> m_offsets;
};

// How the model data of a file fit a model that shares layer 1's grid with
// record 0 or keeps record 0's grid apart (ModelDataStore::SharesGrid).
enum class GridFit {
    AsStored,        // the file lays the grid out as the model does
    DropSystemNodes, // the model shares; record 0's own nodes are layer 1's and are not kept
    Misfit,          // record 0's profiles would lack their nodes, or stand on other ones
};
GridFit FitGrid(const ModelDataLayout& layout, const ModelDataSurvey& survey, bool modelShares);

// Reads the model data at `offset` of `source`, laid out as `layout`, into
// the store of `host` (empty until then), under the data lock: in the blocks
// `survey` noted, record 0's own nodes passed over as `fit` says. The arrays
// are read first, on several threads, from where the survey found them;
// then the data are read in order, passing over each array found there
// again, so that a file changed since the survey is read as before.
// `progress` hears the arrays read, then each stored time, as one pass.
ProjectFileProblem StoreModelData(ModelHost& host, ByteSource& source, uint64_t offset, const ModelDataLayout& layout,
                                  const ModelDataSurvey& survey, GridFit fit, const ModelDataProgress& progress = {});

// Appends the model data a reader streams into the model data store, in the
// blocks the store keeps (the host's allocators); an array of no values keeps
// its place too. Stops when memory runs out.
class StoreModelDataConsumer : public ModelDataConsumer {
public:
    // `dropSystemNodes`: record 0's own x nodes are passed over (GridFit).
    StoreModelDataConsumer(ModelHost& host, bool dropSystemNodes);
    ~StoreModelDataConsumer() override;
    StoreModelDataConsumer(const StoreModelDataConsumer&) = delete;
    StoreModelDataConsumer& operator=(const StoreModelDataConsumer&) = delete;

    // Makes the blocks of the arrays to come, of these sizes in this order,
    // in one run of memory (HostAllocBlocks), so that reading fills fresh
    // memory a huge page at a time. An array of another size gets a block of
    // its own; blocks left over are released with the consumer.
    void PlanBlocks(std::span<const uint64_t> bytes);
    // Reads the planned blocks' values from `source` at `offsets` (one per
    // block) on several threads at once; an array that comes at its block's
    // offset then holds its values already (HoldsValues). When a read fails
    // every block is left to the reading in order, which meets the failure
    // itself. False when `progress` stopped the reads.
    bool ReadPlannedBlocks(ByteSource& source, std::span<const uint64_t> offsets, const ProjectProgress& progress);

    void BeginModelData(const ModelDataLayout& layout, int32_t timeCount) override;
    void TimeValues(std::span<const double> values) override;
    void* ArrayBuffer(const ModelArray& array) override;
    bool HoldsValues(const ModelArray& array, const void* buffer) const override;
    void ArrayFilled(const ModelArray& array, void* buffer) override;
    void PointEnd(int32_t flag, double computeTime) override;
    bool Stopped() const override { return m_stopped; }

private:
    ModelHost& m_host;
    const bool m_dropSystemNodes;
    ModelDataLayout m_layout;
    bool m_stopped = false;
    std::vector<void*> m_planned;
    std::vector<uint64_t> m_plannedBytes;
    std::vector<uint64_t> m_readOffsets; // of the planned blocks read ahead; empty: none were
    size_t m_nextPlanned = 0;
};
