/*
 * Carries the values edited on the options sheet into the settings copies and the open graphs, one
 * step per page. ApplyOptions builds a short-lived ApplyRun, whose Run calls the steps in
 * sequence; a step stores its value in the copies that its page's ticks select and then changes
 * the graphs its page targets. Steps whose result has to be shown leave marks in m_changed,
 * m_titledTables or m_formatsChanged, and ShowChangedGraphs reads these marks at the end, so a
 * graph changed by several steps is redrawn once. The multiplier steps first ask
 * CheckMultiplierForGraphs, so one refusing graph keeps the value out of every graph.
 * AddOptionsPages sets up the targets the steps query by page number, so it has to run before an
 * Apply.
 */
#include "frame/OptionsApply.h"

#include "core/AppSettings.h"
#include "core/FixedText.h"
#include "frame/DialogStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/OptionsGraphs.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <vector>

namespace frame {

namespace {

// The X multiplier is stored in this axis block of the settings; LoadPageValues reads it back from
// the same block.
constexpr size_t kXAxis = static_cast<size_t>(AxisGraphKind::TimeFunctions);

// The graphs a page's targets choose, in their order.
std::vector<int> TargetedGraphs(const OptionTargets& targets, OptionsPage page, OptionsWindows& windows)
{
    std::vector<int> graphs;
    switch (targets.graphsTargeted(page)) {
    case OptionTargets::GraphChoice::All:
        // Indices go in ascending order, so the multiplier check reports the lowest-numbered graph
        // that refuses.
        for (int i = 0; i < windows.graphCount(); ++i)
            graphs.push_back(i);
        break;
    case OptionTargets::GraphChoice::Active:
        // activeGraph() is -1 when the sheet was not opened from a graph. The range check then
        // leaves the list empty, and the callers' loops do nothing.
        if (windows.activeGraph() >= 0 && windows.activeGraph() < windows.graphCount())
            graphs.push_back(windows.activeGraph());
        break;
    case OptionTargets::GraphChoice::None: break;
    }
    return graphs;
}

// Counts the graphs that are not time graphs, the only ones the coordinate multiplier page can
// change. Three time graphs and one coordinate graph give 1.
int xGraphCount(OptionsWindows& windows)
{
    int count = 0;
    for (int i = 0; i < windows.graphCount(); ++i)
        count += windows.graph(i).isTimeGraph() ? 0 : 1;
    return count;
}

// One Apply: the settings copies a page writes and the graphs it changes.
class ApplyRun {
public:
    // Keeps references only, so the arguments must outlive the run. m_changed gets one flag per
    // graph open now; the graph count must stay the same until Run returns, as later indices are
    // not checked against its size.
    ApplyRun(void* owner, OptionsValues& values, OptionTargets& targets, AppSettings& settings, OptionsWindows& windows)
        : m_owner(owner)
        , m_values(values)
        , m_targets(targets)
        , m_settings(settings)
        , m_windows(windows)
        , m_changed(static_cast<size_t>(windows.graphCount()), false)
    {
    }

    void Run()
    {
        // Every graph ends its editing and drops its selection, targeted or not, before any step
        // changes fonts, axes or legends.
        for (int i = 0; i < m_windows.graphCount(); ++i)
            m_windows.graph(i).EndEditing();
        ApplyFonts();
        ApplyTimeMultiplier();
        ApplyXMultiplier();
        ApplyAxisTitles();
        ApplyFormulaOptions();
        ApplyCodeEditor();
        ApplyImportHiding();
        ApplyCurveIds();
        ApplyNumberFormats();
        // Has to follow all the steps, because it acts on the marks they leave.
        ShowChangedGraphs();
        // A refused multiplier ends only its own step, so control reaches this point and the marks
        // are cleared in that case too.
        m_targets.ClearModified();
    }

private:
    bool ticked(OptionsPage page, OptionTarget target) const { return m_targets.ticked(page, target); }

    // Changes the project copy (new graphs ticked) and the program default
    // (new projects ticked, to be written on exit) with `change`.
    template <typename Change> void WriteCopies(OptionsPage page, Change change, bool projectAlways = false)
    {
        // projectAlways serves the number format page, which writes the project copy without
        // asking for a tick.
        if (projectAlways || ticked(page, OptionTarget::NewGraphs))
            WriteCopy(SettingCopy::Project, change);
        if (ticked(page, OptionTarget::NewProjects)) {
            WriteCopy(SettingCopy::ProgramDefault, change);
            // Storing the program default changes only the settings in memory; this flag asks for
            // them to be written when the program exits.
            m_settings.setWriteDefaultsOnExit(true);
        }
    }
    template <typename Change> void WriteCopy(SettingCopy copy, Change change)
    {
        // Edits a local copy of the whole record and stores it back. `change` should touch only
        // its own page's fields, so that the values of the other pages pass through unaltered.
        DefaultSettings settings = m_settings.Settings(copy);
        change(settings);
        m_settings.SetSettings(copy, settings);
    }

