/*
 * Shows the graphs above and the formulas of the selected graph below, in one of two modes. With a
 * target it is a chooser that hands one formula to the fit; without one it is a manager that can
 * also create and edit formulas. Selecting a graph refills the formula list, and each change of
 * selection ends in UpdateButtons, which decides the permitted commands. List rows equal formula
 * numbers, so the list has to be refilled after a deletion. Both modes share one stored window
 * layout, which is converted before the controls are placed.
 */
#include "analysis/ui/NLSFNewFormula.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "analysis/FitDialogStrings.h"
#include "analysis/FitFunctionChoice.h"
#include "analysis/FitGraphs.h"
#include "analysis/ui/FitControls.h"
#include "analysis/ui/FitFunctionTarget.h"
#include "core/DialogLayoutSlots.h"
#include "core/WindowState.h"
#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace analysis {

namespace {

using namespace fitDialogString;

// Once a graph holds this many formulas, New is disabled.
constexpr int kMaxFormulas = 2000;
constexpr int kWidth = 460, kHeight = 464;
// From the window's bottom to a quarter of the way down the OK button.
constexpr int kOkTop = 430, kButtonHeight = 26;
// This is 464 - (430 + 26 / 4) = 464 - 436 = 28 with integer division, so the manager window is
// 436 high.
constexpr int kStripHeight = kHeight - (kOkTop + kButtonHeight / 4);

// Whether the stored layout was made by the manager; the two modes share it.
bool g_layoutOfManager = false;

// Returns the button the user pressed, for comparison with the platform::answer values.
int Ask(QWidget* owner, uint32_t id, unsigned type)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = platform::loadString(id);
    request.type = type;
    return platform::showProgramMessageBox(std::move(request));
}

namespace formulaChoiceText {
enum : uint32_t {
    Caption = 0,
    Graphs,
    GraphHeading,
    Formulas,
    FormulaHeading,
    NewButton,
    EditButton,
    FormatButton,
    CopyButton,
    HideButton,
    ShowButton,
    DeleteButton,
    DeleteAllButton,
};
} // namespace formulaChoiceText

const platform::StringEntry kFormulaChoiceEnglish[] = {
    {formulaChoiceText::Caption, "Selection of a fitting formula"},
    {formulaChoiceText::Graphs, "Graphs:"},
    {formulaChoiceText::GraphHeading, " No.\t Title"},
    {formulaChoiceText::Formulas, "Formulas:"},
    {formulaChoiceText::FormulaHeading, " No.\t Name"},
    {formulaChoiceText::NewButton, "New..."},
    {formulaChoiceText::EditButton, "Edit..."},
    {formulaChoiceText::FormatButton, "Format..."},
    {formulaChoiceText::CopyButton, "Copy"},
    {formulaChoiceText::HideButton, "Hide"},
    {formulaChoiceText::ShowButton, "Show"},
    {formulaChoiceText::DeleteButton, "Delete"},
    {formulaChoiceText::DeleteAllButton, "Delete All"},
};

const frame::DialogTexts FormulaChoiceText(CNLSF_NewFormula::kDialogId, kFormulaChoiceEnglish);

} // namespace

CFormulaList::CFormulaList(QWidget* parent)
    : QListWidget(parent)
{
}

// Reports the row under the pointer, whatever is selected at the time, with the position in screen
// coordinates for the menu. A click on the empty area does nothing.
void CFormulaList::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex hit = indexAt(event->pos());
    if (hit.isValid() && onContextMenu)
        onContextMenu(hit.row(), event->globalPos());
}

// The row is determined first and the callback runs last, since it may close the dialog.
void CFormulaList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    QListWidget::mouseDoubleClickEvent(event);
    if (hit.isValid() && onDoubleClick)
        onDoubleClick(hit.row());
}

