#include "frame/ui/FieldLeaving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace frame {

namespace {

bool g_checkRunning = false;
// The checks whose queued call after the focus change that left their field
// is still to come, in the order their fields were left.
std::vector<QPointer<LeavingCheck>> g_queued;
// The rest of the delivery of input a check refused (the context menu Qt
// sends after a right press) is dropped until the loop turns.
bool g_droppingRefusedInput = false;

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// Input for a widget that comes while checks wait for their queued call: the
// checks run first, and input they refused does not reach the widget. A
// popup's own input is left alone: the popup is the menu that left the
// field, and a command it triggers runs the checks itself.
class InputAfterLeaving : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!event->spontaneous() || !IsUserInput(event->type()) || !receiver->isWidgetType())
            return false;
        if (g_droppingRefusedInput)
            return true;
        if (g_queued.empty() || g_checkRunning || QApplication::activePopupWidget() ||
            LeavingCheck::RunThoseLeftFirst())
            return false;
        g_droppingRefusedInput = true;
        QMetaObject::invokeMethod(
            this, [] { g_droppingRefusedInput = false; }, Qt::QueuedConnection);
        return true;
    }
};

void WatchInputWhileChecksWait()
{
    static QPointer<InputAfterLeaving> watch;
    QCoreApplication* application = QCoreApplication::instance();
    if (watch || !application)
        return;
    watch = new InputAfterLeaving;
    watch->setParent(application);
    application->installEventFilter(watch);
}

} // namespace

LeavingCheck::LeavingCheck(QWidget& field, std::function<bool()> check, FocusLoss loss)
    : QObject(&field)
    , m_field(field)
    , m_check(std::move(check))
    , m_loss(loss)
{
    field.installEventFilter(this);
}

LeavingCheck* LeavingCheck::Of(const QWidget& field)
{
    return field.findChild<LeavingCheck*>(QString(), Qt::FindDirectChildrenOnly);
}

bool LeavingCheck::Running()
{
    return g_checkRunning;
}

bool LeavingCheck::eventFilter(QObject* watched, QEvent* event)
{
    // The modal window this check waited for has closed: it runs now, from
    // the next turn of the loop beneath.
    if (watched == m_waitedFor && event->type() == QEvent::Hide) {
        m_waitedFor->removeEventFilter(this);
        m_waitedFor = nullptr;
        if (m_pending && !m_queued)
            Queue();
        return false;
    }
    // Seen before the field's own handler, which ends its editing.
    if (watched == &m_field && event->type() == QEvent::FocusOut) {
        m_focusLost = true;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool forItsWindow = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (m_loss == FocusLoss::Any || (m_loss == FocusLoss::ForItsWindow && forItsWindow))
            LeftByFocusChange();
    } else if (watched == &m_field && event->type() == QEvent::FocusIn) {
        m_focusLost = false;
    }
    return QObject::eventFilter(watched, event);
}

void LeavingCheck::Left()
{
    if (m_focusLost)
        LeftByFocusChange();
    else if (!g_checkRunning && !Run())
        HoldRefusalForThisKey();
}

void LeavingCheck::HoldRefusalForThisKey()
{
    // The Enter that was refused goes on to the dialog, whose default button
    // would read the field again and tell the refusal a second time.
    m_refusalHeld = true;
    QMetaObject::invokeMethod(
        this, [this] { m_refusalHeld = false; }, Qt::QueuedConnection);
}

void LeavingCheck::LeftByFocusChange()
{
    if (g_checkRunning)
        return;
    m_pending = true;
    if (!m_queued)
        Queue();
}

void LeavingCheck::Queue()
{
    m_queued = true;
    g_queued.emplace_back(this);
    WatchInputWhileChecksWait();
    QMetaObject::invokeMethod(
        this, [this] { RunQueued(); }, Qt::QueuedConnection);
}

