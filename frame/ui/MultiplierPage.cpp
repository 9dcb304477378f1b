/*
 * Builds the options page that edits one multiplier, for time or for the x coordinate as a flag at
 * construction says. ShowValues writes the stored number into the edit as text and clears the
 * edit's modified mark; typing sets that mark and reports a change at once. ValidatePending turns
 * the text back into a number and stores it only when the read succeeds, so the mark tells unread
 * text from text that matches the value.
 */
#include "frame/ui/MultiplierPage.h"

#include "core/AppSettings.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/LineEditNumber.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace frame {

namespace {

constexpr uint32_t kTimeLabel = 1;
constexpr uint32_t kCoordinateLabel = 2;

const platform::StringEntry kMultiplierPageStrings[] = {
    {kTimeLabel, "Time (t) multiplier:"},
    {kCoordinateLabel, "Coordinate (x) multiplier:"},
};

const DialogTexts MultiplierText(CMultiplierPage::kDialogId, kMultiplierPageStrings);

TargetTexts textsOf(bool timeMultiplier)
{
    // Runs while the base class argument is worked out, so the strings are registered before the
    // constructor body makes its label from them.
    CMultiplierPage::RegisterStrings();
    TargetTexts texts;
    texts.singleValue = true;
    if (!timeMultiplier) {
        texts.allGraphs = options_text::AllXGraphs;
        texts.newGraphs = options_text::NewXGraphs;
    }
    return texts;
}

} // namespace

void CMultiplierPage::RegisterStrings()
{
    MultiplierText.Register();
}

CMultiplierPage::CMultiplierPage(OptionsPageSheet& sheet, bool timeMultiplier)
    : COptionsPage(sheet, timeMultiplier ? kTimeMultiplierPage : kXMultiplierPage, textsOf(timeMultiplier))
    , m_time(timeMultiplier)
    , m_edit(new QLineEdit(valueArea()))
{
    m_edit->setObjectName(QStringLiteral("multiplier"));
    auto* layout = new QHBoxLayout(valueArea());
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(new QLabel(MultiplierText(timeMultiplier ? kTimeLabel : kCoordinateLabel), valueArea()));
    layout->addWidget(m_edit, 1);
    ValidateOnLeaving(*m_edit);
    // Typing is a change of the page's value even before it is read.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { ValueChanged(); });
}

double& CMultiplierPage::value() const
{
    return m_time ? values().timeMultiplier : values().xMultiplier;
}

void CMultiplierPage::ShowValues()
{
    // Shown in the project's first number format (which settings hold as one
    // floating conversion; anything else falls back to the built-in one).
    std::string text = platform::formatDouble(value(), sheet().settings().numberFormat(0));
    if (text.empty())
        text = platform::formatDouble(value(), "%-.14g");
    m_edit->setText(QString::fromStdString(text));
    m_edit->setModified(false);
}

// Returns false only when modified text fails to read. The value and the modified mark then stay
// as they are, so the next call reads the text again. The code goes to the sheet on success too,
// where 0 replaces the code of an earlier failure.
bool CMultiplierPage::ValidatePending()
{
    if (!m_edit->isModified())
        return true;
    LineEditField field(*m_edit);
    double read = value();
    const int code = ReadMultiplierEdit(window(), field, m_time, read);
    sheet().invalidEntry() = code;
    if (code != 0)
        return false;
    value() = read;
    m_edit->setModified(false);
    ValueChanged();
    return true;
}

} // namespace frame
