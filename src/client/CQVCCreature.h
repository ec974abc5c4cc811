// The client's copy of a creature: what the player sees of it. It shows the
// body model of its appearance row, and keeps the distance and height the
// follow camera stands at behind it. It holds the combat stance the server sets directly when the creature itself comes
// under attack or lets its guard down, its statistics as the server sent
// them (which the character and level-up screens edit), and the entries of
// its action menu.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/CQVCLevelUpStats.h"
#include "client/CQVCObject.h"

class Camera;
class CClientExoApp;
class Gob;
class CExoSoundSource;
class CQVCMessage;
class CSoundSet;
class CQVSItem;

class CQVCCreature : public CQVCObject {
public:
    // Client creatures are given their id when the server's update brings
    // them.
    CQVCCreature();
    ~CQVCCreature() override;

    // The camera stands this far behind a creature whose appearance row
    // gives no usable distance, and looks at this height above its feet.
    static constexpr float kDefaultCameraDistance = 8.0f;
    static constexpr float kMaxCameraDistance = 50.0f;
    static constexpr float kDefaultCameraHeight = 1.5f;
    // The body model is loaded as an object of this kind.
    static constexpr std::int32_t kBodyModelKind = 0;

    // The body model of the appearance table's row ("ModelName"), the camera
    // distance ("CameraDistance") and the camera height ("HEIGHT" plus
    // "CameraHeightOffset"). A missing row or model leaves the creature
    // without a model, logged; a missing or bad distance or height takes
    // the default.
    bool LoadAppearance(std::uint16_t appearance);
    std::uint16_t GetAppearance() const { return m_appearance; }
    // The row alone, for a creature whose model is not the row's.
    void SetAppearanceRow(std::uint16_t appearance) { m_appearance = appearance; }
    float GetCameraDistance() const { return m_cameraDistance; }
    float GetCameraHeight() const { return m_cameraHeight; }
    // The appearance row's "FreeLookEffect", the visual effect of free look
    // behind the creature; -1 without one.
    static constexpr std::int32_t kNoFreeLookEffect = -1;
    std::int32_t GetFreeLookEffect() const { return m_freeLookEffect; }

    // Stealth is offered while the creature's server creature stands and
    // can use the stealth skill. The toggle asks the server for it; while
    // solo mode is off in a party of more than one the solo-mode question
    // comes up instead.
    static constexpr std::uint8_t kStealthMode = 1;
    bool CanUseStealthMode() const;
    void RequestStealthToggle(CClientExoApp& client);

    // The combat stance: set while the creature stands ready to fight.
    void SetCombatMode(std::int32_t on) { m_combatMode = on != 0 ? 1 : 0; }
    std::int32_t GetCombatMode() const { return m_combatMode; }
    void ClientSetCombatMode(std::int32_t inCombat) override { SetCombatMode(inCombat); }

    // Who has the creature (0-2): 1 while the player's creature carries
    // out what the game gave it, which the player's steering takes over
    // once it has been held for a moment (then 0).
    static constexpr std::int32_t kControlBusy = 1;
    void SetControlState(std::int32_t state) { m_controlState = state; }
    std::int32_t GetControlState() const { return m_controlState; }

    // The walking speed in metres a second the server's updates bring; 0
    // until one has.
    void SetWalkRate(float rate) { m_walkRate = rate; }
    float GetWalkRate() const { return m_walkRate; }

    // A conversation hides the creature's equipped items, or its held
    // item, while it runs and shows them again as it ends.
    void HideEquippedItems() { m_equippedItemsHidden = 1; }
    void RestoreEquippedItems() { m_equippedItemsHidden = 0; }
    void HideHeldItem() { m_heldItemHidden = 1; }
    void RestoreHeldItem() { m_heldItemHidden = 0; }
    std::int32_t AreEquippedItemsHidden() const { return m_equippedItemsHidden; }
    std::int32_t IsHeldItemHidden() const { return m_heldItemHidden; }

