#pragma once
// The model part of a project opened while its model library was not found
// or not loaded: the model's name, library and state words, its parameter
// block, time limits, precision flags, plug-in state and model data, and
// each graph's model curves. They are kept as the file had them and written
// back unchanged, so that saving such a project loses nothing of its model.
// They stand only until a model library is bound or the model is released
// (ModelHost::modelChanges): a library of that model takes them
// (KeptModelBinding.h), any other replaces them; from then on the project
// saves the model it holds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GraphRecord.h"
#include "core/ModelHostHooks.h"
#include "core/project/ModelDataStream.h"
#include "core/project/ModelShape.h"
#include "core/project/ProjectImage.h"

class ModelHost;

// The model data of a file as read, held in memory for writing back.
class KeptModelData : public ModelDataConsumer, public ModelDataSource {
public:
    void BeginModelData(const ModelDataLayout& layout, int32_t timeCount) override;
    void TimeValues(std::span<const double> values) override;
    void* ArrayBuffer(const ModelArray& array) override;
    void PointEnd(int32_t flag, double computeTime) override;
    bool Stopped() const override { return m_stopped; }

    // The layout as this program writes it.
    ModelDataLayout Layout() const override;
    int32_t TimeCount() const override { return static_cast<int32_t>(m_times.size()); }
    bool TimeValues(int32_t time, std::span<double> values) const override;
    int32_t NodeCount(int32_t time, int32_t record) const override;
    const void* ArrayData(const ModelArray& array) const override;
    int32_t PointFlag(int32_t time) const override;
    double ComputeTime(int32_t time) const override;

private:
    struct StoredTime {
        std::vector<double> values;                            // the time, then the f(t) values
        std::vector<int32_t> nodeCounts;                       // per record
        std::vector<std::vector<std::vector<uint8_t>>> arrays; // per record: nodes, then each f(x,t) profile
        int32_t flag = 0;
        double computeTime = 0.0;
    };
    const StoredTime* At(int32_t time) const;

    ModelDataLayout m_layout;
    std::vector<StoredTime> m_times;
    bool m_stopped = false;
};

class KeptModelPart {
public:
    // The model part of `image`, read from the project file `projectPath`
    // while `host` has no model; its data are read into data() next.
    KeptModelPart(const ProjectImage& image, std::string projectPath, const ModelHost& host);

    KeptModelData& data() { return m_data; }
    const KeptModelData& data() const { return m_data; }
    // The image that holds the model part (only that part is the file's).
    const ProjectImage& image() const { return m_image; }
    // The model the part is kept for.
    AwaitedModel awaitedModel() const;
    // The numbers of functions of the model the part is kept for.
    std::optional<ModelShape> shape() const { return ShapeOfParameterBlock(m_image.parameterBlock); }
    // Whether no model library was bound and no model released since the
    // part was kept.
    bool Stands(const ModelHost& host) const;
    // Puts the model part into `image`, captured for saving to `projectPath`
    // by the program at `programPath`. The stored forms of the model library
    // and the parameter editor stay as read when the project stays in its
    // folder, else they are made anew from their absolute paths.
    void PutInto(ProjectImage& image, const std::string& programPath, const std::string& projectPath) const;

private:
    ProjectImage m_image; // only its model part is used
    std::string m_projectPath;
    uint64_t m_changes;
    KeptModelData m_data;
};

// The model part of a project captured for saving to `projectPath` by the
// program at `programPath`: `kept`'s, while it stands, goes into `image`, and
// its data are the model data to write; else those of `store`.
const ModelDataSource& ModelPartToSave(const KeptModelPart* kept, const ModelHost& host, const std::string& programPath,
                                       const std::string& projectPath, ProjectImage& image,
                                       const ModelDataSource& store);

// The model curves of a graph made from `record` while `host` has no model,
// which the graph cannot show; put back into the graph's record for saving
// while the model stays as it was (no model bound or released since).
class KeptGraphModelCurves {
public:
    void Keep(const GRAPHRECORD& record, const ModelHost& host);
    void PutInto(GRAPHRECORD& record, const ModelHost& host) const;
    // The curves kept, for the library of the project's model while it takes
    // the project's kept part: it is bound and does not count yet. Nothing
    // when none are kept or the model changed since; the curves are not
    // kept any more.
    std::optional<GraphModelCurves> Take(const ModelHost& host);

private:
    std::unique_ptr<GraphModelCurves> m_curves;
    uint64_t m_changes = 0;
};
