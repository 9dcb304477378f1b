#pragma once
// The project image: everything a project file holds but the model data, as
// typed fields and fixed-size records in the order of the file. The reader
// makes the image of the current version from a file of any version this
// program reads (ProjectFile.h); the writer writes it as a file of the
// current version. The stored times, f(t) values and f(x,t) profiles stream
// between the file and the model data store instead (ModelDataStream.h).
//
// Texts are the file's bytes. The records of the parts that keep them whole
// (subroutines, arrays, fitting, annotations, data tables) travel as the
// file has them, so an image read and written again is the same file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/AxisOptions.h"
#include "core/ByteImage.h"
#include "core/CurveOptions.h"
#include "core/EqDataRecord.h"
#include "core/FitRecords.h"
#include "core/GraphFontOptions.h"
#include "core/GraphRecord.h"
#include "core/RecordPrecision.h"
#include "core/ViewRecords.h"
#include "core/project/ProjectPaths.h"
#include "core/project/ProjectVersion.h"

// The signature line of every project file.
inline constexpr const char* kProjectSignature = "Created by Curvidor";

// One global or local parameter (PARMDATA, 168 bytes): its name, its value
// and the bytes carried beside them; the layout of a formula's locals.
using ParameterImage = EqDataRecord::Parameter;
using ArrayDataImage = ByteImage<1544>;           // ARRAYDATA, its storage word included
using TimeSetImage = ByteImage<24>;               // SPECPOINTSET: count, padding, first and last time
using FitSummaryImage = ByteImage<320>;           // the summary of the last fit
using TimeLimitOptions = std::array<int32_t, 42>; // the time-limit options block, 168 bytes

struct ProjectHeader {
    // The program that wrote the file read. The writer writes this program's
    // version with this build date and revision, which must be those of the
    // current form (kCurrentFormatBuildDate or later).
    ProjectFileWriter writer;
    VersionNumbers requiredVersion{};
    std::string modelName; // empty without a model
    VersionNumbers modelVersion{-1, -1, -1, -1};
    StoredPath modelLibrary;
    StoredPath parameterEditor;

    bool operator==(const ProjectHeader&) const = default;
};

// The reference client size (W1): the area a maximized main frame leaves
// for child windows when the file was written.
struct ReferenceSize {
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const ReferenceSize&) const = default;
};

// A function of a user library (W2).
struct UserLibraryFunction {
    StoredPath library;
    std::string exportedName;
    std::string callName;
    int32_t argumentCount = 0; // negative: the arguments are passed by address

    bool operator==(const UserLibraryFunction&) const = default;
};

// The parameter editor's and the model's state words (W4).
struct ModelStateWords {
    int32_t editorNotAccepted = 0;
    int32_t editorCalled = 0;
    int32_t askDefaults = 0;
    int32_t restartRequest = 0;
    int32_t gridSharing = 0;

    bool operator==(const ModelStateWords&) const = default;
};

// The additional output times (W5).
struct AdditionalTimeSets {
    std::vector<std::array<int32_t, 2>> xDatasets; // graph number, X dataset number
    std::vector<TimeSetImage> timeSets;
    std::vector<double> times;

    bool operator==(const AdditionalTimeSets&) const = default;
};

// A subroutine (W6): its record, code, formal parameters and editor window.
struct SubroutineEntry {
    EqDataRecord eqData; // with the current values of its local parameters
    std::string code;
    int32_t formalCount = 0; // its magnitude counts
    std::array<uint8_t, 20> signature{};
    std::string description;
    std::string formalList;
    PRGVIEWDATA view;

    bool operator==(const SubroutineEntry&) const = default;
};

// A user array (W7).
struct UserArrayEntry {
    ArrayDataImage record;
    std::vector<uint8_t> elements; // present when the record's storage word is not 0
    ARRAYVIEWDATA view;

    bool operator==(const UserArrayEntry&) const = default;
};

// The programming-tools flag and the reserved words (W9).
struct ProgrammingState {
    int32_t toolsShown = 1;
    std::array<int32_t, 3> reserved{};

    bool operator==(const ProgrammingState&) const = default;
};

// Axis titles of new graphs and the project's number formats (W10).
struct TitlesAndFormats {
    std::string timeAxisTitle;
    std::string coordinateAxisTitle;
    std::array<std::string, 3> numberFormats;

    bool operator==(const TitlesAndFormats&) const = default;
};

// The project copies of the settings of new graphs and windows (W11).
struct ProjectDefaultsSection {
    double timeMultiplier = 0.0;
    std::array<AXISOPTIONS, 2> axis; // by AxisGraphKind
    std::array<GraphFontBlock, 2> fonts;
    CalcOptions calcOptions;
    PRGVIEWDATA programWindows; // the defaults of new program windows
    int32_t infoFontSize = 0;
    int32_t infoPlacement = 0;
    std::array<int32_t, 3> curveIdOptions{};

    bool operator==(const ProjectDefaultsSection&) const = default;
};

// The time bar's animation (W12).
struct TimeBarAnimation {
    int32_t minDuration = 1000; // ms
    int32_t maxDuration = 30000;
    int32_t duration = 10000;
    int32_t interval = 25;
    double increment = 1.0;
    int32_t fixedInterval = 1;
    int32_t stepByIncrement = 0;