    // The object the creature keeps turning to face; kInvalidObjectId
    // clears it, as a script setting the facing does.
    void SetFacingTarget(ObjectId id) { m_facingTarget = id; }
    ObjectId GetFacingTarget() const { return m_facingTarget; }
    void ClientSetFacingTarget(ObjectId target) override { SetFacingTarget(target); }
    // The turn the camera steering asks of the player's creature while free
    // look runs (the stick's -value; 0 once the pointer turns it). Each
    // update turns the creature and its server creature by it, a full input
    // 90 degrees a second, positive to the left.
    void SetTurnInput(float value) { m_turnInput = value; }
    float GetTurnInput() const { return m_turnInput; }

    // What the object updates keep of the creature's place and facing: the
    // position the server last sent, the facing it shows now and the one
    // it turns to, and whether it came back into view since (the next
    // update then places it where the server says).
    void SetLastKnownPosition(const Vector& position) { m_lastKnownPosition = position; }
    const Vector& GetLastKnownPosition() const { return m_lastKnownPosition; }
    void SetCurrentFacing(const Vector& facing) { m_currentFacing = facing; }
    const Vector& GetCurrentFacing() const { return m_currentFacing; }
    void SetTargetFacing(const Vector& facing) { m_targetFacing = facing; }
    const Vector& GetTargetFacing() const { return m_targetFacing; }
    void SetReentry(bool reentry) { m_reentry = reentry; }
    bool IsReentry() const { return m_reentry; }
    // The weapons' powered state (their glow while the creature fights).
    void SetWeaponsPowered(std::int32_t on) { m_weaponsPowered = on != 0 ? 1 : 0; }
    std::int32_t GetWeaponsPowered() const { return m_weaponsPowered; }
    // Set while the creature shows the marker of the player's perception.
    void SetPerceptionMarkerFlag(bool on) { m_perceptionMarker = on; }
    bool HasPerceptionMarkerFlag() const { return m_perceptionMarker; }
    // The combat marker a recent combat target shows for a moment: the
    // creature's timed state, which the client ends when its time is up.
    void ShowCombatMarker() { m_combatMarker = true; }
    void EndTimedState() { m_combatMarker = false; }
    bool IsCombatMarkerShown() const { return m_combatMarker; }

    // The head turns toward the target while it stands within the distance
    // (1), else it is released (0); the invalid id releases it
    // (CQVCCreature_Targets.cpp).
    std::int32_t TurnHeadTowards(ObjectId target, float distance);
    ObjectId GetHeadTarget() const { return m_headTarget; }
    // How far the head turns from the body, in degrees, before a
    // conversation turns the body too.
    static constexpr float kDefaultHeadTurnLimit = 40.0f;
    float GetHeadTurnLimit() const { return m_headTurnLimit; }
    void SetHeadTurnLimit(float degrees) { m_headTurnLimit = std::isfinite(degrees) ? degrees : kDefaultHeadTurnLimit; }
    // A creature turns at the rate the server's updates give it to move: one
    // that cannot move keeps its facing in a conversation.
    float GetTurnRate() const { return m_walkRate; }
    // Blocks head turning while a dialogue animation needs the head.
    void SetHeadLocked(bool locked) { m_headLocked = locked; }
    bool IsHeadLocked() const { return m_headLocked; }

    CQVCLevelUpStats& GetStats() { return m_stats; }
    const CQVCLevelUpStats& GetStats() const { return m_stats; }

    // Notices for the main interface to turn into the status summary's
    // (bit 1: a level-up was sent).
    std::uint8_t GetNoticeFlags() const { return m_noticeFlags; }
    void SetNoticeFlags(std::uint8_t flags) { m_noticeFlags = flags; }

    // A waiting level-up not yet announced to the player: the portraits
    // announce it once, and arm the mark again while none waits.
    bool IsLevelUpUnannounced() const { return m_levelUpUnannounced; }
    void SetLevelUpUnannounced(bool unannounced) { m_levelUpUnannounced = unannounced; }

    // The action menu: adds the creature's powers for a menu on itself
    // (friendly powers, no exclusions) or on a target at the squared
    // distance (hostile powers), after the entries already listed.
    void AppendPowerMenu(bool onSelf, float squaredDistance, std::int32_t currentPoints, std::uint32_t itemMask);
    std::vector<CQVCActionMenuEntry>& GetActionMenu() { return m_actionMenu; }

    // The free file name in the folder for the creature's character: its
    // first and last names joined, as the vault names its files.
    CExoText MakeCharacterFileName(const CExoText& folder) const;

