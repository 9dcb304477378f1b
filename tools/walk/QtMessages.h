#pragma once
// While it lives, Qt's own messages go to the walk's log as notes, where
// they stand beside the action that caused them; the offscreen platform's
// notes on what it cannot do (raise a window, grab the keyboard) are left out.
#include <QtGlobal>

class WalkLog;

class QtMessagesToLog {
public:
    explicit QtMessagesToLog(WalkLog& log);
    ~QtMessagesToLog();
    QtMessagesToLog(const QtMessagesToLog&) = delete;
    QtMessagesToLog& operator=(const QtMessagesToLog&) = delete;

private:
    QtMessageHandler m_previous;
};
