// A server creature: the player's character, party members and every other
// person or beast of the world. It is a server object that owns its
// statistics, combat round, equipment slots, walking state and perception
// list, walks along paths the module finds for it, and knows where to stand
// to reach another object.
//
// The class spans several sources by concern: CQVSCreature.cpp (life cycle,
// identity and the object operations it overrides), _Activity.cpp (the
// activity flags, action priority, the attention target), _Area.cpp
// (entering and leaving areas), _Perception.cpp (the perception list and
// its passes), _Combat.cpp (what the creature keeps of its fights),
// _Reach.cpp (approach points, reach and speeds), _Movement.cpp and
// _MoveHandler.cpp (walking).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CQVParty.h"
#include "server/combat/CQVItemRepository.h"
#include "server/creatures/CQVSFollowInfo.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/world/CQVSObject.h"

struct CQVSActionNode;
class CQVCCreature;
class CQVInventory;
class CQVSActionHandlerTable;
class CQVMessageData;
class CQVSItem;
class CGameEffectData;
class CQVSCombatRound;
struct CQVSRoundAction;
class CQVSCreatureStatistics;
class CQVSAttackRecord;
class CQVSSpellEventData;
class CScriptEventData;
class CQVSFaction;
class CQVSPathSearch;
class CResGFF;
class CResName;
struct CResGFFStruct;

// One icon of the creature's status icon list: a row of "EffectIcon" with
// its icon, whether it is good news and its priority.
struct CQVSStatusIcon {
    std::uint16_t row = 0;
    CResName icon;
    std::int32_t good = 0;
    std::int32_t priority = 0;
};

class CQVSCreature : public CQVSObject {
public:
    // A moment of the world clock.
    struct WorldStamp {
        std::uint32_t day = 0;
        std::uint32_t time = 0;
    };
    // One of the ten summaries of the queued action groups the player's
    // action display shows.
    struct ActionSummarySlot {
        std::int32_t kind = -1;
        std::uint16_t groupId = 0xFFFF;
        std::int32_t secondValue = -1;
        std::array<std::uint32_t, 3> parameters{};
        std::int32_t count = 0;
        ObjectId target = kInvalidObjectId;
    };

    // Movement states.
    static constexpr std::int32_t kMoveReplan = -1;
    static constexpr std::int32_t kMoveWalking = 0;
    static constexpr std::int32_t kMovementStopped = 1;
    static constexpr std::int32_t kMoveSearching = 2;
    static constexpr std::int32_t kMoveFollowing = 3;
    static constexpr std::int32_t kMovementFirstWalking = 4;
    static constexpr std::int32_t kMovementLastWalking = 6;
    // The answer of the walking updates when the walk is over.
    static constexpr std::int32_t kWalkEnded = 2;

    // Activity bits (and their locks).
    static constexpr std::uint32_t kActivityStealth = 0x1;
    static constexpr std::uint32_t kActivityDetect = 0x2;
    static constexpr std::uint32_t kActivityConversation = 0x4;
    static constexpr std::uint32_t kActivityBlocksStealth = 0x8;
    static constexpr std::uint32_t kActivityGroupLow = 0xF8;
    static constexpr std::uint32_t kActivityGroupHigh = 0x3F00;
    // InterruptActivities kinds with a rule of their own.
    static constexpr std::int32_t kInterruptAll = 1;
    static constexpr std::int32_t kInterruptConversation = 4;
    static constexpr std::int32_t kInterruptWalk = 8;

    // MovementAbility: can walk and play walk or run animations.
    static constexpr std::uint16_t kAbilityWalk = 0x2;
    static constexpr float kMinMovementRateFactor = 0.125f;
    static constexpr float kMaxMovementRateFactor = 1.5f;
    static constexpr std::int32_t kScriptCount = 14;
    static constexpr std::int32_t kFadeDelayMs = 8000;

    explicit CQVSCreature(ObjectId id = kInvalidObjectId, std::int32_t highIds = 0);
    ~CQVSCreature() override;

    CQVSCreature* AsServerCreature() override { return this; }
    // Moves the creature's own perception entry to the new id.
    void AssignId(ObjectId id) override;
    // One stamp for the heartbeat, the perception pass and the last action.
    void SetUpdateTimestamps(std::uint32_t day, std::uint32_t time);

    // Runs the action queue on the creature's clock.
    void RunAiTick() override;
    void PrefetchAiReferences(std::int32_t depth) const override;
    // Takes the event's payload.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;
    // Entries made not cancellable stay in the queue; a dropped move forgets
    // its goal object.
    std::int32_t CancelQueuedAction(CQVSQueuedAction& entry, std::int32_t isHead) override;
    std::int32_t GetCastSpellId() const override { return castSpellId; }
    void SetCastSpellId(std::int32_t spellId) override { castSpellId = spellId; }

    // A copy of the statistics' "IsPC".
    bool IsPlayerCharacter() const { return m_isPlayerCharacter != 0; }
    void SetPlayerCharacter(std::int32_t value) { m_isPlayerCharacter = value; }
    std::int32_t GetFactionId() const;
    // The faction of the statistics' faction id; null when the server has
    // no such faction (CQVSCreature_Faction.cpp).
    CQVSFaction* LookUpFaction() const;
    // How the creature's faction regards the other creature's (faction
    // otherFaction), 0..100; two creatures players steer regard each other
    // with 100 (CQVSCreature_Faction.cpp).
    std::int32_t GetFactionReputationToward(ObjectId other, std::int32_t otherFaction) const;
    // Set while a player steers the creature.
    bool IsPlayerControlled() const { return playerControlled != 0; }

    CQVSCreatureStatistics& GetStatistics() const { return *m_statistics; }
    CQVSCombatRound& GetCombatRound() const { return *m_combatRound; }
    CQVSPathSearch& GetPathSearch() const { return *m_pathSearch; }
    CQVInventory& GetInventory() const { return *m_inventory; }

    // Activity (CQVSCreature_Activity.cpp): the activity flags, the
    // priority of what the creature is about to do and whom it attends to.
    // on 1 sets, 0 clears; any other value clears without ending stealth or
    // the conversation. Locked bits stay as they are.
    void ChangeActivityFlags(std::uint32_t bits, std::int32_t on, std::int32_t arg);
    void ClearActivityFlags(std::uint32_t bits);
    void InterruptActivities(std::int32_t kind);
    bool HasActivityFlag(std::uint32_t bits) const { return (activityFlags & bits) != 0; }
    // Stealth and detect modes as the activity flags switch them.
    void SetStealthMode(std::int32_t on, std::int32_t arg);
    void SetDetectMode(std::int32_t on);
    // Keeps one stealth marker (an innate walk-only effect of the creature's
    // own) while stealth is on, none while it is off; the speed decreases
    // the creature keeps on itself go with the old marker.
    void RefreshStealthEffects();
    // Ends the creature's part in its conversation: the conversation bit
    // goes, then the object's stop (CQVSCreature_Activity.cpp).
    std::int32_t StopConversation() override;
    void SetAttentionTarget(ObjectId id, std::int32_t force);
    void SetAttentionTargetId(ObjectId id) override { attentionTarget = id; }
    ObjectId GetAttentionTargetId() const override { return attentionTarget; }
    void RefreshActionPriority();
    // The priority rule: what one queued action of the type raises the code
    // to.
    void RaiseActionPriority(std::int32_t type, ObjectId target);

    // The movement-rate factor, clamped to 0.125 .. 1.5.
    void SetMovementRateFactor(float factor);
    float GetMovementRateFactor() const;

    // Follow state.
    CQVSFollowInfo* GetFollowInfo() const { return m_followInfo.get(); }
    void SaveFollowInfo(CResGFF& file, const CResGFFStruct& parent) const;
    // Makes the record when the creature has none.
    void LoadFollowInfo(const CResGFF& file, const CResGFFStruct& followStruct);
    // With update: a controlled creature gets a follow record and AI level
    // 4, an uncontrolled one loses it and gets level 2.
    void SetPlayerControlled(std::int32_t controlled, std::int32_t update);

    // Areas (CQVSCreature_Area.cpp).
    void RemoveFromArea(std::int32_t keepPerception);
    void PlaceInArea(CQVSArea* area, std::int32_t forceReenter, std::int32_t updateContacts, float x, float y,
                     float z);

    // Perception (CQVSCreature_Perception.cpp): the list and its passes.
    // The entries lie in one block, scanned in order: an entry's address
    // holds only until the list gains or loses an entry.
    CQVSPerceptionEntry* FindPerceptionEntry(ObjectId id);
    const CQVSPerceptionEntry* FindPerceptionEntry(ObjectId id) const;
    void AddPerceptionEntry(ObjectId id, std::int32_t seen, std::int32_t heard, std::int32_t value,
                            std::int32_t state);
    void RemovePerceptionEntries(ObjectId id);
    void ClearPerceptionList();
    const std::vector<CQVSPerceptionEntry>& GetPerceptionList() const { return m_perception; }
    // The creature's entries go and it takes the source's, which keeps
    // none; with no source it keeps none either. A party's new leader takes
    // the old leader's perception this way.
    void CopyPerceptionList(CQVSCreature* source);
    // Perception passes. Every creature within the greater perception
    // range, found in the band of the area's x-sorted list either side of
    // the creature, and every one already perceived; the client's party
    // members perceived or within range; or as the first, leaving out
    // player-controlled creatures. Creatures gone from the game leave the
    // list in the first and last. A dead creature other than a player
    // character perceives nothing.
    static constexpr std::int32_t kPerceiveAll = 0;
    static constexpr std::int32_t kPerceiveParty = 1;
    static constexpr std::int32_t kPerceiveOthers = 2;
    void UpdatePerceptionList(std::int32_t mode);
    // Whether the creature sees and hears the target now: the entry is
    // made, changed or dropped, and the AI hears of each change (AI event
    // 10, kinds 0 heard, 1 inaudible, 2 seen, 3 vanished). A pass that
    // walks the list names the index where the target's entry lies, which
    // spares the search.
    static constexpr std::size_t kNoEntryHint = SIZE_MAX;
    void PerceiveObject(CQVSCreature& target, std::size_t entryHint = kNoEntryHint);
    static constexpr std::int32_t kPerceptionKindHeard = 0;
    static constexpr std::int32_t kPerceptionKindInaudible = 1;
    static constexpr std::int32_t kPerceptionKindSeen = 2;
    static constexpr std::int32_t kPerceptionKindVanished = 3;
    // 1 when the creature sees (hears) the target; hidden is 1 when the
    // target is concealed from it.
    std::int32_t TestSight(CQVSCreature& target, std::int32_t hidden);
    std::int32_t TestHearing(CQVSCreature& target, std::int32_t hidden);
    // The perception ranges; in combat, unless it is the local player's
    // creature, those of the "Ranges" table's row 18.
    float GetPerceptionRangePrimary() const;
    float GetPerceptionRangeSecondary() const;
    // The four perception rolls are rolled anew once 20 s of world time
    // passed since the last.
    void RerollPerceptionWhenDue();
    // Drops the queued attacks, casts and type-46 actions against the
    // object, or all of them for null.
    void DropActionsAgainst(const CQVSObject* object);
    // The viewer stops targeting this object: it leaves combat, forgets this
    // object as its last attacker and drops its actions against it.
    void ClearTargetingBy(CQVSCreature& viewer) const;
    // The same for every creature of this object's area.
    void ClearTargetingInArea() const;
    // Set while a silence effect holds: the creature cannot be heard.
    std::int32_t silenced = 0;
    // Set for one perception pass: the creature's perception posts no
    // events.
    std::int32_t perceptionEventsQuiet = 0;
    // The nearest hostile creature (to the reference creature when one is
    // named) that this creature has seen and has a clear line to, not the
    // excluded one, within the distance; the invalid id when none.
    ObjectId GetNearestSeenEnemy(ObjectId excluded, ObjectId reference, float maximum);
    // Targets (CQVSCreature_Targets.cpp). 1 when the creature may act
    // against the object (a creature it sees, a trap it knows, a usable
    // placeable, a closed door), with hostile set for an enemy.
    std::int32_t IsValidTarget(CQVSObject* object, std::int32_t& hostile);
    // The valid targets within the radius (the hostile one for enemies):
    // all of them by angle from the facing, and into front (which the
    // caller passes empty) those ahead in a 30-degree cone, nearest first.
    void CollectNearbyTargets(std::vector<ObjectId>& front, std::vector<ObjectId>& all, float hostileRadius,
                              float otherRadius);
    // The creature's place in its area's object list; -1 when it is not
    // there.
    std::int32_t FindIndexInArea(const CQVSArea& area) const;
    // Weapon and armour choice (CQVSCreature_WeaponChoice.cpp), as the
    // scripts ask for it. The melee weapon of the party-aware items that
    // deals most to the target (any creature with none) into the slot the
    // hand or the current attack names; failing that for a target, once
    // more without one. 1 always.
    std::int32_t EquipBestMeleeWeapon(ObjectId target, std::int32_t offHand, std::int32_t retry);
    // The ranged weapon with the best attack modifier against the target;
    // 1 when one other than the held one was asked for.
    std::int32_t EquipBestRangedWeapon(ObjectId target);
    // The body armour of the most armour class; 0 with neither a worn one
    // nor a candidate.
    std::int32_t EquipBestArmor();
    // 1 when a hit on the target, at its most, with the damage effects
    // against it, would hurt it; 0 for an invulnerable object.
    std::int32_t CanDamage(ObjectId target, std::int32_t offHand);
    // Ends all fighting: the queue, the combat state, the last attacker,
    // the attacks and casts, the round and the client's combat stance.
    void StopAllCombat(std::int32_t runEndActions);
    // Once a scheduled action of kind 2 is due, every one of that kind
    // leaves the round.
    void ClearDueScheduledActions();
    // Looks for the traps of the triggers, doors and placeables around it:
    // 3 m every 3 s, or 20 m every 0.1 s with +10 in detect mode.
    void DetectTraps();
    // The running flag: for a player character whose client moves its
    // creature itself, the client creature's.
    bool IsRunningNow() const;
    // Detect mode as others see it: 2 while standing in animation 10000
    // without detect mode 1.
    std::uint8_t GetEffectiveDetectMode() const;
    // Feedback 19 with the record to the players whose creatures are of
    // this creature's faction in its area.
    void SendFeedbackToFactionInArea(const CQVMessageData& data) const;
    // Forgets the recent combat contacts whose time is over.
    void ExpireRecentContacts();

