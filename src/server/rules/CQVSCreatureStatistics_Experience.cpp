// Experience and levels: experience only grows, a level-up needs the
// experience table's entry of the current level, level records apply their
// class level, hit and force dice, ability, skill ranks, feats and powers,
// and records kept beyond the level replay as soon as the experience allows
// them. Creatures nobody levels up by hand level up in their last class.
#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CScriptEventData.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVClass.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRace.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSLevelStats.h"
#include "server/rules/CQVSkillEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVInventory.h"

namespace {

// The server options' "MaxLevel" of "JoiningRestrictions", at its default.
constexpr std::int32_t kMaxLevel = 20;
// The player is told a level-up has become possible.
constexpr std::int32_t kFeedbackCanLevelUp = 11;
// Every fourth class level raises the class's primary ability.
constexpr std::int32_t kAbilityLevelStep = 4;
// The share of an award lost for each lagging class in AddExperience.
constexpr double kMulticlassPenalty = 0.2;
// The script event a player character's level-up signals to the module.
constexpr std::uint16_t kScriptEventPlayerLevelUp = 37;
// The floating feedback that shows a level over a creature.
constexpr std::int32_t kFloatingLevel = 4;
// The racial type that also needs "TinnikCanUse" for its skills.
constexpr std::uint16_t kTinnikRace = 5;
// Above this GoodEvil a class recommends its good-side powers.
constexpr std::int16_t kGoodSideAbove = 40;

} // namespace

// The table is indexed by the level held now, so the entry at index 4 is what a creature of level
// 4 must reach for level 5. Without rules the result is 0.
std::uint32_t CQVSCreatureStatistics::GetExperienceForNextLevel() const
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetExperienceForLevel(GetTotalLevel(0)) : 0;
}

// Finds the first table entry above the current experience, whatever level the creature has taken.
// With level-ups still waiting it therefore lies beyond GetExperienceForNextLevel, which may
// already be met. Past the last entry, or without rules, it returns 0.
std::uint32_t CQVSCreatureStatistics::GetNextLevelThreshold() const
{
    const CQVRules* const rules = GetRules();
    for (int level = 0; rules != nullptr && level < CQVRules::kExperienceLevels; ++level) {
        if (rules->GetExperienceForLevel(level) > Experience) {
            return rules->GetExperienceForLevel(level);
        }
    }
    return 0;
}

// Shared gate for LevelUp, AutoLevelUp and the replay in SetExperience. Reaching the table entry
// exactly is enough. Statistics without a creature skip the dead and downed checks, which need
// one.
bool CQVSCreatureStatistics::CanLevelUp() const
{
    if (GetTotalLevel(0) >= kMaxLevel || Experience < GetExperienceForNextLevel()) {
        return false;
    }
    return Creature == nullptr || (Creature->IsDead() == 0 && CQVSCreature::IsDownedPartyMember(Creature) == 0);
}

void CQVSCreatureStatistics::SetExperience(std::uint32_t value, std::int32_t apply)
{
    const std::uint32_t before = Experience;
    // A smaller value is ignored rather than clamped. An equal one passes here but ends at the
    // next test, so it triggers neither replay nor message.
    if (value < before) {
        return;
    }
    Experience = value;
    if (apply == 0 || value == before) {
        return;
    }
    // Records kept from an earlier save replay as the experience allows.
    while (CanLevelUp() && GetTotalLevel(0) < LevelStats.size()) {
        // A record no slot can take ends the replay.
        const std::size_t level = GetTotalLevel(0);
        // LevelStats[n] is the record that leads from total level n to n + 1, so the current level
        // is the index of the next one. ApplyLevelUp is called directly because the record is
        // already in the list; LevelUp would append it again. The level comparison guarantees that
        // the loop ends even if an application leaves the total unchanged.
        if (!ApplyLevelUp(*LevelStats[level]) || GetTotalLevel(0) <= level) {
            break;
        }
    }
    // The message appears only when this change crosses the threshold. If the next level needs
    // 1000, going from 900 to 1100 reports it and going on to 1200 does not. The threshold is read
    // after the replay, so it belongs to the level reached by then.
    if (Creature != nullptr && FindPlayerControlling(Creature->GetId()) != nullptr && CanLevelUp() && before < GetExperienceForNextLevel()) {
        Creature->NotifyFeedback(kFeedbackCanLevelUp, nullptr);
    }
}