    bool operator==(const TimeBarAnimation&) const = default;
};

// The time bar's state (W14).
struct TimeBarState {
    // Current time; first synchronised window; slider range; second window.
    std::array<double, 7> times{};
    int32_t mode = 0;
    int32_t tSyncCheck = 0;
    int32_t autoCheck = 1;
    int32_t shiftCheck = 0;
    std::array<int32_t, 3> newGraphWords{};

    bool operator==(const TimeBarState&) const = default;
};

// Text exchange of curves (W15).
struct TextExchangeOptions {
    std::array<std::string, 4> delimiters;
    std::array<int32_t, 2> importOptions{};

    bool operator==(const TextExchangeOptions&) const = default;
};

// A function being fitted (M2).
struct FittedFunctionEntry {
    int32_t graph = 0;
    int32_t formula = -1;            // a formula of the graph, negative: none
    std::vector<PARMFITDATA> locals; // one per local parameter of that formula
    int32_t secondDatasetCount = 0;
    std::vector<DATASETFITDATA> datasets;

    bool operator==(const FittedFunctionEntry&) const = default;
};

// Options and state of the fitting (M3); the count of fitted model parameters
// is that of FittingSections::modelParameters.
struct FitOptionsSection {
    std::array<int32_t, 5> options{};
    int32_t resultFlag = 0; // 1 or more: the result of the last fit follows
    std::array<uint8_t, 4> flags{};
    std::array<int32_t, 2> words{};
    std::array<double, 10> values{};

    bool operator==(const FitOptionsSection&) const = default;
};

struct FittedModelParameter {
    PARMFITDATA record;
    std::array<int32_t, 2> words{};

    bool operator==(const FittedModelParameter&) const = default;
};

// The result of the last fit (M5): the summary, whose int32 at byte 4 is the
// number p of fitted parameters, and its tables (40 p^2 + 124 p + 16 bytes).
struct FitResultSection {
    FitSummaryImage summary;
    std::vector<uint8_t> tables;

    int32_t ParameterCount() const;
    static uint64_t TableBytes(int32_t parameters);
    bool operator==(const FitResultSection&) const = default;
};

// M1 to M5.
struct FittingSections {
    std::vector<PARMFITDATA> globalParameters; // one per global parameter of W3
    std::vector<FittedFunctionEntry> functions;
    FitOptionsSection options;
    std::vector<FittedModelParameter> modelParameters;
    FitResultSection result; // when options.resultFlag >= 1

    bool operator==(const FittingSections&) const = default;
};

// The time limits of the simulation (M6).
struct TimeLimitsSection {
    double currentTime = 0.0;
    double timeIncrement = 0.0;
    double initialTime = 0.0;
    double nextOutputTime = 0.0;
    double outputIncrement = 0.0;
    double finalTime = 0.0;
    double coord1 = 0.0;
    double coord2 = 0.0;
    double displayMin = 0.0;
    double displayMax = 0.0;
    // The precision options of the time limits: the primary f(x,t)
    // functions, and all of them, in double precision.
    std::array<int32_t, 2> precisionOptions{};

    bool operator==(const TimeLimitsSection&) const = default;
};

// The information window (M10).
struct InfoWindowSection {
    int32_t fontSize = 0;
    int32_t placementOption = 0;
    int32_t orderCounter = -1; // -1: no window
    int32_t secondWord = 0;
    WINDOWPLACEMENT placement;
    std::string text;

    bool operator==(const InfoWindowSection&) const = default;
};

// The closing block (M11).
struct ClosingSection {
    double computeTime = 0.0; // of the last point
    int32_t questionsAllowed = 1;
    int32_t reserved = 0;
    std::array<uint8_t, 24> reservedBytes{};
    TimeLimitOptions timeLimitOptions{};

    bool operator==(const ClosingSection&) const = default;
};

struct ProjectImage {
    ProjectHeader header;
    ReferenceSize referenceSize;                  // W1
    std::vector<UserLibraryFunction> libraries;   // W2
    std::vector<ParameterImage> globalParameters; // W3
    ModelStateWords modelState;                   // W4
    AdditionalTimeSets additionalTimes;           // W5
    std::vector<SubroutineEntry> subroutines;     // W6
    std::vector<UserArrayEntry> arrays;           // W7
    std::vector<PRGVIEWDATA> programWindows;      // W8
    ProgrammingState programming;                 // W9
    TitlesAndFormats titles;                      // W10
    ProjectDefaultsSection defaults;              // W11
    TimeBarAnimation animation;                   // W12
    std::vector<uint8_t> parameterBlock;          // W13: the short parameter block
    TimeBarState timeBar;                         // W14
    TextExchangeOptions textExchange;             // W15
    std::vector<GRAPHRECORD> graphs;              // W16 and the graph entries, in file order
    FittingSections fitting;                      // M1 to M5
    TimeLimitsSection timeLimits;                 // M6
    std::vector<RecordPrecision> precision;       // M7, one per model record
    std::vector<uint8_t> pluginState;             // M9
    InfoWindowSection infoWindow;                 // M10
    ClosingSection closing;                       // M11

    bool operator==(const ProjectImage&) const = default;
};
