#include "core/project/ProjectRestore.h"

#include <algorithm>
#include <cstring>

#include "blocks/ChangeBlock.h"
#include "core/AppSettings.h"
#include "core/FormulaWorkspace.h"
#include "core/HostCallbacks.h"
#include "core/LibraryApprovals.h"
#include "core/MessageText.h"
#include "core/ModelHost.h"
#include "core/ParameterEditor.h"
#include "core/ProjectState.h"
#include "core/project/ParallelArrayRead.h"
#include "core/project/ProjectFileStrings.h"
#include "core/project/ProjectLibraries.h"
#include "core/project/ProjectPaths.h"
#include "formula/ArrayRuntime.h"
#include "formula/Compiler.h"
#include "platform/NoCase.h"
#include "platform/RecordIO.h"
#include "platform/SystemInfo.h"

namespace {

// Threads that read a project's arrays side by side: on an 8-processor
// machine four read a large project about twice as fast as one, and more
// gained nothing measurable.
constexpr int kReadThreads = 4;

// The text roads' settings of the file; an empty delimiter set, which no
// dialog lets through, and a count of lines to skip beyond its range keep
// the values the program has.
void RestoreTextExchange(AppSettings& settings, const TextExchangeOptions& options)
{
    size_t line = 0;
    for (AppSettings::TextRoad road : {AppSettings::TextRoad::FreeCurves, AppSettings::TextRoad::ModelData}) {
        const std::string& header = options.delimiters[line++];
        const std::string& values = options.delimiters[line++];
        const AppSettings::DelimiterPair& current = settings.delimiters(road);
        settings.SetDelimiters(road, header.empty() ? FixedTextView(current[0]) : std::string_view(header),
                               values.empty() ? FixedTextView(current[1]) : std::string_view(values));
    }
    FreeCurveImportOptions& import = settings.freeCurveImport();
    if (options.importOptions[0] >= 0 && options.importOptions[0] <= kMaxSkipLines)
        import.skipLines = options.importOptions[0];
    import.reserved = options.importOptions[1];
}

void RestoreSettings(AppSettings& settings, const ProjectImage& image)
{
    DefaultSettings project = settings.Settings(SettingCopy::Project);
    const ProjectDefaultsSection& d = image.defaults;
    project.timeMultiplier = d.timeMultiplier;
    std::copy(d.axis.begin(), d.axis.end(), std::begin(project.axis));
    std::copy(d.fonts.begin(), d.fonts.end(), std::begin(project.fonts));
    project.calcOptions = d.calcOptions;
    project.importOptions = d.programWindows;
    project.infoFontSize = d.infoFontSize;
    project.infoPlacement = d.infoPlacement;
    std::copy(d.curveIdOptions.begin(), d.curveIdOptions.end(), std::begin(project.curveIdOptions));
    SetFixedText(project.axisTitles[0], image.titles.timeAxisTitle);
    SetFixedText(project.axisTitles[1], image.titles.coordinateAxisTitle);
    for (size_t i = 0; i < image.titles.numberFormats.size(); ++i)
        SetFixedText(project.numberFormats[i], image.titles.numberFormats[i]);
    settings.SetSettings(SettingCopy::Project, project);
    RestoreTextExchange(settings, image.textExchange);
}

void RestoreGlobalParameters(GlobalParameters& globals, const std::vector<ParameterImage>& images)
{
    for (const ParameterImage& image : images) {
        globals.parameters.push_back({std::string(FixedTextView(image.name)), image.value, image.expression()});
        globals.values.push_back(image.value);
    }
    globals.count = static_cast<int32_t>(images.size());
}

void RestoreAdditionalTimes(AdditionalTimes& times, const AdditionalTimeSets& sets)
{
    for (const auto& d : sets.xDatasets)
        times.datasets.push_back({d[0], d[1]});
    for (const TimeSetImage& image : sets.timeSets) {
        platform::RecordReader reader(image.data(), image.size());
        SPECPOINTSET set;
        int32_t padding = 0;
        reader.readInt32(set.count);
        reader.readInt32(padding);
        reader.readDouble(set.firstTime);
        reader.readDouble(set.lastTime);
        // A damaged file's set of a billion times, or of no numbers, is
        // left out: building it would hold the program.
        if (IsSoundTimeSet(set))
            times.timeSets.push_back(set);
    }
    times.singleTimes = sets.times;
}

void RestoreSubroutines(Subroutines& subroutines, const std::vector<SubroutineEntry>& entries)
{
    for (const SubroutineEntry& entry : entries) {
        formula::FUNCARGINFO formals;
        formals.count = entry.formalCount;
        formals.signatures = entry.signature;
        formals.description = entry.description;
        formals.formalList = entry.formalList;
        const int k = subroutines.Add(std::string(), entry.code, std::move(formals));
        subroutines.equations[static_cast<size_t>(k)] = EqDataFromRecord(entry.eqData);
    }
    // Each subroutine's editor view as the file holds it, for its next window.
    subroutines.views.clear();
    for (const SubroutineEntry& entry : entries)
        subroutines.views.push_back(entry.view);
}

void RestoreArrays(UserArrays& arrays, const std::vector<UserArrayEntry>& entries)
{
    std::vector<formula::ARRAYDATA> user;
    for (const UserArrayEntry& entry : entries) {
        platform::RecordReader record(entry.record.data(), entry.record.size());
        formula::ARRAYDATA array;
        bool hadStorage = false;
        if (!ReadArrayDataImage(record, array, hadStorage))
            continue; // the reader checked every record; nothing to take
        if (hadStorage && formula::AllocateArrayData(array)) {
            platform::RecordReader elements(entry.elements.data(), entry.elements.size());
            formula::ReadArrayElements(array, elements);
        }
        user.push_back(array);
        arrays.views.push_back(entry.view);
    }
    arrays.arrays.insert(arrays.arrays.begin() + arrays.count, user.begin(), user.end());
    arrays.count += static_cast<int32_t>(user.size());
}

void AddOnce(std::vector<std::string>& list, const std::string& path)
{
    if (std::find(list.begin(), list.end(), path) == list.end())
        list.push_back(path);
}

std::string ShowPathMessage(const RestoreHooks& hooks, uint32_t id, const std::string& path,
                            const std::string& second = {})
{
    RegisterProjectFileStrings();
    char buffer[kMessageBufferSize];
    const std::string text = FormatMessageText(buffer, id, {path.c_str(), second.c_str()});
    if (hooks.message)
        hooks.message(text);
    return text;
}

// What a project names of its model: the library or the parameter editor,
// the test whether a file is of the project's model, and the messages.
struct ModelFileLookup {
    const StoredPath& stored;
    OwnModelTest own;
    uint32_t notFound, standsInMissing, standsInRefused;
};

// The model library or parameter editor to take, and when it stands in for
// the one the project names, the message that says so.
struct ModelFile {
    FoundFile file;
    uint32_t standsInMessage = 0;
    std::string standsInFor;
};

// Where the file is, as FindModelFile finds it; a file not found is told.
std::optional<ModelFile> FindModelFile(const ModelFileLookup& lookup, const std::string& programFolder,
                                       const std::string& projectFolder, const RestoreHooks& hooks)
{
    if (lookup.stored.absolute.empty())
        return std::nullopt;
    bool standsIn = false;
    std::optional<FoundFile> found = FindModelFile(lookup.stored, programFolder, projectFolder, lookup.own, standsIn);
    if (!found) {
        ShowPathMessage(hooks, lookup.notFound, lookup.stored.absolute);
        return std::nullopt;
    }
    if (!standsIn)
        return ModelFile{std::move(*found), 0, {}};
    return ModelFile{std::move(*found), lookup.standsInMissing, lookup.stored.absolute};
}

// `found` when it may load, else the file of its name beside the program
// when that is of the project's model, else nothing.
std::optional<ModelFile> LoadableModelFile(const std::optional<ModelFile>& found, const ModelFileLookup& lookup,
                                           const std::string& programFolder,
                                           const std::function<bool(const std::string&)>& mayLoad)
{
    if (!found || mayLoad(found->file.canonical))
        return found;
    std::optional<FoundFile> beside = OwnFileBesideProgram(lookup.stored, programFolder, lookup.own);
    if (!beside)
        return std::nullopt;
    return ModelFile{std::move(*beside), lookup.standsInRefused, found->file.canonical};
}

// Says which file stands in for the one the project names, if one does.
void TellStandIn(const ModelFile& file, const RestoreHooks& hooks)
{
    if (file.standsInMessage)
        ShowPathMessage(hooks, file.standsInMessage, file.standsInFor, file.file.canonical);
}

// The model library and its parameters; the misfit when the file's do not
// fit the model's definitions.
std::optional<ParameterMisfit> RestoreModel(ProjectParts& parts, const ProjectImage& image, const std::string& library)
{
    if (!parts.host.LoadModelLibrary(library))
        return std::nullopt;
    return TakeModelParameters(parts.host, image);
}

void CompileSubroutines(Subroutines& subroutines, formula::FormulaContext& formulas)
{
    // The second pass resolves calls of subroutines that come later in the list.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < subroutines.Count(); ++k) {
            const size_t index = static_cast<size_t>(k);
            formula::CompileProgram(formulas, subroutines.texts[index], &subroutines.equations[index],
                                    &subroutines.codes[index], nullptr, k, pass == 0 ? 1 : 0);
        }
}