    // ---- The player's character as its records bring it
    // (CQVCMessage_PlayerCharacter.cpp).
    // The credits the character holds and its reserved value.
    void SetGold(std::int32_t gold) { m_gold = gold; }
    std::int32_t GetGold() const { return m_gold; }
    void SetReservedValue(std::int32_t value) { m_reservedValue = value; }
    std::int32_t GetReservedValue() const { return m_reservedValue; }
    // The creature flags of the state word: flag A, disguised, flag C and
    // flag D; and the animation driver flag.
    enum StateFlag : int { kStateFlagA, kStateDisguised, kStateFlagC, kStateFlagD, kStateFlagCount };
    void SetStateFlag(StateFlag flag, bool on) { m_stateFlags[static_cast<std::size_t>(flag)] = on; }
    bool GetStateFlag(StateFlag flag) const { return m_stateFlags[static_cast<std::size_t>(flag)]; }
    void SetDriverFlag(bool on) { m_driverFlag = on; }
    bool GetDriverFlag() const { return m_driverFlag; }
    // Sends the server the input of minor 7 with the action and value bytes,
    // the object and no point; nothing for the invalid object 0x7F000000.
    void SendInput(CQVCMessage& message, std::uint8_t action, std::uint8_t value, ObjectId object) const;
    // The status list, in the server's order; none until the server first
    // gives its length.
    struct StatusEntry {
        std::int32_t value1 = 0;
        std::int32_t value2 = 1;
        std::uint8_t value3 = 0;
    };
    // Makes the list when there is none; a new length keeps the entries
    // that fit, and new ones start as StatusEntry does.
    void ResizeStatusList(std::size_t length);
    void FreeStatusList() { m_statusList.reset(); }
    // Null without a list.
    std::vector<StatusEntry>* GetStatusList() { return m_statusList.get(); }

    CQVCCreature* AsClientCreature() override { return this; }

    // ---- What the creature can do with another object
    // (CQVCCreature_Actions.cpp).
    // How the creature deals with the target: 0 nothing (none, or itself),
    // 1 a door, 2 a trigger, 3 another creature or a placeable, 4 a hostile
    // creature.
    static constexpr std::int32_t kInteractNothing = 0;
    static constexpr std::int32_t kInteractDoor = 1;
    static constexpr std::int32_t kInteractTrigger = 2;
    static constexpr std::int32_t kInteractOther = 3;
    static constexpr std::int32_t kInteractHostile = 4;
    std::int32_t GetInteractionKind(const CQVCObject* target) const;
    // Appends the actions of the heads-up display's own column (0-5): 0
    // the creature's powers on itself, 1-3 the items it carries whose power
    // is of "Category" 1, 4 and 2; 4 and 5 none.
    void GetColumnActions(CClientExoApp& client, std::int32_t column, std::vector<CQVCActionMenuEntry>& list);
    // An item column's entry: the creature uses the item (the action id) on
    // itself.
    void ActionUseItem(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);
    // The other creature is hostile to this one: the server's reputation
    // of the other toward it (10 or less) when both are in process, else
    // the attitude the server sent of the other.
    bool IsHostileTo(const CQVCCreature& other) const;
    // Whether this creature sees the object: a creature when the server's
    // perception (or, without a server creature, the client's) has it
    // seen; the creature itself and any other kind of object always.
    bool CanSeeObject(const CQVCObject& target) const;
    // The creature whose servant this one is (a summoned or dominated
    // creature stands for its master under the pointer); none by default.
    void SetMasterId(ObjectId master) { m_masterId = master; }
    ObjectId GetMasterId() const { return m_masterId; }
    // The target actions performed on a creature, for the party leader:
    // talk to it, attack it.
    void ActionTalk(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);
    void ActionAttack(CClientExoApp& client, std::uint32_t action, CQVCCreature* leader);

    // The commands a tutorial interrupted, carried out once it closes: a
    // feat used on the target (the creature itself without one), a power
    // on the creature itself or where it stands, a power at a place, an
    // item used, an attack on the target.
    void ContinueFeatUse(CClientExoApp& client, std::int32_t feat, CQVCCreature* target);
    void ContinueTalentUse(CClientExoApp& client, std::int32_t talent, CQVCCreature* target);
    void ContinueTalentAtLocation(CClientExoApp& client, std::int32_t talent, std::uint32_t flags, ObjectId target,
                                  const Vector& position);
    void ContinueItemUse(CClientExoApp& client, std::int32_t item, ObjectId creature, const Vector& position,
                         std::uint32_t second);
    void ContinueAttack(CClientExoApp& client, CQVCCreature* target);

