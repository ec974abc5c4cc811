/*
 * Keeps owned texts packed at the front of a slot array, in byte order or in order of arrival. Add
 * picks the path by the order mode; both paths end in InsertAt, the one place where the slots grow
 * and the count rises. The caller's pointer is emptied only there, so a refused text stays with
 * the caller. Merge sends copies through the same Add, so the new list's own mode and policy
 * decide what it keeps.
 */
#include "exobase/CExoTextList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/win32/MessageBoxes.h"

namespace {

constexpr const char* kDuplicateCaption = "Error: ExoStringList";
constexpr const char* kDuplicateFoundText = "Duplicate string found.";
constexpr const char* kDuplicateDetectedText = "Duplicate string detected.";

int Compare(const CExoText& left, const CExoText& right)
{
    // Case counts: "Z" sorts before "a", and the two are not duplicates.
    return std::strcmp(left.GetChars(), right.GetChars());
}

} // namespace

CExoTextList::CExoTextList(int orderMode, int duplicatePolicy, int capacity)
    : m_duplicatePolicy(duplicatePolicy), m_orderMode(orderMode), m_capacity(std::max(capacity, 0))
{
    if (m_capacity > 0) {
        m_items = std::make_unique<std::unique_ptr<CExoText>[]>(m_capacity);
    }
}

bool CExoTextList::Add(std::unique_ptr<CExoText>& text)
{
    if (text == nullptr) {
        return false;
    }
    return m_orderMode == kOrderSorted ? AddSorted(text) : AddInInsertionOrder(text);
}

const CExoText* CExoTextList::GetAt(int index) const
{
    if (index < 0 || index >= m_count) {
        return nullptr;
    }
    return m_items[index].get();
}

void CExoTextList::Clear()
{
    // Assigning null to a slot deletes its text; slots from m_count on are already null.
    std::fill(m_items.get(), m_items.get() + m_count, nullptr);
    m_count = 0;
}

std::unique_ptr<CExoTextList> CExoTextList::Merge(const CExoTextList* other, int orderMode,
                                                  int duplicatePolicy) const
{
    auto merged = std::make_unique<CExoTextList>(orderMode, duplicatePolicy, m_capacity);
    const auto addCopies = [&merged](const CExoTextList& source) {
        for (int index = 0; index < source.m_count; ++index) {
            // Add empties the pointer it accepts, so it gets a copy and the source list stays
            // whole. A refused copy is deleted at the end of its pass.
            auto copy = std::make_unique<CExoText>(*source.m_items[index]);
            merged->Add(copy);
        }
    };
    addCopies(*this);
    if (other != nullptr) {
        addCopies(*other);
    }
    return merged;
}

bool CExoTextList::AddInInsertionOrder(std::unique_ptr<CExoText>& text)
{
    if (RefusesDuplicates() && Holds(*text)) {
        ReportDuplicate(kDuplicateFoundText);
        return false;
    }
    InsertAt(m_count, text);
    return true;
}

// The slot is found by bisection: the first text not below the new one. A
// duplicate goes before its equal, which keeps the texts in byte order.
bool CExoTextList::AddSorted(std::unique_ptr<CExoText>& text)
{
    const auto* const first = m_items.get();
    const auto* const last = first + m_count;
    // With "a", "c", "c" held, adding "c" finds slot 1, the first "c". If an equal text is held,
    // it is therefore at found, and one comparison settles the duplicate check.
    const auto* const found = std::lower_bound(
        first, last, *text,
        [](const std::unique_ptr<CExoText>& held, const CExoText& added) { return Compare(*held, added) < 0; });
    const int slot = static_cast<int>(found - first);
    if (RefusesDuplicates() && found != last && Compare(**found, *text) == 0) {
        ReportDuplicate(kDuplicateDetectedText);
        return false;
    }
    InsertAt(slot, text);
    return true;
}

bool CExoTextList::RefusesDuplicates() const
{
    return m_duplicatePolicy == kDuplicatesIgnore || m_duplicatePolicy == kDuplicatesReport;
}

void CExoTextList::ReportDuplicate(const char* message) const
{
    if (m_duplicatePolicy == kDuplicatesReport) {
        MessageBoxA(nullptr, message, kDuplicateCaption, MB_OKCANCEL);
    }
}

void CExoTextList::InsertAt(int slot, std::unique_ptr<CExoText>& text)
{
    // Growth comes first because the shift below writes one place past the last text. A list
    // without slots goes to 5, then to 10 on the sixth text.
    if (m_count == m_capacity) {
        const int capacity = m_capacity + kGrowthStep;
        auto items = std::make_unique<std::unique_ptr<CExoText>[]>(capacity);
        std::move(m_items.get(), m_items.get() + m_count, items.get());
        m_items = std::move(items);
        m_capacity = capacity;
    }
    // Moving from the back keeps each text from overwriting its neighbour; when slot equals
    // m_count nothing moves.
    std::move_backward(m_items.get() + slot, m_items.get() + m_count, m_items.get() + m_count + 1);
    m_items[slot] = std::move(text);
    ++m_count;
}

bool CExoTextList::Holds(const CExoText& text) const
{
    return std::any_of(m_items.get(), m_items.get() + m_count,
                       [&text](const std::unique_ptr<CExoText>& held) { return Compare(*held, text) == 0; });
}
