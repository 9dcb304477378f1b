#include "tools/walk/ControlSteps.h"
#include "tools/walk/UserInput.h"
#include "tools/walk/WalkCommands.h"
#include "tools/walk/WalkSteps.h"
#include "tools/walk/WalkWidgets.h"
#include "tools/walk/common/WalkLog.h"
#include "tools/walk/common/WalkTexts.h"

#include "frame/ui/MainFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolBar>
#include <QWindow>

#include <array>

using namespace walk_widgets;

namespace {

std::string At(QPoint point)
{
    return "(" + std::to_string(point.x()) + "," + std::to_string(point.y()) + ")";
}

// A title of the menu bar: its popup opens, and the next step chooses in it;
// "Start simulation" on the bar itself runs at once.
bool OpenMenuBarItem(WalkContext& context, frame::CMainFrame& frame)
{
    QMenuBar* bar = frame.menuBar();
    std::vector<QAction*> items;
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && IsWalked(frame, *action))
            items.push_back(action);
    }
    QAction* item = PickOne(context.random, items);
    if (!item)
        return false;
    context.log.Action("menu bar '" + item->text().remove(QLatin1Char('&')).toStdString() + "'");
    user_input::Click(*bar, bar->actionGeometry(item).center());
    return true;
}

bool PressToolbarButton(WalkContext& context, frame::CMainFrame& frame)
{
    QToolBar* bar = frame.toolBar();
    if (!bar || !bar->isVisible())
        return false;
    // Disabled buttons are clicked too: the frame enables them on a timer,
    // and a choice that depends on a timer would not replay.
    std::vector<QWidget*> buttons;
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        if (!action->isSeparator() && action->isVisible() && button && button->isVisible() && IsWalked(frame, *action))
            buttons.push_back(button);
    }
    QWidget* button = PickOne(context.random, buttons);
    if (!button)
        return false;
    context.log.Action("toolbar " + Describe(*button));
    user_input::Click(*button, button->rect().center());
    return true;
}

// The active child window, else any.
QMdiSubWindow* CurrentChild(WalkContext& context, frame::CMainFrame& frame)
{
    if (QMdiSubWindow* active = frame.mdiArea().activeSubWindow())
        return active;
    const QList<QMdiSubWindow*> windows = frame.mdiArea().subWindowList();
    return windows.isEmpty() ? nullptr : windows[static_cast<qsizetype>(context.random.Below(windows.size()))];
}

// A gesture of the mouse on `target` (a graph, its legend or a label, a
// table, an editor, the time bar); a drag may end anywhere in `area`.
void Gesture(WalkContext& context, QWidget& target, QWidget& area, const std::string& where)
{
    const QPoint at = RandomPoint(context.random, target);
    constexpr std::array<int, 6> kWeights = {32, 22, 14, 20, 6, 6};
    const size_t gesture = context.random.Weighted(kWeights);
    const std::string name = Describe(target) + " in '" + where + "' at " + At(at);
    switch (gesture) {
    case 0:
        context.log.Action("click " + name);
        user_input::Click(target, at);
        break;
    case 1:
        context.log.Action("right click " + name);
        user_input::Click(target, at, Qt::RightButton);
        break;
    case 2:
        context.log.Action("double click " + name);
        user_input::DoubleClick(target, at);
        break;
    case 3: {
        const QPoint to = target.mapFrom(&area, RandomPoint(context.random, area));
        context.log.Action("drag " + name + " to " + At(to));
        user_input::Drag(target, at, to);
        break;
    }
    case 4:
        context.log.Action("shift click " + name);
        user_input::Click(target, at, Qt::LeftButton, Qt::ShiftModifier);
        break;
    default: {
        const QPoint to = target.mapFrom(&area, RandomPoint(context.random, area));
        context.log.Action("drag with Ctrl " + name + " to " + At(to));
        user_input::Drag(target, at, to, Qt::ControlModifier);
        break;
    }
    }
}

// The mouse in the active window: its view, a legend, a label, a grid.
bool PointerInWindow(WalkContext& context, frame::CMainFrame& frame)
{
    QMdiSubWindow* child = CurrentChild(context, frame);
    if (!child || !child->widget())
        return false;
    std::vector<QWidget*> targets;
    for (QWidget* widget : Usable<QWidget>(*child->widget())) {
        // Scroll bars are worked now and then only.
        if (!qobject_cast<QScrollBar*>(widget) || context.random.Chance(10))
            targets.push_back(widget);
    }
    QWidget* target = PickOne(context.random, targets);
    if (!target)
        return false;
    Gesture(context, *target, *child->widget(), child->windowTitle().toStdString());
    return true;
}

