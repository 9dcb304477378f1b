#pragma once
#include <cstdint>
#include <string_view>

#include "interface/PluginInterface.h"

namespace drift {

// The host's allocators as the plug-in uses them. Every block the plug-in
// stores in the model context comes from here, so the host owns and frees it.
// A refused size, a missing callback or a null answer throws std::bad_alloc,
// which the exports catch: nothing throws across the library boundary.
class HostMemory {
public:
    explicit HostMemory(HOSTSERVICES& services)
        : m_services(services)
    {
    }

    double* Doubles(size_t n);
    int32_t* Ints(size_t n);
    int16_t* Shorts(size_t n);
    char* Bytes(size_t n); // data blocks (counted bytes, state)
    void** Pointers(size_t n);
    PARMDESCRIPTOR* Descriptors(size_t n);

    // A copy of `text` in a block of its length + 1.
    char* Text(std::string_view text);
    // `text` (at most size - 1 characters) in a zeroed block of `size` bytes.
    char* TextBlock(std::string_view text, size_t size);

    // A new value block of a parameter: a double, an int32, a 2000-byte text or
    // an empty counted byte block, by the magnitude of `type`; null for any
    // other type.
    void* NewValue(int16_t type, double number, std::string_view text);

    // Gives a block back to the host and clears the pointer.
    template <typename T> void Release(T*& pointer)
    {
        if (pointer && m_services.pfnFree) {
            void* block = pointer;
            m_services.pfnFree(&block);
        }
        pointer = nullptr;
    }

private:
    HOSTSERVICES& m_services;
};

} // namespace drift
