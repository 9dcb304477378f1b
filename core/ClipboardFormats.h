#pragma once
#include <array>
#include <string>
#include <string_view>

// The program's own clipboard formats, in the order the application object
// registers them. On the clipboard each travels as a MIME type named after the
// format ("application/x-CF_CURVIDORCURVEFORMAT"); the data blocks keep the
// byte layouts their writers define.
enum class ClipboardFormat {
    CurveFormat,
    FormulaData,
    TextLabel,
    Line,
    ObjectGroup,
    Parameters,
    Subroutines,
    DllFunctions,
    Arrays,
};

constexpr size_t kClipboardFormatCount = 9;

// The registered names, "CF_CURVIDORCURVEFORMAT" ... "CF_CURVIDORARRAYS".
const std::array<std::string_view, kClipboardFormatCount>& ClipboardFormatNames();

// The MIME type under which a format with the registered `name` travels.
std::string ClipboardMimeType(std::string_view name);
