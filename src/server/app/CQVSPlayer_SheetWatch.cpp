// The player's watch of a character sheet and of the inventory panel: which
// groups of the watched creature's figures changed since they were last
// sent, and the player's look-up of the object it controls.
#include <algorithm>
#include <array>

#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSObject.h"

namespace {

// The groups of ComputeSheetChanges.
constexpr std::uint32_t kAbilitiesChanged = 1;
constexpr std::uint32_t kFortitudeChanged = 2;
constexpr std::uint32_t kWillChanged = 4;
constexpr std::uint32_t kReflexChanged = 8;
constexpr std::uint32_t kExperienceChanged = 16;
constexpr std::uint32_t kAttackBonusChanged = 32;
constexpr std::uint32_t kCombatInfoChanged = 64;
constexpr std::uint32_t kSkillsChanged = 128;
constexpr std::uint32_t kFeatsChanged = 512;
constexpr std::uint32_t kArmourClassChanged = 0x400;
// The skill change bits are one 32-bit word.
constexpr std::uint32_t kMaxFlaggedSkills = 32;

std::uint8_t LowByte(std::int32_t value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Every feat of the list occurs somewhere in the sent one.
bool AllSent(const std::vector<std::uint16_t>& feats, const std::vector<std::uint16_t>& sent)
{
    return std::all_of(feats.begin(), feats.end(), [&sent](std::uint16_t feat) {
        return std::find(sent.begin(), sent.end(), feat) != sent.end();
    });
}

std::uint32_t FeatChanges(const CharacterSheetSnapshot& snapshot, const CQVSCreature& creature,
                          const CQVSObject* controlled)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    if (snapshot.creature == creature.GetId() && statistics.FeatList.size() == snapshot.featList.size() &&
        statistics.BonusFeatList.size() == snapshot.secondFeatList.size() &&
        AllSent(statistics.FeatList, snapshot.featList) &&
        (statistics.BonusFeatList.empty() || AllSent(statistics.BonusFeatList, snapshot.secondFeatList))) {
        return 0;
    }
    // The feats are sent only to a player watching another creature than
    // its own.
    if (controlled == nullptr || controlled->GetId() == creature.GetId()) {
        return 0;
    }
    return kFeatsChanged;
}

std::uint32_t SkillChanges(CharacterSheetSnapshot& snapshot, const CQVSCreature& creature)
{
    snapshot.skillChangeBits = 0;
    const CQVRules* const rules = GetRules();
    const std::uint32_t count = std::min<std::uint32_t>(rules != nullptr ? rules->GetSkillCount() : 0,
                                                        kMaxFlaggedSkills);
    for (std::uint32_t skill = 0; skill < count && skill < snapshot.skillRanks.size(); ++skill) {
        const std::int8_t rank = creature.GetStatistics().GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 0);
        if (LowByte(rank) != snapshot.skillRanks[skill]) {
            snapshot.skillChangeBits |= 1u << skill;
        }
    }
    return snapshot.skillChangeBits != 0 ? kSkillsChanged : 0;
}

std::uint32_t MainPageChanges(const CharacterSheetSnapshot& snapshot, CQVSCreature& creature, bool otherControlled)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    const std::array<std::uint8_t, CharacterSheetSnapshot::kAbilities> effective{
        statistics.GetStrength(),     statistics.GetDexterity(), statistics.GetConstitution(),
        statistics.GetIntelligence(), statistics.GetWisdom(),    statistics.GetCharisma()};
    const std::array<std::uint8_t, CharacterSheetSnapshot::kAbilities> base{
        statistics.Str, statistics.Dex, statistics.Con, statistics.Int, statistics.Wis, statistics.Cha};
    std::array<std::uint8_t, CharacterSheetSnapshot::kAbilities> effects{};
    for (std::size_t ability = 0; ability < effects.size(); ++ability) {
        effects[ability] = LowByte(creature.SumEffectBonuses(CQVSCreature::kBonusAbility, nullptr, nullptr, 0, 0, 0,
                                                             0, 0, static_cast<std::uint8_t>(ability), 0));
    }
    const auto cut =
        static_cast<std::int8_t>(statistics.GetDexterityModifier(1) - statistics.GetDexterityModifier(0));

    std::uint32_t mask = 0;
    if (effective != snapshot.effectiveAbilities || base != snapshot.baseAbilities ||
        cut != snapshot.dexterityArmourCut || effects != snapshot.abilityEffectBonuses) {
        mask |= kAbilitiesChanged;
    }
    if (LowByte(statistics.GetFortitudeSave(0)) != snapshot.fortitude) {
        mask |= kFortitudeChanged;
    }
    if (LowByte(statistics.GetWillSave(0)) != snapshot.will) {
        mask |= kWillChanged;
    }
    if (LowByte(statistics.GetReflexSave(0)) != snapshot.reflex) {
        mask |= kReflexChanged;
    }
    if (static_cast<std::int32_t>(statistics.Experience) != snapshot.experience) {
        mask |= kExperienceChanged;
    }
    if (LowByte(statistics.GetBaseAttackBonus()) != snapshot.baseAttackBonus ||
        statistics.GetAltAttackFlag() != snapshot.secondAttackFlag) {
        mask |= kAttackBonusChanged;
    }
    if (statistics.CombatInfo && snapshot.combatInfo && statistics.CombatInfo->Differs(*snapshot.combatInfo) != 0) {
        mask |= kCombatInfoChanged;
    }
    if (otherControlled && static_cast<std::uint16_t>(creature.ComputeArmorClass()) != snapshot.armourClass) {
        mask |= kArmourClassChanged;
    }
    return mask;
}

} // namespace

CQVSObject* CQVSPlayer::GetControlledObject(const CQVSPlayer& player)
{
    CQVSObject* const object = FindServerObject(player.GetControlledObject());
    // The module and areas are never controlled.
    return object != nullptr && object->GetObjectType() >= kObjectTypeCreature ? object : nullptr;
}

void CQVSPlayer::SetSheetWatchTarget(CharacterSheetWatch& watch, ObjectId creature)
{
    if (creature != watch.watchedCreature && watch.snapshot) {
        watch.snapshot = std::make_unique<CharacterSheetSnapshot>();
    }
    watch.watchedCreature = creature;
}

std::uint32_t CQVSPlayer::ComputeSheetChanges(CharacterSheetWatch& watch, const CQVSPlayer& player)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const creature = server != nullptr ? server->FindCreature(watch.watchedCreature) : nullptr;
    if (creature == nullptr) {
        return 0;
    }
    if (!watch.snapshot) {
        watch.snapshot = std::make_unique<CharacterSheetSnapshot>();
    }
    const CQVSObject* const controlled = GetControlledObject(player);
    const bool otherControlled = controlled != nullptr && controlled->GetId() != creature->GetId();
    switch (watch.page) {
    case CharacterSheetWatch::kFeatsPage:
        return FeatChanges(*watch.snapshot, *creature, controlled);
    case CharacterSheetWatch::kSkillsPage:
        return SkillChanges(*watch.snapshot, *creature);
    case CharacterSheetWatch::kMainPage:
        return MainPageChanges(*watch.snapshot, *creature, otherControlled);
    default:
        return 0;
    }
}

void CQVSPlayer::SetInventoryPanelOpen(InventoryPanelWatch& watch, std::int32_t open)
{
    if (open == 0 && watch.open != 0) {
        watch.Reset();
    }
    watch.open = open;
}
