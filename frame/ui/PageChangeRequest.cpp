/*
 * Recognizes the input events with which a user turns to another tab, before the tab widget acts
 * on them.
 */
#include "frame/ui/PageChangeRequest.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace frame {

bool AsksForAnotherPage(const QTabWidget& tabs, int shownPage, const QObject* watched, const QEvent* event)
{
    const QTabBar* bar = tabs.tabBar();
    // tabAt gives -1 beside the tabs, so a press there, or on the tab already shown, asks for
    // nothing.
    if (watched == bar && event->type() == QEvent::MouseButtonPress) {
        const int page = bar->tabAt(static_cast<const QMouseEvent*>(event)->position().toPoint());
        return page >= 0 && page != shownPage;
    }
    // The wheel counts whatever its direction, even at the first or last tab where no page would
    // follow.
    if (watched == bar && event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (watched == bar)
        return key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
            key->key() == Qt::Key_Down || key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
    // The tabs take these keys from any control of the page that leaves them.
    return watched == &tabs && (key->modifiers() & Qt::ControlModifier) &&
        (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp ||
         key->key() == Qt::Key_PageDown);
}

void WatchPageChangeRequests(QTabWidget& tabs, QObject& filter)
{
    // Both need the filter: the bar receives the clicks, the wheel and its own keys, the tab
    // widget the Ctrl combinations.
    tabs.installEventFilter(&filter);
    tabs.tabBar()->installEventFilter(&filter);
}

} // namespace frame
