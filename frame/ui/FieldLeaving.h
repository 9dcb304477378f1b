#pragma once
// Fields checked as they are left (a number read when its edit loses the
// focus) follow two rules.
//
// A check never runs inside the focus change that left its field. The check
// may tell a refusal in a message box or reach a long step's pump, and either
// runs an event loop; Qt goes on with the widgets and windows of the focus
// change after it, and whatever moved the focus (a menu key's menu bar, a
// window taking the activation, a press) meets the state that loop changed.
// So a field left by a focus change is checked from a queued call once the
// change has been delivered (`LeavingCheck`); an editing ended without one
// (Enter) is checked at once. An action that reads what the fields hold (OK,
// Apply, a page left, a press on what the entry is for) first runs the checks
// still waiting (`RunPending`, `RunPendingIn`).
//
// A refusal stops what took the focus. Input that comes before the queued
// call (the press that moved the focus, the release of that click, a key
// typed right after Tab) and a command chosen meanwhile first run the checks
// that wait for it; input a check refused is dropped, as is the rest of that
// input's delivery (the context menu of a right press), and the refused
// field takes the focus back. So the button, menu or key that left a refused
// entry does not also act behind its message.
//
// In a dialog, a refused entry is told once and keeps its field, but never
// holds the user: Cancel, Escape and the close box close the dialog without
// reading or applying what it holds, also a field left just before, whose
// check still waits.
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace frame {

// The check of one field, owned by the field. The field is left when its
// owner says so (`Left`, `LeftByFocusChange`) or, as chosen, whenever it loses
// the focus; the check then runs now or from a queued call, and answers false
// when it refused the entry. While any check runs (its message box is up), no
// leaving counts: the box takes the focus itself.
class LeavingCheck : public QObject {
    Q_OBJECT
public:
    // The losses of the focus that leave the field without its owner's word:
    // none, those to another control of its window (not to a menu or another
    // window), or all.
    enum class FocusLoss { Told, ForItsWindow, Any };

    LeavingCheck(QWidget& field, std::function<bool()> check, FocusLoss loss = FocusLoss::Told);

    // The check of `field`, or null.
    static LeavingCheck* Of(const QWidget& field);

    // The field was left: inside the focus change that left it the check
    // waits for a queued call, otherwise (Enter) it runs now.
    void Left();
    // The field was left by a focus change: the check waits for a queued call.
    void LeftByFocusChange();
    // A check is waiting.
    bool pending() const { return m_pending; }
    // Runs a waiting check now; false when it refused the entry, also when an
    // Enter's refusal is still being delivered (the key goes on to the
    // dialog's default button).
    bool RunPending();
    // Runs the check now, waiting or not (a page is left while the focus is
    // still in its field); false when it refused the entry.
    bool RunNow();
    // Forgets the waiting checks of the fields inside `widget`: their entries
    // were typed for what the fields no longer show, and a line edit's text
    // counts as unchanged again.
    static void DropPendingIn(const QWidget& widget);
    // A waiting check of a dialog's field is dropped when the dialog closes
    // before it runs (Escape after Tab).
    void DropWhenItsWindowCloses() { m_droppedWithItsWindow = true; }
    // Runs the waiting checks of the fields inside `widget`; false when one
    // refused its entry (the action that asked does nothing then).
    static bool RunPendingIn(const QWidget& widget);
    // Runs now the checks that wait for the queued call after the focus
    // change that left their fields (a command was chosen before it); false
    // when one refused its entry (the command does nothing then).
    static bool RunThoseLeftFirst();
    // True while a check runs.
    static bool Running();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The check waits for a queued call.
    void Queue();
    // False when the check ran and refused its entry.
    bool RunQueued();
    void WaitForTheEndOf(QWidget& modal);
    bool Run();
    void HoldRefusalForThisKey();

    QWidget& m_field;
    std::function<bool()> m_check;
    FocusLoss m_loss;
    bool m_droppedWithItsWindow = false;
    bool m_focusLost = false; // the field lost the focus and has not got it back
    bool m_pending = false;
    bool m_queued = false;
    QPointer<QWidget> m_waitedFor; // a modal window whose end the check waits for
    bool m_refusalHeld = false;    // an Enter's refusal, until its key is delivered or the next check
};

// A field checked whenever its editing ends (QLineEdit::editingFinished).
LeavingCheck& CheckWhenLeft(QLineEdit& field, std::function<bool()> check);
// A dialog's field, checked when its editing ends for its own dialog
// (`LeftForItsDialog`).
LeavingCheck& CheckWhenLeftForItsDialog(QLineEdit& field, std::function<bool()> check);
// A dialog's field checked when the focus leaves it for another control of the
// dialog: a menu or another window taking the focus is no leaving.
LeavingCheck& CheckWhenFocusLeaves(QWidget& field, std::function<bool()> check);

// A button that closes its dialog without taking what the fields hold
// (Cancel): a click on it leaves the focus in the field, so that no check
// runs first and swallows the click. Tab still reaches it.
void MakeDismissButton(QAbstractButton& button);

// For a field that lost the focus or took Enter (QLineEdit::editingFinished):
// true when its entry is to be checked, that is when the user left it for
// another control of its dialog, pressed Enter in it or went to another
// program. The focus going to another window of this one (the message box
// of a refusal, a menu) and the dialog closing are no leaving.
bool LeftForItsDialog(const QWidget& field);

} // namespace frame