    // Combat (CQVSCreature_Combat.cpp).
    // 1 while a disabling effect holds the creature or it is a downed party
    // member.
    static std::int32_t IsDisabled(const CQVSCreature* creature);
    // The creatures of the area attacking this one, in the area's order:
    // the first call rebuilds the list; invalid past its end.
    ObjectId GetFirstAttacker();
    ObjectId GetNextAttacker();
    void FreeAttackerList();


    // Reach and speeds (CQVSCreature_Reach.cpp).
    // 1 with the point and range set when the target is a server object in
    // an area; 0 otherwise, with the range at the personal space.
    std::int32_t GetApproachPoint(ObjectId target, Vector& point, float& range, std::int32_t attackFlag);
    float GetReachTo(ObjectId target, std::int32_t bodyFlag);
    // The reach of the right hand's weapon: the body's reach and half a
    // metre for a melee weapon or none, 20 at short range or the weapon's
    // longest range (30 when it has none) for a ranged one.
    float GetAttackRange(ObjectId target, std::int32_t bodyFlag, std::int32_t shortRange);
    // Two metres more: where the attack looks for its next enemy.
    float GetAttackSearchRange(ObjectId target, std::int32_t bodyFlag, std::int32_t shortRange);
    // 0 when too slow to walk.
    float GetWalkSpeed() const;
    // At least 1000.
    float GetRunSpeed() const;

    // Walking (CQVSCreature_Movement.cpp, CQVSCreature_MoveHandler.cpp).
    // The parameters of a move request.
    struct MoveRequest {
        Vector point{};
        ObjectId areaId = kInvalidObjectId;
        ObjectId goalObject = kInvalidObjectId;
        std::int32_t run = 0;
        std::int32_t noPartialPath = 0;
        std::int32_t requestCount = 0;
        float range = 0.0f;
        float timeout = 0.0f;
        std::int32_t passThroughLow = 0;
        std::int32_t passThroughHigh = 0;
        std::int32_t approachStraight = 0;
        std::int32_t keepApproachPoint = 0;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        std::uint32_t deadlineDay = 0;
        std::uint32_t deadlineTime = 0;
        std::int32_t keepExactGoal = 0;
    };
    // The player's last move order: its area, destination and run code; a
    // repeat to the same spot only changes the run code.
    struct PlayerMoveRecord {
        ObjectId areaId = kInvalidObjectId;
        Vector point{};
        std::uint8_t runCode = 0;
        std::uint8_t resetMode = 0;
    };
    PlayerMoveRecord playerMove;
    std::int32_t QueueMoveToPoint(std::uint16_t group, const MoveRequest& request);
    std::int32_t QueueMoveToPointAtFront(std::uint16_t group, const MoveRequest& request);
    std::int32_t QueueShortPause(std::uint16_t group);
    std::int32_t HandleMoveToPoint(CQVSQueuedAction& action);
    // The fine update, every frame for creatures the player sees.
    std::int32_t UpdateWalkFine(std::int32_t first);
    // ---- Party following (CQVSCreature_PartyFollow.cpp). One frame of a
    // follower walking the leader's trail in the client's formation:
    // kFollowRunning, or kFollowStopped for the leader and a mode that
    // stopped for the frame.
    static constexpr std::int32_t kFollowRunning = 1;
    static constexpr std::int32_t kFollowStopped = 2;
    // A run of more mode steps in one frame starts the member over.
    static constexpr std::int32_t kMaxFollowModeSteps = 50;
    std::int32_t UpdatePartyFollow(std::int32_t elapsedMs);
    // The follower's speed for the frame (units per second x 1000) from how
    // far its formation target moved and lies ahead, and the leader's speed
    // (units per second).
    float ComputeFollowSpeed(const CQVParty::FormationRecord& record, float leaderSpeed) const;
    // The coarse update, once per action-queue pass for the others.
    std::int32_t UpdateWalkCoarse();
    // Moves along the path by distance; true when the walk ends here.
    bool AdvanceAlongPath(float distance, Vector& position, Vector& direction, std::vector<ObjectId>& contacts);
    // Whether the step from -> to is free of objects and creatures; when
    // not, the hit point and the blocker.
    bool IsSegmentClear(const Vector& from, const Vector& to, Vector& hit, ObjectId& blocker);
    // The trigger contacts at the creature's place after it was set down
    // there, with their enter and exit events.
    void RefreshTriggerPresence(std::int32_t transitionsSpecial);
    void UpdateTriggerContacts(const Vector& from, const Vector& to, std::int32_t postEvents,
                               const std::vector<ObjectId>* crossed, std::int32_t transitionsSpecial);
    void DiffTriggerContacts(const std::vector<ObjectId>& contacts, std::int32_t postEvents,
                             std::int32_t transitionsSpecial);
    // A pushed slide by the time since the last frame.
    std::int32_t UpdateSlide(std::int32_t elapsedMs);
    // Starts the forced move along the stored path in the movement state
    // set for it (4 pushed back, 5 pulling, 6 pulled): the AI master slides
    // a creature the player sees frame by frame; one nobody sees slides to
    // the end at once.
    void StartForcedMove(std::int32_t flag);
    // Where a relocation (effect type 79) sends the creature back to: the
    // area, the position it left from, and a flag.
    struct ReturnLocation {
        ObjectId areaId = kInvalidObjectId;
        Vector position{};
        std::int32_t flag = 0;
    };
    ReturnLocation returnLocation;
    float ComputeSpeedRamp(float speed, std::int32_t elapsedMs);
    float GetRemainingPathLength() const;
    std::int32_t HasQueuedAction(std::int32_t type) const;
    // The progress record of the walker, written when a walk is cut short.
    void ResetWalkState();
    // Sets the creature down where the record says by running a jump at
    // once: to the target object when the record names one (a jump to the
    // object), else to the point in the target area (a jump within 1 m of
    // it). The jump keeps the record's group; its result.
    std::int32_t RunForcedMove(const CQVSActionNode& node);
    // The record of a forced jump to the walk's goal, for the walk of that
    // group.
    static CQVSActionNode MakeForcedMove(std::uint16_t group, const Vector& point, ObjectId areaId, ObjectId object);
    // Bumping (CQVSCreature_Bumping.cpp): a walker may push an idle
    // creature out of its way. The program-wide switch keeps bumping off
    // while it is 1, as it is from the start.
    static inline std::int32_t bumpingSwitch = 1;
    // 1 when this walker may push the other: never while the switch is 1,
    // nor a creature it is hostile to, nor one a player controls, nor when
    // either is the player's creature; else only one that has nothing
    // queued and is out of combat.
    std::int32_t CanBump(const CQVSCreature& other) const;
    // The walker goes from pathStart toward pathEnd: the blocker is pushed
    // off the path beside it, or else set down behind the walker; nonzero
    // when it moved.
    std::int32_t BumpCreature(CQVSCreature& blocker, const Vector& pathStart, const Vector& pathEnd);
    // The look of the creature's body bag: "Appearance" of its "bodybag"
    // row, else of the row its appearance's "Body_Bag" names, else 3.
    std::uint8_t GetBodyBagAppearance() const;
    // Within the extra distance of the target's approach point with a clear
    // line of sight; for an area-transition trigger, standing inside it.
    std::int32_t IsWithinRange(ObjectId target, std::int32_t sightMode, float extra);

    // Event scripts, in this order; each "default" from the constructor.
    CExoText scriptHeartbeat;
    CExoText scriptOnNotice;
    CExoText scriptSpellAt;
    CExoText scriptAttacked;
    CExoText scriptDamaged;
    CExoText scriptDisturbed;
    CExoText scriptEndRound;
    CExoText scriptDialogue;
    CExoText scriptSpawn;
    CExoText scriptRested;
    CExoText scriptDeath;
    CExoText scriptUserDefine;
    CExoText scriptOnBlocked;
    CExoText scriptEndDialogue;
    // The fourteen scripts in their order, for loops over them.
    std::array<CExoText*, kScriptCount> GetScripts();

    std::int32_t joiningXP = 0;
    // The template the creature was made from: its file's own
    // "TemplateResRef", else the name the file was read by; empty for a
    // creature made otherwise. Saved with the creature.
    CResName templateResRef;
    // An area transition of a player-controlled creature waiting for the
    // player's client.
    ObjectId pendingAreaId = kInvalidObjectId;
    Vector pendingAreaPosition{};
    std::int32_t pendingAreaDone = 1;
    // The area objects whose shapes hold the creature.
    std::vector<ObjectId> triggerContacts;
    std::int32_t statsDirty = 0;
    std::int32_t characterSheetViewers = 0;
    std::int32_t spawnScriptFired = 0;

    // Heartbeat and perception timing.
    WorldStamp lastHeartbeatStamp;
    std::int32_t heartbeatInterval = 0;
    std::int32_t partyPerceptionInterval = 0;
    WorldStamp lastPartyPerceptionStamp;
    WorldStamp trapSearchStamp;
    WorldStamp perceptionRollStamp;
    std::int32_t excitedTime = 0;
    WorldStamp lastPerceptionStamp;
    std::int32_t perceptionCounter = 0;
    std::int32_t heartbeatCounter = 0;
    // What every AI tick reads, kept together with the timing above so that
    // a tick touches few of the creature's cache lines.
    std::int32_t playerControlled = 0;
    // The statistics' "IsPC", read and written by the statistics as their
    // IsPC.
    std::int32_t statisticsIsPC = 1;
    std::int32_t inCombat = 0;
    std::uint8_t combatEngagement = 0;
    // Fighting an opponent itself, not only with a weapon drawn: armour
    // stays as it is then.
    bool IsInDirectCombat() const { return inCombat == 1 && combatEngagement == 1; }
    std::uint8_t detectMode = 0;
    ObjectId attentionTarget = kInvalidObjectId;
    // The milliseconds of game time the current tick covers.
    std::uint32_t elapsedMs = 0;
    // Counted down by the AI ticks while the server's AI debug switch is on
    // (cheat minor 22), starting again at kDebugTimerMs when it runs out.
    static constexpr std::int32_t kDebugTimerMs = 8000;
    std::int32_t debugTimerMs = kDebugTimerMs;
    // Milliseconds until the area's stealth experience falls; -1 on the
    // next tick, 0 idle.
    std::int32_t spottedPlayerCountdown = 0;
    std::int32_t partyTimer = 0;
    WorldStamp actionSummaryStamp;
    std::array<ActionSummarySlot, 10> actionSummary{};

