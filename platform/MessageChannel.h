#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <sys/types.h>
#include <vector>

namespace platform {

// What a frame asks of its receiver. The numbers travel in the frame header.
enum class FrameKind : uint32_t {
    DataCopy = 1, // dwData and bytes, handed to the receiver's handler
    Close = 2,    // end the receiving program
    Raise = 3,    // bring the receiver's window to the top
    Hide = 4,     // hide the receiver's window
    Show = 5,     // show it again
};

struct ChannelFrame {
    FrameKind kind = FrameKind::DataCopy;
    uint32_t dwData = 0;
    std::vector<uint8_t> data;
};

// Why a link ended.
enum class ChannelEnd {
    Open,       // still open
    PeerClosed, // the other side closed its end or died
    Refused,    // the other side sent a frame of an unknown kind or above the length limit
    Failed,     // reading or writing failed
    ClosedHere, // close() was called
};

// The private link between Curvidor and its parameter editor: one end of a
// socket pair per process, nothing that a third process could connect to.
//
// Every frame is acknowledged. send() waits for the acknowledgement of its
// own frame and, while it waits, serves the frames of the other side (runs
// the handler, acknowledges them), so two sides that send to each other at
// once, or a handler that sends in turn, never wait for each other forever.
// A frame whose length is above the limit given at construction is refused
// before anything is allocated for it, and ends the link. A closed peer ends
// the link at once; nothing ever waits for a side that is gone.
class MessageChannel {
public:
    using Handler = std::function<void(const ChannelFrame&)>;

    // Takes over `descriptor` (a connected stream socket) and closes it when
    // destroyed. Frames of more than `lengthLimit` bytes are refused.
    MessageChannel(int descriptor, size_t lengthLimit);
    ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // Called for every frame that arrives, before it is acknowledged; it may
    // send frames itself.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Sends one frame and waits for its acknowledgement. False when the link
    // is or becomes closed (nothing waits then). A frame above the length
    // limit is not sent.
    bool send(FrameKind kind, uint32_t dwData, std::span<const uint8_t> data = {});

    // Serves the frames that have arrived, without waiting when none has.
    // False when the link is closed.
    bool serveAvailable();
    // Waits until one frame has been served or the link has ended.
    bool serveOne();

    void close();
    bool isOpen() const { return m_end == ChannelEnd::Open; }
    ChannelEnd end() const { return m_end; }
    // The socket, for a notifier that watches it; -1 once closed.
    int descriptor() const { return m_descriptor; }
    size_t lengthLimit() const { return m_lengthLimit; }

private:
    struct Header {
        uint32_t kind;
        uint32_t sequence;
        uint32_t dwData;
        uint32_t length;
    };
    bool writeFrame(uint32_t kind, uint32_t sequence, uint32_t dwData, std::span<const uint8_t> data);
    // Reads one frame and handles it: an acknowledgement is noted, any other
    // frame goes to the handler and is acknowledged.
    bool receiveOne();
    bool readExactly(void* target, size_t count);
    bool waitReadable(bool block);
    void endLink(ChannelEnd why);

    int m_descriptor;
    size_t m_lengthLimit;
    Handler m_handler;
    ChannelEnd m_end = ChannelEnd::Open;
    uint32_t m_nextSequence = 1;
    std::set<uint32_t> m_acknowledged; // acknowledgements that arrived for frames still waited for
    std::vector<uint8_t> m_inbox;      // bytes taken in while a frame was being written
    size_t m_inboxRead = 0;
};

// A connected pair of local stream sockets, both closed on exec; nothing when
// the system refuses.
std::optional<std::pair<int, int>> CreateSocketPair();

// The process at the other end of a local socket, and the user it ran as, as
// the system recorded them when the connection was made; nothing when
// `descriptor` is no local socket.
std::optional<pid_t> SocketPeerProcess(int descriptor);
std::optional<uid_t> SocketPeerUser(int descriptor);
// True when the other side of the connected socket `descriptor` has closed
// its end (or died): reading it would give the end of the stream.
bool PeerHasClosed(int descriptor);

} // namespace platform