void CQVSCreatureStatistics::AddExperience(std::uint32_t amount)
{
    if (ClassCount > 1) {
        // Classes outside the favoured one that lag two levels behind the
        // highest of them each take a fifth off.
        const CQVRules* const rules = GetRules();
        const CQVRace* const race = rules != nullptr && Race < rules->GetRacialTypeCount() ? rules->GetRace(Race) : nullptr;
        std::uint8_t favoured = race != nullptr ? race->favoredClass : CQVRace::kAnyClass;
        // A race that favours no particular class, or a race that cannot be looked up, favours the
        // class with more levels; on a tie the first slot wins.
        if (favoured == CQVRace::kAnyClass) {
            favoured = GetClassLevel(1, 0) > GetClassLevel(0, 0) ? GetClassId(1) : GetClassId(0);
        }
        std::int32_t highest = 0;
        for (std::int32_t slot = 0; slot < ClassCount; ++slot) {
            if (GetClassId(slot) != favoured) {
                highest = std::max<std::int32_t>(highest, GetClassLevel(slot, 0));
            }
        }
        std::int32_t lagging = 0;
        for (std::int32_t slot = 0; slot < ClassCount; ++slot) {
            // With levels 5 and 3, both outside the favoured class, 3 + 2 <= 5 counts one lagging
            // class and an award of 1000 becomes 800. Levels 5 and 4 cost nothing. The highest
            // class can never lag behind itself.
            if (GetClassId(slot) != favoured && GetClassLevel(slot, 0) + 2 <= highest) {
                ++lagging;
            }
        }
        amount = static_cast<std::uint32_t>(std::trunc(amount * (1.0 - kMulticlassPenalty * lagging)));
    }
    // Summed in 64 bits and capped at the 32-bit maximum. A wrapped sum would be smaller than the
    // current experience, and SetExperience would silently drop the award.
    const std::uint64_t total = static_cast<std::uint64_t>(Experience) + amount;
    SetExperience(static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX)), 1);
}

// Applies a record to the statistics without storing it, which lets LevelUp and the replay in
// SetExperience share it. It returns false before anything has been changed, so a refused record
// leaves no partial level behind.
bool CQVSCreatureStatistics::ApplyLevelUp(CQVSLevelStats& record)
{
    // Taken before the class level, force base and abilities change, so the gain in maximum force
    // can be worked out at the end.
    const std::int32_t forceBefore = Creature != nullptr ? Creature->ComputeMaxForcePoints() : 0;

    // The level joins the class's slot, or the class takes the next slot.
    std::int32_t levelSlot = -1;
    for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots; ++slot) {
        if (Classes[static_cast<std::size_t>(slot)].ClassId == record.classId) {
            levelSlot = slot;
        }
    }
    if (levelSlot < 0 && ClassCount >= kClassSlots) {
        // Both slots hold other classes: there is no place for a third.
        return false;
    }
    for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots; ++slot) {
        if (Classes[static_cast<std::size_t>(slot)].ClassId == record.classId) {
            ++Classes[static_cast<std::size_t>(slot)].ClassLevel;
        }
    }
    if (levelSlot < 0) {
        // The old count is the index of the new slot, and the increment makes that slot count as
        // used. The test above has made sure it lies within Classes.
        levelSlot = ClassCount++;
        Classes[static_cast<std::size_t>(levelSlot)].ClassId = record.classId;
        Classes[static_cast<std::size_t>(levelSlot)].ClassLevel = 1;
    }

    if (Creature != nullptr) {
        Creature->maxHitPoints = static_cast<std::int16_t>(Creature->maxHitPoints + record.hitDie);
    }
    ForcePointsBase = static_cast<std::int16_t>(ForcePointsBase + record.forceDie);
    // An ability index out of range changes nothing, so a record can carry a level without an
    // ability increase.
    ChangeBaseAbility(record.ability, 1);
    for (std::size_t skill = 0; skill < SkillRanks.size(); ++skill) {
        const std::int8_t added = record.GetSkillRank(static_cast<std::uint32_t>(skill));
        if (added != 0) {
            // A rank of -128 is treated as -127 before the record's ranks are added;
            // ChooseSkillRanks uses the same lower bound.
            const std::int32_t base = std::max<std::int32_t>(SkillRanks[skill], -127);
            SkillRanks[skill] = static_cast<std::int8_t>(base + added);
        }
    }
    // Replaces the old points instead of adding to them. AutoLevelUp has already put the unspent
    // points into the sum it distributes, so adding here would count them twice.
    SkillPoints = record.skillPoints;
    for (const std::uint16_t feat : record.feats) {
        AddFeat(feat);
    }
    CQVSClassSlot& slot = Classes[static_cast<std::size_t>(levelSlot)];
    // Removals come before additions, so a power that stands in both lists ends up known.
    for (const std::uint32_t spell : record.knownSpellsRemoved) {
        if (SpellTableHas(spell)) {
            slot.RemoveKnownSpell(spell);
        }
    }
    for (const std::uint32_t spell : record.knownSpellsAdded) {
        AddKnownSpell(levelSlot, spell);
    }
    if (Creature != nullptr) {
        // A level-up heals fully.
        Creature->SetHitPointsLeft(Creature->GetHitPointsMax(1));
        // Current force rises by the gain in the maximum, so force already spent stays spent: with
        // the maximum going from 40 to 46, a current value of 10 becomes 16. This has to follow
        // the class, ability, feat and power changes above.
        CurrentForce = static_cast<std::int16_t>(CurrentForce + Creature->ComputeMaxForcePoints() - forceBefore);
    }
    return true;
}