// Value i of a node array of doubles or floats.
double NodeAt(const std::vector<uint8_t>& nodes, bool precise, int32_t i)
{
    if (precise) {
        double value = 0.0;
        std::memcpy(&value, nodes.data() + 8 * static_cast<size_t>(i), 8);
        return value;
    }
    float value = 0.0f;
    std::memcpy(&value, nodes.data() + 4 * static_cast<size_t>(i), 4);
    return value;
}

} // namespace

std::optional<ParameterMisfit> TakeModelParameters(ModelHost& host, const ProjectImage& image)
{
    const std::optional<editor::ParameterBlock> block =
        editor::ReadParameterBlock(image.parameterBlock, editor::BlockForm::Short);
    if (block && !block->records.empty()) {
        if (std::optional<ParameterMisfit> misfit = host.FindParameterMisfit(*block))
            return misfit;
        editor::ChangeBlock change;
        change.code = 1; // the model's structure is that of the file
        change.x0 = image.timeLimits.coord1;
        change.x1 = image.timeLimits.coord2;
        change.records = block->records;
        host.ApplyFullParameterChanges(change);
    }
    MODELRECORD& model = host.model();
    for (LAYERRECORD& record : model.records)
        record.nPrimary = 0;
    ModelPrecision precision{};
    for (size_t r = 0; r < image.precision.size() && r < precision.size(); ++r)
        precision[r] = image.precision[r];
    host.store().ConvertPrecision(precision, nullptr);
    return std::nullopt;
}

