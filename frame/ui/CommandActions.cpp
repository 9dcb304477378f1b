/*
 * Creates an action for a command id on demand and keeps it in a map, parented to the owner, so
 * later calls return the same object. A trigger passes the field checks before the id reaches
 * m_execute. QActionCmdUI carries enabled, checked and text state over to an action, and both
 * paths set the text through SetActionMenuText.
 */
#include "frame/ui/CommandActions.h"

#include "frame/MenuLayout.h"
#include "frame/ui/CommandIcons.h"
#include "frame/ui/FieldLeaving.h"

#include <QAction>
#include <QKeySequence>

namespace frame {

CommandActions::CommandActions(QObject& owner, std::function<void(int)> execute)
    : m_owner(owner)
    , m_execute(std::move(execute))
{
}

QAction* CommandActions::action(int id)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(&m_owner);
    action->setData(id);
    SetActionMenuText(*action, CommandMenuText(id));
    std::string tip = CommandTip(id);
    if (!tip.empty())
        action->setToolTip(QString::fromStdString(tip));
    action->setStatusTip(QString::fromStdString(CommandPrompt(id)));
    QIcon icon = CommandIcon(id);
    if (!icon.isNull())
        action->setIcon(icon);
    // A command chosen before the fields it left were checked waits for
    // their checks, and a refusal drops it.
    QObject::connect(action, &QAction::triggered, &m_owner, [this, id] {
        if (LeavingCheck::RunThoseLeftFirst())
            m_execute(id);
    });
    m_actions.emplace(id, action);
    return action;
}

QActionCmdUI::QActionCmdUI(int id, QAction& action)
    : CCmdUI(id)
    , m_action(action)
{
}

void QActionCmdUI::Enable(bool enabled)
{
    CCmdUI::Enable(enabled);
    m_action.setEnabled(enabled);
}

void QActionCmdUI::SetCheck(bool checked)
{
    CCmdUI::SetCheck(checked);
    // Qt ignores setChecked on an action that is not checkable, so this comes first.
    m_action.setCheckable(true);
    m_action.setChecked(checked);
}

void QActionCmdUI::SetText(const std::string& text)
{
    CCmdUI::SetText(text);
    SetActionMenuText(m_action, text);
}

void SetActionMenuText(QAction& action, const std::string& menuText)
{
    QString text = QString::fromStdString(menuText);
    // In "&Open\tCtrl+O" the tab is at 5: the label is "&Open", the shortcut "Ctrl+O". Without a
    // tab any earlier shortcut is cleared.
    int tab = text.indexOf(QLatin1Char('\t'));
    action.setText(tab < 0 ? text : text.left(tab));
    action.setShortcut(tab < 0 ? QKeySequence() : QKeySequence(text.mid(tab + 1)));
}

} // namespace frame