void CQVSCreatureStatistics::RemoveLevel(CQVSLevelStats* record)
{
    // The record is found by address, not by content, so it must be the very object LevelStats
    // owns. Null or a foreign pointer changes nothing.
    const auto held = std::find_if(LevelStats.begin(), LevelStats.end(),
                                   [record](const auto& kept) { return kept.get() == record; });
    if (record == nullptr || held == LevelStats.end()) {
        return;
    }
    // Read before the level, hit die and ability are taken away; the last step compares it with
    // the new maximum.
    const std::int32_t maximumBefore = Creature != nullptr ? Creature->GetHitPointsMax(1) : 0;

    std::int32_t levelSlot = -1;
    for (std::int32_t slot = 0; slot < ClassCount && slot < kClassSlots; ++slot) {
        if (Classes[static_cast<std::size_t>(slot)].ClassId == record->classId) {
            levelSlot = slot;
            break;
        }
    }
    if (levelSlot >= 0) {
        // A slot at level 0 keeps its class and its level.
        std::uint8_t& level = Classes[static_cast<std::size_t>(levelSlot)].ClassLevel;
        // Stops at 0, since the unsigned level would otherwise wrap to 255. The slot stays in use
        // even when its last level is gone.
        level = level > 0 ? static_cast<std::uint8_t>(level - 1) : 0;
    }
    if (Creature != nullptr) {
        Creature->maxHitPoints = static_cast<std::int16_t>(Creature->maxHitPoints - record->hitDie);
    }
    ChangeBaseAbility(record->ability, -1);
    for (std::size_t skill = 0; skill < SkillRanks.size(); ++skill) {
        const std::int8_t added = record->GetSkillRank(static_cast<std::uint32_t>(skill));
        if (added != 0) {
            SkillRanks[skill] = static_cast<std::int8_t>(SkillRanks[skill] - added);
        }
    }
    // Unspent points are dropped, not restored to what they were before the level.
    SkillPoints = 0;
    for (const std::uint16_t feat : record->feats) {
        RemoveFeat(feat);
    }
    if (levelSlot >= 0) {
        CQVSClassSlot& slot = Classes[static_cast<std::size_t>(levelSlot)];
        // Reverses the swap ApplyLevelUp made: powers learned with the level go first, then those
        // it replaced come back.
        for (const std::uint32_t spell : record->knownSpellsAdded) {
            if (SpellTableHas(spell)) {
                slot.RemoveKnownSpell(spell);
            }
        }
        for (const std::uint32_t spell : record->knownSpellsRemoved) {
            AddKnownSpell(levelSlot, spell);
        }
    }
    // Destroys the record, so the parameter dangles from here on. Everything needed from it has to
    // be read above this point.
    LevelStats.erase(held);
    if (Creature == nullptr) {
        return;
    }
    // What the creature can no longer wear comes off.
    for (std::int32_t index = 0; index < CQVInventory::kSlotCount; ++index) {
        std::uint32_t slot = 1u << index;
        CQVSItem* const item = Creature->GetInventory().GetEquippedItem(slot);
        if (item != nullptr && Creature->CanEquipItem(item, slot, 0, 0, 0) == 0) {
            Creature->UnequipItem(item);
        }
    }
    // The damage taken stays what it was.
    Creature->SetHitPointsLeft(Creature->GetHitPointsLeft(1) + Creature->GetHitPointsMax(1) - maximumBefore);
}

