// A server object's action queue: its entries held by value, in order, in
// storage the queue keeps from tick to tick. The runner takes the head out
// and often puts it back; both leave the other entries where they stand,
// and a queue that empties keeps its storage for the next entries, so a
// tick that queues and runs actions allocates nothing for them.
//
// Taking the head leaves a spent slot in front of the entries; putting an
// entry at the front fills the nearest one. Adding or removing anywhere else
// moves the entries behind, as in a vector: a pointer to an entry is good
// until the queue changes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "server/world/CQVSQueuedAction.h"

class CQVSActionQueue {
public:
    using iterator = std::vector<CQVSQueuedAction>::iterator;
    using const_iterator = std::vector<CQVSQueuedAction>::const_iterator;

    bool empty() const { return m_head == m_entries.size(); }
    std::size_t size() const { return m_entries.size() - m_head; }

    iterator begin() { return m_entries.begin() + static_cast<std::ptrdiff_t>(m_head); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin() + static_cast<std::ptrdiff_t>(m_head); }
    const_iterator end() const { return m_entries.end(); }

    CQVSQueuedAction& front() { return m_entries[m_head]; }
    const CQVSQueuedAction& front() const { return m_entries[m_head]; }
    CQVSQueuedAction& back() { return m_entries.back(); }
    const CQVSQueuedAction& back() const { return m_entries.back(); }

    void push_back(CQVSQueuedAction entry) { m_entries.push_back(std::move(entry)); }
    void push_front(CQVSQueuedAction entry);
    // Destroys the head entry at once (its text and continuation go with
    // it).
    void pop_front();
    iterator erase(iterator position);
    void clear();

    template <typename Predicate>
    void remove_if(Predicate drop)
    {
        m_entries.erase(std::remove_if(begin(), end(), drop), m_entries.end());
        if (empty()) {
            clear();
        }
    }

private:
    // Slots before m_head are spent: taken from the front, holding nothing.
    std::vector<CQVSQueuedAction> m_entries;
    std::size_t m_head = 0;
};
