/*
 * Asks for a name in a single edit field and stays open until the name passes
 * CheckNewFunctionName. Both accept and the caller read it through name(), which converts the raw
 * text on each call, so the form that is checked is the form the caller gets.
 */
#include "graph/ui/NewFuncNameDlg.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "graph/FreeLineConversion.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kNameEdit = 1211;

const platform::StringEntry kNewFuncNameStrings[] = {{0, "Enter the name of the new function"}};

const frame::DialogTexts NewFuncNameText(CNewFuncNameDlg::kDialogId, kNewFuncNameStrings);

} // namespace

CNewFuncNameDlg::CNewFuncNameDlg(const std::string& name, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(NewFuncNameText(0));
    m_edit = new QLineEdit(QString::fromStdString(name), this);
    m_edit->setObjectName(QString::number(kNameEdit));
    m_edit->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(NewFuncNameText.shared(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(NewFuncNameText.shared(frame::ids::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_edit->selectAll();
    m_edit->setFocus();
}

// Leaves the edit itself alone: after a refusal the user still sees the text as typed.
std::string CNewFuncNameDlg::name() const
{
    return lines::NewFunctionNameFromEntry(m_edit->text().toStdString());
}

void CNewFuncNameDlg::accept()
{
    // A returned text is the reason for refusal, and no value means the name passes. After the
    // message the text is selected again for retyping, and the early return keeps the dialog open.
    if (const std::optional<std::string> refusal = lines::CheckNewFunctionName(name())) {
        frame::ShowMessageBox(platform::languageStrings().get(), this, *refusal, nullptr,
                              platform::mb::Ok | platform::mb::IconStop);
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    QDialog::accept();
}
