// The base of every object the server simulates that has a place in the
// world: creatures, items, placeables, doors, triggers, areas of effect,
// waypoints, encounters, stores and sound objects. It gives them one
// identity (id, type, tag, name), one place (area, position, facing), one
// action queue with its runner, one list of applied game effects, hit points
// with the damage-reduction chain, local variables and listen patterns, and
// the save block they all share. Areas and the module are game objects but
// not server objects.
//
// The class spans several sources by concern: CQVSObject.cpp (identity,
// place, hit points), _ActionQueue.cpp (the queue), _ActionRunner.cpp (one
// tick of the queue), _Effects.cpp (effects and damage), _Save.cpp (the
// common save block and listen patterns).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "server/world/ProjectileShot.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/app/CQVSDialog.h"
#include "server/app/CQVScriptVarTable.h"
#include "server/app/QVVarTable.h"
#include "server/commands/CQVSLocation.h"
#include "server/world/CQVSActionQueue.h"
#include "server/world/CQVSQueuedAction.h"

class CGameEffectData;
class CQVMessageData;
class CQVWorldClock;
class CQVSListenExpression;
class CResGFF;
struct CResGFFStruct;

// Action results every action handler returns.
enum : std::int32_t {
    kActionInProgress = 1,
    kActionDone = 2,
    kActionFailed = 3,
    kActionRequeue = 4,
};

// One lasting visual effect shown on an object: its "visualeffects" row,
// the object a beam starts at and the body node it leaves from.
struct CQVSVisualEffectEntry {
    std::uint16_t row = 0;
    ObjectId source = kInvalidObjectId;
    std::uint8_t sourceNode = 0;
};

class CQVSObject : public CGameObject {
public:
    // Group ids handed to QueueAction: a new group, or the object's current
    // one. Every other value is used as it stands.
    static constexpr std::uint16_t kNewGroup = 0xFFFF;
    static constexpr std::uint16_t kCurrentGroup = 0xFFFE;
    static constexpr std::uint16_t kNoActionType = 0xFFFF;
    static constexpr std::int32_t kDamageTypeCount = 15;
    static constexpr std::int32_t kDefaultAnimation = 10000;
    // Change flags: what the AI master pushes to the client copy.
    static constexpr std::uint32_t kChangeAnimation = 0;
    static constexpr std::uint32_t kChangePosition = 1;
    static constexpr std::uint32_t kChangeOrientation = 2;
    static constexpr std::uint16_t kNoPortrait = 0xFFFF;

    // Files the object in the server's object table: kInvalidObjectId takes
    // a fresh id (from the high range when highIds is set); a given id is
    // kept, and an object already holding it moves to a fresh id.
    CQVSObject(std::uint8_t objectType, ObjectId id, std::int32_t highIds = 0);
    // An object outside the world (the copy a panel keeps of an item): it
    // keeps the invalid id and no place in the object table.
    struct Detached {};
    CQVSObject(std::uint8_t objectType, Detached);
    ~CQVSObject() override;

    CQVSObject* AsServerObject() override { return this; }
    // Keeps the id the object table moved the object to.
    void AssignId(ObjectId id) override;

