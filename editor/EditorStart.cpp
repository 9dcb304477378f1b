#include "editor/EditorStart.h"

#include <charconv>
#include <climits>
#include <unistd.h>

#include "editor/EditorMessages.h"
#include "editor/EditorStrings.h"
#include "platform/MessageBox.h"
#include "platform/MessageChannel.h"
#include "platform/StringTable.h"

namespace editor {

std::optional<int> ParseDescriptorNumber(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::optional<int> AcceptStartChannel(std::span<const char* const> arguments)
{
    std::optional<int> descriptor;
    if (arguments.size() == 2 && arguments[1])
        descriptor = ParseDescriptorNumber(arguments[1]);
    // Standard streams are never the channel.
    if (descriptor && *descriptor > STDERR_FILENO) {
        const std::optional<pid_t> peer = platform::SocketPeerProcess(*descriptor);
        if (peer && *peer == getppid())
            return descriptor;
        // Curvidor made the link and ended (or crashed) before this program
        // looked at it: its end is closed and this program is an orphan.
        // There is nobody left to edit for, and nothing to tell.
        if (peer && platform::PeerHasClosed(*descriptor))
            return std::nullopt;
    }
    ShowEditorMessage(platform::loadString(ids::OnlyStartedByCurvidor), platform::mb::Ok | platform::mb::IconStop);
    return std::nullopt;
}

} // namespace editor
