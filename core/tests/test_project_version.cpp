/*
 * Pins down, in tables of cases, which project files a program version may read and which items a
 * file of a given writer contains. The first test puts three versions to CheckProjectVersion and
 * expects a verdict of read, ask or refuse. The others go through ExpectHolds to FileHolds, which
 * decides by the writer's version and, for some items, by its build date and revision. Their rows
 * mostly come in pairs on either side of a boundary, so moving a rule by one release or one day
 * breaks a row.
 */
#include "core/project/ProjectVersion.h"

#include <gtest/gtest.h>

namespace {

// The program version of most rows; a row that needs a newer program spells its version out.
constexpr VersionNumbers kProgram = {1, 21, 4, 4};

struct VersionCase {
    VersionNumbers file;
    VersionNumbers required;
    VersionNumbers program;
    VersionVerdict verdict;
};

TEST(ProjectVersionCheck, DecidesByWriterRequiredAndProgramVersions)
{
    using enum VersionVerdict;
    const VersionCase cases[] = {
        {{1, 21, 4, 4}, {1, 21, 4, 4}, kProgram, Read},
        {{1, 21, 4, 4}, {1, 21, 4, 4}, {1, 22, 0, 0}, Ask}, // Q.c 4 > 0, F.b below P.b
        {{1, 25, 0, 0}, {1, 21, 0, 0}, {1, 22, 0, 0}, Read},
        {{1, 25, 0, 0}, {1, 21, 5, 0}, {1, 22, 0, 0}, Refuse}, // the writer's own b is above
        {{1, 22, 0, 0}, {1, 22, 0, 0}, kProgram, Refuse},
        {{2, 0, 0, 0}, {2, 0, 0, 0}, kProgram, Refuse},
        {{0, 99, 1, 1}, {0, 99, 1, 1}, kProgram, Ask},
        {{0, 99, 1, 1}, {2, 0, 0, 0}, kProgram, Refuse},
        {{0, 92, 3, 1}, {0, 92, 3, 1}, kProgram, Read},
        {{1, 16, 2, 3}, {1, 16, 2, 5}, kProgram, Ask}, // Q.d 5 > 4, compared alone
        {{1, 16, 2, 3}, {1, 16, 5, 1}, kProgram, Ask},
    };
    // All rows fail on the same source line, so the message names the versions. The program
    // version is not among them, and the first two rows, which differ only there, print the same
    // text.
    for (const VersionCase& c : cases)
        EXPECT_EQ(CheckProjectVersion(c.file, c.required, c.program), c.verdict)
            << c.file[0] << "." << c.file[1] << "." << c.file[2] << "." << c.file[3] << " needs " << c.required[0]
            << "." << c.required[1] << "." << c.required[2] << "." << c.required[3];
}

// Rows that give only a version leave the build date and revision at their defaults, which suits
// items decided by version alone.
struct HoldsCase {
    ProjectFileWriter writer;
    ProjectItem item;
    bool holds;
};

void ExpectHolds(std::initializer_list<HoldsCase> cases)
{
    // The item is printed as its number in the enumeration, the writer as version, date and
    // revision.
    for (const HoldsCase& c : cases)
        EXPECT_EQ(FileHolds(c.writer, c.item), c.holds)
            << "item " << static_cast<int>(c.item) << " in " << c.writer.version[0] << "." << c.writer.version[1] << "."
            << c.writer.version[2] << " of " << c.writer.buildDate << " rev " << c.writer.buildRevision;
}

// Dates are whole numbers of the form yyyymmdd, so comparing them as integers orders them by day.
ProjectFileWriter V121(int32_t date, int32_t revision = 1)
{
    return {{1, 21, 4, 4}, date, revision};
}

TEST(ProjectVersionRules, ProjectDefaultsFollowTheBuildDateOf121Files)
{
    using enum ProjectItem;
    // The revision splits a single day, and not always the same way round: on 20131109 revision 1
    // has the time multiplier and revision 0 lacks it, while on 20140304 revision 0 has
    // CurveIdOption1 and revision 1 lacks it. A rule comparing date and revision as one rising
    // pair would fail the second case.
    ExpectHolds({
        {V121(20131109, 0), ProjectTimeMultiplier, false},
        {V121(20131109, 1), ProjectTimeMultiplier, true},
        {V121(20131213), ProjectFonts, false},
        {V121(20131214), ProjectFonts, true},
        {V121(20131227), ProgramWindowDefaults, true},
        {V121(20131227), InfoWindowDefaults, false},
        {V121(20131228), InfoWindowDefaults, true},
        {V121(20140304, 1), CurveIdOption1, false},
        {V121(20140304, 0), CurveIdOption1, true},
        {V121(20140305, 0), CurveIdOptions23, false},
        {V121(20140305, 1), CurveIdOptions23, true},
        {V121(20140409), NumberFormats, false},
        {V121(20140410), NumberFormats, true},
        {V121(20140115), TextDelimiters, false},
        {V121(20140116), TextDelimiters, true},
        {V121(20140118), ImportOptions, false},
        {V121(20140119), ImportOptions, true},
        // Later releases hold everything whatever their date; earlier ones nothing.
        {{{1, 22, 0, 0}, 20000101, 0}, NumberFormats, true},
        {{{2, 0, 0, 0}, 0, 0}, CurveIdOption1, true},
        {{{1, 20, 4, 4}, 20150101, 1}, ProjectTimeMultiplier, false},
    });
}

TEST(ProjectVersionRules, InformationWindowAndClosingBlockFollowVersionAndDate)
{
    using enum ProjectItem;
    // For InfoPlacementWhenClosed the revision counts only on the first day: 20131228 needs
    // revision 1, but 20131229 holds it with revision 0. ClosingExtraDouble is bounded on both
    // sides, present in 0.90.2 and gone again in 1.0.2.
    ExpectHolds({
        {V121(20131226), InfoFontSize, false},
        {V121(20131227), InfoFontSize, true},
        {V121(20131227), InfoPlacementOption, false},
        {V121(20131228), InfoPlacementOption, true},
        {V121(20131228, 0), InfoPlacementWhenClosed, false},
        {V121(20131228, 1), InfoPlacementWhenClosed, true},
        {V121(20131229, 0), InfoPlacementWhenClosed, true},
        {{{0, 83, 3, 0}}, InfoWindow, false},
        {{{0, 84, 3, 0}}, InfoWindow, true},
        {{{1, 11, 3, 0}}, InfoSecondWord, false},
        {{{1, 12, 3, 0}}, InfoSecondWord, true},
        {{{1, 17, 3, 0}}, InfoSecondWordKept, false},
        {{{1, 18, 3, 0}}, InfoSecondWordKept, true},
        // The closing times go by the third version number alone.
        {{{1, 16, 1, 0}}, ClosingTimes, false},
        {{{0, 90, 2, 0}}, ClosingTimes, true},
        {{{0, 90, 2, 0}}, ClosingExtraDouble, true},
        {{{1, 0, 2, 0}}, ClosingExtraDouble, false},
        {{{0, 91, 3, 0}}, TimeLimitOptionsFirstWord, false},
        {{{0, 92, 3, 0}}, TimeLimitOptionsFirstWord, true},
        {{{0, 99, 3, 0}}, TimeLimitOptions, false},
        {{{1, 0, 3, 0}}, TimeLimitOptions, true},
    });
}

TEST(ProjectVersionRules, OlderLayoutsBelongToTheirReleases)
{
    using enum ProjectItem;
    // Several items here end as well as begin. OldModelName is in 0.99 but not in 1.0, and
    // OldEqDataWords is in 1.20 but not in 1.21. The build date can matter before 1.21 too:
    // LabelSizesWhenInside starts in 1.20 files on 20131106.
    ExpectHolds({
        {{{0, 98, 2, 0}}, ModelNameLine, false},
        {{{0, 99, 2, 0}}, ModelNameLine, true},
        {{{0, 99, 2, 0}}, OldModelName, true},
        {{{0, 99, 2, 0}}, SecondOldModelName, false},
        {{{0, 99, 3, 0}}, SecondOldModelName, true},
        {{{1, 0, 3, 0}}, OldModelName, false},
        {{{1, 16, 3, 0}}, StampInAdditionalTimes, true},
        {{{1, 17, 3, 0}}, StampInAdditionalTimes, false},
        {{{1, 17, 3, 0}}, ArrayWindowViews, false},
        {{{1, 18, 3, 0}}, OldSubroutineImage, true},
        {{{1, 19, 3, 0}}, OldSubroutineImage, false},
        {{{1, 20, 3, 0}}, OldEqDataWords, true},
        {{{1, 21, 3, 0}}, OldEqDataWords, false},
        {{{1, 20, 3, 0}, 20131105, 1}, LabelSizesWhenInside, false},
        {{{1, 20, 3, 0}, 20131106, 1}, LabelSizesWhenInside, true},
        {{{1, 16, 2, 0}}, TimeIncrements, false},
        {{{0, 95, 3, 0}}, TimeIncrements, true},
        {{{0, 91, 3, 0}}, DoubleDisplayLimits, false},
        {{{1, 0, 0, 0}}, DoubleDisplayLimits, true},
        {{{1, 1, 0, 0}}, SecondDatasetCount, false},
        {{{1, 2, 0, 0}}, SecondDatasetCount, true},
    });
}

} // namespace
