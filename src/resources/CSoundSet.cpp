/*
 * Looks up a situation's talk-table entry through the reference table in a pinned sound-set file.
 * GetEntry does not pin anything itself: the caller pins before it and unpins after it.
 */
#include "resources/CSoundSet.h"

#include "resources/ByteReader.h"

CSoundSet::CSoundSet(const CResName& name)
{
    SetResName(name);
}

CSoundSet::~CSoundSet()
{
    if (GetRes() != nullptr && GetRes()->GetPinCount() > 0) {
        GetRes()->Unpin();
    }
}

bool CSoundSet::GetEntry(int situation, CTlkEntry& entry) const
{
    if (situation < 1 || situation > CResSSF::kSituationCount) {
        return false;
    }
    const CResSSF* const soundSet = GetRes();
    if (soundSet == nullptr || !soundSet->IsLoaded() || soundSet->GetPinCount() == 0) {
        return false;
    }
    // The table's place was checked when the file loaded.
    const ByteReader file(soundSet->GetDataPointer(),
                          static_cast<std::uint64_t>(soundSet->GetDataSize()));
    std::uint32_t tableOffset = 0;
    std::uint32_t stringRef = kTlkNoStringRef;
    if (!file.ReadU32(CResSSF::kTableOffsetOffset, tableOffset)) {
        return false;
    }
    // Situations count from 1 and table slots from 0, so situation 1 reads at the table offset
    // itself and situation 3 two references further on.
    const std::uint64_t slot = std::uint64_t{tableOffset} +
                               CResSSF::kReferenceSize * static_cast<std::uint64_t>(situation - 1);
    if (!file.ReadU32(slot, stringRef) || stringRef == kTlkNoStringRef) {
        return false;
    }
    CTlkTable* const talkTable = GetTlkTable();
    if (talkTable == nullptr) {
        return false;
    }
    // The entry is first touched here, so the failures above leave the caller's value unchanged.
    talkTable->FetchVariant(stringRef, entry, CTlkTable::kVariantMain);
    return true;
}
