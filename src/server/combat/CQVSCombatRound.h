// A creature's combat round: the timing of the current 3-second round and
// the pause an attack animation imposes on it, the pairing with a partner
// creature's round (master and slave share one clock), the records of the
// round's attacks that the client is told of, and the actions scheduled
// inside the round. Every server creature owns exactly one.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSRoundAction.h"

class CQVSCreature;
class CQVSItem;
class CResGFF;
struct CResGFFStruct;

class CQVSCombatRound {
public:
    static constexpr int kAttackRecordCount = 7;
    // Records 0 to 4 are reset with each round and saved.
    static constexpr int kSavedAttackRecords = 5;
    static constexpr std::int32_t kRoundLength = 3000;
    // How far past the round's end a reaction may run, before the overlap.
    static constexpr std::int32_t kOverrunAllowance = 1000;
    // The struct id of the saved round.
    static constexpr std::uint32_t kSaveStructId = 0xCADA;

    explicit CQVSCombatRound(CQVSCreature* owner);
    ~CQVSCombatRound();
    CQVSCombatRound(const CQVSCombatRound&) = delete;
    CQVSCombatRound& operator=(const CQVSCombatRound&) = delete;

    // Starts a round against the target (Part of the attack and spell
    // actions): pairing, timer, attack counts, targets.
    void InitializeNewRound(ObjectId target, std::int32_t engaged, std::int32_t master, std::int32_t specialAttack,
                            std::int32_t scripted);
    void StartSpellCastRound(std::int32_t spellId, std::int32_t flag);
    // The round's clock, advanced by the creature's combat update.
    void IncrementTimer(std::int32_t elapsed);
    void DecrementPauseTimer(std::int32_t elapsed);
    void SetPaused(std::int32_t paused, ObjectId by);
    void AddPauseTime(std::int32_t ms, std::int32_t infinite);
    // Takes the duration out of the round, scaling the timer and the
    // scheduled actions' due times to the shorter round.
    void ShortenRound(std::int32_t duration, std::int32_t allowOverrun);
    std::int32_t CanFitReaction(ObjectId attacker, std::int32_t length, std::int32_t delay) const;
    void EndCombatRound(std::int32_t runEndActions);
    // Pairing tests of the attack, spell and item actions: whether the
    // target is free to be engaged by the round's creature, and whether the
    // round's creature leads the pair.
    std::int32_t ShouldEngage(ObjectId target) const;
    std::int32_t ShouldLeadPair(ObjectId target, std::int32_t isEngaged) const;
    // Scheduled attacks that may change target turn to the new one.
    void RetargetScheduledAttacks(ObjectId target);

    void ClearAttackRecords();
    // Clears the special attacks of the attacks still to come.
    void ClearPendingAttacks();
    std::int32_t GetAttackCount() const;
    // A negative or too large index gives record 0.
    CQVSAttackRecord& GetAttackRecord(std::int32_t index);
    CQVSAttackRecord& GetCurrentAttackRecord() { return GetAttackRecord(currentAttack); }
    // The attack kind of the current attack: 1 on-hand weapon, 2 off-hand
    // weapon, 3-5 creature weapons, 6 extra attack with a weapon, 7
    // unarmed, 8 extra unarmed attack, 0 none.
    std::int32_t GetAttackKind();
    // The weapon an attack of the kind strikes with (the current kind for
    // 0): the on-hand item for 1 and 6, for 2 the on-hand item when it
    // fills both hands else the off-hand one, the creature weapon slots for
    // 3-5, the unarmed slot for 7 and 8; null otherwise.
    CQVSItem* GetAttackWeapon(std::int32_t kind);
    void ComputeOffHandAttacks();
    // The weapon kind of the strike now resolved: creature weapons (3, or 0
    // without the first slot), the off hand (2), an extra attack (6 armed,
    // 8 unarmed), else 1 armed or 7 unarmed.
    std::int32_t GetWeaponAttackType() const;
    // Neither hand holds an item and a creature weapon slot does.
    std::int32_t HasOnlyCreatureWeapons() const;
    // The owner and the target creature each hold a melee weapon that is
    // neither of wield kind 1 nor 8.
    std::int32_t BothWieldMeleeWeapons(ObjectId target) const;

    void SetOffHandStrike(std::int32_t value) { offHandStrike = value; }
    std::int32_t IsOffHandStrike() const { return offHandStrike; }
    void SetCurrentActionType(std::uint8_t type) { currentActionType = type; }
    std::uint8_t GetCurrentActionType() const { return currentActionType; }

