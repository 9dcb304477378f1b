// The tool windows beside the graphs and programs: the programming tools
// against a tools window bound afresh to the active program window, and the
// point dialog against a dialog bound afresh to the graph's current curve.
#include "tools/walk/oracle/WindowLooks.h"

#include "app/CurvidorProgram.h"
#include "app/ProgrammingTools.h"
#include "core/AppSettings.h"
#include "core/GraphApp.h"
#include "core/WindowState.h"
#include "frame/ui/EditDisable.h"
#include "frame/ui/MainFrame.h"
#include "graph/GraphViewState.h"
#include "graph/ui/FormulaToolsDlg.h"
#include "graph/ui/PointDialog.h"
#include "platform/TextFormat.h"
#include "program/ui/ProgramDoc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <set>

namespace oracle {

namespace {

constexpr const char* kToolsWindow = "programming tools";
constexpr const char* kPointWindow = "point dialog";

// The controls of the tools window, by their identifiers.
constexpr int kToolControls[] = {
    CFormulaToolsDlg::InsertFt,          CFormulaToolsDlg::InsertFx,
    CFormulaToolsDlg::InsertFc,          CFormulaToolsDlg::SubroutinesButton,
    CFormulaToolsDlg::DllButton,         CFormulaToolsDlg::BuiltInCombo,
    CFormulaToolsDlg::NameButton,        CFormulaToolsDlg::GlobalButton,
    CFormulaToolsDlg::LocalButton,       CFormulaToolsDlg::ArraysButton,
    CFormulaToolsDlg::CurveFormatButton, CFormulaToolsDlg::CompileButton,
    CFormulaToolsDlg::ApplyButton,       CFormulaToolsDlg::Status,
    CFormulaToolsDlg::ArgumentGroup,     CFormulaToolsDlg::AxisRadio,
    CFormulaToolsDlg::IndependentRadio,  CFormulaToolsDlg::DatasetRadio,
    CFormulaToolsDlg::AxisPointsEdit,    CFormulaToolsDlg::MinimumEdit,
    CFormulaToolsDlg::MaximumEdit,       CFormulaToolsDlg::SetCountEdit,
    CFormulaToolsDlg::DatasetCombo,      CFormulaToolsDlg::MinimumLabel,
    CFormulaToolsDlg::MaximumLabel,      CFormulaToolsDlg::RangeNote1,
    CFormulaToolsDlg::RangeNote2,        CFormulaToolsDlg::RangeEditedMark,
};

// A number field as the tools write its value: a typed entry that was
// taken shows as typed ("1e-6"), the same value written anew shows in the
// field's own form ("1e-06").
std::string FieldValue(int id, const QString& text)
{
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    if (!number)
        return text.toStdString();
    if (id == CFormulaToolsDlg::AxisPointsEdit || id == CFormulaToolsDlg::SetCountEdit)
        return platform::formatText("%d", {static_cast<int>(value)});
    return platform::formatText("%-.6g", {value});
}

// The fields of `tools` that hold what the user typed: no value until the
// field was left and read, whether or not its window has the focus.
std::set<int> FieldsTypedInto(const CFormulaToolsDlg& tools)
{
    std::set<int> typed;
    for (const int id : kToolControls)
        if (const auto* field = qobject_cast<const QLineEdit*>(tools.control(id)); field && field->isModified())
            typed.insert(id);
    return typed;
}

// The controls of `tools`, but for the texts of the fields in `typed`.
void LookAtControls(const CFormulaToolsDlg& tools, const std::set<int>& typed, Look& look)
{
    look.Text("title", tools.windowTitle().toStdString());
    for (const int id : kToolControls) {
        const QWidget* control = tools.control(id);
        if (!control)
            continue;
        const std::string name = "control " + std::to_string(id) + " (" + control->metaObject()->className() + ")";
        const bool visible = control->isVisibleTo(&tools);
        look.Text(name + " shown", visible ? "yes" : "no");
        if (!visible)
            continue;
        look.Text(name + " enabled", control->isEnabled() ? "yes" : "no");
        if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && button->isCheckable())
            look.Text(name + " checked", button->isChecked() ? "yes" : "no");
        if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
            if (!typed.contains(id))
                look.Text(name + " text", FieldValue(id, field->text()));
        } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            look.Text(name + " text", label->text().toStdString());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
            std::string items;
            for (int i = 0; i < combo->count(); ++i)
                items += combo->itemText(i).toStdString() + "\n";
            look.Text(name + " items", items);
            // The built-in function chosen last is the user's, not the program's.
            if (id != CFormulaToolsDlg::BuiltInCombo)
                look.Text(name + " current", std::to_string(combo->currentIndex()));
        }
    }
}

