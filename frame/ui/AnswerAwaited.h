#pragma once
// While a message or a modal dialog of the program waits for its answer, the
// windows behind it hold still: the work of a timer that would change what
// they show (the animation's step, a run's take-over of new data) waits until
// the answer is given, as the user does.
class QWidget;

namespace frame {

// A message box or a modal dialog waits for its answer. `own`, the dialog
// whose own work asks (the fitting dialog for the model runs of its fit),
// does not count while it is itself the one that waits.
bool AnswerAwaited(const QWidget* own = nullptr);

} // namespace frame
