#pragma once
// The clipboard keys of a graph: Ctrl+C, Ctrl+V and Ctrl+X act once while
// their keys are held (auto-repeat does not repeat them) and again after a
// key of the chord was released; Delete without Ctrl deletes.
#include <cstdint>

class KeyChord {
public:
    enum class Key { Ctrl, Shift, C, V, X, Delete, Other };
    enum class Action { None, Copy, Paste, Cut, Delete };

    // A key went down (or repeats): the action to carry out now. After
    // carrying it out, call Done.
    Action KeyDown(Key key);
    // The chord's action was carried out: it does not act again until one of
    // its keys is released. Keys released meanwhile leave it free.
    void Done(Action action);
    void KeyUp(Key key);
    // Every key counts as released: a window opened meanwhile takes the
    // releases, which the graph never sees.
    void ReleaseAll();

    bool shiftDown() const { return m_shift; }

private:
    bool m_ctrl = false;
    bool m_shift = false;
    bool m_c = false;
    bool m_v = false;
    bool m_x = false;
    bool m_cHandled = false;
    bool m_vHandled = false;
    bool m_xHandled = false;
};
