/*
 * Puts the widgets of two modal dialogs over logic objects that hold the data. In the larger one,
 * a handler reads the current row, asks m_logic whether an entry exists there, changes it through
 * m_logic and then refills the list from the logic's texts. The selected curve abscissa sets are
 * the exception: they live in the list widget until another graph is chosen or OK is pressed, and
 * only then go to m_logic. The smaller dialog edits one equidistant set and closes with OK only
 * when its fields can be read. Callers take the results from times() and set() after OK.
 */
#include "graph/ui/AdditionalTimesDlg.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "graph/SpecValueEntry.h"
#include "graph/ui/SpecValueDlg.h"
#include "platform/StringTable.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr uint32_t kAdditionalTimeCaption = 2012; // "Additional time"

namespace timeSetText {
enum : uint32_t {
    Caption = 0,
    TMin,
    TMax,
    Count,
};
} // namespace timeSetText

const platform::StringEntry kTimeSetEnglish[] = {
    {timeSetText::Caption, "Set of equidistant additional times"},
    {timeSetText::TMin, "tMin ="},
    {timeSetText::TMax, "tMax ="},
    {timeSetText::Count, "N ="},
};

const frame::DialogTexts TimeSetText(CNewTimeSetDlg::kDialogId, kTimeSetEnglish);
namespace timesText {
enum : uint32_t {
    Caption = 0,
    Select,
    Graph,
    Datasets,
    Sets,
    Times,
    Add,
    Change,
    Delete,
};
} // namespace timesText

const platform::StringEntry kTimesEnglish[] = {
    {timesText::Caption, "Additional times"},
    {timesText::Select, "Select the sets of curve abscissas that should be included in the set of additional times:"},
    {timesText::Graph, "Graph:"},
    {timesText::Datasets, "Curve abscissa sets of the selected graph:"},
    {timesText::Sets, "Sets of equidistant time values:"},
    {timesText::Times, "Individual times:"},
    {timesText::Add, "Add..."},
    {timesText::Change, "Change..."},
    {timesText::Delete, "Delete"},
};

const frame::DialogTexts TimesText(CAdditionalTimesDlg::kDialogId, kTimesEnglish);

// Rebuilds the list from scratch, so a former selection is lost and the caller says which row is
// to be current. A negative `select` leaves no current row and nothing selected, and the handlers
// that read currentRow() then get -1.
void Fill(QListWidget& list, const std::vector<std::string>& texts, int select)
{
    list.clear();
    for (const std::string& text : texts)
        list.addItem(QString::fromStdString(text));
    list.setCurrentRow(select);
    if (select < 0)
        list.clearSelection();
}

// Only Cancel is wired here. The caller connects `accepted` itself, because it has to check the
// input before the dialog may close.
QDialogButtonBox* OkCancel(QDialog& dialog)
{
    // Comes before the two shared() lookups below, which fetch frame texts rather than texts of
    // this dialog's own table.
    frame::RegisterFrameStrings();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(TimesText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(TimesText.shared(frame::ids::ButtonCancel));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

CNewTimeSetDlg::CNewTimeSetDlg(const SPECPOINTSET& set, const std::string& numberFormat, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(TimeSetText(timeSetText::Caption));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The row number is cast to graph::TimeSetField further down and also indexes m_edits and
    // m_fields, so the labels have to stand in the order of that enumeration.
    const uint32_t labels[] = {timeSetText::TMin, timeSetText::TMax, timeSetText::Count};
    for (int i = 0; i < graph::kTimeSetFieldCount; ++i) {
        grid->addWidget(new QLabel(TimeSetText(labels[i]), this), i, 0);
        m_edits[i] = new QLineEdit(this);
        grid->addWidget(m_edits[i], i, 1);
        m_fields[i] = std::make_unique<frame::LineEditField>(*m_edits[i]);
    }
    layout->addLayout(grid);
    QDialogButtonBox* buttons = OkCancel(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    // The logic receives this dialog as its view and reaches the edits through field(), which
    // dereferences m_fields. The loop above therefore has to run before the logic is built and
    // filled.
    m_logic = std::make_unique<graph::TimeSetLogic>(set, numberFormat, *this);
    m_logic->Fill();
    // textEdited is emitted for the user's typing but not for setText(), so texts that the program
    // puts into the edits don't come back as field changes.
    for (int i = 0; i < graph::kTimeSetFieldCount; ++i) {
        const auto which = static_cast<graph::TimeSetField>(i);
        connect(m_edits[i], &QLineEdit::textEdited, this, [this, which] { m_logic->OnFieldChanged(which); });
    }
    // When Read() returns false the dialog stays open with the input as typed. When it returns
    // true, set() holds what the caller fetches after exec().
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_logic->Read())
            accept();
    });
    m_edits[0]->selectAll();
    m_edits[0]->setFocus();
}

