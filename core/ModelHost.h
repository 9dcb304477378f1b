#pragma once
// The model host: the model context shared with the plug-in and the data
// lock that guards it, the model data store, the bound plug-in
// (ModelHostPlugin.cpp), its parameter definitions (ModelHostDefinitions.cpp,
// ModelHostParameterNames.cpp), the simulation run on its own thread
// (ModelHostSimulationRun.cpp) and the hooks through which it tells the
// windows. The application object owns one; code that works with the model
// takes this part only. It is large (the model context), so it lives on the
// heap.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blocks/ChangeBlock.h"
#include "blocks/ParameterBlock.h"
#include "core/FixedText.h"
#include "core/ModelDataStore.h"
#include "core/ModelHostHooks.h"
#include "core/SimulationThread.h"
#include "interface/PluginInterface.h"
#include "platform/DynamicLibrary.h"
#include "platform/RecursiveLock.h"

struct ModelLanguageStrings;
struct UserArrays;

// A record whose parameters do not fit what the plug-in defines for them:
// the parameters and groups it holds, and the number of parameters the
// model's fixed parameters and the record's set counts call for in the
// model's groups.
struct ParameterMisfit {
    int record = 0;
    int held = 0;
    int defined = 0;
    int heldGroups = 0;
    int definedGroups = 0;
};

// Functions whose names a change of the parameter editor replaced: (record,
// index in the record) of f(t) and of f(x,t) functions.
struct RenamedFunctions {
    std::vector<std::pair<int, int>> ft;
    std::vector<std::pair<int, int>> fx;
};

class ModelHost {
public:
    // The built-in model arrays of the store lie in `arrays`, after the user
    // arrays.
    explicit ModelHost(UserArrays& arrays);
    // Stops a run and frees the model and its data; no window is told.
    ~ModelHost();
    ModelHost(const ModelHost&) = delete;
    ModelHost& operator=(const ModelHost&) = delete;

    // The places of the model's names in modelName().
    enum NameSlot { ModelNameSlot, LocalizedSlot, AlternativeSlot, SecondSlot, ManualSlot, TitleSlot };

    MODELRECORD& model() { return m_modelContext; }
    const MODELRECORD& model() const { return m_modelContext; }
    // Guards the model data store and the plotted data; the model context
    // carries its address for the plug-in.
    platform::RecursiveLock& dataLock() { return m_dataLock; }
    ModelDataStore& store() { return m_store; }
    const ModelDataStore& store() const { return m_store; }
    // What the host asks of the windows; the UI installs these.
    ModelHostHooks& hooks() { return m_hostHooks; }

    // ---- The plug-in.
    // Loads the library at `path`: 1 when it is bound as a new model or a
    // compatible version of the model in use, 0 when refused (with its
    // message) or when it is the same version of the model in use. Without a
    // model bound, the model whose part the open project keeps
    // (hooks().awaitedModel) is the one in use: its library binds and takes
    // the part (1), any other asks as a different model does.
    int LoadModelLibrary(const std::string& path);
    // The name of the model that the library at `path` holds, as
    // LoadModelLibrary names it in English, read without binding it; empty
    // when it cannot be loaded or names no model.
    static std::string LibraryModelName(const std::string& path);
    // Stops a run and deletes the model data; with resetModel also unbinds
    // the plug-in and frees everything it defined.
    void ResetModel(bool resetModel);
    bool modelBound() const { return m_pluginModule != nullptr; }
    // How many times a model library was bound or the model released: what
    // a project keeps of a model it could not bind stands only while this
    // stays the same. A library of that model counts once it took the kept
    // part (hooks().bindAwaitedModel), so the part is taken while it stands.
    uint64_t modelChanges() const { return m_modelChanges; }
    // Whether "Parameter editor file..." and "Model parameters..." are
    // offered: while the model has a name, so that a fresh program, a closed
    // or new project and a project without a model library grey them alike.
    bool editorCommandsOffered() const { return !modelName(ModelNameSlot).empty(); }
    // The bound plug-in's simulation function, null without one.
    PFN_FUNC simulationFunction() const { return m_pfnFunc; }
    // The path of the bound model's library, empty without one.
    const std::string& modelLibraryPath() const { return m_modelLibraryPath; }
    // The model library last sought and not bound: a load refused, or the
    // library of an opened project not found or not approved. Empty once a
    // library binds or the model is released. "Model function file..."
    // starts there.
    const std::string& unboundModelLibraryPath() const { return m_unboundModelLibraryPath; }
    void NoteUnboundModelLibrary(std::string path) { m_unboundModelLibraryPath = std::move(path); }
    std::string_view modelName(NameSlot slot) const { return FixedTextView(m_modelName[slot]); }
    std::string_view modelDate() const { return FixedTextView(m_modelDate); }
    const int32_t (&modelVersion() const)[4] { return m_modelVersion; }

    // ---- The parameter definitions the plug-in wrote into the context.
    void FreeModelParameters();
    void FreeModelDefinitions();
    void ClearModelFunctionData();
    void ClearModelDefinition();
    // Names the parameters of every record from the definitions.
    void BuildModelFunctionName();

