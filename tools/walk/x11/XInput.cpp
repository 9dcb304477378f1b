/*
 * Turns gestures into synthetic pointer and key events on one Xlib connection, opened by the
 * constructor and closed by the destructor. A gesture places the pointer or looks up a keycode,
 * holds the modifiers around the button or key, and ends with Sync(), so the server has processed
 * it on return. The methods use the connection without testing it, so connected() must be true
 * before any of them is called.
 */
#include "tools/walk/x11/XInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace {

// A short rest between the steps of a gesture, as a hand takes.
void Rest(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

KeySym KeySymOf(char letter)
{
    if (letter == '\n')
        return XK_Return;
    if (letter == '\t')
        return XK_Tab;
    // The printable ASCII letters are their own key symbols.
    return static_cast<unsigned char>(letter);
}

// The key that gives `symbol`, and whether it needs Shift for it (a letter
// on the key's second level); code 0 when no key gives it.
struct KeyStroke {
    unsigned code = 0;
    bool shifted = false;
};
KeyStroke KeyFor(Display* display, KeySym symbol)
{
    // An unknown key name arrives here as NoSymbol and becomes code 0 without a lookup.
    const unsigned code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0)
        return {};
    // The key's unshifted symbol decides: where one key carries both, 'a' matches it and needs no
    // Shift, while 'A' differs and does.
    return {code, XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0) != symbol};
}

} // namespace

// The error handler is process-wide and stays installed after this object is destroyed.
XInput::XInput(const std::string& display)
{
    // A window that went between a look and a request is no error of the
    // walk's: Xlib's default handler would end the process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    m_display = XOpenDisplay(display.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTest no gesture can be sent, so the connection is dropped and connected() reports
    // false.
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

XInput::~XInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void XInput::Sync()
{
    XSync(m_display, False);
}

void XInput::MoveTo(int x, int y)
{
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    // Without the flush the request could sit in Xlib's buffer through the rest that follows, and
    // the steps would arrive bunched together.
    XFlush(m_display);
}

void XInput::SendButton(int button, bool down)
{
    m_presses += down ? 1 : 0;
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XFlush(m_display);
}

void XInput::SendKey(unsigned code, bool down)
{
    // Modifiers pass through here too, so one key with Control and Shift held adds 3 to the count.
    m_presses += down ? 1 : 0;
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    XFlush(m_display);
}

void XInput::SendModifiers(unsigned modifiers, bool down)
{
    const std::pair<unsigned, KeySym> keys[] = {{Shift, XK_Shift_L}, {Control, XK_Control_L}, {Alt, XK_Alt_L}};
    for (const auto& [modifier, symbol] : keys) {
        if (modifiers & modifier)
            SendKey(XKeysymToKeycode(m_display, symbol), down);
    }
}

void XInput::Click(int x, int y, int button, unsigned modifiers)
{
    MoveTo(x, y);
    Rest(5);
    SendModifiers(modifiers, true);
    SendButton(button, true);
    Rest(5);
    SendButton(button, false);
    SendModifiers(modifiers, false);
    Sync();
}

void XInput::Tap(int x, int y)
{
    MoveTo(x, y);
    Rest(5);
    SendButton(1, true);
    SendButton(1, false);
    Sync();
}

void XInput::DoubleClick(int x, int y)
{
    MoveTo(x, y);
    Rest(5);
    for (int i = 0; i < 2; ++i) {
        SendButton(1, true);
        SendButton(1, false);
        Rest(20);
    }
    Sync();
}

void XInput::Drag(int fromX, int fromY, int toX, int toY, unsigned modifiers)
{
    MoveTo(fromX, fromY);
    Rest(5);
    SendModifiers(modifiers, true);
    SendButton(1, true);
    constexpr int kMoves = 4;
    for (int i = 1; i <= kMoves; ++i) {
        Rest(20);
        // Multiplying before dividing keeps the steps even and ends exactly on the target: from
        // 100 to 110 the stops are 102, 105, 107 and 110.
        MoveTo(fromX + (toX - fromX) * i / kMoves, fromY + (toY - fromY) * i / kMoves);
    }
    SendButton(1, false);
    SendModifiers(modifiers, false);
    Sync();
}

void XInput::Key(const std::string& keyName, unsigned modifiers)
{
    const KeyStroke key = KeyFor(m_display, XStringToKeysym(keyName.c_str()));
    if (key.code == 0)
        return;
    // Joining by bits means "A" asked for with Shift still presses Shift once.
    const unsigned held = modifiers | (key.shifted ? unsigned{Shift} : 0u);
    SendModifiers(held, true);
    SendKey(key.code, true);
    SendKey(key.code, false);
    SendModifiers(held, false);
    Sync();
}

void XInput::Type(const std::string& text)
{
    for (char letter : text) {
        const KeyStroke key = KeyFor(m_display, KeySymOf(letter));
        // A character that no key gives is left out, and typing goes on with the next.
        if (key.code == 0)
            continue;
        SendModifiers(key.shifted ? unsigned{Shift} : 0u, true);
        SendKey(key.code, true);
        SendKey(key.code, false);
        SendModifiers(key.shifted ? unsigned{Shift} : 0u, false);
    }
    Sync();
}

void XInput::CloseWindow(uint64_t windowId)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(windowId);
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server hands the message to the client that created the window.
    XSendEvent(m_display, static_cast<Window>(windowId), False, NoEventMask, &event);
    Sync();
}

uint64_t XInput::TopWindowAt(int x, int y)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return 0;
    uint64_t found = 0;
    // The children come bottom first.
    for (unsigned i = count; i-- > 0 && found == 0;) {
        XWindowAttributes attributes;
        // A window that vanished since the query yields no attributes and is passed over. Right
        // and bottom edges are exclusive: x 10 with width 5 covers 10 to 14.
        if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable &&
            x >= attributes.x && y >= attributes.y && x < attributes.x + attributes.width &&
            y < attributes.y + attributes.height)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}
