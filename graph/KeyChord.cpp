/*
 * Turns key presses and releases into clipboard actions, with a held flag for each key of a chord
 * and a handled flag for each letter. KeyDown proposes an action and goes on proposing it on
 * repeats until Done marks it handled; KeyUp clears the marks.
 */
#include "graph/KeyChord.h"

#include <initializer_list>

KeyChord::Action KeyChord::KeyDown(Key key)
{
    switch (key) {
    case Key::Ctrl: m_ctrl = true; break;
    case Key::Shift: m_shift = true; break;
    case Key::C: m_c = true; break;
    case Key::V: m_v = true; break;
    case Key::X: m_x = true; break;
    case Key::Delete: return m_ctrl ? Action::None : Action::Delete;
    case Key::Other: break;
    }
    if (!m_ctrl)
        return Action::None;
    // Held letters count, not just the key that came: C pressed first and Ctrl second still
    // copies.
    if (m_c && !m_cHandled)
        return Action::Copy;
    if (m_v && !m_vHandled)
        return Action::Paste;
    if (m_x && !m_xHandled)
        return Action::Cut;
    return Action::None;
}

void KeyChord::Done(Action action)
{
    // If Ctrl went up during the action, a mark set now would block the next Ctrl press while the
    // letter is still held.
    if (!m_ctrl)
        return;
    if (action == Action::Copy && m_c)
        m_cHandled = true;
    else if (action == Action::Paste && m_v)
        m_vHandled = true;
    else if (action == Action::Cut && m_x)
        m_xHandled = true;
}

void KeyChord::KeyUp(Key key)
{
    switch (key) {
    case Key::Ctrl:
        m_ctrl = false;
        m_cHandled = m_vHandled = m_xHandled = false;
        break;
    case Key::Shift: m_shift = false; break;
    case Key::C: m_c = m_cHandled = false; break;
    case Key::V: m_v = m_vHandled = false; break;
    case Key::X: m_x = m_xHandled = false; break;
    default: break;
    }
}

void KeyChord::ReleaseAll()
{
    for (Key key : {Key::Ctrl, Key::Shift, Key::C, Key::V, Key::X})
        KeyUp(key);
}
