/*
 * Maps command identifiers to handlers and offers a command to a chain of targets, where the first
 * one that knows it ends the search.
 */
#include "frame/CmdTarget.h"

namespace frame {

void CCmdTarget::OnCommand(int id, Handler handler, UpdateHandler update)
{
    // Registering an identifier again replaces its earlier handlers.
    m_commands[id] = Entry{std::move(handler), std::move(update)};
}

bool CCmdTarget::OnCmdMsg(int id)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    // An entry without a handler still claims the command, so later targets are not asked.
    if (it->second.handler)
        it->second.handler();
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(CCmdUI& ui)
{
    auto it = m_commands.find(ui.id());
    if (it == m_commands.end())
        return false;
    // Enabled first, so that the update handler can still disable it.
    ui.Enable(true);
    if (it->second.update)
        it->second.update(ui);
    return true;
}

bool CCommandRoute::Execute(int id) const
{
    for (CCmdTarget* target : m_targets) {
        if (target->OnCmdMsg(id))
            return true;
    }
    return false;
}

void CCommandRoute::Update(CCmdUI& ui) const
{
    for (CCmdTarget* target : m_targets) {
        if (target->OnUpdateCmdUI(ui))
            return;
    }
    ui.Enable(false);
}

} // namespace frame
