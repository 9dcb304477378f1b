/*
 * Builds one dialog that serves both as Find and as Replace, and passes the user's requests to a
 * FindTarget. The constructor creates the widgets for both modes, and SetReplaceMode then shows or
 * hides those that belong to replacing, so an open dialog can change mode. Each button handler
 * takes a fresh FindOptions from the widgets, calls the target and reports a failed search through
 * ShowTextNotFound. The dialog does no searching itself and keeps no search state beyond what its
 * widgets hold.
 */
#include "frame/ui/FindReplaceDialog.h"

#include "frame/FrameStrings.h"
#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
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

namespace frame {

namespace {

// Keys into the string table below; a number used here must have its entry there. Key 0 has no
// constant: it is the window title in find mode, while kReplaceCaption is the title in replace
// mode.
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

const platform::StringEntry kFindReplaceStrings[] = {
    {0, "Find"},
    {kFindWhat, "Fi&nd what:"},
    {kReplaceWith, "Re&place with:"},
    {kWholeWord, "Match &whole word only"},
    {kMatchCase, "Match &case"},
    {kDirection, "Direction"},
    {kUp, "&Up"},
    {kDown, "&Down"},
    {kFindNext, "&Find Next"},
    {kReplaceButton, "&Replace"},
    {kReplaceAll, "Replace &All"},
    {kReplaceCaption, "Replace"},
    {kNotFound, "The text \"%s\" was not found."},
};

const DialogTexts FindText(CFindReplaceDialog::kDialogId, kFindReplaceStrings);

} // namespace

void CFindReplaceDialog::RegisterStrings()
{
    FindText.Register();
}

// The target is held by reference and not owned, so it must outlive the dialog.
CFindReplaceDialog::CFindReplaceDialog(QWidget* parent, FindTarget& target, bool replace)
    : QDialog(parent)
    , m_target(target)
{
    // Comes before the first FindText lookup, since the labels and buttons below take their texts
    // from it.
    RegisterStrings();
    auto* fields = new QGridLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findWhat"));
    // The labels' buddies take the mnemonics, so "&" marks a key, not a character.
    auto* findLabel = new QLabel(FindText(kFindWhat), this);
    findLabel->setBuddy(m_find);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replaceWith"));
    auto* replaceLabel = new QLabel(FindText(kReplaceWith), this);
    replaceLabel->setBuddy(m_replace);
    // Despite its name this is the label alone; the edit beside it has to be shown and hidden
    // separately.
    m_replaceRow = replaceLabel;
    fields->addWidget(m_replaceRow, 1, 0);
    fields->addWidget(m_replace, 1, 1);
    m_wholeWord = new QCheckBox(FindText(kWholeWord), this);
    m_matchCase = new QCheckBox(FindText(kMatchCase), this);
    fields->addWidget(m_wholeWord, 2, 0, 1, 2);
    fields->addWidget(m_matchCase, 3, 0, 1, 2);
    auto* direction = new QGroupBox(FindText(kDirection), this);
    // Both radio buttons have the group box as parent, which makes them exclude each other;
    // checking one clears the other.
    m_up = new QRadioButton(FindText(kUp), direction);
    m_down = new QRadioButton(FindText(kDown), direction);
    m_down->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    m_direction = direction;
    fields->addWidget(direction, 4, 0, 1, 2);

    auto* findNext = new QPushButton(FindText(kFindNext), this);
    // Enter in one of the edits presses this button.
    findNext->setDefault(true);
    m_replaceButton = new QPushButton(FindText(kReplaceButton), this);
    m_replaceAllButton = new QPushButton(FindText(kReplaceAll), this);
    auto* cancel = new QPushButton(FindText.shared(ids::ButtonCancel), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {findNext, m_replaceButton, m_replaceAllButton, cancel})
        buttons->addWidget(button);
    buttons->addStretch();
    connect(findNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(m_replaceButton, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { OnReplaceAll(); });
    // Closing only hides the dialog unless the creator set it to delete itself on close, so the
    // typed texts can still be there when it is shown again.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    auto* top = new QHBoxLayout(this);
    top->addLayout(fields);
    top->addLayout(buttons);
    // Has to stay after the widgets are made, because it uses the replace widgets, the direction
    // group and the Down button without a null check.
    SetReplaceMode(replace);
}

void CFindReplaceDialog::SetReplaceMode(bool replace)
{
    setWindowTitle(FindText(replace ? kReplaceCaption : 0));
    m_replaceRow->setVisible(replace);
    m_replace->setVisible(replace);
    m_replaceButton->setVisible(replace);
    m_replaceAllButton->setVisible(replace);
    // Replacing goes down through the text.
    m_direction->setVisible(!replace);
    // options() reads the Up button even while its group is hidden, so an earlier choice of Up
    // would otherwise still steer the replacing. Going back to find mode leaves Down checked.
    if (replace)
        m_down->setChecked(true);
}

void CFindReplaceDialog::SetFindText(const QString& text)
{
    m_find->setText(text);
    // With the text selected, the user's first keystroke replaces it.
    m_find->selectAll();
}

FindOptions CFindReplaceDialog::options() const
{
    FindOptions options;
    options.text = m_find->text();
    options.matchCase = m_matchCase->isChecked();
    options.wholeWord = m_wholeWord->isChecked();
    // Down needs no field of its own: one of the two buttons is checked from the constructor on,
    // so Up unchecked means down.
    options.up = m_up->isChecked();
    return options;
}

void CFindReplaceDialog::OnFindNext()
{
    // The options are gathered at each press because the user can edit the fields between two
    // searches.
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
    // Here the target returns a count, and only zero is reported; the number of replacements made
    // is not shown.
    if (m_target.ReplaceAll(options(), m_replace->text()) == 0)
        ShowTextNotFound(this, m_find->text());
}

void ShowTextNotFound(QWidget* owner, const QString& text)
{
    // This function can be called without a dialog ever having been constructed, so it registers
    // the strings itself.
    CFindReplaceDialog::RegisterStrings();
    ShowMessageBox(platform::languageStrings().get(), owner,
                   platform::formatText(FindText(kNotFound).toStdString(), {text.toStdString()}), nullptr,
                   platform::mb::Ok | platform::mb::IconInformation);
}

} // namespace frame
