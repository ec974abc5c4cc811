// The record of one level a creature gained: the class of the level, the hit
// and force points and the ability it raised, the skill ranks and feats it
// added and the powers it learnt or gave up. The statistics keep one per
// level, in order; level-up applies a record and level drain takes one back,
// and creature files store them as "LvlStatList".
#pragma once

#include <cstdint>
#include <vector>

class CQVSLevelStats {
public:
    // The ability number that names no ability.
    static constexpr std::uint8_t kNoAbility = 6;

    // Ranks for every skill of the published rules, all 0.
    CQVSLevelStats();

    // The rank added to a skill; 0 for an id not below the skill count.
    std::int8_t GetSkillRank(std::uint32_t skillId) const;
    // Ignored for an id not below the skill count.
    void SetSkillRank(std::uint32_t skillId, std::int8_t rank);
    // Appends a feat unless the record has it.
    void AddFeat(std::uint16_t featId);

    // "KnownList0": powers learnt at this level.
    std::vector<std::uint32_t> knownSpellsAdded;
    // "KnownRemoveList0": powers given up at this level.
    std::vector<std::uint32_t> knownSpellsRemoved;
    // "FeatList".
    std::vector<std::uint16_t> feats;
    // "SkillList": ranks added, one per skill.
    std::vector<std::int8_t> skillRanks;
    // "SkillPoints": left unspent after this level.
    std::uint16_t skillPoints = 0;
    // "LvlStatAbility": 0 Strength to 5 Charisma, 6 none.
    std::uint8_t ability = kNoAbility;
    // "LvlStatHitDie": hit points gained.
    std::uint8_t hitDie = 0;
    // "LvlStatClass".
    std::uint8_t classId = 0;
    // "LvlStatForce": base force points gained.
    std::uint8_t forceDie = 0;
};