    std::vector<int> Targeted(OptionsPage page) const { return TargetedGraphs(m_targets, page, m_windows); }

    void MarkChanged(int graph) { m_changed[static_cast<size_t>(graph)] = true; }

    void ApplyFonts()
    {
        const GraphFontSet fonts = FontsToApply(m_values);
        // The sheet's own values take the merged fonts as well, so fonts with ticked boxes now
        // match the selected one there too. StoreFonts and the graphs below use the same set.
        m_values.fonts = fonts;
        WriteCopies(kFontsPage, [&fonts](DefaultSettings& settings) { StoreFonts(settings, fonts); });
        for (int graph : Targeted(kFontsPage)) {
            m_windows.graph(graph).SetFonts(fonts);
            MarkChanged(graph);
        }
    }

    void ApplyTimeMultiplier()
    {
        const double value = m_values.timeMultiplier;
        // The settings copies take the value before the graphs are asked, so a refusal below keeps
        // it out of the open graphs only.
        WriteCopies(kTimeMultiplierPage, [value](DefaultSettings& settings) { settings.timeMultiplier = value; });
        // All targeted graphs are checked before the first is changed, so the value reaches either
        // all of them or none. The check has already shown the refusing graph's own message; the
        // warning follows as a second box.
        if (!CheckMultiplierForGraphs(m_owner, m_windows, m_targets, true, value)) {
            ShowWarning(ids::TimeMultiplierNotApplied);
            return;
        }
        for (int index : Targeted(kTimeMultiplierPage)) {
            OptionsGraph& graph = m_windows.graph(index);
            // A graph that already has exactly this value is neither set nor marked, which spares
            // it a redraw.
            if (graph.timeMultiplier() == value)
                continue;
            graph.SetTimeMultiplier(value);
            // A time graph also uses the value for its X axis and must be redrawn. A coordinate
            // graph's drawing stays as it is, but if it is the active graph the time bar has to
            // follow at once, since ShowChangedGraphs syncs the bar only for marked graphs.
            if (graph.isTimeGraph())
                MarkChanged(index);
            else if (index == m_windows.activeGraph())
                graph.SyncTimeBar();
        }
    }

    void ApplyXMultiplier()
    {
        const double value = m_values.xMultiplier;
        WriteCopies(kXMultiplierPage, [value](DefaultSettings& settings) { settings.axis[kXAxis].multiplier = value; });
        // Works as in the time multiplier step: the copies are already written, and one refusal
        // leaves every graph with its old X multiplier.
        if (!CheckMultiplierForGraphs(m_owner, m_windows, m_targets, false, value)) {
            ShowWarning(ids::XMultiplierNotApplied);
            return;
        }
        for (int index : Targeted(kXMultiplierPage)) {
            OptionsGraph& graph = m_windows.graph(index);
            // Time graphs are passed over even when targeted, because their X axis follows the
            // time multiplier.
            if (graph.isTimeGraph() || graph.xMultiplier() == value)
                continue;
            graph.SetXMultiplier(value);
            MarkChanged(index);
        }
    }

    void ApplyAxisTitles()
    {
        // Taken before the write so that the stored titles can be compared. If new graphs are not
        // ticked, the project copy stays the same, both snapshots agree and no table is refilled.
        const DefaultSettings before = m_settings.Settings(SettingCopy::Project);
        WriteCopies(kAxisTitlePage, [this](DefaultSettings& settings) {
            SetFixedText(settings.axisTitles[0], m_values.timeAxisTitle);
            SetFixedText(settings.axisTitles[1], m_values.coordinateAxisTitle);
        });
        // A data table heads its X columns with the project's title of its
        // graph's kind: those tables are filled again.
        const DefaultSettings after = m_settings.Settings(SettingCopy::Project);
        for (int index = 0; index < m_windows.graphCount(); ++index) {
            // Picks the same slot as the write above: 0 for the time axis title, 1 for the
            // coordinate axis title. If only the time title changed, only time graphs enter
            // m_titledTables.
            const size_t kind = m_windows.graph(index).isTimeGraph() ? 0 : 1;
            if (FixedTextView(before.axisTitles[kind]) != FixedTextView(after.axisTitles[kind]))
                m_titledTables.push_back(index);
        }
    }

