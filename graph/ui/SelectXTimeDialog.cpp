/*
 * Edits a list of fixed-x entries that lives in graph::FixedXDialogLogic. Handlers change the
 * logic first and then rebuild the list widget from it through Refill. A selection made in the
 * widget travels the other way, through itemSelectionChanged into the logic, and m_refilling
 * blocks that path during a rebuild. New entries take two nested dialogs in turn, one for x and
 * one for the functions; the second is the plain function list with a check on OK that can refuse
 * the choice. Nested dialogs are run through a callback in the services, so their outcome can be
 * supplied without showing them.
 */
#include "graph/ui/SelectXTimeDialog.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "graph/GraphStrings.h"
#include "graph/ui/NewXDialog.h"
#include "graph/ui/TabStops.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr uint32_t kNew = 3, kInsertBefore = 1361, kDuplicate = 5, kDelete = 6, kDeleteAll = 4, kChangeX = 8,
                   kCurveFormat = 9;
constexpr uint32_t kListId = 1003, kHeadingId = 1004, kXLabelId = 1166;
// The list's context menu.
constexpr uint32_t kCurveFormatItem = 2337;

const platform::StringEntry kXTimeStrings[] = {
    {0, "Model f(x=const,t) functions"},
    {kHeadingId, " No.\t Name"},
    {kXLabelId, "X ="},
    {kNew, "New"},
    {kInsertBefore, "Insert before"},
    {kDuplicate, "Duplicate"},
    {kDelete, "Delete"},
    {kDeleteAll, "Delete All"},
    {kChangeX, "Change X"},
    {kCurveFormat, "Curve format and name..."},
};

const frame::DialogTexts XTimeText(CSelectXTimeDialog::kDialogId, kXTimeStrings);

} // namespace

// Starts the base dialog with nothing selected and no format function. The base's double click and
// context menu handlers return early without that function, so hiding the two buttons is enough to
// leave a plain choice.
CSelectFunctionDialog2::CSelectFunctionDialog2(const std::vector<std::string>& entries, Refusal refusal,
                                               SIZINGLAYOUT& layout, QWidget* parent)
    : CSelectFunctionDialog(false, entries, {}, nullptr, layout, parent)
    , m_refusal(std::move(refusal))
{
    setWindowTitle(XTimeText.shared(graphString::CoordinateFunctionsCaption));
    deselectAllButton().hide();
    curveFormatButton().hide();
}

// The base constructor connects OK to QDialog::accept, which is virtual, so the click arrives
// here.
void CSelectFunctionDialog2::accept()
{
    const std::vector<int32_t> functions = chosen();
    // Ending as rejected makes the caller treat an empty choice like Cancel, so AddEntries inserts
    // nothing.
    if (functions.empty()) {
        reject();
        return;
    }
    // Without a refusal function every non-empty choice is taken. After a refusal the dialog stays
    // open with its selection, so the user can correct it.
    if (const std::optional<std::string> message = m_refusal ? m_refusal(functions) : std::nullopt) {
        frame::ShowMessageBox(platform::languageStrings().get(), this, *message, nullptr,
                              platform::mb::Ok | platform::mb::IconStop);
        return;
    }
    QDialog::accept();
}

