#pragma once
// How DriftOptions knows it was started by Curvidor: its one argument is the
// number of an inherited socket, and the process at the other end of that
// socket is its parent. Anything else is refused before a byte is sent.
#include <optional>
#include <span>
#include <string_view>

namespace editor {

// The socket named by the arguments (program name first), when it is a local
// socket whose peer is this process's parent. Otherwise nothing: silently
// when it is a link whose other end Curvidor has closed already, else after
// the message "This program can only be started by Curvidor.".
std::optional<int> AcceptStartChannel(std::span<const char* const> arguments);

// The descriptor number of `text`: decimal digits only, no sign, at most INT_MAX.
std::optional<int> ParseDescriptorNumber(std::string_view text);

} // namespace editor
