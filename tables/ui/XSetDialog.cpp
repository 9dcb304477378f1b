/*
 * Shows the X datasets of one graph at a time and lets the user edit, recalculate, unlink and
 * delete them. Selection flows downward: a chosen graph refills the set grid, and a chosen set
 * refills the curve grid. m_table stands between the set grid and the graph: changed limits and
 * counts are staged there until they are applied, while renaming, unlinking and deleting act on
 * the graph at once. After unlinking or deleting, the grids must be filled anew, because their
 * rows and m_linked still describe the earlier state.
 */
#include "tables/ui/XSetDialog.h"

#include "core/AppSettings.h"
#include "frame/GraphRegistry.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/FieldLeaving.h"
#include "graph/ui/GraphView.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"
#include "tables/ui/GridCtrl.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {

using xdatasets::Text;

// These must equal the command numbers that xdatasets::SetMenu and xdatasets::CurveMenu pair with
// their texts; RunCommand ignores any other number.
constexpr int kPropertiesCommand = 26, kRecalculateCommand = 27, kDeleteSetCommand = 28, kUnlinkCommand = 29,
              kDeleteCurveCommand = 1055;

constexpr int kFreeCurvesLabelId = 1422, kFormulasLabelId = 1423;

// The dialog's texts, by the identifiers of its controls.
const platform::StringEntry kXSetDialogStrings[] = {
    {0, "X datasets"},
    {CXSetDialog::kSetTitleId, "X datasets of the selected graph"},
    {CXSetDialog::kCurveTitleId, "Free curves and formulas linked to the selected X set"},
    {kFreeCurvesLabelId, "Free curves:"},
    {kFormulasLabelId, "Formulas:"},
    {CXSetDialog::kPropertiesId, "Properties of the selected X set..."},
    {CXSetDialog::kRecalculateId, "Recalculate the selected X sets"},
    {CXSetDialog::kApplyId, "Apply changes"},
    {CXSetDialog::kDeleteSetsId, "Delete the selected X sets"},
    {CXSetDialog::kUnlinkId, "Unlink the selected curves"},
    {CXSetDialog::kDeleteCurvesId, "Delete the selected curves"},
    {1, "OK"},
    {2, "Cancel"},
};

// Texts are looked up by control identifier; entry 0 belongs to no control and gives the window
// title.
const frame::DialogTexts XSetDialogText(CXSetDialog::kDialogId, kXSetDialogStrings);

// The result is the button pressed, to be compared with the platform::answer values; ShowError
// ignores it, AskToApply depends on it.
int Answer(QWidget* owner, const std::string& text, unsigned type)
{
    return frame::ShowMessageBox(platform::languageStrings().get(), owner, text, nullptr, type);
}

// The grid is a child of `parent`, which deletes it. `stretch` is a column index, and the object
// name is the control identifier in decimal, as for the labels and buttons.
tables::CGridCtrl* MakeGrid(QWidget* parent, int id, const std::vector<std::string>& titles, int stretch)
{
    auto* grid = new tables::CGridCtrl(parent);
    grid->setObjectName(QString::number(id));
    grid->SetColumns(titles);
    grid->SetRowHeights(22, 24);
    grid->SetStretchColumn(stretch);
    return grid;
}

} // namespace

