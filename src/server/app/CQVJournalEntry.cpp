/*
 * Merges a changed quest record into a stored one, with the change word choosing the fields to
 * copy.
 */
#include "server/app/CQVJournalEntry.h"

namespace {

bool Changed(std::uint16_t word, std::uint16_t bit)
{
    // The full-entry bit counts as every field's bit: 0x8000 copies all the fields tested below,
    // 0x0030 just state and priority.
    return (word & (bit | kJournalNew)) != 0;
}

} // namespace

void CQVJournalEntry::MergeFrom(const CQVJournalEntry& source, std::uint16_t word)
{
    tag = source.tag;
    if (Changed(word, kJournalName)) {
        name = source.name;
    }
    if (Changed(word, kJournalText)) {
        text = source.text;
    }
    if (Changed(word, kJournalDate)) {
        date = source.date;
    }
    if (Changed(word, kJournalTime)) {
        time = source.time;
    }
    if (Changed(word, kJournalState)) {
        state = source.state;
    }
    if (Changed(word, kJournalPriority)) {
        priority = source.priority;
    }
    if (Changed(word, kJournalEnd)) {
        end = source.end;
    }
    if (Changed(word, kJournalPlotIndex)) {
        plotIndex = source.plotIndex;
    }
    if (Changed(word, kJournalPlanet)) {
        planetId = source.planetId;
    }
    if (Changed(word, kJournalXP)) {
        xp = source.xp;
    }
    // Set whatever the word holds, even with the quiet bit.
    updated = 1;
}