void RestoreRunState(ModelHost& host, const ProjectImage& image)
{
    HOSTSERVICES& s = host.model().services;
    const TimeLimitsSection& limits = image.timeLimits;
    s.tCurrent = limits.currentTime;
    s.tCurrentInc = limits.timeIncrement;
    s.tMin = limits.initialTime;
    s.tNext = limits.nextOutputTime;
    s.tNextInc = limits.outputIncrement;
    s.tFinal = limits.finalTime;
    s.coord1 = limits.coord1;
    s.coord2 = limits.coord2;
    s.xMin = limits.displayMin;
    s.xMax = limits.displayMax;
    host.store().setPrecisionOptions(limits.precisionOptions[0] != 0, limits.precisionOptions[1] != 0);
    s.restartRequest = image.modelState.restartRequest;
    host.setEditorCalled(image.modelState.editorCalled != 0);
    host.setAskDefaults(image.modelState.askDefaults != 0);
    // The questions of the model are allowed again whatever the file holds;
    // of the options block only the first word is the project's.
    s.questionsAllowed = 1;
    s.computeTime = image.closing.computeTime;
    host.timingOptions()[0] = image.closing.timeLimitOptions[0];
    s.fitIteration = -1;
    ReleaseContinuationState(s);
    if (!image.pluginState.empty()) {
        s.pState = HostAllocBytes(static_cast<int32_t>(image.pluginState.size()));
        if (s.pState) {
            std::copy(image.pluginState.begin(), image.pluginState.end(), static_cast<uint8_t*>(s.pState));
            s.stateSize = static_cast<int32_t>(image.pluginState.size());
        }
    }
}

void ResetProjectWorkspace(FormulaWorkspace& workspace, AppSettings& settings)
{
    workspace.globalParameters() = {};
    Subroutines& subroutines = workspace.subroutines();
    while (subroutines.Count() > 0)
        subroutines.Remove(subroutines.Count() - 1);
    workspace.dllFunctions() = {};
    UserArrays& arrays = workspace.userArrays();
    arrays.FreeData();
    arrays.arrays.erase(arrays.arrays.begin(), arrays.arrays.begin() + arrays.count);
    arrays.views.clear();
    arrays.count = 0;
    workspace.additionalTimes() = {};
    settings.ApplyProgramDefaultsToProject();
}

