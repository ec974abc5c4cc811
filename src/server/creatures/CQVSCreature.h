// A server creature: the player's character, party members and every other
// person or beast of the world. It is a server object with statistics, and
// the action runner gives it the creature-only actions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "server/world/CQVSObject.h"

class CQVSCombatRound;
class CQVSCreatureStatistics;
class CQVSPathSearch;

class CQVSCreature : public CQVSObject {
public:
    // Movement states: stopped, and the range of states in which the
    // creature walks.
    static constexpr std::int32_t kMovementStopped = 1;
    static constexpr std::int32_t kMovementFirstWalking = 4;
    static constexpr std::int32_t kMovementLastWalking = 6;
    // The answer of UpdateWalk when the movement has ended.
    static constexpr std::int32_t kWalkEnded = 2;

    explicit CQVSCreature(ObjectId id = kInvalidObjectId);
    ~CQVSCreature() override;

    CQVSCreature* AsServerCreature() override { return this; }

    // Runs the action queue on the creature's clock.
    void RunAiTick() override;
    // Takes the event's payload.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;
    // Entries made not cancellable stay in the queue.
    std::int32_t CancelQueuedAction(CQVSQueuedAction& entry, std::int32_t isHead) override;

    // A copy of the statistics' "IsPC".
    bool IsPlayerCharacter() const { return m_isPlayerCharacter != 0; }
    void SetPlayerCharacter(std::int32_t value) { m_isPlayerCharacter = value; }
    // 1 for a member of the player's party whose hit points are below 1;
    // such creatures neither die nor act.
    static std::int32_t IsDownedPartyMember(const CQVSCreature* creature);
    std::int32_t GetFactionId() const;
    // Set while a player steers the creature.
    bool IsPlayerControlled() const { return playerControlled != 0; }

    // Advances the creature's walk by the world time since its last
    // movement update; kWalkEnded when the walk is over. The creature's
    // movement code fills it in; a creature that has not started a walk has
    // none to advance.
    std::int32_t UpdateWalk(std::int32_t flag);

    std::int32_t playerControlled = 0;
    // The stealth activity: on while the creature sneaks.
    std::int32_t stealthActive = 0;
    std::int32_t movementState = kMovementStopped;
    CQVSCreatureStatistics& GetStatistics() const { return *m_statistics; }

    // Combat: the creature's round, and the targets and kinds of action its
    // rounds start and end with.
    CQVSCombatRound& GetCombatRound() const { return *m_combatRound; }
    void SetAttentionTargetId(ObjectId id) override { m_attentionTarget = id; }
    ObjectId GetAttentionTargetId() const override { return m_attentionTarget; }
    // 1 while a disabling effect holds the creature or it is a downed party
    // member.
    static std::int32_t IsDisabled(const CQVSCreature* creature);
    // The creatures of the area attacking this one, in the area's order:
    // the first call rebuilds the list; invalid past its end.
    ObjectId GetFirstAttacker();
    ObjectId GetNextAttacker();
    void FreeAttackerList();

    ObjectId attackTarget = kInvalidObjectId;
    ObjectId spellTarget = kInvalidObjectId;
    ObjectId currentAttackTarget = kInvalidObjectId;
    ObjectId lastAttackTarget = kInvalidObjectId;
    ObjectId usedItemTarget = kInvalidObjectId;
    ObjectId requestedAttackTarget = kInvalidObjectId;
    std::int32_t combatActionKind = 0;
    std::int32_t lastCombatActionKind = 0;
    std::int32_t combatSpellId = -1;
    std::int32_t lastCombatSpellId = -1;
    std::int32_t lastSpecialAttack = 0;
    std::int32_t previousSpecialAttack = 0;
    // Set while a spell the round started waits to be cast.
    std::int32_t pendingCastMarker = 0;
    std::uint8_t combatMode = 0;
    // The kind of the strongest disabling effect on the creature; 0 for
    // none.
    std::uint8_t disabledKind = 0;
    // "ScriptEndRound": run at the end of each of the creature's rounds.
    CExoText scriptEndRound;

    // Walking: the creature's walking and path-finding state, whose owner
    // is the creature.
    CQVSPathSearch& GetPathSearch() const { return *m_pathSearch; }

private:
    std::unique_ptr<CQVSCreatureStatistics> m_statistics;
    std::unique_ptr<CQVSCombatRound> m_combatRound;
    std::unique_ptr<CQVSPathSearch> m_pathSearch;
    ObjectId m_attentionTarget = kInvalidObjectId;
    std::vector<ObjectId> m_attackers;
    std::size_t m_attackerPosition = 0;
    std::int32_t m_isPlayerCharacter = 0;
};
