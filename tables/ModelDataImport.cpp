/*
 * Replaces the project's model data by the contents of text files. Run checks the delimiters, has
 * ChooseFiles ask for every path, lets ResetStore clear the way, then drives a ModelDataReaders
 * through ReadFiles and settles the model in Finish. When the current model's data are replaced,
 * the old data and function names wait in m_setAside and m_keptNames, and Finish puts them back
 * after a failure. Once ResetStore has agreed, the steps after the reading run whether it
 * succeeded or not, because Finish also ends the import-running state.
 */
#include "tables/ModelDataImport.h"

#include "core/AppSettings.h"
#include "core/HostArrays.h"
#include "core/HostCallbacks.h"
#include "core/ModelHost.h"
#include "core/StoreCounts.h"
#include "graph/FreeCurveImport.h"
#include "platform/MessageBox.h"
#include "tables/ModelDataReaders.h"
#include "tables/ModelDataStrings.h"
#include "tables/ModelDataText.h"

#include <algorithm>
#include <filesystem>

namespace modeldata {

namespace {

// Calling an empty std::function throws, so the test is what makes a hook optional. Results are
// dropped here; hooks that answer a question are therefore tested and called directly.
template <typename Hook, typename... Args> void Call(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// The settings are copied, changed and written back; without the SetSettings call the new title
// would stay in the local copy. A title that no file gave leaves the project's title alone.
void SetAxisTitle(AppSettings& settings, size_t axis, const std::optional<std::string>& title)
{
    if (!title)
        return;
    DefaultSettings project = settings.Settings(SettingCopy::Project);
    SetFixedText(project.axisTitles[axis], *title);
    settings.SetSettings(SettingCopy::Project, project);
}

// Copies the texts, since the readers release the name blocks they replace. A null pointer is kept
// as nullopt, so that "no name" stays different from an empty name.
std::vector<std::optional<std::string>> NamesOf(char* const* names, int32_t count)
{
    std::vector<std::optional<std::string>> kept;
    for (int32_t i = 0; i < count; ++i)
        kept.push_back(names[i] ? std::optional<std::string>(names[i]) : std::nullopt);
    return kept;
}

// The indices of `kept` whose name `names` no longer holds, as (record, index).
void AddRenamed(std::vector<std::pair<int, int>>& renamed, int record, char* const* names,
                const std::vector<std::optional<std::string>>& kept)
{
    // A name that appeared or vanished counts as changed, two null names do not. The loop goes by
    // the kept count, so `names` must still have that many places.
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::optional<std::string> now = names[i] ? std::optional<std::string>(names[i]) : std::nullopt;
        if (now != kept[i])
            renamed.emplace_back(record, static_cast<int>(i));
    }
}

void RestoreNames(char** names, const std::vector<std::optional<std::string>>& kept)
{
    // Unchanged names keep their blocks; only the others are released or written anew.
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i])
            ReleaseHostBlock(names[i]);
        else if (!names[i] || *kept[i] != names[i])
            SetStoredName(names[i], *kept[i]);
    }
}

} // namespace

// The current model's function names, which the readers replace by the
// files' header names.
struct ModelDataImport::KeptNames {
    // Indexed by record, then by the function's place within that record.
    std::vector<std::vector<std::optional<std::string>>> ft, fx;

    explicit KeptNames(const MODELRECORD& model)
    {
        for (int r = 0; r < RecordCount(model); ++r) {
            const LAYERRECORD& record = model.records[r];
            ft.push_back(NamesOf(record.ftNames, FunctionCount(record.nFt)));
            fx.push_back(NamesOf(record.fxNames, FunctionCount(record.nFx)));
        }
    }
    // The functions whose names in `model` differ from the kept ones.
    RenamedFunctions RenamedIn(const MODELRECORD& model) const
    {
        // The kept indices still fit because the readers define records and function counts for a
        // new model only; for the current one they change just the names.
        RenamedFunctions renamed;
        for (size_t r = 0; r < ft.size(); ++r) {
            const LAYERRECORD& record = model.records[r];
            AddRenamed(renamed.ft, static_cast<int>(r), record.ftNames, ft[r]);
            AddRenamed(renamed.fx, static_cast<int>(r), record.fxNames, fx[r]);
        }
        return renamed;
    }
    void Restore(MODELRECORD& model) const
    {
        for (size_t r = 0; r < ft.size(); ++r) {
            RestoreNames(model.records[r].ftNames, ft[r]);
            RestoreNames(model.records[r].fxNames, fx[r]);
        }
    }
};

ModelDataImport::ModelDataImport(ModelHost& host, AppSettings& settings, ImportHooks hooks, void* owner)
    : m_host(host)
    , m_settings(settings)
    , m_hooks(std::move(hooks))
    , m_owner(owner)
{
}

