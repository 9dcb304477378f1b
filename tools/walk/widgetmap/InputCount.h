#pragma once
// How many key and button presses the program's window thread has taken from
// the X server so far, counted as Qt takes them from the connection, before
// any modal window, popup or long step decides where they go: a program
// whose window thread runs its timers but never gets to its input (work that
// fills its event loop) shows a count that stands still.
#include <QAbstractNativeEventFilter>

#include <cstdint>

class InputCount : public QAbstractNativeEventFilter {
public:
    // Watches the application's X connection from now on; counts nothing
    // on another window system.
    InputCount();
    ~InputCount() override;
    InputCount(const InputCount&) = delete;
    InputCount& operator=(const InputCount&) = delete;

    uint64_t taken() const { return m_taken; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    uint64_t m_taken = 0;
    // The X input extension's events come as generic events of its major
    // opcode; 0 while unknown.
    uint8_t m_inputExtension = 0;
};
