/*
 * Keeps the format names in one static table, whose order must stay that of ClipboardFormat so
 * that an enumerator's value, such as 2 for TextLabel, indexes its name.
 */
#include "core/ClipboardFormats.h"

const std::array<std::string_view, kClipboardFormatCount>& ClipboardFormatNames()
{
    static constexpr std::array<std::string_view, kClipboardFormatCount> names = {
        "CF_CURVIDORCURVEFORMAT", "CF_CURVIDORFORMULADATA",  "CF_CURVIDORTEXTLABEL",
        "CF_CURVIDORLINE",        "CF_CURVIDOROBJECTGROUP",  "CF_CURVIDORPARAMETERS",
        "CF_CURVIDORSUBROUTINES", "CF_CURVIDORDLLFUNCTIONS", "CF_CURVIDORARRAYS",
    };
    return names;
}

std::string ClipboardMimeType(std::string_view name)
{
    return "application/x-" + std::string(name);
}