// Defined here and not in the header, where KeptNames and SetAsideModelData are incomplete and the
// unique_ptr members could not delete them.
ModelDataImport::~ModelDataImport() = default;

ImportOutcome ModelDataImport::Run(const ImportChoices& choices, std::string_view headerDelimiters,
                                   std::string_view valueDelimiters)
{
    // The header delimiters are looked at first, and the first empty field ends the run, so one
    // message appears even when both are empty.
    for (const auto& [text, message] : {std::pair{headerDelimiters, modelDataString::HeaderDelimiterMissing},
                                        std::pair{valueDelimiters, modelDataString::ValueDelimiterMissing}}) {
        if (!text.empty())
            continue;
        platform::MessageBoxRequest request;
        request.owner = m_owner;
        request.text = Message(message);
        request.type = platform::mb::Ok | platform::mb::IconStop;
        platform::showProgramMessageBox(request);
        return ImportOutcome::StayOpen;
    }
    // Stored before the file dialogs, so a Cancel there keeps the new delimiters. ReadFiles takes
    // them back from the settings.
    m_settings.SetDelimiters(AppSettings::TextRoad::ModelData, UnescapeTabs(headerDelimiters),
                             UnescapeTabs(valueDelimiters));
    // The files are chosen before anything changes: a Cancel leaves the
    // project as it is.
    const std::optional<ImportFiles> files = ChooseFiles(choices);
    if (!files || !ResetStore(choices))
        return ImportOutcome::StayOpen;

    MODELRECORD& model = m_host.model();
    // The readers take only a count above 0 as "times are known". Finish raises a -1 that is left
    // over to 0.
    model.services.nTimes = -1; // no time value read yet
    if (!choices.currentModel()) {
        // The files define the records and their functions.
        model.nRecords = 0;
        model.records[0].nFt = -1;
        // Goes over every record slot, not the counted ones, since nRecords has just become 0.
        for (LAYERRECORD& record : model.records) {
            record.nFx = -1;
            record.nPrimary = 0;
            record.nFxFloat = 0;
            record.nFxDouble = 0;
        }
    }
    // The graphs keep away from the store until the files were read.
    m_host.setImportRunning(true);
    // The result is held back and not returned at once: the steps below have to run after a
    // failure too.
    const bool imported = ReadFiles(choices, *files);
    FillNodeCounts();
    Call(m_hooks.recompilePrograms);
    Finish(imported, choices.currentModel());
    Call(m_hooks.projectModified);
    Call(m_hooks.updateSimulationMenuItem);
    return imported ? ImportOutcome::Imported : ImportOutcome::Failed;
}

// Returns false when the user stops at a save question. A hook that is not set counts as consent.
bool ModelDataImport::ResetStore(const ImportChoices& choices)
{
    const bool currentModel = choices.currentModel();
    if (!choices.replacesProjectData()) {
        if (!currentModel)
            Call(m_hooks.initFormulaCurvePoints, 0);
        // The model is released with the project only when the files are to define a new one.
        return !m_hooks.closeProject || m_hooks.closeProject(!currentModel);
    }
    if (m_hooks.askSaveChanges && !m_hooks.askSaveChanges())
        return false;
    if (currentModel) {
        // Simulation and animation stop before the data they work on are taken out of the store.
        m_host.StopSimulation(true, true);
        Call(m_hooks.stopAnimation);
        // Kept until the files were read: a failed import gives them back.
        m_keptNames = std::make_unique<KeptNames>(m_host.model());
        // Set together with m_keptNames: Finish tests only m_setAside before it uses both.
        m_setAside = m_host.store().SetDataAside();
    } else {
        Call(m_hooks.initFormulaCurvePoints, 0);
        m_host.ResetModel(true);
    }
    Call(m_hooks.updateGraphs, -1, 0, 1, 1);
    return true;
}

// A Cancel in either dialog gives up the whole choice, and so does a dialog hook that is not set.
std::optional<ModelDataImport::ImportFiles> ModelDataImport::ChooseFiles(const ImportChoices& choices) const
{
    ImportFiles files;
    if (choices.readsTimeFunctionFile()) {
        const std::optional<std::string> path =
            m_hooks.chooseTimeFunctionFile ? m_hooks.chooseTimeFunctionFile() : std::nullopt;
        if (!path)
            return std::nullopt;
        files.timeFunctionFile = *path;
    }
    if (choices.readsFolder()) {
        // Beside the time-function file; else where the caller's dialogs start.
        const std::string offered = files.timeFunctionFile.empty()
            ? std::string()
            : std::filesystem::path(files.timeFunctionFile).parent_path().string();
        // With "/data/run/ft.txt" as time-function file the browser is offered "/data/run".
        const std::optional<std::string> chosen = m_hooks.chooseFolder ? m_hooks.chooseFolder(offered) : std::nullopt;
        if (!chosen)
            return std::nullopt;
        files.folder = ChosenFolder(*chosen);
    }
    return files;
}

