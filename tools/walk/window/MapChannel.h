#pragma once
// The walk's side of the widget map: a socket on which the programs under
// the walk (the program it started, and the programs that one starts, which
// load the map server too) connect, and over which the walk asks them for
// their maps.
#include "tools/walk/common/WidgetMap.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class MapChannel {
public:
    // Listens on a socket at `path`. Check listening().
    explicit MapChannel(std::string path);
    ~MapChannel();
    MapChannel(const MapChannel&) = delete;
    MapChannel& operator=(const MapChannel&) = delete;

    bool listening() const { return m_listener >= 0; }
    const std::string& path() const { return m_path; }

    // Waits until the program with process id `processId` has connected.
    bool WaitFor(int processId, std::chrono::milliseconds limit);

    struct Maps {
        // The maps of the programs that answered, the one of `first` first
        // when it answered.
        std::vector<widget_map::Map> maps;
        // A program that did not answer in time.
        std::optional<int> silent;
    };
    // Asks every connected program for its map; a program that went is
    // forgotten.
    Maps Request(int first, std::chrono::milliseconds limit);

private:
    struct Peer {
        int socket = -1;
        int processId = 0;
        std::string received;
        bool answered = false;
    };
    void Accept();
    // Reads what `peer` sent; false when it went.
    bool Receive(Peer& peer);

    std::string m_path;
    int m_listener = -1;
    std::vector<Peer> m_peers;
};
