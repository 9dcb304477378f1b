/*
 * Converts or fills in what older project files store differently or lack, mostly by asking
 * FileHolds about the file's writer. For graphs, GraphEntryLayoutOf and GraphEntryDefaults prepare
 * the reading of an entry, and CompleteOldGraphEntry corrects it afterwards. The two completing
 * functions copy from image.defaults, so that section must be filled before they run.
 */
#include "core/project/OldProjectFiles.h"

#include <algorithm>

#include "core/SettingsRecords.h"

namespace {

// Case-blind comparison of texts in the Windows-1257 code page: ASCII
// letters and the two accented ones of the model's old name.
bool EqualNoCase1257(std::string_view a, std::string_view b)
{
    // Both accented capitals lie 0x20 below their small forms, as ASCII capitals do: 0xDB becomes
    // 0xFB. Other bytes above 0x7F are compared unchanged.
    auto fold = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0xDB || u == 0xD8) // Ū, Ų
            return static_cast<unsigned char>(u + 0x20);
        return static_cast<unsigned char>(u >= 'A' && u <= 'Z' ? u + 0x20 : u);
    };
    // The sizes must be compared first, because std::equal takes its length from `a` alone and
    // would read past a shorter `b`.
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

} // namespace

std::string ModelNameOfOldForms(const std::string& first, const std::string& second)
{
    // One matching form is enough. A hex escape runs on over every hex digit after it; here the
    // `v` and the space end the two escapes, which matters if the text is edited.
    if (EqualNoCase1257(first, "Kr\xFBvinink\xF8 kinetika") || EqualNoCase1257(second, "Kruvininku kinetika"))
        return "Charge carrier kinetics";
    return first;
}

void SubroutineFromOldImage(const OldSubroutineImage& image, SubroutineEntry& subroutine)
{
    constexpr size_t kCodeOffset = 1001;
    // Starting from a fresh record keeps nothing of an earlier name or of other fields in the
    // entry.
    subroutine.eqData = EqDataRecord();
    // Cut to one byte less than the field, so a long name cannot reach the last byte, which keeps
    // the fresh record's value.
    const std::string_view name = image.textAt(0).substr(0, subroutine.eqData.name.size() - 1);
    std::copy(name.begin(), name.end(), subroutine.eqData.name.begin());
    subroutine.code = std::string(image.textAt(kCodeOffset));
}

void ResetOldEqDataWords(EqDataRecord& eqData)
{
    // Replaces whatever the words held before: the first five become 0 and the last three -1.
    constexpr int32_t kWords[8] = {0, 0, 0, 0, 0, -1, -1, -1};
    std::copy(std::begin(kWords), std::end(kWords), std::begin(eqData.words));
}

ProjectDefaultsSection DefaultsSectionOf(const DefaultSettings& settings)
{
    ProjectDefaultsSection d;
    d.timeMultiplier = settings.timeMultiplier;
    // std::copy checks no bounds, so each target array here must be at least as long as the
    // settings' array it is filled from.
    std::copy(std::begin(settings.axis), std::end(settings.axis), d.axis.begin());
    std::copy(std::begin(settings.fonts), std::end(settings.fonts), d.fonts.begin());
    d.calcOptions = settings.calcOptions;
    // Despite its name, importOptions supplies the program-window defaults, which
    // CompleteProgramViews later hands on to views.
    d.programWindows = settings.importOptions;
    d.infoFontSize = settings.infoFontSize;
    d.infoPlacement = settings.infoPlacement;
    std::copy(std::begin(settings.curveIdOptions), std::end(settings.curveIdOptions), d.curveIdOptions.begin());
    return d;
}

