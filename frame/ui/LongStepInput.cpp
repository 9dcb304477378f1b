#include "frame/ui/LongStepInput.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace frame {

namespace {

bool IsMouse(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return IsMouse(type);
    }
}

constexpr char kLetThrough[] = "frame.longStepLetsThrough";

// The widget that `receiver` is or stands for: a widget with a window of its
// own (a native child, such as a menu bar once a sibling took a window) gets
// the window system's input through that window.
QWidget* WidgetOf(QObject& receiver)
{
    if (auto* window = qobject_cast<QWindow*>(&receiver))
        return QWidget::find(window->winId());
    return qobject_cast<QWidget*>(&receiver);
}

// The top-level window that `receiver` belongs to, null for none.
QWindow* TopWindowOf(QObject& receiver)
{
    if (auto* window = qobject_cast<QWindow*>(&receiver)) {
        while (window->parent())
            window = window->parent();
        return window;
    }
    if (auto* widget = qobject_cast<QWidget*>(&receiver))
        return widget->window()->windowHandle();
    return nullptr;
}

} // namespace

LongStepInput::LongStepInput(QMainWindow& frame)
    : m_frame(frame)
    , m_modalBefore(QGuiApplication::modalWindow())
{
    QCoreApplication::instance()->installEventFilter(this);
}

LongStepInput::~LongStepInput()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void LongStepInput::LetThrough(QWidget& window)
{
    window.winId(); // its window exists from now on
    window.windowHandle()->setProperty(kLetThrough, true);
}

bool LongStepInput::LetsThrough(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->property(kLetThrough).toBool();
}

bool LongStepInput::eventFilter(QObject* receiver, QEvent* event)
{
    return receiver && IsInput(event->type()) && !Allowed(*receiver, *event);
}

bool LongStepInput::Allowed(QObject& receiver, QEvent& event) const
{
    // No command runs by its keys meanwhile.
    if (event.type() == QEvent::Shortcut || event.type() == QEvent::ShortcutOverride)
        return false;
    QWindow* window = TopWindowOf(receiver);
    if (!window)
        return false;
    if (window->type() == Qt::Popup) // the menus
        return true;
    if ((window == QGuiApplication::modalWindow() && window != m_modalBefore) || window->property(kLetThrough).toBool())
        return true;
    QWidget* menuBar = m_frame.menuWidget();
    if (window != m_frame.windowHandle() || !menuBar || !IsMouse(event.type()))
        return false;
    if (&receiver == window)
        return menuBar->geometry().contains(static_cast<QMouseEvent&>(event).position().toPoint());
    QWidget* widget = WidgetOf(receiver);
    return widget && (widget == menuBar || menuBar->isAncestorOf(widget));
}

} // namespace frame
