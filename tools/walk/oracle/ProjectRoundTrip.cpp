/*
 * Describes what a project holds as looks, compares two such descriptions, and drives the
 * program's save and open commands without a user. ProjectContent gives a look for each graph and
 * one for the parameters; it is called before the open and again after it, and CompareContent
 * pairs the looks by window name. What the file does not keep is left out or marked: formulas that
 * are not settled or not repeatable give no values, and a waiting data table is excluded on both
 * sides. AnsweredProjectCommands replaces the commands' hooks while it lives and puts them back at
 * its end.
 */
#include "tools/walk/oracle/ProjectRoundTrip.h"

#include "app/CurvidorProgram.h"
#include "core/FormulaWorkspace.h"
#include "core/GraphApp.h"
#include "core/ModelHost.h"
#include "core/ProjectState.h"
#include "formula/LocalValues.h"
#include "frame/ui/MainFrame.h"
#include "graph/ui/GraphView.h"
#include "platform/TextFormat.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tables/ui/DataTableWindow.h"
#include "tools/walk/oracle/FormulaChecks.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace oracle {

namespace {

// The rows of a data table the round trip compares.
constexpr int kTableRows = 40;

// Seventeen digits make the text exact: two doubles print alike only if they are the same number,
// so comparing texts is enough.
std::string Exact(double value)
{
    return platform::formatText("%.17g", {value});
}

std::string Numbers(const std::vector<int32_t>& numbers)
{
    std::string text;
    for (int32_t number : numbers)
        text += std::to_string(number) + " ";
    return text;
}

// An FNV-1a digest of bytes, for a block compared whole.
std::string Digest(const std::vector<uint8_t>& bytes)
{
    // These are the standard 64-bit start value and prime of FNV-1a; the product wraps modulo 2^64
    // by design. The length stands in front, so blocks of different size differ whatever their
    // hash.
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return std::to_string(bytes.size()) + " bytes, digest " + platform::formatText("%llx", {hash});
}

// A program's local parameters with the values its code holds now.
void LocalParametersInto(const std::string& where, const formula::EQDATA& record, const formula::OPDATA& code,
                         Look& look)
{
    // Works on a copy, so taking over the running values leaves the project's own record as it
    // was.
    formula::EQDATA live = record;
    formula::TakeLiveValues(live, code.localValues);
    std::string text;
    // Bounded by the array's capacity as well as by the count in the record.
    for (int32_t i = 0; i < live.localCount && i < formula::kMaxLocalParameters; ++i)
        text +=
            live.locals[static_cast<size_t>(i)].name + " = " + Exact(live.locals[static_cast<size_t>(i)].value) + "; ";
    look.Text(where + " local parameters", text);
}

// What a table shows that the file does not keep: the points of a formula
// waiting for an update (a save compiles the windows' edits without
// computing them, an open computes them), or plotted points whose strokes
// the graph's next paint builds anew.
constexpr const char* kTableWaits = "waits for a formula update or a paint";

bool TableWaits(const CGraphView& graph, const tables::CWksView& table)
{
    // Pending strokes matter only to a table limited to the plotted points; a table of all data
    // does not depend on them.
    if (!table.allData() && graph.state().m_rebuildStrokes != 0)
        return true;
    // A single waiting formula is enough, whether or not the table shows it.
    for (int32_t j = 0; j < graph.curves().formulaCount(); ++j)
        if (FormulaWaits(graph, j))
            return true;
    return false;
}

// `look` without its data table's texts.
Look WithoutTable(const Look& look)
{
    // rfind with position 0 is a test for a prefix. It drops both the single "data table" entry
    // and the "data table, ..." entries of a table's content.
    Look kept(look.window());
    for (const auto& [where, text] : look.texts())
        if (where.rfind("data table", 0) != 0)
            kept.Text(where, text);
    for (const auto& [where, numbers] : look.values())
        kept.Values(where, numbers.values, numbers.required);
    return kept;
}

// The plain key "data table" is used only for a table that waits or is missing. A table with
// content has longer keys, so the loop finds nothing and the answer is false.
bool TableWaitsIn(const Look& look)
{
    for (const auto& [where, text] : look.texts())
        if (where == "data table")
            return text == kTableWaits;
    return false;
}

// The values of formula j as the project gives them back: as the graph
// holds them, or, on an own grid over limits that moved beyond their 14th
// digit only, over the graph's X limits, which the file keeps and an open
// computes over (values the file keeps stay as read). None when that
// computation cannot run now.
std::optional<CurvePipeline::FreshValues> ValuesGivenBack(const OracleParts& parts, CGraphView& graph, int32_t j)
{
    const FormulaCurve& formula = graph.curves().formula(j);
    // With equal limits the held values are what an open gives back, so they are copied and
    // nothing is computed.
    if (OwnGridLimits(graph, j) == AxisLimits{graph.state().m_xMin, graph.state().m_xMax})
        return CurvePipeline::FreshValues{formula.x, formula.y};
    // Must be created before the computation: it takes a copy of the workspace's system values and
    // its destructor puts them back on every return below.
    const KeptSystemValues kept(parts);
    std::optional<CurvePipeline::FreshValues> values = graph.Pipeline().ComputeAfresh(j);
    // Only Y stays as read from the file; X still comes from the computation over the graph's
    // limits.
    if (values && formula.eqData.storedValues != 0)
        values->y = formula.y;
    return values;
}

// Puts everything compared for one graph into a look: its limits and time, its curves, formulas
// and sets, and the linked table. Names and links are texts, curve values are arrays compared by
// bits.
Look GraphContent(const OracleParts& parts, CGraphView& graph, const RepeatableFormulas& repeatable,
                  const StoppedValues& stopped)
{
    // The window number is the key by which CompareContent finds this graph again, so it must be
    // the same after the open. The title is an ordinary entry, and a changed title shows up as a
    // difference.
    Look look("graph " + std::to_string(graph.windowNumber() + 1));
    const GraphViewState& s = graph.state();
    const CurveSet& curves = graph.curves();
    look.Text("title", graph.title());
    look.Text("kind", graph.isTimeGraph() ? "f(t)" : "f(x,t)");
    look.Text("X limits", Exact(s.m_xMin) + " .. " + Exact(s.m_xMax));
    look.Text("current time", Exact(s.m_currentTime) + ", stored time " + std::to_string(s.m_currentTimeIndex));
    look.Text("model functions shown", Numbers(curves.shownModelFunctions()));
    look.Text("curves shown", Numbers(curves.shownCurves()));
    for (int32_t k = 0; k < curves.modelCurveCount(); ++k) {
        const std::string where = "f(x=const,t) curve " + std::to_string(k + 1);
        look.Text(where + " name", std::string(FixedTextView(curves.modelCurve(k).curve.name)));
        look.Values(where, curves.modelCurve(k).values);
    }
    for (int32_t j = 0; j < curves.formulaCount(); ++j) {
        const FormulaCurve& formula = curves.formula(j);
        const std::string where = "formula " + std::to_string(j + 1);
        look.Text(where + " name", formula.eqData.name);
        look.Text(where + " text", formula.text);
        look.Text(where + " arguments",
                  "points " + std::to_string(formula.eqData.ownPointCount) + ", set " +
                      std::to_string(formula.eqData.xDatasetLink) + ", link " + std::to_string(formula.xLink));
        LocalParametersInto(where, formula.eqData, formula.code, look);
        // Only a formula that passes both tests can be expected to come back with equal values.
        // Name, text, arguments and local parameters are compared in any case.
        if (SettledFormula(graph, j, stopped) && repeatable.Of(formula.code)) {
            if (std::optional<CurvePipeline::FreshValues> values = ValuesGivenBack(parts, graph, j)) {
                // Not required, because the formula may be settled on one side only; its values
                // are then skipped instead of reported as missing.
                look.Values(where + " values", std::move(values->y), false);
                // X is listed only for a formula with points of its own, the case in which it has
                // its own grid.
                if (formula.eqData.ownPointCount > 0)
                    look.Values(where + " X", std::move(values->x), false);
            }
        }
    }
    for (int32_t m = 0; m < curves.freeCurveCount(); ++m) {
        const std::string where = "free curve " + std::to_string(m + 1);
        look.Text(where + " name", curves.freeCurve(m).name);
        look.Text(where + " X dataset", std::to_string(curves.freeCurve(m).xLink));
        look.Values(where, curves.freeCurve(m).values);
    }
    for (int32_t k = 0; k < curves.xDatasetCount(); ++k) {
        const std::string where = "X dataset " + std::to_string(k + 1);
        look.Text(where + " name", curves.xDataset(k).name);
        look.Text(where + " members", Numbers(curves.xDataset(k).members));
        look.Values(where, curves.xDataset(k).values);
    }
    {
        // The lock covers just the reading of the count and is released at the end of this block,
        // before the table is looked at.
        std::lock_guard guard(graph.modelData().dataLock());
        look.Text("stored times", std::to_string(graph.modelData().TimeCount()));
    }
    // The cast gives null both for no table and for another kind of window, and either is recorded
    // as "none".
    auto* table = dynamic_cast<tables::CWksView*>(graph.tableLink().table());
    if (table && TableWaits(graph, *table)) {
        look.Text("data table", kTableWaits);
    } else if (table) {
        // The prefix keeps the table's places apart from the graph's own and lets WithoutTable
        // find them.
        const Look content = FreshTableContent(parts, *table, kTableRows);
        for (const auto& [where, text] : content.texts())
            look.Text("data table, " + where, text);
    } else {
        look.Text("data table", "none");
    }
    return look;
}

Look ParameterContent(const OracleParts& parts)
{
    Look look("parameters");
    // The value now in use goes first; a parameter without an entry in `values` falls back to the
    // one in its definition. With three parameters and two values, the third is taken from its
    // definition.
    const GlobalParameters& globals = parts.app.workspace().globalParameters();
    for (size_t i = 0; i < globals.parameters.size(); ++i)
        look.Text("global parameter " + std::to_string(i + 1),
                  globals.parameters[i].name + " = " +
                      Exact(i < globals.values.size() ? globals.values[i] : globals.parameters[i].value));
    const Subroutines& subroutines = parts.app.workspace().subroutines();
    for (size_t k = 0; k < subroutines.texts.size(); ++k) {
        const std::string where = "subroutine " + std::to_string(k + 1);
        look.Text(where + " text", subroutines.texts[k]);
        // The three lists are indexed in parallel but may differ in length. A subroutine without a
        // record or code is compared by its text alone.
        if (k < subroutines.equations.size() && k < subroutines.codes.size())
            LocalParametersInto(where, subroutines.equations[k], subroutines.codes[k], look);
    }
    ModelHost& host = parts.app.host();
    look.Text("model", host.modelLibraryPath());
    // Without a loaded model there is no parameter block to build, and the empty path alone is
    // compared.
    if (!host.modelLibraryPath().empty())
        look.Text("model parameters", Digest(host.BuildParameterBlock(editor::BlockForm::Full)));
    return look;
}

} // namespace

