/*
 * Ties each number edit's reading to the moment it is left and to OK. An edit's `left` function is
 * reached in two ways, through its leaving check and through ReadFocusedEdit, and m_reading keeps
 * OK from starting again while either runs.
 */
#include "frame/ui/EntryDialog.h"

#include "frame/NumberEntry.h"

#include "frame/FrameStrings.h"
#include "frame/ui/FieldLeaving.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace frame {

CEntryDialog::CEntryDialog(QWidget* parent)
    : QDialog(parent)
{
}

void CEntryDialog::AddEntryEdit(QLineEdit* edit, std::function<void()> changed, std::function<bool()> left)
{
    // Copied here for OK, before the leaving check below takes the original by move.
    m_entries.push_back({edit, left});
    connect(edit, &QLineEdit::textEdited, this, [changed = std::move(changed)] { changed(); });
    CheckWhenLeftForItsDialog(*edit, [this, left = std::move(left)] {
        m_reading = true;
        const bool taken = left();
        m_reading = false;
        return taken;
    });
}

// True when no registered edit has the focus: there is then nothing left to read.
bool CEntryDialog::ReadFocusedEdit()
{
    for (const Entry& entry : m_entries) {
        if (entry.edit == focusWidget())
            return entry.left();
    }
    return true;
}

QPushButton* CEntryDialog::AddOkCancel(QBoxLayout& layout, std::function<bool()> accepted)
{
    // The button texts are looked up by identifier below, so they must be registered first.
    RegisterFrameStrings();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(frame::TextById(ids::ButtonOk), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(frame::TextById(ids::ButtonCancel), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this, accepted = std::move(accepted)] { OnOkClicked(accepted); });
    MakeDismissButton(*cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return ok;
}

void CEntryDialog::OnOkClicked(const std::function<bool()>& accepted)
{
    // A message box of a running read or of `accepted` turns the event loop, where OK could come
    // again.
    if (m_reading)
        return;
    // An edit left for OK is read first, and Enter in a refused edit ends its
    // editing first: that refusal stands.
    if (!LeavingCheck::RunPendingIn(*this) || entryError() != entry::Ok)
        return;
    m_reading = true;
    // `accepted` runs only once the focused edit is taken, so it does not work on a refused entry.
    const bool done = ReadFocusedEdit() && accepted();
    m_reading = false;
    if (done)
        accept();
}

} // namespace frame
