// The engine's growable array: a block of elements, the number in use and the
// number of slots. Directory listings, the movie player and the game layers
// keep names, ids and records in it.
//
// Every slot of the block holds a constructed element, so slots past the
// count are default values waiting to be assigned. Appending to a full array
// grows it to 16 slots first and doubles it after that.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>

template <typename T>
class CExoArray {
public:
    static constexpr int kFirstGrowthCapacity = 16;

    CExoArray() = default;
    ~CExoArray() = default;
    CExoArray(const CExoArray& source) { *this = source; }
    CExoArray(CExoArray&& source) noexcept { *this = std::move(source); }

    // Empties this array and appends a copy of each source element, growing
    // as appending does; slots already allocated are reused.
    CExoArray& operator=(const CExoArray& source)
    {
        if (this == &source) {
            return *this;
        }
        RemoveAll();
        for (int index = 0; index < source.m_count; ++index) {
            Add(source.m_data[index]);
        }
        return *this;
    }

    CExoArray& operator=(CExoArray&& source) noexcept
    {
        if (this != &source) {
            m_data = std::move(source.m_data);
            m_count = std::exchange(source.m_count, 0);
            m_capacity = std::exchange(source.m_capacity, 0);
        }
        return *this;
    }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }

    // The index must be below the count.
    T& operator[](int index) { return m_data[index]; }
    const T& operator[](int index) const { return m_data[index]; }

    void Add(T element) { InsertAt(m_count, std::move(element)); }

    // Moves the elements from index on up one place and puts the element at
    // index; false, changing nothing, when index is outside 0 to the count.
    bool InsertAt(int index, T element)
    {
        if (index < 0 || index > m_count) {
            return false;
        }
        if (m_count == m_capacity) {
            SetCapacity(m_capacity == 0 ? kFirstGrowthCapacity : m_capacity * 2);
        }
        std::move_backward(m_data.get() + index, m_data.get() + m_count, m_data.get() + m_count + 1);
        m_data[index] = std::move(element);
        ++m_count;
        return true;
    }

    // Replaces the block by one of capacity default elements and moves the
    // elements in use into it in order. A capacity below the count drops the
    // elements past it, so the count never exceeds the slots.
    void SetCapacity(int capacity)
    {
        capacity = std::max(capacity, 0);
        std::unique_ptr<T[]> block = capacity > 0 ? std::make_unique<T[]>(capacity) : nullptr;
        m_count = std::min(m_count, capacity);
        std::move(m_data.get(), m_data.get() + m_count, block.get());
        m_data = std::move(block);
        m_capacity = capacity;
    }

    // Sets every element in use back to its default value and the count to 0;
    // the block stays for the next elements.
    void RemoveAll()
    {
        std::fill(m_data.get(), m_data.get() + m_count, T{});
        m_count = 0;
    }

    // Destroys every element and frees the block; the array is then empty
    // with no slots.
    void Free()
    {
        m_data.reset();
        m_count = 0;
        m_capacity = 0;
    }

private:
    std::unique_ptr<T[]> m_data;
    int m_count = 0;
    int m_capacity = 0;
};