bool PressWindowKey(WalkContext& context, frame::CMainFrame& frame)
{
    const std::span<const walk_texts::KeyChord> keys = walk_texts::WindowKeys();
    const walk_texts::KeyChord& chord = keys[context.random.Below(keys.size())];
    // The frame is the active window while no dialog is open; the window
    // system's focus follows it only later, and a replay must not depend on
    // when.
    context.log.Action("press " + std::string(chord.name) + " in the main window");
    user_input::Key(*frame.windowHandle(), chord.key, chord.modifiers);
    return true;
}

// A formula, valid or not, typed where the cursor is in an editor of the
// active window (a program window's text, a label being edited).
bool TypeFormula(WalkContext& context, frame::CMainFrame& frame)
{
    QWidget* editor = QApplication::focusWidget();
    if (!IsEditableText(editor)) {
        QMdiSubWindow* child = frame.mdiArea().activeSubWindow();
        if (!child || !child->widget())
            return false;
        std::vector<QWidget*> editors;
        for (QWidget* widget : Usable<QWidget>(*child->widget())) {
            if (IsEditableText(widget))
                editors.push_back(widget);
        }
        editor = PickOne(context.random, editors);
        if (!editor)
            return false;
        context.log.Action("click into " + Describe(*editor));
        user_input::Click(*editor, RandomPoint(context.random, *editor));
        return true;
    }
    const std::string formula = walk_texts::Formula(context.random);
    std::string shown = formula;
    std::replace(shown.begin(), shown.end(), '\n', '|');
    context.log.Action("type '" + shown + "' into " + Describe(*editor));
    if (QWindow* window = editor->window()->windowHandle())
        user_input::Type(*window, QString::fromStdString(formula));
    return true;
}

// Another child window to the front, a close box, minimising, maximising or
// restoring one.
bool ArrangeWindow(WalkContext& context, frame::CMainFrame& frame)
{
    const QList<QMdiSubWindow*> windows = frame.mdiArea().subWindowList();
    if (windows.isEmpty())
        return false;
    QMdiSubWindow* window = windows[static_cast<qsizetype>(context.random.Below(windows.size()))];
    const std::string title = "'" + window->windowTitle().toStdString() + "'";
    constexpr std::array<int, 5> kWeights = {40, 25, 10, 10, 15};
    switch (context.random.Weighted(kWeights)) {
    case 0:
        context.log.Action("click the title of " + title);
        user_input::Click(*window, QPoint(window->width() / 2, 6));
        break;
    case 1:
        context.log.Action("close box of " + title);
        window->close();
        break;
    case 2:
        context.log.Action("minimise " + title);
        window->showMinimized();
        break;
    case 3:
        context.log.Action("maximise " + title);
        window->showMaximized();
        break;
    default:
        context.log.Action("restore " + title);
        window->showNormal();
        break;
    }
    return true;
}

bool WorkTimeBar(WalkContext& context, frame::CMainFrame& frame)
{
    QWidget* area = frame.timeBarArea();
    if (!area || !area->isVisible())
        return false;
    QWidget* target = PickOne(context.random, Usable<QWidget>(*area));
    if (!target)
        return false;
    Gesture(context, *target, *area, "time bar");
    return true;
}

// A window of its own that is no modal dialog: the point dialog, the
// programming tools, the find dialog. Its controls are worked, or it is
// closed.
bool WorkToolWindow(WalkContext& context, frame::CMainFrame& frame)
{
    QWidget* window = PickOne(context.random, ToolWindows(frame));
    if (!window)
        return false;
    if (context.random.Chance(15)) {
        CloseWindow(context, *window, CloseWay::CloseBox);
        return true;
    }
    const std::span<const StepKind<QWidget>> steps = WindowControlSteps();
    return steps[context.random.Below(steps.size())].run(context, *window);
}

bool LetTimePass(WalkContext& context, frame::CMainFrame&)
{
    context.pause = context.random.Between(50, 800);
    context.log.Action("wait " + std::to_string(context.pause) + " ms");
    return true;
}

constexpr std::array<StepKind<frame::CMainFrame>, 9> kFrameSteps = {{
    {"open a menu", 34, OpenMenuBarItem},
    {"press a toolbar button", 8, PressToolbarButton},
    {"use the mouse in a window", 30, PointerInWindow},
    {"press a key", 7, PressWindowKey},
    {"type a formula", 7, TypeFormula},
    {"arrange windows", 6, ArrangeWindow},
    {"work the time bar", 4, WorkTimeBar},
    {"work a tool window", 5, WorkToolWindow},
    {"let time pass", 3, LetTimePass},
}};

} // namespace

std::span<const StepKind<frame::CMainFrame>> FrameSteps()
{
    return kFrameSteps;
}
