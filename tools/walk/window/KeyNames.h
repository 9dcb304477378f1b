#pragma once
// Keys as the X server names them, from the ways the walk knows keys: the
// shortcut texts menus show ("Ctrl+Shift+S", "Del", "F5") and the key
// chords of the walk's catalogue (walk_texts::WindowKeys).
#include "tools/walk/x11/XInput.h"

#include <Qt>

#include <optional>
#include <string>

struct XChord {
    std::string key; // the X key name: "s", "Delete", "F5"
    unsigned modifiers = 0;
};

// A shortcut as QKeySequence's portable text writes it; nothing for what no
// key of a plain keyboard gives (a sequence of several chords, a media key).
std::optional<XChord> ChordOfShortcut(const std::string& text);
// A key of the catalogue; nothing when it has no X name here.
std::optional<XChord> ChordOfKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