void CQVSCreatureStatistics::AddClass(std::uint8_t classId, std::uint8_t level)
{
    // When the slots are full the count stays and the last class is overwritten, unlike
    // ApplyLevelUp, which refuses a further class.
    if (ClassCount < kClassSlots) {
        ++ClassCount;
    }
    CQVSClassSlot& slot = Classes[static_cast<std::size_t>(ClassCount - 1)];
    slot.ClassId = classId;
    slot.ClassLevel = level;
    if (Creature != nullptr) {
        Creature->UpdateAlignmentBonusEffect();
    }
}

void CQVSCreatureStatistics::SetLostLevels(std::int32_t slot, std::uint8_t count)
{
    // An unused or invalid slot is ignored, and the check must come before the array access.
    if (UsedSlot(slot) != nullptr) {
        Classes[static_cast<std::size_t>(slot)].LostLevels = count;
    }
}

void CQVSCreatureStatistics::SetBaseAbility(std::uint8_t ability, std::uint8_t value)
{
    // The order of the pointers must match the ability constants, because the index picks the
    // score directly. The range check precedes the first use of the array.
    std::uint8_t* const scores[] = {&Str, &Dex, &Con, &Int, &Wis, &Cha};
    if (ability >= kAbilityCount) {
        return;
    }
    *scores[ability] = value;
    // The modifier must be refreshed before the powers per day are recomputed, since only these
    // three abilities lead to that recomputation and it should see the new score.
    RefreshAbilityModifier(ability);
    if (ability == kIntelligence || ability == kWisdom || ability == kCharisma) {
        RecomputeSpellsPerDay();
    }
}

void CQVSCreatureStatistics::ChangeBaseAbility(std::uint8_t ability, std::int32_t step)
{
    if (ability < kAbilityCount) {
        SetBaseAbility(ability, static_cast<std::uint8_t>(BaseAbility(ability) + step));
    }
}

void CQVSCreatureStatistics::SetStr(std::uint8_t value)
{
    SetBaseAbility(kStrength, value);
}

void CQVSCreatureStatistics::SetDex(std::uint8_t value)
{
    SetBaseAbility(kDexterity, value);
}

void CQVSCreatureStatistics::SetInt(std::uint8_t value)
{
    SetBaseAbility(kIntelligence, value);
}

void CQVSCreatureStatistics::SetWis(std::uint8_t value)
{
    SetBaseAbility(kWisdom, value);
}

void CQVSCreatureStatistics::SetCha(std::uint8_t value)
{
    SetBaseAbility(kCharisma, value);
}

// With hitPoints equal to 1 the damage taken is preserved: when the maximum goes from 30 to 35, 12
// hit points left become 17. With another value the hit points left are not adjusted here.
void CQVSCreatureStatistics::SetCon(std::uint8_t value, std::int32_t hitPoints)
{
    const std::int32_t maximumBefore = Creature != nullptr ? Creature->GetHitPointsMax(1) : 0;
    SetBaseAbility(kConstitution, value);
    if (hitPoints == 1 && Creature != nullptr) {
        Creature->SetHitPointsLeft(Creature->GetHitPointsLeft(1) + Creature->GetHitPointsMax(1) - maximumBefore);
    }
}

// Takes ownership of the record, which is destroyed if the level-up is refused. Callers cannot
// retry with the same object.
bool CQVSCreatureStatistics::LevelUp(std::unique_ptr<CQVSLevelStats> record)
{
    if (record == nullptr || !CanLevelUp()) {
        return false;
    }
    if (!ApplyLevelUp(*record)) {
        return false;
    }
    SignalPlayerLevelUp();
    // Appended only after ApplyLevelUp has succeeded, so a refused record never enters the list.
    // SetExperience finds records by total level, so the order of the list must remain the order
    // in which levels were taken.
    LevelStats.push_back(std::move(record));
    UpdateCombatInformation();
    return true;
}

// Does nothing unless this is a player character with a creature and a loaded module. Object 0 of
// the event is the creature and object 1 the module.
void CQVSCreatureStatistics::SignalPlayerLevelUp() const
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    if (IsPC == 0 || Creature == nullptr || module == nullptr) {
        return;
    }
    auto* const event = new CScriptEventData();
    event->eventType = kScriptEventPlayerLevelUp;
    event->SetObjectId(0, Creature->GetId());
    event->SetObjectId(1, module->GetId());
    PostScriptEvent(Creature->GetId(), module->GetId(), event);
}

