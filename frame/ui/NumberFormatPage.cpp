/*
 * Edits the digit count and the exponent choice of three number formats, one grid row for each.
 * The constructor fills the lists and connects them to handlers that write the user's choice into
 * values() and report the change; ShowValues goes the other way, through ShowFormat for each row.
 * The position in a digits list stands for a count above kFewestDigits, so both directions must
 * use the same offset.
 */
#include "frame/ui/NumberFormatPage.h"

#include "frame/DialogStrings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace frame {

namespace {

constexpr uint32_t kFirstFormatLabel = 1; // one per number format

const platform::StringEntry kNumberFormatPageStrings[] = {
    {kFirstFormatLabel, "Format of integer and 8-byte FP values:"},
    {kFirstFormatLabel + 1, "Format of 4-byte floating-point values:"},
    {kFirstFormatLabel + 2, "Format of array, function and argument values:"},
};

const DialogTexts NumberFormatText(CNumberFormatPage::kDialogId, kNumberFormatPageStrings);

TargetTexts newProjectsOnly()
{
    CNumberFormatPage::RegisterStrings();
    TargetTexts texts;
    texts.currentGraph = 0;
    texts.allGraphs = 0;
    texts.newGraphs = 0;
    return texts;
}

// Exponent list entries: "Always" sets the exponent flag, the second does not.
constexpr int kAlwaysEntry = 0;
// This entry is added with an empty text, because its wording depends on the digit count;
// ShowFormat fills it in.
constexpr int kWhenNeededEntry = 1;

} // namespace

void CNumberFormatPage::RegisterStrings()
{
    NumberFormatText.Register();
}

CNumberFormatPage::CNumberFormatPage(OptionsPageSheet& sheet)
    : COptionsPage(sheet, kNumberFormatPage, newProjectsOnly())
{
    auto* layout = new QGridLayout(valueArea());
    layout->setAlignment(Qt::AlignTop);
    for (int format = 0; format < 3; ++format) {
        const size_t f = static_cast<size_t>(format);
        auto* digits = new QComboBox(valueArea());
        // The longest count differs between formats, so each row gets its own range. Entry 0 is
        // kFewestDigits, entry 2 is kFewestDigits + 2, and so on without gaps, which the handler
        // below relies on.
        for (int count = kFewestDigits; count <= MostDigits(format); ++count)
            digits->addItem(QString::number(count));
        auto* exponent = new QComboBox(valueArea());
        exponent->addItem(frame::TextById(ids::ExponentAlways));
        exponent->addItem(QString());
        layout->addWidget(new QLabel(NumberFormatText(kFirstFormatLabel + static_cast<uint32_t>(format)), valueArea()),
                          format, 0);
        layout->addWidget(digits, format, 1);
        layout->addWidget(exponent, format, 2);
        m_digits[f] = digits;
        m_exponents[f] = exponent;
        // Qt sends activated for a user's choice only, not for setCurrentIndex, so ShowFormat can
        // set the lists without coming back here.
        connect(digits, &QComboBox::activated, this, [this, format, f](int index) {
            values().numberFormats[f].digits = kFewestDigits + index;
            // The second exponent entry names a limit that follows from the digit count, so the
            // row is shown again after the count changes.
            ShowFormat(format);
            ValueChanged();
        });
        connect(exponent, &QComboBox::activated, this, [this, f](int index) {
            values().numberFormats[f].exponent = index == kAlwaysEntry;
            ValueChanged();
        });
    }
}

void CNumberFormatPage::ShowValues()
{
    for (int format = 0; format < 3; ++format)
        ShowFormat(format);
}

void CNumberFormatPage::ShowFormat(int format)
{
    // The exponent text is made from the stored count, even when that count has no entry in the
    // digits list.
    const NumberFormatChoice& choice = values().numberFormats[static_cast<size_t>(format)];
    QComboBox* digits = m_digits[static_cast<size_t>(format)];
    QComboBox* exponent = m_exponents[static_cast<size_t>(format)];
    // A digit count the list lacks shows no selection.
    const int index = choice.digits - kFewestDigits;
    digits->setCurrentIndex(index >= 0 && index < digits->count() ? index : -1);
    exponent->setItemText(kWhenNeededEntry, QString::fromStdString(ExponentWhenNeededText(choice.digits)));
    exponent->setCurrentIndex(choice.exponent ? kAlwaysEntry : kWhenNeededEntry);
}

} // namespace frame
