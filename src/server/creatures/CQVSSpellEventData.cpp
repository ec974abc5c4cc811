/*
 * Saves and restores one pending spell impact as flat fields of a GFF struct. Both directions use
 * the same field names, so a name changed in one must change in the other, and older saves then
 * lose that field. The position is split into three floats.
 */
#include "server/creatures/CQVSSpellEventData.h"

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAreaId{"AreaId"};
constinit const CResGFFLabel kLabelCasterId{"CasterId"};
constinit const CResGFFLabel kLabelItemId{"ItemId"};
constinit const CResGFFLabel kLabelScript{"Script"};
constinit const CResGFFLabel kLabelSpellId{"SpellId"};
constinit const CResGFFLabel kLabelTargetId{"TargetId"};
constinit const CResGFFLabel kLabelTargetPosX{"TargetPosX"};
constinit const CResGFFLabel kLabelTargetPosY{"TargetPosY"};
constinit const CResGFFLabel kLabelTargetPosZ{"TargetPosZ"};

} // namespace

bool CQVSSpellEventData::SaveToGFF(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    // Each later line puts its write before "&& written", so the write still runs after an earlier
    // one has failed. The other way round, the first failure would skip all the fields after it.
    bool written = file.WriteInt32(gffStruct, spellId, "SpellId");
    written = file.WriteUInt32(gffStruct, casterId, "CasterId") && written;
    written = file.WriteUInt32(gffStruct, targetId, "TargetId") && written;
    written = file.WriteUInt32(gffStruct, areaId, "AreaId") && written;
    written = file.WriteUInt32(gffStruct, itemId, "ItemId") && written;
    written = file.WriteText(gffStruct, script, "Script") && written;
    written = file.WriteFloat(gffStruct, targetPosition.x, "TargetPosX") && written;
    written = file.WriteFloat(gffStruct, targetPosition.y, "TargetPosY") && written;
    return file.WriteFloat(gffStruct, targetPosition.z, "TargetPosZ") && written;
}

void CQVSSpellEventData::LoadFromGFF(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    // The reads need this flag as an argument, but its value is not used: passing each field's
    // present value as the default already covers an absent one. A reused record therefore keeps
    // old values.
    bool found = false;
    spellId = file.ReadInt32(gffStruct, kLabelSpellId, found, spellId);
    casterId = file.ReadUInt32(gffStruct, kLabelCasterId, found, casterId);
    targetId = file.ReadUInt32(gffStruct, kLabelTargetId, found, targetId);
    areaId = file.ReadUInt32(gffStruct, kLabelAreaId, found, areaId);
    itemId = file.ReadUInt32(gffStruct, kLabelItemId, found, itemId);
    script = file.ReadText(gffStruct, kLabelScript, found, script);
    targetPosition.x = file.ReadFloat(gffStruct, kLabelTargetPosX, found, targetPosition.x);
    targetPosition.y = file.ReadFloat(gffStruct, kLabelTargetPosY, found, targetPosition.y);
    targetPosition.z = file.ReadFloat(gffStruct, kLabelTargetPosZ, found, targetPosition.z);
}
