/*
 * Runs a dialog with a list of graphs above the free curves of the chosen graph, and buttons that
 * create, format, copy, hide, show and delete those curves. Choosing a graph refills the curve
 * list, whose row numbers are the free curve indices, and UpdateButtons then derives the button
 * states. m_anchor names the one curve that Format and Copy act on, while Hide, Show and Delete
 * take the selected rows. Format and Copy pass their curve on by selecting its stroke in the graph
 * and clear that selection afterwards. Double click, context menu and Ctrl+C end in the same
 * handlers as the buttons.
 */
#include "graph/ui/FreeCurvesDlg.h"

#include "core/WindowState.h"
#include "frame/GraphRegistry.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "graph/FreeCurvesDialogLogic.h"
#include "graph/GraphCommands.h"
#include "graph/ui/GraphCurveClipboard.h"
#include "graph/ui/GraphView.h"
#include "graph/ui/TabStops.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The context menu's entries carry these numbers as data, and ShowContextMenu maps them back to
// the dialog's own handlers.
constexpr int kDeleteCommand = 1055, kCopyCommand = 36, kFormatCommand = 32808;

namespace freeText {
enum : uint32_t {
    Caption = 0,
    GraphHeading,
    Curves,
    CurveHeading,
    New,
    Format,
    Copy,
    Hide,
    Show,
    Delete,
    DeleteAll,
};
} // namespace freeText

// The tab in the two headings separates the number from the title or name and is needed to line
// them up with the list entries.
const platform::StringEntry kFreeEnglish[] = {
    {freeText::Caption, "Free curves"},
    {freeText::GraphHeading, " No.\t Title"},
    {freeText::Curves, "Free curves:"},
    {freeText::CurveHeading, " No.\t Name"},
    {freeText::New, "New..."},
    {freeText::Format, "Format and name..."},
    {freeText::Copy, "Copy"},
    {freeText::Hide, "Hide"},
    {freeText::Show, "Show"},
    {freeText::Delete, "Delete"},
    {freeText::DeleteAll, "Delete All"},
};

const frame::DialogTexts FreeText(CFreeCurvesDlg::kDialogId, kFreeEnglish);

// The entries keep their tab: the list view stops it where the heading does.
void FillList(QListWidget& list, const std::vector<std::string>& entries)
{
    list.clear();
    for (const std::string& entry : entries)
        list.addItem(QString::fromStdString(entry));
}

} // namespace

