#pragma once
// Mouse and keys as a user gives them: through the window system's queue of
// the target's top-level window, so that modality, open popups, grabs and the
// program's own input filters treat them as they treat a user's. A widget may
// be gone once a call returns (a click can close its window). A press may
// open an event loop (a context menu, a dialog) in which the walk goes on
// before the call returns: the button counts as released there, as a hand
// is lifted before it works in the menu or dialog.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;
class QWindow;

namespace user_input {

void Click(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClick(QWidget& widget, QPoint at);
// Press at `from`, a few moves, release at `to` (in the widget's coordinates;
// `to` may lie outside it).
void Drag(QWidget& widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Keys typed while `window` is the active window: they go to its focus.
void Key(QWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(QWindow& window, const QString& text);

// The close box of the widget's top-level window.
void CloseBox(QWidget& widget);

} // namespace user_input
