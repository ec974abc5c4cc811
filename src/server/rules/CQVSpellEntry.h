// A power: one row of the "SPELLS" table, by spell id. Creature statistics
// (known powers and their force point cost), the client's statistics,
// level-up and power lists, the cast-spell action (timings, animations,
// visuals, projectile) and script commands read it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CResName.h"

class C2DA;

class CQVSpellEntry {
public:
    static constexpr int kListNumbers = 5;
    static constexpr std::uint8_t kNoLevel = 255;

    // Reads the row's cells into the entry.
    void Load(const C2DA& table, int row);

    // Keep the normalised text and read its numbers: up to five, separated
    // by "_" or ":", -1 where there are fewer.
    void SetPrerequisites(const CExoText& text);
    void SetMasterSpells(const CExoText& text);

    // The spell level for a class id: 255 for ids 0-2, the three power
    // classes' columns for 3-5, "Inate" above (a negative id counts as
    // above, compared unsigned).
    std::uint8_t GetLevelForClass(std::uint32_t classId) const;
    CExoText GetNameText() const;
    // The i-th talent code (kind x 1000 + 10 x group + priority); -1 past
    // the last.
    std::int32_t GetTalentCode(std::uint32_t index) const;
    std::uint8_t GetTalentCodeCount() const
    {
        return static_cast<std::uint8_t>(m_talentCodes.size());
    }
    // ForcePoints, and with the adjust flag scaled by the rules'
    // "ForceAdjust" row for the caster's GoodEvil (0-100) in the column of
    // the power's side; truncated toward zero.
    std::int32_t GetForcePointCost(std::uint32_t goodEvil, bool adjust) const;

    // The numbers of a normalised list text.
    static std::array<std::int32_t, kListNumbers> ParseList(const CExoText& text);
    // Puts "_" in front of and after the text where neither "_" nor ":"
    // stands; an empty text becomes "_".
    static CExoText NormaliseList(const CExoText& text);

    CExoText Label;
    std::uint32_t Name = 0;
    std::uint32_t SpellDesc = 0;
    CResName IconResRef;
    CExoText Range;
    std::uint16_t TargetType = 0;
    CExoText ImpactScript = "default";
    std::uint8_t Warden = kNoLevel;
    std::uint8_t Envoy = kNoLevel;
    std::uint8_t Watcher = kNoLevel;
    std::uint8_t Inate = kNoLevel;
    std::uint32_t ConjTime = 3000;
    std::uint16_t ConjAnimation = 0;
    CResName ConjHeadVisual;
    CResName ConjHandVisual;
    CResName ConjGrndVisual;
    CResName ConjSoundMale = "amb_e08b";
    CResName ConjSoundFemale = "amb_e09a";
    CResName ConjSoundVFX;
    std::uint16_t CastAnimation = 0;
    std::uint32_t CastTime = 0;
    CResName CastHeadVisual;
    CResName CastHandVisual;
    CResName CastGrndVisual;
    CResName CastSound;
    std::uint32_t CatchTime = 0;
    // The animation code the catch shows by: 0 plays the catch animation.
    std::uint16_t CatchAnimation = 0;
    std::uint32_t Proj = 0;
    CResName ProjModel = "sp_sumfire";
    std::uint32_t ProjType = 1;
    std::uint8_t ProjSpwnPoint = 0;
    CResName ProjSound = "amb_e14";
    std::uint8_t ProjOrientation = 0;
    std::uint32_t Category = 0;
    std::uint32_t MaxCR = 0;
    std::int32_t Counter2 = -1;
    std::uint8_t UserType = 0;
    std::uint32_t AltMessage = 0;
    std::uint32_t HostileSetting = 0;
    std::uint16_t FeatID = 0;
    std::uint8_t ForcePoints = 0;
    // 'E' an evil power, 'G' a good power, anything else neutral.
    char GoodEvil = 0;
    CExoText Prerequisites;
    CExoText MasterSpell;
    std::array<std::int32_t, kListNumbers> prerequisiteSpells{-1, -1, -1, -1, -1};
    std::array<std::int32_t, kListNumbers> masterSpells{-1, -1, -1, -1, -1};
    std::uint32_t Exclusion = 0;
    std::uint32_t ForbidItemMask = 0;
    std::uint32_t RequireItemMask = 0;
    std::uint8_t ItemTargeting = 0;

private:
    void LoadTalentCodes(const C2DA& table, int row);
    void LoadProjectile(const C2DA& table, int row);

    std::vector<std::int32_t> m_talentCodes;
};
