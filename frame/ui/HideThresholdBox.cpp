/*
 * Edits one encoded threshold through two radio buttons and a number field. m_threshold is the
 * state: its sign decides which button is checked and whether the field is enabled, and Show
 * derives both from it. Typing does not change m_threshold at once; the text stays pending, marked
 * by the edit's modified flag, until ReadPending validates and stores it. An owner should
 * therefore call ReadPending before relying on threshold().
 */
#include "frame/ui/HideThresholdBox.h"

#include "frame/OptionsValues.h"
#include "frame/ui/DialogTexts.h"
#include "frame/ui/LineEditNumber.h"
#include "platform/StringTable.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace frame {

namespace {

constexpr uint32_t kHideAll = 1;
constexpr uint32_t kHideFrom = 2;

const platform::StringEntry kHideThresholdStrings[] = {
    {kHideAll, "Hide all new curves"},
    {kHideFrom, "Hide new curves when the total number of plotted curves reaches"},
};

const DialogTexts HideText(CHideThresholdBox::kDialogId, kHideThresholdStrings);

} // namespace

void CHideThresholdBox::RegisterStrings()
{
    HideText.Register();
}

CHideThresholdBox::CHideThresholdBox(QWidget* parent, double upper, std::string upperText, bool alternativeWording)
    : QWidget(parent)
    , m_upper(upper)
    , m_upperText(std::move(upperText))
    , m_alternativeWording(alternativeWording)
    , m_hideAll(new QRadioButton(HideText(kHideAll), this))
    , m_hideFrom(new QRadioButton(HideText(kHideFrom), this))
    , m_edit(new QLineEdit(this))
{
    m_hideAll->setObjectName(QStringLiteral("1471"));
    m_hideFrom->setObjectName(QStringLiteral("1470"));
    m_edit->setObjectName(QStringLiteral("1415"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hideAll, 0, 0, 1, 2);
    layout->addWidget(m_hideFrom, 1, 0);
    layout->addWidget(m_edit, 1, 1);
    connect(m_hideAll, &QRadioButton::clicked, this, [this] { OnHideAll(); });
    connect(m_hideFrom, &QRadioButton::clicked, this, [this] { OnHideFrom(); });
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        if (changed)
            changed();
    });
}

void CHideThresholdBox::SetThreshold(int32_t threshold)
{
    m_threshold = threshold;
    // For the encoded value -51 the number is ~(-51) = 50. setText does not send textEdited, so
    // `changed` is not called for values set by code.
    m_edit->setText(QString::number(ShownImportThreshold(threshold)));
    m_edit->setModified(false);
    Show();
}

void CHideThresholdBox::Show()
{
    m_hideAll->setChecked(m_threshold < 0);
    m_hideFrom->setChecked(m_threshold >= 0);
    m_edit->setEnabled(m_threshold >= 0);
}

void CHideThresholdBox::OnHideAll()
{
    // The number shown is kept as the complement, so that it comes back.
    if (m_threshold >= 0 && ReadPending())
        m_threshold = ImportThresholdHidingAll(m_threshold, true);
    Show();
    if (changed)
        changed();
}

void CHideThresholdBox::OnHideFrom()
{
    // The field was disabled while all were hidden, so it still shows the number that the
    // complement restores: -51 becomes 50.
    m_threshold = ImportThresholdHidingAll(m_threshold, false);
    Show();
    if (changed)
        changed();
}

bool CHideThresholdBox::ReadPending(int* code)
{
    // A disabled or untouched field has nothing to read and counts as success; `code` is then left
    // unwritten.
    if (m_threshold < 0 || !m_edit->isModified())
        return true;
    double number = 0;
    const int result =
        ReadNumberFromEdit(window(), m_edit, number, std::string(), 0, 0, "0", 0, m_upper, m_upperText,
                           platform::languageStrings().get(), 1, 1, m_alternativeWording ? 1 : 0, 1, nullptr);
    // Written after every actual read, accepted or not.
    if (code)
        *code = result;
    // A refused number stays in the field and still counts as modified, so the next call checks it
    // again.
    if (result != entry::Ok)
        return false;
    // Cuts towards zero: 12.7 would be stored as 12.
    m_threshold = static_cast<int32_t>(std::trunc(number));
    m_edit->setModified(false);
    return true;
}

} // namespace frame
