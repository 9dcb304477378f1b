#pragma once
// A right press in a widget as the platform delivers it (the press, the
// context menu event, the release) and the popup menus it opens.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The texts of each popup that a right press at `at` in `target` opens, in
// the order they open. The first item of the first popup is chosen when
// `chooseFirst`; every other popup is closed.
inline std::vector<std::vector<std::string>> RightPressMenus(QWidget& target, QPoint at, bool chooseFirst)
{
    std::vector<std::vector<std::string>> popups;
    // Owned here, so that it never fires after the press.
    QTimer menuTimer;
    menuTimer.setInterval(0);
    QObject::connect(&menuTimer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        std::vector<std::string>& texts = popups.emplace_back();
        for (QAction* action : menu->actions())
            texts.push_back(action->text().toStdString());
        if (chooseFirst && popups.size() == 1) {
            menu->setActiveAction(menu->actions().front());
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    menuTimer.start();
    QTest::mousePress(&target, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target.mapToGlobal(at));
    QCoreApplication::sendEvent(&target, &event);
    QTest::mouseRelease(&target, Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    return popups;
}

// A press of `button` at `at` in `target` as the window system delivers it:
// to the top-level window, which finds the widget under the point, delivers
// the press and, for the right button, follows with a context menu event.
inline void PressThroughWindow(QWidget& target, QPoint at, Qt::MouseButton button)
{
    QWidget* top = target.window();
    QTest::mousePress(top->windowHandle(), button, {}, target.mapTo(top, at));
}

// Calls `act` with the first popup menu that opens while this lives: its
// zero timer fires inside the menu's own event loop too.
class FirstPopup {
public:
    explicit FirstPopup(std::function<void(QMenu&)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || m_seen)
                return;
            m_seen = true;
            m_act(*menu);
        });
        m_timer.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(QMenu&)> m_act;
    QTimer m_timer;
    bool m_seen = false;
};
