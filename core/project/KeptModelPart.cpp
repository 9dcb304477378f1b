/*
 * Holds the model part of a project in memory and gives it back for saving. Model data come in
 * through the consumer calls, time by time, and go out through the const source calls, which
 * answer from the same stored times. The part and the graph curves each remember the host's change
 * count from when they were kept, and are put back only while that count is unchanged and no model
 * is bound.
 */
#include "core/project/KeptModelPart.h"

#include <algorithm>
#include <new>

#include "core/ModelHost.h"
#include "core/project/ProjectPaths.h"

namespace {

// The model part of a project image, named once for keeping and for putting
// back: what the header says of the model and what the model's capture
// writes (ProjectCapture.cpp).
void CopyModelPart(const ProjectImage& from, ProjectImage& to)
{
    // The constructor and PutInto both copy through this list, so a field missing here is neither
    // kept nor put back.
    to.header.modelName = from.header.modelName;
    to.header.modelVersion = from.header.modelVersion;
    to.header.modelLibrary = from.header.modelLibrary;
    // The editor is the model's: without the model it cannot be accepted.
    to.header.parameterEditor = from.header.parameterEditor;
    to.modelState.editorNotAccepted = from.modelState.editorNotAccepted;
    to.modelState.editorCalled = from.modelState.editorCalled;
    to.modelState.askDefaults = from.modelState.askDefaults;
    to.modelState.restartRequest = from.modelState.restartRequest;
    to.modelState.gridSharing = from.modelState.gridSharing;
    to.parameterBlock = from.parameterBlock;
    to.timeLimits = from.timeLimits;
    to.precision = from.precision;
    to.pluginState = from.pluginState;
    // Only these fields of `closing` are the model's; the target keeps its others.
    to.closing.computeTime = from.closing.computeTime;
    to.closing.questionsAllowed = from.closing.questionsAllowed;
    to.closing.timeLimitOptions = from.closing.timeLimitOptions;
}

bool HoldsModelCurves(const GRAPHRECORD& r)
{
    // Analysis and smoothing settings alone do not count as curves, so a record with nothing else
    // is not kept.
    return !r.modelFuncs.empty() || !r.modelFormats.empty() || !r.xtCurves.empty();
}

} // namespace

void KeptModelData::BeginModelData(const ModelDataLayout& layout, int32_t timeCount)
{
    m_layout = layout;
    // A new reading replaces the times of an earlier one.
    m_times.clear();
    try {
        m_times.reserve(static_cast<size_t>(timeCount));
    } catch (const std::bad_alloc&) {
        m_stopped = true;
    }
}

void KeptModelData::TimeValues(std::span<const double> values)
{
    try {
        // The new time becomes the last one, which ArrayBuffer and PointEnd go on to fill.
        StoredTime& time = m_times.emplace_back();
        time.values.assign(values.begin(), values.end());
        time.nodeCounts.assign(m_layout.records.size(), 0);
        time.arrays.resize(m_layout.records.size());
        // Slot 0 is for the nodes and the profiles follow: with an fxCount of 3 a record gets 4
        // slots, and profile 2 lies in slot 3.
        for (size_t r = 0; r < m_layout.records.size(); ++r)
            time.arrays[r].resize(1 + static_cast<size_t>(m_layout.records[r].fxCount));
    } catch (const std::bad_alloc&) {
        // The time may be left half built here; the stop flag keeps ArrayBuffer from indexing into
        // its missing tables.
        m_stopped = true;
    }
}

// Returns room for exactly the array's bytes in the latest time, for the caller to fill. Record
// and function are not checked here, so they must fit the layout given to BeginModelData.
void* KeptModelData::ArrayBuffer(const ModelArray& array)
{
    if (m_stopped || m_times.empty())
        return nullptr;
    StoredTime& time = m_times.back();
    const size_t record = static_cast<size_t>(array.record);
    // The node array alone sets the record's node count; function -1 then lands in slot 0.
    if (array.function < 0)
        time.nodeCounts[record] = array.count;
    std::vector<uint8_t>& bytes = time.arrays[record][static_cast<size_t>(array.function + 1)];
    try {
        bytes.resize(static_cast<size_t>(array.Bytes()));
    } catch (const std::bad_alloc&) {
        m_stopped = true;
        return nullptr;
    }
    return bytes.data();
}

void KeptModelData::PointEnd(int32_t flag, double computeTime)
{
    if (m_stopped || m_times.empty())
        return;
    m_times.back().flag = flag;
    m_times.back().computeTime = computeTime;
}

ModelDataLayout KeptModelData::Layout() const
{
    // These parts are switched on whatever the file read had, as PointFlag and ComputeTime can
    // answer for each stored time, with zeros where none was set.
    ModelDataLayout layout = m_layout;
    layout.recordOneFirst = true;
    layout.pointFlags = true;
    layout.computeTimes = true;
    return layout;
}

const KeptModelData::StoredTime* KeptModelData::At(int32_t time) const
{
    // With 5 times, 0 to 4 are found, while -1 and 5 give null.
    return time >= 0 && time < TimeCount() ? &m_times[static_cast<size_t>(time)] : nullptr;
}

