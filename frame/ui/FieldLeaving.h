#pragma once
// Dialogs whose fields are checked as they are left (a number read when its
// edit loses the focus) follow one rule: a refused entry is told once and
// keeps its field, but never holds the user. Cancel, Escape and the close box
// close the dialog without reading or applying what it holds.
class QAbstractButton;
class QWidget;

namespace frame {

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
