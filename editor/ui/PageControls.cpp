/*
 * Provides the edit, the selector combo and the modal dialog entry point used by the pages. An
 * edit hands its kill-focus check to a frame::LeavingCheck, which runs it later, or sooner when
 * CommitNow or RunPendingCheck asks for it. The combo swaps its current entry's text and its
 * geometry when the list opens and puts them back when it closes.
 */
#include "editor/ui/PageControls.h"

#include "frame/ui/FieldLeaving.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QTimer>

#include <algorithm>

namespace {

// While this is empty, RunModal really shows the dialog.
ModalHandler g_modalHandler;

// Focus that leaves for a popup or another window is not the user leaving the field.
bool LeavesTheField(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

CParmEdit::CParmEdit(int controlId, QWidget* parent)
    : QLineEdit(parent)
    , m_leaving(frame::CheckWhenFocusLeaves(*this, [this] {
        // Looked up when the check runs, so a page can set the handler after making the edit.
        if (onKillFocus)
            onKillFocus();
        // A refusal stays in the sheet's invalid-input flag, which the page asks.
        return true;
    }))
{
    setObjectName(QString::number(controlId));
}

bool CParmEdit::CheckRunning()
{
    return frame::LeavingCheck::Running();
}

std::string CParmEdit::Text() const
{
    return text().toStdString();
}

void CParmEdit::SetText(const std::string& value)
{
    // Unlike QLineEdit::setText, this keeps the modified state and first runs a waiting check.
    ShowText(QString::fromStdString(value));
}

bool CParmEdit::IsModified() const
{
    return isModified();
}

void CParmEdit::SetModified(bool modified)
{
    setModified(modified);
}

void CParmEdit::SelectAllAndFocus()
{
    // After the message box has closed and given the focus back.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void CParmEdit::ShowText(const QString& value)
{
    // Otherwise the waiting check would read the new text in place of what was typed. The modified
    // state is read afterwards because the handler may change it.
    RunPendingCheck();
    const bool modified = isModified();
    setText(value);
    setModified(modified);
}

void CParmEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Focus that moves while a check runs, as around its message box, does not count as the user
    // entering the field.
    if (onSetFocus && LeavesTheField(event->reason()) && !CheckRunning())
        onSetFocus();
}

bool CParmEdit::CommitNow()
{
    // The window's focus field, also while another window is active.
    if (!m_leaving.pending() && !hasFocus() && window()->focusWidget() != this)
        return false;
    m_leaving.RunNow();
    return true;
}

void CParmEdit::RunPendingCheck()
{
    // Unlike CommitNow, this leaves a field alone that merely has the focus.
    m_leaving.RunPending();
}

CSelectorCombo::CSelectorCombo(int controlId, QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QString::number(controlId));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
}

void CSelectorCombo::SetCoveredLabel(QWidget* label)
{
    m_label = label;
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
}

void CSelectorCombo::SetDroppedWidth(int width)
{
    m_droppedWidth = width;
}

void CSelectorCombo::showPopup()
{
    m_dropped = true;
    // Taken before widening, so that hidePopup can restore it.
    m_saved = geometry();
    if (m_label)
        m_label->hide();
    const int current = currentIndex();
    // The long text must be in place before the widths are measured below.
    if (current >= 0 && longText)
        setItemText(current, longText(current));
    if (m_widens) {
        int listWidth = m_droppedWidth;
        // With 16 pixel icons, a text 150 pixels wide asks for 150 + 32 = 182.
        for (int i = 0; i < count(); ++i)
            listWidth = std::max(listWidth, fontMetrics().horizontalAdvance(itemText(i)) + 2 * iconSize().width());
        WidenComboToDropWidth(this, m_saved, listWidth);
    }
    QComboBox::showPopup();
}

void CSelectorCombo::hidePopup()
{
    QComboBox::hidePopup();
    // A call without an open list would otherwise apply an outdated or empty m_saved.
    if (!m_dropped)
        return;
    m_dropped = false;
    if (m_label)
        m_label->show();
    if (m_widens)
        setGeometry(m_saved);
    const int current = currentIndex();
    if (current >= 0 && shortText)
        setItemText(current, shortText(current));
}

void WidenComboToDropWidth(QComboBox* combo, const QRect& saved, int droppedWidth)
{
    const int width = std::max(droppedWidth, saved.width());
    // With a left edge of 200, a width of 60 and a list of 150, the box moves to 110 and its right
    // edge stays at 260.
    combo->setGeometry(saved.left() - (width - saved.width()), saved.top(), width, saved.height());
    combo->raise();
}

int RunModal(QDialog& dialog)
{
    if (g_modalHandler)
        return g_modalHandler(dialog);
    return dialog.exec();
}

ModalHandler SetModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(g_modalHandler);
    g_modalHandler = std::move(handler);
    // Handing back the old handler lets a caller restore it; an empty one brings back the real
    // dialogs.
    return previous;
}