// The order in here matters: the controls exist before the layout takes them, the graph row is
// selected before the callbacks are set, and FillSetGrid comes last because it uses the labels,
// the buttons and m_graph.
CXSetDialog::CXSetDialog(frame::GraphRegistry& graphs, AppSettings& settings, SIZINGLAYOUT& layout, QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_views(HeldGraphViewsOf(graphs))
    , m_settings(settings)
    , m_graphGrid(MakeGrid(this, kGraphGridId, xdatasets::GraphGridTitles(), 1))
    , m_setGrid(MakeGrid(this, kSetGridId, xdatasets::SetGridTitles(), xdatasets::NameCol))
    , m_curveGrid(MakeGrid(this, kCurveGridId, xdatasets::CurveGridTitles(), 2))
{
    setWindowTitle(XSetDialogText(0));
    resize(760, 560);
    m_graphGrid->setGeometry(10, 10, 500, 130);
    m_setGrid->setGeometry(10, 176, 560, 140);
    m_curveGrid->setGeometry(10, 360, 500, 140);
    // By the cell order in ShowSetRow, the row number, the identifier and the last column are
    // closed to typing, while name, minimum, maximum and count are open.
    m_setGrid->SetReadOnlyColumns({true, true, false, false, false, false, true});
    m_setGrid->SetRowRangeSelection(true);
    m_curveGrid->SetRowRangeSelection(true);
    // All three grids point at the same flag, which OnEndEditSetCell raises when it refuses an
    // edit that no key ended.
    for (tables::CGridCtrl* grid : {m_graphGrid, m_setGrid, m_curveGrid})
        grid->SetSwallowFlag(&m_swallow);

    struct LabelSpec {
        int id;
        QRect place;
    };
    const LabelSpec labels[] = {
        {kSetTitleId, QRect(10, 154, 560, 18)},         {kCurveTitleId, QRect(10, 338, 500, 18)},
        {kFreeCurvesLabelId, QRect(520, 380, 110, 18)}, {kFreeCurveCountId, QRect(630, 380, 60, 18)},
        {kFormulasLabelId, QRect(520, 400, 110, 18)},   {kFormulaCountId, QRect(630, 400, 60, 18)},
    };
    for (const LabelSpec& spec : labels) {
        // The two counts have no entry in the text table; they start at "0" and FillCurveGrid
        // writes them.
        const bool count = spec.id == kFreeCurveCountId || spec.id == kFormulaCountId;
        auto* label = new QLabel(count ? QStringLiteral("0") : XSetDialogText(static_cast<uint32_t>(spec.id)), this);
        label->setObjectName(QString::number(spec.id));
        label->setGeometry(spec.place);
        m_labels.push_back(label);
    }
    // A label takes no focus by default. This one must, since keyPressEvent and closeEvent move
    // the focus to it in order to end an open cell edit.
    label(kFreeCurveCountId).setFocusPolicy(Qt::StrongFocus);

    struct ButtonSpec {
        int id;
        QRect place;
        std::function<void()> run;
    };
    const ButtonSpec buttons[] = {
        {kPropertiesId, QRect(520, 10, 230, 26), [this] { OnSetProperties(); }},
        {kRecalculateId, QRect(520, 42, 230, 26), [this] { OnRecalculate(); }},
        {kApplyId, QRect(520, 74, 230, 26), [this] { OnApplyChanges(); }},
        {kDeleteSetsId, QRect(520, 106, 230, 26), [this] { OnDeleteSets(); }},
        {kUnlinkId, QRect(520, 430, 230, 26), [this] { OnUnlinkCurves(); }},
        {kDeleteCurvesId, QRect(520, 462, 230, 26), [this] { OnDeleteCurves(); }},
        {1, QRect(560, 520, 90, 26), [this] { accept(); }},
        {2, QRect(660, 520, 90, 26), [this] { reject(); }},
    };
    for (const ButtonSpec& spec : buttons) {
        auto* button = new QPushButton(XSetDialogText(static_cast<uint32_t>(spec.id)), this);
        button->setObjectName(QString::number(spec.id));
        // A focused auto-default button would take Enter as a click, and keyPressEvent would never
        // see the key.
        button->setAutoDefault(false);
        button->setGeometry(spec.place);
        // A cell left for the button is taken first, and its refusal stands;
        // Cancel takes nothing.
        connect(button, &QPushButton::clicked, this, [this, id = spec.id, run = spec.run] {
            if (id == 2 || frame::LeavingCheck::RunPendingIn(*this))
                run();
        });
        m_buttons.push_back(button);
    }

    using namespace frame::anchor;
    // One index runs through all the AddControl calls and ends as the layout's control count, so a
    // further control has to be added before controlCount is set.
    int index = 0;
    AddControl(Start, End, Start, Start, index, m_graphGrid);
    for (int id : {kPropertiesId, kRecalculateId, kApplyId, kDeleteSetsId})
        AddControl(End, End, Start, Start, index, &button(id));
    // The set grid ends at the divider and the curve grid begins there, so moving the divider
    // gives height to one and takes it from the other.
    AddControl(Start, End, Start, Divider, index, m_setGrid);
    AddControl(Start, End, Divider, End, index, m_curveGrid);
    AddControl(Start, Start, Divider, Divider, index, &label(kCurveTitleId));
    for (int id : {kFreeCurveCountId, kFreeCurvesLabelId, kFormulaCountId, kFormulasLabelId})
        AddControl(End, End, Divider, Divider, index, &label(id));
    for (int id : {kUnlinkId, kDeleteCurvesId})
        AddControl(End, End, Divider, Divider, index, &button(id));
    AddControl(Start, Start, Start, Start, index, &label(kSetTitleId));
    for (int id : {1, 2})
        AddControl(End, End, End, End, index, &button(id));
    m_horizontalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Horizontal);
    AddControl(Start, End, Divider, Divider, index, m_horizontalPane);
    this->layout().controlCount = static_cast<int16_t>(index);
    // The strip lies in the gap between the set grid, whose bottom is at 176 + 140 = 316, and the
    // curve title at 338.
    SetupLayout(QRect(10, 322, 560, 6));

    m_graphGrid->SetRowCount(static_cast<int>(m_views.size()));
    for (size_t i = 0; i < m_views.size(); ++i) {
        m_graphGrid->SetItemText(static_cast<int>(i), 0, std::to_string(i + 1));
        m_graphGrid->SetItemText(static_cast<int>(i), 1, m_views[i]->title());
    }
    m_graphGrid->FitColumnWidths();
    // An active index outside the held views falls back to the first graph: with three views, 4
    // gives 0. Without views it is -1, which selectedGraph turns into null.
    m_graph = graphs.activeGraph() >= 0 && graphs.activeGraph() < static_cast<int32_t>(m_views.size())
        ? graphs.activeGraph()
        : (m_views.empty() ? -1 : 0);
    m_graphGrid->SelectRow(m_graph);

    // The callbacks are set only after the graph row has been selected, so that first selection
    // does not run OnGraphSelChanged; FillSetGrid below does the first filling.
    tables::CGridCtrl::Callbacks graphCalls;
    graphCalls.rowChanged = [this](int row) { OnGraphSelChanged(row); };
    m_graphGrid->SetCallbacks(graphCalls);
    tables::CGridCtrl::Callbacks setCalls;
    setCalls.rowChanged = [this](int row) { OnSetSelChanged(row); };
    setCalls.endEdit = [this](int row, int col, const std::string& text, bool) {
        return OnEndEditSetCell(row, col, text);
    };
    // A paste ends many cells in a row, so OnEndEditSetCell only notes an error and the need to
    // redraw. Here one message is shown, the last one noted, and the rows are redrawn once. Both
    // notes are cleared as they are read, so the next paste starts afresh.
    setCalls.afterPaste = [this] {
        if (!m_pasteError.empty())
            ShowError(std::exchange(m_pasteError, std::string()));
        if (std::exchange(m_refreshAfterPaste, false))
            for (int32_t r = 0; r < m_table.rowCount(); ++r)
                ShowSetRow(r);
    };
    setCalls.contextMenu = [this](int row, const QPoint& global) { SetContextMenu(row, global); };
    m_setGrid->SetCallbacks(setCalls);
    tables::CGridCtrl::Callbacks curveCalls;
    curveCalls.contextMenu = [this](int row, const QPoint& global) { CurveContextMenu(row, global); };
    m_curveGrid->SetCallbacks(curveCalls);
    connect(m_curveGrid, &QTableWidget::itemSelectionChanged, this, [this] { UpdateCurveButtons(); });
    FillSetGrid();
}

