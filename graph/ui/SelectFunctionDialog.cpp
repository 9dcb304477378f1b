/*
 * Builds a list of model functions in which row number and function index are the same, so the
 * initial selection and the result are plain row numbers. The constructor creates the widgets,
 * places them once in pixels, hands them with their anchors to the sizing base class and then
 * selects the rows passed in. The format button, a double click and the context menu all lead to
 * OnCurveFormat, which works on the list's current row, not on its selection. An event filter on
 * the list's viewport keeps right clicks from changing the selection.
 */
#include "graph/ui/SelectFunctionDialog.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "graph/GraphStrings.h"
#include "graph/ui/TabStops.h"
#include "platform/StringTable.h"

#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

const platform::StringEntry kStrings[] = {
    {CSelectFunctionDialog::kHeadingId, " No.\t Name"},
    {CSelectFunctionDialog::kDeselectAllId, "Deselect All"},
    {CSelectFunctionDialog::kCurveFormatId, "Curve format and name..."},
};

const frame::DialogTexts SelectText(CSelectFunctionDialog::kDialogId, kStrings);

// The dialog's first layout, in client pixels.
constexpr int kMargin = 10;
constexpr int kHeadingTop = 8, kHeadingHeight = 18;
constexpr int kListTop = kHeadingTop + kHeadingHeight, kListHeight = 240;
constexpr int kButtonHeight = 26, kButtonGap = 8;
constexpr int kSmallButtonWidth = 84, kMinimumListWidth = 270;

} // namespace

