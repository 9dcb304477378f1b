/*
 * Finds and names the widgets that a step of the walk may act on, and picks points in them. The
 * window searches start from Qt's list of top-level windows and keep those that show; IsOwnWindow
 * serves ToolWindows as its filter. ToolWindows also puts its result in a fixed order, so that a
 * seed can choose from it again. Nothing is stored between calls, so each answer holds only for
 * the moment of the call.
 */
#include "tools/walk/WalkWidgets.h"

#include "frame/ui/LongStepInput.h"
#include "frame/ui/MainFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <tuple>

namespace walk_widgets {

std::string Describe(const QWidget& widget)
{
    std::string name = widget.metaObject()->className();
    QString detail = widget.objectName();
    if (detail.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            detail = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(&widget))
            detail = label->text();
        else if (widget.isWindow())
            detail = widget.windowTitle();
    }
    // Takes out the mnemonic marks, so that a button "&Open" is logged as "Open"; the cut to 60
    // characters comes after.
    detail.remove(QLatin1Char('&'));
    if (!detail.isEmpty())
        name += " '" + detail.left(60).toStdString() + "'";
    return name;
}

std::string WindowTitle(const QWidget& widget)
{
    return widget.window()->windowTitle().toStdString();
}

bool IsOwnWindow(const QWidget& window)
{
    // The window type, not a flag test: every window's flags hold the bit
    // that Qt::Popup shares with Qt::Window.
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && type != Qt::Popup && type != Qt::ToolTip;
}

std::vector<QWidget*> ToolWindows(const QWidget& frame)
{
    std::vector<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &frame && window->isVisible() && !window->isModal() && IsOwnWindow(*window))
            windows.push_back(window);
    }
    // Qt lists its windows in an order of their addresses: a seed takes
    // the same window on every run only in an order of what they show.
    const auto key = [](const QWidget* window) {
        const QRect place = window->geometry();
        return std::make_tuple(window->windowTitle(), QString::fromLatin1(window->metaObject()->className()), place.x(),
                               place.y(), place.width(), place.height());
    };
    // Two windows with equal title and class are told apart by place: x 10 comes before x 200.
    std::sort(windows.begin(), windows.end(), [&key](const QWidget* a, const QWidget* b) { return key(a) < key(b); });
    return windows;
}

QWidget* LongStepQuestion(const frame::CMainFrame& frame)
{
    if (!frame.longStepRunning())
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && frame::LongStepInput::LetsThrough(*window))
            return window;
    }
    return nullptr;
}

bool IsEditableText(const QWidget* widget)
{
    // qobject_cast gives null for a null pointer, so a null widget ends as false. QPlainTextEdit
    // does not derive from QTextEdit and needs its own test.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    return false;
}

QPoint RandomPoint(WalkRandom& random, const QWidget& widget, int beyond)
{
    // Draws x before y; with the draws swapped, an old seed would reach other points.
    const int x = random.Along(widget.width(), beyond);
    return {x, random.Along(widget.height(), beyond)};
}

} // namespace walk_widgets