    // ---- Looks and visible equipment (CQVCCreature_Appearance.cpp).

    // What the creature's model is built from: the appearance row and its
    // bytes, the head item, the body armour's six appearance values and the
    // two model-part bytes of an item built from parts.
    struct AppearanceRecord {
        std::uint16_t appearance = 0;
        std::uint8_t body = 0;
        std::uint8_t gender = 0;
        std::uint8_t head = 0;
        bool headFlag = false;
        std::uint8_t head2 = 0;
        std::uint8_t texture1 = 0;
        std::uint8_t texture2 = 0;
        std::array<std::uint8_t, 4> further{};
        ObjectId headItem = kInvalidObjectId;
        bool bodyArmour = false;
        std::array<std::uint8_t, 6> armourValues{};
        std::uint8_t modelPart1 = 0;
        std::uint8_t modelPart2 = 0;
    };
    const AppearanceRecord& GetAppearanceRecord() const { return m_appearanceRecord; }
    void SetAppearanceRecord(const AppearanceRecord& record) { m_appearanceRecord = record; }
    // The appearance row the creature showed before its last change.
    void SetPreviousAppearance(std::uint16_t row) { m_previousAppearance = row; }
    std::uint16_t GetPreviousAppearance() const { return m_previousAppearance; }

    // The parts of the model a rebuild makes again: the whole body (all
    // bits), the body's armour (1), the head (2) and the two textures (4,
    // 8).
    static constexpr std::uint32_t kRebuildAll = 0xEF;
    static constexpr std::uint32_t kRebuildBody = 0x1;
    static constexpr std::uint32_t kRebuildHead = 0x2;
    static constexpr std::uint32_t kRebuildTexture1 = 0x4;
    static constexpr std::uint32_t kRebuildTexture2 = 0x8;
    // Rebuilds the parts now from the appearance record: the body model
    // again (with the wielded items hung back on its hands) and the head
    // from the "heads" row of the head byte. False when the body's model
    // cannot be built.
    bool ApplyAppearanceChange(std::uint32_t mask);
    // A rebuild of the parts once the countdown has run out (in
    // milliseconds of the per-frame update).
    void BeginAppearanceChange(std::uint32_t mask) { m_pendingRebuild |= mask; }
    void SetRebuildCountdown(std::uint32_t milliseconds) { m_rebuildCountdownMs = static_cast<float>(milliseconds); }
    bool IsRebuildPending() const { return m_pendingRebuild != 0; }
    std::uint32_t GetPendingRebuild() const { return m_pendingRebuild; }
    // The parts the last rebuild made, and how many rebuilds ran.
    std::uint32_t GetLastRebuild() const { return m_lastRebuild; }
    std::uint32_t GetRebuildCount() const { return m_rebuildCount; }
    // The camera is to take the creature's new model once it is built.
    void SetCameraRefresh(bool on) { m_cameraRefresh = on; }
    bool NeedsCameraRefresh() const { return m_cameraRefresh; }

    // The names in the statistics.
    void SetNames(const CExoText& first, const CExoText& last);

    // ---- Shown in a screen's 3D view (CQVCCreature_GuiScene.cpp): the
    // character-generation screens stand the model in a small room.

    // Where the view's camera looks at the model from: in front of its body
    // (the camera hook raised in the world's axes) or at its head (raised
    // in the camera's own axes).
    static constexpr bool kGuiBodyView = false;
    static constexpr bool kGuiHeadView = true;
    static constexpr float kGuiFieldOfView = 22.726f;
    // The light rig of the view plays the animation of the source's (or the
    // creature's own) alignment, the view's camera hangs on the rig's
    // "camerahook" node, and the model stands in the view's scene.
    void SetupGuiScene(Scene* scene, Camera* camera, Gob* light, const CQVCCreature* source);
    // The model into the scene at the origin, the camera's attach-translate
    // behaviour raised to the camera hook.
    void PlaceInGuiScene(Scene* scene, Camera* camera, bool headView);
    // The height of the model's "camerahook" node above its feet; the
    // camera height without one.
    float GetCameraHookHeight() const;
    // The body and the head play the animation.
    void PlayGuiAnimation(const char* name, int flags);
    // A gesture played over the standing pose, which then comes back.
    void PlayGuiIdleGesture(const char* name);
    // A random fidget every 10 to 30 seconds of frame time.
    void UpdateGuiIdleAnimation(float seconds);
    float GetGuiIdleTimer() const { return m_guiIdleTimer; }