    // Appearance and modes.
    std::uint8_t ambientAnimState = 0;
    CExoText appearanceText;
    std::uint8_t stealthMode = 0;
    std::uint8_t combatMode = 0;
    std::uint8_t pendingCombatMode = 0;
    // The object last approached and the range the approach was given.
    ObjectId approachTargetId = kInvalidObjectId;
    float approachRange = 0.0f;
    std::int32_t aiDriven = 1;
    std::int32_t combatLingerTimer = 0;
    std::int32_t attackRequestValue = 0;
    std::int32_t hasArms = 1;
    std::int32_t hasLegs = 1;
    std::int32_t disarmable = 1;
    // Set while a weapon-throw effect lasts, with the speed the weapon
    // flies at (path length per flight time, times 2000).
    std::int32_t throwing = 0;
    float throwSpeed = 0.0f;
    std::int32_t creatureSize = 0;
    float preferredAttackDistance = 0.0f;
    float weaponScale = 0.0f;

    // Combat bookkeeping: [0] an opponent the round keeps, [1] the goal
    // object of the current walk, [2] the first attack target of the fight,
    // [3] a further partner.
    std::array<ObjectId, 4> combatTargetIds{kInvalidObjectId, kInvalidObjectId, kInvalidObjectId,
                                            kInvalidObjectId};
    std::int64_t combatRoundTime = 0;
    std::int32_t combatRoundTimeValue = 0;
    ObjectId lastAttackerId = kInvalidObjectId;
    ObjectId spellTargetId = kInvalidObjectId;
    ObjectId actionTargetOrArea = kInvalidObjectId;
    // Milliseconds before another item may be used in combat: set by a
    // use or cast, counted down by the AI update while in combat and read
    // only then (IsItemUseDelayRunning).
    std::int32_t combatTimer = 3000;
    bool IsItemUseDelayRunning() const { return inCombat != 0 && combatTimer > 0; }
    std::int32_t animationTimer = 1000;
    std::int32_t timedFlag = 0;
    std::int32_t timedFlagTimer = 0;
    ObjectId combatTrackedId = kInvalidObjectId;
    std::array<std::int64_t, 2> combatRoundMarks{-1, -1};
    std::int64_t combatRoundValue = 0;
    std::array<std::uint8_t, 26> combatStateBytes{};
    // 1 forbids running.
    std::int32_t walkOnly = 0;
    std::uint8_t effectStateBits = 0;
    std::int32_t castSpellId = -1;
    std::array<float, 2> perceptionRanges{};
    std::array<std::uint8_t, 4> perceptionRolls{};
    ObjectId partyInviterId = kInvalidObjectId;
    std::int32_t partyInvitationPending = 0;
    // A busy creature can neither invite nor be invited.
    bool partyBusy = false;
    WorldStamp partyInvitationStamp;
    // The creatures near enough to witness the spell being cast, rebuilt
    // by CollectSpellWitnesses.
    std::vector<ObjectId> spellWitnesses;

    // Phases of the item, spell, trap and lock handlers.
    ObjectId usedItemId = kInvalidObjectId;
    std::int32_t castPhase = 0;
    std::int32_t useItemPhase = 0;
    std::int32_t useItemPhaseValue = -1;
    std::int32_t useItemFlag = 0;
    std::int32_t useOnCreaturePhase = 0;
    std::int32_t trapActionPhase = 0;
    std::int32_t lockPhase = 0;
    std::int32_t lockObjectPhase = 0;
    std::int32_t pickUpPhase = 0;
    std::int32_t dropPhase = 0;
    std::array<std::int32_t, 8> countdowns{};

    // 0 when the creature keeps its facing ("NotReorienting").
    std::int32_t mayReorient = 1;
    std::int32_t goldHeld = 0;
    // Set from the creature's making until a player's character record
    // first carries its sheet values (armour class, gold, experience).
    std::int32_t characterSheetPending = 1;
    std::uint16_t soundSetId = 0xFFFF;
    std::uint8_t bodyBag = 0;
    std::int32_t poisoned = 0;
    std::int64_t poisonEffectId = -1;
    // Set while a disease effect holds the creature.
    std::int32_t diseased = 0;
    std::uint16_t movementAbility = 0xFFFF;
    std::uint8_t actionPriority = 0;
    ObjectId actionPriorityTarget = kInvalidObjectId;
    std::uint32_t activityFlags = 0;
    std::uint32_t activityLocks = 0;
    std::int32_t weaponEffectFlag = 0;
    float movementRateFactor = 1.0f;
    float baseMovementRateFactor = 1.0f;
    std::uint8_t statusEffectFlag = 0;
    std::int32_t steeringActive = 0;
    std::int32_t jumped = 0;
    // The areas of effect whose shapes the creature stands in, kept by
    // the areas of effect as they move and as creatures enter and leave.
    std::vector<ObjectId> standingInAreaEffects;
    ObjectId encounterId = kInvalidObjectId;
    std::int32_t encounterNotified = 0;
    std::int32_t equippedWeight = 0;
    std::int32_t isDisguised = 0;
    std::uint16_t disguiseAppearance = 0;
    // Left hand, right hand, body, head.
    std::array<ObjectId, 4> visibleEquipmentIds{kInvalidObjectId, kInvalidObjectId, kInvalidObjectId,
                                                 kInvalidObjectId};
    std::array<std::uint8_t, 6> appearanceBytes{};
    std::uint8_t appearanceFlag = 1;
    std::int32_t headUpdateFlag = 0;
    std::uint8_t appearanceMark = 255;
    std::int32_t moveState = kMoveReplan;
    float slideDistance = 0.0f;
    std::int32_t runRequested = 0;
    std::int32_t roundRecompute = 0;
    std::int32_t alertTimer = 0;
    std::array<std::int32_t, 2> handValues{};
    std::int32_t itemPowerTimer = 0;
    float effectTravelTime = 37.0f;
    std::int32_t needsDefaultClothes = 0;
    std::int32_t stealthValue = 0;
    std::int32_t appearanceValue = 0;

    // The stealth activity as the party code switches it.
    std::int32_t stealthActive = 0;

    // What the combat round keeps of the creature's current and last
    // actions.
    ObjectId attackTarget = kInvalidObjectId;
    ObjectId spellTarget = kInvalidObjectId;
    ObjectId currentAttackTarget = kInvalidObjectId;
    ObjectId lastAttackTarget = kInvalidObjectId;
    ObjectId usedItemTarget = kInvalidObjectId;
    ObjectId requestedAttackTarget = kInvalidObjectId;
    std::int32_t combatActionKind = 0;
    std::int32_t lastCombatActionKind = -1;
    std::int32_t combatSpellId = -1;
    std::int32_t lastCombatSpellId = -1;
    std::int32_t lastSpecialAttack = 0;
    std::int32_t previousSpecialAttack = 0;
    // Set while a spell the round started waits to be cast.
    std::int32_t pendingCastMarker = 0;

    // ---- Where a player's creature enters the module: the area, place and
    // facing it is set down at (the server's player admission).
    ObjectId savedAreaId = kInvalidObjectId;
    Vector savedPosition{};
    Vector savedFacing{1.0f, 0.0f, 0.0f};

    // ---- After the combat round (CQVSCreature_CombatContinue.cpp).
    // The refill-force flag of effect type 98: set, each round's end fills
    // the creature's force points to its maximum.
    std::int32_t forcePointsMarker = 0;
    // Set when the creature's attack target was changed for it.
    std::int32_t targetChangedMarker = 0;
    // What a creature the player leads does once its round ended: keeps
    // fighting a target still hostile and in reach, or turns to the nearest
    // hostile creature when its target went down (round the candidate, then
    // round itself), or stands down.
    void ContinueAfterRound(std::int32_t targetWentDown, std::int32_t spellRound, ObjectId candidate);
    // The nearest living creature hostile to this one whose distance to the
    // centre object is within this creature's attack search range toward
    // it; the invalid id when none.
    ObjectId FindNearestHostileAround(ObjectId centre);

    // ---- What the action queue resets (CQVSCreature_ActionTargets.cpp).
    // With nothing queued: the combat partners, the walk's goal object and
    // that object's last known place (x, y) are forgotten.
    void ClearActionTargets();
    // After the queue was cleared: the walk stops and forgets its search and
    // goal object; with clearCombat the round drops its pending attacks.
    void ResetWalkAfterQueueClear(std::int32_t clearCombat);

    // ---- Effect index, ability refresh and force points
    // (CQVSCreature_EffectIndex.cpp).
    void RebuildEffectIndex() override;
    // Acting aggressively ends the creature's sanctuary and the concealment
    // that breaks on action.
    void BreakConcealment();
    // Keeps what an ability effect changes in step with it: the cached
    // modifier, and hit points, force points and powers per day with it.
    void RefreshForEffect(CGameEffectData* effect) override;
    // The creature's maximum force points; 0 for a creature without them.
    std::int32_t ComputeMaxForcePoints() const;
    // The client's creature of the same id; null when the client has none.
    CQVCCreature* GetClientCreature() const;
    bool HasEffectOfType(std::uint16_t type) const;
    // Unarmed strikes are no feature of this rule set.
    static std::int32_t HasUnarmedStrikeFeature() { return 0; }
    // 1 when the object is a party member the client forms whose hit points
    // with temporary ones are 0 or less: it neither dies nor acts.
    static std::int32_t IsDownedPartyMember(const CQVSObject* object);

    // ---- Effect bonus totals (CQVSCreature_EffectTotals.cpp).
    enum EffectBonusKind : std::int32_t {
        kBonusAttack = 1,
        kBonusDamage = 2,
        kBonusSavingThrow = 3,
        kBonusAbility = 4,
        kBonusSkill = 5,
    };
    // The net bonus of the applied effects of one kind in a situation, under
    // the stacking rules and caps: effects of one spell or one item keep
    // only the strongest, effects of no source add up. versus is the
    // opponent or target (may be null); spread (may be null) is set to 0 and
    // the damage kind lowers it by what maximised dice could fall short.
    std::int32_t SumEffectBonuses(std::int32_t kind, CQVSObject* versus, std::int32_t* spread,
                                  std::int32_t elementalOnly, std::int32_t maximise, std::int32_t saveType,
                                  std::int32_t saveVersusType, std::uint8_t skill, std::uint8_t ability,
                                  std::int32_t offHand);
    std::int8_t GetEffectAttackBonus(CQVSObject* opponent);
    // The attack (1) or damage (2) effects that count, one of each alike
    // group, for the character sheet's breakdown; empty for other kinds.
    std::vector<CGameEffectData*> CollectBonusEffects(std::int32_t kind) const;
    // Armour class increases less decreases over the whole effect list.
    std::int32_t GetNetArmorClassEffect() const;

    // The scratch tables of SumEffectBonuses, one per side (increases,
    // decreases): the kept amounts with the spell or item they came from
    // and, for damage, their damage type. An entry is free while its value
    // is -1.
    struct EffectBonusTable {
        static constexpr int kEntryCount = 36;
        static constexpr std::int32_t kFree = -1;
        void Reset();
        std::array<std::int32_t, kEntryCount> value{};
        std::array<std::int32_t, kEntryCount> spellId{};
        std::array<ObjectId, kEntryCount> itemId{};
        std::array<std::int32_t, kEntryCount> damageFlag{};
    };
    EffectBonusTable effectIncrease;
    EffectBonusTable effectDecrease;