CFreeCurvesDlg::CFreeCurvesDlg(frame::GraphRegistry& graphs, SIZINGLAYOUT& layout, QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_views(HeldGraphViewsOf(graphs))
    , m_graphList(new QListWidget(this))
    , m_curveList(new QListWidget(this))
{
    setWindowTitle(FreeText(freeText::Caption));
    resize(460, 420);
    auto* graphHeader = new CTabStopLabel(FreeText(freeText::GraphHeading), this);
    graphHeader->setGeometry(10, 8, 300, 18);
    graphHeader->setContentsMargins(ListTextIndent(*m_graphList), 0, 0, 0);
    m_graphList->setObjectName(QString::number(kGraphListId));
    m_graphList->setGeometry(10, 26, 300, 120);
    auto* curvesLabel = new QLabel(FreeText(freeText::Curves), this);
    curvesLabel->setObjectName(QStringLiteral("1353"));
    curvesLabel->setGeometry(10, 160, 300, 18);
    auto* curveHeader = new CTabStopLabel(FreeText(freeText::CurveHeading), this);
    curveHeader->setObjectName(QStringLiteral("1424"));
    curveHeader->setGeometry(10, 180, 300, 18);
    curveHeader->setContentsMargins(ListTextIndent(*m_curveList), 0, 0, 0);
    m_curveList->setObjectName(QString::number(kCurveListId));
    m_curveList->setGeometry(10, 198, 300, 210);
    m_curveList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Mouse presses and context menu events arrive at the viewport, key presses at the list
    // itself, so the curve list needs the filter on both. The graph list needs it for Ctrl+C
    // alone.
    m_curveList->viewport()->installEventFilter(this);
    m_curveList->installEventFilter(this);
    m_graphList->installEventFilter(this);

    struct ButtonSpec {
        int id;
        uint32_t text;
        void (CFreeCurvesDlg::*handler)();
    };
    const ButtonSpec specs[] = {
        {kNewId, freeText::New, &CFreeCurvesDlg::OnNew},
        {kFormatId, freeText::Format, &CFreeCurvesDlg::OnFormat},
        {kCopyId, freeText::Copy, &CFreeCurvesDlg::OnCopy},
        {kHideId, freeText::Hide, &CFreeCurvesDlg::OnHide},
        {kShowId, freeText::Show, &CFreeCurvesDlg::OnShow},
        {kDeleteId, freeText::Delete, &CFreeCurvesDlg::OnDelete},
        {kDeleteAllId, freeText::DeleteAll, &CFreeCurvesDlg::OnDeleteAll},
    };
    // The buttons stand 30 apart: New at 198, Format at 228, down to Delete All at 378, which ends
    // at 404 within the height of 420.
    int top = 198;
    for (const ButtonSpec& spec : specs) {
        auto* button = new QPushButton(FreeText(spec.text), this);
        button->setObjectName(QString::number(spec.id));
        button->setAutoDefault(false);
        button->setGeometry(320, top, 130, 26);
        top += 30;
        connect(button, &QPushButton::clicked, this, spec.handler);
        m_buttons.push_back(button);
    }

    // AddControl takes the running index, and its final value becomes controlCount, so controls
    // have to be added before that count is stored and SetupLayout is called.
    int index = 0;
    using namespace frame::anchor;
    AddControl(Start, End, Start, Divider, index, m_graphList);
    AddControl(Start, End, Divider, End, index, m_curveList);
    AddControl(Start, Start, Divider, Divider, index, curvesLabel);
    AddControl(Start, Start, Divider, Divider, index, curveHeader);
    for (QPushButton* button : m_buttons)
        AddControl(End, End, End, End, index, button);
    m_horizontalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Horizontal);
    AddControl(Start, End, Divider, Divider, index, m_horizontalPane);
    // The parameter `layout` hides the member function of that name, hence `this->`.
    this->layout().controlCount = static_cast<int16_t>(index);
    SetupLayout(QRect(10, 150, 300, 6));

    // The titles follow the order of m_views, so a row of the graph list is also an index into
    // m_views.
    std::vector<std::string> titles;
    for (const QPointer<CGraphView>& view : m_views)
        titles.push_back(view->title());
    FillList(*m_graphList, freecurves::GraphEntries(titles));
    // Set before the signal is connected, so the handler doesn't run early. The explicit
    // OnGraphSelChanged at the end fills the dialog once, also when no row is current.
    m_graphList->setCurrentRow(freecurves::InitialGraph(static_cast<int32_t>(m_views.size()), graphs.activeGraph()));
    connect(m_graphList, &QListWidget::currentRowChanged, this, [this] { OnGraphSelChanged(); });
    connect(m_curveList, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // Narrows the selection to the clicked row first, because OnFormat works on the anchor.
    connect(m_curveList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        SelectOnly(m_curveList->row(item));
        OnFormat();
    });
    OnGraphSelChanged();
}

void CFreeCurvesDlg::Run(frame::GraphRegistry& graphs, WindowState& windows, QWidget* parent)
{
    CFreeCurvesDlg dialog(graphs, windows.dialogLayout(DialogLayoutSlot::FreeCurves), parent);
    dialog.exec();
}

// An identifier that no button has yields the first button, New, so callers must pass one from the
// table in the constructor.
QPushButton& CFreeCurvesDlg::button(int id) const
{
    for (QPushButton* button : m_buttons)
        if (button->objectName() == QString::number(id))
            return *button;
    return *m_buttons.front();
}

// Null when no row is current and also when the view has been destroyed, since a QPointer clears
// itself then. The handlers test for it before use.
CGraphView* CFreeCurvesDlg::chosenGraph() const
{
    return m_chosenGraph >= 0 && m_chosenGraph < static_cast<int32_t>(m_views.size())
        ? m_views[static_cast<size_t>(m_chosenGraph)]
        : nullptr;
}

// New needs just a graph, so it is set here; the other buttons depend on the curves and are left
// to UpdateButtons, which must follow the refill.
void CFreeCurvesDlg::OnGraphSelChanged()
{
    m_chosenGraph = m_graphList->currentRow();
    FillCurveList();
    button(kNewId).setEnabled(chosenGraph() != nullptr);
    UpdateButtons();
    if (chosenGraph())
        m_graphList->setFocus();
}

