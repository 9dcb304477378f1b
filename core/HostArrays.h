#pragma once
// The host's handling of the DynArray records inside the model context:
// amortised growth, cutting and dropping entries from the front. The element
// storage comes from the C allocator (the records are plain data shared with
// the plug-in); `header` stays null. Nothing here throws.
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "interface/PluginInterface.h"

// Appends `value`; false when the storage could not grow (the array is then
// unchanged). Capacity doubles, so n appends cost O(n) copying in all.
template <typename T> bool DynArrayAppend(DynArray<T>& array, T value) noexcept
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (array.count < 0 || array.count > array.capacity)
        return false;
    if (array.count == array.capacity) {
        if (array.capacity >= (1 << 29))
            return false;
        const int32_t capacity = array.capacity < 16 ? 16 : array.capacity * 2;
        void* grown = std::realloc(array.data, sizeof(T) * static_cast<size_t>(capacity));
        if (!grown)
            return false;
        array.data = static_cast<T*>(grown);
        array.capacity = capacity;
        array.growBy = capacity - array.count;
    }
    array.data[array.count++] = value;
    return true;
}

// Overwrites entry `index`; false when there is no such entry.
template <typename T> bool DynArraySet(DynArray<T>& array, int32_t index, T value) noexcept
{
    if (index < 0 || index >= array.count || !array.data)
        return false;
    array.data[index] = value;
    return true;
}

template <typename T> void DynArrayFree(DynArray<T>& array) noexcept
{
    std::free(array.data);
    array.data = nullptr;
    array.count = array.capacity = array.growBy = 0;
}

// Keeps entries [first, first + count) and moves them to the front; the
// storage is kept for further appends.
template <typename T> void DynArrayKeepWindow(DynArray<T>& array, int32_t first, int32_t count) noexcept
{
    if (!array.data || array.count <= 0) {
        array.count = array.data ? 0 : array.count;
        return;
    }
    if (first < 0)
        first = 0;
    if (first > array.count)
        first = array.count;
    if (count > array.count - first)
        count = array.count - first;
    if (count < 0)
        count = 0;
    if (first > 0 && count > 0)
        std::memmove(array.data, array.data + first, sizeof(T) * static_cast<size_t>(count));
    array.count = count;
}
