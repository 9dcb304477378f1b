#pragma once
// A text of the active language by its plain identifier, for windows that
// show texts of a module's shared table. A dialog's own texts, numbered by
// control, come through DialogTexts.
#include "platform/StringTable.h"

#include <QString>

#include <cstdint>

namespace frame {

inline QString TextById(uint32_t id)
{
    return QString::fromStdString(platform::loadString(id));
}

} // namespace frame