    // ---- The new character's file (CQVCCreature_CharacterFile.cpp).

    // Writes the creature as the character file "temp" under "TEMP:" (a
    // "BIC " V2.0 field file the server reads a new player's character
    // from): names, gender, race, classes and levels, abilities, hit and
    // force points, skills, feats, portrait and appearance. The file is
    // written beside and renamed into place; false, logged, when it could
    // not be.
    bool SaveToTempCharacterFile() const;
    // The voice: the sound-set row and its file (row 0xFFFF, or no file:
    // none).
    static constexpr std::uint16_t kNoSoundSet = 0xFFFF;
    void SetSoundSet(std::uint16_t row, const CResName& file);
    // Says the entry (0 to 27) of its sound set: the entry's sound as a new
    // source, at the creature when positional, in place of the one it
    // played last. False, nothing played, without a sound set, for an entry
    // the set has no sound for and for a sound that is no plain resource
    // name.
    static constexpr std::int32_t kSoundSetGroup = 9;
    bool PlaySoundSetEntry(std::uint8_t entry, bool positional);
    // The source of the last entry played; null before the first.
    CExoSoundSource* GetSoundSetSource() const { return m_soundSetSource.get(); }
    std::uint16_t GetSoundSetRow() const { return m_soundSetRow; }
    const CSoundSet* GetSoundSet() const { return m_soundSet.get(); }
    // The sound the appearance loops while the creature is about (an
    // engine's hum, a machine's whirr), played at its position.
    void StartAppearanceSound(const CResName& name);
    void StopAppearanceSound();
    const CExoSoundSource* GetAppearanceSound() const { return m_appearanceSound.get(); }

    // A weapon into a hand (slot 16 or 32): it fills the slot and leaves the
    // area's scene, and a model of it hangs on the hand's node once the
    // creature has a model; the powered flag is the hand's.
    void WieldItem(std::uint32_t slot, CQVCItem* item, bool powered);
    // The hands show the items of slots 16 and 32 again, scaled by the
    // appearance row's "WEAPONSCALE"; a hand whose slot holds no item the
    // client has shows nothing, and an item no hand shows any more has no
    // wielder.
    void RefreshWieldedModels();
    // The items of the seven slots a creature's looks cache (1, 2, 4, 8,
    // 16, 32 and 64) lose their holder, and the hands their models: the
    // server is about to move them elsewhere.
    void ReleaseEquippedItems();
    // The object held in the slot, when the client has it as an item.
    CQVCItem* GetEquippedItem(std::uint32_t slot) const;
    void SetHandPowered(std::uint32_t slot, bool powered);
    bool IsHandPowered(std::uint32_t slot) const;

    // ---- What the server's creature updates bring (CQVCCreature_Update.cpp).

