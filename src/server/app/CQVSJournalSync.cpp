/*
 * Scans the pending records in order; the first match is returned as a pointer into the array
 * itself.
 */
#include "server/app/CQVSJournalSync.h"

CQVJournalChange* CQVSJournalSync::FindPending(const CExoText& tag)
{
    for (std::int32_t i = 0; i < pending.GetCount(); ++i) {
        if (pending[i].tag.EqualsNoCaseAscii(tag)) {
            return &pending[i];
        }
    }
    return nullptr;
}
