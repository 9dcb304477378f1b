#pragma once
// The formal-parameter list of a subroutine as the user types it, line by
// line ("x, loc(y)", "loc(a[,,]) // matrix", "loc(f(x, loc(m[,])))"), read
// into the signature code of each parameter, the list on one line and the
// typed text normalised with its comments kept.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace program {

struct FormalParameterList {
    std::vector<std::uint8_t> codes;
    std::string typedText; // lines joined by "\r\n"
    std::string listText;  // the parameters joined by ", "
};

struct FormalParameterError {
    std::string message;
    int line = 0; // 0-based
};

// Checks the name of one formal parameter against the program's other
// names: the refusal's message, empty when the name is accepted.
using CheckParameterName = std::function<std::string(const std::string& name)>;

// Reads `text` (lines split at line breaks) for subroutine `subroutineName`;
// the first error ends the reading.
std::variant<FormalParameterList, FormalParameterError>
ParseFormalParameters(std::string_view text, std::string_view subroutineName, const CheckParameterName& checkName);

} // namespace program