    // One AI tick of the object; each class runs its action queue in it.
    virtual void RunAiTick() = 0;
    // Starts loading what the object's AI tick reads through its pointers,
    // without waiting for it or changing anything: at depth 1 what the
    // object points to (its effect list and action queue; a creature's
    // combat round and statistics too), at depth 2 what those point to (the
    // effects and the actions' parameters). The AI master's pass asks for
    // each depth a turn after the one before, starting with the object's own
    // lines (CQVSAIMaster::PrefetchObject), so that every load has a turn to
    // arrive and overlaps the ticks of the objects before it.
    virtual void PrefetchAiReferences(std::int32_t depth) const;
    // Whether an entry may be dropped from the queue (1) or must stay (0).
    virtual std::int32_t CancelQueuedAction(CQVSQueuedAction& entry, std::int32_t isHead);
    // An AI event for the object; the handler owns and frees the data.
    virtual void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                             std::uint32_t time) = 0;
    virtual void ChangeAnimation(std::int32_t animation);
    virtual CExoText GetFirstNameText() const;
    virtual CExoText GetLastNameText() const;
    virtual std::int32_t IsDead() const;
    virtual std::int32_t GetHitPointsMax(std::int32_t flag) const;
    // flag 1: hit points alone; otherwise with the temporary hit points.
    virtual std::int32_t GetHitPointsLeft(std::int32_t flag) const;
    virtual void TakeDamage(std::int32_t amount);
    virtual std::int32_t GetImmunityPercent(std::int32_t index) const;
    virtual std::int32_t GetImmunityPercentForFlags(std::uint32_t damageFlags) const;
    // The spell the object is casting; -1 for objects that cast nothing.
    virtual std::int32_t GetCastSpellId() const { return -1; }
    virtual void SetCastSpellId(std::int32_t) {}
    // What a conversation with the object asks of it: the dialogue to run,
    // whether others may break in, and the gender its lines are spoken in.
    virtual CResName GetConversationResName() const { return CResName(); }
    virtual std::int32_t IsConversationInterruptible() const { return 1; }
    virtual std::uint8_t GetGenderCode() const { return 0; }
    virtual void SetAttentionTargetId(ObjectId) {}
    virtual ObjectId GetAttentionTargetId() const { return kInvalidObjectId; }
    virtual CResName GetPortraitResName() const { return m_portraitName; }
    virtual void SetPortraitResName(const CResName& name) { m_portraitName = name; }
    virtual std::uint16_t GetPortraitId() const { return m_portraitId; }
    virtual void SetPortraitId(std::uint16_t id);
    // Keep a creature's per-type effect index and statistics in step with
    // its effect list; nothing for other objects.
    virtual void RebuildEffectIndex() {}
    virtual void RefreshForEffect(CGameEffectData*) {}

    // Place.
    void SetPosition(const Vector& position, std::int32_t updateAreaList = 1, std::int32_t silent = 0);
    void SetOrientation(const Vector& direction);
    const Vector& GetPosition() const { return m_position; }
    const Vector& GetOrientation() const { return m_orientation; }
    CQVSArea* LookUpArea() const;
    // Stores the area's id; the area's own lists are not touched.
    void AssignArea(CQVSArea* area);
    ObjectId GetAreaId() const { return m_areaId; }
    CQVSLocation GetLocation() const;

    // Hit points.
    void SetHitPointsLeft(std::int32_t value);
    // 0 healthy .. 3 badly hurt, 4 nearly dead, 5 at 0 or below.
    std::int32_t GetHealthBand() const;
    // The value of the single damage type a one-bit flag names; 0 for any
    // other flag.
    std::int32_t GetDamageByType(std::uint32_t damageFlag) const;
    void SetDamageByType(std::uint32_t damageFlag, std::int32_t value);
    void RecordLastAttacker(ObjectId actor, std::int32_t force);
    ObjectId GetLastAttacker() const { return m_lastAttacker; }

    // Change flags, addressed by bit number.
    void SetChangeFlag(std::uint32_t bit);
    std::int32_t TestChangeFlag(std::uint32_t bit) const;
    void ClearChangeFlag(std::uint32_t bit);

    // 0 for the passive animations (death, sleeping, poses), 1 otherwise.
    static std::int32_t IsActiveAnimation(std::int32_t animation);
    static std::int32_t IsFixedPoseAnimation(std::int32_t animation);
    std::int32_t GetAnimation() const { return m_animation; }
    void GetAnimationStartTime(std::uint32_t& day, std::uint32_t& time) const;

    // The client's copy of this object: the cached one, else the client's
    // object under this object's client id, which is then cached and linked
    // back to this object; null while the client has none.
    CGameObject* GetClientObject() const;
    CGameObject* GetCachedClientObject() const { return m_clientObject; }
    void SetClientObject(CGameObject* clientObject) { m_clientObject = clientObject; }
    void ForgetClientObject() { m_clientObject = nullptr; }

    void AddHeardString(const CExoText& text);
    void ClearHeardStrings() { m_heardStrings.clear(); }
    const std::vector<CExoText>& GetHeardStrings() const { return m_heardStrings; }

    // The three values sent with the object's updates. Each setter also
    // writes into every player's sent record of the object, whose delete
    // record carries them: a trigger's end state is the low byte of its
    // fade delay (1 its trap fired, 2 it was disarmed).
    void SetDestroyFadeFlag(std::int32_t value);
    void SetDeathFadeDefault(std::int32_t value);
    void SetFadeDelay(std::int32_t ms);
    std::int32_t GetDestroyFadeFlag() const { return m_destroyFade; }
    std::int32_t GetDeathFadeDefault() const { return m_deathFadeDefault; }
    std::int32_t GetFadeDelay() const { return m_fadeDelay; }

    // Action queue.
    // Parameters are taken in order up to the first of type none.
    void QueueAction(std::int32_t type, std::uint16_t groupId, std::vector<CQVSActionParameter> parameters);
    void QueueActionAtFront(std::int32_t type, std::uint16_t groupId,
                            std::vector<CQVSActionParameter> parameters);
    // Does nothing unless the object is commandable; entries the cancel rule
    // refuses stay.
    void ClearActionQueue(std::int32_t clearCombat);
    void DropHeadActionIfCancellable();
    void SetGroupCancellable(std::uint16_t group, std::int32_t value);
    void RemoveActionGroup(std::uint16_t group);
    // Removes the group's entries that the cancel rule lets go; the number
    // removed.
    std::int32_t CancelActionGroup(std::uint16_t group);
    // Removes every entry, asking no cancel rule.
    void RemoveAllActions() { m_actionQueue.clear(); }
    // Removes the entries the predicate picks, asking no cancel rule (the
    // entry that is running is out of the queue while it runs).
    template <typename Predicate>
    void RemoveQueuedActionsIf(Predicate drop)
    {
        m_actionQueue.remove_if([&drop](const CQVSQueuedAction& entry) { return drop(entry); });
    }
    const CQVSQueuedAction* FindQueuedAction(std::int32_t type) const;
    std::int32_t CountActionGroups() const;
    // The first entry of the n-th run of equal group ids (0 = the head).
    const CQVSQueuedAction* GetActionGroupStart(std::int32_t n) const;
    std::uint16_t FindSummaryAction(std::uint16_t group, const CQVSQueuedAction*& entry) const;
    static std::int32_t IsSummaryActionType(std::int32_t type);
    static std::uint16_t GetActionSummaryCode(std::int32_t type, std::int32_t alternate);
    std::int32_t GetQueuedActionCount() const { return static_cast<std::int32_t>(m_actionQueue.size()); }
    const CQVSActionQueue& GetActionQueue() const { return m_actionQueue; }
    // The entry at the head of the queue, to change its parameters; null
    // when the queue is empty.
    CQVSQueuedAction* GetHeadAction() { return m_actionQueue.empty() ? nullptr : &m_actionQueue.front(); }
    std::uint16_t GetNextGroupId() const { return m_nextGroupId; }
    std::uint16_t GetCurrentGroupId() const { return m_currentGroupId; }
    void SetNextGroupId(std::uint16_t id) { m_nextGroupId = id; }

    // Queueing operations: 1 when queued, 0 when refused.
    std::int32_t QueueOpenDoorAction(ObjectId door, std::int32_t value);
    std::int32_t QueueUseObjectAction(ObjectId object, std::int32_t value);
    std::int32_t QueueOpenLockAction(ObjectId object, ObjectId item, std::int32_t value);
    std::int32_t QueueLockAction(ObjectId object);
    std::int32_t QueueUsePlaceableAction(ObjectId object);
    std::int32_t QueueGiveItemAction(ObjectId item, ObjectId target, std::int32_t count, std::int32_t value);
    std::int32_t QueueTakeItemAction(ObjectId item, ObjectId owner, std::int32_t value);
    std::int32_t QueueRunScriptAction(std::unique_ptr<CScriptContinuation> continuation);

    void SaveActionQueue(CResGFF& file, const CResGFFStruct& gffStruct) const;
    void LoadActionQueue(const CResGFF& file, const CResGFFStruct& gffStruct);

    // One tick of the action queue (the runner).
    void RunActionQueue(std::uint32_t day, std::uint32_t time, std::uint64_t tickStartMicroseconds);
    // Feedback n to every player's creature while the server's debug mode is
    // on.
    void SendLimitWarning(std::int32_t message, std::int32_t value, std::int32_t limit) const;
    CQVSQueuedAction* GetCurrentAction() const { return m_currentAction; }
    std::uint16_t GetCurrentActionType() const { return m_currentActionType; }
    ObjectId GetAttackTarget() const { return m_attackTarget; }
    void GetActionStartTime(std::uint32_t& day, std::uint32_t& time) const;
    // The running action was cancelled: the next one starts its own clock.
    void ClearActionStartTime()
    {
        m_actionStartDay = 0;
        m_actionStartTime = 0;
    }
    void GetLastActionTime(std::uint32_t& day, std::uint32_t& time) const;
    void SetLastActionTime(std::uint32_t day, std::uint32_t time)
    {
        m_lastActionDay = day;
        m_lastActionTime = time;
    }

    // Effects.
    std::int32_t ApplyGameEffect(CGameEffectData* effect, std::int32_t loading, std::int32_t fromEvent);
    bool RemoveGameEffectById(std::uint64_t effectId);
    void RemoveEffect(CGameEffectData* effect);
    void RemoveEffectsByCreator(ObjectId creator);
    void RemoveEffectsByDurationType(std::int32_t durationType);
    void ForgetAffectedObject(ObjectId other);
    void StripEffects(std::int32_t keepOwn);
    std::int32_t HasEffectOfSpell(std::int32_t spellId) const;
    // 2 when a spell immunity of this creature covers the caster's spell
    // (both sides are told), else -1.
    std::int32_t CheckSpellImmunity(CQVSObject* caster);
    // Whether an effect carries the spell of the feat's rule entry; 0 for
    // an unknown feat.
    std::int32_t HasEffectOfFeat(std::int32_t featId) const;
    void RemoveEffectsOfSpell(std::int32_t spellId, std::int32_t effectType, std::int32_t value);
    void SetImmunityPercentForFlag(std::uint32_t damageFlags, std::int32_t percent);
    void UpdateTimedEffects(std::uint32_t day, std::uint32_t time);
    std::int32_t ReduceDamageByReduction(CQVSCreature* attacker, std::int32_t damage, std::int32_t enhancement,
                                         std::int32_t simulate, std::int32_t record);
    std::int32_t ReduceDamageByResistance(CQVSCreature* attacker, std::int32_t damage, std::uint32_t damageFlags,
                                          std::int32_t simulate, std::int32_t record, std::int32_t detail);
    std::int32_t ReduceDamageByImmunity(CQVSCreature* attacker, std::int32_t damage, std::uint32_t damageFlags,
                                        std::int32_t simulate, std::int32_t record);
    // Feedback of the damage chain: onto the attacker's current attack when
    // it is recorded there, else to this object (a creature) and the
    // attacker.
    void DeliverDamageFeedback(CQVSCreature* attacker, std::int32_t record, std::int32_t feedbackId,
                               std::unique_ptr<CQVMessageData> data);
    std::int32_t GetEffectCount() const { return static_cast<std::int32_t>(m_effects.size()); }
    CGameEffectData* GetEffect(std::int32_t index) const { return m_effects[index].get(); }
    const std::vector<ObjectId>& GetAffectedObjects() const { return m_affectedObjects; }
    // Where the scripts' walk over the applied effects stands: the index
    // after the effect they were given last.
    std::uint16_t effectIterationCursor = 0;

    // Lasting visual effects, one entry per kept visual effect in the order
    // they came; two of one row are two entries.
    void AddVisualEffect(std::uint16_t row, ObjectId source, std::uint8_t sourceNode);
    // Deletes the last entry of the row; nothing when there is none.
    void RemoveVisualEffect(std::uint16_t row);
    const std::vector<CQVSVisualEffectEntry>& GetVisualEffects() const { return m_visualEffects; }
    // Where a visual that joins the source to the target ends when it
    // misses the target: a point chosen at random around the target (the
    // two far apart) or 10 to 19 m beyond it on the far side from the source
    // (the two close), always at the target's height plus kVisualImpactLift.
    // (0, 0, 0) when either is not a server object. Draws from the engine's
    // one random sequence.
    static constexpr float kVisualImpactLift = 1.0f;
    static Vector GetVisualImpactPoint(ObjectId source, ObjectId target);

    // ---- Reputation and attitude (CQVSObject_Reputation.cpp).
    static constexpr std::int32_t kAttitudeNeutral = 0;
    static constexpr std::int32_t kAttitudeFriendly = 1;
    static constexpr std::int32_t kAttitudeHostile = 2;
    // Reputations at or below this are hostile, at or above the second
    // friendly.
    static constexpr std::int32_t kHostileReputation = 10;
    static constexpr std::int32_t kFriendlyReputation = 90;
    // How this object regards the other, 0..100: 100 toward itself, 50
    // toward a missing object or without a faction table.
    std::int32_t GetReputationToward(ObjectId other) const;
    // From the other's reputation toward this object: 2 hostile (10 or
    // less), 1 friendly (90 or more), else 0; 0 for a missing object.
    std::int32_t GetAttitudeTo(ObjectId other) const;
    // When the current timed animation began (the animation action sets
    // it on its first run).
    void SetAnimationStartTime(std::uint32_t day, std::uint32_t time)
    {
        m_animationStartDay = day;
        m_animationStartTime = time;
    }
    // Deletes the head entry of the queue whatever the cancel rule says.
    void DropHeadAction()
    {
        if (!m_actionQueue.empty()) {
            m_actionQueue.pop_front();
        }
    }
    // Set while the door action walks its creature to the door.
    std::int32_t openingDoor = 0;

    // ---- Body bags (CQVSObject_BodyBag.cpp).
    // As a creature or placeable goes for good: the client loses its model
    // and, when it stands in an area and leaves something (a corpse, items
    // that can be dropped, credits), a body bag placeable takes those items
    // and credits and its area sets it down where the object stood 500 ms
    // later. The bag's id; kInvalidObjectId when none is made, and for any
    // other kind of object.
    ObjectId CreateBodyBag();

    // The common save block and listen patterns.
    void SaveCommonBlock(CResGFF& file, const CResGFFStruct& gffStruct) const;
    void LoadCommonBlock(const CResGFF& file, const CResGFFStruct& gffStruct);
    void LoadEffectList(const CResGFF& file, const CResGFFStruct& gffStruct);
    void SaveListenPatterns(CResGFF& file, const CResGFFStruct& gffStruct) const;
    void LoadListenPatterns(const CResGFF& file, const CResGFFStruct& gffStruct);
    std::int32_t AddListenExpression(const CExoText& text, std::int32_t id);
    const std::vector<std::unique_ptr<CQVSListenExpression>>& GetListenPatterns() const { return m_listenPatterns; }

    CExoLocText name;
    CExoText tag;
    // 0 blocks queueing and clearing of actions.
    std::int32_t commandable = 1;
    // Set together by one engine command; the death-decay event destroys
    // the object only while destroyable is 1.
    std::int32_t destroyable = 1;
    std::int32_t raisable = 0;
    std::int32_t selectableWhenDead = 0;
    // Set while the object hears the speech its listen patterns match.
    std::int32_t listening = 0;
    // Damage deals 0, no attacker is recorded, placeables and doors never
    // die.
    std::int32_t plot = 0;
    // Hit points never drop below 1.
    std::int32_t min1Hp = 0;
    std::int32_t partyInteract = 0;
    std::int32_t hitPoints = 1;
    std::int16_t maxHitPoints = 1;
    std::int32_t temporaryHitPoints = 0;
    // Every effect applied while set is skipped when the object is saved.
    std::int32_t doNotSaveEffects = 0;
    // Set when a visual effect was the last effect applied; a script link
    // refused with it set takes its kept parts back.
    std::int32_t effectEventFlag = 0;
    // Set by the client-update code to whether the player's creature
    // perceives the object. The AI master keeps its own list of the
    // creatures in view, which the setter keeps true.
    std::int32_t GetVisibleToPlayer() const { return m_visibleToPlayer; }
    void SetVisibleToPlayer(std::int32_t visible);
    // Sent with a pending animation change and with a pending move to the
    // client's copy of the object.
    float animationParameter = 0.0f;
    float moveParameter = 0.0f;
    // The object's AI level (0..4), or -1 in no AI master list.
    std::int32_t aiLevel = -1;
    std::int32_t conversationPaused = 0;
    // The object this one is talking with; the invalid id when none.
    ObjectId conversationPartner = kInvalidObjectId;

    // ---- Conversations the object owns or takes part in, and hearing
    // (CQVSObject_Conversation.cpp).
    // 1 with the conversation running (or already owned), 0 when it could
    // not start.
    std::int32_t StartConversation(ObjectId partner, const CExoText& dialogName, std::int32_t value);
    void SetConversationPartner(ObjectId id) { conversationPartner = id; }
    // The current line lasts the seconds of world time from now.
    void SetConversationLineTimer(float seconds);
    // The line's length counted again from now (a camera animation that
    // starts with it).
    void RestartConversationLineTimer();
    std::int32_t IsConversationLineBusy();
    void SkipConversationLine();
    std::int32_t RunConversationNode(std::int32_t index);
    std::int32_t ContinueConversation();
    // The player's (playerKey) choice of the reply at the link position of
    // the entry shown; 1 when the object owns a dialog (which took the
    // reply), else 0.
    std::int32_t SelectConversationReply(std::int32_t playerKey, std::int32_t reply, std::int32_t force,
                                         std::int32_t entryIndex, std::int32_t noDuration);
    // The client frame's update of the owner's conversation.
    std::int32_t UpdateConversation();
    // Ends the owner's conversation, or takes a participant out of its
    // owner's; a creature also stops attending to anyone.
    virtual std::int32_t StopConversation();
    void DeleteDialog();
    void StampConversationStart();
    // Speaks a one-liner of the conversation to the listener.
    bool SpeakOneLiner(const CExoText& dialogName, ObjectId listener);
    // The nearest object of the tag in this object's area, within the
    // radius when it is above 0; the invalid id when none.
    ObjectId FindNearestObjectByTag(const CExoText& tag, float radius);
    // The objects listening around this speaker hear the text.
    void HearSpokenText(const CExoText& text, std::int32_t whisper, float range);
    CQVSDialog* GetDialog() const { return m_dialog.get(); }
    // Puts a dialog in place (the start makes its own).
    void SetDialog(std::unique_ptr<CQVSDialog> dialog) { m_dialog = std::move(dialog); }
    // Makes the conversation object a start reads; a test may replace it.
    static std::unique_ptr<CQVSDialog> (*dialogFactory)();
    struct ConversationState {
        std::uint32_t lineEndDay = 0;
        std::uint32_t lineEndTime = 0;
        std::uint32_t lineStartDay = 0;
        std::uint32_t lineStartTime = 0;
        // The line's length from its start, in milliseconds.
        std::uint32_t lineLengthMs = 0;
        std::int32_t replyPending = 0;
        std::int32_t pendingReplyIndex = -1;
        // Bits 0-3 pick the client states that hold the line.
        std::uint32_t waitFlags = 0;
        std::uint64_t startStamp = 0;
        std::uint64_t viewValue = 0;
        std::int32_t stampState = 0;
        std::int32_t viewState = 1;
        std::int32_t skipRequested = 0;
        std::int32_t ended = 0;
        std::int32_t lineSkipped = 0;
    } conversation;
    // Sets castDelayMs: how long the cast spell's projectile flies to its
    // target; kind 0 takes the spell's own projectile kind.
    void ComputeSpellImpactDelay(std::int32_t projectileKind);
    // Releases the cast spell once per cast: the impact record (spell,
    // impact script, caster, target, item, point, area) reaches the caster
    // as a spell-impact event after the cast delay. Sets castImpactScheduled.
    void ScheduleSpellImpact(std::int32_t spellId, ObjectId target, const Vector& position, ObjectId item,
                             std::uint32_t flags);
    // Casts the spell at once at the target object (or the location when
    // it names none) as coming from this object and the item: the impact
    // lands once the spell's projectile has flown.
    void CastSpellAt(std::int32_t spellId, const Vector& location, ObjectId target, ObjectId item);
    // A creature caster's player within 30 m is told of the cast: the
    // spell, the target, the item and the caster's level.
    void ReportCastToCaster(std::int32_t spellId, ObjectId target, ObjectId item);
    // The spell's projectile to every player whose creature is within 250 m
    // of either end in the caster's area.
    void BroadcastSpellProjectile(const Vector& origin, ObjectId target, const Vector& end, std::uint8_t kind,
                                  std::int32_t spellId, std::uint32_t flags);
    // A weapon's shot (34/2) to every player whose creature is within
    // 250 m of either end in the object's area.
    void BroadcastProjectileVolley(const ProjectileShot& shot);
    // The released spell's visual, from the origin to the target object
    // (to the position when the target is no object), to the same players;
    // sent with the cast's flags.
    void BroadcastSpellVisual(const Vector& origin, ObjectId target, const Vector& position, std::int32_t spellId,
                              std::uint32_t flags);

    // Spell-cast state of the object as caster.
    std::int32_t castSpellId = -1;
    ObjectId castTargetId = kInvalidObjectId;
    Vector castTargetLocation{};
    std::int32_t castDelayMs = 0;
    std::int32_t castImpactScheduled = 0;
    std::uint8_t castClass = 0xFF;
    std::uint8_t castMetaMagic = 0xFF;
    CQVScriptVarTable localVariables;
    QVVarTable fixedVariables;
    // The areas of effect this object created that end with it.
    std::vector<ObjectId> areaOfEffectIds;

    // What the event handlers record for scripts to read back: the last
    // damager, killer and melee attacker with that attack's type and result;
    // the last spell cast at the object, its caster and whether it was
    // harmful, and the spell whose impact script runs; the user-defined
    // event number; the speaker, pattern number, text and value of the
    // speech heard last; the last disturbance of its inventory.
    ObjectId lastDamager = kInvalidObjectId;
    ObjectId lastKiller = kInvalidObjectId;
    ObjectId lastMeleeAttacker = kInvalidObjectId;
    std::uint16_t lastAttackType = 0;
    std::uint8_t lastAttackResult = 0;
    ObjectId lastSpellCaster = kInvalidObjectId;
    std::int32_t lastSpellId = -1;
    std::int32_t lastSpellHarmful = 0;
    std::int32_t impactSpellId = -1;
    std::int32_t userDefinedEventNumber = 0;
    ObjectId lastSpeaker = kInvalidObjectId;
    std::int32_t listenPatternNumber = 0;
    CExoText lastHeardText;
    std::int32_t lastHeardValue = 0;
    ObjectId lastDisturber = kInvalidObjectId;
    std::int32_t lastDisturbKind = 0;
    ObjectId lastDisturbedItem = kInvalidObjectId;

