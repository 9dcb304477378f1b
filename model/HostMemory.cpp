/*
 * Wraps the host's allocation callbacks so that a block is either usable or an exception is
 * thrown. The typed methods all go through one template, which checks the size, then the callback,
 * then the answer. The text and parameter value builders sit on top of it and fill the blocks they
 * get.
 */
#include "model/HostMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace drift {

namespace {

// Every size the host is asked for must fit in 32 bits of bytes.
constexpr size_t kLargestBlock = std::numeric_limits<int32_t>::max();

void CheckCount(size_t n, size_t itemSize)
{
    // Dividing the limit avoids an overflow that n * itemSize could have; for 8-byte items the
    // largest accepted n is 268435455.
    if (n > kLargestBlock / itemSize)
        throw std::bad_alloc();
}

template <typename T, typename Callback, typename Count> T* Allocate(Callback callback, size_t n, size_t itemSize)
{
    CheckCount(n, itemSize);
    if (!callback)
        throw std::bad_alloc();
    // The check above keeps n within int32_t, so the cast to either count type keeps its value.
    T* block = callback(static_cast<Count>(n));
    // A null answer to a request for zero items is no failure and is passed on.
    if (!block && n > 0)
        throw std::bad_alloc();
    return block;
}

} // namespace

double* HostMemory::Doubles(size_t n)
{
    return Allocate<double, PFN_ALLOCDOUBLES, uint32_t>(m_services.pfnAllocDoubles, n, sizeof(double));
}

int32_t* HostMemory::Ints(size_t n)
{
    return Allocate<int32_t, PFN_ALLOCINTS, uint32_t>(m_services.pfnAllocInts, n, sizeof(int32_t));
}

int16_t* HostMemory::Shorts(size_t n)
{
    return Allocate<int16_t, PFN_ALLOCSHORTS, int32_t>(m_services.pfnAllocShorts, n, sizeof(int16_t));
}

char* HostMemory::Bytes(size_t n)
{
    return Allocate<char, PFN_ALLOCBYTES, int32_t>(m_services.pfnAllocData, n, 1);
}

void** HostMemory::Pointers(size_t n)
{
    return Allocate<void*, PFN_ALLOCPOINTERS, uint32_t>(m_services.pfnAllocPointers, n, sizeof(void*));
}

PARMDESCRIPTOR* HostMemory::Descriptors(size_t n)
{
    return Allocate<PARMDESCRIPTOR, PFN_ALLOCDESCRIPTORS, uint32_t>(m_services.pfnAllocDescriptors, n,
                                                                    sizeof(PARMDESCRIPTOR));
}

char* HostMemory::Text(std::string_view text)
{
    // Equality is refused too, because the terminator adds one byte to the size.
    if (text.size() >= kLargestBlock)
        throw std::bad_alloc();
    return TextBlock(text, text.size() + 1);
}

char* HostMemory::TextBlock(std::string_view text, size_t size)
{
    if (size == 0)
        throw std::bad_alloc();
    char* block = Allocate<char, PFN_ALLOCBYTES, int32_t>(m_services.pfnAllocText, size, 1);
    // Longer text is cut so that at least one zero byte follows it: a size of 2000 keeps 1999
    // characters.
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(block, text.data(), length);
    std::memset(block + length, 0, size - length);
    return block;
}

void* HostMemory::NewValue(int16_t type, double number, std::string_view text)
{
    switch (std::abs(type)) {
    case PARM_DOUBLE: {
        double* value = Doubles(1);
        *value = number;
        return value;
    }
    case PARM_INT: {
        // The cast drops the fraction, so 2.9 is stored as 2.
        int32_t* value = Ints(1);
        *value = static_cast<int32_t>(number);
        return value;
    }
    case PARM_TEXT: return TextBlock(text, kParameterTextSize);
    case PARM_BYTES: {
        // An empty counted block: only its own length.
        const int32_t length = sizeof(int32_t);
        char* value = Bytes(length);
        std::memcpy(value, &length, sizeof length);
        return value;
    }
    default: return nullptr;
    }
}

} // namespace drift
