// The client's journal notes: the free entries scripts (and the player's
// client) add to the module's journal, not tied to any quest, each with the
// world day and time it was added. The journal messages keep it; the
// client core makes it at start-up and empties it as a module is unloaded.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"

struct CQVJournalNote {
    CExoText text;
    CExoText sortText;
    std::uint32_t date = 0;
    std::uint32_t time = 0;
    std::int32_t id = 0;
    // Bit 0: the texts came from the talk table (the id is the text's
    // string reference).
    std::uint8_t flags = 0;
};

class CQVCJournalNotes {
public:
    static constexpr std::uint8_t kFromTalkTable = 0x01;

    void AddNote(std::int32_t id, const CExoText& text, const CExoText& sortText, std::uint32_t date,
                 std::uint32_t time);
    // The texts of the two references in the client's language (empty when
    // the talk table lacks one); the id is the text's reference.
    void AddStrRefNote(std::uint32_t textRef, std::uint32_t sortTextRef, std::uint32_t date, std::uint32_t time,
                       std::int32_t language);
    // Every note of the kind with the id goes.
    void RemoveNotes(std::int32_t id);
    void RemoveStrRefNotes(std::int32_t id);
    void Clear();

    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_notes.size()); }
    // The note at the position of the display order; null outside it.
    const CQVJournalNote* GetNote(std::int32_t position) const;
    bool HasChanged() const { return (m_flags & kChanged) != 0; }
    void ClearChanged() { m_flags = static_cast<std::uint8_t>(m_flags & ~kChanged); }

private:
    static constexpr std::uint8_t kChanged = 0x01;
    void Append(CQVJournalNote note);
    void RemoveWhere(std::int32_t id, bool fromTalkTable);
    void Sort();

    std::vector<CQVJournalNote> m_notes;
    std::vector<std::int32_t> m_order;
    // 0: newest first, then by sort text; any other: by sort text, then
    // newest first. Nothing changes it.
    std::uint8_t m_sortOrder = 0;
    std::uint8_t m_flags = 0;
};
