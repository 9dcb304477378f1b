#pragma once
// What the walk types: entries for the fields of dialogs (numbers of every
// size and form, and what is no number), formulas (valid ones and broken
// ones), and the keys a user presses in windows.
#include <Qt>

#include <span>
#include <string>

class WalkRandom;

namespace walk_texts {

// A text for a field of a dialog: mostly numbers, also names, formulas and
// what no field takes.
std::string FieldEntry(WalkRandom& random);
// A text that no number field takes.
std::string WrongNumber(WalkRandom& random);
// A formula or a line of one, valid or not.
std::string Formula(WalkRandom& random);

struct KeyChord {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};
// The keys a user presses in a window: editing, the clipboard, moving,
// Delete, Enter and Escape, the function keys.
std::span<const KeyChord> WindowKeys();

} // namespace walk_texts
