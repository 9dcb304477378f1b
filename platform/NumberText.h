#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// Reads a double as the C run time's string-to-double conversion does in the
// "C" locale, whatever the user's locale: leading white space is skipped, an
// overflow gives an infinite value. Returns the number of characters used
// (0 when no number starts the text, and then `value` is 0).
size_t parseDouble(std::string_view text, double& value);

} // namespace platform