bool LeavingCheck::RunQueued()
{
    m_queued = false;
    std::erase_if(g_queued, [this](const QPointer<LeavingCheck>& check) { return !check || check == this; });
    // A dialog closed meanwhile (Escape) takes nothing of its fields.
    if (m_droppedWithItsWindow && !m_field.window()->isVisible())
        m_pending = false;
    // Another field's check, with its message box, keeps this one waiting for
    // the next action that reads the fields. Any other modal window (the
    // close's question whether to save took the activation) keeps it waiting
    // until that window closes: its message never comes over that window,
    // inside that window's loop.
    if (!m_pending || g_checkRunning)
        return true;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_field.window()) {
        WaitForTheEndOf(*modal);
        return true;
    }
    if (Run())
        return true;
    // Whatever took the focus does not act on it: the refused field has it.
    if (m_field.isVisible() && m_field.isEnabled())
        m_field.setFocus(Qt::OtherFocusReason);
    return false;
}

bool LeavingCheck::RunThoseLeftFirst()
{
    while (!g_queued.empty()) {
        const QPointer<LeavingCheck> check = g_queued.front();
        g_queued.erase(g_queued.begin());
        if (check && check->m_queued && !check->RunQueued())
            return false;
    }
    return true;
}

void LeavingCheck::WaitForTheEndOf(QWidget& modal)
{
    if (m_waitedFor)
        m_waitedFor->removeEventFilter(this);
    m_waitedFor = &modal;
    modal.installEventFilter(this);
}

bool LeavingCheck::RunPending()
{
    if (m_refusalHeld)
        return false;
    return !m_pending || RunNow();
}

bool LeavingCheck::RunNow()
{
    return g_checkRunning || Run();
}

bool LeavingCheck::RunPendingIn(const QWidget& widget)
{
    std::vector<QPointer<LeavingCheck>> checks;
    for (LeavingCheck* check : widget.findChildren<LeavingCheck*>())
        checks.emplace_back(check);
    for (const QPointer<LeavingCheck>& check : checks) {
        if (check && !check->RunPending())
            return false;
    }
    return true;
}

void LeavingCheck::DropPendingIn(const QWidget& widget)
{
    for (LeavingCheck* check : widget.findChildren<LeavingCheck*>()) {
        if (!check->m_pending)
            continue;
        check->m_pending = false;
        if (auto* edit = qobject_cast<QLineEdit*>(&check->m_field))
            edit->setModified(false);
    }
}

bool LeavingCheck::Run()
{
    m_pending = false;
    m_refusalHeld = false;
    g_checkRunning = true;
    const bool taken = m_check();
    g_checkRunning = false;
    return taken;
}

LeavingCheck& CheckWhenLeft(QLineEdit& field, std::function<bool()> check)
{
    auto* leaving = new LeavingCheck(field, std::move(check));
    QObject::connect(&field, &QLineEdit::editingFinished, leaving, [leaving] { leaving->Left(); });
    return *leaving;
}

LeavingCheck& CheckWhenLeftForItsDialog(QLineEdit& field, std::function<bool()> check)
{
    auto* leaving = new LeavingCheck(field, std::move(check));
    leaving->DropWhenItsWindowCloses();
    QObject::connect(&field, &QLineEdit::editingFinished, leaving, [leaving, &field] {
        if (LeftForItsDialog(field))
            leaving->Left();
    });
    return *leaving;
}

LeavingCheck& CheckWhenFocusLeaves(QWidget& field, std::function<bool()> check)
{
    auto* leaving = new LeavingCheck(field, std::move(check), LeavingCheck::FocusLoss::ForItsWindow);
    leaving->DropWhenItsWindowCloses();
    return *leaving;
}

void MakeDismissButton(QAbstractButton& button)
{
    button.setFocusPolicy(Qt::TabFocus);
}

bool LeftForItsDialog(const QWidget& field)
{
    // A closing dialog is hidden before its window goes and takes the focus
    // with it.
    const QWidget* dialog = field.window();
    if (!dialog->isVisible() || dialog->isHidden())
        return false;
    // The focus has moved on when the field is told it lost it; with no
    // focus anywhere the program lost the activation.
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus->window() == dialog;
}

} // namespace frame
