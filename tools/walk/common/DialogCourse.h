#pragma once
// How a walk goes through a dialog, whichever way it acts there: it works
// the dialog's controls for a while and, the longer it has been in it, the
// likelier it sets out to close it; once it has, it goes on closing it, by
// OK, Cancel, Escape or the close box. A dialog that stays open after ten
// Cancels, Escapes and close boxes holds the user: a fault.
#include <optional>

class WalkRandom;

// The ways to close a dialog: its OK button (Return where it has none), its
// Cancel button (Escape where it has none), Escape, the close box.
enum class CloseWay { Ok, Cancel, Escape, CloseBox };

class DialogCourse {
public:
    static constexpr int kHeldAfter = 10;

    // A step in the dialog begins.
    void Step() { ++m_steps; }
    int steps() const { return m_steps; }

    // True when this step closes the dialog: the walk may set out to now.
    bool Closing(WalkRandom& random);
    // The walk found nothing to work in the dialog: it closes it.
    void Close() { m_closing = true; }
    // The way of a closing step; nothing when the dialog has held through
    // kHeldAfter closes that do not accept it.
    std::optional<CloseWay> NextCloseWay(WalkRandom& random);

private:
    int m_steps = 0;
    bool m_closing = false;
    // Cancel, Escape or the close box tried.
    int m_refusedCloses = 0;
};
