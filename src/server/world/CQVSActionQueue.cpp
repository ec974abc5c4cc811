#include "server/world/CQVSActionQueue.h"

namespace {

constexpr std::size_t kSpentSlotsKept = 16;

} // namespace

void CQVSActionQueue::push_front(CQVSQueuedAction entry)
{
    if (m_head == 0) {
        m_entries.insert(m_entries.begin(), std::move(entry));
        return;
    }
    --m_head;
    m_entries[m_head] = std::move(entry);
}

void CQVSActionQueue::pop_front()
{
    m_entries[m_head] = CQVSQueuedAction();
    ++m_head;
    if (empty()) {
        clear();
    } else if (m_head >= kSpentSlotsKept && m_head >= size()) {
        // The entries move down once the spent slots are many and outnumber
        // them: the storage stays within twice what the queue holds, and the
        // runner's take and put back of the head moves nothing.
        m_entries.erase(m_entries.begin(), begin());
        m_head = 0;
    }
}

CQVSActionQueue::iterator CQVSActionQueue::erase(iterator position)
{
    if (position == begin()) {
        pop_front();
        return begin();
    }
    return m_entries.erase(position);
}

void CQVSActionQueue::clear()
{
    m_entries.clear();
    m_head = 0;
}
