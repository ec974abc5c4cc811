/*
 * Stores a portrait id and rebuilds the portrait name, clearing any earlier one first.
 */
#include "client/CQVCPlayer.h"

#include "client/CQVPortraitName.h"

void CQVCPlayer::SetPortrait(std::uint16_t id)
{
    portraitId = id;
    portraitName = CResName();
    CQVPortraitName name;
    if (id != kNoPortrait && name.SetFromPortraitId(id))
        portraitName = name.GetBaseName();
}
