/*
 * Lists names with their precision and lets the user switch the selected one. The list turns mouse
 * input into calls to the dialog: SelectEntry marks a row and enables the button, and
 * OnChangePrecision has m_choice toggle the entry and rewrites the affected lines. The button, the
 * popup menu and a double click all end in that one method. It drops the selection afterwards, so
 * the cycle begins again with a selection.
 */
#include "frame/ui/PrecisionDialog.h"

#include "frame/FrameStrings.h"
#include "frame/TimeLimitsStrings.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {

constexpr int kListFontPoints = 9;
constexpr QSize kListSize(460, 320);

std::vector<std::string> FontFamilies()
{
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(family.toStdString());
    return families;
}

} // namespace

CPrecList::CPrecList(CPrecisionDialog& dialog)
    : QListWidget(&dialog)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("precisionList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CPrecList::OnChangePrecision()
{
    m_dialog.OnChangePrecision();
}

void CPrecList::mousePressEvent(QMouseEvent* event)
{
    // The row is -1 when the point lies on no entry.
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() != Qt::RightButton) {
        QListWidget::mousePressEvent(event);
        if (row >= 0)
            m_dialog.SelectEntry(row);
        return;
    }
    if (row < 0)
        return;
    // A right press is not passed to the base class, so the row is selected here; the menu's
    // command works on the selection.
    m_dialog.SelectEntry(row);
    QMenu popup(this);
    QAction* change = popup.addAction(TextById(timeLimitsString::ChangePrecision));
    connect(change, &QAction::triggered, this, [this] { OnChangePrecision(); });
    // Blocks until the menu closes, so the popup can live on the stack and a chosen command runs
    // before this returns.
    popup.exec(event->globalPosition().toPoint());
}

void CPrecList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (row < 0)
        return;
    // Selected again because OnChangePrecision does nothing without a selection, and each change
    // clears it.
    m_dialog.SelectEntry(row);
    OnChangePrecision();
}

CPrecisionDialog::CPrecisionDialog(std::vector<std::string> names, std::vector<int32_t>& flags,
                                   std::optional<PrecisionChoice::CoupledEntries> coupled, QWidget* parent)
    : QDialog(parent)
    , m_choice(std::move(names), flags, coupled)
{
    // The texts are registered before the first TextById call that reads them.
    RegisterFrameStrings();
    RegisterTimeLimitsStrings();
    setWindowTitle(TextById(timeLimitsString::PrecisionCaption));
    auto* layout = new QVBoxLayout(this);
    m_list = new CPrecList(*this);
    m_list->setMinimumSize(kListSize);
    layout->addWidget(m_list);
    m_changeButton = new QPushButton(TextById(timeLimitsString::PrecisionChangeButton), this);
    m_changeButton->setAutoDefault(false);
    connect(m_changeButton, &QPushButton::clicked, this, [this] { OnChangePrecision(); });
    layout->addWidget(m_changeButton, 0, Qt::AlignLeft);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(TextById(ids::ButtonOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(TextById(ids::ButtonCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Comes last, as it fills the list and disables the button created above.
    OnInitDialog();
}

void CPrecisionDialog::OnInitDialog()
{
    // A fixed-pitch font lines up the sizes behind the names: the system's
    // own where neither of the usual ones is installed.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // This replaces the whole font object, so size, style hint and pitch are set after it and hold
    // for either choice.
    if (const std::optional<std::string> family = PrecisionListFontFamily(FontFamilies()))
        font = QFont(QString::fromStdString(*family));
    font.setPointSize(kListFontPoints);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    m_list->setFont(font);
    m_list->clear();
    // Row i shows entry i of m_choice. OnChangePrecision relies on this in both directions, so the
    // list must not be sorted or filtered.
    for (int i = 0; i < m_choice.count(); ++i)
        m_list->addItem(QString::fromStdString(m_choice.Line(i)));
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
    m_changeButton->setEnabled(false);
}

void CPrecisionDialog::SelectEntry(int row)
{
    m_list->setCurrentRow(row);
    m_changeButton->setEnabled(true);
}

void CPrecisionDialog::OnChangePrecision()
{
    // Read before the selection is cleared below. Without a selection there is nothing to toggle,
    // and the call ends quietly.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    // Toggle returns the entries whose lines must be written again, which may be more than the
    // selected one: for a result of 2 and 5, rows 2 and 5 both get fresh text.
    for (int entry : m_choice.Toggle(m_list->row(selected.front())))
        m_list->item(entry)->setText(QString::fromStdString(m_choice.Line(entry)));
    // Every change needs a new selection.
    m_list->setCurrentRow(-1);
    // The current row and the selection are separate states in Qt, so both are reset.
    m_list->clearSelection();
    m_changeButton->setEnabled(false);
}

} // namespace frame
