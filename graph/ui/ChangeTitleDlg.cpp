/*
 * Shows one line edit filled with the graph's present name, and OK and Cancel buttons that just
 * end the dialog. The caller reads the name afterwards through title(), which runs the edit's text
 * through GraphTitleFromEntry on each call.
 */
#include "graph/ui/ChangeTitleDlg.h"

#include "frame/FrameStrings.h"
#include "frame/ui/TextById.h"
#include "graph/GraphTitleEntry.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CChangeTitleDlg::CChangeTitleDlg(int32_t windowNumber, const std::string& title, QWidget* parent)
    : QDialog(parent)
{
    // The button texts below are looked up by id, so their strings are registered first.
    frame::RegisterFrameStrings();
    setWindowTitle(QString::fromStdString(GraphTitleCaption(windowNumber)));
    m_edit = new QLineEdit(QString::fromStdString(title), this);
    m_edit->setObjectName(QStringLiteral("1005"));
    m_edit->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(frame::TextById(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(frame::TextById(frame::ids::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // With the whole name selected, typing replaces it at once.
    m_edit->selectAll();
    m_edit->setFocus();
}

std::string CChangeTitleDlg::title() const
{
    return GraphTitleFromEntry(m_edit->text().toStdString());
}
