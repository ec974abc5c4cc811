// One quest of the journal: its plot tag, current state and the texts and
// values the global journal data gives that state. The server's quest
// journal keeps an array of them; the client's journal is built from the
// same record.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "resources/CExoLocText.h"

// The change-flag word of journal changes, in pending records and messages.
enum JournalChange : std::uint16_t {
    kJournalName = 0x0001,
    kJournalText = 0x0002,
    kJournalDate = 0x0004,
    kJournalTime = 0x0008,
    kJournalState = 0x0010,
    kJournalPriority = 0x0020,
    kJournalPicture = 0x0040,
    kJournalEnd = 0x0080,
    kJournalQuiet = 0x0100,
    kJournalPlotIndex = 0x0200,
    kJournalPlanet = 0x0400,
    kJournalXP = 0x0800,
    kJournalRemoved = 0x4000,
    kJournalNew = 0x8000,
};

struct CQVJournalEntry {
    // Takes the tag, then each field whose change bit (or the full-entry
    // bit) is set in the word, never the picture, and sets the updated bit.
    void MergeFrom(const CQVJournalEntry& source, std::uint16_t word);

    CExoLocText name;
    CExoLocText text;
    std::uint32_t date = 0xFFFFFFFF;
    std::uint32_t time = 0xFFFFFFFF;
    CExoText tag;
    std::int32_t state = -1;
    std::uint32_t priority = 0xFFFFFFFF;
    std::int16_t picture = -1;
    // Bit 0 of the flags: the quest is done.
    std::uint32_t end : 1 = 0;
    std::uint32_t unusedFlag : 1 = 0;
    // Bit 2: new or changed since the player looked. On the server: the
    // last change was not quiet and no full resend has delivered it yet.
    std::uint32_t updated : 1 = 0;
    std::int32_t plotIndex = 0;
    std::int32_t planetId = -1;
    std::int32_t xp = 0;
};
