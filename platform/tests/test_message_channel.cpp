/*
 * Runs both ends of a socket-pair channel inside one process and checks the handshake between
 * them. A send succeeds only once the other end has served the frame, so the peer serves on a
 * second thread or is itself sending, and a waiting sender runs its own handler for frames that
 * come in meanwhile. What a handler stores on the other thread is read only after join, so no lock
 * is needed. Once a link has ended, calls return false and end() tells the reason.
 */
#include "platform/MessageChannel.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/RecordIO.h"

using platform::ChannelEnd;
using platform::ChannelFrame;
using platform::FrameKind;
using platform::MessageChannel;

namespace {

constexpr size_t kLimit = 4 * 1024 * 1024;

// Each channel takes over its descriptor, so tests that use Pair close none themselves. Separate
// pointers let a test destroy one end while the other lives on.
struct Pair {
    Pair()
    {
        auto ends = platform::CreateSocketPair();
        EXPECT_TRUE(ends);
        a = std::make_unique<MessageChannel>(ends->first, kLimit);
        b = std::make_unique<MessageChannel>(ends->second, kLimit);
    }
    std::unique_ptr<MessageChannel> a;
    std::unique_ptr<MessageChannel> b;
};

// Fills the block with seed + 7i cut to a byte, so neighbouring bytes differ and a small shift
// shows: seed 3 gives 3, 10, 17, and i = 37 wraps from 262 to 6.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

} // namespace

TEST(MessageChannel, FramesArriveWholeAndTheSenderWaitsForTheirAcknowledgement)
{
    Pair link;
    std::vector<ChannelFrame> received;
    link.b->setHandler([&](const ChannelFrame& frame) { received.push_back(frame); });
    // Without this thread the first send would wait for an acknowledgement nobody gives. The three
    // rounds match the three sends below; one fewer would leave the last send waiting.
    std::thread receiver([&] {
        for (int i = 0; i < 3; ++i)
            link.b->serveOne();
    });
    const std::vector<uint8_t> block = Pattern(300000, 3);
    EXPECT_TRUE(link.a->send(FrameKind::DataCopy, 7, block));
    EXPECT_TRUE(link.a->send(FrameKind::Hide, 0));
    EXPECT_TRUE(link.a->send(FrameKind::DataCopy, 2));
    receiver.join();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].kind, FrameKind::DataCopy);
    EXPECT_EQ(received[0].dwData, 7u);
    EXPECT_EQ(received[0].data, block);
    EXPECT_EQ(received[1].kind, FrameKind::Hide);
    EXPECT_TRUE(received[2].data.empty());
}

TEST(MessageChannel, AWaitingSenderServesTheFramesItsHandlerCausesOnTheOtherSide)
{
    // The editor sends its changes; the program hides the editor and shows it
    // again before it answers. The editor serves both while it waits.
    Pair link;
    std::vector<FrameKind> seenByA;
    link.a->setHandler([&](const ChannelFrame& frame) { seenByA.push_back(frame.kind); });
    // The handler sends on the channel that is still serving, so the other end gets Hide and Show
    // inside its own send, before that send is acknowledged.
    link.b->setHandler([&](const ChannelFrame&) {
        EXPECT_TRUE(link.b->send(FrameKind::Hide, 0));
        EXPECT_TRUE(link.b->send(FrameKind::Show, 0));
    });
    std::thread program([&] { link.b->serveOne(); });
    EXPECT_TRUE(link.a->send(FrameKind::DataCopy, 2, Pattern(10, 1)));
    program.join();
    EXPECT_EQ(seenByA, (std::vector<FrameKind>{FrameKind::Hide, FrameKind::Show}));
}

