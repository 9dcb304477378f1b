#include "graph/ui/SelectFunctionDialog.h"

#include "frame/FrameStrings.h"
#include "graph/ui/TabStops.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <mutex>

namespace {

constexpr uint32_t kTimeCaption = 2353;
constexpr uint32_t kCoordinateCaption = 2354;
constexpr uint32_t kHeading =
    platform::DialogTextId(CSelectFunctionDialog::kDialogId, CSelectFunctionDialog::kHeadingId);
constexpr uint32_t kDeselectAll =
    platform::DialogTextId(CSelectFunctionDialog::kDialogId, CSelectFunctionDialog::kDeselectAllId);
constexpr uint32_t kCurveFormat =
    platform::DialogTextId(CSelectFunctionDialog::kDialogId, CSelectFunctionDialog::kCurveFormatId);

const platform::StringEntry kStrings[] = {
    {kTimeCaption, "Model f(t) functions"},
    {kCoordinateCaption, "Model f(x,t=const) functions"},
    {kHeading, " No.\t Name"},
    {kDeselectAll, "Deselect All"},
    {kCurveFormat, "Curve format and name..."},
};

QString text(uint32_t id)
{
    static std::once_flag once;
    std::call_once(once, [] {
        frame::RegisterFrameStrings();
        platform::addBuiltInStrings(kStrings);
    });
    return QString::fromStdString(platform::loadString(id));
}

} // namespace

CSelectFunctionDialog::CSelectFunctionDialog(bool timeGraph, const std::vector<std::string>& entries,
                                             const std::vector<int32_t>& shown, FormatFunction formatFunction,
                                             QWidget* parent)
    : QDialog(parent)
    , m_formatFunction(std::move(formatFunction))
{
    setWindowTitle(text(timeGraph ? kTimeCaption : kCoordinateCaption));
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& entry : entries)
        m_list->addItem(QString::fromStdString(entry));
    // Every name in full, where half the screen has room for it.
    int wanted = m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() +
        m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width() / 2);
    m_list->setMinimumWidth(wanted);
    m_deselectAll = new QPushButton(text(kDeselectAll), this);
    m_curveFormat = new QPushButton(text(kCurveFormat), this);
    m_curveFormat->setEnabled(!entries.empty() && m_formatFunction);
    m_deselectAll->setEnabled(!entries.empty());
    connect(m_curveFormat, &QPushButton::clicked, this, [this] { OnCurveFormat(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnCurveFormat(); });
    connect(m_deselectAll, &QPushButton::clicked, m_list, &QListWidget::clearSelection);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(text(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(text(frame::ids::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(m_curveFormat);
    row->addStretch();
    row->addWidget(m_deselectAll);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new CTabStopLabel(text(kHeading), this);
    heading->setContentsMargins(ListTextIndent(*m_list), 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    layout->addLayout(row);
    layout->addWidget(buttons);

    int first = -1;
    for (int32_t f : shown) {
        if (f < 0 || f >= m_list->count())
            continue;
        m_list->item(f)->setSelected(true);
        first = first < 0 ? f : std::min(first, f);
    }
    if (first >= 0)
        m_list->setCurrentRow(first, QItemSelectionModel::NoUpdate);
    m_list->setFocus();
}

void CSelectFunctionDialog::OnCurveFormat()
{
    const int row = m_list->currentRow();
    if (row < 0 || !m_formatFunction)
        return;
    QListWidgetItem* item = m_list->item(row);
    // A double click toggled the entry's selection: the dialog keeps it.
    const bool selected = item->isSelected();
    if (const std::optional<std::string> renamed = m_formatFunction(row))
        item->setText(QString::fromStdString(*renamed));
    item->setSelected(selected);
    m_list->setFocus();
    m_list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

std::vector<int32_t> CSelectFunctionDialog::chosen() const
{
    std::vector<int32_t> rows;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            rows.push_back(row);
    }
    return rows;
}