void CXSetDialog::Run(frame::GraphRegistry& graphs, AppSettings& settings, SIZINGLAYOUT& layout, QWidget* parent)
{
    CXSetDialog dialog(graphs, settings, layout, parent);
    dialog.exec();
}

// An identifier that matches no button gives the first one instead of null, so callers must pass
// one that the constructor has created.
QPushButton& CXSetDialog::button(int id) const
{
    for (QPushButton* button : m_buttons)
        if (button->objectName() == QString::number(id))
            return *button;
    return *m_buttons.front();
}

// Works as button() does, with the first label as the fallback.
QLabel& CXSetDialog::label(int id) const
{
    for (QLabel* label : m_labels)
        if (label->objectName() == QString::number(id))
            return *label;
    return *m_labels.front();
}

// Null when m_graph is -1 or out of range; the handlers test for this before they touch the graph.
CGraphView* CXSetDialog::selectedGraph() const
{
    return m_graph >= 0 && m_graph < static_cast<int32_t>(m_views.size()) ? m_views[static_cast<size_t>(m_graph)]
                                                                          : nullptr;
}

std::string CXSetDialog::numberFormat() const
{
    return std::string(m_settings.numberFormat(0));
}

void CXSetDialog::ShowError(const std::string& text)
{
    Answer(this, text, platform::mb::Ok | platform::mb::IconStop);
}

