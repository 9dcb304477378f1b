#pragma once
// The local socket through which a later start of the program hands a
// project to the program already running for the same user and display. It
// lies in the user's runtime folder, which only that user may enter, only its
// owner may read or write it, and each end checks that the other end is a
// process of the same user. What travels is one project path, which the
// receiver only ever opens as a project.
#include "platform/HandOffMessage.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

struct HandOffEnvironment {
    std::string runtimeFolder;  // XDG_RUNTIME_DIR
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY
};

HandOffEnvironment HandOffEnvironmentOfProcess();

// "<runtime folder>/<program name>-<display>", the display's name (Wayland's,
// else X's) kept to the characters [A-Za-z0-9._-]. Nothing when there is no
// runtime folder that belongs to this user alone, no display name, or the
// path is too long for a local socket's address.
std::optional<std::string> HandOffSocketPath(const HandOffEnvironment& environment, std::string_view programName);

enum class HandOffSent {
    Accepted, // the running program took the path and opens the project
    Refused,  // it refused the path
    // It took the path but did not begin to open the project within the
    // time, or ended first: it will not open it.
    NotOpened,
    NobodyListening, // no program of this user listens on the socket
    PeerGone,        // the connection ended without an answer
    NoAnswer,        // no answer came within the time
    NotAccepting,    // a program listens but took no connection within the time
};

// Sends `projectPath` to the program listening on `socketPath`, waiting at
// most `timeoutMs` for the connection, as long again for its receipt, and
// as long again for the project to begin opening there.
HandOffSent SendHandOff(const std::string& socketPath, const std::string& projectPath, int timeoutMs);

// One connection of a later start, read by the running program as its bytes
// arrive, without ever waiting for them.
class HandOffConnection {
public:
    // Takes over `descriptor`, a connected non-blocking local socket.
    explicit HandOffConnection(int descriptor);
    ~HandOffConnection();
    HandOffConnection(const HandOffConnection&) = delete;
    HandOffConnection& operator=(const HandOffConnection&) = delete;

    int descriptor() const { return m_descriptor; }

    // Takes the bytes that have arrived. A whole message whose path names a
    // regular file is Complete and answered Accepted; a refused message, or a
    // whole one naming no regular file, is Refused and answered so; a
    // connection that ends before its message is whole is Refused.
    // Incomplete: more bytes are awaited.
    HandOffMessage ReadAvailable();
    // After a Complete message: tells the sender that its project is being
    // opened now. False when the sender has given up waiting (it opens the
    // project itself) or is gone: then the project is not to be opened here.
    bool AnnounceOpening();

private:
    bool Answer(HandOffReceipt receipt);

    int m_descriptor;
    std::vector<uint8_t> m_bytes;
};

// The running program's end: a listening socket at a path of its own.
class HandOffListener {
public:
    // Listens at `socketPath`, replacing a socket of this user left there by
    // a program that has ended; null when the path holds anything else or
    // the socket cannot be made.
    static std::unique_ptr<HandOffListener> Listen(const std::string& socketPath);
    // Stops listening and removes the socket, unless another program has
    // put its own in its place since, and the lock beside it, unless a start
    // holds it now.
    ~HandOffListener();
    HandOffListener(const HandOffListener&) = delete;
    HandOffListener& operator=(const HandOffListener&) = delete;

    int descriptor() const { return m_descriptor; }
    const std::string& path() const { return m_path; }

    // The next waiting connection of a process of `user`; connections of
    // other users are closed unread. Null when none is waiting.
    std::unique_ptr<HandOffConnection> Accept(uid_t user = getuid());

private:
    HandOffListener(int descriptor, std::string path, dev_t device, ino_t inode);

    int m_descriptor;
    std::string m_path;
    dev_t m_device;
    ino_t m_inode;
};

struct HandOffStart {
    enum class Outcome {
        Accepted, // the running program opens the project: end here
        Refused,  // it refused it: end here
        // It took the connection but did not answer in time (it is stopped
        // or hung): nothing was handed over, and this program opens the
        // project itself without listening, the socket being that program's.
        NoAnswer,
        Listening,    // this program is now the one that receives projects
        NotListening, // another program receives them, or no socket could be made
        // A program listens but took no connection within the time: nothing
        // was handed over, and this program runs on its own without listening.
        NotAccepting,
        // The running program took the project but did not begin to open it
        // within the time, or ended first: this program opens it itself, and
        // listens when no other program does (`listener`).
        NotOpened,
    };
    Outcome outcome = Outcome::NotListening;
    std::unique_ptr<HandOffListener> listener; // when Listening, or NotOpened and listening
};

// Hands `projectPath` (when it is not empty) to the program listening on
// `socketPath`; when nobody listens there, listens itself. A lock beside the
// socket makes programs that start at the same time take turns, so that one
// of them listens and the others hand over to it; it is not held while a
// start waits for its project to be opened. Neither the connection, nor the
// receipt, nor the opening is waited for longer than `timeoutMs`.
HandOffStart HandOffOrListen(const std::string& socketPath, const std::string& projectPath, int timeoutMs);

} // namespace platform
