// The untyped doubly linked list of data pointers under every CExoLinkedList<T>
// of the engine (object lists, message queues, settings sections, localised
// string entries).
//
// The list owns its nodes and never the data they point to. Callers walk it
// by position: a position names one node and stays valid until that node is
// removed. A walk starts at GetHeadPos and calls GetNext until the position
// is null; to remove the current node while walking, step past it first.
// There is no lock: the owner serialises access.
#pragma once

struct CExoLinkedListNode;
using CExoLinkedListPosition = CExoLinkedListNode*;

class CExoLinkedListInternal {
public:
    CExoLinkedListInternal() = default;
    ~CExoLinkedListInternal();
    // Nodes have exactly one owner; a copy would free them twice.
    CExoLinkedListInternal(const CExoLinkedListInternal&) = delete;
    CExoLinkedListInternal& operator=(const CExoLinkedListInternal&) = delete;

    CExoLinkedListPosition GetHeadPos() const { return m_head; }
    CExoLinkedListPosition GetTailPos() const { return m_tail; }
    int GetCount() const { return m_count; }

    // The Add operations return the new node's position.
    CExoLinkedListPosition AddHead(void* data);
    CExoLinkedListPosition AddTail(void* data);
    // Adds before the node at position; a null position is a programming
    // error: it is reported, nothing is added and the result is null.
    CExoLinkedListPosition AddBefore(void* data, CExoLinkedListPosition position);

    // Every operation taking a position reports a null one as a programming
    // error and answers null. Positions must belong to this list.
    void* GetAtPos(CExoLinkedListPosition position) const;
    // Steps position to the next node and answers that node's data; stepping
    // past the tail leaves position null and answers null.
    void* GetNext(CExoLinkedListPosition& position) const;
    // The same towards the head.
    void* GetPreviousg(CExoLinkedListPosition& position) const;

    // The Remove operations free the node and answer the data it held.
    void* Remove(CExoLinkedListPosition position);
    // Removing from an empty list is reported and answers null.
    void* RemoveHead();
    void* RemoveTail();

    // Compares data pointers, not the data.
    bool Contains(const void* data) const;

private:
    CExoLinkedListNode* m_head = nullptr;
    CExoLinkedListNode* m_tail = nullptr;
    int m_count = 0;
};
