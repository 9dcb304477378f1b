#include "graph/ui/NewFuncNameDlg.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "graph/FreeLineConversion.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>

namespace {

constexpr uint32_t kCaption = platform::DialogTextId(CNewFuncNameDlg::kDialogId);
constexpr int kNameEdit = 1211;

QString Text(uint32_t id)
{
    static constexpr platform::StringEntry strings[] = {{kCaption, "Enter the name of the new function"}};
    static std::once_flag once;
    std::call_once(once, [] {
        frame::RegisterFrameStrings();
        platform::addBuiltInStrings(strings);
    });
    return QString::fromStdString(platform::loadString(id));
}

} // namespace

CNewFuncNameDlg::CNewFuncNameDlg(const std::string& name, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Text(kCaption));
    m_edit = new QLineEdit(QString::fromStdString(name), this);
    m_edit->setObjectName(QString::number(kNameEdit));
    m_edit->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Text(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(frame::ids::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_edit->selectAll();
    m_edit->setFocus();
}

std::string CNewFuncNameDlg::name() const
{
    return lines::NewFunctionNameFromEntry(m_edit->text().toStdString());
}

void CNewFuncNameDlg::accept()
{
    if (const std::optional<std::string> refusal = lines::CheckNewFunctionName(name())) {
        frame::ShowMessageBox(platform::languageStrings().get(), this, *refusal, nullptr,
                              platform::mb::Ok | platform::mb::IconStop);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    QDialog::accept();
}
