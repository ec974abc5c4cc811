// A door of an area. It has four open states (closed, open to one side,
// open to the other, destroyed), a walkmesh for each of the first three and
// a footprint that blocks walking while it is closed, use points where
// creatures stand to open it, a lock and a trap, and it may be an area
// transition that sends the party to another module. It loads from a "UTD "
// template or an instance-file "Door List" entry and saves back into the
// instance file.
//
// The class spans several sources by concern: CQVSDoor.cpp (construction,
// place, open states, use points and walk tests), _Files.cpp (the template
// and instance fields and the model), _Events.cpp (the tick, the AI and
// script events, opening, closing and the transition click).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "exobase/Quaternion.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/world/CQVSLockRecord.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSTrapRecord.h"
#include "server/world/FixedObjectEvents.h"

struct CQVMoveContact;
class CQVDoorSurfaceMesh;
class CResGFF;
class CScriptEventData;
struct CResGFFStruct;

class CQVSDoor : public CQVSObject {
public:
    // Open states: closed, the two open sides, and gone (no walkmesh).
    static constexpr std::uint8_t kStateClosed = 0;
    static constexpr std::uint8_t kStateOpen1 = 1;
    static constexpr std::uint8_t kStateOpen2 = 2;
    static constexpr std::uint8_t kStateDestroyed = 3;
    // The animation of each open state, and of a static door whose generic
    // row calls it busted.
    static constexpr std::int32_t kAnimationClosed = 10022;
    static constexpr std::int32_t kAnimationOpen1 = 10050;
    static constexpr std::int32_t kAnimationOpen2 = 10051;
    static constexpr std::int32_t kAnimationDestroyed = 10072;
    static constexpr std::int32_t kAnimationBusted = 10153;
    // The portrait of a door whose file names none.
    static constexpr std::uint16_t kDefaultPortrait = 558;
    // "LinkedToFlags" 1 and 2 make the door an area transition.
    static constexpr std::uint8_t kLinkedToDoor = 1;
    static constexpr std::uint8_t kLinkedToWaypoint = 2;

    // The door's own scripts; the trap and disarm scripts live in its trap
    // record.
    enum Script : std::uint8_t {
        kOnOpen,
        kOnClosed,
        kOnDamaged,
        kOnDeath,
        kOnHeartbeat,
        kOnLock,
        kOnMeleeAttacked,
        kOnSpellCastAt,
        kOnUnlock,
        kOnUserDefined,
        kOnClick,
        kOnDialog,
        kOnFailToOpen,
        kScriptCount
    };

    explicit CQVSDoor(ObjectId id = kInvalidObjectId);
    ~CQVSDoor() override;

    CQVSDoor* AsServerDoor() override { return this; }
    void RunAiTick() override;
    // The door owns and frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;
    CResName GetConversationResName() const override { return conversation; }
    // A plot door is never dead and takes no damage.
    std::int32_t IsDead() const override;
    void TakeDamage(std::int32_t amount) override;

