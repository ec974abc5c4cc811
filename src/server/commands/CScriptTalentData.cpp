/*
 * Copies, compares and stores the seven fields of a talent. Save and Load form a pair over a
 * struct the caller supplies: a field survives the round trip only while its label and integer
 * width agree on both sides. Equals covers the same seven fields, so a new field has to be added
 * in all three places.
 */
#include "server/commands/CScriptTalentData.h"

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelCasterLevel{"CasterLevel"};
constinit const CResGFFLabel kLabelID{"ID"};
constinit const CResGFFLabel kLabelItem{"Item"};
constinit const CResGFFLabel kLabelItemPropertyIndex{"ItemPropertyIndex"};
constinit const CResGFFLabel kLabelMetaType{"MetaType"};
constinit const CResGFFLabel kLabelMultiClass{"MultiClass"};
constinit const CResGFFLabel kLabelType{"Type"};

} // namespace

void CScriptTalentData::CopyFrom(const CScriptTalentData* source)
{
    // On null the object keeps whatever it held, which is the defaults only if nothing was set
    // before.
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
    // Each read overwrites found and nothing tests it, so the fallback alone decides: without a
    // Type field the talent becomes type 0, which is kTypeSpell, and an absent CasterLevel gives 0
    // instead of 255.
    id = file.ReadInt32(gffStruct, kLabelID, found, 0);
    type = file.ReadInt32(gffStruct, kLabelType, found, 0);
    multiClass = file.ReadUInt8(gffStruct, kLabelMultiClass, found, 0);
    item = file.ReadUInt32(gffStruct, kLabelItem, found, 0);
    itemPropertyIndex = file.ReadInt32(gffStruct, kLabelItemPropertyIndex, found, 0);
    casterLevel = file.ReadUInt8(gffStruct, kLabelCasterLevel, found, 0);
    metaType = file.ReadUInt8(gffStruct, kLabelMetaType, found, 0);
}
