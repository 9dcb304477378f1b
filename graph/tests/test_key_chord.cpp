/*
 * Checks that KeyChord turns key presses into one action per chord, whichever key goes down first,
 * and ignores the repeats of a held key. KeyDown returns the action, and the caller reports it
 * with Done once it has been carried out.
 */
#include "graph/KeyChord.h"

#include <gtest/gtest.h>

namespace {

using Key = KeyChord::Key;
using Action = KeyChord::Action;

// Presses `key` and carries out what it asks for.
Action Press(KeyChord& chord, Key key)
{
    const Action action = chord.KeyDown(key);
    chord.Done(action);
    return action;
}

TEST(KeyChord, HeldChordActsOnceUntilAKeyIsReleased)
{
    KeyChord chord;
    EXPECT_EQ(Press(chord, Key::C), Action::None);
    EXPECT_EQ(Press(chord, Key::Ctrl), Action::Copy);
    for (int repeat = 0; repeat < 3; ++repeat)
        EXPECT_EQ(Press(chord, Key::C), Action::None);
    chord.KeyUp(Key::C);
    EXPECT_EQ(Press(chord, Key::C), Action::Copy);
    // C is still down here: another letter acts without C or Ctrl being released first.
    EXPECT_EQ(Press(chord, Key::V), Action::Paste);
    EXPECT_EQ(Press(chord, Key::V), Action::None);
    chord.KeyUp(Key::Ctrl);
    chord.KeyUp(Key::C);
    chord.KeyUp(Key::V);
    EXPECT_EQ(Press(chord, Key::X), Action::None);
    EXPECT_EQ(Press(chord, Key::Ctrl), Action::Cut);
    EXPECT_EQ(Press(chord, Key::Delete), Action::None); // with Ctrl held
    chord.KeyUp(Key::Ctrl);
    EXPECT_EQ(Press(chord, Key::Delete), Action::Delete);
}

TEST(KeyChord, KeyReleasedWhileTheActionRanLeavesTheChordFree)
{
    KeyChord chord;
    chord.KeyDown(Key::Ctrl);
    const Action paste = chord.KeyDown(Key::V);
    EXPECT_EQ(paste, Action::Paste);
    chord.KeyUp(Key::V); // released during the paste's dialog
    // Done arrives after the release and must not mark V as held again, or the next press would be
    // taken for a repeat.
    chord.Done(paste);
    EXPECT_EQ(chord.KeyDown(Key::V), Action::Paste);
}

} // namespace
