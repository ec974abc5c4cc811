/*
 * Writes the timing and target part of a scheduled round action to a GFF structure and reads it
 * back. Save and Load are mirror images: a field's label and integer width must agree in both, or
 * a saved value is not found again. The request arguments of the action take no part in either.
 */
#include "server/combat/CQVSRoundAction.h"

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelActionTimer{"ActionTimer"};
constinit const CResGFFLabel kLabelActionType{"ActionType"};
constinit const CResGFFLabel kLabelAnimation{"Animation"};
constinit const CResGFFLabel kLabelAnimationTime{"AnimationTime"};
constinit const CResGFFLabel kLabelInventorySlot{"InventorySlot"};
constinit const CResGFFLabel kLabelNumAttacks{"NumAttacks"};
constinit const CResGFFLabel kLabelRetargettable{"Retargettable"};
constinit const CResGFFLabel kLabelTarget{"Target"};
constinit const CResGFFLabel kLabelTargetRepository{"TargetRepository"};

} // namespace

// The order of the writes is free, because Load finds each field by its label.
void CQVSRoundAction::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteInt32(gffStruct, actionTimer, "ActionTimer");
    file.WriteUInt16(gffStruct, animation, "Animation");
    file.WriteInt32(gffStruct, animationTime, "AnimationTime");
    file.WriteInt32(gffStruct, numAttacks, "NumAttacks");
    file.WriteUInt8(gffStruct, actionType, "ActionType");
    file.WriteUInt32(gffStruct, target, "Target");
    // Held as 32 bits in memory but stored as one byte, so only values from 0 to 255 survive a
    // save.
    file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(retargettable), "Retargettable");
    file.WriteUInt32(gffStruct, inventorySlot, "InventorySlot");
    file.WriteUInt32(gffStruct, targetRepository, "TargetRepository");
}

void CQVSRoundAction::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    // Filled by each read but not examined. A missing field becomes 0, replacing even the declared
    // starting values, such as 1 for retargettable.
    bool found = false;
    actionTimer = file.ReadInt32(gffStruct, kLabelActionTimer, found, 0);
    animation = file.ReadUInt16(gffStruct, kLabelAnimation, found, 0);
    animationTime = file.ReadInt32(gffStruct, kLabelAnimationTime, found, 0);
    numAttacks = file.ReadInt32(gffStruct, kLabelNumAttacks, found, 0);
    actionType = file.ReadUInt8(gffStruct, kLabelActionType, found, 0);
    target = file.ReadUInt32(gffStruct, kLabelTarget, found, 0);
    retargettable = file.ReadUInt8(gffStruct, kLabelRetargettable, found, 0);
    inventorySlot = file.ReadUInt32(gffStruct, kLabelInventorySlot, found, 0);
    targetRepository = file.ReadUInt32(gffStruct, kLabelTargetRepository, found, 0);
}
