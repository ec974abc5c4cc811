// The statistics of a server creature: its classes, abilities, skills,
// feats and faction. Made with its creature and destroyed with it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CQVSCreature;

class CQVSCreatureStatistics {
public:
    explicit CQVSCreatureStatistics(CQVSCreature* creature) : m_creature(creature) {}

    CQVSCreature* GetCreature() const { return m_creature; }

    // 1 when the creature has the feat.
    std::int32_t HasFeat(std::uint16_t feat) const;
    void AddFeat(std::uint16_t feat);

    // -1 when the creature belongs to no faction.
    std::int32_t factionId = -1;
    // The run and walk speeds of the creature's movement row.
    float runRate = 0.0f;
    float walkRate = 0.0f;

    // What the effect bonus totals read of a creature: its racial type, its
    // alignment and the start positions of the effect types in its effect
    // list.
    static constexpr std::uint16_t kDefaultRace = 6;
    static constexpr int kEffectIndexEntries = 28;
    static constexpr std::int32_t kAlignmentNeutral = 1;
    static constexpr std::int32_t kAlignmentGood = 2;
    static constexpr std::int32_t kAlignmentEvil = 3;
    // Alignment groups: 3 at GoodEvil 40 or below, 1 below 60, else 2.
    std::int32_t GetAlignmentGroup() const
    {
        return GoodEvil <= 40 ? kAlignmentEvil : GoodEvil < 60 ? kAlignmentNeutral : kAlignmentGood;
    }
    // No weapon is held: 2.
    std::uint8_t GetCriticalMultiplier(std::int32_t) const { return 2; }
    // The entry of an indexed effect type; 0 for a type without one.
    static std::int32_t GetEffectIndexEntry(std::int32_t effectType)
    {
        for (std::int32_t entry = 1; entry < kEffectIndexEntries; ++entry) {
            if (kIndexedTypes[entry] == effectType) {
                return entry;
            }
        }
        return 0;
    }
    // The position where walks over an indexed type begin; 0 for others.
    std::uint16_t GetEffectListStart(std::int32_t effectType) const
    {
        const std::int32_t entry = GetEffectIndexEntry(effectType);
        return entry != 0 ? EffectIndex[static_cast<std::size_t>(entry)] : 0;
    }
    void SetEffectListStart(std::int32_t effectType, std::uint16_t position)
    {
        const std::int32_t entry = GetEffectIndexEntry(effectType);
        if (entry != 0) {
            EffectIndex[static_cast<std::size_t>(entry)] = position;
        }
    }
    std::uint16_t Race = kDefaultRace;
    // 0 evil to 100 good.
    std::int16_t GoodEvil = 0;
    std::array<std::uint16_t, kEffectIndexEntries> EffectIndex{};

    // What the effects keep in the statistics and ask of them.
    std::int32_t IsPC = 1;
    // Armour class from effects that apply against everything: dodge adds
    // up, the other kinds hold the best single value.
    std::int8_t ACArmorBonus = 0;
    std::int8_t ACArmorPenalty = 0;
    std::int8_t ACDeflectionBonus = 0;
    std::int8_t ACDeflectionPenalty = 0;
    std::int8_t ACShieldBonus = 0;
    std::int8_t ACShieldPenalty = 0;
    std::int8_t ACNaturalBonus = 0;
    std::int8_t ACNaturalPenalty = 0;
    std::int8_t ACDodgeBonus = 0;
    std::int8_t ACDodgePenalty = 0;
    std::uint8_t ForceResistanceBonus = 0;
    std::uint8_t ForceResistancePenalty = 0;

    // Whether an immunity effect (type 22) of the creature holds the kind
    // against the versus creature; without one only immunities against every
    // race and alignment count.
    bool IsImmuneTo(std::int32_t kind, const CQVSCreature* versus) const;
    // The bonus less the penalty (as a signed byte), at least 0.
    std::int32_t GetForceResistance() const;
    void SetForceResistanceBonus(std::uint8_t value);
    void SetForceResistancePenalty(std::uint8_t value);
    // Rebuilds the combat information summary from the current figures.
    void UpdateCombatInformation();

private:
    static constexpr std::int32_t kIndexedTypes[kEffectIndexEntries] = {
        -1, 15, 48, 10, 12, 2, 13, 23, 67, 63, 47, 33, 36, 70, 71, 75, 76, 73, 58, 65, 50, 61, 55, 26, 1, 22, 59, 29,
    };

    CQVSCreature* m_creature;
    std::vector<std::uint16_t> m_feats;
};
