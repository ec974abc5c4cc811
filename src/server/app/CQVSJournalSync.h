// What a player's client still has to learn of the quest journal: whether
// its journal screen is open (changes then go out at once), the changes
// recorded while it was closed, and whether the next sync must send the
// whole journal instead.
#pragma once

#include <cstdint>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"

struct CQVJournalChange {
    std::uint16_t flags = 0;
    // Lower-cased.
    CExoText tag;
};

struct CQVSJournalSync {
    // Grows the pending array to the capacity, keeping its records.
    void ReservePending(std::int32_t capacity) { pending.SetCapacity(capacity); }
    // The pending record of the tag (compared without ASCII case); null
    // when none.
    CQVJournalChange* FindPending(const CExoText& tag);

    std::int32_t open = 0;
    CExoArray<CQVJournalChange> pending;
    std::int32_t fullResendPending = 1;
};
