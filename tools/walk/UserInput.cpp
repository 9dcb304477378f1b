#include "tools/walk/UserInput.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

// The window system's entry points for input, which Qt's test library uses
// too. Each delivers at once; no event loop runs afterwards, so a walk step
// that comes while one of these runs comes from a loop the program runs.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);
QT_END_NAMESPACE

namespace user_input {
namespace {

// The input's own clock: apart enough between gestures that no two clicks
// make a double click by chance, close within a double click.
int g_timestamp = 1000;
constexpr int kBetweenGestures = 1000;

// The top-level window of `widget` and the point in it; null when the widget
// has no window of its own yet.
struct WindowPoint {
    QPointer<QWindow> window;
    QPoint at;
};

WindowPoint InWindow(QWidget& widget, QPoint at)
{
    QWidget* top = widget.window();
    QWindow* window = top->windowHandle();
    if (!window)
        return {};
    QPoint inTop = widget.mapTo(top, at);
    // The window system reports no points outside the window.
    inTop.setX(std::clamp(inTop.x(), 0, std::max(0, window->width() - 1)));
    inTop.setY(std::clamp(inTop.y(), 0, std::max(0, window->height() - 1)));
    return {window, inTop};
}

// A button held down: a press whose release has not come yet.
struct Held {
    WindowPoint where;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers;
};
// A press may open an event loop (a context menu, a dialog) inside which the
// walk goes on; the hand has come up by then, so the next gesture there
// releases the button first, and the press's own release is not sent again.
Held g_held;
int g_pressNumber = 0;

void Send(const WindowPoint& target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons state,
          Qt::KeyboardModifiers modifiers)
{
    if (!target.window)
        return;
    ++g_timestamp;
    qt_handleMouseEvent(target.window, target.at, target.window->mapToGlobal(target.at), state, button, type, modifiers,
                        g_timestamp);
}

void ReleaseHeld()
{
    if (g_held.button == Qt::NoButton)
        return;
    const Held held = g_held;
    g_held = {};
    Send(held.where, QEvent::MouseButtonRelease, held.button, Qt::NoButton, held.modifiers);
}

// A new gesture: the hand is up, and apart in time from the last one.
void BeginGesture()
{
    ReleaseHeld();
    g_timestamp += kBetweenGestures;
}

void Move(const WindowPoint& target, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Send(target, QEvent::MouseMove, Qt::NoButton, g_held.button, modifiers);
}

// Presses `button` at `target`; returns the press's number, which Release
// takes to know whether the press is still held.
int Press(const WindowPoint& target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    ReleaseHeld();
    g_held = {target, button, modifiers};
    const int number = ++g_pressNumber;
    Send(target, QEvent::MouseButtonPress, button, button, modifiers);
    return number;
}

// Releases press `number` at `target`, unless a gesture inside an event loop
// the press opened has released it already.
void Release(int number, const WindowPoint& target)
{
    if (number != g_pressNumber || g_held.button == Qt::NoButton)
        return;
    const Held held = g_held;
    g_held = {};
    Send(target, QEvent::MouseButtonRelease, held.button, Qt::NoButton, held.modifiers);
}

void KeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (window)
        qt_handleKeyEvent(window, type, key, modifiers, text, false, 1);
}

// The text a key types without modifiers, as a keyboard reports it.
QString KeyText(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    default: break;
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QString(QChar(key)).toLower();
    return {};
}

} // namespace

void Click(QWidget& widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    BeginGesture();
    const WindowPoint target = InWindow(widget, at);
    Move(target);
    Release(Press(target, button, modifiers), target);
}

void DoubleClick(QWidget& widget, QPoint at)
{
    BeginGesture();
    const WindowPoint target = InWindow(widget, at);
    Move(target);
    for (int i = 0; i < 2; ++i)
        Release(Press(target, Qt::LeftButton, Qt::NoModifier), target);
}

void Drag(QWidget& widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    BeginGesture();
    const WindowPoint start = InWindow(widget, from);
    const WindowPoint end = InWindow(widget, to);
    Move(start, modifiers);
    const int press = Press(start, Qt::LeftButton, modifiers);
    constexpr int kMoves = 4;
    for (int i = 1; i <= kMoves && press == g_pressNumber && g_held.button != Qt::NoButton; ++i) {
        g_timestamp += 50;
        Move({start.window, start.at + (end.at - start.at) * i / kMoves}, modifiers);
    }
    Release(press, {start.window, end.at});
}

void Key(QWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    ReleaseHeld();
    // The modifiers go down first and up last, as a hand presses them.
    QPointer<QWindow> target(&window);
    const std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    Qt::KeyboardModifiers down;
    for (const auto& [modifier, modifierKey] : modifierKeys) {
        if (modifiers & modifier) {
            KeyEvent(target, QEvent::KeyPress, modifierKey, down, {});
            down |= modifier;
        }
    }
    const QString text = (modifiers & (Qt::ControlModifier | Qt::AltModifier)) ? QString() : KeyText(key);
    KeyEvent(target, QEvent::KeyPress, key, modifiers, text);
    KeyEvent(target, QEvent::KeyRelease, key, modifiers, text);
    for (auto it = std::rbegin(modifierKeys); it != std::rend(modifierKeys); ++it) {
        if (modifiers & it->first) {
            down &= ~Qt::KeyboardModifiers(it->first);
            KeyEvent(target, QEvent::KeyRelease, it->second, down, {});
        }
    }
}

void Type(QWindow& window, const QString& text)
{
    ReleaseHeld();
    QPointer<QWindow> target(&window);
    for (QChar letter : text) {
        if (!target)
            return;
        if (letter == QLatin1Char('\n')) {
            Key(*target, Qt::Key_Return);
        } else {
            const int key = letter.isLetter() ? letter.toUpper().unicode() : letter.unicode();
            KeyEvent(target, QEvent::KeyPress, key, Qt::NoModifier, QString(letter));
            KeyEvent(target, QEvent::KeyRelease, key, Qt::NoModifier, QString(letter));
        }
    }
}

void CloseBox(QWidget& widget)
{
    if (QWindow* window = widget.window()->windowHandle())
        window->close();
}

} // namespace user_input
