#pragma once
// Bytes of the value block of a parameter, as the tests copy them into host
// blocks the way the parameter editor would leave them: 0 for an unknown type.
#include <cstdlib>
#include <cstring>

#include "interface/PluginInterface.h"

inline size_t ParameterValueBytes(const PARMDESCRIPTOR& parameter)
{
    switch (std::abs(parameter.type)) {
    case PARM_DOUBLE: return 8;
    case PARM_INT: return 4;
    case PARM_TEXT: return kParameterTextSize;
    case PARM_BYTES: {
        int32_t length = 0;
        std::memcpy(&length, parameter.value, sizeof length); // a counted block starts with its length
        return static_cast<uint32_t>(length);
    }
    default: return 0;
    }
}