    // The walk: the points still ahead (the last one its end), the movement
    // kind it walks under, and the speed factor the server gave, with
    // whether it gave one. The per-frame update walks the creature along
    // the points, and otherwise on to its move target. A creature not
    // placed yet starts the walk from the position.
    void SetPath(const std::vector<Vector>& points, std::uint8_t movement, const Vector& position);
    // Replaces the points; none clears the walk.
    void SetPathPoints(std::vector<Vector> points) { m_path = std::move(points); }
    const std::vector<Vector>& GetPath() const { return m_path; }
    std::uint8_t GetMovementKind() const { return m_movementKind; }
    // The movement byte of the server's last update.
    void SetMovementByte(std::uint8_t value) { m_movementByte = value; }
    std::uint8_t GetMovementByte() const { return m_movementByte; }
    void SetExplicitSpeed(bool on) { m_explicitSpeed = on; }
    bool HasExplicitSpeed() const { return m_explicitSpeed; }
    void SetPathSpeed(float speed) { m_pathSpeed = speed; }
    float GetPathSpeed() const { return m_pathSpeed; }
    // Where the creature walks to when no path leads it; the movement timer
    // counts the seconds since it was last retargeted.
    void SetMoveTarget(const Vector& target);
    const Vector& GetMoveTarget() const { return m_moveTarget; }
    float GetMovementTime() const { return m_movementTime; }
    void ResetMovementTimer() { m_movementTime = 0.0f; }
    // The running speed the animation driver plays the run at, and whether
    // the creature runs rather than walks.
    void SetRunRate(float rate) { m_runRate = rate; }
    float GetRunRate() const { return m_runRate; }
    void SetRunning(bool running) { m_running = running; }
    bool IsRunning() const { return m_running; }
    void SetDriverRunSpeed(float speed) { m_driverRunSpeed = speed; }
    float GetDriverRunSpeed() const { return m_driverRunSpeed; }
    void Update(float seconds) override;
    // The portrait the server names goes to the statistics as well, where
    // the screens and the party's portrait buttons read it.
    void SetPortraitId(std::uint16_t id) override;
    void SetPortrait(const CExoText& name) override;

    // The talent a cast animation brings: its id and the item or object it
    // uses.
    void SetTalent(std::uint32_t id, ObjectId object)
    {
        m_talentId = id;
        m_talentObject = object;
    }
    std::uint32_t GetTalentId() const { return m_talentId; }
    ObjectId GetTalentObject() const { return m_talentObject; }

    // One attack of an attack animation, as the server's combat round
    // recorded it.
    struct AttackEntry {
        ObjectId target = kInvalidObjectId;
        std::uint16_t attackResult = 0;
        std::uint16_t damage = 0;
        std::uint16_t weapon = 0;
        std::uint8_t weaponAttackType = 0;
        std::uint16_t animationValue = 0;
        std::uint16_t computedValue = 0;
        bool killingBlow = false;
        bool criticalThreat = false;
        std::uint8_t attackMode = 0;
    };
    // An action an animation plays out: an attack (1), chained to the next
    // attack of its list, or a talent used on a target (4).
    struct ActionRecord {
        static constexpr std::uint8_t kAttack = 1;
        static constexpr std::uint8_t kTalentTarget = 4;
        std::uint8_t type = 0;
        ObjectId actor = kInvalidObjectId;
        AttackEntry attack;
        std::uint8_t targetKind = 0;
        ObjectId target = kInvalidObjectId;
        Vector location;
        std::uint32_t talent = 0;
        std::uint32_t parameter = 0;
        std::unique_ptr<ActionRecord> next;
    };
    // The fire-and-forget animation of the action and its record (with the
    // records chained behind it) are the creature's action to play out.
    void PlayActionAnimation(std::int32_t animation, std::unique_ptr<ActionRecord> record);
    std::int32_t GetActionAnimation() const { return m_actionAnimation; }
    const ActionRecord* GetActionRecord() const { return m_actionRecord.get(); }

    // Stealth: true when the state changed.
    bool SetStealthMode(bool on, bool argument);
    bool IsStealthed() const { return m_stealthed; }
    bool GetStealthArgument() const { return m_stealthArgument; }

    // The conditions the server's effects set: the condition word, its
    // mode, the mode flags, the attitude to the player's creature and the
    // condition's target.
    struct Conditions {
        std::uint16_t word = 0;
        std::uint8_t mode = 0;
        std::uint16_t modeFlags = 0;
        std::uint8_t attitude = 0;
        ObjectId target = kInvalidObjectId;
    };
    void SetConditions(const Conditions& conditions) { m_conditions = conditions; }
    const Conditions& GetConditions() const { return m_conditions; }
    // Kept out of the scene while a mini-game runs.
    void SetMiniGameFlag(bool on) { m_miniGameFlag = on; }
    bool HasMiniGameFlag() const { return m_miniGameFlag; }
    void SetSelectableWhenDead(bool on) { m_selectableWhenDead = on; }
    bool IsSelectableWhenDead() const { return m_selectableWhenDead; }

    // The party state the server keeps of the creature, made on first use.
    struct PartyState {
        bool partyFlag = false;
        bool conditionBit6 = false;
        bool singleFlaggedMember = false;
        bool factionLeader = false;
        bool hasLinkedCreature = false;
        ObjectId linkedCreature = kInvalidObjectId;
        CExoText linkedFirstName;
    };
    PartyState& GetOrMakePartyState();
    const PartyState* GetPartyState() const { return m_partyState.get(); }

