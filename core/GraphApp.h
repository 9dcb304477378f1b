#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/ArrayData.h"
#include "core/BuildDate.h"
#include "core/DefaultSettings.h"
#include "core/FixedText.h"
#include "core/FormulaData.h"
#include "core/MessageText.h"
#include "core/ModelHostHooks.h"
#include "core/PluginInterface.h"
#include "core/ReservedNames.h"
#include "core/SettingsRecords.h"
#include "core/SimulationThread.h"
#include "formula/Opcodes.h"
#include "platform/DynamicLibrary.h"
#include "platform/RecursiveLock.h"
#include "platform/StringTable.h"

struct ModelLanguageStrings;
class FormulaProject;
namespace formula {
struct CALCCONTEXT;
struct SEQUENCEJOB;
struct FITJOB;
} // namespace formula

// A set of equidistant additional times.
struct SPECPOINTSET {
    int32_t count = 0;
    double firstTime = 0.0;
    double lastTime = 0.0;
};

// The application object of Curvidor: it holds the whole open project and
// every program-wide setting. main() creates exactly one and reaches it, like
// every other part of the program, through theApp(). The constructor gives
// every member its built-in value; it shows nothing and opens no file.
class CGraphApp {
public:
    CGraphApp();
    ~CGraphApp();
    CGraphApp(const CGraphApp&) = delete;
    CGraphApp& operator=(const CGraphApp&) = delete;

    static constexpr int32_t kProgramVersion[4] = {1, 21, 4, 4};
    static constexpr std::string_view m_signature = "Created by Curvidor";
    static constexpr size_t kDialogLayoutCount = 20;
    static constexpr size_t kMaxModelFunctions = 2000;

    // One copy of the settings that the defaults file keeps and that a new
    // project takes from the program defaults, gathered from the members;
    // and replacing one. The built-in copy cannot be replaced.
    DefaultSettings Settings(SettingCopy copy) const;
    void SetSettings(SettingCopy copy, const DefaultSettings& settings);
    // Start-up and every new project: the project takes the program defaults;
    // the view template of new array windows takes its word from the
    // calculation options.
    void ApplyProgramDefaultsToProject();
    // True when the program defaults equal the built-in values, so that no
    // defaults file is needed.
    bool ProgramDefaultsAreBuiltIn() const;

    // The texts of the three message buffers, loaded by identifier and
    // formatted safely (see FormatMessageText).
    const char* LoadMessage(uint32_t id, std::initializer_list<platform::FormatArgument> arguments = {})
    {
        return FormatMessageText(m_messageBuffer, id, arguments);
    }

    // The project as the formula language sees it, with the calculation
    // worker (core/FormulaProject.h).
    FormulaProject& Formulas() { return *m_formulaProject; }
    // Runs the job that m_pCalcRequest and the job records describe (sequence,
    // fitting, the array initialiser of m_pArrayJob, the integral that a
    // negative m_integrationStatus asks for, else a single value) on the
    // calculation worker and returns its result; NaN when it was refused.
    // The data lock is held for the job, a fitting job excepted.
    double RunCalculationAndWait();
    // Ends the calculation worker and waits for it (an abandoned one is left).
    void EndCalculationWorker();

