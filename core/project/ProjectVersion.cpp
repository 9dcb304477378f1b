/*
 * Answers two questions about a project file: whether it holds a given item, and whether a program
 * may read it. FileHolds takes the item's enumeration value as an index into a constant rule
 * table, tests the writer's release and third version number, and lets BuildHolds decide by build
 * date in the one release the rule names. A compile-time check keeps table and enumeration in
 * step. CheckProjectVersion doesn't use the table; it weighs the writer, required and program
 * versions against each other.
 */
#include "core/project/ProjectVersion.h"

#include <climits>
#include <iterator>

namespace {

// The first two version numbers: "from 1.17" means a > 1, or a = 1 and b >= 17.
struct Release {
    int32_t a = 0;
    int32_t b = 0;
    // Compares the members in the order they are declared, so `a` must stay before `b`: 1.17 <
    // 1.18 < 2.0.
    auto operator<=>(const Release&) const = default;
};

constexpr Release kAlways{0, 0};
constexpr Release kLast{INT32_MAX, INT32_MAX};
// As an upper bound it takes in every 0.b and shuts out 1.0.
constexpr Release kLastZero{0, INT32_MAX};

// How the build date decides in files of exactly the release `at`.
enum class DateEdge {
    None,
    AtLeast,                  // date >= D
    After,                    // date > D
    AfterOrSameWithRevision,  // date > D, or date = D and revision > 0
    AfterOrSameFirstRevision, // date > D, or date = D and revision = 0
};

// A default rule names release 0.0, but its edge None makes the build test pass there too.
struct BuildRule {
    Release at;
    int32_t date = 0;
    DateEdge edge = DateEdge::None;
};

// The table fills these fields by position and leaves out trailing ones, so a new field belongs at
// the end, with a default that restricts nothing.
struct ItemRule {
    ProjectItem item;
    Release from = kAlways;
    Release through = kLast;
    BuildRule build = {};
    int32_t leastThird = INT32_MIN; // least third version number
};

constexpr Release k121{1, 21};

// A rule for files of exactly 1.21; in later releases the item is held whatever the build date.
constexpr BuildRule In121(int32_t date, DateEdge edge)
{
    return {k121, date, edge};
}

using enum ProjectItem;
using enum DateEdge;

// Every item whose presence depends on the writer. An item is held by files of
// the releases from `from` through `through` whose third version number is at
// least `leastThird`; in files of exactly the release `build.at` the build
// date decides too.
constexpr ItemRule kRules[] = {
    {BuildStamp, k121},
    {RequiredVersion, {1, 12}},
    {ModelNameLine, {0, 99}},
    {OldModelName, kAlways, kLastZero},
    {SecondOldModelName, kAlways, kLastZero, {}, 3},

    {ReferenceSize, {1, 18}},
    {Libraries, {0, 94}},
    {GlobalParameters, {0, 94}},
    {RestartRequest, {0, 91}},
    {AdditionalTimes, {0, 94}},
    {StampInAdditionalTimes, {0, 94}, {1, 16}},
    {Programs, {1, 17}},
    {OldSubroutineImage, {1, 17}, {1, 18}},
    {ArrayWindowViews, {1, 18}},
    {StampInPrograms, {1, 17}, {1, 20}},
    {OldEqDataWords, {1, 17}, {1, 20}},
    {SubroutineWindowViews, k121},
    {ProgramWindowFontSize, k121},
    {ProgramWindowSwitches, k121, kLast, In121(20131228, AtLeast)},
    {NumberFormats, k121, kLast, In121(20140410, AtLeast)},
    {ProjectTimeMultiplier, k121, kLast, In121(20131109, AfterOrSameWithRevision)},
    {ProjectFonts, k121, kLast, In121(20131214, AtLeast)},
    {ProgramWindowDefaults, k121, kLast, In121(20131227, AtLeast)},
    {InfoWindowDefaults, k121, kLast, In121(20131227, After)},
    {CurveIdOption1, k121, kLast, In121(20140304, AfterOrSameFirstRevision)},
    {CurveIdOptions23, k121, kLast, In121(20140305, AfterOrSameWithRevision)},
    {TimeBarAnimation, {1, 0}},
    {TimeBarTimes, {0, 93}},
    {TSyncCheck, k121},
    {AutoCheck, {0, 91}},
    {ShiftCheck, {1, 0}},
    {TextDelimiters, k121, kLast, In121(20140116, AtLeast)},
    {ImportOptions, k121, kLast, In121(20140119, AtLeast)},

    {GraphNumber, {0, 94}},
    {LeadingGraphWords, {0, 84}},
    {XSyncWord, k121},
    {AnalysisWords, {0, 91}},
    {SmoothingWords, {0, 98}},
    {TimeEditWord, {1, 12}},
    {ShiftWord, {1, 0}},
    {FreeCurveCount, {0, 90}},
    {LineCount, {0, 91}},
    {FormulaCount, {0, 93}},
    {GraphClientSize, k121},
    {CurrentAxisLayout, k121},
    {AxisLayout1040, {0, 92}},
    {AxisLayout928, {0, 91}},
    {FamilyFormats, {0, 98}},
    {GraphOrderAndTable, {1, 12}},
    {LabelSizes, k121},
    {LabelSizesWhenInside, {1, 20}, kLast, {{1, 20}, 20131106, AtLeast}},

    {FittedFunctions, {0, 94}},
    {FitOptions, {0, 94}},
    {SecondDatasetCount, {1, 2}},
    {TimeIncrements, kAlways, kLast, {}, 3},
    {DoubleDisplayLimits, {0, 92}},
    {TimeLimitWords, {0, 92}},
    {Precision, {0, 92}},
    {RecordOneFirst, {1, 17}},
    {PointFlag, {0, 91}},
    {PointComputeTime, {0, 92}},
    {InfoWindow, {0, 84}},
    {InfoFontSize, k121, kLast, In121(20131227, AtLeast)},
    {InfoPlacementOption, k121, kLast, In121(20131228, AtLeast)},
    {InfoSecondWord, {1, 12}},
    {InfoSecondWordKept, {1, 18}},
    {InfoPlacementWhenClosed, k121, kLast, In121(20131228, AfterOrSameWithRevision)},
    {ClosingTimes, kAlways, kLast, {}, 2},
    {ClosingExtraDouble, kAlways, kLastZero, {}, 2},
    {TimeLimitOptionsFirstWord, {0, 92}},
    {TimeLimitOptions, {1, 0}},
};

// The table lists every item once, in the order of the enumeration.
consteval bool EveryItemInOrder()
{
    // FileHolds indexes without a search, so two rows swapped would each answer for the other's
    // item; here that stops the build instead.
    for (size_t i = 0; i < std::size(kRules); ++i)
        if (static_cast<size_t>(kRules[i].item) != i)
            return false;
    // Names the last enumerator: an item added after it must take its place here, or a missing row
    // would go unnoticed.
    return std::size(kRules) == static_cast<size_t>(TimeLimitOptions) + 1;
}
static_assert(EveryItemInOrder());

bool BuildHolds(const BuildRule& rule, const ProjectFileWriter& writer)
{
    const int32_t date = writer.buildDate;
    switch (rule.edge) {
    case None: return true;
    case AtLeast: return date >= rule.date;
    case After: return date > rule.date;
    // With the date 20131109 of ProjectTimeMultiplier, revision 0 of that day lacks the item,
    // revision 1 holds it, and so does any build from 20131110 on.
    case AfterOrSameWithRevision: return date > rule.date || (date == rule.date && writer.buildRevision > 0);
    // With the date 20140304 of CurveIdOption1, revision 0 of that day holds the item and revision
    // 1 doesn't, while any later date does.
    case AfterOrSameFirstRevision: return date > rule.date || (date == rule.date && writer.buildRevision == 0);
    }
    return false;
}

} // namespace

