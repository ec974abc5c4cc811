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

using Watch = CharacterSheetWatch;

// Compares the watched creature's live figures with a snapshot of those last stored and answers a
// bit mask of the groups that differ. ComputeSheetChanges looks only at the page being watched and
// leaves the stored figures alone, so a lasting difference is reported again until
// StoreSheetChanges copies the groups passed to it. The two share the watch's snapshot, which the
// first creates when needed, and the skill bits it notes there decide which ranks the second
// copies. Changing the watched creature swaps in a fresh snapshot.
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
    // Equal sizes and a one-way search make the order of the feats irrelevant: {9, 4} against a
    // sent {4, 9} is no change, while {4, 9, 12} already fails on size. A snapshot stored for
    // another creature never passes here, even when its feats agree.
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
    return Watch::kFeatsChanged;
}

std::uint32_t SkillChanges(CharacterSheetSnapshot& snapshot, const CQVSCreature& creature)
{
    // The bits are rebuilt on each pass, because StoreSheetChanges reads them later to pick the
    // ranks to copy. If the ranks of skills 0 and 3 differ, they become 1 | 8 = 9.
    snapshot.skillChangeBits = 0;
    const CQVRules* const rules = GetRules();
    // Each skill takes one bit, so the count is capped; without rules it is 0 and no skill is
    // reported.
    const std::uint32_t count = std::min<std::uint32_t>(rules != nullptr ? rules->GetSkillCount() : 0,
                                                        Watch::kMaxFlaggedSkills);
    for (std::uint32_t skill = 0; skill < count && skill < snapshot.skillRanks.size(); ++skill) {
        const std::int8_t rank = creature.GetStatistics().GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 0);
        // The kept ranks are low bytes too, so a rank of -1 is compared as 255 on both sides.
        if (LowByte(rank) != snapshot.skillRanks[skill]) {
            snapshot.skillChangeBits |= 1u << skill;
        }
    }
    return snapshot.skillChangeBits != 0 ? Watch::kSkillsChanged : 0;
}

std::uint32_t MainPageChanges(const CharacterSheetSnapshot& snapshot, CQVSCreature& creature, bool otherControlled)
{
    const CharacterSheetFigures now = CharacterSheetFigures::Of(creature, otherControlled);
    const CharacterSheetFigures& sent = snapshot.figures;
    std::uint32_t mask = 0;
    if (now.effectiveAbilities != sent.effectiveAbilities || now.baseAbilities != sent.baseAbilities ||
        now.dexterityArmourCut != sent.dexterityArmourCut || now.abilityEffectBonuses != sent.abilityEffectBonuses) {
        mask |= Watch::kAbilitiesChanged;
    }
    if (now.fortitude != sent.fortitude) {
        mask |= Watch::kFortitudeChanged;
    }
    if (now.will != sent.will) {
        mask |= Watch::kWillChanged;
    }
    if (now.reflex != sent.reflex) {
        mask |= Watch::kReflexChanged;
    }
    if (now.experience != sent.experience) {
        mask |= Watch::kExperienceChanged;
    }
    if (now.baseAttackBonus != sent.baseAttackBonus || now.secondAttackFlag != sent.secondAttackFlag) {
        mask |= Watch::kAttackBonusChanged;
    }
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    // Combat info is compared only when both sides hold one; if either is missing, the group is
    // not reported.
    if (statistics.CombatInfo && snapshot.combatInfo && statistics.CombatInfo->Differs(*snapshot.combatInfo) != 0) {
        mask |= Watch::kCombatInfoChanged;
    }
    // The armour class was filled in above only when otherControlled is set; without this test an
    // unfilled value would be compared.
    if (otherControlled && now.armourClass != sent.armourClass) {
        mask |= Watch::kArmourClassChanged;
    }
    return mask;
}

CQVSCreature* FindWatchedCreature(const CharacterSheetWatch& watch)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindCreature(watch.watchedCreature) : nullptr;
}

} // namespace

// MainPageChanges and StoreSheetChanges both take their figures from here, so a value is narrowed
// the same way for comparing and for storing. Narrowing it in only one of them could make an
// unchanged figure look changed on every call.
CharacterSheetFigures CharacterSheetFigures::Of(CQVSCreature& creature, bool armourClass)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    CharacterSheetFigures figures;
    figures.effectiveAbilities = {statistics.GetStrength(),     statistics.GetDexterity(),
                                  statistics.GetConstitution(), statistics.GetIntelligence(),
                                  statistics.GetWisdom(),       statistics.GetCharisma()};
    figures.baseAbilities = {statistics.Str, statistics.Dex, statistics.Con,
                             statistics.Int, statistics.Wis, statistics.Cha};
    for (std::size_t ability = 0; ability < kAbilities; ++ability) {
        figures.abilityEffectBonuses[ability] =
            LowByte(creature.SumEffectBonuses(CQVSCreature::kBonusAbility, nullptr, nullptr, 0, 0, 0, 0, 0,
                                              static_cast<std::uint8_t>(ability), 0));
    }
    // The difference between the two calls is kept, not either modifier: 2 from the call with 1
    // and 5 from the call with 0 give -3.
    figures.dexterityArmourCut =
        static_cast<std::int8_t>(statistics.GetDexterityModifier(1) - statistics.GetDexterityModifier(0));
    figures.fortitude = LowByte(statistics.GetFortitudeSave(0));
    figures.will = LowByte(statistics.GetWillSave(0));
    figures.reflex = LowByte(statistics.GetReflexSave(0));
    figures.experience = static_cast<std::int32_t>(statistics.Experience);
    figures.secondAttackFlag = statistics.GetAltAttackFlag();
    figures.baseAttackBonus = LowByte(statistics.GetBaseAttackBonus());
    if (armourClass) {
        figures.armourClass = static_cast<std::uint16_t>(creature.ComputeArmorClass());
    }
    return figures;
}