    // ---- The parameter editor's blocks (ModelHostParameterBlocks.cpp), under
    // the data lock.
    // The parameters of every record: the full form for the editor (with the
    // user interface language and every definition), the short form for the
    // project file.
    std::vector<uint8_t> BuildParameterBlock(editor::BlockForm form);
    // The first record of a project file's parameter block (short form)
    // whose parameters the bound plug-in's definitions do not lay out as the
    // full block for the editor lays them out: the block is taken only when
    // none is found.
    std::optional<ParameterMisfit> FindParameterMisfit(const editor::ParameterBlock& file) const;
    // What the editor's change blocks are read against: the records as they are.
    editor::ReceiverShape ParameterChangeShape() const;
    // Writes the keyed items into the records and sets the restart request
    // (0 for code 0, else -5 - code).
    void ApplyKeyedParameterChanges(const editor::ChangeBlock& block, RenamedFunctions& renamed);
    // Reads every record anew from a full change block and asks the plug-in
    // for its definitions of them; for a positive code the function names and
    // concentration lists are new as well.
    void ApplyFullParameterChanges(const editor::ChangeBlock& block);
    // A name typed for output function `index` of record `record` (an f(t)
    // function, else an f(x,t) function) replaces the model's, under the
    // data lock. False for a function the record does not have.
    bool RenameOutputFunction(bool timeFunction, int record, int index, const std::string& name);

    // ---- Run control.
    void StartStopSimulation(bool unattended, bool quiet);
    void StopSimulation(bool refreshUi, bool redraw);
    // "Delete all model data" (command 32807) and its worker.
    void OnDeleteAllModelData() { DeleteModelData(false, true); }
    void DeleteModelData(bool quiet, bool resetComputeTime);
    // For the progress timer: the run's FUNC has returned; and taking the
    // ended run over (waits only for a thread that has ended).
    bool SimulationThreadEnded() const;
    void FinishEndedSimulation();
    // For callers that run the model to its end (fitting, command-line
    // drivers): waits, without the data lock, until FUNC returns by itself.
    void WaitForSimulation();
    // Hands the model a new merged list of additional times (under the
    // data lock, since a run reads it).
    void SetAdditionalTimeList(std::vector<double> times);
    // Under the data lock: the time range of the stored data, or of the
    // limits.
    void GetModelTimeRange(double& low, double& high, bool withLimits);

    bool simulationRunning() const { return m_simulationRunning != 0; }
    // A thread was started and not yet taken over.
    bool simulationThreadExists() const { return m_simulationThread.Exists(); }
    // FUNC's exit code of the last run.
    int32_t simulationExitCode() const { return m_simulationExitCode; }
    // A fit runs (it restarts runs itself and keeps the windows quiet).
    bool fitRunning() const { return m_fitRunning != 0; }
    void setFitRunning(bool running) { m_fitRunning = running ? 1 : 0; }
    // An import fills the store from files: until it ends, the store holds
    // part of what the files give.
    bool importRunning() const { return m_importRunning; }
    void setImportRunning(bool running) { m_importRunning = running; }
    // The parameters were edited for this model (the parameter editor was
    // started), so a run does not ask whether to use the defaults.
    bool editorCalled() const { return m_editorCalled != 0; }
    void setEditorCalled(bool called) { m_editorCalled = called ? 1 : 0; }
    // The parameter editor starts for this model: a run uses its parameters
    // without asking about the defaults.
    void EditorStarted()
    {
        m_editorCalled = 1;
        m_askDefaults = 0;
    }
    // Whether a run still asks before using the model's default parameters.
    bool askDefaults() const { return m_askDefaults != 0; }
    void setAskDefaults(bool ask) { m_askDefaults = ask ? 1 : 0; }
    // The time-limit options block kept with the project; word 0: keep the
    // data of the first time value when model data are deleted.
    std::array<int32_t, 42>& timingOptions() { return m_timingOptions; }

private:
    static void FreeAuxiliaryNames(LAYERRECORD& record);
    // LoadModelLibrary without noting the library when it does not bind.
    int BindModelLibrary(const std::string& path);
    // ResetModel; with forgetEditor the parameter editor's program goes too,
    // with forgetCurves the graphs' curves of the model's functions.
    void ResetModel(bool resetModel, bool forgetEditor, bool forgetCurves);
    void InitialiseModelContext();
    void ReleasePlugin();
    void TakeOverEndedRun(bool refreshUi, bool redraw);

    MODELRECORD m_modelContext{};
    platform::RecursiveLock m_dataLock;
    ModelHostHooks m_hostHooks;
    ModelDataStore m_store;

    // The bound plug-in.
    std::unique_ptr<platform::DynamicLibrary> m_pluginModule;
    // The bound model's texts in the user interface language, which hStrings
    // points into; null when the plug-in's own English is used.
    std::shared_ptr<ModelLanguageStrings> m_modelLanguage;
    PFN_FUNC m_pfnFunc = nullptr;
    PFN_CONSTANTS m_pfnConstants = nullptr;
    int32_t m_modelVersion[4] = {};
    FixedText<1000> m_modelName[6] = {};
    FixedText<100> m_modelDate = {};
    std::string m_modelLibraryPath;
    std::string m_unboundModelLibraryPath;
    uint64_t m_modelChanges = 0;
    bool m_importRunning = false;

    // The parameter editor was started for this model.
    int32_t m_editorCalled = 0;

    // The run.
    SimulationThread m_simulationThread;
    int32_t m_simulationRunning = 0;
    int32_t m_fitRunning = 0;
    int32_t m_simulationExitCode = 0;
    int32_t m_askDefaults = 1;
    std::array<int32_t, 42> m_timingOptions = {};
    std::vector<double> m_additionalTimeList; // what services.extraTimes points into
    // Time range and coordinates that a model reset puts back.
    double m_builtInInitialTime = 0.0;
    double m_builtInFinalTime = 1.0;
    double m_builtInCoord1 = 0.0;
    double m_builtInCoord2 = 1.0;
};
