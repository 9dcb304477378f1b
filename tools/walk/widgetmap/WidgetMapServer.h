#pragma once
// The program's side of the widget map: connected to the walk's socket, it
// answers each request with the map of what the program shows now. The
// socket is read on a timer of the window thread, not by a socket notifier,
// so that the map is answered wherever the program runs its events (a modal
// dialog, a popup, a long step's pump, which lets no socket notifier
// through); a program that answers nothing runs no events.
#include "tools/walk/widgetmap/InputCount.h"

#include <QObject>
#include <QTimer>

#include <string>

class WidgetMapServer : public QObject {
public:
    explicit WidgetMapServer(const std::string& socketPath);
    ~WidgetMapServer() override;
    WidgetMapServer(const WidgetMapServer&) = delete;
    WidgetMapServer& operator=(const WidgetMapServer&) = delete;

private:
    void Poll();
    void Disconnect();

    int m_socket = -1;
    std::string m_received;
    InputCount m_input;
    QTimer m_poll;
};
