// A stand-in for the parameter editor in tests of what Curvidor sends it.
// It carries the bundled model's editor identity, greets Curvidor over the
// socket its one argument names, and appends one line to the file named by
// CURVIDOR_NOTICE_LOG for every frame it gets: "block" for the parameter
// block, "open" or "closed" for a dialog notice. A close frame or the end of
// the link ends it.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "blocks/EditorIdentity.h"
#include "platform/MessageChannel.h"

[[gnu::used, gnu::section(".editor_identity")]] constexpr std::array<char, editor::kIdentityCapacity> kIdentity =
    editor::IdentityText();

namespace {

constexpr size_t kLargestFrame = size_t{1} << 30;

const char* LineFor(const platform::ChannelFrame& frame)
{
    if (frame.kind != platform::FrameKind::DataCopy)
        return "other";
    switch (frame.data.size()) {
    case 0: return "closed";
    case 1: return "open";
    default: return "block";
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* logPath = std::getenv("CURVIDOR_NOTICE_LOG");
    if (argc != 2 || !logPath)
        return 1;
    platform::MessageChannel channel(std::atoi(argv[1]), kLargestFrame);
    bool closeAsked = false;
    channel.setHandler([&](const platform::ChannelFrame& frame) {
        if (frame.kind == platform::FrameKind::Close) {
            closeAsked = true;
            return;
        }
        // Written before the frame is acknowledged: once Curvidor's send
        // returns, the line is in the file.
        if (FILE* log = std::fopen(logPath, "a")) {
            std::fprintf(log, "%s\n", LineFor(frame));
            std::fclose(log);
        }
    });
    const std::string greeting = "2026-01-01";
    if (!channel.send(platform::FrameKind::DataCopy, static_cast<uint32_t>(getpid()),
                      {reinterpret_cast<const uint8_t*>(greeting.c_str()), greeting.size() + 1}))
        return 1;
    while (!closeAsked && channel.serveOne()) { }
    return 0;
}