protected:
    // The queue for a class that rewrites its queued entries in place.
    CQVSActionQueue& EditActionQueue() { return m_actionQueue; }
    // The start of an AI tick: the engine clock's microseconds and the world
    // time on the object's clock; false without a running server.
    bool ReadTickStart(std::uint32_t& day, std::uint32_t& time, std::uint64_t& microseconds) const;

private:
    // Files the object in the table as the constructor says.
    void RegisterInObjectTable(ObjectId id, std::int32_t highIds);
    // Group id rules of QueueAction.
    std::uint16_t ResolveGroupId(std::uint16_t groupId);
    CQVSQueuedAction MakeAction(std::int32_t type, std::uint16_t groupId,
                                std::vector<CQVSActionParameter> parameters);
    // The runner's dispatch of one entry to its handler.
    std::int32_t DispatchAction(CQVSQueuedAction& entry);
    void GuardQueueAndEffectSizes();
    // Effect list helpers.
    void InsertEffectSorted(std::unique_ptr<CGameEffectData> effect);
    std::unique_ptr<CGameEffectData> TakeEffectAt(std::size_t index);
    // Runs the effect's remove handler and takes the effect out when the
    // handler lets it go; null when it stays, or when the effect is already
    // on its way out further up the call chain. A handler may apply and
    // remove other effects (a death strips the list), so the effect is
    // found again by address afterwards; index is where it was.
    std::unique_ptr<CGameEffectData> TakeRemovedEffect(CGameEffectData* effect, std::size_t& index);
    void RefreshAfterEffectChange(CGameEffectData* effect);
    // Every effect through its remove handler, as the object leaves play.
    void RemoveEffectsAsObjectGoes();
    void NoteAffectedObject(const CGameEffectData& effect);
    void TellCreatorToForget(ObjectId creator);
    // The damage reduction with the greatest amount, the first of equals.
    CGameEffectData* FindStrongestReduction() const;
    // A poison's step: over after its duration (the creature takes it off
    // through the event queue), else a hit each period.
    void UpdatePeriodicEffect(CQVSCreature& creature, CGameEffectData& effect, const CQVWorldClock& clock,
                              std::uint32_t day, std::uint32_t time);

    std::int32_t m_visibleToPlayer = 0;
    std::uint16_t m_nextGroupId = 0;
    std::uint16_t m_currentGroupId = 0;
    CResName m_portraitName;
    std::uint16_t m_portraitId = kNoPortrait;
    std::uint16_t m_currentActionType = kNoActionType;
    ObjectId m_attackTarget = kInvalidObjectId;
    ObjectId m_areaId = kInvalidObjectId;
    Vector m_position{0.0f, 0.0f, 0.0f};
    Vector m_orientation{1.0f, 0.0f, 0.0f};
    std::uint32_t m_lastActionDay = 0;
    std::uint32_t m_lastActionTime = 0;
    std::uint32_t m_actionStartDay = 0;
    std::uint32_t m_actionStartTime = 0;
    std::uint32_t m_animationStartDay = 0;
    std::uint32_t m_animationStartTime = 0;
    std::int32_t m_animation = kDefaultAnimation;
    CQVSActionQueue m_actionQueue;
    // Sorted by effect type; equal types keep their arrival order.
    std::vector<std::unique_ptr<CGameEffectData>> m_effects;
    // The effects whose remove handlers are running.
    std::vector<const CGameEffectData*> m_effectsBeingRemoved;
    // Objects that carry a creator-tracked effect of this object.
    std::vector<ObjectId> m_affectedObjects;
    ObjectId m_lastAttacker = kInvalidObjectId;
    std::vector<std::int32_t> m_damageByType = std::vector<std::int32_t>(kDamageTypeCount, -1);
    std::vector<std::unique_ptr<CQVSListenExpression>> m_listenPatterns;
    // The conversation this object owns; null when none.
    std::unique_ptr<CQVSDialog> m_dialog;
    std::vector<CExoText> m_heardStrings;
    // -100..100 per damage type.
    std::vector<std::int8_t> m_immunity = std::vector<std::int8_t>(kDamageTypeCount, 0);
    CQVSQueuedAction* m_currentAction = nullptr;
    // Word n / 32 holds bit n mod 32; grown as bits are set.
    std::vector<std::uint32_t> m_changeFlags = std::vector<std::uint32_t>(1, 0);
    std::int32_t m_destroyFade = 0;
    std::int32_t m_deathFadeDefault = 0;
    std::int32_t m_fadeDelay = 0;
    mutable CGameObject* m_clientObject = nullptr;
    // Kept by the server core: the object table had no id for it.
    bool m_unfiled = false;
    std::vector<CQVSVisualEffectEntry> m_visualEffects;
};
