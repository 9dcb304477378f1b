/*
 * Builds a dialog for one number and moves that number both ways. The constructor formats the
 * caller's value into the edit, and OnOK hands the edit's wrapper to graph::ReadSpecValue together
 * with a reference to the same value. Only the pointer is kept, so the number must outlive the
 * dialog.
 */
#include "graph/ui/SpecValueDlg.h"

#include "frame/FrameStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/LineEditNumber.h"
#include "frame/ui/TextById.h"
#include "graph/SpecValueEntry.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const platform::StringEntry kSpecValueEnglish[] = {{1, "t ="}};
const frame::DialogTexts SpecValueText(CSpecValueDlg::kDialogId, kSpecValueEnglish);

} // namespace

QString CSpecValueDlg::TimeLabel()
{
    return SpecValueText(1);
}

CSpecValueDlg::CSpecValueDlg(double* value, const std::string& label, const std::string& caption,
                             const std::string& numberFormat, QWidget* parent)
    : QDialog(parent)
    , m_value(value)
    , m_caption(caption)
{
    SpecValueText.Register();
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* text = new QLabel(QString::fromStdString(label), this);
    text->setObjectName(QStringLiteral("1163"));
    // The value is read at once, so the pointer must not be null. The graph:: qualifier is needed
    // because the plain name means the text table above.
    m_edit = new QLineEdit(QString::fromStdString(graph::SpecValueText(*value, numberFormat)), this);
    m_edit->setObjectName(QStringLiteral("1005"));
    m_edit->setMinimumWidth(200);
    row->addWidget(text);
    row->addWidget(m_edit, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setText(frame::TextById(frame::ids::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(frame::TextById(frame::ids::ButtonCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_field = std::make_unique<frame::LineEditField>(*m_edit);
    m_edit->selectAll();
    m_edit->setFocus();
}

// Defined here because the unique_ptr needs the complete LineEditField to delete it, and the
// header only declares that class.
CSpecValueDlg::~CSpecValueDlg() = default;

void CSpecValueDlg::OnOK()
{
    // A false result skips accept(), so the typed text stays for correction.
    if (graph::ReadSpecValue(static_cast<QWidget*>(this), *m_field, m_caption, *m_value))
        accept();
}