// ---- Filling the grids.

void CXSetDialog::FillSetGrid()
{
    // Signals are held back while the rows are replaced, so that listeners do not see a
    // half-filled grid.
    const QSignalBlocker quiet(m_setGrid);
    CGraphView* view = selectedGraph();
    if (!view) {
        m_table.Fill({});
        label(kSetTitleId).setText(XSetDialogText(kSetTitleId));
    } else {
        const std::string second(m_settings.numberFormat(1));
        const std::string first = numberFormat();
        m_table.Fill(xdatasets::ReadSetRows(view->state(), view->modelData(), {first, second}));
        // m_graph counts from 0 and the title from 1, so graph 0 is shown as 1.
        label(kSetTitleId)
            .setText(QString::fromStdString(platform::formatText(Text(xdatasets::text::SetGridTitle), {m_graph + 1})));
    }
    button(kApplyId).setEnabled(false);
    m_setGrid->SetRowCount(m_table.rowCount());
    for (int32_t r = 0; r < m_table.rowCount(); ++r)
        ShowSetRow(r);
    // System sets occupy the first rows, so the first user set is at row systemSetCount(). With 2
    // system sets and 1 user set, row 2 is selected; with no user set or several, nothing is, and
    // FillCurveGrid then empties the lower half.
    const int32_t userSets = m_table.rowCount() - m_table.systemSetCount();
    m_selectedSet = userSets == 1 ? m_table.systemSetCount() : -1;
    m_setGrid->SelectRow(m_selectedSet);
    m_setGrid->FitColumnWidths();
    FillCurveGrid();
}

// Copies one row of m_table into the grid and brings the Apply button up to date. It is needed
// after a change to the table, since the grid keeps its own copy of the texts.
void CXSetDialog::ShowSetRow(int32_t r)
{
    const xdatasets::SetRow& row = m_table.row(r);
    const std::string cells[] = {std::to_string(r + 1), row.id, row.name, row.min, row.max, row.count, row.mod()};
    for (int col = 0; col < 7; ++col) {
        m_setGrid->SetItemText(r, col, cells[col]);
        // A system row leaves only its name cell open here, whatever the column settings allow.
        m_setGrid->SetCellReadOnly(r, col, row.system && col != xdatasets::NameCol);
    }
    button(kApplyId).setEnabled(m_table.pendingChanges());
}

