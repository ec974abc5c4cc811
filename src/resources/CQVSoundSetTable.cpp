/*
 * Copies three columns of a 2DA into an array indexed by row number, so that later lookups need no
 * table access. The constructor does all the reading; the getters share one bounds-checked lookup
 * and turn its null into an empty or zero value.
 */
#include "resources/CQVSoundSetTable.h"

#include <algorithm>
#include <limits>

#include "exobase/CExoText.h"
#include "resources/C2DA.h"

CQVSoundSetTable::CQVSoundSetTable()
{
    C2DA soundSets("SoundSet", false);
    if (!soundSets.LoadTable()) {
        return;
    }
    C2DA soundSetTypes("SoundSetType", false);
    if (!soundSetTypes.LoadTable()) {
        return;
    }
    // The count is kept in 16 bits: rows past the last number it holds
    // cannot be reached.
    const std::int32_t count =
        std::min<std::int32_t>(soundSets.GetRowCount(), std::numeric_limits<std::uint16_t>::max());
    // A negative row count becomes 0 before the cast, which would otherwise turn it into a huge
    // size.
    m_entries.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t row = 0; row < count; ++row) {
        Entry& entry = m_entries[static_cast<std::size_t>(row)];
        CExoText fileName;
        soundSets.GetString(row, "RESREF", fileName);
        entry.fileName = fileName;
        std::int32_t gender = 0;
        soundSets.GetInt(row, "GENDER", gender);
        // Just the low 8 bits are kept: a cell of 257 is stored as 1.
        entry.gender = static_cast<std::uint8_t>(gender);
        soundSets.GetInt(row, "STRREF", entry.stringRef);
    }
}

// The pointer leads into m_entries, which stays unchanged once the constructor is done.
const CQVSoundSetTable::Entry* CQVSoundSetTable::EntryAt(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_entries.size()
               ? &m_entries[static_cast<std::size_t>(index)]
               : nullptr;
}

CResName CQVSoundSetTable::GetResName(int index) const
{
    const Entry* const entry = EntryAt(index);
    return entry ? entry->fileName : CResName();
}

std::uint8_t CQVSoundSetTable::GetGender(int index) const
{
    const Entry* const entry = EntryAt(index);
    return entry ? entry->gender : 0;
}

std::int32_t CQVSoundSetTable::GetStringRef(int index) const
{
    const Entry* const entry = EntryAt(index);
    return entry ? entry->stringRef : 0;
}