    // ---- Creature tick (CQVSCreature_Tick.cpp).
    // Runs the spawn script once, the heartbeat with the state script and
    // the two perception passes when they are due; fromTick is 0 when an
    // event arrives before the spawn script has run.
    void UpdateScriptTimers(std::int32_t fromTick);
    // The combat round's step of one tick.
    void UpdateCombatRound();
    // Ends the pause of the creature's round, carrying the overflow into the
    // round's timer.
    void ContinueCombatRound(std::int32_t overflow);
    // ---- Strikes of the current attack played at their moment in the
    // attack animation (CQVSCreature_Strikes.cpp). Plays the first queued
    // strike of the current attack record: restores it into the record,
    // plays it against the record's target and drops it.
    void PlayNextStrike();
    // Plays the strike restored into the current attack record against the
    // target: the critical-hit cue for the local player's creature, then
    // what the strike carries to the target (its damage, the effects and
    // feedback it holds) at the moment the blow lands or the shot arrives.
    void PlayStrike(std::int32_t ranged, ObjectId target);
    // The attacks of the round against the target, the attack animation
    // taking animationTime ms. A target that is no creature, door or
    // placeable lifts the round's pause and leaves the creature in its
    // ready stance; otherwise it becomes the current attack target and the
    // creature drops its stealth and conversation.
    void StartAttacks(ObjectId target, std::int32_t attacks, std::int32_t animationTime, std::int32_t scripted,
                      std::int32_t forcedDischarge, std::int32_t forcedResult, std::int32_t forcedDamage);
    // ---- The attack action (CQVSCreature_AttackAction.cpp): action 12
    // checks the attack, closes in, pairs the rounds, pauses the round for
    // the animation and resolves the round's attacks. Results 1 waiting,
    // 2 done (or given up), 3 failed.
    std::int32_t RunAttackAction(CQVSQueuedAction& entry);
    // A leap at a creature 10 m or more away along a direct walk, for a
    // creature with feat 101 and a glowblade in hand; specialAttack becomes
    // the leap's attack (103, 102 or 101 by the feats held). 1 when started.
    std::int32_t TryCombatLeap(ObjectId target, std::int32_t& specialAttack);
    // The appearance's "MODELTYPE" begins with L or S.
    std::int32_t HasLargeOrSmallModel() const;
    // The player's step round the target in combat: 2 toward, 3 away, 4 and
    // 5 sideways; a step the walkmesh or area refuses ends the pause.
    void CombatStep(std::int32_t kind, std::int32_t pauseLength, ObjectId target);
    // The creature stops attacking: no attention target, idle, combat mode
    // 0, no special attacks pending.
    void AbandonAttack();
    // The attack turns to the new target (the action's target parameter
    // too, when an entry is given).
    void RetargetAttack(CQVSQueuedAction* entry, ObjectId target);
    // What attacks need of the creature, beside the action mask (0x04 and
    // 0x80 to attack, 0x02 to step): the remembered blocked place, the
    // marker of a round its partner started, the auto-hit marker (the
    // assured-hit flag of effect type 101), the marker that keeps it from
    // deflecting, the forced deflection (the special attack flags of effect
    // type 104: the switch, and the result it forces), the leap target, the
    // class of its last result (0 hit, 1 miss, 2 deflected) and the
    // engagement countdown (-1 stopped).
    Vector lastBlockedPosition{};
    std::int32_t engagedMarker = 0;
    std::int32_t autoHitMarker = 0;
    std::int32_t deflectionBlockedMarker = 0;
    std::int32_t forcedDeflection = 0;
    std::int32_t forcedDeflectionResult = 0;
    ObjectId leapTarget = kInvalidObjectId;
    std::int32_t lastAttackResultClass = 0;
    std::int32_t engagementCountdown = -1;

    // ---- Strikes and the attack roll (CQVSCreature_AttackRoll.cpp).
    void ResolveRangedAttack(ObjectId target, std::int32_t animationTime, std::int32_t scripted,
                             std::int32_t discharge, std::int32_t forcedResult, std::int32_t forcedDamage);
    void ResolveMeleeAttack(ObjectId target, std::int32_t attacks, std::int32_t animationTime, std::int32_t scripted,
                            std::int32_t animationChoice, std::int32_t forcedResult, std::int32_t forcedDamage);
    void ResolveAttackRoll(CQVSObject* target, std::int32_t scripted, std::int32_t forcedResult);
    void ApplyRangedSpecialAttack(CQVSObject* target, std::int32_t strike);
    void ApplyMeleeSpecialAttack(std::int32_t strike, CQVSObject* target);
    void CheckSneakAttack(CQVSCreature& target);
    // 1 when the target deflects the shot (the record's result 8 or 9).
    std::int32_t TryDeflect(CQVSObject* target, std::int32_t wouldHit);
    std::int32_t CanDeflectShot(CQVSObject* target, std::int32_t byShield, std::int32_t shieldAllowed,
                                std::int32_t& shieldValue, std::int32_t switchBit);
    void CheckSpecialEffectResisted(CQVSObject* target);
    // An effect of the creature's attack held the target in a condition of
    // the kind: the current attack record notes the kind and that a
    // condition was inflicted.
    void NoteConditionInflicted(std::int32_t kind, ObjectId target);
    // Where a missed shot ends: beside the target, on what blocks the line.
    Vector ComputeMissPoint(CQVSObject* target);
    void SetRangedReaction(CQVSObject* target, std::int32_t animationTime, std::int32_t anyHit);
    void SetMeleeReaction(CQVSObject* target, std::int32_t animationTime, std::int32_t scripted);
    // The "WeaponDischarge" row of a discharge value and its cells.
    CExoText GetDischargeRowLabel(std::int32_t discharge) const;
    std::int32_t GetShotCount(std::int32_t discharge) const;
    std::int32_t GetHitCount(std::int32_t discharge) const;
    std::int32_t GetSwitchMaskBit(std::int32_t discharge, std::int32_t shot) const;

    // ---- Damage, killing blows and shields (CQVSCreature_StrikeDamage.cpp).
    void RollStrikeDamage(CQVSObject* target, std::int32_t scripted, std::int32_t scriptedDamage);
    void CheckRangedKillingBlow(CQVSObject* target);
    void CheckMeleeKillingBlow(CQVSObject* target);
    std::int32_t GetEffectDamageBonus(CQVSObject* target);
    // New effects: A and B (each with its integer 0) under a link effect
    // made by the creature; the given effect and a new B under a link.
    CGameEffectData* MakeLinkedEffectPair(std::uint16_t typeA, std::int32_t intA, std::uint16_t typeB,
                                          std::int32_t intB);
    CGameEffectData* LinkEffect(CGameEffectData* effect, std::uint16_t typeB, std::int32_t intB);
    // ---- On-hit properties and hit visuals (CQVSCreature_OnHit.cpp).
    void ApplyOnHitProperties(CQVSCreature& target);
    void AddDamageHitVisuals(CQVSObject* target);

    // ---- Delivery (CQVSCreature_Strikes.cpp).
    void SendAttackResult(ObjectId target);
    void DeliverRangedStrike(ObjectId target);
    void DeliverMeleeStrikes(ObjectId target, std::int32_t count);
    void ShowImpactAtPoint(const Vector& point, std::int32_t delay);
    void SendProjectile(std::int32_t record, std::int32_t delay, std::int32_t hit, std::int32_t switchBit);
    // A shot of the weapon from the creature to the target at the end: its
    // flight time, path kind 1 for a hit (0 for a miss) and the weapon's
    // ammunition type (255, nothing shown, for a weapon of no base item).
    static constexpr std::uint8_t kShotPathHit = 1;
    static constexpr std::uint8_t kShotPathMiss = 0;
    static constexpr std::uint8_t kNoAmmunition = 255;
    static constexpr std::int32_t kMissResult = 4;
    ProjectileShot ShotOf(const CQVSItem& weapon, ObjectId target, const Vector& end, std::int32_t delayMs, bool hit) const;

    // Sets the combat flag of the creature's client copy to the state when
    // the creature itself was the target (kind 1).
    void ShowCombatStateOnClient(std::int32_t state, std::uint8_t kind);
    // The excited state drives the battle music of a player's area: the row
    // of "ExcitedDuration" raises it, the tick counts it down.
    void UpdateExcitedTimer();
    void SetExcitedState(std::int32_t row);
    // Enters (1) or leaves (0) the combat state; kind 1 when the creature
    // itself was the target of the hostile act, 2 when it joined in.
    void SetCombatState(std::int32_t state, std::uint8_t kind);
    // Vision flags the vision effects set: bit 0 and bit 2 see through
    // concealment, bit 1 is true seeing, bit 3 impairs sight unless bit 1
    // is set, bit 4 blinds.
    std::uint8_t visionFlags = 0;
    // 1 when the creature's own sight is impaired (CQVSCreature_Sight.cpp).
    std::int32_t IsSightImpaired() const;
    // 1 when a concealment effect of this creature hides it from the
    // viewer: the first concealment effect whose race and alignment
    // filters admit the viewer decides, unless the viewer's vision sees
    // through its kind.
    // A sanctuary of this creature hides it from a hostile viewer that
    // fails its Will save (the viewer's entry keeps the outcome).
    std::int32_t IsConcealedFrom(CQVSCreature& viewer) const;
    // Weapons (CQVSCreature_Weapons.cpp).
    // The item's "WeaponSize" less the creature's size; -10 below -2 or
    // above 1.
    std::int32_t GetWeaponSizeDifference(const CQVSItem* item) const;
    // The damage flags of the weapon of the current attack (8 for a
    // weapon whose row has none), 1 without a weapon.
    std::uint32_t GetCurrentWeaponDamageFlags() const;
    // A combat cue of the creature's sound set to the local player nearby.
    void PlayCombatVoiceCue();
    // Always 0: the can-act tests ask it beside death and being downed, but
    // no state of the engine incapacitates a creature. A condition holds a
    // creature through its action mask and condition kind (IsDisabled),
    // which keep its condition stance and leave it a target.
    std::int32_t IsIncapacitatedStub() const { return 0; }
    // The condition kind: the kind of the strongest condition effect (type
    // 8) on the creature, 0 for none. Any kind disables the creature
    // (IsDisabled) and picks its stance; it also selects the
    // "StateScripts" row run after each heartbeat: 1 row 3, 11 row 1, 2
    // row 2, any other value none.
    std::uint8_t stateScriptRow = 0;
    // Added to the walkmesh height in the lifted movement states 4 and 5.
    float heightOffset = 0.0f;

    // Steps of the tick.
    void KeepOnGround(CQVSArea& area);
    void UpdateCombatTimeout();
    void Regenerate();
    void RefreshActionSlotsWhenDue();
    void UpdateAiLevel(const CQVSArea* area);
    void UpdateStealthExperience(CQVSArea& area);
    void RunHeartbeat();

    // ---- Action cancellation, animation and activity
    // (CQVSCreature_Animation.cpp).
    // Turns the ready and movement animations into the creature's stance,
    // injured or stealth forms; a dead or downed creature takes only the
    // death and getting-up poses.
    void ChangeAnimation(std::int32_t animation) override;
    // Picks the stance state for the creature's condition and asks for the
    // ready animation in it: a dead or downed creature keeps a lying state
    // (3, 4 or 14) or takes 14 or 4 by its pose; a creature on its feet
    // stands in state 0.
    void UpdateAmbientAnimState();
    std::int32_t GetReadyAnimation() const;
    void CancelRest(std::int32_t feedbackId);
    // The equip and unequip actions the round scheduled, once the first of
    // its scheduled actions is due.
    void ApplyScheduledEquipChanges();
    void ClearTimedPlayerEffect();
    // The ten action slots the player's display shows, one per queued
    // action group with a shown action.
    void RefreshActionSlots();
    // A mode toggle of the player's input (1 stealth, 2 to 7 combat modes);
    // 0 when the creature cannot act.
    std::int32_t ToggleMode(std::int32_t kind);
    void ChangeCombatMode(std::uint8_t mode, std::int32_t flag);

    // What the effect handlers keep on the creature.
    // Carried to the clients with the creature's updates.
    std::uint8_t clientDisplayByte = 0;
    // Sorted by ascending priority; equal priorities in arrival order.
    std::vector<CQVSStatusIcon> statusIcons;
    // Feedback message n to the player that controls the creature, with
    // the data's values (an empty record when none is given); nothing when
    // no player controls it.
    void NotifyFeedback(std::int32_t feedbackId, std::unique_ptr<CQVMessageData> data);
    // The record as it stands to the player that controls the creature
    // (feedback message 7); 0 when no player controls it. The caller keeps
    // the record.
    std::int32_t ForwardMessageToPlayer(const CQVMessageData* data);

    // What the objects it attacks record of the creature: the weapon of its
    // last attack.
    ObjectId lastWeaponUsed = kInvalidObjectId;