std::optional<ParameterMisfit> RestoreProjectImage(ProjectParts& parts, const ProjectImage& image,
                                                   const std::string& projectPath, const RestoreHooks& hooks)
{
    RestoreSettings(parts.settings, image);
    FormulaWorkspace& workspace = parts.workspace;
    RestoreGlobalParameters(workspace.globalParameters(), image.globalParameters);
    RestoreAdditionalTimes(workspace.additionalTimes(), image.additionalTimes);
    RestoreSubroutines(workspace.subroutines(), image.subroutines);
    RestoreArrays(workspace.userArrays(), image.arrays);
    parts.host.store().RefreshModelArrayRows();

    const std::string programFolder = FolderOf(parts.programPath);
    const std::string projectFolder = FolderOf(projectPath);
    // A model library or editor of the project's model beside the program
    // stands in for the project's own where that is missing or refused.
    const std::string& modelName = image.header.modelName;
    const ModelFileLookup modelLookup{
        image.header.modelLibrary,
        [&](const std::string& canonical) {
            return platform::EqualNoCase(ModelHost::LibraryModelName(canonical), modelName);
        },
        projectString::ModelNotFound, projectString::ModelStandsInMissing, projectString::ModelStandsInRefused};
    const ModelFileLookup editorLookup{
        image.header.parameterEditor,
        [&](const std::string& canonical) {
            return platform::EqualNoCase(ParameterEditor::EditorModelName(canonical), modelName);
        },
        projectString::EditorNotFound, projectString::EditorStandsInMissing, projectString::EditorStandsInRefused};
    const std::optional<ModelFile> modelFound = FindModelFile(modelLookup, programFolder, projectFolder, hooks);
    const std::optional<ModelFile> editorFound = FindModelFile(editorLookup, programFolder, projectFolder, hooks);
    const std::vector<std::optional<FoundFile>> userLibraries =
        FindDeclaredLibraries(image.libraries, programFolder, projectFolder);
    std::vector<std::string> missing;
    for (size_t i = 0; i < userLibraries.size(); ++i)
        if (!userLibraries[i] && !image.libraries[i].library.absolute.empty())
            AddOnce(missing, image.libraries[i].library.absolute);
    for (const std::string& path : missing)
        ShowPathMessage(hooks, projectString::LibraryNotFound, path);
    // A library outside the program's folder runs only when the user agrees:
    // one question for all of them.
    std::vector<std::string> outside;
    for (const std::optional<ModelFile>* file : {&modelFound, &editorFound})
        if (*file && !InsideFolder((*file)->file.canonical, programFolder))
            AddOnce(outside, (*file)->file.canonical);
    for (const std::optional<FoundFile>& file : userLibraries)
        if (file && !InsideFolder(file->canonical, programFolder))
            AddOnce(outside, file->canonical);
    const bool approved = outside.empty() || (hooks.approveLibraries && hooks.approveLibraries(outside));
    auto mayLoad = [&](const std::string& canonical) { return approved || InsideFolder(canonical, programFolder); };
    // A project opened without its model says why.
    const std::optional<ModelFile> model = LoadableModelFile(modelFound, modelLookup, programFolder, mayLoad);
    if (modelFound && !model)
        ShowPathMessage(hooks, projectString::ModelNotApproved, modelFound->file.canonical);
    // The model's library not taken is where the user is to look for it.
    if (!model && !image.header.modelLibrary.absolute.empty())
        parts.host.NoteUnboundModelLibrary(modelFound ? modelFound->file.canonical
                                                      : image.header.modelLibrary.absolute);
    RestoreDllFunctions(workspace.dllFunctions(), image.libraries, userLibraries, mayLoad);
    if (model) {
        TellStandIn(*model, hooks);
        if (std::optional<ParameterMisfit> misfit = RestoreModel(parts, image, model->file.canonical))
            return misfit;
    } else if (image.header.modelLibrary.absolute.empty()) {
        // A model that imported data defined has no library: the file's
        // parameter block holds its records and function names, and its
        // data are stored as a library's would be. Whether record 0 takes
        // layer 1's grid is the file's word, which the import's files decided:
        // no library is there to say it.
        if (!editor::IsShortBlockWithoutRecords(image.parameterBlock) && !image.parameterBlock.empty())
            parts.host.model().services.gridSharingSupported = image.modelState.gridSharing;
        if (std::optional<ParameterMisfit> misfit = TakeModelParameters(parts.host, image))
            return misfit;
    }
    // The editor is the model's: without the model bound it is not taken
    // (the project keeps its path for the model).
    const std::optional<ModelFile> editorProgram = LoadableModelFile(editorFound, editorLookup, programFolder, mayLoad);
    if (editorProgram && parts.host.modelBound()) {
        TellStandIn(*editorProgram, hooks);
        parts.editor.setRejected(parts.editor.SetParameterEditor(editorProgram->file.canonical) != 0);
    } else {
        parts.editor.setRejected(!image.header.parameterEditor.absolute.empty() ||
                                 image.modelState.editorNotAccepted != 0);
    }
    RestoreRunState(parts.host, image);
    parts.host.SetAdditionalTimeList({});
    if (hooks.formulas)
        CompileSubroutines(workspace.subroutines(), *hooks.formulas);
    return std::nullopt;
}

