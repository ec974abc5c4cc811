#include "server/commands/CScriptTalentData.h"

#include "resources/CResGFF.h"

void CScriptTalentData::CopyFrom(const CScriptTalentData* source)
{
    if (source != nullptr) {
        *this = *source;
    }
}

bool CScriptTalentData::Equals(const CScriptTalentData& other) const
{
    return type == other.type && id == other.id && multiClass == other.multiClass &&
           item == other.item && itemPropertyIndex == other.itemPropertyIndex &&
           casterLevel == other.casterLevel && metaType == other.metaType;
}

void CScriptTalentData::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteInt32(gffStruct, id, "ID");
    file.WriteInt32(gffStruct, type, "Type");
    file.WriteUInt8(gffStruct, multiClass, "MultiClass");
    file.WriteUInt32(gffStruct, item, "Item");
    file.WriteInt32(gffStruct, itemPropertyIndex, "ItemPropertyIndex");
    file.WriteUInt8(gffStruct, casterLevel, "CasterLevel");
    file.WriteUInt8(gffStruct, metaType, "MetaType");
}

void CScriptTalentData::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    id = file.ReadInt32(gffStruct, "ID", found, 0);
    type = file.ReadInt32(gffStruct, "Type", found, 0);
    multiClass = file.ReadUInt8(gffStruct, "MultiClass", found, 0);
    item = file.ReadUInt32(gffStruct, "Item", found, 0);
    itemPropertyIndex = file.ReadInt32(gffStruct, "ItemPropertyIndex", found, 0);
    casterLevel = file.ReadUInt8(gffStruct, "CasterLevel", found, 0);
    metaType = file.ReadUInt8(gffStruct, "MetaType", found, 0);
}
