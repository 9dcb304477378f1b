/*
 * Asks whether to add, insert or delete, for parameter sets or for layers depending on the dialog
 * number, and ends with the choice as its result. The constructor registers the texts, builds the
 * three radio buttons and lets `mode` decide which are enabled and which is checked. OnOK turns
 * the checked button into the result through Choice, while Cancel ends with 0.
 */
#include "editor/ui/NewParmSetDialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <mutex>

#include "editor/EditorStrings.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

namespace {

// Runs for every dialog made, but registers once. Both dialogs use the same control ids, so the
// dialog number is part of each text's identifier.
void RegisterTexts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using platform::DialogTextId;
        static const platform::StringEntry texts[] = {
            {DialogTextId(106, 1065), "Add  (the new set of parameters will appear at the end of the list)"},
            {DialogTextId(106, 1064), "Insert before the current parameter set of this type"},
            {DialogTextId(106, 1067), "Delete"},
            {DialogTextId(107, 1065), "Append a new layer to the system"},
            {DialogTextId(107, 1064), "Insert a new layer before the current layer"},
            {DialogTextId(107, 1067), "Delete this layer"},
        };
        platform::addBuiltInStrings(texts);
    });
}

} // namespace

CNewParmSetDialog::CNewParmSetDialog(int dialog, const QString& caption, int mode, QWidget* parent)
    : QDialog(parent)
{
    // Must come before the buttons are made, since they look up their texts at once.
    RegisterTexts();
    setObjectName("CNewParmSetDialog");
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    // A button group is exclusive by default, so checking one choice clears the others.
    auto* group = new QButtonGroup(this);
    // Each new button is stored through the pointer into its member; the order of this list is the
    // order on screen.
    for (auto [id, button] : {std::pair{kAdd, &m_add}, {kInsert, &m_insert}, {kDelete, &m_delete}}) {
        *button = new QRadioButton(frame::TextById(platform::DialogTextId(dialog, id)));
        (*button)->setObjectName(QString::number(id));
        group->addButton(*button);
        layout->addWidget(*button);
    }
    m_ok = new QPushButton(frame::TextById(editor::ids::ButtonOk));
    auto* cancel = new QPushButton(frame::TextById(editor::ids::ButtonCancel));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    // Escape gives the same result, as QDialog::reject ends with 0 too.
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    // Each branch checks a choice that it leaves enabled, so OK has a result from the start. With
    // mode 1, for example, OK gives kAddResult unless the user picks insert.
    if (mode >= 2) {
        m_add->setChecked(true);
        m_insert->setEnabled(false);
        m_delete->setEnabled(false);
    } else if (mode == 1) {
        m_add->setChecked(true);
        m_delete->setEnabled(false);
    } else if (mode == 0) {
        m_add->setChecked(true);
    } else {
        m_add->setEnabled(false);
        m_insert->setEnabled(false);
        m_delete->setChecked(true);
    }
    // Enter on a choice does not close the dialog; the user confirms with OK.
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // Enter pressed right after opening therefore clicks Cancel, through keyPressEvent, and
    // changes nothing.
    cancel->setFocus();
}

void CNewParmSetDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button; on a choice it does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A radio button is no QPushButton, so the cast gives null. The key is still consumed and
        // does not reach QDialog's own handling of Enter.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Gives null for an id that is none of the three choices.
QRadioButton* CNewParmSetDialog::button(int id) const
{
    return id == kAdd ? m_add : id == kInsert ? m_insert : id == kDelete ? m_delete : nullptr;
}

int CNewParmSetDialog::Choice() const
{
    if (m_add->isChecked())
        return kAddResult;
    if (m_insert->isChecked())
        return kInsertResult;
    return m_delete->isChecked() ? kDeleteResult : 0;
}

void CNewParmSetDialog::OnOK()
{
    // With no choice checked the dialog stays open, because ending with 0 would read as Cancel.
    if (const int choice = Choice())
        done(choice);
}
