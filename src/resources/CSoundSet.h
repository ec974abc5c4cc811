// A creature's voice: a holder of the sound-set file named for the creature's
// sound-set number (CQVSoundSetTable). When the creature has to speak, the
// client pins the resource, asks for the situation's talk-table entry, whose
// sound is the line to play, and unpins it again.
#pragma once

#include <cstdint>

#include "resources/CResHelper.h"
#include "resources/CResName.h"
#include "resources/CResSSF.h"
#include "resources/CTlkTable.h"

class CSoundSet : public CResHelper<CResSSF, CResSSF::kResourceType> {
public:
    explicit CSoundSet(const CResName& name);
    // Releases one pin when the resource has any, as a creature destroyed
    // between its pin and its unpin would otherwise leave the file pinned.
    ~CSoundSet() override;

    // The talk-table entry (main variant) of situation 1 to 28 from the
    // pinned file. False for a situation outside 1 to 28, for a situation
    // without a sound (0xFFFFFFFF), while the file is not pinned, and when
    // the engine has no talk table.
    bool GetEntry(int situation, CTlkEntry& entry) const;
};