    // ---- Requests (CQVSCreature_Requests.cpp): wishes of the player's
    // input, the scripts and the AI turned into queued or combat-round
    // actions; 1 when accepted, 0 when refused.
    // PrepareForPlayerCommand kinds: spell and talent commands and object
    // commands clear the queue only over routine work; steering and the
    // commands that replace what the creature does always clear it.
    static constexpr std::int32_t kCommandSpell = 1;
    static constexpr std::int32_t kCommandObject = 2;
    static constexpr std::int32_t kCommandReplaceAlso = 4;
    static constexpr std::int32_t kCommandReplace = 8;
    static constexpr std::uint8_t kHighestRoutinePriority = 9;
    void PrepareForPlayerCommand(std::int32_t kind);
    // AiDriven: 1 unless a player steers the creature.
    void RefreshAiDriven();
    // Direct (1): queues the attack in a new group; otherwise the attack is
    // scheduled in the combat round. further are passed to the attack
    // unchanged.
    std::int32_t RequestAttack(ObjectId target, std::int32_t roundValue, std::int32_t clearRound,
                               std::int32_t attackValue, std::int32_t clearQueue, std::int32_t atFront,
                               std::int32_t direct, const std::array<std::int32_t, 8>& further);
    // The creature's faction hears of the actor's hostile act: this creature
    // and the members of its faction nearby that regard the actor as hostile
    // enter combat.
    void UpdateHostility(ObjectId actor);
    struct SpellRequest {
        std::int32_t spell = -1;
        std::uint8_t classSlot = 0;
        std::uint8_t firstByte = 0;
        std::uint8_t secondByte = 0;
        std::int32_t value = 0;
        ObjectId target = kInvalidObjectId;
        Vector point{};
        std::int32_t asLocation = 0;
        std::int32_t atFront = 0;
        std::int32_t noChecks = 0;
        std::uint32_t flags = 0;
        // 1 casts where the creature stands, without walking.
        std::int32_t mode = 0;
        std::int32_t first = 0;
        std::int32_t second = 0;
        std::int32_t direct = 1;
    };
    std::int32_t RequestCastSpell(const SpellRequest& request);
    std::int32_t RequestUseItemPower(ObjectId item, std::int32_t property, std::int32_t value, ObjectId target,
                                     std::int32_t first, std::int32_t second, std::int32_t atFront,
                                     const Vector& targetPoint, std::int32_t asLocation, std::int32_t direct);
    // The distance from which a spell of the range letter reaches the
    // target: the letter's range plus both personal spaces less 0.1 each
    // ("P" counts as "T").
    float GetSpellRangeToTarget(const CExoText& letter, ObjectId target);
    std::int32_t RequestPickUpItem(ObjectId item, ObjectId second, std::int32_t value);
    std::int32_t RequestDropItem(ObjectId item, const Vector& point, std::int32_t value);
    std::int32_t RequestUseItemOnCreature(ObjectId item, ObjectId target, std::int32_t value);
    // Trap action types 25-29.
    std::int32_t RequestTrapAction(ObjectId target, std::int32_t type, ObjectId object, const Vector& point);
    void ScheduleRoundActionOnObject(std::int32_t first, std::int32_t second, std::int32_t third,
                                     std::int32_t fourth);
    void ScheduleRoundActionAtPoint(std::int32_t first, const Vector& point, std::int32_t second);

    // ---- Progress and sound cues (CQVSCreature_Notices.cpp).
    // The progress bar of the controlling player, shown for the duration
    // with the action's kind, and hidden again.
    void StartActionProgress(std::uint32_t ms, std::uint8_t kind);
    void StopActionProgress();
    // The sound-set cue to every player whose creature is in this area
    // within 30 m.
    void PlaySoundCueNearby(std::uint8_t cue);

    // ---- Reports to nearby players (CQVSCreature_Reports.cpp): the
    // client-side messages (major 18, the kind as minor) that go to the
    // players of the creature's faction whose creatures stand in its area,
    // within 30 m where the name says "nearby". The caller keeps the data.
    static constexpr float kReportRange = 30.0f;
    // Kind 16, the stealth roll report, to the whole area.
    void SendStealthReport(const CQVMessageData& data) const;
    // Kind 2 with the flag, else 3: the damage effect's reports.
    void SendDamageReportNearby(const CQVMessageData& data, std::int32_t flag) const;
    // Kind 11, feedback whose number is the data's integer 9.
    void BroadcastFeedbackNearby(const CQVMessageData& data) const;
    // Kind 9 to the player controlling the creature; the data goes.
    void SendToOwnPlayer(std::unique_ptr<CQVMessageData> data) const;
    // Kind 18, the attack roll report.
    void SendAttackReportNearby(const CQVMessageData& data) const;
    void SendReportNearby(std::uint8_t kind, const CQVMessageData& data) const;
    // The parts of an attack's report: to this creature's faction players
    // and those of the other creature, each player once.
    void SendCombatReport20(ObjectId other, const CQVMessageData& data) const;
    void SendCombatReport21(ObjectId other, const CQVMessageData& data) const;
    void SendCombatReport22(ObjectId other, const CQVMessageData& data) const;
    void SendCombatReport23(ObjectId other, const CQVMessageData& data) const;
    void SendCombatReport25(ObjectId other, const CQVMessageData& data) const;
    void SendCombatReport26(ObjectId other, const CQVMessageData& data) const;
    // Kind 27, the poison notice.
    void SendPoisonReportNearby(const CQVMessageData& data) const;
    // The timed effect (major 48) to a player character's player.
    void SendTimedPlayerEffect(std::uint32_t duration, std::uint8_t code) const;