CSelectFunctionDialog::CSelectFunctionDialog(bool timeGraph, const std::vector<std::string>& entries,
                                             const std::vector<int32_t>& shown, FormatFunction formatFunction,
                                             SIZINGLAYOUT& layout, QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_formatFunction(std::move(formatFunction))
{
    RegisterGraphStrings();
    setWindowTitle(
        SelectText.shared(timeGraph ? graphString::TimeFunctionsCaption : graphString::FixedTimeFunctionsCaption));
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(kListId));
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& entry : entries)
        m_list->addItem(QString::fromStdString(entry));
    // Qt delivers the mouse and context menu events of a scroll area to its viewport, so a filter
    // on the list itself would miss them.
    m_list->viewport()->installEventFilter(this);
    m_heading = new CTabStopLabel(SelectText(kHeadingId), this);
    m_heading->setObjectName(QString::number(kHeadingId));
    m_heading->setContentsMargins(ListTextIndent(*m_list), 0, 0, 0);
    m_deselectAll = new QPushButton(SelectText(kDeselectAllId), this);
    m_deselectAll->setObjectName(QString::number(kDeselectAllId));
    m_curveFormat = new QPushButton(SelectText(kCurveFormatId), this);
    m_curveFormat->setObjectName(QString::number(kCurveFormatId));
    auto* ok = new QPushButton(SelectText.shared(frame::ids::ButtonOk), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(SelectText.shared(frame::ids::ButtonCancel), this);
    // A caller may pass no format function. A double click does not go through this button, so
    // OnCurveFormat checks for the function again.
    m_curveFormat->setEnabled(!entries.empty() && m_formatFunction);
    m_deselectAll->setEnabled(!entries.empty());
    connect(m_curveFormat, &QPushButton::clicked, this, [this] { OnCurveFormat(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnCurveFormat(); });
    // clearSelection leaves the current row where it is, so the format button still has a function
    // to work on afterwards.
    connect(m_deselectAll, &QPushButton::clicked, m_list, &QListWidget::clearSelection);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every name in full, where half the screen has room for it.
    int listWidth = m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() +
        m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The screen cap comes before the lower bounds and so yields to them: half of a 500 pixel
    // screen is 250, which the next step raises to 270.
    if (const QScreen* screen = this->screen())
        listWidth = std::min(listWidth, screen->availableGeometry().width() / 2);
    const int formatWidth = std::max(m_curveFormat->sizeHint().width(), 150);
    const int deselectWidth = std::max(m_deselectAll->sizeHint().width(), 100);
    // The two buttons of the format row need at least 150 + 100 + 10 = 260 pixels, so 270 decides
    // until a button text or an entry is wider.
    listWidth = std::max({listWidth, kMinimumListWidth, formatWidth + deselectWidth + kMargin});
    const int width = listWidth + 2 * kMargin;
    // Top to bottom: the list ends at 26 + 240 = 266, the format row starts at 274, the OK row at
    // 308, and the dialog is 308 + 26 + 10 = 344 high.
    const int formatTop = kListTop + kListHeight + kButtonGap;
    const int okTop = formatTop + kButtonHeight + kButtonGap;
    const int height = okTop + kButtonHeight + kMargin;
    resize(width, height);
    m_heading->setGeometry(kMargin, kHeadingTop, listWidth, kHeadingHeight);
    m_list->setGeometry(kMargin, kListTop, listWidth, kListHeight);
    m_curveFormat->setGeometry(kMargin, formatTop, formatWidth, kButtonHeight);
    m_deselectAll->setGeometry(width - kMargin - deselectWidth, formatTop, deselectWidth, kButtonHeight);
    ok->setGeometry(kMargin, okTop, kSmallButtonWidth, kButtonHeight);
    cancel->setGeometry(width - kMargin - kSmallButtonWidth, okTop, kSmallButtonWidth, kButtonHeight);

    // The list grows with the dialog; "Deselect All" keeps to the middle.
    using namespace frame::anchor;
    SetFirstMinimumSize(width, height / 2);
    int index = 0;
    // The end value of index becomes the control count, so a further control must be added before
    // that assignment and before SetupLayout. The heading is not registered and keeps its first
    // geometry.
    AddControl(Start, End, Start, End, index, m_list);
    AddControl(Start, Start, End, End, index, m_curveFormat);
    AddControl(Middle, Middle, End, End, index, m_deselectAll);
    AddControl(Start, Start, End, End, index, ok);
    AddControl(End, End, End, End, index, cancel);
    this->layout().controlCount = static_cast<int16_t>(index);
    SetupLayout();

    // Lowest valid row of `shown`, -1 while there is none. With ten entries, {5, 2, 99} selects
    // rows 5 and 2, skips 99 and makes row 2 current.
    int first = -1;
    for (int32_t f : shown) {
        // item() returns null for a row outside the list, so such an index must not reach
        // setSelected.
        if (f < 0 || f >= m_list->count())
            continue;
        m_list->item(f)->setSelected(true);
        first = first < 0 ? f : std::min(first, f);
    }
    // NoUpdate moves only the caret. The plain setCurrentRow would apply the list's
    // multi-selection command and could deselect the row just selected.
    if (first >= 0)
        m_list->setCurrentRow(first, QItemSelectionModel::NoUpdate);
    m_list->setFocus();
}

void CSelectFunctionDialog::OnCurveFormat()
{
    const int row = m_list->currentRow();
    // The row is -1 when the list has no current entry, as with an empty list.
    if (row < 0 || !m_formatFunction)
        return;
    QListWidgetItem* item = m_list->item(row);
    // A double click toggled the entry's selection: the dialog keeps it.
    const bool selected = item->isSelected();
    // The row goes out as the function index. No value means no new name, and the old text stays.
    if (const std::optional<std::string> renamed = m_formatFunction(row))
        item->setText(QString::fromStdString(*renamed));
    item->setSelected(selected);
    m_list->setFocus();
    // NoUpdate again, so that moving the caret does not undo the selection just restored.
    m_list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

void CSelectFunctionDialog::ShowContextMenu(const QPoint& at)
{
    QListWidgetItem* item = m_list->itemAt(at);
    if (!item || !m_formatFunction)
        return;
    // OnCurveFormat reads the current row, so the caret has to be on the clicked entry before the
    // menu can start it.
    m_list->setCurrentRow(m_list->row(item), QItemSelectionModel::NoUpdate);
    QMenu menu(this);
    QAction* format = menu.addAction(SelectText.shared(kCurveFormatItem));
    format->setData(kCurveFormatCommand);
    // exec returns null when the menu is dismissed, which then matches no action.
    if (menu.exec(m_list->viewport()->mapToGlobal(at)) == format)
        OnCurveFormat();
}

bool CSelectFunctionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport()) {
        // A right press only moves the caret, through the menu it opens.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
        // Consumed even when ShowContextMenu finds no entry at the position, so the event goes no
        // further.
        if (event->type() == QEvent::ContextMenu) {
            ShowContextMenu(static_cast<QContextMenuEvent*>(event)->pos());
            return true;
        }
    }
    return CSizingDialog::eventFilter(watched, event);
}

// Walks the rows from the top, so the result needs no sorting and holds no duplicates. Rows 4 and
// 1 selected in that order give {1, 4}; no selection gives an empty vector.
std::vector<int32_t> CSelectFunctionDialog::chosen() const
{
    std::vector<int32_t> rows;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            rows.push_back(row);
    }
    return rows;
}