    // Versions and build of the project being read and of the model and editor.
    int32_t m_modelVersion[4] = {};
    int32_t m_editorVersion[4] = {};
    int32_t m_fileVersion[4] = {};
    int32_t m_fileBuildDate = 0;
    int32_t m_requiredVersion[4] = {};
    int32_t m_projectModified = 0;
    int32_t m_startupComplete = 0;
    // Set each time the Break dialog is polled; windows that see it skip their
    // next mouse request. Its address stays valid for the object's life.
    std::unique_ptr<int32_t> m_pBreakShown;
    int32_t m_oldWindows = 0;
    int32_t m_projectClosing = 0;
    int32_t m_refuseGreeting = 0;
    // The data lock: guards the model data store and the plotted data. The
    // model context carries its address for the plug-in.
    platform::RecursiveLock m_dataLock;
    // Delimiter sets of the text import and export: a pair per copy (built-in,
    // program default, project).
    FixedText<100> m_textDelimiters[3][2] = {};
    int32_t m_linkOptions[8] = {};
    // The registered clipboard formats as the MIME types they travel under.
    std::string m_cfCurveFormat;
    std::string m_cfFormulaData;
    std::string m_cfTextLabel;
    std::string m_cfLine;
    std::string m_cfObjectGroup;
    std::string m_cfParameters;
    std::string m_cfSubroutines;
    std::string m_cfDllFunctions;
    std::string m_cfArrays;
    double m_nan = 0.0;
    DatasetFitImage m_fittedDatasetTemplate;
    AnalysisOptionsImage m_analysisTemplate;
    SmoothingOptionsImage m_smoothingTemplate;
    ARRAYDATA m_arrayTemplate;
    ArrayViewImage m_arrayViewTemplate;
    ImportOptionsImage m_importOptions[3]; // project, program default, built-in
    // The calculation job record a caller fills before RunCalculationAndWait.
    std::unique_ptr<formula::CALCCONTEXT> m_pCalcRequest;
    int32_t m_callDepth = 0;
    std::array<SizingLayoutImage, kDialogLayoutCount> m_dialogLayouts;
    // Guards the fitting's stop request only; never held with the data lock.
    std::mutex m_fitStopLock;
    int32_t m_whiteColorIndex = 0;
    int32_t m_calculationRunning = 0;
    FixedText<4> m_languageCode = {};
    FixedText<30> m_numberFormat[3] = {}; // the project's number formats
    const ReservedSinceTables& m_reservedSince;
    Subroutines m_subroutines;
    DllFunctions m_dllFunctions;
    GlobalParameters m_globalParameters;
    // Values of the system variables by slot (slots 0 and 1, T and X, live in
    // each code object).
    std::array<double, formula::kSystemVariableCount> m_systemValues = {};
    struct UserArrays {
        int32_t count = 0;                 // user arrays, kept in front of the built-in ones
        std::vector<ARRAYDATA> arrays;     // user arrays, then the 18 built-in arrays
        std::vector<ArrayViewImage> views; // one per user array
    } m_userArrays;
    // Job records of the calculation worker: the array whose initialiser runs
    // (null: none), the fitting job and the sequence job.
    ARRAYDATA* m_pArrayJob = nullptr;
    std::unique_ptr<formula::FITJOB> m_pFitJob;
    std::unique_ptr<formula::SEQUENCEJOB> m_pSequenceJob;
    int32_t m_refreshProgramsOnRedraw = 1;
    int32_t m_sliderSyncEnabled = 1;
    // Integration job: 0 none, negative to ask for one, after the job the
    // integrator's status (0 also after a refused or cut-off job).
    int32_t m_integrationStatus = 0;
    double m_integrationLower = 0.0;
    double m_integrationUpper = 0.0;
    std::array<int32_t, kElementSizeTableSize> m_elementSizes = {};
    FitStateImage m_fitState;
    // Settings kept in three copies, indexed by SettingCopy unless noted.
    int32_t m_curveIdOptions[3][3] = {}; // [option][copy]
    double m_timeMultiplier[3] = {};
    AxisSettingsImage m_axisDefaults[2][3]; // [AxisGraphKind][copy]
    FixedText<200> m_axisTitles[2][3] = {}; // [time, coordinate][copy]
    FontBlockImage m_graphFonts[2][3];      // [GraphFontKind][copy]
    CalcOptionsImage m_calcOptions[3];
    FixedText<30> m_numberFormatDefaults[3][2] = {}; // [format][built-in, program default]
    int32_t m_writeDefaultsOnExit = 0;
    std::string m_langFilePath;
    std::string m_defaultsFilePath;
    uint16_t m_ftTotal = 0;
    uint16_t m_fxTotal = 0;
    std::string m_infoText;
    int32_t m_infoFontSize[3] = {};  // project, program default, built-in
    int32_t m_infoPlacement[3] = {}; // project, program default, built-in
    int32_t m_buildDate = 0;
    int32_t m_buildRevision = 0;
    BuildDate m_buildDateParts;
    // The compiler's date text the build date comes from; the About box shows
    // it when the date could not be read from it.
    std::string_view m_buildDateText;
    // Additional output times of the project: X datasets of graphs whose X
    // values serve as times, sets of equidistant times, and single times.
    struct AdditionalTimes {
        struct DatasetTimes {
            int32_t graph = 0;
            int32_t dataset = 0;
        };
        std::vector<DatasetTimes> datasets;
        std::vector<SPECPOINTSET> timeSets;
        std::vector<double> singleTimes;
    } m_additionalTimes;
    char m_messageBuffer[kMessageBufferSize] = {};
    char m_messageBuffer2[kMessageBufferSize] = {};
    char m_messageBuffer3[kMessageBufferSize] = {};
    // Texts of the language in force; null while the built-in English is used.
    std::shared_ptr<const platform::StringTable> m_hResources;
    std::string m_languageName;
    std::string m_languageMenuText;
    FixedText<100> m_modelDate = {};
    FixedText<100> m_editorDate = {};
    struct Languages {
        int32_t count = 0;
        std::vector<std::string> codes;
        std::vector<std::string> names;
    } m_languages;
    FixedText<200> m_nameTable[formula::kNameTableSize] = {};
    int32_t m_showProgrammingTools = 0;
    int32_t m_deferCurveUpdates = 0;
    int32_t m_formulaPropagation = 0;
    int32_t m_refillTableOverride = 0;
    FixedText<1000> m_modelName[6] = {};
    std::string m_projectPath;
    std::string m_modelLibraryPath;
    std::string m_editorPath;
    std::string m_projectTitle;
    // Ask before a run whether to use the model's default parameters.
    int32_t m_askDefaults = 1;
    // Time range and coordinates that a model reset puts back.
    double m_builtInInitialTime = 0.0;
    double m_builtInFinalTime = 1.0;
    double m_builtInCoord1 = 0.0;
    double m_builtInCoord2 = 1.0;
    // The model context shared with the plug-in. It is large, so the object
    // itself lives on the heap.
    MODELRECORD m_modelContext{};
    FixedText<4> m_nextLanguage = {};
    int32_t m_rewriteLanguageFile = 0;
    // Model function index tables: record and index within the record of each
    // global f(t) function, then of each global f(x,t) function.
    struct CurveIds {
        int32_t ftRecord[kMaxModelFunctions] = {};
        int32_t ftIndex[kMaxModelFunctions] = {};
        int32_t fxRecord[kMaxModelFunctions] = {};
        int32_t fxIndex[kMaxModelFunctions] = {};
    } m_curveIds;

