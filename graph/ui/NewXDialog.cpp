/*
 * Edits one number that belongs to the caller. The constructor shows it as text and clears the
 * modified flag; accept parses the text only if the user has changed it, and writes through the
 * reference after a successful read. Cancel or a refused entry leaves the caller's number as it
 * was.
 */
#include "graph/ui/NewXDialog.h"

#include "frame/FrameStrings.h"
#include "frame/NumberEntry.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/LineEditNumber.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint32_t kCaption = 0;
constexpr uint32_t kLabel = 1;

const platform::StringEntry kNewXStrings[] = {{kCaption, "New X value"}, {kLabel, "X ="}};

const frame::DialogTexts NewXText(CNewXDialog::kDialogId, kNewXStrings);

} // namespace

// `value` is kept as a reference, so the caller's variable has to outlive the dialog.
CNewXDialog::CNewXDialog(double& value, const std::string& numberFormat, graph::NumberBounds bounds, QWidget* parent)
    : QDialog(parent)
    , m_value(value)
    , m_numberFormat(numberFormat)
    , m_bounds(bounds)
{
    setWindowTitle(NewXText(kCaption));
    m_edit = new QLineEdit(QString::fromStdString(graph::NumberText(value, numberFormat)), this);
    m_edit->setObjectName(QString::number(kEditId));
    m_edit->setModified(false);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(NewXText(kLabel), this));
    row->addWidget(m_edit, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(NewXText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(NewXText.shared(frame::ids::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    m_edit->selectAll();
    m_edit->setFocus();
}

void CNewXDialog::accept()
{
    // Formatted text can hold fewer digits than the number, so an untouched field is not read
    // back: 1.23456 shown as 1.23 stays 1.23456.
    if (!m_edit->isModified()) {
        QDialog::accept();
        return;
    }
    double value = 0.0;
    const int code = frame::ReadNumberFromEdit(
        this, m_edit, value, "x", 0, m_bounds.low, graph::NumberText(m_bounds.low, m_numberFormat), 0, m_bounds.high,
        graph::NumberText(m_bounds.high, m_numberFormat), platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    // Any other code keeps the dialog open with m_value unchanged.
    if (code != frame::entry::Ok)
        return;
    m_value = value;
    QDialog::accept();
}
