#pragma once
#include "frame/CmdTarget.h"

#include <QObject>

#include <functional>
#include <map>

class QAction;

namespace frame {

// One QAction per command identifier, made on first use with the command's
// menu text, shortcut, tip and icon. Triggering it hands the identifier to
// `execute`.
class CommandActions {
public:
    CommandActions(QObject& owner, std::function<void(int)> execute);

    QAction* action(int id);
    bool contains(int id) const { return m_actions.count(id) != 0; }
    const std::map<int, QAction*>& all() const { return m_actions; }

private:
    QObject& m_owner;
    std::function<void(int)> m_execute;
    std::map<int, QAction*> m_actions;
};

// A CCmdUI that writes into the command's QAction.
class QActionCmdUI : public CCmdUI {
public:
    QActionCmdUI(int id, QAction& action);
    void Enable(bool enabled = true) override;
    void SetCheck(bool checked = true) override;
    void SetText(const std::string& text) override;

private:
    QAction& m_action;
};

// Splits a menu text "&Open project...\tCtrl+O" into the label and the shortcut.
void SetActionMenuText(QAction& action, const std::string& menuText);

} // namespace frame