    void ApplyFormulaOptions()
    {
        const CalcOptions& options = m_values.calcOptions;
        // Written out instead of going through WriteCopies because the project's case has a second
        // effect: the array view settings take the recalculation option too.
        if (ticked(kFormulasPage, OptionTarget::NewGraphs)) {
            WriteCopy(SettingCopy::Project, [&options](DefaultSettings& settings) { settings.calcOptions = options; });
            m_settings.SetArrayViewRecalculation(options);
        }
        if (ticked(kFormulasPage, OptionTarget::NewProjects)) {
            WriteCopy(SettingCopy::ProgramDefault,
                      [&options](DefaultSettings& settings) { settings.calcOptions = options; });
            m_settings.setWriteDefaultsOnExit(true);
        }
        // The graphs take the project's flags, whether or not this Apply
        // changed them.
        const CalcOptions project = m_settings.Settings(SettingCopy::Project).calcOptions;
        for (int graph : Targeted(kFormulasPage))
            m_windows.graph(graph).SetSavePlotPoints(project.savePlotPoints);
        // The recalculation flag belongs to the arrays, not to a single graph, so targeting either
        // the active graph or all graphs sets it for every array.
        if (m_targets.graphsTargeted(kFormulasPage) != OptionTargets::GraphChoice::None)
            m_windows.SetArrayRecalculation(static_cast<int16_t>(project.recalcAfterArrayEdit));
    }

    void ApplyCodeEditor()
    {
        // The code editor page's graph targets are the active code editor
        // window and all existing programs.
        const OptionTargets::GraphChoice programs = m_targets.graphsTargeted(kCodeEditorPage);
        // With All the settings go to every program; with Active the second argument is false and
        // only the active code editor window takes them.
        if (programs != OptionTargets::GraphChoice::None)
            m_windows.ApplyCodeEditorSettings(m_values.codeEditor, programs == OptionTargets::GraphChoice::All);
        const PRGVIEWDATA& block = m_values.codeEditor;
        // The editor block lives in importOptions, the field LoadPageValues fills the page from.
        WriteCopies(kCodeEditorPage,
                    [&block](DefaultSettings& settings) { TakeCodeEditorSettings(settings.importOptions, block); });
    }

    void ApplyImportHiding()
    {
        const int32_t hiding = m_values.importHiding;
        // Slot 2 of curveIdOptions holds the import threshold; slots 0 and 1 belong to the curve
        // ID page. A negative value means that all new curves are hidden and is stored as it
        // stands.
        WriteCopies(kImportPage, [hiding](DefaultSettings& settings) { settings.curveIdOptions[2] = hiding; });
        for (int graph : Targeted(kImportPage))
            m_windows.graph(graph).SetImportHiding(hiding);
    }

    void ApplyCurveIds()
    {
        const bool legend = m_values.curveIdsInLegend;
        const bool titles = m_values.formulaIdsInTitles;
        // Slot 2 is left alone because the import page owns it. The flags are stored as 1 or 0,
        // and loading takes any nonzero value as set.
        WriteCopies(kCurveIdPage, [legend, titles](DefaultSettings& settings) {
            settings.curveIdOptions[0] = legend ? 1 : 0;
            settings.curveIdOptions[1] = titles ? 1 : 0;
        });
        for (int index : Targeted(kCurveIdPage)) {
            OptionsGraph& graph = m_windows.graph(index);
            // Both setters do visible work, rebuilding the legend or retitling program windows, so
            // they are called only when the flag really differs.
            if (graph.showsCurveIdsInLegend() != legend)
                graph.SetCurveIdsInLegend(legend);
            if (graph.showsFormulaIdsInTitles() != titles)
                graph.SetFormulaIdsInTitles(titles);
        }
    }

    void ApplyNumberFormats()
    {
        // A project format whose digits the lists do not offer ("%g") stays
        // as it is until the user picks a digit count.
        std::array<std::string, 3> formats;
        for (size_t i = 0; i < 3; ++i) {
            const NumberFormatChoice& choice = m_values.numberFormats[i];
            formats[i] = FitsDigitList(choice, static_cast<int>(i)) ? BuildNumberFormat(choice)
                                                                    : std::string(m_settings.numberFormat(i));
        }
        // Must come before the write below, which would make the stored formats equal to the new
        // ones. Only the first two formats count here; a change of the third is stored but
        // refreshes nothing.
        for (size_t i = 0; i < 2; ++i)
            m_formatsChanged |= !platform::EqualNoCase(formats[i], m_settings.numberFormat(i));
        WriteCopies(
            kNumberFormatPage,
            [&formats](DefaultSettings& settings) {
                for (size_t i = 0; i < 3; ++i)
                    SetFixedText(settings.numberFormats[i], formats[i]);
            },
            true);
    }

