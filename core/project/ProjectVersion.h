#pragma once
// The versions of project files: which items a file holds by the version and
// build of the program that wrote it, and whether this program reads it.
// Every "from version" and build-date rule of the file layout is in the one
// table of ProjectVersion.cpp.
#include <array>
#include <cstdint>

// Versions a.b.c.d, shown as "%d.%02d.%d.%d".
using VersionNumbers = std::array<int32_t, 4>;

// The program that wrote a project file: its version and, in files of 1.21
// and later (earlier ones carry it in their body, or not at all), its build
// date yyyymmdd and build revision.
struct ProjectFileWriter {
    VersionNumbers version{};
    int32_t buildDate = 0;
    int32_t buildRevision = 0;

    bool operator==(const ProjectFileWriter&) const = default;
};

// The first build whose files hold every item: files of this program are
// written in that form.
inline constexpr int32_t kCurrentFormatBuildDate = 20140410;

// The items whose presence depends on the writer.
enum class ProjectItem {
    // Header.
    BuildStamp,         // build date and revision after the writer version
    RequiredVersion,    // else the writer version stands for it
    ModelNameLine,      //
    OldModelName,       // the first older form of the model name
    SecondOldModelName, // the second older form
    // Workspace sections.
    ReferenceSize,
    Libraries,
    GlobalParameters,
    RestartRequest,
    AdditionalTimes,
    StampInAdditionalTimes, // seven words after the three counts of the additional times
    Programs,               // subroutines, user arrays, program windows, programming-tools flag
    OldSubroutineImage,     // a subroutine is one record of 15400 bytes
    ArrayWindowViews,
    StampInPrograms, // build date and revision around the reserved words
    OldEqDataWords,  // the eight words from byte 5400 of an EQDATA are put back
    SubroutineWindowViews,
    ProgramWindowFontSize, // a program window's view state holds its own font size
    ProgramWindowSwitches, // and its status-bar and placement switches
    NumberFormats,
    ProjectTimeMultiplier, // with the axis defaults
    ProjectFonts,          // with the calculation options
    ProgramWindowDefaults,
    InfoWindowDefaults,
    CurveIdOption1,
    CurveIdOptions23,
    TimeBarAnimation,
    TimeBarTimes,
    TSyncCheck,
    AutoCheck,
    ShiftCheck,
    TextDelimiters,
    ImportOptions,
    // Graph entries.
    GraphNumber,
    LeadingGraphWords, // t-sync, "Auto", analysis same range
    XSyncWord,
    AnalysisWords, // analysis close when done, analysis type
    SmoothingWords,
    TimeEditWord,
    ShiftWord,
    FreeCurveCount,
    LineCount,
    FormulaCount,
    GraphClientSize,
    CurrentAxisLayout,
    AxisLayout1040,
    AxisLayout928,
    FamilyFormats, // formats of every model function, and their smoothing options
    GraphOrderAndTable,
    LabelSizes,
    LabelSizesWhenInside, // kept for labels that lie within twice the client size
    // Analysis, time limit, model data and closing sections.
    FittedFunctions,
    FitOptions,
    SecondDatasetCount,
    TimeIncrements,
    DoubleDisplayLimits,
    TimeLimitWords,
    Precision,
    RecordOneFirst, // f(x,t) records in the order 1, ..., R-1, 0
    PointFlag,
    PointComputeTime,
    InfoWindow,
    InfoFontSize,
    InfoPlacementOption,
    InfoSecondWord,
    InfoSecondWordKept, // else it reads as 0
    InfoPlacementWhenClosed,
    ClosingTimes,
    ClosingExtraDouble,
    TimeLimitOptionsFirstWord,
    TimeLimitOptions,
};

// Whether a file of `writer` holds `item`.
bool FileHolds(const ProjectFileWriter& writer, ProjectItem item);

// The version check of a file of writer version `file` that asks for reader
// version `required`, by a program of version `program`.
enum class VersionVerdict {
    Read,
    Ask,    // "created with a different version ... Open it anyway?"
    Refuse, // "created with a newer version ... can not be opened."
};
VersionVerdict CheckProjectVersion(const VersionNumbers& file, const VersionNumbers& required,
                                   const VersionNumbers& program);