// The graph as a fresh point dialog reads it: the marker and the legend's
// selection are the shown dialog's, and stay.
class LookingGraph : public PointDialogGraph {
public:
    explicit LookingGraph(PointDialogGraph& graph)
        : m_graph(graph)
    {
    }
    GraphViewState& state() override { return m_graph.state(); }
    const StrokeList& strokes() override { return m_graph.strokes(); }
    CurrentCurve& currentCurve() override { return m_graph.currentCurve(); }
    GraphModelData& modelData() override { return m_graph.modelData(); }
    void ShowPointMarker(PixelPoint, bool) override { }
    void HidePointMarker() override { }
    void ClearLegendSelection() override { }
    void SelectLegendRow(int32_t) override { }
    void EndLineDrawing() override { }
    void CopyCurrentCurve(bool) override { }
    void CopyCurrentLine(bool) override { }

private:
    PointDialogGraph& m_graph;
};

class NoRefresh : public PointDataRefresh {
public:
    void DataChanged(PointDialogGraph&, const PointDataChange&) override { }
    void FinishDeferredChanges() override { }
};

void PointFieldsInto(const graph::PointFields& fields, Look& look)
{
    look.Text("title", fields.title);
    look.Text("count", fields.count);
    look.Text("number", fields.number);
    look.Text("X", fields.x);
    look.Text("Y", fields.y);
    look.Text("X read-only", fields.xReadOnly ? "yes" : "no");
    look.Text("Y read-only", fields.yReadOnly ? "yes" : "no");
}

} // namespace

void LookAtProgrammingTools(const OracleParts& parts, std::vector<LookPair>& pairs)
{
    ProgrammingTools& programming = parts.program.programmingTools();
    CFormulaToolsDlg* tools = programming.dialog();
    auto* active = dynamic_cast<CProgramDoc*>(parts.frame.activeProgramDocument());
    const bool programActive = active && parts.frame.activeKind() == frame::ChildKind::ProgramEditor;
    LookPair pair{Look(kToolsWindow), Look(kToolsWindow)};
    const bool shown = tools && tools->isVisible();
    pair.shown.Text("shown", shown ? "yes" : "no");
    pair.fresh.Text("shown", programActive && parts.app.windows().programmingToolsWanted() ? "yes" : "no");
    if (shown && programActive) {
        const FormulaToolsTarget* served = tools->target();
        pair.shown.Text("serves", served ? served->toolsTitle() : std::string("none"));
        pair.fresh.Text("serves", active->toolsTitle());
        const std::set<int> typed = FieldsTypedInto(*tools);
        LookAtControls(*tools, typed, pair.shown);
        // Binding writes the range it resolves into the served window: the
        // window gets its own back.
        const formula::EQDATA record = active->argumentRecord();
        const tools::ArgumentFields fields = active->argumentFields();
        CFormulaToolsDlg::Hooks hooks = programming.DialogHooks();
        hooks.closed = {};
        CFormulaToolsDlg fresh(std::move(hooks), nullptr);
        fresh.BindToDocument(active);
        LookAtControls(fresh, typed, pair.fresh);
        fresh.BindToDocument(nullptr);
        active->argumentRecord() = record;
        active->argumentFields() = fields;
    }
    pairs.push_back(std::move(pair));
}

void LookAtPointDialog(const OracleParts& parts, std::vector<LookPair>& pairs)
{
    CPointDialog* dialog = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<CPointDialog*>(window))
            dialog = found;
    if (!dialog || !dialog->isVisible())
        return;
    graph::PointDialogLogic& logic = dialog->logic();
    PointDialogGraph* graph = logic.graph();
    // A vertex of a line, or a point a cell of a table chose, is shown as
    // the user chose it.
    if (!graph || logic.vertexMode() || logic.tableMode() || logic.pinned() || graph->state().m_rebuildStrokes != 0)
        return;
    LookPair pair{Look(kPointWindow), Look(kPointWindow)};
    graph::PointFields shown;
    shown.title = dialog->windowTitle().toStdString();
    if (const auto* count = dialog->findChild<QLabel*>("1129"))
        shown.count = count->text().toStdString();
    const auto* number = dialog->findChild<frame::CEditDisable*>("1128");
    const auto* x = dialog->findChild<frame::CEditDisable*>("1020");
    const auto* y = dialog->findChild<frame::CEditDisable*>("1021");
    if (!number || !x || !y || number->isModified() || x->isModified() || y->isModified())
        return;
    shown.number = number->text().toStdString();
    shown.x = x->text().toStdString();
    shown.y = y->text().toStdString();
    shown.xReadOnly = x->readOnlyFlag();
    shown.yReadOnly = y->readOnlyFlag();
    PointFieldsInto(shown, pair.shown);

    const AppSettings& settings = parts.app.settings();
    NoRefresh refresh;
    LookingGraph looking(*graph);
    graph::PointDialogLogic fresh(refresh,
                                  {std::string(settings.numberFormat(0)), std::string(settings.numberFormat(1))});
    fresh.BindCurve(looking, logic.item());
    if (fresh.Resolve()) {
        graph::PointFields fields = fresh.Fields();
        fields.title = AsWidgetShows(fields.title);
        PointFieldsInto(fields, pair.fresh);
    } else
        pair.fresh.Text("title", "(no point)");
    pairs.push_back(std::move(pair));
}

} // namespace oracle