void ModelDataSurvey::BeginModelData(const ModelDataLayout& layout, int32_t timeCount)
{
    m_layout = layout;
    m_timeCount = timeCount;
    m_compareNodes = layout.records.size() == 2 && layout.records[0].fxCount > 0 && layout.OwnsNodes(0);
    m_systemNodesAreLayers = m_compareNodes;
}

void* ModelDataSurvey::ArrayBuffer(const ModelArray& array)
{
    // Every array gets a block when the data are loaded, one of no values too.
    m_bytes.push_back(array.Bytes());
    m_offsets.push_back(array.offset);
    if (!m_compareNodes || array.function >= 0 || array.record > 1)
        return nullptr;
    std::vector<uint8_t>& nodes = m_nodes[array.record];
    m_nodeCounts[array.record] = array.count;
    nodes.resize(static_cast<size_t>(array.Bytes()));
    return nodes.data();
}

void ModelDataSurvey::PointEnd(int32_t, double)
{
    if (!m_systemNodesAreLayers)
        return;
    const bool precise[2] = {m_layout.records[0].nodesPrecise, m_layout.records[1].nodesPrecise};
    const bool inFloats = !precise[0] || !precise[1];
    bool same = m_nodeCounts[0] == m_nodeCounts[1];
    for (int32_t i = 0; same && i < m_nodeCounts[0]; ++i) {
        const double system = NodeAt(m_nodes[0], precise[0], i), layer = NodeAt(m_nodes[1], precise[1], i);
        same = inFloats ? static_cast<float>(system) == static_cast<float>(layer) : system == layer;
    }
    m_systemNodesAreLayers = same;
}

GridFit FitGrid(const ModelDataLayout& layout, const ModelDataSurvey& survey, bool modelShares)
{
    const bool systemProfiles = survey.timeCount() > 0 && !layout.records.empty() && layout.records[0].fxCount > 0;
    if (!systemProfiles || modelShares != layout.OwnsNodes(0))
        return GridFit::AsStored;
    return modelShares && survey.systemNodesAreLayers() ? GridFit::DropSystemNodes : GridFit::Misfit;
}

ProjectFileProblem StoreModelData(ModelHost& host, ByteSource& source, uint64_t offset, const ModelDataLayout& layout,
                                  const ModelDataSurvey& survey, GridFit fit, const ModelDataProgress& progress)
{
    // The arrays read side by side take most of the pass, the reading in
    // order after them the last tenth.
    const ModelDataProgress arraysRead =
        !progress ? ModelDataProgress() : [&](int64_t done, int64_t total) { return progress(done * 9, total * 10); };
    const ModelDataProgress timesRead = !progress ? ModelDataProgress() : [&](int64_t done, int64_t total) {
        return progress(total * 9 + done, total * 10);
    };
    StoreModelDataConsumer consumer(host, fit == GridFit::DropSystemNodes);
    consumer.PlanBlocks(survey.bytes());
    std::lock_guard<platform::RecursiveLock> guard(host.dataLock());
    const ProjectFileProblem problem = consumer.ReadPlannedBlocks(source, survey.offsets(), arraysRead)
        ? ReadModelDataAt(source, offset, layout, consumer, timesRead)
        : ProjectFileProblem::Stopped;
    host.store().UpdateStoredDataSize(true);
    host.store().TakeStoredGridRanges();
    return problem;
}

StoreModelDataConsumer::StoreModelDataConsumer(ModelHost& host, bool dropSystemNodes)
    : m_host(host)
    , m_dropSystemNodes(dropSystemNodes)
{
}

