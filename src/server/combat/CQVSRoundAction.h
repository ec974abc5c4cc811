// An action a creature has scheduled inside its combat round (an attack, a
// pause, equipping, a spell, a talent, a special attack, a move): when in
// the round it is due, what it plays, and the arguments of the request that
// scheduled it, handed back unchanged when it is performed.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

struct CQVSRoundAction {
    // Kinds of ActionType.
    enum Type : std::uint8_t {
        kAttack = 1,
        kPause = 3,
        kEquip = 6,
        kUnequip = 7,
        kCastSpell = 9,
        kUseTalent = 10,
        kSpecialAttack = 11,
        kMove = 12,
    };

    // Only the nine timing and target fields are saved.
    void Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Reads the nine saved fields, each defaulting to 0.
    void Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    std::int32_t actionTimer = 0;
    std::uint16_t animation = 0;
    std::int32_t animationTime = 0;
    std::int32_t numAttacks = 0;
    std::uint8_t actionType = 0;
    ObjectId target = kInvalidObjectId;
    std::int32_t retargettable = 1;
    std::uint32_t inventorySlot = 0;
    ObjectId targetRepository = kInvalidObjectId;
    std::int32_t spellArguments[5] = {};
    float targetPoint[3] = {};
    ObjectId targetObject = kInvalidObjectId;
    std::int32_t castArgument = 0;
    std::int32_t castArgumentPair = 0;
    std::uint8_t castArgumentByte = 0;
    std::int32_t requestArgument = 0;
    std::int32_t specialAttack = 0;
    std::int32_t castArgumentLast = 0;
    ObjectId item = kInvalidObjectId;
    std::int32_t talentIndex = 0;
    std::int32_t talentArgument = 0;
    std::int32_t reserved = 0;
    std::int32_t scriptedAttack = 0;
    // The forced outcome and damage of a scripted attack.
    std::int32_t scriptedParameters[3] = {0, 4, 0};
    std::int32_t requestFlag = 0;
};
