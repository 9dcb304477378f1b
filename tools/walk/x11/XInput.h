#pragma once
// Keys and mouse as a user's hands give them, through the X server's test
// extension (XTest): the server delivers them to whichever window has the
// pointer or the keyboard focus, so grabs, focus and activation move as they
// do under a user. Closing a top-level window is the request a window
// manager sends when its close box is clicked.
#include <cstdint>
#include <string>

struct _XDisplay;

class XInput {
public:
    enum Modifier : unsigned { Shift = 1, Control = 2, Alt = 4 };

    // Connects to the X server `display` (":N"); check connected().
    explicit XInput(const std::string& display);
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool connected() const { return m_display != nullptr; }

    void Click(int x, int y, int button = 1, unsigned modifiers = 0);
    // A click whose release follows its press at once, as a quick hand's
    // does: a busy program finds both waiting together.
    void Tap(int x, int y);
    void DoubleClick(int x, int y);
    // Press at the first point, a few moves, release at the second.
    void Drag(int fromX, int fromY, int toX, int toY, unsigned modifiers = 0);
    // A key by its X name ("Return", "F10", "a"), with modifiers held.
    void Key(const std::string& keyName, unsigned modifiers = 0);
    // Types `text` key by key; a line break is Return, a tab is Tab.
    void Type(const std::string& text);
    // Asks the window to close, as a window manager's close box does.
    void CloseWindow(uint64_t windowId);

    // The top-level window that shows at a point (the topmost one that is
    // mapped there); 0 for none.
    uint64_t TopWindowAt(int x, int y);

    // Waits until the server has taken every event sent so far.
    void Sync();

    // How many keys and buttons were pressed so far.
    uint64_t presses() const { return m_presses; }

private:
    void SendModifiers(unsigned modifiers, bool down);
    void SendKey(unsigned code, bool down);
    void SendButton(int button, bool down);
    void MoveTo(int x, int y);

    _XDisplay* m_display = nullptr;
    uint64_t m_presses = 0;
};