void CFreeCurvesDlg::FillCurveList()
{
    // Blocks the selection signal, which would run UpdateButtons on a half-filled list. Callers
    // therefore call UpdateButtons themselves afterwards.
    const QSignalBlocker quiet(m_curveList);
    m_curveList->clear();
    // An anchor kept from the former contents would point at a different curve.
    m_anchor = -1;
    if (CGraphView* view = chosenGraph())
        FillList(*m_curveList, freecurves::FreeCurveEntries(view->curves()));
    // Leaves no current row and selects nothing, so the anchor stays at -1 until the user picks a
    // curve.
    m_curveList->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

// The rows come out in ascending order and serve directly as free curve indices.
std::vector<int32_t> CFreeCurvesDlg::SelectedCurves() const
{
    std::vector<int32_t> selected;
    for (int row = 0; row < m_curveList->count(); ++row)
        if (m_curveList->item(row)->isSelected())
            selected.push_back(row);
    return selected;
}

void CFreeCurvesDlg::UpdateButtons()
{
    const int caret = m_curveList->currentRow();
    // The anchor follows the caret unless Shift extends a selection. Clicking row 2 and then
    // Shift-clicking row 5 leaves the anchor at 2 and the caret at 5.
    if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) || m_anchor < 0)
        m_anchor = caret;
    const freecurves::FreeCurveButtons states =
        freecurves::ButtonStates(m_curveList->count(), SelectedCurves(), m_anchor, caret);
    button(kFormatId).setEnabled(states.formatAndCopy);
    button(kCopyId).setEnabled(states.formatAndCopy);
    button(kHideId).setEnabled(states.hideShowDelete);
    button(kShowId).setEnabled(states.hideShowDelete);
    button(kDeleteId).setEnabled(states.hideShowDelete);
    button(kDeleteAllId).setEnabled(states.deleteAll);
}

void CFreeCurvesDlg::SelectOnly(int row)
{
    m_curveList->clearSelection();
    m_anchor = row;
    m_curveList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    // Set again because the selection signals of the calls above run UpdateButtons, which can move
    // the anchor to the caret.
    m_anchor = row;
    UpdateButtons();
}

void CFreeCurvesDlg::OnNew()
{
    CGraphView* view = chosenGraph();
    if (!view || !view->parts().linkDialog)
        return;
    // The dialog's outcome is read from the curve counts. With 3 before and 5 after, rows 3 and 4
    // are appended and row 4 is selected; with equal counts the list and its selection stay.
    const int32_t before = view->curves().freeCurveCount();
    XDatasetLinkRequest request = freecurves::NewCurvesRequest(view->curves());
    view->parts().linkDialog(*view, request);
    const int32_t after = view->curves().freeCurveCount();
    for (int32_t e = before; e < after; ++e)
        m_curveList->addItem(QString::fromStdString(freecurves::ListEntry(e, view->curves().freeCurve(e).name)));
    if (after > before)
        SelectOnly(after - 1);
    m_curveList->setFocus();
    view->SelectStroke(GraphViewState::kNothingSelected);
}

void CFreeCurvesDlg::OnFormat()
{
    CGraphView* view = chosenGraph();
    if (!view || m_anchor < 0 || m_anchor >= m_curveList->count())
        return;
    // A copy, because the anchor can move while the format dialog runs or the selection changes.
    const int row = m_anchor;
    const int32_t stroke = view->curves().StrokeOf({CurveKind::FreeCurve, row});
    view->SelectStroke(stroke);
    // The name may have changed as well, so the entry is rewritten when Format reports success.
    if (view->formats().Format(stroke))
        m_curveList->item(row)->setText(
            QString::fromStdString(freecurves::ListEntry(row, view->curves().freeCurve(row).name)));
    SelectOnly(row);
    view->SelectStroke(GraphViewState::kNothingSelected);
}

void CFreeCurvesDlg::OnCopy()
{
    CGraphView* view = chosenGraph();
    // Ctrl+C gets here whatever the state of the Copy button, so the anchor has to be checked
    // again.
    if (!view || m_anchor < 0 || m_anchor >= m_curveList->count())
        return;
    // OnCopyCurve takes no argument; the selected stroke tells it which curve to copy.
    view->SelectStroke(view->curves().StrokeOf({CurveKind::FreeCurve, m_anchor}));
    view->curveClipboard().OnCopyCurve();
    view->SelectStroke(GraphViewState::kNothingSelected);
}

