/*
 * Holds notes in one vector and their display order as indices in another. Both ways of adding a
 * note end in Append, which sorts at once, and both kinds of removal go through RemoveWhere, which
 * rebuilds the two vectors together. Each change raises the changed flag, which stays up until
 * ClearChanged.
 */
#include "client/CQVCJournalNotes.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "resources/CExoLocText.h"

namespace {

std::int32_t CompareText(const CExoText& first, const CExoText& second)
{
    const int order = std::strcmp(first.GetChars() != nullptr ? first.GetChars() : "",
                                  second.GetChars() != nullptr ? second.GetChars() : "");
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Negative when the candidate is newer.
std::int32_t CompareNewest(const CQVJournalNote& best, const CQVJournalNote& candidate)
{
    // The day decides before the time: day 5 at time 10 is newer than day 4 at time 900.
    if (candidate.date != best.date)
        return candidate.date > best.date ? -1 : 1;
    if (candidate.time != best.time)
        return candidate.time > best.time ? -1 : 1;
    return 0;
}

CExoText TalkTableText(std::uint32_t stringRef, std::int32_t language)
{
    CExoLocText text;
    text.SetStringRef(stringRef);
    CExoText found;
    text.GetStringNoCache(language, found, 0);
    return found;
}

} // namespace

void CQVCJournalNotes::Append(CQVJournalNote note)
{
    m_notes.push_back(std::move(note));
    // Needs the note already stored, since its index is the new size less one.
    m_order.push_back(static_cast<std::int32_t>(m_notes.size() - 1));
    Sort();
    m_flags |= kChanged;
}

void CQVCJournalNotes::AddNote(std::int32_t id, const CExoText& text, const CExoText& sortText, std::uint32_t date,
                               std::uint32_t time)
{
    Append(CQVJournalNote{text, sortText, date, time, id, 0});
}

void CQVCJournalNotes::AddStrRefNote(std::uint32_t textRef, std::uint32_t sortTextRef, std::uint32_t date,
                                     std::uint32_t time, std::int32_t language)
{
    // The reference doubles as the id, so RemoveStrRefNotes finds the note by the text's
    // reference, not by the sort text's.
    Append(CQVJournalNote{TalkTableText(textRef, language), TalkTableText(sortTextRef, language), date, time,
                          static_cast<std::int32_t>(textRef), kFromTalkTable});
}

void CQVCJournalNotes::RemoveWhere(std::int32_t id, bool fromTalkTable)
{
    std::vector<CQVJournalNote> kept;
    // Maps old indices to new ones, -1 for a removed note. Dropping note 1 of three gives {0, -1,
    // 1}, so order {2, 1, 0} becomes {1, 0} without a new sort.
    std::vector<std::int32_t> newIndex(m_notes.size(), -1);
    for (std::size_t index = 0; index < m_notes.size(); ++index) {
        const CQVJournalNote& note = m_notes[index];
        // Id and kind must both match, so a plain note with id 7 survives RemoveStrRefNotes(7).
        if (note.id == id && ((note.flags & kFromTalkTable) != 0) == fromTalkTable)
            continue;
        newIndex[index] = static_cast<std::int32_t>(kept.size());
        kept.push_back(note);
    }
    std::vector<std::int32_t> order;
    for (const std::int32_t position : m_order) {
        if (newIndex[static_cast<std::size_t>(position)] >= 0)
            order.push_back(newIndex[static_cast<std::size_t>(position)]);
    }
    m_notes = std::move(kept);
    m_order = std::move(order);
    // Raised even when no note matched.
    m_flags |= kChanged;
}

void CQVCJournalNotes::RemoveNotes(std::int32_t id)
{
    RemoveWhere(id, false);
}

void CQVCJournalNotes::RemoveStrRefNotes(std::int32_t id)
{
    RemoveWhere(id, true);
}

void CQVCJournalNotes::Clear()
{
    m_notes.clear();
    m_order.clear();
    m_flags |= kChanged;
}

const CQVJournalNote* CQVCJournalNotes::GetNote(std::int32_t position) const
{
    if (position < 0 || position >= static_cast<std::int32_t>(m_order.size()))
        return nullptr;
    // Points into the vector, so adding or removing notes can leave it dangling.
    return &m_notes[static_cast<std::size_t>(m_order[static_cast<std::size_t>(position)])];
}

void CQVCJournalNotes::Sort()
{
    // Negative puts the candidate first. The candidate is therefore passed first to CompareText,
    // which makes the texts ascend.
    const auto compare = [this](const CQVJournalNote& best, const CQVJournalNote& candidate) {
        if (m_sortOrder == 0) {
            const std::int32_t newest = CompareNewest(best, candidate);
            return newest != 0 ? newest : CompareText(candidate.sortText, best.sortText);
        }
        const std::int32_t text = CompareText(candidate.sortText, best.sortText);
        return text != 0 ? text : CompareNewest(best, candidate);
    };
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < m_order.size(); ++j) {
            // On a full tie the earlier position stays best.
            if (compare(m_notes[static_cast<std::size_t>(m_order[best])],
                        m_notes[static_cast<std::size_t>(m_order[j])]) < 0)
                best = j;
        }
        std::swap(m_order[i], m_order[best]);
    }
}