CQVSObject* CQVSPlayer::GetControlledObject(const CQVSPlayer& player)
{
    // The test below relies on the order of the type numbers: a type below kObjectTypeCreature
    // gives null, just as an object that is not found does.
    CQVSObject* const object = FindServerObject(player.GetControlledObject());
    // The module and areas are never controlled.
    return object != nullptr && object->GetObjectType() >= kObjectTypeCreature ? object : nullptr;
}

void CQVSPlayer::SetSheetWatchTarget(CharacterSheetWatch& watch, ObjectId creature)
{
    // Setting the same target again keeps the snapshot, and with it what counts as sent. For a new
    // target the old one must go, or the previous creature's figures would be taken as already
    // sent for this one.
    if (creature != watch.watchedCreature && watch.snapshot) {
        watch.snapshot = std::make_unique<CharacterSheetSnapshot>();
    }
    watch.watchedCreature = creature;
}

std::uint32_t CQVSPlayer::ComputeSheetChanges(CharacterSheetWatch& watch, const CQVSPlayer& player)
{
    CQVSCreature* const creature = FindWatchedCreature(watch);
    if (creature == nullptr) {
        return 0;
    }
    if (!watch.snapshot) {
        watch.snapshot = std::make_unique<CharacterSheetSnapshot>();
    }
    const CQVSObject* const controlled = GetControlledObject(player);
    // This is also false when the player controls nothing; the main page then leaves out armour
    // class.
    const bool otherControlled = controlled != nullptr && controlled->GetId() != creature->GetId();
    // One page is examined per call, so changes that belong to the other pages stay unreported
    // until the watch shows them.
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

void CQVSPlayer::StoreSheetChanges(CharacterSheetWatch& watch, std::uint32_t groups)
{
    CQVSCreature* const creature = FindWatchedCreature(watch);
    // The creature is looked up anew and may be gone by now; without a snapshot there is nothing
    // to store into.
    if (creature == nullptr || !watch.snapshot) {
        return;
    }
    CharacterSheetSnapshot& snapshot = *watch.snapshot;
    // The id is noted whatever the groups are, because FeatChanges checks it before it compares
    // the kept feat lists.
    snapshot.creature = creature->GetId();
    // Armour class is computed only when its bit is in the groups, the same bit that guards its
    // copy below.
    const CharacterSheetFigures now =
        CharacterSheetFigures::Of(*creature, (groups & Watch::kArmourClassChanged) != 0);
    CharacterSheetFigures& sent = snapshot.figures;
    if ((groups & Watch::kAbilitiesChanged) != 0) {
        // These four figures are compared under one bit, so they are copied together; leaving one
        // out would let it raise the abilities bit again on later calls.
        sent.effectiveAbilities = now.effectiveAbilities;
        sent.baseAbilities = now.baseAbilities;
        sent.abilityEffectBonuses = now.abilityEffectBonuses;
        sent.dexterityArmourCut = now.dexterityArmourCut;
    }
    if ((groups & Watch::kFortitudeChanged) != 0) {
        sent.fortitude = now.fortitude;
    }
    if ((groups & Watch::kWillChanged) != 0) {
        sent.will = now.will;
    }
    if ((groups & Watch::kReflexChanged) != 0) {
        sent.reflex = now.reflex;
    }
    if ((groups & Watch::kExperienceChanged) != 0) {
        sent.experience = now.experience;
    }
    if ((groups & Watch::kAttackBonusChanged) != 0) {
        sent.baseAttackBonus = now.baseAttackBonus;
        sent.secondAttackFlag = now.secondAttackFlag;
    }
    if ((groups & Watch::kArmourClassChanged) != 0) {
        sent.armourClass = now.armourClass;
    }
    const CQVSCreatureStatistics& statistics = creature->GetStatistics();
    if ((groups & Watch::kCombatInfoChanged) != 0 && statistics.CombatInfo) {
        *snapshot.combatInfo = *statistics.CombatInfo;
    }
    if ((groups & Watch::kSkillsChanged) != 0) {
        for (std::uint32_t skill = 0; skill < Watch::kMaxFlaggedSkills && skill < snapshot.skillRanks.size();
             ++skill) {
            // Only ranks flagged by the last SkillChanges are copied: with bits 9, binary 1001,
            // the loop touches skills 0 and 3 and leaves the others as they were.
            if ((snapshot.skillChangeBits & (1u << skill)) != 0) {
                snapshot.skillRanks[skill] =
                    LowByte(statistics.GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 0));
            }
        }
    }
    if ((groups & Watch::kFeatsChanged) != 0) {
        // Both lists are replaced because FeatChanges compares both; together with the id stored
        // above, the next check finds no change while the creature's feats stay the same.
        snapshot.featList = statistics.FeatList;
        snapshot.secondFeatList = statistics.BonusFeatList;
    }
}
