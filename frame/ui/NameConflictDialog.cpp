/*
 * Shows conflicting names in a two-column list, with a header above it and a note below. Both
 * constructors turn their kinds and names into rows with ConflictRows and hand them to Build, so
 * the two modes differ only in the row flag, the texts and whether the user is asked. Build puts
 * the controls at fixed places, registers them for resizing, and last shows either the Ignore and
 * Cancel pair or OK alone.
 */
#include "frame/ui/NameConflictDialog.h"

#include "frame/FrameStrings.h"
#include "frame/NameConflictList.h"
#include "frame/ui/DialogTexts.h"
#include "platform/StringTable.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace frame {

namespace {

// The dialog's first size and its controls' places in it.
constexpr int kWidth = 440;
constexpr int kHeight = 300;
// The places fit the first size of 440 by 300: the list ends at 10 + 420 = 430 and the buttons at
// 264 + 26 = 290, which leaves 10 at the right and at the bottom. A change of the size needs a
// change of these too.
const QRect kHeaderPlace(10, 8, 420, 34);
const QRect kListPlace(10, 46, 420, 150);
const QRect kNotePlace(10, 202, 420, 54);
const QRect kIgnorePlace(110, 264, 150, 26);
const QRect kOkPlace(270, 264, 80, 26);
// The same place as OK, which works because Build never shows both buttons at once.
const QRect kCancelPlace(270, 264, 80, 26);

constexpr uint32_t kBuiltInHeader = 1;
constexpr uint32_t kNormalNote = 2;
constexpr uint32_t kBuiltInNote = 3;
constexpr uint32_t kTypeColumn = 4;
constexpr uint32_t kNameColumn = 5;
constexpr uint32_t kIgnoreButton = 6;

const platform::StringEntry kNameConflictStrings[] = {
    {0, "Conflicting identifiers found"},
    {kBuiltInHeader, "Names of some user-defined programming objects coincide with names of these built-in objects:"},
    {kNormalNote,
     "Where names coincide, programs use the object of the highest priority: subroutine, "
     "DLL function, array, formal parameter, local parameter, global parameter."},
    {kBuiltInNote,
     "The names of those user-defined objects will be modified by appending an underscore and a number to them."},
    {kTypeColumn, "Type"},
    {kNameColumn, "Name"},
    {kIgnoreButton, "Ignore and continue"},
};

const DialogTexts ConflictText(CNameConflictDialog::kDialogId, kNameConflictStrings);

QPushButton* makeButton(QWidget* parent, const QString& text, const QRect& place, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(place);
    return button;
}

} // namespace

void CNameConflictDialog::RegisterStrings()
{
    ConflictText.Register();
}

CNameConflictDialog::CNameConflictDialog(std::vector<int> kinds, std::vector<std::string> names, std::string header,
                                         bool ask, QWidget* parent)
    : CSizingDialog(m_ownLayout, parent)
{
    Build(ConflictRows(kinds, names, false), header, ConflictText(kNormalNote).toStdString(), ask);
}

CNameConflictDialog::CNameConflictDialog(std::vector<int> kinds, std::vector<std::string> names, QWidget* parent)
    : CSizingDialog(m_ownLayout, parent)
{
    Build(ConflictRows(kinds, names, true), ConflictText(kBuiltInHeader).toStdString(),
          ConflictText(kBuiltInNote).toStdString(), false);
}

void CNameConflictDialog::Build(const std::vector<std::string>& rows, const std::string& header,
                                const std::string& note, bool ask)
{
    setWindowTitle(ConflictText(0));
    resize(kWidth, kHeight);

    m_header = new QLabel(QString::fromStdString(header), this);
    m_header->setWordWrap(true);
    m_header->setGeometry(kHeaderPlace);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("conflictList"));
    m_list->setGeometry(kListPlace);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ConflictText(kTypeColumn), ConflictText(kNameColumn)});
    m_list->header()->resizeSection(0, 150);
    for (const std::string& row : rows) {
        // The row is cut at its first tab: the part before it is the type, and all that follows is
        // the name, later tabs included. A row of "array", a tab and "x1" fills the columns with
        // "array" and "x1"; a row without a tab leaves the name empty.
        const QString text = QString::fromStdString(row);
        m_list->addTopLevelItem(
            new QTreeWidgetItem({text.section(QLatin1Char('\t'), 0, 0), text.section(QLatin1Char('\t'), 1)}));
    }
    m_note = new QLabel(QString::fromStdString(note), this);
    m_note->setWordWrap(true);
    m_note->setGeometry(kNotePlace);
    m_ignore = makeButton(this, ConflictText(kIgnoreButton), kIgnorePlace, "ignoreButton");
    m_ok = makeButton(this, ConflictText.shared(ids::ButtonOk), kOkPlace, "okButton");
    m_cancel = makeButton(this, ConflictText.shared(ids::ButtonCancel), kCancelPlace, "cancelButton");
    connect(m_ignore, &QPushButton::clicked, this, &QDialog::accept);
    // OK gives the same result as Ignore, so a caller can treat an accepted dialog as "go on" in
    // either mode.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list grows with the dialog; the note and the buttons keep their
    // distance from the bottom edge.
    int index = 0;
    AddControl(anchor::Start, anchor::End, anchor::Start, anchor::End, index, m_list);
    for (QWidget* control : {static_cast<QWidget*>(m_note), static_cast<QWidget*>(m_ignore),
                             static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_cancel)})
        AddControl(anchor::Start, anchor::Start, anchor::End, anchor::End, index, control);
    // One index runs through all the AddControl calls, and its last value is taken as the number
    // of controls. A new control that should follow the dialog's size has to be added before this
    // line.
    layout().controlCount = static_cast<int16_t>(index);
    SetupLayout();

    m_ignore->setVisible(ask);
    m_cancel->setVisible(ask);
    m_ok->setVisible(!ask);
    // The default button and the focus go to the visible button that accepts, so Enter pressed
    // right after opening never lands on a hidden button or on Cancel.
    QPushButton* focused = ask ? m_ignore : m_ok;
    focused->setDefault(true);
    focused->setFocus();
}

} // namespace frame
