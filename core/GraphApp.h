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

#include "core/ArrayRecords.h"
#include "core/BuildDate.h"
#include "core/DefaultSettings.h"
#include "core/FixedText.h"
#include "core/FormulaData.h"
#include "core/MessageText.h"
#include "core/ModelHost.h"
#include "core/ReservedNames.h"
#include "core/SettingsRecords.h"
#include "formula/Opcodes.h"
#include "platform/StringTable.h"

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

    static constexpr std::string_view m_signature = "Created by Curvidor";
    static constexpr size_t kDialogLayoutCount = 20;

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

    // The model host: the model context, its data store, the plug-in and the run.
    ModelHost& host() { return m_host; }
    const ModelHost& host() const { return m_host; }

    // Version and build of the project being read.
    int32_t m_fileVersion[4] = {};
    int32_t m_fileBuildDate = 0;
    int32_t m_requiredVersion[4] = {};
    int32_t m_projectModified = 0;
    int32_t m_startupComplete = 0;
    // Set each time the Break dialog is polled; windows that see it skip their
    // next mouse request. Its address stays valid for the object's life.
    std::unique_ptr<int32_t> m_pBreakShown;
    int32_t m_projectClosing = 0;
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
    UserArrays m_userArrays;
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
    std::string m_projectPath;
    std::string m_projectTitle;
    FixedText<4> m_nextLanguage = {};
    int32_t m_rewriteLanguageFile = 0;

private:
    // After the arrays, whose built-in model arrays it keeps current; before
    // the formula project, which reads its data while a job runs.
    ModelHost m_host;
    std::unique_ptr<FormulaProject> m_formulaProject;

    void RegisterClipboardFormats();
    void FillNameTable();
    void SetBuiltInSettings();
    void StoreSettings(SettingCopy copy, const DefaultSettings& settings);
};

// The application object main() created, or null when there is none.
CGraphApp* theApp();