    void ShowChangedGraphs()
    {
        // Suppose graph 0 is marked changed, graph 1 is in m_titledTables and graph 2 is in
        // neither. Graph 0 is redrawn and its table refilled, graph 1 only gets its table
        // refilled, and graph 2 is left alone unless a number format changed, which refills every
        // table.
        for (int index = 0; index < m_windows.graphCount(); ++index) {
            OptionsGraph& graph = m_windows.graph(index);
            if (m_changed[static_cast<size_t>(index)]) {
                graph.Redraw();
                if (index == m_windows.activeGraph())
                    graph.SyncTimeBar();
                graph.RefillTable();
            } else if (m_formatsChanged || std::ranges::find(m_titledTables, index) != m_titledTables.end()) {
                graph.RefillTable();
            }
        }
        if (m_formatsChanged)
            m_windows.ShowNumbersAgain();
    }

    // Both callers come here after CheckMultiplierForGraphs returned false, and by then it has
    // called RegisterDialogStrings. The box gets no caption text of its own.
    void ShowWarning(uint32_t id)
    {
        ShowMessageBox(platform::languageStrings().get(), m_owner, platform::loadString(id), nullptr,
                       platform::mb::Ok | platform::mb::IconExclamation);
    }

    void* m_owner;
    OptionsValues& m_values;
    OptionTargets& m_targets;
    AppSettings& m_settings;
    OptionsWindows& m_windows;
    // Indexed by graph number; true means redraw, refill the table and, for the active graph, sync
    // the time bar.
    std::vector<bool> m_changed;
    // Set by ApplyNumberFormats and read by ShowChangedGraphs, where it concerns all graphs at
    // once.
    bool m_formatsChanged = false;
    std::vector<int> m_titledTables; // graphs whose table heads took a new axis title
};

} // namespace

void AddOptionsPages(OptionTargets& targets, OptionsWindows& windows)
{
    const int graphs = windows.graphCount();
    const int active = windows.activeGraph();
    // The range test comes first so that graph() is never called with -1 or an index past the end.
    const bool activeIsXGraph = active >= 0 && active < graphs && !windows.graph(active).isTimeGraph();
    const TargetPageSetup graphPage{true, true, graphs, true};
    const TargetPageSetup defaultsOnly{false, true, 0, true};
    // The calls must keep the order of OptionsPage, because the steps ask the targets by page
    // number.
    targets.AddPage(graphPage);                                          // fonts
    targets.AddPage(graphPage);                                          // time multiplier
    // Offers only coordinate graphs, matching ApplyXMultiplier, which skips time graphs.
    targets.AddPage({true, true, xGraphCount(windows), activeIsXGraph}); // coordinate multiplier
    targets.AddPage(defaultsOnly);                                       // axis titles
    targets.AddPage(graphPage);                                          // formulas
    const int programs = windows.programCount();
    // Counts programs where the other pages count graphs. The active target needs at least one
    // program and a program window in front.
    targets.AddPage({true, true, programs, programs > 0 && windows.activeProgramWindow(), true}); // code editor
    targets.AddPage(graphPage);                                                                   // data import
    targets.AddPage(graphPage);                                                                   // curve IDs
    targets.AddPage({false, false, 0, true}); // number formats: the project copy always
}

bool CheckMultiplierForGraphs(void* owner, OptionsWindows& windows, const OptionTargets& targets, bool time,
                              double value)
{
    const OptionsPage page = time ? kTimeMultiplierPage : kXMultiplierPage;
    for (int index : TargetedGraphs(targets, page, windows)) {
        OptionsGraph& graph = windows.graph(index);
        // Time graphs have no say in the X multiplier, since the step will not change them.
        if (!time && graph.isTimeGraph())
            continue;
        // A time graph shows its X axis with the time multiplier too.
        const double xMultiplier = time ? (graph.isTimeGraph() ? value : 0.0) : value;
        // A 0 tells the graph that this multiplier stays unchanged. For a new time multiplier of
        // 2.5 a time graph is asked about (2.5, 2.5) and a coordinate graph about (0, 2.5); for a
        // new X multiplier of 2.5 the question is (2.5, 0).
        const std::string refusal = graph.MultiplierRefusal(xMultiplier, time ? value : 0.0);
        if (refusal.empty())
            continue;
        RegisterDialogStrings();
        // Graph numbers start at 1 for the user, so index 0 is shown as 1.
        const std::string caption =
            platform::formatText(platform::loadString(ids::GraphCaption), {index + 1, graph.title()});
        ShowMessageBox(platform::languageStrings().get(), owner, refusal, caption.c_str(),
                       platform::mb::Ok | platform::mb::IconStop);
        // Stops at the first refusal, so the user gets one message even if several graphs would
        // refuse.
        return false;
    }
    return true;
}

void ApplyOptions(void* owner, OptionsValues& values, OptionTargets& targets, AppSettings& settings,
                  OptionsWindows& windows)
{
    ApplyRun(owner, values, targets, settings, windows).Run();
}

} // namespace frame
