// Safe pointers: pointer words that their target knows about, so that every
// one of them becomes null when the target is destroyed. Gobs, scenes and
// textures carry a SafePointerList as a base; the list's count is also the
// number of live references the texture cache reads.
#pragma once

#include <cstdint>
#include <cstring>

template <class T>
class SafePointer;

template <class T>
class SafePointerList {
public:
    SafePointerList() = default;
    SafePointerList(const SafePointerList&) = delete;
    SafePointerList& operator=(const SafePointerList&) = delete;

    // Nulls every word still registered, walking from the end so that each
    // removal is found at once.
    ~SafePointerList()
    {
        while (m_count > 0) {
            T** word = m_entries[m_count - 1];
            --m_count;
            if (*word != nullptr)
                *word = nullptr;
        }
        delete[] m_entries;
        m_entries = nullptr;
        m_capacity = 0;
    }

    // Appends a word's address; the array starts at 8 entries and doubles.
    void Add(T** word)
    {
        if (m_count == m_capacity) {
            const std::int32_t capacity = m_capacity == 0 ? kFirstCapacity : m_capacity * 2;
            T*** entries = new T**[static_cast<std::size_t>(capacity)];
            if (m_count > 0)
                std::memcpy(entries, m_entries, sizeof(T**) * static_cast<std::size_t>(m_count));
            delete[] m_entries;
            m_entries = entries;
            m_capacity = capacity;
        }
        m_entries[m_count++] = word;
    }

    // Removes the registration nearest the end, keeping the order of the rest.
    void Remove(T** word)
    {
        for (std::int32_t i = m_count - 1; i >= 0; --i) {
            if (m_entries[i] != word)
                continue;
            std::memmove(&m_entries[i], &m_entries[i + 1],
                         sizeof(T**) * static_cast<std::size_t>(m_count - i - 1));
            --m_count;
            return;
        }
    }

    std::int32_t GetSafePointerCount() const { return m_count; }
    std::int32_t GetSafePointerCapacity() const { return m_capacity; }
    T** GetSafePointerEntry(std::int32_t index) const { return m_entries[index]; }

private:
    static constexpr std::int32_t kFirstCapacity = 8;

    T*** m_entries = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
};

// One tracked pointer word. Its address is registered with the target, so a
// set safe pointer must not move: it is neither copied nor moved.
template <class T>
class SafePointer {
public:
    SafePointer() = default;
    explicit SafePointer(T* target) { Set(target); }
    SafePointer(const SafePointer&) = delete;
    SafePointer& operator=(const SafePointer&) = delete;
    ~SafePointer()
    {
        if (m_target != nullptr)
            List(m_target).Remove(&m_target);
    }

    // Unregisters from the old target before registering with the new one,
    // so setting the same target again moves the entry to the end.
    void Set(T* target)
    {
        if (m_target != nullptr)
            List(m_target).Remove(&m_target);
        m_target = target;
        if (m_target != nullptr)
            List(m_target).Add(&m_target);
    }
    void Clear() { Set(nullptr); }

    T* Get() const { return m_target; }
    T* operator->() const { return m_target; }
    T& operator*() const { return *m_target; }
    explicit operator bool() const { return m_target != nullptr; }
    SafePointer& operator=(T* target)
    {
        Set(target);
        return *this;
    }

private:
    // T is the tracked class itself (CVorObject, CVorScene, CVorTexture),
    // which carries SafePointerList<T> as its base.
    static SafePointerList<T>& List(T* target) { return static_cast<SafePointerList<T>&>(*target); }

    T* m_target = nullptr;
};