// Row i of the curve grid is always m_linked.rows[i], so both are replaced together. The curve
// buttons start disabled and come back only with a selection.
void CXSetDialog::FillCurveGrid()
{
    const QSignalBlocker quiet(m_curveGrid);
    m_curveGrid->SetRowCount(0);
    button(kUnlinkId).setEnabled(false);
    button(kDeleteCurvesId).setEnabled(false);
    CGraphView* view = selectedGraph();
    const bool any = view && m_selectedSet >= 0 && m_selectedSet < m_table.rowCount();
    // These three act on sets, so they need a selected set but no selected curve.
    for (int id : {kPropertiesId, kRecalculateId, kDeleteSetsId})
        button(id).setEnabled(any);
    if (!any) {
        m_linked = {};
        label(kCurveTitleId).setText(XSetDialogText(kCurveTitleId));
        label(kFreeCurveCountId).setText(QStringLiteral("0"));
        label(kFormulaCountId).setText(QStringLiteral("0"));
        return;
    }
    m_linked = xdatasets::LinkedCurves(view->curves(), m_table, m_selectedSet);
    m_curveGrid->SetRowCount(static_cast<int>(m_linked.rows.size()));
    for (size_t i = 0; i < m_linked.rows.size(); ++i) {
        const int row = static_cast<int>(i);
        m_curveGrid->SetItemText(row, 0, std::to_string(i + 1));
        m_curveGrid->SetItemText(row, 1, m_linked.rows[i].id);
        m_curveGrid->SetItemText(row, 2, m_linked.rows[i].name);
    }
    if (m_linked.rows.size() == 1) {
        m_curveGrid->SelectRow(0);
        // The blocked signals also silence itemSelectionChanged, so the buttons have to be updated
        // by hand after this selection.
        UpdateCurveButtons();
    }
    label(kCurveTitleId).setText(QString::fromStdString(m_linked.title));
    label(kFreeCurveCountId).setText(QString::number(m_linked.freeCurves));
    label(kFormulaCountId).setText(QString::number(m_linked.formulas));
    m_curveGrid->FitColumnWidths();
}

// Deleting needs only a selected curve; unlinking also needs the consent of xdatasets::MayUnlink
// for the set.
void CXSetDialog::UpdateCurveButtons()
{
    CGraphView* view = selectedGraph();
    const bool any = view && !SelectedCurveRows().empty();
    button(kDeleteCurvesId).setEnabled(any);
    button(kUnlinkId).setEnabled(any && xdatasets::MayUnlink(view->curves(), m_table, m_selectedSet));
}

std::vector<int> CXSetDialog::SelectedCurveRows() const
{
    std::vector<int> rows = m_curveGrid->SelectedRows();
    // Rows beyond m_linked are dropped, which lets callers index m_linked.rows with the result
    // unchecked.
    std::erase_if(rows, [this](int row) { return row < 0 || row >= static_cast<int>(m_linked.rows.size()); });
    return rows;
}

// ---- Selections.

bool CXSetDialog::AskToApply()
{
    // Returns false only on Cancel, which tells the caller to stay where it is. After No the
    // staged values are still in m_table, and the caller discards them by refilling the table or
    // by DropStaged.
    if (!m_table.anyStaged())
        return true;
    const int answer =
        Answer(this, Text(xdatasets::text::ApplyQuestion), platform::mb::YesNoCancel | platform::mb::IconExclamation);
    if (answer == platform::answer::Cancel)
        return false;
    if (answer == platform::answer::Yes)
        OnApplyChanges();
    return true;
}

void CXSetDialog::OnGraphSelChanged(int row)
{
    // The test for the same row also ends the call that reselecting the old row after a Cancel may
    // cause, so the question is not asked twice.
    if (row == m_graph || row < 0 || row >= static_cast<int>(m_views.size()))
        return;
    // The question comes while m_graph still names the old graph, because a Yes applies the staged
    // values to selectedGraph().
    if (!AskToApply()) {
        m_graphGrid->SelectRow(m_graph);
        return;
    }
    m_graph = row;
    FillSetGrid();
}

// A row of -1 is allowed and means that no set is selected; FillCurveGrid then clears the curves
// and disables the set buttons.
void CXSetDialog::OnSetSelChanged(int row)
{
    if (row == m_selectedSet)
        return;
    m_selectedSet = row;
    FillCurveGrid();
}

// ---- Editing the set grid.

