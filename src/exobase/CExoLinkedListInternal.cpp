/*
 * Keeps a doubly linked list of untyped pointers, in which a position is the address of a node.
 * Adding and removing relink the neighbours and keep head, tail and count in step; an empty list
 * has both ends null. A null position, or removing from an empty list, reports a warning and
 * returns null. A position stays usable until its own node is removed, whatever happens to the
 * other nodes.
 */
#include "exobase/CExoLinkedListInternal.h"

#include "exobase/CExoSystem.h"

struct CExoLinkedListNode {
    CExoLinkedListNode* previous;
    CExoLinkedListNode* next;
    void* data;
};

CExoLinkedListInternal::~CExoLinkedListInternal()
{
    CExoLinkedListNode* node = m_head;
    while (node != nullptr) {
        // Read before the delete, since the node can't be touched after it.
        CExoLinkedListNode* const next = node->next;
        delete node;
        node = next;
    }
}

CExoLinkedListPosition CExoLinkedListInternal::AddHead(void* data)
{
    // The node is built with its links already set, so just the old head, or the tail of an empty
    // list, has to be pointed at it.
    auto* const node = new CExoLinkedListNode{nullptr, m_head, data};
    if (m_head != nullptr) {
        m_head->previous = node;
    } else {
        m_tail = node;
    }
    m_head = node;
    ++m_count;
    return node;
}

CExoLinkedListPosition CExoLinkedListInternal::AddTail(void* data)
{
    auto* const node = new CExoLinkedListNode{m_tail, nullptr, data};
    if (m_tail != nullptr) {
        m_tail->next = node;
    } else {
        m_head = node;
    }
    m_tail = node;
    ++m_count;
    return node;
}

CExoLinkedListPosition CExoLinkedListInternal::AddBefore(void* data, CExoLinkedListPosition position)
{
    if (position == nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "CExoLinkedListInternal::AddBefore() Position parameter is NULL");
        return nullptr;
    }
    // Takes position->previous before it is overwritten below. Without a previous node the new one
    // becomes the head; the tail never changes here.
    auto* const node = new CExoLinkedListNode{position->previous, position, data};
    if (position->previous != nullptr) {
        position->previous->next = node;
    } else {
        m_head = node;
    }
    position->previous = node;
    ++m_count;
    return node;
}

void* CExoLinkedListInternal::GetAtPos(CExoLinkedListPosition position) const
{
    if (position == nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "CExoLinkedListInternal::GetAtPos() Position paramter is NULL");
        return nullptr;
    }
    return position->data;
}

void* CExoLinkedListInternal::GetNext(CExoLinkedListPosition& position) const
{
    if (position == nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "CExoLinkedListInternal::GetNext() Position paramter is NULL");
        return nullptr;
    }
    // Stepping off the end sets the caller's position to null, which ends a loop. A further call
    // with it would report a warning.
    position = position->next;
    return position != nullptr ? position->data : nullptr;
}

void* CExoLinkedListInternal::GetPreviousg(CExoLinkedListPosition& position) const
{
    if (position == nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "CExoLinkedListInternal::GetPreviousg() Position paramter is NULL");
        return nullptr;
    }
    position = position->previous;
    return position != nullptr ? position->data : nullptr;
}

// The position must belong to this list, as the node's links are trusted and the count goes down
// unchecked. Removing the sole node sets head and tail to null.
void* CExoLinkedListInternal::Remove(CExoLinkedListPosition position)
{
    if (position == nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "CExoLinkedListInternal::Remove() Position paramter is NULL");
        return nullptr;
    }
    if (position->previous != nullptr) {
        position->previous->next = position->next;
    } else {
        m_head = position->next;
    }
    if (position->next != nullptr) {
        position->next->previous = position->previous;
    } else {
        m_tail = position->previous;
    }
    // Saved first, because the node that holds it is deleted next.
    void* const data = position->data;
    delete position;
    --m_count;
    return data;
}

void* CExoLinkedListInternal::RemoveHead()
{
    if (m_head == nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "CExoLinkedListInternal::RemoveHead() Removing from empty List");
        return nullptr;
    }
    return Remove(m_head);
}

void* CExoLinkedListInternal::RemoveTail()
{
    if (m_tail == nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__,
                         "CExoLinkedListInternal::RemoveTail() Removing from empty List");
        return nullptr;
    }
    return Remove(m_tail);
}

// Walks from the head and stops at the first match, so the cost grows with the length of the list.
bool CExoLinkedListInternal::Contains(const void* data) const
{
    for (const CExoLinkedListNode* node = m_head; node != nullptr; node = node->next) {
        if (node->data == data) {
            return true;
        }
    }
    return false;
}