    // ---- The model host: the data store (ModelDataStore.cpp), the bound
    // plug-in (ModelPlugin.cpp) and the simulation run (SimulationRun.cpp).
    // Record 0 uses record 1's node grid (grid sharing supported, one layer).
    int16_t m_gridSharing = 0;
    // Global number of each record's first f(t) and f(x,t) function.
    std::vector<int32_t> m_firstFt;
    std::vector<int32_t> m_firstFx;
    uint32_t m_storedBytes = 0;  // bytes of stored model data, mirrored into bytesStored
    int32_t m_countedTimes = 0;  // time values m_storedBytes counts
    uint32_t m_curveBytes = 0;   // curve data of the graph windows (kept by them)
    int32_t m_primaryDouble = 0; // primary f(x,t) functions in double precision
    int32_t m_allDouble = 0;     // all f(x,t) functions in double precision
    std::unique_ptr<platform::DynamicLibrary> m_pluginModule;
    // The bound model's texts in the user interface language, which hStrings
    // points into; null when the plug-in's own English is used.
    std::shared_ptr<ModelLanguageStrings> m_modelLanguage;
    PFN_FUNC m_pfnFunc = nullptr;
    PFN_CONSTANTS m_pfnConstants = nullptr;
    int32_t m_simulationRunning = 0;
    int32_t m_fitRunning = 0;
    int32_t m_editorCalled = 0; // the parameter editor was started for this model
    // The time-limit options block kept with the project; word 0: keep the
    // data of the first time value when model data are deleted.
    int32_t m_timingOptions[42] = {};
    SimulationThread m_simulationThread;
    ModelHostHooks m_hostHooks;

    // Store operations.
    void StoreModelTimeValue(double t, int32_t index);
    void StoreTimeFunctionValue(LAYERRECORD* record, int32_t j, double value, int32_t index);
    // Appends of a node array and of a profile (exactly one of the two
    // pointers set), taking the block over; an unknown record or function
    // index, or a failed append, releases the block.
    void AppendNodeArray(int record, float* single, double* precise);
    void AppendProfile(int record, int32_t k, float* single, double* precise);
    void AllocateModelDataStorage(bool refresh);
    void InitModelDataStore(bool deleteAll, bool resetComputeTime, double tLow, double tHigh);
    void ApplyTimeLimits(bool deleteAll, bool resetComputeTime);
    void UpdateStoredDataSize(bool recount);
    void ClearModelFunctionData();
    void FreeModelParameters();
    void FreeModelDefinitions();
    void ClearModelDefinition();
    void MarkModelFunctionsUpdated();
    // Names the parameters of every record from the definitions.
    void BuildModelFunctionName();
    void GetModelTimeRange(double& low, double& high, bool withLimits);
    // Whether any program of the project reads the model data (FT, FX, TA,
    // XL): asked before changes that would replace the model data.
    bool ProgramsReferenceModelData() const;
    // The built-in array `which` (formula::BuiltInArray), after the user arrays.
    ARRAYDATA& BuiltInModelArray(int which);
    // Points the XL, FT and FX rows and the TA data at the store's current
    // element arrays and sets their time extents.
    void RefreshModelArrayRows();
    // Grid sharing and the global numbering of the model functions.
    void NumberModelFunctions();

    // Plug-in binding.
    int LoadModelLibrary(const std::string& path);
    void ResetModel(bool resetProject, bool resetModel);

    // Run control.
    void StartStopSimulation(bool unattended, bool quiet);
    void StopSimulation(bool refreshUi, bool redraw);
    // For the progress timer: the run's FUNC has returned; and taking the
    // ended run over (waits only for a thread that has ended).
    // "Delete all model data" (command 32807) and its worker.
    void OnDeleteAllModelData() { DeleteModelData(false, true); }
    void DeleteModelData(bool quiet, bool resetComputeTime);
    bool SimulationThreadEnded() const;
    void FinishEndedSimulation();
    // For callers that run the model to its end (fitting, command-line
    // drivers): waits, without the data lock, until FUNC returns by itself.
    void WaitForSimulation();
    int32_t m_simulationExitCode = 0; // FUNC's exit code of the last run

private:
    // Last member but the host's: it reads the members above while a job runs.
    std::unique_ptr<FormulaProject> m_formulaProject;

    void TakeOverEndedRun(bool refreshUi, bool redraw);
    void InitialiseModelContext();
    void RegisterClipboardFormats();
    void FillNameTable();
    void SetBuiltInSettings();
    void StoreSettings(SettingCopy copy, const DefaultSettings& settings);
};

// The application object main() created, or null when there is none.
CGraphApp* theApp();