// The logic and the graph are kept as references and must outlive the dialog; the services are
// moved into it.
CSelectXTimeDialog::CSelectXTimeDialog(graph::FixedXDialogLogic& logic, const GraphViewState& graph, Services services,
                                       SIZINGLAYOUT& layout, QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_logic(logic)
    , m_graph(graph)
    , m_services(std::move(services))
{
    RegisterGraphStrings();
    setWindowTitle(XTimeText(0));
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(kListId));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->viewport()->installEventFilter(this);
    auto* heading = new CTabStopLabel(XTimeText(kHeadingId), this);
    heading->setContentsMargins(ListTextIndent(*m_list), 0, 0, 0);
    auto* xLabel = new QLabel(XTimeText(kXLabelId), this);
    m_x = new QLabel(this);
    m_x->setObjectName(QStringLiteral("1020"));

    // The order matters: the first four commands are placed by index in the row above the list,
    // the others by their id.
    const std::pair<uint32_t, void (CSelectXTimeDialog::*)()> commands[] = {
        {kNew, &CSelectXTimeDialog::OnNew},
        {kInsertBefore, &CSelectXTimeDialog::OnInsertBefore},
        {kDuplicate, &CSelectXTimeDialog::OnDuplicate},
        {kChangeX, &CSelectXTimeDialog::OnChangeX},
        {kDelete, &CSelectXTimeDialog::OnDelete},
        {kDeleteAll, &CSelectXTimeDialog::OnDeleteAll},
        {kCurveFormat, &CSelectXTimeDialog::OnCurveFormat},
    };
    for (const auto& [control, handler] : commands) {
        auto* button = new QPushButton(XTimeText(control), this);
        button->setObjectName(QString::number(control));
        // Buttons in a QDialog are auto-default and would take over the Enter key once focused;
        // switched off, Enter stays with OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        m_buttons.push_back({control, button});
    }
    auto* ok = new QPushButton(XTimeText.shared(frame::ids::ButtonOk), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(XTimeText.shared(frame::ids::ButtonCancel), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The first layout: the current x and the buttons that add or change
    // entries above the list, the buttons that delete or format an entry and
    // OK and Cancel below it. The list grows with the dialog; what lies
    // below it keeps to the bottom, what lies above stays.
    constexpr int kWidth = 416, kHeight = 364, kButton = 26;
    resize(kWidth, kHeight);
    xLabel->setGeometry(10, 10, 30, 18);
    m_x->setGeometry(44, 10, 362, 18);
    // Buttons 96 wide at a step of 100 leave gaps of 4; the last ends at 310 + 96 = 406, 10 short
    // of the dialog's width of 416.
    const int topRow[] = {10, 110, 210, 310};
    for (int i = 0; i < 4; ++i)
        m_buttons[static_cast<size_t>(i)].second->setGeometry(topRow[i], 34, 96, kButton);
    heading->setGeometry(10, 68, 396, 18);
    m_list->setGeometry(10, 86, 396, 200);
    button(kDelete).setGeometry(10, 294, 96, kButton);
    button(kDeleteAll).setGeometry(110, 294, 96, kButton);
    button(kCurveFormat).setGeometry(210, 294, 196, kButton);
    ok->setGeometry(10, 328, 96, kButton);
    cancel->setGeometry(110, 328, 96, kButton);

    using namespace frame::anchor;
    SetFirstMinimumSize(kWidth, kHeight / 2);
    int index = 0;
    AddControl(Start, End, Start, End, index, m_list);
    for (QWidget* below :
         {static_cast<QWidget*>(&button(kCurveFormat)), static_cast<QWidget*>(&button(kDelete)),
          static_cast<QWidget*>(&button(kDeleteAll)), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
        AddControl(Start, Start, End, End, index, below);
    this->layout().controlCount = static_cast<int16_t>(index);
    SetupLayout();

    // The selection, not the caret, is the selected entry: a list that takes
    // the focus has a caret without a selection.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the list also changes the selection. Without this check Refill would set the
        // logic's selection to -1 before reading which row to select.
        if (m_refilling)
            return;
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        // Single selection mode gives at most one item; -1 tells the logic that none is selected.
        m_logic.Select(selected.isEmpty() ? -1 : m_list->row(selected.front()));
        OnSelectionChanged();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnChangeX(); });
    // Comes last because it fills the list and then sets the button states and the x text, for
    // which the widgets must exist.
    Refill();
}

// An unknown id yields the first button, "New". The constructor's loop must have filled m_buttons
// before the first call.
QPushButton& CSelectXTimeDialog::button(uint32_t control) const
{
    for (const auto& [id, button] : m_buttons)
        if (id == control)
            return *button;
    return *m_buttons.front().second;
}

void CSelectXTimeDialog::Refill()
{
    m_refilling = true;
    m_list->clear();
    for (int32_t i = 0; i < m_logic.entryCount(); ++i)
        m_list->addItem(QString::fromStdString(m_logic.EntryText(i)));
    // The logic still holds its selection here, since m_refilling kept the clearing of the list
    // from reaching it.
    if (m_logic.selected() >= 0)
        m_list->setCurrentRow(m_logic.selected());
    else
        m_list->clearSelection();
    m_refilling = false;
    // The selection changes during the rebuild were ignored, so buttons and x text are brought up
    // to date once here.
    OnSelectionChanged();
}

void CSelectXTimeDialog::OnSelectionChanged()
{
    const graph::FixedXButtons states = m_logic.buttons();
    for (const auto& [control, button] : m_buttons) {
        // "New" appends and needs no selected entry, so it stays enabled.
        if (control == kNew)
            continue;
        // "Insert before", "Duplicate" and "Delete" share the state of "Change X".
        button->setEnabled(control == kDeleteAll         ? states.deleteAll
                               : control == kCurveFormat ? states.curveFormat
                                                         : states.changeX);
    }
    m_x->setText(QString::fromStdString(graph::NumberText(m_logic.currentX(), m_services.numberFormat)));
    // A click on a button took the focus; it goes back to the list so that the keys work on the
    // selected entry.
    if (m_logic.selected() >= 0)
        m_list->setFocus();
}

// Cancel in either nested dialog ends the command without new entries. An x confirmed in the first
// one stays the logic's current x even if the second is cancelled.
void CSelectXTimeDialog::AddEntries(bool atSelection)
{
    double x = m_logic.currentX();
    CNewXDialog newX(x, m_services.numberFormat, m_services.newXBounds, this);
    if (!m_services.run(newX))
        return;
    // Must precede the function choice: RefusalOfChoice is given no x and judges the chosen
    // functions by the one stored in the logic.
    m_logic.SetCurrentX(x);
    OnSelectionChanged();
    CSelectFunctionDialog2 functions(
        m_services.functionEntries,
        [this](const std::vector<int32_t>& chosen) { return m_logic.RefusalOfChoice(chosen, m_services.numberFormat); },
        m_services.functionChoiceLayout ? *m_services.functionChoiceLayout : m_ownFunctionChoiceLayout, this);
    if (!m_services.run(functions))
        return;
    // With entry 2 of 5 selected, "Insert before" inserts at 2 and "New" at 5. "Insert before"
    // without a selection also appends at 5.
    const int32_t position = atSelection && m_logic.selected() >= 0 ? m_logic.selected() : m_logic.entryCount();
    const int32_t first = m_logic.InsertFunctions(position, functions.chosen());
    // Selected in the logic before Refill, which takes the row to highlight from there.
    m_logic.Select(first);
    Refill();
}

void CSelectXTimeDialog::OnNew()
{
    AddEntries(false);
}

void CSelectXTimeDialog::OnInsertBefore()
{
    AddEntries(true);
}

void CSelectXTimeDialog::OnDuplicate()
{
    // The logic works on its own selection, so no row is passed; Refill then shows whichever entry
    // it leaves selected.
    m_logic.Duplicate();
    Refill();
}

void CSelectXTimeDialog::OnDelete()
{
    m_logic.Delete();
    Refill();
}

void CSelectXTimeDialog::OnDeleteAll()
{
    const int answer = frame::ShowMessageBox(platform::languageStrings().get(), this,
                                             platform::loadString(graphString::DeleteAllFixedXQuestion), nullptr,
                                             platform::mb::YesNo | platform::mb::IconExclamation);
    // Nothing but an explicit Yes deletes.
    if (answer != platform::answer::Yes)
        return;
    m_logic.DeleteAll();
    Refill();
}

void CSelectXTimeDialog::OnChangeX()
{
    // A double click gets here without passing the button and its enabled state.
    if (m_logic.selected() < 0)
        return;
    double x = m_logic.currentX();
    CNewXDialog newX(x, m_services.numberFormat, m_services.newXBounds, this);
    // ChangeX runs only after OK, and the list is rebuilt only if it returns true. The dialog
    // works on a local x, so Cancel leaves the logic alone.
    if (m_services.run(newX) && m_logic.ChangeX(x))
        Refill();
}

void CSelectXTimeDialog::OnCurveFormat()
{
    const int32_t stroke = m_logic.SelectedStroke(m_graph);
    // A negative stroke means there is no curve to format for the selection.
    if (stroke < 0 || !m_services.formatCurve)
        return;
    if (const std::optional<std::string> name = m_services.formatCurve(stroke)) {
        // The new name goes into the logic, because Refill takes the entry texts from there and
        // not from the widget.
        m_logic.CurveRenamed(m_logic.selected(), *name);
        Refill();
    }
}

void CSelectXTimeDialog::ShowContextMenu(const QPoint& at)
{
    QListWidgetItem* item = m_list->itemAt(at);
    if (!item)
        return;
    // Selects the entry and, through itemSelectionChanged, passes it to the logic. This must come
    // first: the button states asked for below and the menu's commands all work on the logic's
    // selection.
    m_list->setCurrentItem(item);
    QMenu menu(this);
    connect(menu.addAction(XTimeText.shared(graphString::ChangeXValue)), &QAction::triggered, this,
            &CSelectXTimeDialog::OnChangeX);
    if (m_logic.buttons().curveFormat)
        connect(menu.addAction(XTimeText.shared(kCurveFormatItem)), &QAction::triggered, this,
                &CSelectXTimeDialog::OnCurveFormat);
    connect(menu.addAction(XTimeText.shared(graphString::DeleteCurveItem)), &QAction::triggered, this,
            &CSelectXTimeDialog::OnDelete);
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

bool CSelectXTimeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The right press itself is left to the list, since the menu selects the clicked entry anyway.
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu) {
        ShowContextMenu(static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    }
    return CSizingDialog::eventFilter(watched, event);
}
