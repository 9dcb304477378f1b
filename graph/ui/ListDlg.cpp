/*
 * Shows rows of text in a resizable list and reports the index of the row picked. Choose builds
 * the dialog on a layout held by WindowState, runs it modally and returns chosen(), which accept
 * and reject set. The controls get fixed places first and are then registered with the sizing base
 * class.
 */
#include "graph/ui/ListDlg.h"

#include "core/WindowState.h"
#include "frame/FrameStrings.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 260;
// Places for the starting size of 300 by 260: the list and Cancel both end at x = 290, which
// leaves a margin of 10.
const QRect kListPlace(10, 10, 280, 200);
const QRect kOkPlace(120, 222, 80, 26);
const QRect kCancelPlace(210, 222, 80, 26);

} // namespace

CListDlg::CListDlg(const FunctionListContent& content, SIZINGLAYOUT& layout, QWidget* parent)
    : CSizingDialog(layout, parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(QString::fromStdString(content.caption));
    resize(kWidth, kHeight);
    m_list->setObjectName(QString::number(kListId));
    m_list->setGeometry(kListPlace);
    // One item for each row in the same order, so a list row number is also an index into
    // content.rows.
    for (const std::string& row : content.rows)
        m_list->addItem(QString::fromStdString(row).replace(QLatin1Char('\t'), QLatin1String("    ")));
    frame::RegisterFrameStrings();
    auto* ok = new QPushButton(frame::TextById(frame::ids::ButtonOk), this);
    ok->setGeometry(kOkPlace);
    ok->setDefault(true);
    auto* cancel = new QPushButton(frame::TextById(frame::ids::ButtonCancel), this);
    cancel->setGeometry(kCancelPlace);
    connect(ok, &QPushButton::clicked, this, &CListDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CListDlg::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_list->setCurrentItem(item);
        accept();
    });

    // The list grows with the dialog; the buttons keep to its bottom right.
    int index = 0;
    AddControl(frame::anchor::Start, frame::anchor::End, frame::anchor::Start, frame::anchor::End, index, m_list);
    AddControl(frame::anchor::End, frame::anchor::End, frame::anchor::End, frame::anchor::End, index, ok);
    AddControl(frame::anchor::End, frame::anchor::End, frame::anchor::End, frame::anchor::End, index, cancel);
    // Taken after the last AddControl, so a further control has to be added above this line and
    // before SetupLayout.
    this->layout().controlCount = static_cast<int16_t>(index);
    SetupLayout();
}

int CListDlg::Choose(const FunctionListContent& content, WindowState& windows, QWidget* parent)
{
    CListDlg dialog(content, windows.dialogLayout(DialogLayoutSlot::FunctionList), parent);
    dialog.exec();
    return dialog.chosen();
}

void CListDlg::accept()
{
    // The selected row: the list marks its first row as current when it
    // takes the focus, which chooses nothing.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    m_chosen = selected.isEmpty() ? -1 : m_list->row(selected.front());
    CSizingDialog::accept();
}

void CListDlg::reject()
{
    // Choose ignores the result of exec and reads chosen(), so Cancel must leave -1 here.
    m_chosen = -1;
    CSizingDialog::reject();
}