StoreModelDataConsumer::~StoreModelDataConsumer()
{
    for (size_t i = m_nextPlanned; i < m_planned.size(); ++i)
        HostFree(&m_planned[i]);
}

void StoreModelDataConsumer::PlanBlocks(std::span<const uint64_t> bytes)
{
    std::vector<void*> blocks(bytes.size());
    if (!HostAllocBlocks(bytes, blocks)) {
        // Blocks of their own may still be had; the reading finds out.
        TakeHostMemoryExhausted();
        return;
    }
    m_planned = std::move(blocks);
    m_plannedBytes.assign(bytes.begin(), bytes.end());
    m_nextPlanned = 0;
}

bool StoreModelDataConsumer::ReadPlannedBlocks(ByteSource& source, std::span<const uint64_t> offsets,
                                               const ProjectProgress& progress)
{
    if (m_planned.empty() || offsets.size() != m_planned.size())
        return true;
    std::vector<ArrayPlace> places(m_planned.size());
    for (size_t i = 0; i < places.size(); ++i)
        places[i] = {offsets[i], m_plannedBytes[i], m_planned[i]};
    const int threads = std::clamp(platform::processorCount(), 1, kReadThreads);
    switch (ReadArraysInParallel(source, places, threads, progress)) {
    case ParallelReadResult::Read: m_readOffsets.assign(offsets.begin(), offsets.end()); return true;
    case ParallelReadResult::Failed: return true;
    case ParallelReadResult::Stopped: return false;
    }
    return true;
}

void StoreModelDataConsumer::BeginModelData(const ModelDataLayout& layout, int32_t /*timeCount*/)
{
    m_layout = layout;
}

void StoreModelDataConsumer::TimeValues(std::span<const double> values)
{
    if (values.empty())
        return;
    ModelDataStore& store = m_host.store();
    MODELRECORD& model = m_host.model();
    store.StoreModelTimeValue(values[0], -1);
    size_t next = 1;
    for (size_t r = 0; r < m_layout.records.size(); ++r)
        for (int32_t j = 0; j < m_layout.records[r].ftCount && next < values.size(); ++j)
            store.StoreTimeFunctionValue(&model.records[r], j, values[next++], -1);
    m_stopped = m_stopped || TakeHostMemoryExhausted();
}

void* StoreModelDataConsumer::ArrayBuffer(const ModelArray& array)
{
    if (m_stopped || array.count < 0)
        return nullptr;
    // Also a block for an array of no values, which holds the time's place
    // in its list.
    if (m_nextPlanned < m_planned.size() && m_plannedBytes[m_nextPlanned] == array.Bytes())
        return m_planned[m_nextPlanned++];
    const uint32_t count = static_cast<uint32_t>(array.count);
    void* block = array.precise ? static_cast<void*>(HostAllocDoubles(count)) : HostAllocFloats(count);
    if (!block)
        m_stopped = true;
    return block;
}

bool StoreModelDataConsumer::HoldsValues(const ModelArray& array, const void* buffer) const
{
    // ArrayBuffer handed out the planned block before the next one.
    const size_t block = m_nextPlanned - 1;
    return m_nextPlanned > 0 && block < m_readOffsets.size() && buffer == m_planned[block] &&
        m_readOffsets[block] == array.offset;
}

void StoreModelDataConsumer::ArrayFilled(const ModelArray& array, void* buffer)
{
    if (!buffer)
        return;
    if (m_dropSystemNodes && array.record == 0 && array.function < 0) {
        ReleaseHostBlock(buffer); // record 0 takes layer 1's nodes
        return;
    }
    ModelDataStore& store = m_host.store();
    float* single = array.precise ? nullptr : static_cast<float*>(buffer);
    double* precise = array.precise ? static_cast<double*>(buffer) : nullptr;
    if (array.function < 0) {
        store.AppendNodeCount(&m_host.model().records[array.record], array.count);
        store.AppendNodeArray(array.record, single, precise);
    } else {
        store.AppendProfile(array.record, array.function, single, precise);
    }
    m_stopped = m_stopped || TakeHostMemoryExhausted();
}

void StoreModelDataConsumer::PointEnd(int32_t flag, double computeTime)
{
    ModelDataStore& store = m_host.store();
    store.AppendPointFlag(flag);
    store.AppendComputeTime(computeTime);
    m_host.model().services.nTimes += 1;
    m_stopped = m_stopped || TakeHostMemoryExhausted();
}