    // What the creature perceives of others: the id and its bits (0 seen,
    // 1 heard, 4 the server's third flag).
    struct PerceptionEntry {
        ObjectId id = kInvalidObjectId;
        std::uint8_t flags = 0;
    };
    static constexpr std::uint8_t kPerceptionSeen = 0x01;
    static constexpr std::uint8_t kPerceptionHeard = 0x02;
    static constexpr std::uint8_t kPerceptionMarked = 0x10;
    static constexpr std::uint16_t kPerceptionMarkerEffect = 2001;
    std::vector<PerceptionEntry>& GetPerceptionEntries() { return m_perception; }
    PerceptionEntry* FindPerceptionEntry(ObjectId id);
    // The marker follows the entry: shown when it is marked, or heard and
    // not seen; taken off when it is seen and not marked.
    void ApplyPerceptionEntry(const PerceptionEntry& entry);

    // The modes the state bits carry: detect, stealth and the combat modes
    // 1, 2, 3, 5 and 6, in the order of their bits.
    static constexpr int kModeFlags = 7;
    void SetModeFlag(int index, bool on) { m_modeFlags[static_cast<std::size_t>(index)] = on; }
    bool GetModeFlag(int index) const { return m_modeFlags[static_cast<std::size_t>(index)]; }

    // The weapons in the two hands stop their powered hum (the creature
    // went down).
    void PowerDownWieldedItems();

    // The good-evil value, held to 0-100 in the statistics.
    void SetAlignment(std::int16_t goodEvil);

    // The equipment slots (CQVCCreature_Equipment.cpp), each named by its
    // bit (1 << slot): the id of the item each holds. Filling a slot makes
    // the creature the item's holder, and a change of a hand's slot changes
    // what the hand shows; a value that is not one slot's bit is refused.
    static constexpr int kEquipmentSlots = 18;
    // The slots the creature's model shows.
    static constexpr std::uint32_t kSlotHead = 0x1;
    static constexpr std::uint32_t kSlotBody = 0x2;
    static constexpr std::uint32_t kSlotRightHand = 0x10;
    static constexpr std::uint32_t kSlotLeftHand = 0x20;
    void SetEquippedItem(std::uint32_t slot, CQVCItem* item);
    // The invalid id for an empty slot and a value that is no slot's bit.
    ObjectId GetEquippedItemId(std::uint32_t slot) const;
    // The flag the server's inventory answers keep per slot; a value that
    // is no slot's bit keeps none (false).
    void SetSlotFlag(std::uint32_t slot, bool flag);
    bool GetSlotFlag(std::uint32_t slot) const;
    // 1 when the creature may use the item from its inventory: the item has
    // a use property with uses left and the server creature's rules allow
    // it (CQVSCreature::IsItemUsable); 0 otherwise and without a server
    // creature (CQVCCreature_ItemUse.cpp). The second value is not read;
    // the flags are kept for callers that pass them.
    std::int32_t CanUseItem(const CQVSItem* item, std::int32_t unused, std::uint32_t flags) const;

    // ---- A spell's cast (CQVCCreature_Cast.cpp). The head, hand and
    // ground visuals' models start at the model's "headconjure",
    // "handconjure" and "root" nodes, in its scene, in place of those of the
    // cast before; an empty name, or a node or model that is missing, shows
    // nothing of that one.
    void StartCastVisuals(const CResName& head, const CResName& hand, const CResName& ground);
    // How many of the three visuals show.
    std::int32_t GetCastVisualCount() const;
    // The creature's impact model (a cheat's blood impact): a new one
    // replaces and deletes the last; it goes with the creature.
    void SetImpactModel(Gob* model);
    Gob* GetImpactModel() const { return m_impactModel.gobs[0]; }
    // The force shield's row: the integer 0 of the first effect of type 107
    // on the server creature; 0 without one.
    std::int32_t GetEffectType107Value() const;

private:
    // The cast visuals' gobs, deleted with the creature.
    struct CastVisuals {
        CastVisuals() = default;
        ~CastVisuals();
        CastVisuals(const CastVisuals&) = delete;
        CastVisuals& operator=(const CastVisuals&) = delete;
        void Clear();
        std::array<Gob*, 3> gobs{};
    };
    CastVisuals m_castVisuals;
    // Only its first gob is used.
    CastVisuals m_impactModel;