// The list needs no refill, as its entries are built from number and name alone and the rows stay
// selected.
void CFreeCurvesDlg::OnHide()
{
    if (CGraphView* view = chosenGraph()) {
        view->curveSet().HideFreeCurves(SelectedCurves());
        view->SelectStroke(GraphViewState::kNothingSelected);
    }
}

void CFreeCurvesDlg::OnShow()
{
    if (CGraphView* view = chosenGraph()) {
        view->curveSet().ShowFreeCurves(SelectedCurves());
        view->SelectStroke(GraphViewState::kNothingSelected);
    }
}

bool CFreeCurvesDlg::Confirm(uint32_t question)
{
    // The temporary shared_ptr lives until the comparison is done, so the string table outlasts
    // the box. An answer other than Yes counts as no.
    return frame::ShowMessageBox(platform::languageStrings().get(), this, freecurves::Text(question), nullptr,
                                 platform::mb::YesNo | platform::mb::IconExclamation) == platform::answer::Yes;
}

void CFreeCurvesDlg::OnDelete()
{
    CGraphView* view = chosenGraph();
    const std::vector<int32_t> selected = SelectedCurves();
    if (!view || selected.empty() || !Confirm(freecurves::text::DeleteSelectedQuestion))
        return;
    // The strokes are worked out for the whole selection before the call removes anything, so no
    // number is shifted by an earlier deletion.
    view->curveSet().DeleteCurves(freecurves::DeletionStrokes(view->curves(), selected));
    // Rows must match the curve indices again: with row 1 of four gone, the former rows 2 and 3
    // are listed as 1 and 2. This also resets the anchor.
    FillCurveList();
    UpdateButtons();
    m_curveList->setFocus();
    view->SelectStroke(GraphViewState::kNothingSelected);
}

void CFreeCurvesDlg::OnDeleteAll()
{
    CGraphView* view = chosenGraph();
    if (!view || !Confirm(freecurves::text::DeleteAllQuestion))
        return;
    view->curveSet().DeleteCurves(freecurves::AllDeletionStrokes(view->curves()));
    FillCurveList();
    UpdateButtons();
    m_curveList->setFocus();
    view->SelectStroke(GraphViewState::kNothingSelected);
}

void CFreeCurvesDlg::ShowContextMenu(int row, const QPoint& global)
{
    // The menu acts on the pressed row alone: its Delete removes that one curve even if several
    // were selected before.
    SelectOnly(row);
    QMenu menu(this);
    const std::pair<uint32_t, int> entries[] = {{freecurves::text::FormatItem, kFormatCommand},
                                                {freecurves::text::CopyItem, kCopyCommand},
                                                {freecurves::text::DeleteItem, kDeleteCommand}};
    for (const auto& [text, command] : entries)
        // The text's tab separates the shortcut shown at the right, as in the graph's menus.
        menu.addAction(QString::fromStdString(freecurves::Text(text)))->setData(command);
    // Null when the menu is dismissed; the narrowed selection then stays.
    QAction* chosen = menu.exec(global);
    if (!chosen)
        return;
    switch (chosen->data().toInt()) {
    case kFormatCommand: OnFormat(); break;
    case kCopyCommand: OnCopy(); break;
    case kDeleteCommand: OnDelete(); break;
    }
}

bool CFreeCurvesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+C copies the anchor curve whichever list has the focus.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // A held key copies once; its repeats are swallowed.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            OnCopy();
        // Otherwise the list view would handle the key too and put the entry's text on the
        // clipboard over the copied curve.
        return true;
    }
    // The curve list's own menu opens on the press; the context menu event
    // that follows the press must not reach the dialog, whose menu resets
    // its size.
    if (watched == m_curveList->viewport() && event->type() == QEvent::ContextMenu)
        return true;
    if (watched != m_curveList->viewport() || event->type() != QEvent::MouseButtonPress)
        return CSizingDialog::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    // The event comes from the viewport, so its position is already in the coordinates itemAt
    // expects.
    QListWidgetItem* item = m_curveList->itemAt(press->position().toPoint());
    // A press below the last entry changes nothing.
    if (!item)
        return true;
    if (press->button() == Qt::RightButton) {
        ShowContextMenu(m_curveList->row(item), press->globalPosition().toPoint());
        // Swallowed so that the list doesn't treat the press as a selection once the menu has
        // closed. Other buttons go on to the list, which does the normal selecting.
        return true;
    }
    return CSizingDialog::eventFilter(watched, event);
}
