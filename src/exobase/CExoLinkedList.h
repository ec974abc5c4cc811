// The typed linked list every subsystem uses: CExoLinkedListInternal with its
// data pointers typed as T. The list frees its nodes when destroyed, never the
// elements: they belong to whoever added them.
#pragma once

#include <memory>

#include "exobase/CExoLinkedListInternal.h"

// Elements are stored as void* and cast back to T*, which is valid because the Add methods here
// take nothing but T*.
template <typename T>
class CExoLinkedList {
public:
    // The inner list is made at once and never replaced, so the methods use m_internal without a
    // null check.
    CExoLinkedList() : m_internal(std::make_unique<CExoLinkedListInternal>()) {}
    ~CExoLinkedList() = default;
    CExoLinkedList(const CExoLinkedList&) = delete;
    CExoLinkedList& operator=(const CExoLinkedList&) = delete;

    CExoLinkedListPosition GetHeadPos() const { return m_internal->GetHeadPos(); }
    CExoLinkedListPosition GetTailPos() const { return m_internal->GetTailPos(); }
    int GetCount() const { return m_internal->GetCount(); }

    CExoLinkedListPosition AddHead(T* element) { return m_internal->AddHead(element); }
    CExoLinkedListPosition AddTail(T* element) { return m_internal->AddTail(element); }
    CExoLinkedListPosition AddBefore(T* element, CExoLinkedListPosition position)
    {
        return m_internal->AddBefore(element, position);
    }

    T* GetAtPos(CExoLinkedListPosition position) const
    {
        return static_cast<T*>(m_internal->GetAtPos(position));
    }
    // Moves the position first, then gives the element there: from the first of a, b, c it returns
    // b. Read the head with GetAtPos() before stepping. At the end both the position and the
    // result are null.
    T* GetNext(CExoLinkedListPosition& position) const
    {
        return static_cast<T*>(m_internal->GetNext(position));
    }
    T* GetPreviousg(CExoLinkedListPosition& position) const
    {
        return static_cast<T*>(m_internal->GetPreviousg(position));
    }

    // The position is no longer valid afterwards; the element goes back to the caller undeleted.
    T* Remove(CExoLinkedListPosition position) { return static_cast<T*>(m_internal->Remove(position)); }
    T* RemoveHead() { return static_cast<T*>(m_internal->RemoveHead()); }
    T* RemoveTail() { return static_cast<T*>(m_internal->RemoveTail()); }

    // Compares addresses, not contents.
    bool Contains(const T* element) const { return m_internal->Contains(element); }

private:
    std::unique_ptr<CExoLinkedListInternal> m_internal;
};