    void ApplyTurnInput(float seconds);
    // What a server update reads and writes of the creature comes first,
    // in the lines after the object's own: the place and facings it keeps,
    // the walk and its target.
    ObjectId m_facingTarget = kInvalidObjectId;
    Vector m_lastKnownPosition;
    float m_turnInput = 0.0f;
    float m_headTurnLimit = kDefaultHeadTurnLimit;
    bool m_headLocked = false;
    Vector m_currentFacing{0.0f, 1.0f, 0.0f};
    Vector m_targetFacing{0.0f, 1.0f, 0.0f};
    bool m_reentry = false;
    std::uint8_t m_movementKind = 0;
    std::uint8_t m_movementByte = 0;
    bool m_explicitSpeed = false;
    float m_pathSpeed = 1.0f;
    Vector m_moveTarget;
    bool m_hasMoveTarget = false;
    float m_movementTime = 0.0f;
    std::vector<Vector> m_path;
    std::uint16_t m_appearance = 0;
    float m_cameraDistance = kDefaultCameraDistance;
    float m_cameraHeight = kDefaultCameraHeight;
    std::int32_t m_freeLookEffect = kNoFreeLookEffect;
    std::int32_t m_gold = 0;
    std::int32_t m_reservedValue = 0;
    std::array<bool, kStateFlagCount> m_stateFlags{};
    bool m_driverFlag = false;
    std::unique_ptr<std::vector<StatusEntry>> m_statusList;
    std::int32_t m_combatMode = 0;
    std::int32_t m_controlState = 0;
    float m_walkRate = 0.0f;
    std::int32_t m_equippedItemsHidden = 0;
    std::int32_t m_heldItemHidden = 0;
    std::int32_t m_weaponsPowered = 0;
    bool m_perceptionMarker = false;
    bool m_combatMarker = false;
    ObjectId m_masterId = kInvalidObjectId;
    ObjectId m_headTarget = kInvalidObjectId;
    CQVCLevelUpStats m_stats;
    std::uint8_t m_noticeFlags = 0;
    bool m_levelUpUnannounced = true;
    std::vector<CQVCActionMenuEntry> m_actionMenu;
    AppearanceRecord m_appearanceRecord;
    float m_guiIdleTimer = 0.0f;
    std::uint16_t m_previousAppearance = 0;
    std::uint32_t m_pendingRebuild = 0;
    float m_rebuildCountdownMs = 0.0f;
    std::uint32_t m_lastRebuild = 0;
    std::uint32_t m_rebuildCount = 0;
    bool m_cameraRefresh = false;
    std::uint16_t m_soundSetRow = kNoSoundSet;
    std::unique_ptr<CSoundSet> m_soundSet;
    std::unique_ptr<CExoSoundSource> m_appearanceSound;
    std::unique_ptr<CExoSoundSource> m_soundSetSource;
    std::array<bool, 2> m_handPowered{};
    float m_runRate = 0.0f;
    bool m_running = false;
    float m_driverRunSpeed = 0.0f;
    std::uint32_t m_talentId = 0;
    ObjectId m_talentObject = kInvalidObjectId;
    std::int32_t m_actionAnimation = 0;
    std::unique_ptr<ActionRecord> m_actionRecord;
    bool m_stealthed = false;
    bool m_stealthArgument = false;
    Conditions m_conditions;
    bool m_miniGameFlag = false;
    bool m_selectableWhenDead = false;
    std::unique_ptr<PartyState> m_partyState;
    std::vector<PerceptionEntry> m_perception;
    std::array<bool, kModeFlags> m_modeFlags{};

    std::array<ObjectId, kEquipmentSlots> m_equippedItems = MakeEmptySlots();
    std::array<bool, kEquipmentSlots> m_slotFlags{};

    static constexpr std::array<ObjectId, kEquipmentSlots> MakeEmptySlots()
    {
        std::array<ObjectId, kEquipmentSlots> slots{};
        slots.fill(kInvalidObjectId);
        return slots;
    }
};
