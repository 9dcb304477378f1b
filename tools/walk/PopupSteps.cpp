#include "tools/walk/UserInput.h"
#include "tools/walk/WalkCommands.h"
#include "tools/walk/WalkSteps.h"
#include "tools/walk/WalkWidgets.h"
#include "tools/walk/common/WalkLog.h"

#include <QAction>
#include <QMenu>
#include <QWindow>

#include <array>

using namespace walk_widgets;

namespace {

std::string ItemText(const QAction& action)
{
    QString text = action.text();
    text.remove(QLatin1Char('&'));
    return text.section(QLatin1Char('\t'), 0, 0).toStdString();
}

// The path of a menu for the log: "File" or "Graph > Axis".
std::string MenuPath(const QMenu& menu)
{
    std::string path = menu.title().remove(QLatin1Char('&')).toStdString();
    if (path.empty())
        path = "context menu";
    return path;
}

// Chooses an item of a menu and clicks it; an item with its own popup opens
// it, and the next step chooses in that. Greyed items are clicked too (to no
// effect): which items a menu greys may follow a timer or a run, and a
// choice that depends on those would not replay.
bool ChooseMenuItem(WalkContext& context, QWidget& popup)
{
    auto* menu = qobject_cast<QMenu*>(&popup);
    if (!menu)
        return false;
    std::vector<QAction*> items;
    for (QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator() && IsWalked(context.frame, *action))
            items.push_back(action);
    }
    QAction* item = PickOne(context.random, items);
    if (!item)
        return false;
    context.log.Action("menu " + MenuPath(*menu) + " > " + ItemText(*item));
    user_input::Click(*menu, menu->actionGeometry(item).center());
    return true;
}

// A list of a combo box, or any other popup: a click somewhere in it.
bool ClickInPopup(WalkContext& context, QWidget& popup)
{
    if (qobject_cast<QMenu*>(&popup))
        return false;
    const QPoint at = RandomPoint(context.random, popup);
    context.log.Action("click in the popup " + Describe(popup) + " at (" + std::to_string(at.x()) + "," +
                       std::to_string(at.y()) + ")");
    user_input::Click(popup, at);
    return true;
}

bool EscapePopup(WalkContext& context, QWidget& popup)
{
    ClosePopup(context, popup);
    return true;
}

bool ClickOutside(WalkContext& context, QWidget& popup)
{
    context.log.Action("click outside the popup " + Describe(popup));
    user_input::Click(context.frame, QPoint(context.frame.width() / 2, context.frame.height() - 5));
    return true;
}

constexpr std::array<StepKind<QWidget>, 4> kPopupSteps = {{
    {"choose a menu item", 85, ChooseMenuItem},
    {"click in a list", 85, ClickInPopup},
    {"Escape", 10, EscapePopup},
    {"click outside", 3, ClickOutside},
}};

} // namespace

std::span<const StepKind<QWidget>> PopupSteps()
{
    return kPopupSteps;
}

void ClosePopup(WalkContext& context, QWidget& popup)
{
    context.log.Action("press Escape in the popup " + Describe(popup));
    if (QWindow* window = popup.windowHandle())
        user_input::Key(*window, Qt::Key_Escape);
}