TEST(MessageChannel, TwoSidesSendingLargeFramesAtOnceBothComplete)
{
    Pair link;
    const std::vector<uint8_t> fromA = Pattern(3 * 1024 * 1024, 5), fromB = Pattern(3 * 1024 * 1024, 9);
    std::vector<uint8_t> atA, atB;
    link.a->setHandler([&](const ChannelFrame& frame) { atA = frame.data; });
    link.b->setHandler([&](const ChannelFrame& frame) { atB = frame.data; });
    std::atomic<bool> sentByB{false};
    // Neither side calls serveOne, so each block is delivered from inside the other side's send.
    // If both only wrote, they would block each other once 3 MiB overfilled the socket buffers.
    std::thread other([&] { sentByB = link.b->send(FrameKind::DataCopy, 1, fromB); });
    EXPECT_TRUE(link.a->send(FrameKind::DataCopy, 1, fromA));
    other.join();
    EXPECT_TRUE(sentByB);
    EXPECT_EQ(atA, fromB);
    EXPECT_EQ(atB, fromA);
}

TEST(MessageChannel, AClosedPeerEndsTheLinkInsteadOfBeingWaitedFor)
{
    {
        // Closed before the frame is sent.
        Pair link;
        link.b.reset();
        EXPECT_FALSE(link.a->send(FrameKind::DataCopy, 0, Pattern(100, 0)));
        EXPECT_EQ(link.a->end(), ChannelEnd::PeerClosed);
        EXPECT_FALSE(link.a->send(FrameKind::Close, 0));
    }
    {
        // Closed while the sender waits for the acknowledgement.
        Pair link;
        // Closing inside the handler means the acknowledgement never goes out, so the waiting send
        // ends with false.
        link.b->setHandler([&](const ChannelFrame&) { link.b->close(); });
        std::thread peer([&] { link.b->serveOne(); });
        EXPECT_FALSE(link.a->send(FrameKind::Close, 0));
        peer.join();
        EXPECT_EQ(link.a->end(), ChannelEnd::PeerClosed);
    }
    {
        // A receiver whose peer went away learns it from serving.
        Pair link;
        link.a.reset();
        EXPECT_FALSE(link.b->serveOne());
        EXPECT_FALSE(link.b->serveAvailable());
        EXPECT_EQ(link.b->end(), ChannelEnd::PeerClosed);
    }
}

TEST(MessageChannel, AFrameAboveTheLimitOrOfUnknownKindIsRefusedBeforeItsBytesAreRead)
{
    for (uint32_t kind : {1u, 99u}) {
        auto ends = platform::CreateSocketPair();
        ASSERT_TRUE(ends);
        MessageChannel receiver(ends->first, 1000);
        bool handled = false;
        receiver.setHandler([&](const ChannelFrame&) { handled = true; });
        // A header that announces 4 GiB (or names no kind), written by hand.
        platform::RecordWriter header;
        header.writeUInt32(kind);
        header.writeUInt32(1);
        header.writeUInt32(0);
        // Kind 1 comes with a length far over the limit of 1000 and kind 99 with length 0, so each
        // round has just one reason to be refused.
        header.writeUInt32(kind == 1 ? 0xFFFFFFFFu : 0u);
        ASSERT_EQ(write(ends->second, header.bytes().data(), header.size()), ssize_t(header.size()));
        EXPECT_FALSE(receiver.serveOne());
        EXPECT_EQ(receiver.end(), ChannelEnd::Refused);
        EXPECT_FALSE(handled);
        close(ends->second);
    }
    Pair link;
    // One byte over the limit is turned down on the sending side, and the link stays open.
    EXPECT_FALSE(link.a->send(FrameKind::DataCopy, 0, std::vector<uint8_t>(kLimit + 1)));
    EXPECT_TRUE(link.a->isOpen());
}

TEST(MessageChannel, TheSocketPeerIsTheProcessThatMadeThePair)
{
    auto ends = platform::CreateSocketPair();
    ASSERT_TRUE(ends);
    EXPECT_EQ(platform::SocketPeerProcess(ends->second), getpid());
    close(ends->first);
    close(ends->second);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // A pipe is no socket, so it has no peer to report.
    EXPECT_FALSE(platform::SocketPeerProcess(pipeEnds[0]));
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}
