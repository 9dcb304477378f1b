#pragma once
// A dialog's word-wrapped message line (a compile error under its fields)
// shows whole: a text that needs more lines than the dialog has room for
// makes the dialog taller, instead of squeezing its fields.
class QLabel;
class QString;

namespace frame {

void ShowMessageLine(QLabel& line, const QString& text);

} // namespace frame