void CompleteProgramViews(ProjectImage& image, const ProjectFileWriter& writer, const ProjectReadContext& context)
{
    // Views an older file does not hold take the project's program-window
    // defaults, which the file holds only after them; so do the fields a
    // view of an older file lacks, a graph formula's editor view too.
    const PRGVIEWDATA& defaults = image.defaults.programWindows;
    const bool ownFontSize = FileHolds(writer, ProjectItem::ProgramWindowFontSize);
    const bool ownSwitches = FileHolds(writer, ProjectItem::ProgramWindowSwitches);
    // Touches only the fields the file lacks, so values read from the file survive. The two groups
    // are tested separately because a file may hold one without the other.
    auto complete = [&](PRGVIEWDATA& view) {
        if (!ownFontSize)
            view.fontSize = defaults.fontSize;
        if (!ownSwitches) {
            view.statusBar = defaults.statusBar;
            view.rememberPlacement = defaults.rememberPlacement;
        }
    };
    const bool subroutineViews = FileHolds(writer, ProjectItem::SubroutineWindowViews);
    for (size_t i = 0; i < image.subroutines.size(); ++i) {
        PRGVIEWDATA& view = image.subroutines[i].view;
        if (!subroutineViews) {
            // The copy also brings the defaults' own subroutine number, so the index has to be set
            // after it.
            view = defaults;
            view.subroutine = static_cast<int32_t>(i);
        }
        // Changes nothing in a view just copied from the defaults; it matters for views that were
        // read without these fields.
        complete(view);
    }
    for (PRGVIEWDATA& view : image.programWindows)
        complete(view);
    for (GRAPHRECORD& graph : image.graphs)
        for (GraphFormulaRecord& formula : graph.formulas)
            complete(formula.viewData);
    if (!FileHolds(writer, ProjectItem::ArrayWindowViews))
        for (size_t i = 0; i < image.arrays.size(); ++i) {
            // Array views start from the context's template, not from the project's program-window
            // defaults, and get their position after the copy for the same reason as the
            // subroutines.
            image.arrays[i].view = context.arrayViewTemplate;
            image.arrays[i].view.arrayPosition = static_cast<int32_t>(i);
        }
}

GraphEntryLayout GraphEntryLayoutOf(const ProjectFileWriter& writer, const ProjectReadContext& context)
{
    auto holds = [&writer](ProjectItem item) { return FileHolds(writer, item); };
    GraphEntryLayout layout;
    layout.windowNumber = holds(ProjectItem::GraphNumber);
    layout.leadingWords = holds(ProjectItem::LeadingGraphWords);
    layout.xSync = holds(ProjectItem::XSyncWord);
    layout.analysisWords = holds(ProjectItem::AnalysisWords);
    layout.smoothingWords = holds(ProjectItem::SmoothingWords);
    layout.showTimeEdit = holds(ProjectItem::TimeEditWord);
    layout.shiftTimeWindow = holds(ProjectItem::ShiftWord);
    layout.freeCurveCount = holds(ProjectItem::FreeCurveCount);
    layout.lineCount = holds(ProjectItem::LineCount);
    layout.formulaCount = holds(ProjectItem::FormulaCount);
    layout.clientSize = holds(ProjectItem::GraphClientSize);
    // The first item held decides, so the order of the tests counts if a file holds more than one.
    // A file with none of the three has blocks of 904 bytes.
    layout.axisBlockBytes = holds(ProjectItem::CurrentAxisLayout) ? AXISOPTIONS::kImageSize
        : holds(ProjectItem::AxisLayout1040)                      ? 1040
        : holds(ProjectItem::AxisLayout928)                       ? 928
                                                                  : 904;
    layout.familyFormats = holds(ProjectItem::FamilyFormats);
    layout.orderAndTable = holds(ProjectItem::GraphOrderAndTable);
    layout.formatTemplate = context.modelFormatTemplate;
    return layout;
}

GRAPHRECORD GraphEntryDefaults(const ProjectFileWriter&, const ProjectImage&, int32_t index)
{
    GRAPHRECORD graph;
    // The entry's index serves as window number unless the entry brings its own.
    graph.windowNumber = index;
    graph.stackingPosition = -1;
    graph.tableState.orderCounter = -1;
    return graph;
}

void CompleteOldGraphEntry(GRAPHRECORD& graph, const ProjectFileWriter& writer, const ProjectImage& image)
{
    if (!FileHolds(writer, ProjectItem::CurrentAxisLayout)) {
        // Axes of an older layout were passed over: the project's defaults
        // for the graph's kind stand in for them.
        const auto kind = graph.isTimeGraph != 0 ? AxisGraphKind::TimeFunctions : AxisGraphKind::CoordinateFunctions;
        // Both axes start from the same default; there is one per kind of graph, not one per axis.
        graph.xAxis = graph.yAxis = image.defaults.axis[static_cast<size_t>(kind)];
    }
    // Tested apart from the axis layout, as either correction may be needed without the other.
    if (FileHolds(writer, ProjectItem::OldEqDataWords))
        for (GraphFormulaRecord& formula : graph.formulas)
            ResetOldEqDataWords(formula.eqData);
}