bool CXSetDialog::OnEndEditSetCell(int row, int col, const std::string& text)
{
    CGraphView* view = selectedGraph();
    if (!view)
        return true;
    const bool paste = m_setGrid->pasting();
    // The table judges the text and keeps it if accepted; this method then only reports, renames
    // and redraws. Returning false tells the grid that the edit was refused.
    const xdatasets::EditOutcome out = m_table.EndEdit(row, col, text, paste, view->curves(), numberFormat());
    // keyPressEvent and closeEvent clear this flag, move the focus away and read it afterwards to
    // learn whether the edit they ended was refused.
    m_lastEditRefused = out.numberRefused;
    if (!out.accepted) {
        // A refusal without a message is passed on silently.
        if (out.message.empty())
            return false;
        if (paste) {
            m_pasteError = out.message;
        } else {
            // How the edit ended is read before the message box opens. After a key the focus goes
            // back to the grid; otherwise the shared swallow flag is raised before the box
            // appears.
            const bool byKey = m_setGrid->endedByKey();
            if (!byKey)
                m_swallow = 1;
            ShowError(out.message);
            if (byKey)
                m_setGrid->setFocus();
        }
        return false;
    }
    // A new name goes straight to the curves and does not wait for Apply, so Cancel does not take
    // it back.
    if (out.renamed)
        view->curveSet().RenameXDataset(m_table.userSet(row), out.writtenText);
    // During a paste the redraw is left to afterPaste, which shows all the rows once.
    if (paste)
        m_refreshAfterPaste = true;
    else
        ShowSetRow(row);
    button(kApplyId).setEnabled(m_table.pendingChanges());
    return true;
}

// Changes only the table and the grid; the curves keep their old values until OnApplyChanges runs.
void CXSetDialog::StageLimits(int32_t row, const std::optional<std::string>& min, const std::optional<std::string>& max,
                              const std::optional<std::string>& count)
{
    m_table.Stage(row, min, max, count);
    ShowSetRow(row);
}

// Writes the name both to m_table and to the curve set, which must agree. The row is copied first
// so that its other cells go back unchanged; system rows are left alone.
void CXSetDialog::RenameSet(int32_t row, const std::string& name)
{
    CGraphView* view = selectedGraph();
    if (!view || m_table.isSystemRow(row))
        return;
    xdatasets::SetRow cells = m_table.row(row);
    cells.name = name;
    m_table.SetRowCells(row, cells);
    view->curveSet().RenameXDataset(m_table.userSet(row), name);
    ShowSetRow(row);
}

// ---- Apply and Recalculate.

bool CXSetDialog::RegenerateSets(const std::vector<xdatasets::Regeneration>& plan)
{
    CGraphView* view = selectedGraph();
    if (!view)
        return false;
    // On failure the method returns before AfterRegeneration, so the table does not claim values
    // that the curves never received.
    if (!view->curveSet().RegenerateXDatasets(plan)) {
        ShowError(Text(xdatasets::text::OutOfMemory));
        return false;
    }
    m_table.AfterRegeneration(plan, view->curves(), numberFormat());
    for (const xdatasets::Regeneration& set : plan)
        ShowSetRow(set.row);
    button(kApplyId).setEnabled(m_table.pendingChanges());
    return true;
}

bool CXSetDialog::OnApplyChanges()
{
    CGraphView* view = selectedGraph();
    if (!view)
        return false;
    const xdatasets::SetTable::Plan plan = m_table.PlanApply();
    if (!plan.error.empty()) {
        ShowError(plan.error);
        return false;
    }
    if (!RegenerateSets(plan.sets))
        return false;
    // Staged values are dropped only after the regeneration succeeded. A faulty plan or a lack of
    // memory leaves them in place, and the user can correct them and apply again.
    m_table.DropStaged();
    for (int32_t r = 0; r < m_table.rowCount(); ++r)
        ShowSetRow(r);
    return true;
}

// A system row is read anew from the graph's state and model data. User rows are passed over, so
// OnRecalculate can hand in its whole selection.
void CXSetDialog::RefreshSystemSetRow(int32_t row)
{
    CGraphView* view = selectedGraph();
    if (!view || !m_table.isSystemRow(row))
        return;
    const std::string second(m_settings.numberFormat(1));
    const std::string first = numberFormat();
    m_table.SetRowCells(row, xdatasets::ReadSystemRow(view->state(), view->modelData(), {first, second}, row));
    ShowSetRow(row);
}

