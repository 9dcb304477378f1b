#pragma once
// One per-point array of a stroke. A stroke is rebuilt many times a second
// while a run goes on, with about as many points each time: its arrays keep
// the room of their largest size, and a size within that room only moves
// the end, without clearing what lies behind it (a std::vector clears every
// element it grows back over, which cost a rebuild of a long curve more than
// drawing its columns). Elements are cleared only where the room grows.
// Reads, writes and comparisons work as on a std::vector.
#include <cstddef>
#include <initializer_list>
#include <vector>

template <typename T> class StrokeArray {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    StrokeArray() = default;
    StrokeArray(std::initializer_list<T> values)
        : m_room(values)
        , m_size(values.size())
    {
    }
    StrokeArray& operator=(std::initializer_list<T> values)
    {
        m_room.assign(values);
        m_size = values.size();
        return *this;
    }

    // Moves the end to `size`: the elements up to the largest size so far
    // keep what they held, the ones beyond it are value-initialised.
    void resize(size_t size)
    {
        if (size > m_room.size())
            m_room.resize(size);
        m_size = size;
    }
    [[gnu::always_inline]] size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return m_room.capacity(); }

    // Always inlined, as a std::vector's are in effect: the stroke builder's
    // loop writes every point through them.
    [[gnu::always_inline]] T& operator[](size_t i) { return m_room.data()[i]; }
    [[gnu::always_inline]] const T& operator[](size_t i) const { return m_room.data()[i]; }
    T& back() { return m_room[m_size - 1]; }
    const T& back() const { return m_room[m_size - 1]; }
    T* data() { return m_room.data(); }
    const T* data() const { return m_room.data(); }
    T* begin() { return m_room.data(); }
    T* end() { return m_room.data() + m_size; }
    const T* begin() const { return m_room.data(); }
    const T* end() const { return m_room.data() + m_size; }

    friend bool operator==(const StrokeArray& a, const StrokeArray& b) { return Equal(a, b.begin(), b.size()); }
    friend bool operator==(const StrokeArray& a, const std::vector<T>& b) { return Equal(a, b.data(), b.size()); }

private:
    static bool Equal(const StrokeArray& a, const T* b, size_t size)
    {
        if (a.size() != size)
            return false;
        for (size_t i = 0; i < size; ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }

    std::vector<T> m_room;
    size_t m_size = 0;
};
