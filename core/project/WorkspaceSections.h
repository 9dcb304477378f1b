/*
 * Walks the project image section by section, with one function template serving both directions:
 * the archive type decides whether a call fills a field or stores it. VisitWorkspace runs the
 * section functions in sequence, and VisitHeaderBody handles the header on its own. The order of
 * the calls is the file format, so moving one changes what is read and what is written alike.
 * ar.Holds tells whether the file at hand carries an item. Branches on Ar::kReading hold the work
 * only a reader has: old forms, sizing lists and passing on a build stamp found along the way.
 */
#pragma once
// The header and the workspace sections of a project file, described once in
// file order for the reader and the writer (ProjectArchive.h). Internal to
// the project file code.
#include <string>

#include "core/ArrayRecords.h"
#include "core/project/OldProjectFiles.h"
#include "core/project/ProjectArchive.h"
#include "formula/ArrayRuntime.h"
#include "interface/PluginInterface.h"

namespace project_layout {

// The most user arrays a project holds.
inline constexpr int32_t kMaxUserArrays = 8191;
// The bytes of a global parameter's record (PARMDATA).
inline constexpr uint64_t kParameterBytes = 168;
// The most formal parameters of a subroutine.
inline constexpr int32_t kMaxFormalParameters = 20;

template <typename Ar> void VisitPath(Ar& ar, StoredPath& path)
{
    ar.Line(path.absolute, kLineBuffer);
    ar.Line(path.fromProgram, kLineBuffer);
    ar.Line(path.fromProject, kLineBuffer);
}

// Header items 6 to 9; the signature and the versions before them are read
// by ProjectFileReader::Open and written by WriteHeaderStart.
template <typename Ar> void VisitHeaderBody(Ar& ar, ProjectHeader& h)
{
    // The old name lines are read into locals, which stay empty when the file lacks them, and are
    // merged into modelName only if no ModelNameLine follows to fill it.
    if constexpr (Ar::kReading) {
        std::string first, second;
        if (ar.Holds(ProjectItem::OldModelName))
            ar.Line(first, kLineBuffer);
        if (ar.Holds(ProjectItem::SecondOldModelName))
            ar.Line(second, kLineBuffer);
        if (!ar.Holds(ProjectItem::ModelNameLine))
            h.modelName = ModelNameOfOldForms(first, second);
    }
    if (ar.Holds(ProjectItem::ModelNameLine))
        ar.Line(h.modelName, kLineBuffer);
    // These numbers and both paths are visited without a Holds test, so they directly follow
    // whichever name lines the file has.
    for (int32_t& number : h.modelVersion)
        ar.Int32(number);
    VisitPath(ar, h.modelLibrary);
    VisitPath(ar, h.parameterEditor);
}

// W5; in files of 0.94 to 1.16 the build stamp and the reserved words come
// between its counts and its items.
template <typename Ar> void VisitAdditionalTimes(Ar& ar, AdditionalTimeSets& times, ProgrammingState& programming)
{
    auto countOf = [](const auto& items) { return static_cast<int32_t>(items.size()); };
    // When writing, these sizes are what goes into the file; when reading, they are overwritten by
    // the file's counts.
    int32_t n1 = countOf(times.xDatasets), n2 = countOf(times.timeSets), n3 = countOf(times.times);
    ar.Int32(n1);
    ar.Int32(n2);
    ar.Int32(n3);
    if constexpr (Ar::kReading) {
        // The stamp must be consumed here, before the items, or the items would be read from the
        // wrong position. Two of its words are read only to step over them.
        if (ar.Holds(ProjectItem::StampInAdditionalTimes)) {
            int32_t ignored = 0, date = 0, revision = 0;
            ar.Int32(ignored);
            ar.Int32(ignored);
            ar.Int32(date);
            for (int32_t& word : programming.reserved)
                ar.Int32(word);
            ar.Int32(revision);
            ar.SetBuildStamp(date, revision);
        }
        // The counts come from the file, so they are checked before the resizes below. The last
        // argument is the size of one item: 8 bytes for a pair of int32 numbers or for one double.
        if (!ar.Count(n1, INT32_MAX, 8) || !ar.Count(n2, INT32_MAX, TimeSetImage::size()) ||
            !ar.Count(n3, INT32_MAX, 8))
            return;
        times.xDatasets.resize(static_cast<size_t>(n1));
        times.timeSets.resize(static_cast<size_t>(n2));
        times.times.resize(static_cast<size_t>(n3));
    }
    // All three lists already have their final size here, so the same loops serve reading and
    // writing.
    for (auto& pair : times.xDatasets) {
        ar.Int32(pair[0]);
        ar.Int32(pair[1]);
    }
    for (auto& set : times.timeSets)
        ar.Image(set);
    for (double& t : times.times)
        ar.Double(t);
}

// Handles a subroutine in either of two forms: one old image that is converted into the entry, or
// the formula block followed by its code. What comes after them is common to both.
template <typename Ar> void VisitSubroutine(Ar& ar, SubroutineEntry& s)
{
    if constexpr (Ar::kReading) {
        if (ar.Holds(ProjectItem::OldSubroutineImage)) {
            OldSubroutineImage old;
            ar.Image(old);
            SubroutineFromOldImage(old, s);
        }
    }
    if (!ar.Holds(ProjectItem::OldSubroutineImage)) {
        ar.Block(s.eqData);
        ar.CountedText(s.code);
    }
    // Both forms pass this check; a count of locals outside 0 to kMaxLocalParameters ends the
    // visit before the formal parameters.
    if (!ar.Check(s.eqData.localCount >= 0 && s.eqData.localCount <= formula::kMaxLocalParameters))
        return;
    ar.Int32(s.formalCount);
    // The count may be negative: -20 to 20 is accepted.
    ar.Check(s.formalCount >= -kMaxFormalParameters && s.formalCount <= kMaxFormalParameters);
    ar.Raw(s.signature);
    ar.TerminatedText(s.description);
    ar.Line(s.formalList, kFormalListBuffer);
    if (ar.Holds(ProjectItem::SubroutineWindowViews))
        ar.Block(s.view);
    if constexpr (Ar::kReading) {
        // Done when reading only, and after the block has been filled, since a reset before that
        // would be overwritten.
        if (ar.Holds(ProjectItem::OldEqDataWords))
            ResetOldEqDataWords(s.eqData);
    }
}

// A user array: its record, its elements when the record says they were
// allocated, its window's view state.
template <typename Ar> void VisitUserArray(Ar& ar, UserArrayEntry& a)
{
    ar.Image(a.record);
    // The record just visited is parsed again for its shape, because the shape alone tells how
    // many element bytes follow. This also holds when writing, so the record and the elements must
    // agree.
    platform::RecordReader reader(a.record.data(), a.record.size());
    formula::ARRAYDATA shape;
    bool allocated = false;
    if (!ar.Check(ReadArrayDataImage(reader, shape, allocated)))
        return;
    if (allocated) {
        // The shape has to be valid before a byte count is computed from it.
        if (!ar.Check(formula::ArrayShapeIsValid(shape)))
            return;
        ar.Bytes(a.elements, static_cast<uint64_t>(formula::ArrayElementBytes(shape)));
    } else {
        // An array whose record says it is not allocated must not carry elements, as the file
        // would have no place for them.
        ar.Check(a.elements.empty());
    }
    if (ar.Holds(ProjectItem::ArrayWindowViews))
        ar.Block(a.view);
}

// W9; files of 1.17 to 1.20 carry their build stamp around the reserved words.
template <typename Ar> void VisitProgramming(Ar& ar, ProgrammingState& p)
{
    // The stamp starts as the archive's own, which is what a writer stores; a reader replaces it
    // with the file's values.
    int32_t date = ar.writer().buildDate, revision = ar.writer().buildRevision;
    ar.Int32(p.toolsShown);
    if (ar.Holds(ProjectItem::StampInPrograms))
        ar.Int32(date);
    for (int32_t& word : p.reserved)
        ar.Int32(word);
    if (ar.Holds(ProjectItem::StampInPrograms)) {
        ar.Int32(revision);
        if constexpr (Ar::kReading)
            ar.SetBuildStamp(date, revision);
    }
}

template <typename Ar> void VisitTitles(Ar& ar, TitlesAndFormats& t)
{
    ar.Line(t.timeAxisTitle, kTitleBuffer);
    ar.Line(t.coordinateAxisTitle, kTitleBuffer);
    if (ar.Holds(ProjectItem::NumberFormats))
        for (std::string& format : t.numberFormats)
            ar.Line(format, kNumberFormatBuffer);
}

template <typename Ar> void VisitProjectDefaults(Ar& ar, ProjectDefaultsSection& d)
{
    // One item covers the multiplier and both axis blocks: they are present together or not at
    // all.
    if (ar.Holds(ProjectItem::ProjectTimeMultiplier)) {
        ar.Double(d.timeMultiplier);
        ar.Block(d.axis[0]);
        ar.Block(d.axis[1]);
    }
    // Likewise, the calculation options come and go with the two fonts.
    if (ar.Holds(ProjectItem::ProjectFonts)) {
        ar.Block(d.fonts[0]);
        ar.Block(d.fonts[1]);
        ar.Block(d.calcOptions);
    }
    // The block is visited even where its values are replaced further down, so that the reader
    // moves past it.
    if (ar.Holds(ProjectItem::ProgramWindowDefaults))
        ar.Block(d.programWindows);
    if (ar.Holds(ProjectItem::InfoWindowDefaults)) {
        ar.Int32(d.infoFontSize);
        ar.Int32(d.infoPlacement);
    } else if constexpr (Ar::kReading) {
        // The one build that wrote the program-window defaults without the
        // information window's wrote them wrong.
        if (ar.Holds(ProjectItem::ProgramWindowDefaults))
            d.programWindows = ar.context().builtInProgramWindows;
    }
    // The first option is an item apart from the other two, so a file can hold it without them.
    if (ar.Holds(ProjectItem::CurveIdOption1))
        ar.Int32(d.curveIdOptions[0]);
    if (ar.Holds(ProjectItem::CurveIdOptions23)) {
        ar.Int32(d.curveIdOptions[1]);
        ar.Int32(d.curveIdOptions[2]);
    }
}

template <typename Ar> void VisitAnimation(Ar& ar, TimeBarAnimation& a)
{
    for (int32_t* word : {&a.minDuration, &a.maxDuration, &a.duration, &a.interval})
        ar.Int32(*word);
    ar.Double(a.increment);
    ar.Int32(a.fixedInterval);
    ar.Int32(a.stepByIncrement);
}

// W13: the byte count as a decimal line, then the short parameter block.
template <typename Ar> void VisitParameterBlock(Ar& ar, std::vector<uint8_t>& block)
{
    // A writer stores this text as it stands; a reader has it replaced by the file's line.
    std::string countLine = std::to_string(block.size());
    ar.Line(countLine, kLineBuffer);
    uint64_t count = 0;
    if constexpr (Ar::kReading) {
        // Written as "%d": no sign, no leading zero.
        if (!ar.Check(!countLine.empty() && countLine.size() <= 10 && (countLine == "0" || countLine[0] != '0') &&
                      countLine.find_first_not_of("0123456789") == std::string::npos))
            return;
        // The conversion cannot fail: the check above leaves 1 to 10 digits, and even 9999999999
        // fits in 64 bits.
        count = std::stoull(countLine);
    } else {
        count = block.size();
    }
    // Ten digits can still exceed the limit: 2147483648 passes the test of the text and is refused
    // here, before any bytes of the block are visited.
    if (ar.Check(count <= INT32_MAX))
        ar.Bytes(block, count);
}

template <typename Ar> void VisitTimeBar(Ar& ar, TimeBarState& t)
{
    if (ar.Holds(ProjectItem::TimeBarTimes))
        for (double& time : t.times)
            ar.Double(time);
    // The mode and the new-graph words are visited for any version, while the times and the three
    // checks around them depend on the file.
    ar.Int32(t.mode);
    if (ar.Holds(ProjectItem::TSyncCheck))
        ar.Int32(t.tSyncCheck);
    if (ar.Holds(ProjectItem::AutoCheck))
        ar.Int32(t.autoCheck);
    if (ar.Holds(ProjectItem::ShiftCheck))
        ar.Int32(t.shiftCheck);
    for (int32_t& word : t.newGraphWords)
        ar.Int32(word);
}

template <typename Ar> void VisitTextExchange(Ar& ar, TextExchangeOptions& t)
{
    // Delimiters and import options are separate items, so a file may hold either without the
    // other.
    if (ar.Holds(ProjectItem::TextDelimiters))
        for (std::string& delimiters : t.delimiters)
            ar.Line(delimiters, kDelimiterBuffer);
    if (ar.Holds(ProjectItem::ImportOptions))
        for (int32_t& option : t.importOptions)
            ar.Int32(option);
}

// W1 to W15.
template <typename Ar> void VisitWorkspace(Ar& ar, ProjectImage& image)
{
    if (ar.Holds(ProjectItem::ReferenceSize)) {
        ar.Int32(image.referenceSize.width);
        ar.Int32(image.referenceSize.height);
    }
    // 5 + 4 is the least size of an entry: five text lines (three of the path, two names) of at
    // least one byte each, and the four-byte argument count.
    if (ar.Holds(ProjectItem::Libraries))
        VisitList(ar, image.libraries, INT32_MAX, 5 + 4, [&](UserLibraryFunction& f, int32_t) {
            VisitPath(ar, f.library);
            ar.Line(f.exportedName, kLineBuffer);
            ar.Line(f.callName, kLineBuffer);
            ar.Int32(f.argumentCount);
        });
    if (ar.Holds(ProjectItem::GlobalParameters))
        VisitList(ar, image.globalParameters, kMaxParameters, kParameterBytes,
                  [&](ParameterImage& p, int32_t) { ar.Block(p); });
    ModelStateWords& state = image.modelState;
    for (int32_t* word : {&state.editorNotAccepted, &state.editorCalled, &state.askDefaults})
        ar.Int32(*word);
    if (ar.Holds(ProjectItem::RestartRequest))
        ar.Int32(state.restartRequest);
    // Unlike the restart request before it, grid sharing is visited for any version.
    ar.Int32(state.gridSharing);
    // The programming state is passed along because some files keep its reserved words inside this
    // section.
    if (ar.Holds(ProjectItem::AdditionalTimes))
        VisitAdditionalTimes(ar, image.additionalTimes, image.programming);
    if (ar.Holds(ProjectItem::Programs)) {
        // The least size of an entry depends on which of the two subroutine forms the file uses.
        const uint64_t leastSubroutine =
            ar.Holds(ProjectItem::OldSubroutineImage) ? 15400 : EqDataRecord::kImageSize + 4;
        VisitList(ar, image.subroutines, INT32_MAX, leastSubroutine,
                  [&](SubroutineEntry& s, int32_t) { VisitSubroutine(ar, s); });
        // The least size counts the record alone, since elements and view are not present for each
        // array.
        VisitList(ar, image.arrays, kMaxUserArrays, ArrayDataImage::size(),
                  [&](UserArrayEntry& a, int32_t) { VisitUserArray(ar, a); });
        VisitList(ar, image.programWindows, INT32_MAX, PRGVIEWDATA::kImageSize,
                  [&](PRGVIEWDATA& view, int32_t) { ar.Block(view); });
        // Comes after the three lists, and only with them: a file without the Programs item has
        // none of the four.
        VisitProgramming(ar, image.programming);
    }
    VisitTitles(ar, image.titles);
    VisitProjectDefaults(ar, image.defaults);
    if (ar.Holds(ProjectItem::TimeBarAnimation))
        VisitAnimation(ar, image.animation);
    // The block tells its own length, so it needs no Holds test.
    VisitParameterBlock(ar, image.parameterBlock);
    VisitTimeBar(ar, image.timeBar);
    VisitTextExchange(ar, image.textExchange);
}

} // namespace project_layout