bool CXSetDialog::OnRecalculate()
{
    CGraphView* view = selectedGraph();
    if (!view)
        return false;
    const std::vector<int> rows = m_setGrid->SelectedRows();
    // System rows are refreshed before the plan is made, so they are up to date even if the plan
    // for the selection then fails.
    for (int row : rows)
        RefreshSystemSetRow(row);
    const xdatasets::SetTable::Plan plan = m_table.PlanRecalculate({rows.begin(), rows.end()}, view->curves());
    if (!plan.error.empty()) {
        ShowError(plan.error);
        return false;
    }
    return RegenerateSets(plan.sets);
}

// ---- Sets and curves removed or unlinked.

void CXSetDialog::OnDeleteSets()
{
    CGraphView* view = selectedGraph();
    if (!view)
        return;
    std::vector<int> rows = m_setGrid->SelectedRows();
    bool any = false;
    // The selection is walked from its end because m_table is refilled only after the loop. With
    // rows 3 and 5 selected, 5 goes first and row 3 still means the same set.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::vector<int32_t> strokes = xdatasets::SetDeletionStrokes(view->curves(), m_table, *row);
        // No strokes means there is nothing to delete for this row; if that holds for all of them,
        // the grids stay as they are.
        if (strokes.empty())
            continue;
        view->curveSet().DeleteCurves(strokes);
        any = true;
    }
    if (any)
        FillSetGrid();
}

void CXSetDialog::OnUnlinkCurves()
{
    CGraphView* view = selectedGraph();
    if (!view || m_selectedSet < 0)
        return;
    const int32_t set = m_selectedSet;
    const bool system = m_table.isSystemRow(set);
    const int32_t k = m_table.userSet(set);
    bool any = false;
    for (int row : SelectedCurveRows()) {
        const int32_t member = m_linked.rows[static_cast<size_t>(row)].member;
        // A user set keeps its last member. The size is read again on each pass, as every
        // unlinking shrinks it: with three members all selected, two leave and the third stays.
        if (!system && view->curves().xDataset(k).members.size() <= 1)
            break;
        // The sign tells the kinds of set apart: a system row is passed as it is, a user set k as
        // ~k, so 0 becomes -1 and 2 becomes -3. The call stands left of `||` so that it is made
        // even when `any` is already true.
        any = view->curveSet().UnlinkFromXDataset(member, system ? set : ~k) || any;
    }
    if (!any)
        return;
    // FillSetGrid chooses its own selection, so the set worked on is selected again and its curves
    // are listed anew.
    FillSetGrid();
    m_selectedSet = set;
    m_setGrid->SelectRow(set);
    FillCurveGrid();
}

void CXSetDialog::OnDeleteCurves()
{
    CGraphView* view = selectedGraph();
    if (!view || m_selectedSet < 0)
        return;
    const std::vector<int> rows = SelectedCurveRows();
    if (rows.empty())
        return;
    // The set shown is the one its curves leave, whatever other rows are selected.
    m_setGrid->SelectRow(m_selectedSet);
    // Deleting the only curve of a user set removes the set itself. OnDeleteSets works on the
    // grid's selection, which is why the row was selected just before.
    if (!m_table.isSystemRow(m_selectedSet) && m_linked.rows.size() == 1) {
        OnDeleteSets();
        return;
    }
    std::vector<int32_t> strokes;
    for (int row : rows)
        strokes.push_back(xdatasets::MemberStroke(view->curves(), m_linked.rows[static_cast<size_t>(row)].member));
    // Sorting through reverse iterators puts the highest index first: 2, 7, 4 becomes 7, 4, 2.
    // Removing a stroke then leaves the lower indices still to come unchanged.
    std::sort(strokes.rbegin(), strokes.rend());
    const int32_t set = m_selectedSet;
    view->curveSet().DeleteCurves(strokes);
    FillSetGrid();
    // The refilled table may have fewer rows, so the old row is selected again only if it still
    // exists.
    if (set < m_table.rowCount()) {
        m_selectedSet = set;
        m_setGrid->SelectRow(set);
        FillCurveGrid();
    }
}