// Members are destroyed before the QWidget base deletes the child widgets, so the LineEditField
// objects go before the line edits they refer to.
CNewTimeSetDlg::~CNewTimeSetDlg() = default;

CAdditionalTimesDlg::CAdditionalTimesDlg(const AdditionalTimes& times, std::vector<graph::TimeGraphEntry> graphs,
                                         int32_t activeWindow, const std::string& numberFormat, SIZINGLAYOUT& layout,
                                         QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_logic(times, std::move(graphs), activeWindow, numberFormat)
{
    setWindowTitle(TimesText(timesText::Caption));
    // The group box first, so that it lies below the controls it frames.
    auto* group = new QGroupBox(TimesText(timesText::Select), this);
    auto* graphLabel = new QLabel(TimesText(timesText::Graph), this);
    auto* datasetLabel = new QLabel(TimesText(timesText::Datasets), this);
    auto* setsLabel = new QLabel(TimesText(timesText::Sets), this);
    auto* timesLabel = new QLabel(TimesText(timesText::Times), this);
    m_graphs = new QListWidget(this);
    m_datasets = new QListWidget(this);
    // A click toggles one row and leaves the others alone, so several abscissa sets can be chosen
    // without a modifier key.
    m_datasets->setSelectionMode(QAbstractItemView::MultiSelection);
    m_timeSets = new QListWidget(this);
    m_times = new QListWidget(this);

    using Handler = void (CAdditionalTimesDlg::*)();
    // The order matters: LayOut() places the buttons by index, the first three under the
    // equidistant sets and the next three under the individual times. The texts repeat, so the
    // position is what tells the two groups apart.
    const std::pair<uint32_t, Handler> handlers[] = {
        {timesText::Add, &CAdditionalTimesDlg::OnAddTimeSet},
        {timesText::Change, &CAdditionalTimesDlg::OnChangeTimeSet},
        {timesText::Delete, &CAdditionalTimesDlg::OnDeleteTimeSet},
        {timesText::Add, &CAdditionalTimesDlg::OnAddTime},
        {timesText::Change, &CAdditionalTimesDlg::OnChangeTime},
        {timesText::Delete, &CAdditionalTimesDlg::OnDeleteTime},
    };
    std::vector<QWidget*> buttons;
    for (const auto& [text, handler] : handlers) {
        auto* button = new QPushButton(TimesText(text), this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
        // would then take the Enter key from OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        buttons.push_back(button);
    }
    frame::RegisterFrameStrings();
    auto* ok = new QPushButton(TimesText.shared(frame::ids::ButtonOk), this);
    ok->setObjectName("1");
    ok->setDefault(true);
    // Goes through OnOK() instead of straight to accept(), since the dataset selection has yet to
    // be handed to the logic.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(TimesText.shared(frame::ids::ButtonCancel), this);
    cancel->setObjectName("2");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK and Cancel have to follow the six list buttons in this order, as LayOut() addresses them
    // as 6 and 7.
    buttons.push_back(ok);
    buttons.push_back(cancel);
    LayOut(group, graphLabel, datasetLabel, setsLabel, timesLabel, buttons);

    connect(m_timeSets, &QListWidget::itemDoubleClicked, this, [this] { OnChangeTimeSet(); });
    connect(m_times, &QListWidget::itemDoubleClicked, this, [this] { OnChangeTime(); });
    // The time lists' right-click menus replace the dialog's own.
    m_timeSets->viewport()->installEventFilter(this);
    m_times->viewport()->installEventFilter(this);

    // Filled before currentRowChanged is connected. Otherwise setting the first row would call
    // SelectGraph() with the still empty dataset list as the user's choice.
    Fill(*m_graphs, m_logic.GraphTexts(), m_logic.selectedGraph());
    FillDatasets();
    // When the signal arrives, the dataset list still shows the graph selected before. Its
    // selection therefore has to be read and passed on first; refilling the list earlier would
    // lose it.
    connect(m_graphs, &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.SelectGraph(row, ChosenDatasets());
        FillDatasets();
    });
    FillTimeSets(-1);
    FillTimes(-1);
}

void CAdditionalTimesDlg::LayOut(QWidget* group, QWidget* graphLabel, QWidget* datasetLabel, QWidget* setsLabel,
                                 QWidget* timesLabel, const std::vector<QWidget*>& buttons)
{
    // The first size: the abscissa group across the top, split by the
    // vertical divider; the two time lists below the horizontal divider.
    resize(600, 470);
    // Positions for the starting size of 600 by 470. They leave a gap of 10 between the group and
    // the labels below it (200 to 210), and one of 10 between the two upper lists (210 to 220),
    // where the dividers go.
    group->setGeometry(6, 4, 588, 196);
    graphLabel->setGeometry(14, 24, 196, 18);
    m_graphs->setGeometry(14, 42, 196, 150);
    datasetLabel->setGeometry(220, 24, 366, 18);
    m_datasets->setGeometry(220, 42, 366, 150);
    setsLabel->setGeometry(6, 210, 288, 18);
    m_timeSets->setGeometry(6, 228, 288, 170);
    timesLabel->setGeometry(306, 210, 288, 18);
    m_times->setGeometry(306, 228, 288, 170);
    // Three buttons to a list, 88 wide at a pitch of 94. For b = 4 the left edge is 306 + 1 * 94 =
    // 400, the middle button under the individual times.
    for (size_t b = 0; b < 6; ++b)
        buttons[b]->setGeometry((b < 3 ? 6 : 306) + static_cast<int>(b % 3) * 94, 404, 88, 26);
    buttons[6]->setGeometry(6, 438, 88, 26);
    buttons[7]->setGeometry(306, 438, 88, 26);
    m_horizontalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Horizontal);
    m_verticalPane = new frame::CPaneHandle(*this, frame::PaneOrientation::Vertical);

    using namespace frame::anchor;
    // Passed through all the AddControl() calls below; its final value is stored as the layout's
    // control count, so a new control has to be registered before that line.
    int index = 0;
    // Going by the positions above, the anchors stand for the left, right, top and bottom edges.
    // The group thus spans the full width and ends at the horizontal divider, while a label with
    // the same anchor twice moves without being stretched.
    AddControl(Start, End, Start, Divider, index, group);
    AddControl(Start, Divider, Start, Divider, index, m_graphs);
    AddControl(Start, Divider, Start, Start, index, graphLabel);
    AddControl(Divider, End, Start, Divider, index, m_datasets);
    AddControl(Divider, End, Start, Start, index, datasetLabel);
    AddControl(Start, Middle, Divider, End, index, m_timeSets);
    AddControl(Start, Start, Divider, Divider, index, setsLabel);
    AddControl(Middle, Middle, Divider, End, index, m_times);
    AddControl(Middle, Middle, Divider, Divider, index, timesLabel);
    for (size_t b = 0; b < buttons.size(); ++b) {
        // The buttons under the left list and OK keep to the left edge; those under the right list
        // and Cancel go with the middle, as their lists do.
        const int side = b < 3 || b == 6 ? Start : Middle;
        AddControl(side, side, End, End, index, buttons[b]);
    }
    AddControl(Start, End, Divider, Divider, index, m_horizontalPane);
    AddControl(Divider, Divider, Start, Divider, index, m_verticalPane);
    this->layout().controlCount = static_cast<int16_t>(index);
    // Each divider lies midway between the controls it parts, as thick as a
    // window frame.
    SetupLayout(QRect(6, 203, 588, 4), QRect(213, 24, 4, 168));
}