void CQVSCreatureStatistics::AutoLevelUp(std::int32_t show)
{
    const CQVRules* const rules = GetRules();
    // The rules check here also covers ChooseSkillRanks, ChooseFeats and ChoosePowers, which use
    // the rules without testing them. Each pass takes one level, so a large award can yield
    // several.
    while (rules != nullptr && ClassCount != 0 && CanLevelUp()) {
        // The last used slot is the class that advances. This is a reference, and its level stays
        // at the old value until LevelUp runs, which ChoosePowers relies on.
        const CQVSClassSlot& slot = Classes[static_cast<std::size_t>(ClassCount - 1)];
        const CQVClass* const entry = rules->GetClass(slot.ClassId);
        if (entry == nullptr) {
            break;
        }
        const std::int32_t before = slot.ClassLevel;
        const std::int32_t gained = before + 1;
        auto record = std::make_unique<CQVSLevelStats>();
        record->classId = slot.ClassId;
        if (gained % kAbilityLevelStep == 0) {
            record->ability = entry->primaryAbility;
        }
        record->hitDie = entry->hitDie;
        record->forceDie = entry->forceDie;
        const std::int32_t base = entry->skillPointBase;
        std::int32_t points = 0;
        // For a base of 6 and an Intelligence modifier of 1, a later level gives (6 + 1) / 2 = 3
        // points, while the first class level gives 4 * (1 + 3) = 16. The minimum is 1 point for a
        // later level and 4 for the first.
        if (before > 0) {
            points = base + IntMod > 3 ? (base + IntMod) / 2 : 1;
        } else {
            points = 4 * std::max(IntMod + base / 2, 1);
        }
        // Points left from earlier levels are spent along with the new ones. What ChooseSkillRanks
        // leaves over goes into the record and becomes the new balance when it is applied.
        points = std::max(points + SkillPoints, 0);
        record->skillPoints = static_cast<std::uint16_t>(ChooseSkillRanks(*entry, before, points, *record));
        // The feats the class grants at the level come at once.
        for (std::uint32_t feat = 0; feat < rules->GetFeatCount(); ++feat) {
            std::uint8_t level = CQVClass::kNotGranted;
            if (entry->FindGrantedFeat(feat, level) && level == gained) {
                AddFeat(static_cast<std::uint16_t>(feat));
            }
        }
        ChooseFeats(*entry, gained, *record);
        ChoosePowers(*entry, slot, *record);
        // A refusal must end the loop: the level would not have risen, CanLevelUp would stay true
        // and the same attempt would repeat forever.
        if (!LevelUp(std::move(record))) {
            break;
        }
    }
    CServerClientLink* const link = GetServerClientLink();
    // Shown once after the loop, so several levels gained together produce a single notice with
    // the final level.
    if (show != 0 && link != nullptr && Creature != nullptr) {
        link->ShowFloatingFeedback(ServerToClientObjectId(Creature->GetId()), kFloatingLevel, GetTotalLevel(0));
    }
}