void CXSetDialog::OnSetProperties()
{
    CGraphView* view = selectedGraph();
    if (!view || m_selectedSet < 0)
        return;
    // The properties dialog receives this dialog and the row number, and exec() keeps it modal, so
    // the user cannot change the selection behind it.
    CXSetProperties properties(this, *this, *view, m_selectedSet);
    properties.exec();
}

// ---- Context menus.

void CXSetDialog::RunCommand(int command)
{
    // Both context menus end here and run the same methods as the buttons.
    switch (command) {
    case kPropertiesCommand: OnSetProperties(); break;
    case kRecalculateCommand: OnRecalculate(); break;
    case kDeleteSetCommand: OnDeleteSets(); break;
    case kUnlinkCommand: OnUnlinkCurves(); break;
    case kDeleteCurveCommand: OnDeleteCurves(); break;
    }
}

void CXSetDialog::SetContextMenu(int row, const QPoint& global)
{
    CGraphView* view = selectedGraph();
    if (!view || row < 0 || row >= m_table.rowCount())
        return;
    // The clicked row becomes the current set first, so that the curve grid and the Properties
    // command refer to it.
    OnSetSelChanged(row);
    QMenu menu(this);
    for (const auto& [text, command] : xdatasets::SetMenu(view->curves(), m_table, row))
        menu.addAction(QString::fromStdString(text))->setData(command);
    // exec() returns null when the menu is dismissed, and then nothing runs.
    if (QAction* chosen = menu.exec(global))
        RunCommand(chosen->data().toInt());
}

void CXSetDialog::CurveContextMenu(int row, const QPoint& global)
{
    CGraphView* view = selectedGraph();
    if (!view || row < 0 || row >= static_cast<int>(m_linked.rows.size()))
        return;
    // The clicked row only decides which entries the menu offers; the unlink and delete commands
    // work on all the selected curve rows.
    UpdateCurveButtons();
    QMenu menu(this);
    for (const auto& [text, command] :
         xdatasets::CurveMenu(view->curves(), m_table, m_selectedSet, m_linked.rows[static_cast<size_t>(row)]))
        menu.addAction(QString::fromStdString(text))->setData(command);
    if (QAction* chosen = menu.exec(global))
        RunCommand(chosen->data().toInt());
}

// ---- Keys and closing.

void CXSetDialog::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter and Escape are handled here in full and never reach the base class, which would close
    // the dialog before an open cell edit had been checked.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) {
        CSizingDialog::keyPressEvent(event);
        return;
    }
    // Enter while a row of the set grid is selected does not close the dialog.
    if (key != Qt::Key_Escape && !m_setGrid->SelectedRows().empty()) {
        event->accept();
        return;
    }
    // Moving the focus away ends a cell edit; a refused number keeps the dialog open.
    m_lastEditRefused = false;
    QWidget* had = focusWidget();
    // The focus change ends the edit within this call, so the flag already holds the outcome on
    // the next line.
    label(kFreeCurveCountId).setFocus();
    if (m_lastEditRefused) {
        event->accept();
        return;
    }
    if (had)
        had->setFocus();
    key == Qt::Key_Escape ? reject() : accept();
}

void CXSetDialog::accept()
{
    // OK and Enter both arrive here and apply pending changes without the question that closing
    // the window asks.
    if (m_table.pendingChanges())
        OnApplyChanges();
    CSizingDialog::accept();
}

void CXSetDialog::reject()
{
    // Only staged values are discarded; names already changed and curves already unlinked or
    // deleted stay so.
    m_table.DropStaged();
    CSizingDialog::reject();
}

void CXSetDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window first ends an open cell edit, as keyPressEvent does, because a value just
    // typed may add to what AskToApply has to ask about. A refused number or a Cancel keeps the
    // window open.
    m_lastEditRefused = false;
    label(kFreeCurveCountId).setFocus();
    if (m_lastEditRefused || !AskToApply()) {
        event->ignore();
        return;
    }
    // After a No the staged values are still in the table and are discarded here.
    m_table.DropStaged();
    CSizingDialog::closeEvent(event);
}
