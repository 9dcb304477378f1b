#pragma once
// Finding and naming the widgets a step acts on.
#include "tools/walk/common/WalkRandom.h"

#include <QPoint>
#include <QWidget>

#include <string>
#include <vector>

namespace frame {
class CMainFrame;
}

namespace walk_widgets {

// A short name of a widget for the log: its class, and its object name,
// text or title where it has one.
std::string Describe(const QWidget& widget);
// The title of the window `widget` lies in.
std::string WindowTitle(const QWidget& widget);

// Whether `window` is a window of its own: no menu or other popup, no tool
// tip.
bool IsOwnWindow(const QWidget& window);
// The shown windows of their own besides `frame` that no modal loop runs:
// the point dialog, the programming tools, the find dialog, and a window
// that a long step lets through.
std::vector<QWidget*> ToolWindows(const QWidget& frame);
// The window that the frame's long step opened to ask something without
// blocking the frame (the Break dialog of a formula a project's open
// computes); null when none shows.
QWidget* LongStepQuestion(const frame::CMainFrame& frame);

// A line edit or text editor the user can type into.
bool IsEditableText(const QWidget* widget);

// A random point inside `widget`, or anywhere up to `beyond` pixels outside.
QPoint RandomPoint(WalkRandom& random, const QWidget& widget, int beyond = 0);

// The visible, enabled widgets of type `T` under `root` (and `root` itself
// when it is one), in the order of the widget tree.
template <typename T> std::vector<T*> Usable(QWidget& root)
{
    std::vector<T*> found;
    if (auto* self = qobject_cast<T*>(&root); self && root.isVisible() && root.isEnabled())
        found.push_back(self);
    for (T* child : root.findChildren<T*>()) {
        if (child->isVisible() && child->isEnabled())
            found.push_back(child);
    }
    return found;
}

// One of `widgets`, or null when there is none.
template <typename T> T* PickOne(WalkRandom& random, const std::vector<T*>& widgets)
{
    return widgets.empty() ? nullptr : widgets[random.Below(widgets.size())];
}

} // namespace walk_widgets
