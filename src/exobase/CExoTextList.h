// A list of owned texts kept in byte order (strcmp) or in insertion order,
// with a rule for duplicates. The key tables use it to list resource names.
//
// The list owns every text it holds and deletes them when it is cleared or
// destroyed. There is no lock: the owner serialises access.
#pragma once

#include <memory>

#include "exobase/CExoText.h"

class CExoTextList {
public:
    // Order modes: sorted by byte order, or any other value for insertion order.
    static constexpr int kOrderSorted = 0;
    static constexpr int kOrderInsertion = 1;
    // Duplicate policies.
    static constexpr int kDuplicatesInsert = 0;
    static constexpr int kDuplicatesIgnore = 1;
    static constexpr int kDuplicatesReport = 2;
    // Slots added each time the list runs out of them.
    static constexpr int kGrowthStep = 5;

    // Sorted, duplicates inserted, no slots yet.
    CExoTextList() = default;
    CExoTextList(int orderMode, int duplicatePolicy, int capacity);
    ~CExoTextList() = default;
    CExoTextList(const CExoTextList&) = delete;
    CExoTextList& operator=(const CExoTextList&) = delete;

    // Takes the text over and answers true when it is added. A duplicate that
    // the policy ignores or reports is not added: text still holds it and the
    // caller keeps it.
    bool Add(std::unique_ptr<CExoText>& text);

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    // Null when index is not below the count.
    const CExoText* GetAt(int index) const;

    // Deletes every text; the slots stay for the next texts.
    void Clear();

    // A new list with the given mode and policy and this list's capacity,
    // filled by Add with copies of this list's texts in order, then of the
    // other list's texts when there is one.
    std::unique_ptr<CExoTextList> Merge(const CExoTextList* other, int orderMode,
                                        int duplicatePolicy) const;

private:
    bool AddInInsertionOrder(std::unique_ptr<CExoText>& text);
    bool AddSorted(std::unique_ptr<CExoText>& text);
    bool RefusesDuplicates() const;
    // Shows the duplicate message box when the policy asks for reports.
    void ReportDuplicate(const char* message) const;
    // Grows the slots when they are all in use, moves the texts from slot on
    // up one place and takes the text into slot.
    void InsertAt(int slot, std::unique_ptr<CExoText>& text);
    bool Holds(const CExoText& text) const;

    std::unique_ptr<std::unique_ptr<CExoText>[]> m_items;
    int m_count = 0;
    int m_duplicatePolicy = kDuplicatesInsert;
    int m_orderMode = kOrderSorted;
    int m_capacity = 0;
};