// Context menu events of a list arrive at its viewport, which is why the filter compares
// viewports. Returning true ends the event there, so the dialog's own menu doesn't open as well;
// everything else goes on to the base class.
bool CAdditionalTimesDlg::eventFilter(QObject* watched, QEvent* event)
{
    QListWidget* list = watched == m_timeSets->viewport() ? m_timeSets
        : watched == m_times->viewport()                  ? m_times
                                                          : nullptr;
    if (list && event->type() == QEvent::ContextMenu) {
        ShowChangeMenu(*list, static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    }
    return CSizingDialog::eventFilter(watched, event);
}

// Right-clicking below the last entry finds no item and opens nothing. The same holds when the
// logic offers no menu text for the row.
void CAdditionalTimesDlg::ShowChangeMenu(QListWidget& list, const QPoint& at)
{
    QListWidgetItem* item = list.itemAt(at);
    if (!item)
        return;
    const int row = list.row(item);
    // The change handlers work on currentRow(), so the clicked row has to become current before
    // one of them is called.
    list.setCurrentRow(row);
    const bool sets = &list == m_timeSets;
    using List = graph::AdditionalTimesLogic::TimeList;
    const std::optional<std::string> text = m_logic.ChangeMenuItem(sets ? List::Sets : List::Times, row);
    if (!text)
        return;
    QMenu menu(this);
    QAction* change = menu.addAction(QString::fromStdString(*text));
    // exec() returns null when the menu is dismissed, which also differs from `change` and ends
    // here.
    if (menu.exec(list.viewport()->mapToGlobal(at)) != change)
        return;
    if (sets)
        OnChangeTimeSet();
    else
        OnChangeTime();
}

std::vector<int> CAdditionalTimesDlg::ChosenDatasets() const
{
    std::vector<int> chosen;
    for (int i = 0; i < m_datasets->count(); ++i) {
        if (m_datasets->item(i)->isSelected())
            chosen.push_back(i);
    }
    return chosen;
}

// Fill() starts with nothing selected, then the rows the logic remembers for the graph are marked.
// An index at or past the end of the list is skipped.
void CAdditionalTimesDlg::FillDatasets()
{
    Fill(*m_datasets, m_logic.DatasetTexts(), -1);
    for (int k : m_logic.ChosenDatasets()) {
        if (k < m_datasets->count())
            m_datasets->item(k)->setSelected(true);
    }
}

void CAdditionalTimesDlg::FillTimeSets(int select)
{
    Fill(*m_timeSets, m_logic.TimeSetTexts(), select);
}

void CAdditionalTimesDlg::FillTimes(int select)
{
    Fill(*m_times, m_logic.TimeTexts(), select);
}

// The current row goes along to AddTimeSet() and is -1 when no set is current.
void CAdditionalTimesDlg::OnAddTimeSet()
{
    CNewTimeSetDlg dialog(graph::UnsetTimeSet(), m_logic.numberFormat(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_logic.AddTimeSet(m_timeSets->currentRow(), dialog.set());
    FillTimeSets(-1);
}

void CAdditionalTimesDlg::OnChangeTimeSet()
{
    const int row = m_timeSets->currentRow();
    const SPECPOINTSET* set = m_logic.timeSet(row);
    // No set at the row, as when nothing is current, means there is nothing to change, so no
    // dialog opens.
    if (!set)
        return;
    CNewTimeSetDlg dialog(*set, m_logic.numberFormat(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_logic.ChangeTimeSet(row, dialog.set());
    // The changed set stays selected, unlike after adding or deleting, which leave the list
    // without a selection.
    FillTimeSets(row);
}

void CAdditionalTimesDlg::OnDeleteTimeSet()
{
    const int row = m_timeSets->currentRow();
    if (!m_logic.timeSet(row))
        return;
    m_logic.DeleteTimeSet(row);
    FillTimeSets(-1);
}

// The one-value dialog works on `value` through a pointer. Callers pass a local variable, so the
// stored times change only through AddTime() or ChangeTime() after OK.
bool CAdditionalTimesDlg::EditTime(double& value)
{
    CSpecValueDlg dialog(&value, CSpecValueDlg::TimeLabel().toStdString(), platform::loadString(kAdditionalTimeCaption),
                         m_logic.numberFormat(), this);
    return dialog.exec() == QDialog::Accepted;
}

void CAdditionalTimesDlg::OnAddTime()
{
    double value = graph::NoSpecValue();
    if (EditTime(value))
        ShowTimeEdit(m_logic.AddTime(value), value);
}

void CAdditionalTimesDlg::OnChangeTime()
{
    const int row = m_times->currentRow();
    const double* time = m_logic.time(row);
    if (!time)
        return;
    // A copy, because the logic hands out its own value as const and has to see the old one until
    // ChangeTime() is called.
    double value = *time;
    if (EditTime(value))
        ShowTimeEdit(m_logic.ChangeTime(row, value), value);
}

void CAdditionalTimesDlg::ShowTimeEdit(graph::AdditionalTimesLogic::TimeEdit edit, double value)
{
    // The list is refilled before a duplicate is reported, so it already shows the resulting
    // selection while the user reads the message.
    FillTimes(edit.select);
    if (edit.refused)
        m_logic.ReportDuplicate(value, this);
}

void CAdditionalTimesDlg::OnDeleteTime()
{
    const int row = m_times->currentRow();
    if (!m_logic.time(row))
        return;
    m_logic.DeleteTime(row);
    FillTimes(-1);
}

void CAdditionalTimesDlg::OnOK()
{
    // Choosing another graph saves the selection of the one left behind, but the graph shown last
    // has had no such moment. Cancel skips this step.
    m_logic.SaveAbscissaSelection(ChosenDatasets());
    accept();
}