std::vector<Look> ProjectContent(const OracleParts& parts, const StoppedValues& stopped)
{
    const std::vector<CGraphView*> graphs = GraphViewsOf(parts.frame.graphs());
    // Built once over all graphs, since a program in one graph can write what a formula in another
    // reads.
    const RepeatableFormulas repeatable(graphs, parts.app.workspace().subroutines());
    std::vector<Look> content;
    for (CGraphView* graph : graphs)
        content.push_back(GraphContent(parts, *graph, repeatable, stopped));
    content.push_back(ParameterContent(parts));
    return content;
}

// Looks are compared in the order of `before`. A window that exists on one side only gives a
// single difference, not one for each of its entries.
std::vector<Difference> CompareContent(const std::vector<Look>& before, const std::vector<Look>& after)
{
    // Matched looks are erased below, so what remains at the end was there only after the open.
    // The pointers refer to `after`, which stays untouched.
    std::map<std::string, const Look*> afterByWindow;
    for (const Look& look : after)
        afterByWindow.emplace(look.window(), &look);
    std::vector<Difference> differences;
    for (const Look& look : before) {
        const auto found = afterByWindow.find(look.window());
        if (found == afterByWindow.end()) {
            differences.push_back({look.window(), "the window", "before", "(none after)"});
            continue;
        }
        // A table that waits on either side is not compared.
        const bool tableWaits = TableWaitsIn(look) || TableWaitsIn(*found->second);
        // If either side waits, the table is taken out of both looks. Removing it from one only
        // would report all its texts as missing on the other.
        for (Difference& difference : tableWaits ? Compare(WithoutTable(look), WithoutTable(*found->second), SIZE_MAX)
                                                 : Compare(look, *found->second, SIZE_MAX))
            differences.push_back(std::move(difference));
        afterByWindow.erase(found);
    }
    for (const auto& [window, look] : afterByWindow)
        differences.push_back({window, "the window", "(none before)", "after"});
    return differences;
}