    // ---- Files ----
    // An instance-file "Door List" entry. In template mode (a module's own
    // instance file) the entry names its template, whose fields the entry's
    // transition fields then override; 0, the entry dropped, when the
    // template is missing. Otherwise the entry holds every field. Either
    // way the tag joins the module's tag table.
    std::int32_t LoadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t templateMode);
    // The "UTD " template of the name; 0 when it is missing.
    std::int32_t ReadTemplate(const CResName& name);
    // The fields of a template or a full entry, then the model with its
    // walkmeshes and the state the fields leave the door in. A field that
    // is absent keeps the door's value.
    void ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t templateMode);
    // Every field ReadFields reads (the entry's id and common block are the
    // area saver's).
    // 1 when every field was written.
    std::int32_t SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // The model from the appearance rows ("DoorTypes" "Model" for a door
    // type, else "GenericDoors" "ModelName" with its "PreciseUse"), then the
    // walkmesh of each state, named after the model and the state digit.
    void LoadWalkmeshes();
    // Hardness, a missing visible model and a busted static door.
    void ApplyLoadedState();

    // ---- Place ----
    // Leaves any area, then joins this one at the position and its region
    // list; the box of the three walkmeshes joins the area's blocking boxes
    // when each has one, and the closed walkmesh gives the footprint.
    void AddToArea(CQVSArea* area, const Vector& position, std::int32_t notify);
    void RemoveFromArea();
    // Keeps the quaternion (w, x, y, z) and faces the way it turns +y.
    void SetOrientationQuaternion(const Quaternion& orientation);
    const Quaternion& GetOrientationQuaternion() const { return m_orientationQuaternion; }

    // ---- Open states ----
    // Opens away from the opener (to side 1 when it stands in front of the
    // door's facing, else side 2) and a linked door to the same side; the
    // result of the OnOpen script.
    std::int32_t OpenToward(ObjectId opener);
    // Closes the door and a linked door; the result of the OnClosed script.
    std::int32_t Close(ObjectId closer);
    // Destroyed by the object: the door swings open away from it, with the
    // door it leads to, and its open script runs.
    std::int32_t BreakDoor(ObjectId breaker);
    // The state (3 for a door without a visible model) goes to the pending
    // state and, unless pending only, to the current one; the animation
    // follows.
    void SetOpenState(std::uint8_t state, std::int32_t pendingOnly);
    // The pending state becomes the current one; a door that moved to a
    // state with a walkmesh pushes creatures out of its box.
    void CommitOpenState();
    std::uint8_t GetOpenState() const { return m_openState; }
    std::uint8_t GetPendingOpenState() const { return m_pendingOpenState; }
    static std::int32_t AnimationOfState(std::uint8_t state);

    // ---- Transitions ----
    std::int32_t IsAreaTransition() const;
    // The destination object of a transition (a door or waypoint tagged
    // "LinkedTo"); null when there is none or the door leads nowhere.
    CQVSObject* ResolveTransitionTarget();

    // ---- Walk tests and use points ----
    // The cylinder test of the current state's walkmesh placed at the door:
    // 1 clear; 0 blocked, and always 0 in the state without a walkmesh.
    std::int32_t TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact, float zLow,
                                  float zHigh, float radius) const;
    // Whether the point lies in the closed door's footprint; never before
    // the door is placed.
    std::int32_t ContainsPoint(float x, float y) const;
    // The walkable use point of the state's walkmesh nearest the position,
    // with the closed walkmesh's points tried too for an open door; (0, 0, 0)
    // when none is walkable.
    Vector GetNearestUsePoint(const Vector& position, std::int32_t useClosed) const;
    const Vector& GetBoxMinimum() const { return m_boxMinimum; }
    const Vector& GetBoxMaximum() const { return m_boxMaximum; }
    std::int32_t GetFootprintCornerCount() const { return m_footprintCount; }
    const std::array<Vector, 4>& GetFootprintCorners() const { return m_footprintCorners; }
    CQVDoorSurfaceMesh* GetWalkmesh(std::uint8_t state) const;

    // ---- Fields ----
    std::array<CExoText, kScriptCount> scripts;
    // Row of "DoorTypes"; 0 for a generic door, whose row of "GenericDoors"
    // is the generic type. Read and written as 32 bits, kept in 8.
    std::uint8_t appearance = 0;
    std::uint8_t genericType = 0;
    // The template the door was made from: its file's own "TemplateResRef",
    // else the name the file was read by; empty for a door made otherwise.
    // Saved with the door.
    CResName templateResRef;
    CResName conversation;
    // Heading in radians, as the files give it.
    float bearing = 0.0f;
    std::uint32_t faction = 0;
    std::uint8_t fortitude = 0;
    std::uint8_t reflex = 0;
    std::uint8_t will = 0;
    std::uint8_t hardness = 0;
    CQVSLockRecord lock;
    CQVSTrapRecord trap;
    // The door has a visible model; one without stays in state 3.
    std::int32_t visibleModel = 1;
    // "Static": part of the scenery; plot, and never woken.
    std::int32_t isStatic = 0;
    // Creatures stand at the use point to open it (from the generic row).
    std::int32_t preciseUse = 0;
    FixedObjectEvents::HeartbeatStamp heartbeat;
    ObjectId lastLockedBy = kInvalidObjectId;
    ObjectId lastUnlockedBy = kInvalidObjectId;
    ObjectId lastOpenedBy = kInvalidObjectId;
    ObjectId lastClosedBy = kInvalidObjectId;
    // Also who failed to open it and who set its trap off.
    ObjectId lastClickedBy = kInvalidObjectId;
    ObjectId lastDisarmedBy = kInvalidObjectId;
    // The transition: its kind, the tag of the destination door or
    // waypoint, the module it leads to when that is another, the cached
    // destination, the loading screen and the destination's shown name.
    std::uint8_t linkedToFlags = 0;
    CExoText linkedTo;
    CExoText linkedToModule;
    ObjectId transitionTargetId = kInvalidObjectId;
    std::uint16_t loadScreenId = 0;
    CExoLocText transitionDestination;
    CExoLocText description;

private:
    // Script events (AI event 10) by their type.
    void HandleScriptEvent(ObjectId caller, CScriptEventData& event, std::uint32_t day, std::uint32_t time);
    void HandleClick(const CScriptEventData& event);
    void HandleTransitionClick(CQVSCreature* creature, const CScriptEventData& event);
    void HandleFailedToOpen(ObjectId caller);
    // AI event 11.
    void HandleDestroy();
    // The pending state (3 without a visible model) with its animation;
    // committed at once when no client copy will swing the door.
    void MoveToState(std::uint8_t state);
    // The destination when it is a door.
    CQVSDoor* LinkedDoor();
    void PlaceWalkmesh(CQVDoorSurfaceMesh& walkmesh) const;
    // The box of the three walkmeshes placed at the door; false when one
    // of them has none.
    bool ComputeBoundingBox();
    void RegisterTag();
    void UnregisterTag();

    std::array<std::unique_ptr<CQVDoorSurfaceMesh>, 3> m_walkmeshes;
    Quaternion m_orientationQuaternion;
    std::uint8_t m_openState = kStateClosed;
    std::uint8_t m_pendingOpenState = kStateClosed;
    Vector m_boxMinimum;
    Vector m_boxMaximum;
    bool m_hasBox = false;
    std::array<Vector, 4> m_footprintCorners{};
    std::int32_t m_footprintCount = 0;
    // The tag the module's tag table files the door under.
    CExoText m_registeredTag;
    bool m_tagRegistered = false;
};