bool ModelDataImport::ReadFiles(const ImportChoices& choices, const ImportFiles& files)
{
    ReaderSettings settings;
    const AppSettings::DelimiterPair& delimiters = m_settings.delimiters(AppSettings::TextRoad::ModelData);
    settings.headerDelimiters = std::string(FixedTextView(delimiters[0]));
    settings.valueDelimiters = std::string(FixedTextView(delimiters[1]));
    settings.doublePrecision = m_host.store().allDouble();
    settings.owner = m_owner;
    // Made anew for each import, so titles and ranges of an earlier one cannot slip in.
    ModelDataReaders readers(m_host, settings, !choices.currentModel());

    Status(Message(modelDataString::ImportingStatus));
    // The time-function file goes first, as its times decide how many profile files each record
    // needs. A file the choices do not read counts as a success.
    bool result = !choices.readsTimeFunctionFile() || readers.ReadTimeFunctionFile(files.timeFunctionFile);
    if (result && choices.readsFolder())
        result = readers.ReadProfileFolder(files.folder, files.timeFunctionFile);
    Status(std::string());
    // Titles change only after a full success; a failed import leaves the project's axis titles as
    // they were.
    if (result) {
        SetAxisTitle(m_settings, 0, readers.titles().time);
        SetAxisTitle(m_settings, 1, readers.titles().coordinate);
    }
    return result;
}

// Every record (record 0 through layer 1 when they share a grid) keeps one
// node count per stored time.
void ModelDataImport::FillNodeCounts()
{
    MODELRECORD& model = m_host.model();
    const int32_t times = std::max(model.services.nTimes, 0);
    for (int r = 0; r < RecordCount(model); ++r) {
        if (r == 0 && m_host.store().gridSharing())
            continue;
        DynArray<int32_t>& counts = model.records[r].nodeCounts;
        // With 5 times and 2 counts present, three zeros are added. The loop also ends when an
        // append fails.
        while (counts.count < times && DynArrayAppend(counts, 0)) { }
    }
}

void ModelDataImport::Finish(bool imported, bool currentModel)
{
    // Cleared before the hooks below, which compute the graphs from the store again.
    m_host.setImportRunning(false);
    HOSTSERVICES& s = m_host.model().services;
    if (!imported && m_setAside) {
        // The current model's data come back as they were, names and all.
        m_host.store().PutDataBack(*m_setAside);
        m_keptNames->Restore(m_host.model());
        // The list is empty because the old names are back, yet the legends are still to be built
        // anew.
        Call(m_hooks.modelFunctionsRenamed, RenamedFunctions{});
        Call(m_hooks.updateGraphs, 0, 1, 1, 1);
        return;
    }
    // Drops the old data after a success; after a failure that reaches this line there are none.
    m_setAside.reset();
    if (!imported) {
        m_host.store().DiscardAllModelData();
        if (!currentModel) {
            m_host.ResetModel(true); // a failed new model leaves no model
            Call(m_hooks.modelFunctionsReplaced);
        }
        Call(m_hooks.updateGraphs, -1, 0, 0, 0);
        return;
    }
    // The model then stands at its last stored time: times 0, 5 and 10 give tMin 0 and tCurrent,
    // tNext and tFinal 10.
    if (s.nTimes > 0 && s.times.data) {
        const double first = s.times.data[0];
        const double last = s.times.data[s.nTimes - 1];
        s.tMin = first;
        s.tCurrent = s.tNext = s.tFinal = last;
        s.tCurrentInc = s.tNextInc = 0.0;
    }
    s.nTimes = std::max(s.nTimes, 0);
    // A new model's counts that no file gave (an import of profiles only
    // has no f(t) functions) are none, as the store and the project file
    // count them.
    MODELRECORD& model = m_host.model();
    for (int r = 0; r < RecordCount(model); ++r) {
        model.records[r].nFt = std::max<int16_t>(model.records[r].nFt, 0);
        model.records[r].nFx = std::max<int16_t>(model.records[r].nFx, 0);
    }
    if (currentModel) {
        Call(m_hooks.modelFunctionsRenamed, m_keptNames ? m_keptNames->RenamedIn(model) : RenamedFunctions{});
        Call(m_hooks.updateGraphs, 0, 1, 1, 1);
    } else {
        Call(m_hooks.modelFunctionsReplaced);
        Call(m_hooks.updateGraphs, -1, 2, 1, 0);
    }
}

void ModelDataImport::Status(const std::string& text) const
{
    Call(m_hooks.showStatus, text);
}

} // namespace modeldata
