#pragma once
// Texts of the active language for the widgets: dialogs and windows take
// every text they show by identifier, so that a language table replaces it.
#include "platform/StringTable.h"

#include <QString>

#include <cstdint>

namespace frame {

inline QString TextById(uint32_t id)
{
    return QString::fromStdString(platform::loadString(id));
}

// Text `control` of dialog `dialog`; control 0 is the caption.
inline QString DialogText(uint32_t dialog, uint32_t control = 0)
{
    return TextById(platform::DialogTextId(dialog, control));
}

} // namespace frame