bool KeptModelData::TimeValues(int32_t time, std::span<double> values) const
{
    const StoredTime* stored = At(time);
    // The sizes must agree exactly; otherwise `values` stays untouched.
    if (!stored || stored->values.size() != values.size())
        return false;
    std::copy(stored->values.begin(), stored->values.end(), values.begin());
    return true;
}

int32_t KeptModelData::NodeCount(int32_t time, int32_t record) const
{
    const StoredTime* stored = At(time);
    if (!stored || record < 0 || static_cast<size_t>(record) >= stored->nodeCounts.size())
        return -1;
    return stored->nodeCounts[static_cast<size_t>(record)];
}

const void* KeptModelData::ArrayData(const ModelArray& array) const
{
    const StoredTime* stored = At(array.time);
    if (!stored || array.record < 0 || static_cast<size_t>(array.record) >= stored->arrays.size())
        return nullptr;
    const auto& arrays = stored->arrays[static_cast<size_t>(array.record)];
    // A function below -1 turns into a huge index and fails the range test below.
    const size_t index = static_cast<size_t>(array.function + 1);
    // The stored size must match what is asked for, so a caller never reads past the array or gets
    // one that was left unfilled.
    if (index >= arrays.size() || arrays[index].size() != array.Bytes())
        return nullptr;
    return arrays[index].data();
}

int32_t KeptModelData::PointFlag(int32_t time) const
{
    const StoredTime* stored = At(time);
    return stored ? stored->flag : 0;
}

double KeptModelData::ComputeTime(int32_t time) const
{
    const StoredTime* stored = At(time);
    return stored ? stored->computeTime : 0.0;
}

KeptModelPart::KeptModelPart(const ProjectImage& image, std::string projectPath, const ModelHost& host)
    : m_projectPath(std::move(projectPath))
    , m_changes(host.modelChanges())
{
    // The rest of m_image keeps its defaults and must not be read as the project's.
    CopyModelPart(image, m_image);
}

AwaitedModel KeptModelPart::awaitedModel() const
{
    AwaitedModel model;
    model.name = m_image.header.modelName;
    model.dataVersion = m_image.header.modelVersion;
    // Plug-in state counts as data even when no times were stored.
    model.holdsData = m_data.TimeCount() > 0 || !m_image.pluginState.empty();
    return model;
}

bool KeptModelPart::Stands(const ModelHost& host) const
{
    // Both tests are needed: a library can already be bound while the change count is still the
    // old one.
    return !host.modelBound() && host.modelChanges() == m_changes;
}

void KeptModelPart::PutInto(ProjectImage& image, const std::string& programPath, const std::string& projectPath) const
{
    CopyModelPart(m_image, image);
    // In the same folder the stored paths just copied remain right as they are.
    if (FolderOf(projectPath) == FolderOf(m_projectPath))
        return;
    // A path without an absolute form cannot be made anew and stays as copied.
    for (StoredPath ProjectHeader::*path : {&ProjectHeader::modelLibrary, &ProjectHeader::parameterEditor})
        if (const StoredPath& stored = m_image.header.*path; !stored.absolute.empty())
            image.header.*path = StorePath(stored.absolute, programPath, projectPath);
}

const ModelDataSource& ModelPartToSave(const KeptModelPart* kept, const ModelHost& host, const std::string& programPath,
                                       const std::string& projectPath, ProjectImage& image,
                                       const ModelDataSource& store)
{
    // `image` is changed only when the kept part stands. The result refers to the data of `kept`
    // or to `store`, so that object must outlive the writing.
    if (!kept || !kept->Stands(host))
        return store;
    kept->PutInto(image, programPath, projectPath);
    return kept->data();
}

void KeptGraphModelCurves::Keep(const GRAPHRECORD& record, const ModelHost& host)
{
    // Earlier curves go first, so a record without curves, or a bound model, leaves nothing kept.
    m_curves.reset();
    if (host.modelBound() || !HoldsModelCurves(record))
        return;
    m_curves = std::make_unique<GraphModelCurves>(GraphModelCurves{
        record.modelFuncs, record.modelFormats, record.modelAnalysis, record.modelSmoothing, record.xtCurves});
    m_changes = host.modelChanges();
}

void KeptGraphModelCurves::PutInto(GRAPHRECORD& record, const ModelHost& host) const
{
    if (!m_curves || host.modelBound() || host.modelChanges() != m_changes)
        return;
    // The curves are copied, not moved, so the project can be saved again and again.
    record.modelFuncs = m_curves->modelFuncs;
    record.modelFormats = m_curves->modelFormats;
    record.modelAnalysis = m_curves->modelAnalysis;
    record.modelSmoothing = m_curves->modelSmoothing;
    record.xtCurves = m_curves->xtCurves;
}

std::optional<GraphModelCurves> KeptGraphModelCurves::Take(const ModelHost& host)
{
    // Unlike in PutInto, a bound model is no obstacle; only the change count decides.
    if (!m_curves || host.modelChanges() != m_changes)
        return std::nullopt;
    GraphModelCurves curves = std::move(*m_curves);
    // After this a second Take returns nothing and PutInto leaves records alone.
    m_curves.reset();
    return curves;
}
