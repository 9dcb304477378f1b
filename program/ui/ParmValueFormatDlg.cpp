/*
 * Builds the small dialog that edits a parameter value format as two combo boxes and gives the
 * choice back as text. The constructor parses the current format into the box indexes, and
 * format() does the reverse from the indexes alone, so the order of the items is part of the
 * contract between the two.
 */
#include "program/ui/ParmValueFormatDlg.h"

#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"
#include "program/ParameterValueFormat.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's texts, by the identifiers of its controls.
namespace value_format_texts {

enum : uint32_t { Ok = 1, Cancel = 2, DigitsLabel = 1300, ExponentLabel, Always };

const platform::StringEntry kStrings[] = {
    {0, "Parameter value format"},
    {DigitsLabel, "Significant digits"},
    {ExponentLabel, "Use decimal exponent:"},
    {Always, "Always"},
    {Ok, "OK"},
    {Cancel, "Cancel"},
};

const frame::DialogTexts Text(CParmValueFormatDlg::kDialogId, kStrings);

} // namespace value_format_texts

} // namespace

CParmValueFormatDlg::CParmValueFormatDlg(const std::string& currentFormat, QWidget* parent)
    : QDialog(parent)
    , m_digits(new QComboBox(this))
    , m_exponent(new QComboBox(this))
{
    using namespace value_format_texts;
    setWindowTitle(Text(0));
    m_digits->setObjectName("1479");
    m_exponent->setObjectName("1480");
    using program::ParameterValueFormat;
    const ParameterValueFormat current = program::ReadParameterValueFormat(currentFormat);
    for (int digits = ParameterValueFormat::kFewestDigits; digits <= ParameterValueFormat::kMostDigits; ++digits)
        m_digits->addItem(QString::number(digits));
    m_exponent->addItem(Text(Always));
    // Item 1 has a text that depends on the digits chosen, while item 0 is fixed.
    m_exponent->addItem(QString::fromStdString(program::ExponentChoiceText(current.digits)));
    // The index counts from kFewestDigits: index 0 is the fewest digits, index 2 is two more.
    m_digits->setCurrentIndex(current.digits - ParameterValueFormat::kFewestDigits);
    m_exponent->setCurrentIndex(current.alwaysExponent ? 0 : 1);
    // Connected after the first setCurrentIndex, so it runs only for later changes; item 1 was
    // already built for the current digits. Only its text is replaced, which leaves the exponent
    // choice as it is.
    connect(m_digits, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_exponent->setItemText(
            1, QString::fromStdString(program::ExponentChoiceText(index + ParameterValueFormat::kFewestDigits)));
    });

    auto* form = new QFormLayout;
    form->addRow(Text(DigitsLabel), m_digits);
    form->addRow(Text(ExponentLabel), m_exponent);
    auto* ok = new QPushButton(Text(Ok), this);
    auto* cancel = new QPushButton(Text(Cancel), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string CParmValueFormatDlg::format() const
{
    program::ParameterValueFormat chosen;
    // Undoes the offset of the constructor; both must use the same first digit count.
    chosen.digits = m_digits->currentIndex() + program::ParameterValueFormat::kFewestDigits;
    chosen.alwaysExponent = m_exponent->currentIndex() == 0;
    return program::ParameterValueFormatText(chosen);
}
