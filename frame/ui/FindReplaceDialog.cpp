#include "frame/ui/FindReplaceDialog.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/TextById.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <mutex>

namespace frame {

namespace {

constexpr uint32_t kFindWhat = 1;
constexpr uint32_t kReplaceWith = 2;
constexpr uint32_t kWholeWord = 3;
constexpr uint32_t kMatchCase = 4;
constexpr uint32_t kDirection = 5;
constexpr uint32_t kUp = 6;
constexpr uint32_t kDown = 7;
constexpr uint32_t kFindNext = 8;
constexpr uint32_t kReplaceButton = 9;
constexpr uint32_t kReplaceAll = 10;
constexpr uint32_t kReplaceCaption = 11;
constexpr uint32_t kNotFound = 12;

constexpr uint32_t findText(uint32_t control)
{
    return platform::DialogTextId(CFindReplaceDialog::kDialogId, control);
}

const platform::StringEntry kFindReplaceStrings[] = {
    {findText(0), "Find"},
    {findText(kFindWhat), "Fi&nd what:"},
    {findText(kReplaceWith), "Re&place with:"},
    {findText(kWholeWord), "Match &whole word only"},
    {findText(kMatchCase), "Match &case"},
    {findText(kDirection), "Direction"},
    {findText(kUp), "&Up"},
    {findText(kDown), "&Down"},
    {findText(kFindNext), "&Find Next"},
    {findText(kReplaceButton), "&Replace"},
    {findText(kReplaceAll), "Replace &All"},
    {findText(kReplaceCaption), "Replace"},
    {findText(kNotFound), "The text \"%s\" was not found."},
};

} // namespace

void CFindReplaceDialog::RegisterStrings()
{
    RegisterFrameStrings();
    static std::once_flag once;
    std::call_once(once, [] { platform::addBuiltInStrings(kFindReplaceStrings); });
}

CFindReplaceDialog::CFindReplaceDialog(QWidget* parent, FindTarget& target, bool replace)
    : QDialog(parent)
    , m_target(target)
{
    RegisterStrings();
    auto* fields = new QGridLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findWhat"));
    // The labels' buddies take the mnemonics, so "&" marks a key, not a character.
    auto* findLabel = new QLabel(DialogText(kDialogId, kFindWhat), this);
    findLabel->setBuddy(m_find);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replaceWith"));
    auto* replaceLabel = new QLabel(DialogText(kDialogId, kReplaceWith), this);
    replaceLabel->setBuddy(m_replace);
    m_replaceRow = replaceLabel;
    fields->addWidget(m_replaceRow, 1, 0);
    fields->addWidget(m_replace, 1, 1);
    m_wholeWord = new QCheckBox(DialogText(kDialogId, kWholeWord), this);
    m_matchCase = new QCheckBox(DialogText(kDialogId, kMatchCase), this);
    fields->addWidget(m_wholeWord, 2, 0, 1, 2);
    fields->addWidget(m_matchCase, 3, 0, 1, 2);
    auto* direction = new QGroupBox(DialogText(kDialogId, kDirection), this);
    m_up = new QRadioButton(DialogText(kDialogId, kUp), direction);
    m_down = new QRadioButton(DialogText(kDialogId, kDown), direction);
    m_down->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    m_direction = direction;
    fields->addWidget(direction, 4, 0, 1, 2);

    auto* findNext = new QPushButton(DialogText(kDialogId, kFindNext), this);
    findNext->setDefault(true);
    m_replaceButton = new QPushButton(DialogText(kDialogId, kReplaceButton), this);
    m_replaceAllButton = new QPushButton(DialogText(kDialogId, kReplaceAll), this);
    auto* cancel = new QPushButton(TextById(ids::ButtonCancel), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {findNext, m_replaceButton, m_replaceAllButton, cancel})
        buttons->addWidget(button);
    buttons->addStretch();
    connect(findNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(m_replaceButton, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    auto* top = new QHBoxLayout(this);
    top->addLayout(fields);
    top->addLayout(buttons);
    SetReplaceMode(replace);
}

void CFindReplaceDialog::SetReplaceMode(bool replace)
{
    setWindowTitle(DialogText(kDialogId, replace ? kReplaceCaption : 0));
    m_replaceRow->setVisible(replace);
    m_replace->setVisible(replace);
    m_replaceButton->setVisible(replace);
    m_replaceAllButton->setVisible(replace);
    // Replacing goes down through the text.
    m_direction->setVisible(!replace);
    if (replace)
        m_down->setChecked(true);
}

void CFindReplaceDialog::SetFindText(const QString& text)
{
    m_find->setText(text);
    m_find->selectAll();
}

FindOptions CFindReplaceDialog::options() const
{
    FindOptions options;
    options.text = m_find->text();
    options.matchCase = m_matchCase->isChecked();
    options.wholeWord = m_wholeWord->isChecked();
    options.up = m_up->isChecked();
    return options;
}

void CFindReplaceDialog::OnFindNext()
{
    if (!m_target.FindNext(options()))
        ShowTextNotFound(this, m_find->text());
}

void CFindReplaceDialog::OnReplace()
{
    if (!m_target.Replace(options(), m_replace->text()))
        ShowTextNotFound(this, m_find->text());
}

void CFindReplaceDialog::OnReplaceAll()
{
    if (m_target.ReplaceAll(options(), m_replace->text()) == 0)
        ShowTextNotFound(this, m_find->text());
}

void ShowTextNotFound(QWidget* owner, const QString& text)
{
    CFindReplaceDialog::RegisterStrings();
    ShowMessageBox(platform::languageStrings().get(), owner,
                   platform::formatText(platform::loadString(findText(kNotFound)), {text.toStdString()}), nullptr,
                   platform::mb::Ok | platform::mb::IconInformation);
}

} // namespace frame