// A null target selects manager mode, and fittingMode() is tested wherever the two modes differ.
// The target is kept as a plain pointer and is called up to the closing of the dialog, so it must
// live at least that long.
CNLSF_NewFormula::CNLSF_NewFormula(FitGraphs& graphs, WindowState& windows, FitFunctionTarget* target, QWidget* parent)
    : CSizingDialog(windows.dialogLayout(DialogLayoutSlot::FitFormulaChoice), parent)
    , m_graphsPort(graphs)
    , m_target(target)
{
    RegisterFitDialogStrings();
    setWindowTitle(target ? FormulaChoiceText(formulaChoiceText::Caption) : Q(platform::loadString(FormulasCaption)));
    // Has to come before SetupLayout and before g_layoutOfManager is set below, because it
    // compares the mode of the previous opening with the present one.
    AdjustStoredLayoutToMode();
    const bool manager = !target;
    const int height = manager ? kHeight - kStripHeight : kHeight;
    const int shift = manager ? kStripHeight : 0; // the bottom rows move up by the strip
    resize(kWidth, height);
    MakeLabel(this, 0, FormulaChoiceText(formulaChoiceText::Graphs), {8, 6, 200, 18});
    MakeLabel(this, 0, FormulaChoiceText(formulaChoiceText::GraphHeading), {8, 24, 200, 18});
    m_graphs = new QListWidget(this);
    m_graphs->setObjectName(QString::number(GraphList));
    m_graphs->setGeometry(8, 42, 444, 110);
    auto* formulasLabel = MakeLabel(this, 1461, FormulaChoiceText(formulaChoiceText::Formulas), {8, 164, 200, 18});
    MakeLabel(this, 0, FormulaChoiceText(formulaChoiceText::FormulaHeading), {8, 182, 200, 18});
    m_formulas = new CFormulaList(this);
    m_formulas->setObjectName(QString::number(FormulaList));
    m_formulas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const std::pair<int, uint32_t> buttons[] = {
        {New, formulaChoiceText::NewButton},       {Edit, formulaChoiceText::EditButton},
        {Format, formulaChoiceText::FormatButton}, {Copy, formulaChoiceText::CopyButton},
        {Hide, formulaChoiceText::HideButton},     {Show, formulaChoiceText::ShowButton},
        {Delete, formulaChoiceText::DeleteButton}, {DeleteAll, formulaChoiceText::DeleteAllButton},
    };
    // Two rows of four buttons. Show, with i = 5, lies at x = 8 + 1 * 90 = 98 and y = 364 + 30 =
    // 394, or 366 in the manager.
    for (int i = 0; i < 8; ++i) {
        const QRect place(8 + (i % 4) * 90, 364 + (i / 4) * 30 - shift, 84, kButtonHeight);
        m_buttons[buttons[i].first] = MakeButton(this, buttons[i].first, FormulaChoiceText(buttons[i].second), place);
    }
    // OK and Cancel are made in both modes and merely hidden in the manager: UpdateButtons uses
    // the OK entry without a test, and the shared layout keeps the same set of controls.
    m_buttons[Ok] =
        MakeButton(this, Ok, FormulaChoiceText.shared(frame::ids::ButtonOk), {280, kOkTop, 84, kButtonHeight});
    m_buttons[Cancel] =
        MakeButton(this, Cancel, FormulaChoiceText.shared(frame::ids::ButtonCancel), {368, kOkTop, 84, kButtonHeight});
    // The list ends 8 above the first button row in both modes: at 356 in the chooser, giving a
    // height of 156, and at 328 in the manager, giving 128.
    m_formulas->setGeometry(8, 200, 444, 356 - shift - 200);

    m_horizontalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Horizontal);
    using namespace frame::anchor;
    int index = 0;
    AddControl(Start, End, Start, Divider, index, m_graphs);
    AddControl(Start, End, Divider, End, index, m_formulas);
    AddControl(Start, Start, Divider, Divider, index, formulasLabel);
    // Of the labels made above, just the formula heading at y = 182 passes this test. It has to
    // follow the divider together with the list below it.
    for (QLabel* label : findChildren<QLabel*>())
        if (label != formulasLabel && label->geometry().top() > 170)
            AddControl(Start, Start, Divider, Divider, index, label);
    for (const auto& [id, button] : m_buttons)
        AddControl(Start, Start, End, End, index, button);
    AddControl(Start, End, Divider, Divider, index, m_horizontalPane);
    layout().controlCount = static_cast<int16_t>(index);
    // The handle lies between the graph list, which ends at 42 + 110 = 152, and the formulas label
    // at 164.
    SetupLayout(QRect(8, 155, 444, 6));
    // Remembers whose layout is now stored, for the next opening in either mode.
    g_layoutOfManager = manager;
    m_buttons[Ok]->setVisible(!manager);
    m_buttons[Cancel]->setVisible(!manager);

    connect(m_graphs, &QListWidget::currentRowChanged, this, [this](int row) { SelectGraph(row); });
    connect(m_formulas, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // A double click does what the mode is for: it takes the formula for the fit or opens it for
    // editing. OnOk and OnEdit test the selection themselves.
    m_formulas->onDoubleClick = [this](int) {
        if (fittingMode())
            OnOk();
        else
            OnEdit();
    };
    m_formulas->onContextMenu = [this](int row, const QPoint& at) { ShowMenu(row, at); };
    connect(m_buttons[Ok], &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_buttons[Cancel], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_buttons[New], &QPushButton::clicked, this, [this] { OnNew(); });
    connect(m_buttons[Edit], &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_buttons[Format], &QPushButton::clicked, this, [this] { OnFormat(); });
    connect(m_buttons[Copy], &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(m_buttons[Hide], &QPushButton::clicked, this, [this] { OnHideShow(false); });
    connect(m_buttons[Show], &QPushButton::clicked, this, [this] { OnHideShow(true); });
    connect(m_buttons[Delete], &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_buttons[DeleteAll], &QPushButton::clicked, this, [this] { OnDeleteAll(); });

    for (int g = 0; g < graphs.graphCount(); ++g)
        m_graphs->addItem(Q(TabbedEntry(g, graphs.graphTitle(g))));
    // A single graph is taken at once, otherwise the active one. In the chooser the graph the fit
    // already works on takes precedence, provided the target reports one.
    int graph = graphs.graphCount() == 1 ? 0 : graphs.activeGraph();
    if (target && graphs.graphCount() > 1 && target->currentGraph() >= 0)
        graph = target->currentGraph();
    m_graphs->setCurrentRow(graph);
    // Called explicitly because setCurrentRow sends no signal when the row stays the same, as with
    // -1. The formula list and the buttons still need their first state then.
    SelectGraph(graph);
}

// Nothing is done for a layout that was never captured or that was made in the same mode.
void CNLSF_NewFormula::AdjustStoredLayoutToMode()
{
    SIZINGLAYOUT& stored = layout();
    const bool manager = !m_target;
    if (stored.neverCaptured() || g_layoutOfManager == manager)
        return;
    // The stored layout was made in the other mode: the strip comes or goes,
    // and the controls kept at the bottom keep their distance from the list.
    const int change = manager ? -kStripHeight : kStripHeight;
    stored.clientHeight = static_cast<int16_t>(stored.clientHeight + change);
    stored.minHeight = static_cast<int16_t>(stored.minHeight + change);
    stored.initialRect.bottom += change;
    stored.currentRect.bottom += change;
    // Only top and bottom edges tied to the window's end are corrected, by the opposite of the
    // height change. Widths are the same in both modes, so left and right edges stay.
    for (int i = 0; i < stored.controlCount; ++i)
        for (int edge : {SIZINGLAYOUT::Top, SIZINGLAYOUT::Bottom})
            if (stored.codes[edge][i] == frame::anchor::End)
                stored.offsets[edge][i] = static_cast<int16_t>(stored.offsets[edge][i] - change);
}

// Returns null for an unknown identifier, and unlike the map's operator[] adds no entry for it.
QPushButton* CNLSF_NewFormula::button(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

// A number outside the graphs becomes -1, the mark for no graph that the commands test.
void CNLSF_NewFormula::SelectGraph(int graph)
{
    m_graph = graph >= 0 && graph < m_graphsPort.graphCount() ? graph : -1;
    FillFormulas();
}

// Rows before keepFrom stay untouched, and the rest are removed from the end and read again from
// the graph. After deleting formulas 3 and 5 of 8, rows 0 to 2 remain and rows 3 to 5 are added
// with their new numbers. The selection is cleared in any case.
void CNLSF_NewFormula::FillFormulas(int keepFrom)
{
    // Without the blocker a selection change during the refill would reach UpdateButtons with a
    // half-filled list; it is called once at the end instead.
    const QSignalBlocker blocker(m_formulas);
    // takeItem gives up the list's ownership of the item, so it has to be deleted here.
    while (m_formulas->count() > keepFrom)
        delete m_formulas->takeItem(m_formulas->count() - 1);
    if (m_graph >= 0)
        for (int j = keepFrom; j < m_graphsPort.formulaCount(m_graph); ++j)
            m_formulas->addItem(Q(TabbedEntry(j, m_graphsPort.formula(m_graph, j).name)));
    m_formulas->clearSelection();
    UpdateButtons();
}

// The rows come in ascending order, which DeleteFormulas depends on.
std::vector<int> CNLSF_NewFormula::SelectedFormulas() const
{
    std::vector<int> rows;
    for (int row = 0; row < m_formulas->count(); ++row)
        if (m_formulas->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

// Gives -1 for no selection and also for several selected rows, so commands on one formula need a
// single test.
int CNLSF_NewFormula::SingleFormula() const
{
    const std::vector<int> rows = SelectedFormulas();
    return rows.size() == 1 ? rows.front() : -1;
}

// Creating and editing belong to the manager and OK to the chooser. Formatting and copying need
// exactly one row, while hiding, showing and deleting accept several. The commands repeat the
// tests that matter, since menu, keyboard and double click bypass the buttons.
void CNLSF_NewFormula::UpdateButtons()
{
    const size_t selected = SelectedFormulas().size();
    const bool one = selected == 1;
    const bool manager = !fittingMode();
    m_buttons[New]->setEnabled(manager && m_graph >= 0 && m_graphsPort.formulaCount(m_graph) < kMaxFormulas);
    m_buttons[Edit]->setEnabled(manager && one);
    m_buttons[Format]->setEnabled(one);
    m_buttons[Copy]->setEnabled(one);
    m_buttons[Ok]->setEnabled(!manager && one);
    m_buttons[Hide]->setEnabled(selected > 0);
    m_buttons[Show]->setEnabled(selected > 0);
    m_buttons[Delete]->setEnabled(selected > 0);
    m_buttons[DeleteAll]->setEnabled(m_formulas->count() > 0);
}

// The choice is delivered before the names are refreshed, so that the refresh already covers the
// new function, and the dialog closes last.
void CNLSF_NewFormula::OnOk()
{
    const int formula = SingleFormula();
    if (!fittingMode() || m_graph < 0 || formula < 0)
        return;
    m_target->FunctionChosen(m_graph, formula);
    m_target->RefreshFunctionNames();
    accept();
}

// Cancelling takes nothing back: formats and deletions were applied to the graphs at once, so the
// target's names are refreshed on this way out as well.
void CNLSF_NewFormula::reject()
{
    if (m_target)
        m_target->RefreshFunctionNames();
    CSizingDialog::reject();
}

void CNLSF_NewFormula::OnNew()
{
    if (fittingMode())
        return;
    if (m_graph < 0) {
        platform::MessageBoxRequest request;
        request.owner = static_cast<QWidget*>(this);
        request.text = platform::loadString(FormulaNeedsGraph);
        request.type = platform::mb::Ok | platform::mb::IconInformation;
        platform::showProgramMessageBox(std::move(request));
        return;
    }
    // The graph number is copied so that the stored action doesn't depend on a later m_graph. The
    // action is not run here but left in m_afterClose, and as it captures this, the dialog object
    // must still exist when it is called.
    const int graph = m_graph;
    m_afterClose = [this, graph] { m_graphsPort.NewFormula(graph); };
    CSizingDialog::reject();
}

// Works like OnNew: the edit is left in m_afterClose with its numbers fixed now, and the dialog
// closes first.
void CNLSF_NewFormula::OnEdit()
{
    const int formula = SingleFormula();
    if (fittingMode() || m_graph < 0 || formula < 0)
        return;
    const int graph = m_graph;
    m_afterClose = [this, graph, formula] { m_graphsPort.EditFormula(graph, formula); };
    CSizingDialog::reject();
}

// When FormatFormula returns false, neither the entry nor the target's names are touched.
void CNLSF_NewFormula::OnFormat()
{
    const int formula = SingleFormula();
    if (m_graph < 0 || formula < 0 || !m_graphsPort.FormatFormula(m_graph, formula))
        return;
    // The renamed entry in its place: the selection and the scroll stay.
    m_formulas->item(formula)->setText(Q(TabbedEntry(formula, m_graphsPort.formula(m_graph, formula).name)));
    if (m_target)
        m_target->RefreshFunctionNames();
}

void CNLSF_NewFormula::OnCopy()
{
    const int formula = SingleFormula();
    if (m_graph >= 0 && formula >= 0)
        m_graphsPort.CopyCurve(m_graph, formula);
}

// Formulas already in the wanted state are skipped, so a mixed selection causes no needless
// changes.
void CNLSF_NewFormula::OnHideShow(bool show)
{
    if (m_graph < 0)
        return;
    for (int formula : SelectedFormulas())
        if (m_graphsPort.formulaShown(m_graph, formula) != show)
            m_graphsPort.SetFormulaShown(m_graph, formula, show);
}

// Expects ascending numbers and works from the last to the first, because a deletion moves the
// later formulas down. With {1, 4}, deleting 1 first would turn 4 into 3. The refill starts at the
// smallest deleted number, since earlier rows keep theirs.
void CNLSF_NewFormula::DeleteFormulas(const std::vector<int>& formulas)
{
    bool removed = false;
    for (auto it = formulas.rbegin(); it != formulas.rend(); ++it) {
        // The target is told while the number still denotes this formula. The call stands left of
        // the || so that it is made for every formula, even after an earlier one returned true.
        if (m_target)
            removed = m_target->RemoveFunctionOf(m_graph, *it) || removed;
        m_graphsPort.DeleteFormula(m_graph, *it);
    }
    // One refresh serves the whole series. The flag can be true only if there is a target, so the
    // pointer needs no test here.
    if (removed)
        m_target->RefreshAfterRemoval();
    FillFormulas(formulas.empty() ? 0 : formulas.front());
    m_formulas->setFocus();
}

void CNLSF_NewFormula::OnDelete()
{
    // The numbers are taken before the question is asked, so the answer applies to the formulas
    // selected at that moment.
    const std::vector<int> formulas = SelectedFormulas();
    if (m_graph < 0 || formulas.empty())
        return;
    if (Ask(this, DeleteFormulasQuestion, platform::mb::YesNo | platform::mb::IconExclamation) == platform::answer::Yes)
        DeleteFormulas(formulas);
}

void CNLSF_NewFormula::OnDeleteAll()
{
    if (m_graph < 0 || m_formulas->count() == 0)
        return;
    if (Ask(this, DeleteAllFormulasQuestion, platform::mb::YesNo | platform::mb::IconExclamation) !=
        platform::answer::Yes)
        return;
    // Builds the numbers 0 to count - 1 from the list rows, in the ascending order DeleteFormulas
    // needs.
    std::vector<int> all(static_cast<size_t>(m_formulas->count()));
    for (int j = 0; j < m_formulas->count(); ++j)
        all[static_cast<size_t>(j)] = j;
    DeleteFormulas(all);
}

// Makes the clicked row the sole selection first, because the edit, format, copy and delete
// commands read the selection and not the row. A previous multiple selection is lost by this.
// Copying the formula is the exception and uses the row directly.
void CNLSF_NewFormula::ShowMenu(int row, const QPoint& global)
{
    m_formulas->clearSelection();
    m_formulas->setCurrentRow(row);
    m_formulas->item(row)->setSelected(true);
    QMenu menu(this);
    if (!fittingMode())
        menu.addAction(Q(platform::loadString(EditFormulaItem)), this, [this] { OnEdit(); });
    menu.addAction(Q(platform::loadString(CurveFormatItem)), this, [this] { OnFormat(); });
    menu.addAction(Q(platform::loadString(CopyCurveItem)), this, [this] { OnCopy(); });
    menu.addAction(Q(platform::loadString(CopyFormulaItem)), this, [this, row] {
        if (m_graph >= 0)
            m_graphsPort.CopyFormula(m_graph, row);
    });
    menu.addAction(Q(platform::loadString(DeleteCurveItem)), this, [this] { OnDelete(); });
    menu.exec(global);
}

// A held key copies once, since its repeats go on to the base class. OnCopy does nothing unless
// exactly one formula is selected, but the key counts as handled even then.
void CNLSF_NewFormula::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) && !event->isAutoRepeat()) {
        OnCopy();
        event->accept();
        return;
    }
    CSizingDialog::keyPressEvent(event);
}

} // namespace analysis