    // Scheduled actions (CQVSCombatRound_Schedule.cpp), in the order they
    // fall due. Each is created due at 0, so it waits behind those already
    // there. The insertion keeps at most four and frees a further one;
    // position -1 sorts by due time, 0 or less puts it first, n skips n.
    void InsertRoundAction(std::unique_ptr<CQVSRoundAction> action, std::int32_t position);
    // 1 when the first action has fallen due in the round.
    std::int32_t HasDueRoundAction() const;
    // 1 when a due action is of type 2.
    std::int32_t HasDueType2Action() const;
    // The first action when it is due, taken out of the list; null else.
    std::unique_ptr<CQVSRoundAction> PopDueRoundAction();
    // 1 when there was a last action to remove.
    std::int32_t RemoveLastRoundAction();
    void RemoveType2Actions();
    // An attack (a special attack when it is non-zero) on a living server
    // object that is no open door; it plays the attack animation for half
    // a round whatever time is asked. The creature's attack target becomes
    // the target when it has none.
    void ScheduleAttack(ObjectId target, std::int32_t specialAttack, std::int32_t requestFlag,
                        std::int32_t animationTime, std::int32_t numAttacks);
    // An attack whose outcome and damage the script forces.
    void ScheduleScriptedAttack(ObjectId target, std::int32_t forcedResult, std::int32_t forcedMiddle,
                                std::int32_t forcedDamage);
    // What a spell request holds, handed back when the cast is performed.
    struct SpellCastArguments {
        // Spell, class slot, the two bytes and the value.
        std::int32_t spell[5] = {};
        ObjectId target = kInvalidObjectId;
        Vector point{};
        std::int32_t flags = 0;
        std::int32_t asLocation = 0;
        std::int32_t mode = 0;
        std::int32_t noChecks = 0;
        std::int32_t first = 0;
        std::int32_t second = 0;
    };
    // The creature's spell target becomes the target when it has none (so
    // for a talent use).
    void ScheduleSpellCast(const SpellCastArguments& cast);
    void ScheduleTalentUse(ObjectId item, std::int32_t talentIndex, std::int32_t talentArgument, ObjectId target,
                           std::int32_t castArgument, std::int32_t requestFlag, const Vector& point);
    // A move to the object, or to the point when it names none.
    void ScheduleMove(ObjectId target, std::int32_t moveArgument, const Vector& point);
    // Equipment changes go first in the list, past the limit the other
    // actions keep, and take their 1500 ms out of the round. An equip of an
    // item that no longer exists schedules nothing; an unequip is scheduled
    // whatever became of its item. The flag and the request flag come back
    // unchanged when the change is performed.
    void ScheduleEquip(ObjectId item, std::uint32_t slot, std::int32_t flag, std::int32_t requestFlag);
    void ScheduleUnequip(ObjectId item, ObjectId container, std::int32_t flag);
    void FlushScheduledActions();
    // A special attack (the feat) against the target asked of the round.
    void AddSpecialAttack(std::uint16_t feat, ObjectId target, std::int32_t ms, std::int32_t flag);

    // Writes the round into the struct while a round runs; an idle round
    // leaves it empty.
    void Save(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Reads a saved running round; a saved idle round changes nothing.
    void Load(const CResGFF& file, const CResGFFStruct& gffStruct);

    // Every tick reads these four of the creature's round, and the rest of
    // this group while a round runs: they come first, within one cache line.
    std::int32_t roundPaused = 0;
    std::int32_t timer = 0;
    std::int32_t roundStarted = 0;
    std::int32_t engaged = 0;
    std::int32_t roundLength = 0;
    std::int32_t spellCastRound = 0;
    std::int32_t master = 0;
    ObjectId masterId = 0;
    std::int32_t pauseTimer = 0;
    std::int32_t infinitePause = 0;
    std::uint8_t currentAttack = 0;

    std::array<CQVSAttackRecord, kAttackRecordCount> attackRecords;
    std::vector<std::uint16_t> specialAttacks;
    std::vector<std::uint16_t> specialAttackIds;
    std::uint16_t attackId = 0;
    std::int32_t spellCastFlag = 0;
    std::int32_t scriptedAttackRound = 0;
    std::int32_t overlapAmount = 0;
    std::int32_t bleedTimer = 0;
    ObjectId roundPausedBy = kInvalidObjectId;
    std::int32_t actionsThisRound = 0;
    std::int32_t offHandStrike = 0;
    // 255 so that the first ranged burst is group 0.
    std::uint8_t attackGroup = 255;
    std::int32_t deflectArrow = 0;
    std::int32_t weaponSucks = 0;
    std::int32_t parryIndex = 0;
    std::int32_t numAOOs = 1;
    std::int32_t numCleaves = 1;
    ObjectId newAttackTarget = kInvalidObjectId;
    std::int32_t onHandAttacks = 0;
    std::int32_t offHandAttacks = 0;
    std::int32_t offHandTaken = 0;
    std::int32_t extraTaken = 0;
    std::int32_t additAttacks = 0;
    std::int32_t effectAttacks = 0;
    std::uint8_t parryActions = 0;
    ObjectId dodgeTarget = kInvalidObjectId;
    // Earliest due first.
    std::list<std::unique_ptr<CQVSRoundAction>> scheduledActions;
    CQVSCreature* owner = nullptr;
    ObjectId slaveId = 0;
    std::unique_ptr<CQVSRoundAction> activeRoundAction;
    ObjectId roundTarget = kInvalidObjectId;
    std::uint8_t currentActionType = 0;

private:
    // What the round reads and changes of its creature and the world.
    static CQVSCombatRound* RoundOf(ObjectId creature);
    static bool ObjectExists(ObjectId id);
    std::int32_t OwnerBaseAttacks() const;
    void StartOwnerRound(ObjectId target);
    void MarkOwnerSpellRound(std::int32_t spellId);
    // The first action of the owner's queue is a spell cast.
    bool OwnerIsCasting() const;
    // A target that is gone, down or an open door or placeable is no longer
    // the round's; a target that went down is remembered for the owner.
    void ClearRoundTargetIfGone();
    // What the end of a round does to its creature: stance, remembered
    // targets, combat mode, the end-of-round script.
    void FinishOwnerRound(std::int32_t runEndActions);
    // A creature under a refill-force effect has its force points filled to
    // the maximum its levels and effects allow now.
    void RefillOwnerForcePoints();
    // The player's auto-pause at the end of a round of the creature the
    // player leads.
    void AutoPauseForPlayer() const;

    // Set while ending a round whose target went down, with the candidate
    // for a new target.
    bool m_targetWentDown = false;
    ObjectId m_candidateTarget = kInvalidObjectId;

    // The diagnostics of a round that has to reset itself go to the
    // warnings log.
    void ReportReset(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    const char* OwnerTag() const;
    ObjectId OwnerId() const;
    bool IsOwner(ObjectId id) const { return id != kInvalidObjectId && id == OwnerId(); }
};
