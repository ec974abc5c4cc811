#include "server/combat/CQVSRoundAction.h"

#include "resources/CResGFF.h"

void CQVSRoundAction::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteInt32(gffStruct, actionTimer, "ActionTimer");
    file.WriteUInt16(gffStruct, animation, "Animation");
    file.WriteInt32(gffStruct, animationTime, "AnimationTime");
    file.WriteInt32(gffStruct, numAttacks, "NumAttacks");
    file.WriteUInt8(gffStruct, actionType, "ActionType");
    file.WriteUInt32(gffStruct, target, "Target");
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(retargettable), "Retargettable");
    file.WriteUInt32(gffStruct, inventorySlot, "InventorySlot");
    file.WriteUInt32(gffStruct, targetRepository, "TargetRepository");
}

void CQVSRoundAction::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    actionTimer = file.ReadInt32(gffStruct, "ActionTimer", found, 0);
    animation = file.ReadUInt16(gffStruct, "Animation", found, 0);
    animationTime = file.ReadInt32(gffStruct, "AnimationTime", found, 0);
    numAttacks = file.ReadInt32(gffStruct, "NumAttacks", found, 0);
    actionType = file.ReadUInt8(gffStruct, "ActionType", found, 0);
    target = file.ReadUInt32(gffStruct, "Target", found, 0);
    retargettable = file.ReadUInt8(gffStruct, "Retargettable", found, 0);
    inventorySlot = file.ReadUInt32(gffStruct, "InventorySlot", found, 0);
    targetRepository = file.ReadUInt32(gffStruct, "TargetRepository", found, 0);
}
