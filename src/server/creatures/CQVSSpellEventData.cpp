#include "server/creatures/CQVSSpellEventData.h"

#include "resources/CResGFF.h"

bool CQVSSpellEventData::SaveToGFF(CResGFF& file, const CResGFFStruct& gffStruct) const
{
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
    bool found = false;
    spellId = file.ReadInt32(gffStruct, "SpellId", found, spellId);
    casterId = file.ReadUInt32(gffStruct, "CasterId", found, casterId);
    targetId = file.ReadUInt32(gffStruct, "TargetId", found, targetId);
    areaId = file.ReadUInt32(gffStruct, "AreaId", found, areaId);
    itemId = file.ReadUInt32(gffStruct, "ItemId", found, itemId);
    script = file.ReadText(gffStruct, "Script", found, script);
    targetPosition.x = file.ReadFloat(gffStruct, "TargetPosX", found, targetPosition.x);
    targetPosition.y = file.ReadFloat(gffStruct, "TargetPosY", found, targetPosition.y);
    targetPosition.z = file.ReadFloat(gffStruct, "TargetPosZ", found, targetPosition.z);
}