// Works down the class's recommended skills and gives each as many ranks as its cap and the points
// allow before moving on. Only the record is written; the ranks reach the creature through
// ApplyLevelUp. Returns the points left over.
std::int32_t CQVSCreatureStatistics::ChooseSkillRanks(const CQVClass& entry, std::int32_t before, std::int32_t points,
                                                      CQVSLevelStats& record) const
{
    const CQVRules* const rules = GetRules();
    CServerExoApp* const server = GetServerExoApp();
    // Only the player, steering the player character, may put ranks into
    // skills other creatures do not use.
    const bool player = IsPC != 0 && server != nullptr && server->GetPartyState().GetControlledNPC() == -1;
    for (std::int32_t order = 1; order <= rules->GetSkillCount() && points > 0; ++order) {
        const std::int32_t skillId = entry.GetRecommendedSkill(order);
        const CQVSkillEntry* const skill =
            skillId >= 0 && skillId < rules->GetSkillCount() ? rules->GetSkill(static_cast<std::uint32_t>(skillId)) : nullptr;
        // A recommendation may be missing or out of range, so the table entry and the rank array
        // are both checked before the skill is used.
        if (skill == nullptr || static_cast<std::size_t>(skillId) >= SkillRanks.size()) {
            continue;
        }
        if ((skill->flags & CQVSkillEntry::kAllClassesCanUse) == 0 && !entry.CanUseSkill(skillId)) {
            continue;
        }
        if (!player && ((skill->flags & CQVSkillEntry::kNPCCanUse) == 0 ||
                        (Race == kTinnikRace && (skill->flags & CQVSkillEntry::kTinnikCanUse) == 0))) {
            continue;
        }
        const bool classSkill = entry.GetClassSkillValue(skillId) != 0;
        // before is the class level held so far. At 4 a class skill may reach 4 + 1 + 3 = 8 ranks
        // and another skill (4 + 4) / 2 = 4.
        const std::int32_t cap = classSkill ? before + 1 + 3 : (before + 4) / 2;
        const std::int32_t room = cap - std::clamp<std::int32_t>(SkillRanks[static_cast<std::size_t>(skillId)], -127, 127);
        if (room <= 0) {
            continue;
        }
        // A rank outside the class skills costs two points. With 5 points and enough room it gets
        // 2 ranks, and 2 * 2 is deducted, leaving 1 point for the following skills.
        const std::int32_t ranks = std::min(room, classSkill ? points : points / 2);
        record.SetSkillRank(static_cast<std::uint32_t>(skillId), static_cast<std::int8_t>(ranks));
        points -= classSkill ? ranks : 2 * ranks;
    }
    return points;
}

// Picks feats in the class's recommended order until the allowance of the level is used up or the
// recommendations run out. The choices go into the record only.
void CQVSCreatureStatistics::ChooseFeats(const CQVClass& entry, std::int32_t gained, CQVSLevelStats& record) const
{
    const CQVRules* const rules = GetRules();
    // The allowance arrays start at level 1, hence the index gained - 1. A level outside them
    // grants no feats instead of reading past the arrays.
    const bool inTable = gained >= 1 && gained <= CQVClass::kPowerLevels;
    const std::int32_t regular = inTable ? entry.regularFeats[static_cast<std::size_t>(gained - 1)] : 0;
    const std::int32_t bonus = inTable ? entry.bonusFeats[static_cast<std::size_t>(gained - 1)] : 0;
    std::int32_t left = regular + bonus;
    std::vector<std::uint16_t> chosen;
    for (std::int32_t order = 1; order <= rules->GetFeatCount() && left > 0; ++order) {
        const std::int32_t featId = entry.GetRecommendedFeat(order);
        const CQVFeatEntry* const feat = featId >= 0 ? rules->GetFeat(static_cast<std::uint32_t>(featId)) : nullptr;
        if (feat == nullptr || feat->minCharacterLevel > gained) {
            continue;
        }
        const auto id = static_cast<std::uint16_t>(featId);
        // The feats picked in this call are not on the creature yet, so CanChooseFeat is told of
        // them through chosen, along with the full regular and bonus allowances.
        if (CanChooseFeat(id, regular, bonus, chosen)) {
            record.AddFeat(id);
            chosen.push_back(id);
            --left;
        }
    }
}

void CQVSCreatureStatistics::ChoosePowers(const CQVClass& entry, const CQVSClassSlot& slot,
                                          CQVSLevelStats& record) const
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules->GetSpellTable();
    // The class entry must be marked as a caster, the class id must count as one, and a spell
    // table must exist; otherwise the record gets no powers.
    if (!entry.spellCaster || spells == nullptr || !IsSpellcasterClassId(slot.ClassId)) {
        return;
    }
    // The level-up to class level 2 learns two powers, every other one.
    const std::int32_t number = slot.ClassLevel == 1 ? 2 : 1;
    std::int32_t left = number;
    std::vector<std::uint32_t> chosen;
    for (std::int32_t order = 1; order < spells->GetCount() && left > 0; ++order) {
        // GoodEvil picks between the class's two recommendation lists: 41 and above reads the
        // good-side one, 40 the other. CanChoosePower receives the full number and the powers
        // already picked here, since none of them is known yet.
        const std::int32_t spell = entry.GetRecommendedSpell(GoodEvil > kGoodSideAbove, order);
        if (spell >= 0 && CanChoosePower(static_cast<std::uint32_t>(spell), number, chosen)) {
            record.knownSpellsAdded.push_back(static_cast<std::uint32_t>(spell));
            chosen.push_back(static_cast<std::uint32_t>(spell));
            --left;
        }
    }
}
