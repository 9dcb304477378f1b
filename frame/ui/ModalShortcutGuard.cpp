#include "frame/ui/ModalShortcutGuard.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace frame {
namespace {

// Whether `object` is `modal` or lies within it, popups and menus of its own
// included (they are windows of their own, so the widget chain would stop).
bool Within(const QObject* object, const QWidget& modal)
{
    for (; object; object = object->parent())
        if (object == &modal)
            return true;
    return false;
}

// Whether the shortcut `owner` delivers to (an action, or a widget's own
// shortcut) belongs to `modal`.
bool BelongsTo(const QObject& owner, const QWidget& modal)
{
    if (const auto* action = qobject_cast<const QAction*>(&owner)) {
        for (const QObject* associated : action->associatedObjects())
            if (Within(associated, modal))
                return true;
        return Within(action, modal);
    }
    return Within(&owner, modal);
}

} // namespace

ModalShortcutGuard::ModalShortcutGuard(QObject& owner)
    : QObject(&owner)
{
    qApp->installEventFilter(this);
}

ModalShortcutGuard::~ModalShortcutGuard()
{
    qApp->removeEventFilter(this);
}

bool ModalShortcutGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        if (const QWidget* modal = QApplication::activeModalWidget(); modal && !BelongsTo(*watched, *modal))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace frame
