/*
 * Turns a shortcut text, or a Qt key with its modifiers, into an XChord: the X key name and the
 * XInput modifier bits held with it. Both ways share kNamedKeys, which pairs the spelling in
 * shortcut texts, the Qt key and the X name, so one row serves both. Function keys, letters and
 * digits follow rules instead of rows. A key that neither the table nor a rule covers gives
 * nothing.
 */
#include "tools/walk/window/KeyNames.h"

#include <cctype>
#include <utility>

namespace {

// The keys with names of more than one letter, in both spellings.
struct NamedKey {
    const char* shortcut; // QKeySequence's portable text
    Qt::Key key;
    const char* x; // the X key name
};
constexpr NamedKey kNamedKeys[] = {
    {"Del", Qt::Key_Delete, "Delete"},
    {"Ins", Qt::Key_Insert, "Insert"},
    {"Backspace", Qt::Key_Backspace, "BackSpace"},
    {"Return", Qt::Key_Return, "Return"},
    {"Enter", Qt::Key_Enter, "KP_Enter"},
    {"Esc", Qt::Key_Escape, "Escape"},
    {"Tab", Qt::Key_Tab, "Tab"},
    {"Space", Qt::Key_Space, "space"},
    {"Left", Qt::Key_Left, "Left"},
    {"Right", Qt::Key_Right, "Right"},
    {"Up", Qt::Key_Up, "Up"},
    {"Down", Qt::Key_Down, "Down"},
    {"PgUp", Qt::Key_PageUp, "Prior"},
    {"PgDown", Qt::Key_PageDown, "Next"},
    {"Home", Qt::Key_Home, "Home"},
    {"End", Qt::Key_End, "End"},
    {"+", Qt::Key_Plus, "plus"},
    {"-", Qt::Key_Minus, "minus"},
    {"*", Qt::Key_Asterisk, "asterisk"},
    {"/", Qt::Key_Slash, "slash"},
    {"=", Qt::Key_Equal, "equal"},
    {".", Qt::Key_Period, "period"},
    {",", Qt::Key_Comma, "comma"},
};

std::optional<std::string> XNameOfKey(Qt::Key key)
{
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key)
            return named.x;
    }
    // Qt numbers the function keys in a row, so the distance from F1 gives the number: Key_F5 lies
    // 4 past Key_F1 and becomes "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    // Qt's codes for these keys are their ASCII codes, capitals for the letters, so Key_S (83)
    // becomes "s"; Shift travels in the modifiers alone.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return std::string(1, static_cast<char>(std::tolower(key)));
    return std::nullopt;
}

unsigned ModifierBits(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? XInput::Shift : 0u) |
        (modifiers & Qt::ControlModifier ? XInput::Control : 0u) | (modifiers & Qt::AltModifier ? XInput::Alt : 0u);
}

} // namespace

std::optional<XChord> ChordOfShortcut(const std::string& text)
{
    if (text.empty() || text.find(',') != std::string::npos)
        return std::nullopt;
    XChord chord;
    std::string rest = text;
    const std::pair<const char*, unsigned> modifiers[] = {
        {"Ctrl+", XInput::Control}, {"Shift+", XInput::Shift}, {"Alt+", XInput::Alt}};
    // Passes repeat until none strips a prefix, so the modifiers may come in any order.
    // "Ctrl+Shift+S" leaves "S" with both bits set; a bare "Ctrl+" is no longer than its prefix,
    // stays whole and ends as nothing.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : modifiers) {
            const std::string name = prefix;
            // "Ctrl++" is Ctrl with the plus key.
            if (rest.size() > name.size() && rest.compare(0, name.size(), name) == 0) {
                chord.modifiers |= bit;
                rest.erase(0, name.size());
                found = true;
            }
        }
    }
    for (const NamedKey& named : kNamedKeys) {
        if (rest == named.shortcut) {
            chord.key = named.x;
            return chord;
        }
    }
    // The length test lets a lone "F" through to the letter rule below.
    if (rest.size() > 1 && rest[0] == 'F' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
        chord.key = rest;
        return chord;
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        chord.key = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0]))));
        return chord;
    }
    return std::nullopt;
}

std::optional<XChord> ChordOfKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    std::optional<std::string> name = XNameOfKey(key);
    if (!name)
        return std::nullopt;
    return XChord{std::move(*name), ModifierBits(modifiers)};
}