bool FileHolds(const ProjectFileWriter& writer, ProjectItem item)
{
    const ItemRule* rule = &kRules[static_cast<size_t>(item)];
    const Release release{writer.version[0], writer.version[1]};
    // Both ends of the range are included. The third number counts in every release, not just the
    // first: with a least third number of 3, a 1.21.2 file lacks TimeIncrements.
    if (release < rule->from || release > rule->through || writer.version[2] < rule->leastThird)
        return false;
    // A 1.20 file dated 20131105 lacks LabelSizesWhenInside, one dated 20131106 holds it, and a
    // 1.21 file holds it without a look at the date.
    return release != rule->build.at || BuildHolds(rule->build, writer);
}

VersionVerdict CheckProjectVersion(const VersionNumbers& file, const VersionNumbers& required,
                                   const VersionNumbers& program)
{
    // All four numbers must match; the required version then plays no part.
    if (file == program)
        return VersionVerdict::Read;
    if (required[0] > program[0])
        return VersionVerdict::Refuse;
    // The third and fourth numbers are compared one by one.
    const bool oldFirstRelease = file[0] == 0 && file[1] > 98;
    const bool newerMinor = required[0] == program[0] && required[1] > program[1];
    if (!oldFirstRelease && !newerMinor && required[2] <= program[2] && required[3] <= program[3])
        return VersionVerdict::Read;
    // Reached only when the plain read was ruled out. For program 1.21 and a required 1.22, a file
    // written by 1.22 is refused, while one written by 1.20 falls through to the question.
    if (required[0] == program[0] && file[1] > program[1])
        return VersionVerdict::Refuse;
    return VersionVerdict::Ask;
}