    // Creature files ("UTC "), as the party's companion files keep them: a
    // creature written with SaveToGff reads back with ReadTemplate.
    static constexpr std::uint16_t kTemplateResourceType = 2027;
    static constexpr const char* kTemplateFileType = "UTC ";
    // 1 when the template of the name was read; fields it lacks keep their
    // values.
    std::int32_t ReadTemplate(const CResName& name, std::int32_t templateFlag);
    // False when a field could not be written.
    // Written as of a creature no player steers: a player-controlled one
    // is steered again afterwards with a fresh follow record at AI level 4;
    // any other ends at AI level 2.
    bool SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct);
    // The creature as it is under its disguise: its own appearance, not
    // disguised, and no disguise effect to load back. The live creature
    // stays disguised (CQVSCreature_Disguise.cpp).
    bool SaveUndisguisedToGff(CResGFF& file, const CResGFFStruct& gffStruct);
    // An instance as SaveToGff writes it (an area's saved "Creature List"
    // entry); restoring is 1 for a saved game. 0 when the statistics refuse
    // it. The caller places the creature afterwards.
    std::int32_t LoadInstance(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t restoring);
    // The fourteen event scripts; a missing field keeps the slot's script.
    void ReadScriptSlots(const CResGFF& file, const CResGFFStruct& gffStruct);
    // "Equip_ItemList" (each element's struct id the slot) and "ItemList"
    // (the creature's own carried items), each element an item's id and
    // fields. Read with idsFromFile, items keep their saved ids while free;
    // an equipped item that no longer fits goes with the carried ones. A
    // template's elements name item templates instead. The possessor flag
    // lets the items' new possessor be announced.
    bool SaveItemLists(CResGFF& file, const CResGFFStruct& gffStruct) const;
    void ReadItemLists(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t idsFromFile,
                       std::int32_t possessorFlag, std::int32_t templateFlag);
    // "PerceptionList": each entry's object id and flags ("PerceptionData":
    // bit 0 seen, bit 1 heard, bits 2-3 the value, bit 4 the state), read
    // back with the statistics.
    bool SavePerceptionList(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // The steps after every read: a player character's AI level and
    // droppable items, the tag filed with the module, the faction, the
    // walking sizes, the racial-type marker, the dead state of a creature
    // without hit points and the appearance's columns.
    void CompleteLoad();
    // "PM_IsDisguised" and, when set, "PM_Appearance".
    void ReadDisguise(const CResGFF& file, const CResGFFStruct& gffStruct);
    // "StealthMode" turns the stealth activity on (unless the creature
    // talks or is kept from stealth) or off.
    void ReadStealthMode(const CResGFF& file, const CResGFFStruct& gffStruct);
    // The lying states 3 and 4 become 14 while the creature lies in a
    // death or knock-down pose.
    void SetAmbientAnimState(std::uint8_t state);
    // Legs, arms, size, weapon scale and preferred attack distance from the
    // appearance's row, with the movement rate when asked; the statistics
    // refresh on the next tick.
    void ApplyAppearanceColumns(std::int32_t refreshMovementRate);
    // The quest journal a player character file keeps, taken only while
    // the party's journal is empty.
    void ReadJournal(const CResGFF& file, const CResGFFStruct& gffStruct);
    // The saved faction joined again; an unknown one gives faction 1.
    void JoinSavedFaction();
    // The walking sizes from the statistics' row of the appearance table;
    // a template that names its appearance applies them as it is read.
    void ApplyAppearanceRadii();
    // The disguise effect (CQVSCreature_Disguise.cpp): 0 when already
    // disguised; otherwise the appearance is kept for later and the new
    // one taken, and, unless loading, the creature moves to a spot where
    // its new body can stand.
    std::int32_t ApplyDisguise(std::uint16_t appearance, std::int32_t loading);
    std::int32_t RemoveDisguise();
    void SwitchAppearance(std::uint16_t appearance, std::int32_t loading);

    // Experience (CQVSCreature_Experience.cpp): the amount scaled by the
    // "NPC" table's "PercentXP" of the creature's companion slot, when it
    // has one, and of the player's row, rounded up.
    void GiveExperience(std::int32_t amount);

    // Items (CQVSCreature_Items.cpp): the creature's repository, its
    // credits and cards, feedback to its player and items changing hands.
    static constexpr std::int32_t kMaxGold = 999999999;
    static constexpr std::int32_t kFeedbackGoldGained = 148;
    // With the party flag, the party's repository for a party member; the
    // creature's own otherwise.
    CQVItemRepository& GetItemRepository(std::int32_t party = 0);
    void ReduceCarriedWeight(std::uint32_t tenths);
    // Set when the creature's body-slot item could not be equipped as it
    // loaded: it must not stand there without clothes.
    std::int32_t needsClothes = 0;
    // While needsClothes is set: the default clothing ("g_a_clothes01")
    // from among the carried items, or made from its template, goes on the
    // body and the flag is cleared.
    void EnsureDefaultClothing();
    // Adds credits up to kMaxGold, to the party's for a player-controlled
    // creature, with feedback of what was added when notice is set and the
    // amount changed.
    void AddGold(std::int32_t amount, std::int32_t notice);
    // The party's credits for a player-controlled creature, else its own.
    std::int32_t GetGoldHeld() const;
    // Takes credits, never below 0, with feedback of what was taken when the
    // flag is 1 and the amount changed.
    void RemoveGold(std::int32_t amount, std::int32_t feedback);
    static constexpr std::int32_t kFeedbackGoldLost = 149;
    // Sets the credits GetGoldHeld reads, held to 0..kMaxGold.
    void SetGoldHeld(std::int32_t amount);
    // The card's stack joins the party's collection entry of its kind
    // (CQVSItem::GetCardKind); the first card brings the side deck
    // ("g_I_VosSidebd001", base item 43) among the party's items.
    void AddCardsToCollection(const CQVSItem& card);
    // The card's stack leaves its collection entry, which stays at 0 or
    // more.
    void RemoveCardsFromCollection(const CQVSItem& card);
    // Hands credits to the target: a creature receives them, a placeable
    // container or container item is given a credits item, no target drops
    // one at the location. The amount is at most the credits held. 1 when
    // handed over; 0 for no amount, a missing credits template or a target
    // that cannot take them.
    std::int32_t GiveCredits(ObjectId target, const Vector& location, std::int32_t amount);
    // Items worn in the first 14 slots unless repositoryOnly, and the
    // party-aware repository's, only droppable ones with droppableOnly and
    // no plot item with skipPlot.
    std::int32_t CountItems(std::int32_t droppableOnly, std::int32_t repositoryOnly, std::int32_t skipPlot);
    // ---- Item stacks (CQVSCreature_Stacks.cpp): the player's stack
    // requests. B dropped onto A joins A's stack as far as the base item's
    // "Stacking" allows; when A is worn and B keeps items (or they do not
    // stack), B is equipped in A's slot in its place.
    void MergeItemIntoStack(CQVSItem* stack, CQVSItem* dropped);
    // Splits count items off into a new stack stored where the item is
    // carried: the party-aware repository, or the carried container that
    // holds it.
    void SplitItemStack(CQVSItem* item, std::int32_t count);

    // The allowed-action mask: 0xFFFF free, 0 dead; bit 1 move, bits 2 and
    // 7 attack, bit 3 use force powers, bit 8 stand. Effects of type 23
    // narrow it.
    static constexpr std::uint16_t kActionMaskFree = 0xFFFF;
    static constexpr std::uint16_t kActionMaskMove = 0x0002;
    std::uint16_t actionMask = kActionMaskFree;
    // The class bonus bundles of the extreme alignments: type 108 at
    // GoodEvil 100, type 109 at 0, none between.
    void UpdateAlignmentBonusEffect();

    // ---- Armour class, hit points and damage intake
    // (CQVSCreature_Vitals.cpp).
    // The character sheet's armour class, without an opponent.
    std::int16_t ComputeArmorClass() const;
    // A player character steered by its player counts its levels' hit dice
    // and Constitution; any other creature its stored maximum with the
    // Constitution and toughness feats of each level. includeFeatBonus adds
    // the per-level toughness feats.
    std::int32_t GetHitPointsMax(std::int32_t includeFeatBonus) const override;
    // The damage effect's path: a player's side takes damage scaled by the
    // chosen difficulty, temporary hit points soak it first, and the
    // difficulty may keep the player's character at 1 hit point.
    void ApplyDamage(std::int32_t damage, std::int32_t noFeedback);
    std::int32_t GetSpellSaveDC() const;
    // 1 when the combat round holds a scheduled action whose target and
    // second target object both exist and are no dead creatures, and whose
    // request flag is set.
    std::int32_t HasTargetedRoundAction() const;
    std::uint8_t GetEffectiveCharisma() const;

    // ---- Kill experience (CQVSCreature_KillExperience.cpp).
    // The dead creature's experience for the party and the report of it.
    void AwardKillExperience();
    // What the kill is worth before the party's bonus: the "XPTable" cell
    // of the reference player's level and the creature's challenge rating,
    // scaled by the "NPC" table.
    float GetKillExperienceValue() const;
    // Feedback 4 with the data to the players of the earner's faction in
    // its area within 30 m.
    void SendKillExperienceFeedback(const CQVMessageData& data) const;

    // ---- Creature action handlers: conventions and small handlers
    // (CQVSCreature_SmallActions.cpp) and the approach, facing and
    // positioning actions (CQVSCreature_Approach.cpp). Each takes its queue
    // entry and answers an action result; an entry whose parameters are not
    // the action's (count or type codes) fails.
    // Puts every creature action handler of these files into the table.
    static void RegisterActionHandlers(CQVSActionHandlerTable& table);
    // False while the creature is dead, incapacitated or a downed party
    // member: most handlers fail then.
    bool CanTakeActions() const;
    // Takes the creature out of the world at once: the queue goes, a
    // vanishing effect plays where it stood and it is destroyed.
    void VanishWithEffect();
    std::int32_t RunWaitForCombatRoundAction(CQVSQueuedAction& entry);
    // The round action (CQVSCreature_RoundAction.cpp): the next due request
    // scheduled in the combat round, one per round, carried out. In
    // progress while the round runs or is paused, back to the tail after an
    // immediate request, done once no round runs.
    std::int32_t RunRoundAction(CQVSQueuedAction& entry);
    std::int32_t PerformScheduledTalentUse();
    void PerformScheduledMove(const CQVSRoundAction& action);
    std::int32_t RunSendPlayerMessageAction(CQVSQueuedAction& entry);
    std::int32_t RunScheduleCorpseDecayAction(CQVSQueuedAction& entry);
    std::int32_t RunHoldAnimationAction(CQVSQueuedAction& entry, std::int32_t animation);
    std::int32_t RunMoveToObjectAction(CQVSQueuedAction& entry);
    std::int32_t RunMoveAwayFromObjectAction(CQVSQueuedAction& entry);
    std::int32_t RunFollowStoredPathAction(CQVSQueuedAction& entry);
    std::int32_t RunJumpToPointAction(CQVSQueuedAction& entry);
    std::int32_t RunMoveToLocationAction(CQVSQueuedAction& entry);
    std::int32_t RunMoveToObjectInRangeAction(CQVSQueuedAction& entry);
    std::int32_t RunMoveToLocationInRangeAction(CQVSQueuedAction& entry);
    std::int32_t RunFaceObjectAction(CQVSQueuedAction& entry);
    std::int32_t RunMoveAwayFromPointAction(CQVSQueuedAction& entry);
    std::int32_t RunRandomWalkAction(CQVSQueuedAction& entry);
    std::int32_t RunJumpToObjectAction(CQVSQueuedAction& entry);
    std::int32_t RunFacePointAction(CQVSQueuedAction& entry);
    std::int32_t RunFollowPartyLeaderAction(CQVSQueuedAction& entry);
    std::int32_t RunStartFollowingAction(CQVSQueuedAction& entry);
    std::int32_t RunWaitForAreaEntryAction(CQVSQueuedAction& entry);
    std::int32_t RunHoldForPlayerCreatureAction(CQVSQueuedAction& entry);
    std::int32_t RunMoveNearLocationAction(CQVSQueuedAction& entry);
    // Direct steering (CQVSCreature_Steering.cpp): a heading and movement
    // bits from the player's stick; 1 moving, 2 at the goal, 3 blocked or
    // gone through a transition.
    std::int32_t RunMoveInDirectionAction(CQVSQueuedAction& entry);
    std::int32_t AdvanceSteering(std::int32_t run);
    // Queues the player's direct move: from the point the client knows the
    // creature at, the heading in tenths of a degree, the stamp the path
    // search keeps, the movement bits (the run bit dropped under WalkOnly)
    // and the steps that may follow. 0, nothing queued, outside an area.
    std::int32_t QueueDirectMove(std::uint16_t group, float x, float y, std::int32_t heading, std::int32_t stamp,
                                 std::int32_t flags, std::int32_t repeat);
    // Which triggers and areas of effect hold the creature at the point of
    // the area (none without one), with their enter and exit events when
    // the flag is set; true when the contacts changed.
    bool RefreshTriggerPresence(const Vector& point, ObjectId areaId, std::int32_t postEvents);
    // Queues a run to the "Formations" row's point round the object and a
    // turn to face the way the object faces; 0 when the row or object is
    // missing.
    std::int32_t QueueMoveToPointAroundObject(ObjectId object, std::int32_t row, std::int32_t point);
    // Follow distance of a party member settled in formation.
    static constexpr float kFormationFollowDistance = 1.0f;

    // ---- Item usability (CQVSCreature_Usability.cpp).
    // Feedback numbers of a refused equip.
    static constexpr std::int32_t kFeedbackLevelTooLow = 98;
    static constexpr std::int32_t kFeedbackAlignmentRestricted = 207;
    static constexpr std::int32_t kFeedbackClassRestricted = 208;
    static constexpr std::int32_t kFeedbackRaceRestricted = 209;
    static constexpr std::int32_t kFeedbackFeatRestricted = 107;
    static constexpr std::int32_t kFeedbackSlotOccupied = 123;
    // The feat that lifts the alignment, class and feat restrictions and
    // proficiency.
    static constexpr std::uint16_t kFeatItemMastery = 93;
    // An item without a base item row is never usable.
    std::int32_t IsItemUsable(const CQVSItem* item);
    // 0 refused, 1 into a free slot, 2 replacing one item, 3 replacing both
    // hands; the slot may move to the right hand.
    std::int32_t CanEquipItem(const CQVSItem* item, std::uint32_t& slot, std::int32_t fromPlayer,
                              std::int32_t skipLevel, std::int32_t feedback);
    std::int32_t GetHandSlotFit(const CQVSItem* item, std::uint32_t& slot) const;
    std::int32_t HasItemProficiency(const CQVSItem* item) const;
    std::int32_t PassesAlignmentRestriction(const CQVSItem& item) const;
    std::int32_t PassesClassRestriction(const CQVSItem& item) const;
    std::int32_t PassesRaceRestriction(const CQVSItem& item) const;
    std::int32_t PassesFeatRestriction(const CQVSItem& item) const;
    // 1 when the right hand holds a ranged weapon.
    std::int32_t IsWieldingRangedWeapon() const;

    // ---- Equipping and unequipping (CQVSCreature_Equip.cpp).
    static constexpr std::int32_t kFeedbackArmourInCombat = 193;
    static constexpr std::int32_t kFeedbackArmourOffInCombat = 194;
    // Equipment changes asked of the creature: queued, scheduled in the
    // combat round or retargeting one waiting; 1 when accepted.
    std::int32_t RequestEquipItem(ObjectId item, std::uint32_t slot, std::int32_t atFront, std::int32_t skipRound,
                                  std::int32_t value, std::int32_t handValue, std::int32_t noRetarget);
    std::int32_t RequestUnequipItem(ObjectId item, ObjectId container, std::int32_t atFront,
                                    std::int32_t skipRound, std::int32_t value);
    std::int32_t UpdatePendingEquip(ObjectId item, std::uint32_t slot, std::int32_t value, std::int32_t skipRound);
    std::int32_t UpdatePendingUnequip(ObjectId item, ObjectId container, std::int32_t skipRound);
    // Equips at once from the creature's carried items; 1 when done.
    std::int32_t EquipItemNow(CQVSItem* item, std::uint32_t slot, std::int32_t handValue);
    // Unequips at once into the container or the carried items; the stack
    // the item ended in comes back through out.
    std::int32_t UnequipItemNow(CQVSItem* item, ObjectId container, std::int32_t merge, CQVSItem** out,
                                std::int32_t handValue);
    // The primitives: the slot, the properties, the armour value, weight
    // and the equipped event. An item equipped as the creature is loaded
    // passes the loading flag on to the effects of its properties.
    std::int32_t EquipItem(std::uint32_t slot, CQVSItem* item, std::int32_t runProperties, std::int32_t loading,
                           std::int32_t quietB);
    std::int32_t UnequipItem(CQVSItem* item);
    void SetHandValue(std::uint32_t slot, std::int32_t value);
    // 2 when the right-hand item leaves while the left hand holds a weapon
    // (which then moves over), else 1.
    std::int32_t ReleaseRangedPair(const CQVSItem* item);
    // One of the item result messages (major 12) to the controlling player.
    void SendItemResult(std::uint8_t minor, ObjectId item, std::uint32_t slot) const;

    // ---- Item actions (CQVSCreature_ItemActions.cpp,
    // CQVSCreature_UseItem.cpp).
    // Takes the item from the giver (or the ground, for no giver) into the
    // named container item or the creature's carried items, merging stacks;
    // the item comes back as the stack it ended in, null when it was
    // consumed. 1 when taken; 0 when the item is not the giver's or a
    // container would go into a container.
    std::int32_t ReceiveItem(CQVSItem*& item, ObjectId giver, ObjectId container, std::int32_t feedback);
    // Unequips the item and takes it out of the creature's carried items or
    // the carried container holding it; 1 when it left. The possessor is
    // cleared, with events and the feedback flag, unless passOn says the
    // caller moves it on.
    std::int32_t ReleaseItem(CQVSItem* item, std::int32_t passOn, std::int32_t feedback, CQVSItem** released);
    // The action handlers.
    std::int32_t RunPickUpItemAction(CQVSQueuedAction& entry);
    std::int32_t RunEquipItemAction(CQVSQueuedAction& entry);
    std::int32_t RunDropItemAction(CQVSQueuedAction& entry);
    std::int32_t RunUnequipItemAction(CQVSQueuedAction& entry);
    std::int32_t RunUseItemAction(CQVSQueuedAction& entry);
    std::int32_t RunUseItemOnCreatureAction(CQVSQueuedAction& entry);
    // The creature's stance when an animation ends: the client model's, or
    // 10001 in combat and 10000 otherwise.
    std::int32_t GetDefaultAnimation() const;
    // Whether the creature holds the item: equipped, among its carried
    // items (the party's for a party member) or in a bag it carries.
    bool CarriesItem(const CQVSItem& item);
    // One item of a stack the creature carries is used up: the whole item
    // for the last one.
    void ConsumeItem(CQVSItem* item);
    // The skill roll's record (the skill-check message) to the player whose
    // object the creature is.
    void SendRollFeedback(std::unique_ptr<CQVMessageData> data);
    static constexpr std::int32_t kFeedbackNothingToCure = 55;
    static constexpr std::int32_t kFeedbackAlreadyHealthy = 56;
    static constexpr std::int32_t kFeedbackNoUsesLeft = 23;

    // ---- Keys (CQVSCreature_LockActions.cpp).
    static constexpr std::int32_t kFeedbackKeyUsed = 16;
    // Brings the lock of a door or placeable to the state (1 locked, 0
    // open) with the key its "KeyName" names, sought among the items the
    // creature (or its party) carries and then in its equipment slots. 1
    // when the lock is in that state afterwards: at once when it already
    // was; else with the key, which a lock that takes its key uses up (one
    // from the stack). 0 for any other object, a lock without a key name,
    // or no key.
    std::int32_t SetLockWithKey(CQVSObject* target, std::int32_t locked);
    // The key of the tag the creature carries: the item of the tag in its
    // party-aware repository (containers included), else an equipped item of
    // the tag, the first in slot order or, with lastEquipped, the last. Null
    // for an empty tag, without a running server and without a key.
    CQVSItem* FindKey(const CExoText& tag, bool lastEquipped);

    // ---- Overrides and small accessors (CQVSCreature_Overrides.cpp).
    // Names, gender, conversation and portrait from the statistics; the
    // base object's answers (or empty ones) without statistics.
    CResName GetConversationResName() const override;
    std::int32_t IsConversationInterruptible() const override;
    std::uint8_t GetGenderCode() const override;
    CExoText GetFirstNameText() const override;
    CExoText GetLastNameText() const override;
    CResName GetPortraitResName() const override;
    void SetPortraitResName(const CResName& name) override;
    // Members of the client's party never count as dead: they go down.
    std::int32_t IsDead() const override;
    // Hit points below 0.2 of the maximum.
    bool IsBadlyHurt() const
    {
        return static_cast<float>(GetHitPointsLeft(0)) < 0.2f * static_cast<float>(GetHitPointsMax(0));
    }
    // The one low-health rule, for the injured walk and stance and for the
    // client's question: hit points (temporary ones included) below a fifth
    // of the maximum, unless the appearance's "DisableInjuredAnim" is set.
    std::int32_t IsInjured() const;
    // Reads the items of the off hand, on hand, body and head slots into the
    // cache the object-update builder compares against, storing all four
    // when one changed; returns the head slot's item.
    CQVSItem* RefreshEquippedItemIds();
    const std::array<ObjectId, 4>& GetCachedEquippedItemIds() const { return m_equippedItemIds; }
    // A bit for each kind of item worn ("ItemType" 31-36 and 39-41).
    std::uint32_t GetWornItemTypeFlags() const;
    // The per-hand flag the object-update builder sends and clears.
    std::int32_t GetHandUpdateFlag(std::uint32_t slot) const;
    void SetHandUpdateFlag(std::uint32_t slot, std::int32_t value);
    void SetContactMark(std::int32_t value);
    std::int32_t GetContactMark() const { return m_contactMark; }
    void GetContactMarkTime(std::uint32_t& day, std::uint32_t& time) const;
    void RunEndDialogueScript();
    std::int32_t SeesPlayerControlledCreature() const;
    // What the input handler asks before a player's request about an item
    // or from a player's creature; nothing stops them.
    static std::int32_t ItemRequestHook() { return 0; }
    static std::int32_t PlayerRequestHook() { return 0; }

    // ---- Saving throws, disease and poison (CQVSCreature_Afflictions.cpp).
    // d20 + the save of the type (1 Fortitude, 2 Reflex, 3 Will) + the
    // saving-throw effects of the type and kind against the opponent (at
    // most 20) against the DC: 1 saved, 0 failed, 2 immune to the kind.
    // With record set the report waits on the opponent's current attack;
    // otherwise both sides' players get it at once.
    std::int32_t MakeSavingThrow(std::int32_t saveType, std::uint16_t dc, std::uint8_t saveKind,
                                 ObjectId opponent, std::int32_t record);
    // The daily check of a disease (effect type 5): 1 when it struck, 0
    // when the creature saved or the effect is no disease. The next check
    // is stamped one game day after the given moment.
    std::int32_t RunDiseaseCheck(CGameEffectData* disease, std::uint32_t day, std::uint32_t time);
    // One period of a poison of the "poison" row: hit-point and force-point
    // damage and ability damage for the whole periods so far; 0 when the
    // rules have no "poison" table.
    std::int32_t ApplyPoisonDamage(std::int32_t row, CGameEffectData* poison, std::int32_t loading,
                                   float periods);
    // Feedback 93 with the value to the player controlling the creature.
    void SendFeedbackValue(std::int32_t value);

    // ---- The spell-casting action (CQVSCreature_CastSpell.cpp).
    std::int32_t RunCastSpellAction(CQVSQueuedAction& entry);
    // Drops the round's scheduled action that has fallen due.
    void ClosePendingRoundAction();
    // Pays a spell from a class slot's force points, or with slot 254 from
    // a ready special ability; 0 when it cannot be paid.
    std::int32_t PaySpellFromSlot(std::int32_t spellId, std::int32_t slot);
    // Set once the current cast has released its spell.
    std::int32_t spellApplied = 0;
    // Rebuilds spellWitnesses: every creature of the creature's area within
    // the rules' primary range of row 4, none for a spell that only its
    // user sees ("UserType" 1 without an "AltMessage"). Nothing outside an
    // area.
    void CollectSpellWitnesses(std::int32_t spellId, ObjectId target);
    // A party member the player controls shows the HUD status of a creature
    // busy casting or using an item.
    void ShowHudBusyStatus() const;

    // ---- What the script commands keep in the creature: where their walk
    // over its inventory stands (the top-level index, the index inside the
    // container item walked, and that container item), and the object slot
    // a script stored (all bits set until one is stored).
    std::uint16_t inventoryWalkIndex = 0;
    std::uint16_t inventoryWalkInnerIndex = 0;
    ObjectId inventoryWalkContainer = kInvalidObjectId;
    ObjectId scriptObjectSlot = 0xFFFFFFFF;

    // ---- Events and death (CQVSCreature_Events.cpp, _Death.cpp).
    // What the event scripts read back: the perception, spell, dialogue,
    // disturbance and blocking that started them.
    ObjectId lastPerceivedId = kInvalidObjectId;
    std::int32_t lastPerceptionHeard = 0;
    std::int32_t lastPerceptionSeen = 0;
    std::int32_t lastPerceptionInaudible = 0;
    std::int32_t lastPerceptionVanished = 0;
    ObjectId blockingObjectId = kInvalidObjectId;
    // The spell impact whose script runs; the on-hit values only while an
    // item's on-hit impact script runs (1 and its extra value), else 0 and
    // -1.
    std::int32_t spellImpactSpellId = -1;
    ObjectId spellImpactTargetId = kInvalidObjectId;
    Vector spellImpactTargetPosition{};
    ObjectId spellImpactItemId = kInvalidObjectId;
    std::int32_t onHitSpellActive = 0;
    std::int32_t onHitSpellValue = -1;
    std::int32_t eventSpellId = -1;
    std::uint8_t lastAttackMode = 0;
    // The record to the player controlling the creature (feedback message
    // 7); nothing without one. The caller keeps the record.
    void SendFeedbackToOwnPlayer(const CQVMessageData* data);
    // Kind 11: gone for good after death (the body bag, the fade, out of
    // the area, the spawning encounter told). Nothing for a player
    // character, a creature that is not destroyable or one a player
    // controls. May delete the creature.
    void HandleDestroyEvent(std::int32_t noFade);
    // The spawning encounter, while it exists, counts the creature gone,
    // once.
    void NotifySpawningEncounter();
    // Summoned creatures (CQVSCreature_Summons.cpp). A summoned creature
    // arrives: placed in the area at the spot, its spawn script marked as
    // fired and run with it as self. Nothing for a spot that is not a
    // finite point.
    void ArriveAsSummoned(CQVSArea* area, const Vector& spot);
    // Its summoning ends: the queue cleared, visual effect 0 at its place
    // and its destruction queued at once. A summoned party member gives up
    // the player's control first, since the destruction passes over
    // creatures a player steers.
    void Unsummon();
    // The damage shields (effect type 61) of the creature strike back at
    // the attacker of a melee hit the combat code resolved.
    void ApplyDamageShields(CQVSCreature* attacker);
    // Closes the container the creature's player has open, its items moving
    // to the party.
    void CloseOpenContainer();

    // ---- Player requests (CQVSCreature_PlayerRequests.cpp).
    // The feat of the mode toggled on (2, 25 or 54), 0 for none.
    std::uint16_t toggledModeFeat = 0;
    // Spells cost nothing while set.
    std::int32_t freeCasting = 0;
    static constexpr std::int32_t kAnyCasterLevel = -1;
    // The stance state of the condition kind: 3 gives 8, 4 gives 2 and so
    // on; 0 for none.
    std::uint8_t GetConditionStance() const;
    // The feat, or the highest of its "SUCCESSOR" chain the creature has,
    // against the target: a special attack of the round for the feats that
    // are one (1), a mode toggle for feats 2, 25 and 54.
    std::int32_t UseFeat(std::uint16_t feat, std::int32_t unused, ObjectId target);
    std::int32_t UseSkill(std::uint8_t skill, std::uint8_t subId, ObjectId target, const Vector& location,
                          std::int32_t unused, ObjectId item, std::int32_t propertyIndex);
    // A script's talent (CQVSCreature_TalentUse.cpp): type 0 spell, 1 feat,
    // 2 skill, with the talent's class slot, item and property and its two
    // bytes; on a creature, or a spell at the point. 0 when refused.
    struct TalentUse {
        std::int32_t type = -1;
        std::int32_t id = -1;
        std::uint8_t classSlot = 0;
        ObjectId item = kInvalidObjectId;
        std::int32_t propertyIndex = -1;
        std::uint8_t firstByte = 0;
        std::uint8_t secondByte = 0;
    };
    std::int32_t UseTalentOnObject(const TalentUse& talent, ObjectId target);
    std::int32_t UseTalentAtLocation(const TalentUse& talent, const Vector& point);
    // The spell of a talent: an item's power, else a cast.
    std::int32_t UseSpellTalent(const TalentUse& talent, ObjectId target, const Vector& point,
                                std::int32_t atLocation);
    // 0 refused, 1 done, 2 the target is lost to sanctuary.
    std::int32_t UseItemProperty(ObjectId item, std::int32_t propertyIndex, std::int32_t unused, ObjectId target,
                                 const Vector& location, std::int32_t unusedA, std::int32_t unusedB);
    // The input handler's requests on a target or a place: kind 0 a spell
    // or item power, 1 an attack, 2 a skill.
    std::int32_t RequestUseOnTarget(std::int32_t kind, std::int32_t id, ObjectId target, std::int32_t spellId,
                                    ObjectId item, std::int32_t propertyIndex);
    std::int32_t RequestUseAtLocation(std::int32_t immediate, std::int32_t spellId, const Vector& location,
                                      ObjectId target, ObjectId item, std::int32_t propertyIndex);
    // The player's power by id (input minor 35): on a creature in reach of
    // the creature's area, or toward a point; a carried item that casts the
    // power serves first, else the power is cast as a special ability
    // (class slot 254) with the value as its first byte. 0 when refused.
    std::int32_t UsePowerOnTarget(std::int32_t spell, ObjectId target, std::uint8_t value);
    std::int32_t UsePowerAtPoint(std::int32_t spell, const Vector& point, std::uint8_t value);
    std::int32_t RequestApproach(ObjectId target);
    void RequestRest();
    std::int32_t QueueLimboAction();
    // With the flag set the creature leaves its area 2 s on, else it is
    // destroyed then.
    std::int32_t QueueLimboReturnAction(std::int32_t flag);
    // 1 when the spell is paid: free casting, a special ability (class
    // 254) marked used, else the force points.
    std::int32_t PayForSpell(std::int32_t spellId, std::int32_t classSlot, std::int32_t unusedA,
                             std::int32_t unusedB, std::int32_t casterLevel);
    // 1 when the first queued action holds the creature for the player's
    // creature (type 61).
    std::int32_t IsHeadActionType61() const;
    // Removes the first queued action of the type that the cancel rule lets
    // go; 1 when one was removed.
    std::int32_t CancelQueuedActionOfType(std::int32_t type);
    // The item's first cast-spell power on the creature itself, paid with
    // one use; an item without one does nothing.
    void UseItemOnSelf(ObjectId item);

    // ---- Trap actions (CQVSCreature_TrapActions.cpp): disarming,
    // recovering, flagging and examining the trap of a trigger, door or
    // placeable, and setting a trap from a trap item, each with a roll of
    // the trap skill after the approach and the animation.
    std::int32_t RunDisarmTrapAction(CQVSQueuedAction& entry);
    std::int32_t RunRecoverTrapAction(CQVSQueuedAction& entry);
    std::int32_t RunFlagTrapAction(CQVSQueuedAction& entry);
    std::int32_t RunExamineTrapAction(CQVSQueuedAction& entry);
    std::int32_t RunSetTrapAction(CQVSQueuedAction& entry);
    // How hard a trap looks to an examiner of the skill rank: 0 (easy) to
    // 4 (beyond reach, or not disarmable at all).
    static std::uint8_t GetTrapDifficultyGrade(std::int32_t rank, std::int32_t disarmDC, std::int32_t disarmable);

    // ---- Faction standing and party invitations (CQVSCreature_Faction.cpp).
    // A sent invitation counts for 30 s of world time, a decline for 60 s.
    static constexpr std::uint64_t kInvitationLifetimeMs = 30000;
    static constexpr std::uint64_t kDeclineLifetimeMs = 60000;
    // Feedback to an invitee whose invitation lapsed.
    static constexpr std::int32_t kFeedbackInvitationLapsed = 43;
    enum InvitationAnswer : std::int32_t { kAnswerAccept = 0, kAnswerWithdraw = 1, kAnswerDecline = 2 };
    struct InvitationRecord {
        ObjectId id = kInvalidObjectId;
        WorldStamp stamp;
    };
    // The creature's faction's view of the faction moves by the delta from
    // where it stands; nothing for an invalid faction or its own.
    void AdjustFactionReputation(std::int32_t faction, std::int32_t delta);
    void RememberSentInvitation(ObjectId invitee);
    // 1 while an invitation to the invitee is no older than its lifetime;
    // older entries of the id are dropped on the way.
    std::int32_t HasSentInvitationTo(ObjectId invitee);
    void RememberDeclinedInviter(ObjectId inviter);
    std::int32_t HasDeclinedInviter(ObjectId inviter);
    std::int32_t GetSentInvitationCount() const { return static_cast<std::int32_t>(sentInvitations.size()); }
    // The invitee's answer to the inviter: 1 when taken, 0 when the
    // invitation is not (or no longer) there or the answer unknown.
    std::int32_t AnswerPartyInvitation(std::int32_t answer, ObjectId inviter);
    // The heartbeat's expiry of lapsed invitations and declines.
    void ExpirePartyInvitations();
    std::vector<InvitationRecord> sentInvitations;
    std::vector<InvitationRecord> declinedInviters;

    // ---- Combat mode, engagement and standing down
    // (CQVSCreature_CombatMode.cpp).
    static constexpr std::int32_t kFeedbackCombatModeRefused = 188;
    static constexpr std::int32_t kFeedbackCannotMove = 7;
    // Walks up to a creature and holds stance 4 facing it (action 50).
    std::int32_t RunApproachCreatureAction(CQVSQueuedAction& entry);
    // Stands the creature down with the hostile creatures near it (65).
    std::int32_t RunResetCreatureStateAction(CQVSQueuedAction& entry);
    // Ends the combat of the creature and of the creatures within 250 m it
    // regards as hostile, strips their effects (keeping their own with
    // strip 1), and enrols it in the standard faction "neutral".
    void StandDown(std::int32_t strip);
    // All fighting stopped (StopAllCombat), the attack targets and the
    // round's target forgotten as well.
    void CancelCombat(std::int32_t runEndActions);
    // Set while the creature runs the script of an event that carries a
    // value; an effect it makes and applies then keeps the value as its
    // source.
    std::int32_t pendingEventFlag = 0;
    std::int32_t pendingEventValue = 0;
    // 1 when a scheduled action of the combat round names two objects that
    // still exist (creatures among them alive) and carries its request's
    // flag; the client and the scripts ask it.
    std::int32_t HasLiveAttackPair() const;

protected:
    // Queues the death the killer caused, applied at once.
    void QueueDeathFrom(ObjectId killer);
    // Lets a creature in tear-down drop its statistics first.
    void ReleaseStatistics();

private:
    // Event handlers (CQVSCreature_Events.cpp): each owns its record.
    void HandleSpellImpact(std::uint32_t kind, ObjectId caller, std::unique_ptr<CQVSSpellEventData> impact);
    void HandleScriptEvent(ObjectId caller, std::unique_ptr<CScriptEventData> event);
    void HandleMeleeAttacked(ObjectId caller, std::unique_ptr<CQVSAttackRecord> record);
    void HandleFeedbackEvent(ObjectId caller, std::unique_ptr<CQVMessageData> data);
    // Kind 24 from the summoner to itself: the creature of object 0 arrives
    // at the record's floats 0-2 in the area of object 1 (the summoner's
    // area when that names none).
    void HandleSummonEvent(std::unique_ptr<CScriptEventData> event);
    // Kind 21: the record's harmless shot from the caller to its target,
    // shown to the players nearby.
    void HandleSafeProjectile(ObjectId caller, std::unique_ptr<CQVSAttackRecord> record);
    // A spell, as a known one or as the power of the item that carries it
    // (CQVSCreature_PlayerRequests.cpp).
    // The cast takes the class slot and first byte given.
    std::int32_t RequestSpellOrItemPower(std::int32_t spellId, ObjectId target, const Vector& location,
                                         std::int32_t atLocation, ObjectId item, std::int32_t propertyIndex,
                                         std::uint8_t classSlot = 0, std::uint8_t firstByte = 0);
    // Whether a step's enter or exit event reaches the volume: always for
    // triggers and encounters, for an area of effect only when the
    // creature's stands-in list changes (CQVSCreature_Movement.cpp).
    bool EnterAreaEffect(const CQVSObject& object);
    bool LeaveAreaEffect(const CQVSObject& object);
    // Combat mode helpers (CQVSCreature_CombatMode.cpp): whether the weapon
    // in hand refuses the mode (the melee modes tested only when asked),
    // the activity bits of a mode change, and one creature's end of combat.
    bool RefusesCombatMode(std::uint8_t mode, bool testMelee) const;
    void SwitchCombatModeBits(std::uint8_t oldMode, std::uint8_t newMode);
    void EndCombatAndStrip(std::int32_t strip);

    // Request helpers (CQVSCreature_Requests.cpp).
    struct SpellApproach {
        ObjectId target = kInvalidObjectId;
        Vector point{};
        std::int32_t asLocation = 0;
        std::int32_t atFront = 0;
        float range = 0.0f;
    };
    void QueueCombatStepOnce();
    void FollowRoundSchedule();
    bool AcceptsSpellTarget(ObjectId target, std::int32_t noChecks, Vector& point);
    // The move when out of range, the approach, the facing and the act.
    void QueueApproachAndAct(const SpellApproach& approach, std::int32_t actType,
                             std::vector<CQVSActionParameter> actParameters);
    bool IsWornBodyArmour(ObjectId item) const;
    // The damage of a hit with the weapon tried in the slot, at its most,
    // with the damage effects against the target (CQVSCreature_WeaponChoice.cpp).
    std::int32_t ScoreMeleeWeapon(CQVSItem& weapon, std::uint32_t slot, CQVSCreature* target, std::int32_t offHand);
    // Damage intake helpers (CQVSCreature_Vitals.cpp).
    std::int32_t ScaleDamageForDifficulty(std::int32_t damage) const;
    std::int32_t SoakWithTemporaryHitPoints(std::int32_t damage);
    static bool IsUndisarmableTrap(CQVSObject& object);
    // Trap action helpers (CQVSCreature_TrapActions.cpp): the steps 25-28
    // share, and the end of every trap action.
    std::int32_t RunTrapSkillAction(CQVSQueuedAction& entry, std::int32_t type);
    std::int32_t EndTrapAction(std::int32_t result);
    // Report helpers (CQVSCreature_Reports.cpp): the ids of the players of
    // the creature's faction in its area, within 30 m when nearby is set,
    // appended to the list unless they are in it.
    void CollectFactionPlayers(bool nearby, std::vector<std::uint32_t>& players) const;
    void SendToFactionPlayers(std::uint8_t kind, const CQVMessageData& data, bool nearby) const;
    void SendCombatReport(std::uint8_t kind, ObjectId other, const CQVMessageData& data) const;

    std::array<ObjectId, 4> m_equippedItemIds{kInvalidObjectId, kInvalidObjectId, kInvalidObjectId,
                                              kInvalidObjectId};
    std::int32_t m_leftHandUpdate = 0;
    std::int32_t m_rightHandUpdate = 0;
    std::int32_t m_contactMark = 0;
    std::uint32_t m_contactMarkDay = 0;
    std::uint32_t m_contactMarkTime = 0;

private:
    CQVOwnedItemRepository m_itemRepository;

    // Walking helpers (CQVSCreature_Movement.cpp, _MoveHandler.cpp).
    static bool DeadlineReached(std::uint32_t day, std::uint32_t time);
    std::int32_t IdleAnimation() const;
    void PlayAnimation(std::int32_t animation);
    void RememberGoalObjectPosition(const Vector& position);
    Vector GetGoalObjectLastPosition() const;
    std::int32_t ApplyBumpRules(ObjectId blocker);
    bool StopsInSightOfGoal(const Vector& position);
    float NextStep(float speed, std::int32_t elapsedMs);
    // One step at the speed along the path, with the height correction,
    // trigger contacts, position and facing; true when the walk ends.
    bool WalkStep(float speed, std::int32_t elapsedMs);
    void AdvanceWithHeight(float step, Vector& position, Vector& direction, std::vector<ObjectId>& contacts,
                           bool& ended);
    void StepTo(const Vector& from, const Vector& to, const Vector& direction,
                const std::vector<ObjectId>& crossed);
    void DropHeadMove();
    std::int32_t FollowGoalObject();
    std::int32_t FollowTransitionGoal();
    std::int32_t MillisecondsSinceWalkStamp(bool first);
    // The steering's walk tests: a straight walk of the creature's walker;
    // the goal along the move, along the line or sliding sideways, with its
    // speed factor (false when nothing is walkable); and the steering
    // record of the controlling player's client, reset for a blocked move.
    bool WalksStraightTo(CQVSArea& area, const Vector& from, const Vector& to);
    // Party follow modes: each reads and writes the remaining distance and
    // answers kFollowRunning (run the next mode) or kFollowStopped.
    struct FollowContext;
    // Whether the follower walks straight between the points; the blocking
    // object or creature is kept in the context.
    std::int32_t TestFollowWalk(FollowContext& follow, const Vector& from, const Vector& to);
    std::int32_t RunFollowMode(FollowContext& follow, float& distance);
    std::int32_t FollowReplan(FollowContext& follow, float& distance);
    std::int32_t FollowTrail(FollowContext& follow, float& distance);
    std::int32_t FollowToAnchor(FollowContext& follow, float& distance);
    std::int32_t FollowLookAhead(FollowContext& follow, float& distance);
    std::int32_t FollowToFormation(FollowContext& follow, float& distance);
    std::int32_t FollowResume(FollowContext& follow, float& distance);
    std::int32_t FollowWaitForTrail(FollowContext& follow, float& distance);
    std::int32_t FollowSkipBlocked(FollowContext& follow, float& distance);
    void PlaceFollower(FollowContext& follow, float frameSpeed, std::int32_t elapsedMs);
    bool FindSteeringGoal(CQVSArea& area, const Vector& position, const Vector& move, float step,
                          std::int32_t& repeat, Vector& goal, float& factor);
    void ResetSentSteeringRecord(std::int32_t stamp);
    void TakeWalkStamp();
    // A script event of the type that carries the creature as its object 0.
    void PostOwnScriptEvent(ObjectId from, ObjectId to, std::int32_t eventType);
    std::int32_t AimAtGoalObject(const MoveRequest& request, bool& walk);
    std::int32_t StartWalk(CQVSQueuedAction& action, const MoveRequest& request);
    std::int32_t RequeueToward(const MoveRequest& request, const Vector& point, ObjectId goalObject, float range);

    std::unique_ptr<CQVSCreatureStatistics> m_statistics;
    std::unique_ptr<CQVSPathSearch> m_pathSearch;
    std::unique_ptr<CQVSCombatRound> m_combatRound;
    std::unique_ptr<CQVInventory> m_inventory;
    std::unique_ptr<CQVSFollowInfo> m_followInfo;
    std::vector<CQVSPerceptionEntry> m_perception;
    std::vector<ObjectId> m_attackers;
    std::size_t m_attackerPosition = 0;
    std::int32_t m_isPlayerCharacter = 0;
    // The walk's clock: when the fine update last moved the creature, and
    // the speed ramp's previous factor.
    std::uint64_t m_walkStampMicroseconds = 0;
    float m_previousRampFactor = 0.0f;
};
