#pragma once
// Takes a project image that a reader made into the live project: settings,
// formula workspace, model with its parameters and the state of the run. The
// windows (graphs, information window) are the caller's. The project must
// have been reset before (ResetProjectWorkspace and the model's reset).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/project/ModelDataStream.h"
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

// Takes every section that a part of the program holds from `image`, read
// from the project file `projectPath`. The model library named in the file is
// loaded (after the approval hook agreed when it is outside the program's
// folder) and takes the file's parameters.
void RestoreProjectImage(ProjectParts& parts, const ProjectImage& image, const std::string& projectPath,
                         const RestoreHooks& hooks);

// Appends the model data a reader streams into the model data store, in the
// blocks the store keeps (the host's allocators); an array of no values keeps
// its place too. The store lays out record 0's grid as the bound model does:
// x nodes of record 0 that a file holds while the model shares layer 1's grid
// are dropped when they are layer 1's nodes. Stops when memory runs out or
// when the file's grid cannot be laid out so.
class StoreModelDataConsumer : public ModelDataConsumer {
public:
    explicit StoreModelDataConsumer(ModelHost& host);
    ~StoreModelDataConsumer() override;
    StoreModelDataConsumer(const StoreModelDataConsumer&) = delete;
    StoreModelDataConsumer& operator=(const StoreModelDataConsumer&) = delete;

    // Makes the blocks of the arrays to come, of these sizes in this order,
    // in one run of memory (HostAllocBlocks), so that reading fills fresh
    // memory a huge page at a time. An array of another size gets a block of
    // its own; blocks left over are released with the consumer.
    void PlanBlocks(std::span<const uint64_t> bytes);

    void BeginModelData(const ModelDataLayout& layout, int32_t timeCount) override;
    void TimeValues(std::span<const double> values) override;
    void* ArrayBuffer(const ModelArray& array) override;
    void ArrayFilled(const ModelArray& array, void* buffer) override;
    void PointEnd(int32_t flag, double computeTime) override;
    bool Stopped() const override { return m_stopped; }
    // It stopped because the file's grid of record 0 does not fit the model's.
    bool gridDiffers() const { return m_gridDiffers; }

private:
    ModelHost& m_host;
    ModelDataLayout m_layout;
    bool m_dropSystemNodes = false; // the file's own x nodes of record 0, which the store shares
    ModelArray m_systemNodes;       // held until the time's layer-1 nodes are there
    void* m_systemBuffer = nullptr;
    bool m_gridDiffers = false;
    bool m_stopped = false;
    std::vector<void*> m_planned;
    std::vector<uint64_t> m_plannedBytes;
    size_t m_nextPlanned = 0;
};

// Takes the sizes of the arrays a reader passes over, in their order: the
// check pass over a file plans the blocks of its load pass.
class ModelArraySizes : public ModelDataConsumer {
public:
    void* ArrayBuffer(const ModelArray& array) override;
    const std::vector<uint64_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint64_t> m_bytes;
};
