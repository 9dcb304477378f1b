#include "graph/ui/NewXDialog.h"

#include "frame/FrameStrings.h"
#include "frame/NumberEntry.h"
#include "frame/ui/LineEditNumber.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>

namespace {

constexpr uint32_t kCaption = platform::DialogTextId(CNewXDialog::kDialogId, 0);
constexpr uint32_t kLabel = platform::DialogTextId(CNewXDialog::kDialogId, 1);

QString text(uint32_t id)
{
    static std::once_flag once;
    std::call_once(once, [] {
        frame::RegisterFrameStrings();
        static const platform::StringEntry strings[] = {{kCaption, "New X value"}, {kLabel, "X ="}};
        platform::addBuiltInStrings(strings);
    });
    return QString::fromStdString(platform::loadString(id));
}

} // namespace

CNewXDialog::CNewXDialog(double& value, const std::string& numberFormat, graph::NumberBounds bounds, QWidget* parent)
    : QDialog(parent)
    , m_value(value)
    , m_numberFormat(numberFormat)
    , m_bounds(bounds)
{
    setWindowTitle(text(kCaption));
    m_edit = new QLineEdit(QString::fromStdString(graph::NumberText(value, numberFormat)), this);
    m_edit->setObjectName(QString::number(kEditId));
    m_edit->setModified(false);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text(kLabel), this));
    row->addWidget(m_edit, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(text(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(text(frame::ids::ButtonCancel));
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
    if (!m_edit->isModified()) {
        QDialog::accept();
        return;
    }
    double value = 0.0;
    const int code = frame::ReadNumberFromEdit(
        this, m_edit, value, "x", 0, m_bounds.low, graph::NumberText(m_bounds.low, m_numberFormat), 0, m_bounds.high,
        graph::NumberText(m_bounds.high, m_numberFormat), platform::languageStrings().get(), 1, 1, 0, 1, nullptr);
    if (code != frame::entry::Ok)
        return;
    m_value = value;
    QDialog::accept();
}