// Holds the hooks to put back and the object that answers message boxes, which therefore works
// exactly as long as the commands object lives.
struct AnsweredProjectCommands::Kept {
    ScriptedMessageBoxes boxes;
    FileChooser chooseSaveFile;
    CProjectCommands::LibraryApproval approveLibraries;
    decltype(CProjectCommands::m_showRenamedNames) showRenamedNames;
};

AnsweredProjectCommands::AnsweredProjectCommands(const OracleParts& parts)
    : m_parts(parts)
    , m_kept(std::make_unique<Kept>())
{
    CProjectCommands& commands = m_parts.program.projectCommands();
    m_kept->chooseSaveFile = commands.m_chooseSaveFile;
    m_kept->approveLibraries = commands.m_approveLibraries;
    m_kept->showRenamedNames = commands.m_showRenamedNames;
    // Libraries are approved and the list of renamed names is passed over without a window,
    // because nobody is there to answer and the walk would stand still.
    commands.m_approveLibraries = [](const std::vector<std::string>&, QWidget*) { return true; };
    commands.m_showRenamedNames = [](const std::vector<int>&, const std::vector<std::string>&, QWidget*) {};
}

// Every hook replaced by the constructor or by SaveAs is put back here. The message box answers
// end afterwards, when `m_kept` is destroyed.
AnsweredProjectCommands::~AnsweredProjectCommands()
{
    CProjectCommands& commands = m_parts.program.projectCommands();
    commands.m_chooseSaveFile = m_kept->chooseSaveFile;
    commands.m_approveLibraries = m_kept->approveLibraries;
    commands.m_showRenamedNames = m_kept->showRenamedNames;
}

bool AnsweredProjectCommands::SaveAs(const std::string& path)
{
    CProjectCommands& commands = m_parts.program.projectCommands();
    // The path is captured by value: this chooser stays installed after SaveAs returns, until the
    // destructor restores the earlier one.
    commands.m_chooseSaveFile = [path](const FileChoice&, QWidget*) { return path; };
    commands.OnSaveProjectAs();
    return m_parts.app.project().projectPath() == path;
}

bool AnsweredProjectCommands::Open(const std::string& path)
{
    // The path goes straight to the reading command, so no file chooser needs an answer here.
    return m_parts.program.projectCommands().ReadProjectFile(path);
}

// Gives the texts of the message boxes recorded since construction, those of the save and of the
// open together, so it is called after both.
std::vector<std::string> AnsweredProjectCommands::asked() const
{
    std::vector<std::string> texts;
    for (const platform::MessageBoxRequest& request : m_kept->boxes.shown)
        texts.push_back(request.text);
    return texts;
}

} // namespace oracle
