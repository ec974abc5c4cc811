// A trigger: an invisible region of an area, a polygon on the ground or, for
// a trap, a point with a radius. Creatures walking into it set off its
// scripts; a trigger may be an area transition, which sends the party to a
// waypoint of another module, and the mines creatures set are trap
// triggers. Triggers come from "UTT " templates and the instance file's
// "TriggerList", and are saved into the instance file.
//
// The class spans several sources by concern: CQVSTrigger.cpp (life cycle,
// place, shape tests), _Files.cpp (templates, instance entries, geometry),
// _Events.cpp (the tick, events, transitions and traps going off).
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSTrapRecord.h"

class CScriptEventData;

class CQVSTrigger : public CQVSObject {
public:
    static constexpr std::uint16_t kResourceType = 2032;
    static constexpr const char* kFileType = "UTT ";
    // The animations of a trap trigger for the player: shown or hidden.
    static constexpr std::int32_t kAnimationTrapShown = 10144;
    static constexpr std::int32_t kAnimationTrapHidden = 10143;
    // The cursor shown over a transition.
    static constexpr std::uint8_t kCursorTransition = 1;

    explicit CQVSTrigger(ObjectId id = kInvalidObjectId);
    ~CQVSTrigger() override;

    CQVSTrigger* AsServerTrigger() override { return this; }
    // The heartbeat script every 6 s, the trap's look for the player, then
    // the action queue.
    void RunAiTick() override;
    // Continuations, the destroy event and the script events of a trigger;
    // the payload is freed on every path.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // The radius of every trap trigger: the "Ranges" table's row 17
    // "PrimaryRange", 1.0 without it; read again by every new trigger.
    static float GetTrapRadius();

    // Leaves the area it stands in, then joins the area (none for null) at
    // the point and its region list; the bounding rectangle is set from the
    // points the first time.
    void AddToArea(CQVSArea* area, std::int32_t notify, float x, float y, float z);
    void RemoveFromArea();

    // Whether the point lies inside: a trap within its radius (in 3D), any
    // other trigger inside its outline (x and y only).
    std::int32_t ContainsPoint(const Vector& point) const;
    // 1 with a grid point inside the trigger near the given one; 0 when the
    // grid finds none.
    std::int32_t FindPointInside(const Vector& point, Vector& inside);
    // The point of the outline nearest the given one (for a trap, on its
    // radius toward the point); always 1.
    std::int32_t GetNearestEdgePoint(const Vector& point, Vector& nearest) const;
    // Whether the step from start to end crosses an outline edge in the
    // plane; 0 without an area.
    std::int32_t SegmentCrossesShape(const Vector& start, const Vector& end) const;
    // The area of the waypoint a transition leads to; invalid for a trigger
    // that is no transition or leads nowhere.
    ObjectId GetTransitionTargetAreaId() const;
    // The creature that set a mine, and whether it is of the player's party.
    void SetCreator(ObjectId creator);
    // A square outline of half size h round the trigger's position, on the
    // area's floor; no points without an area.
    void MakeSquareGeometry(CQVSArea* area, float halfSize);

    // Files (CQVSTrigger_Files.cpp). ReadTemplate answers 0 without the
    // template; ReadFields always reads; SaveToGff answers 1 when every
    // field was written.
    std::int32_t ReadTemplate(const CResName& name);
    std::int32_t ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct);
    // "LinkedTo", "LinkedToFlags" and "LinkedToModule" where present; the
    // names are taken only when they are plain resource names.
    void ReadLinkFields(const CResGFF& file, const CResGFFStruct& gffStruct);
    // The "Geometry" list: one point per element, relative to the position.
    void ReadGeometry(const CResGFF& file, const CResGFFStruct& gffStruct);
    std::int32_t SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;

    // Whether the trap goes off for the creature; 1 for an id that is no
    // creature.
    std::int32_t TrapFiresFor(ObjectId creature, std::int32_t force) const;
    // The trap set off by LastEnteredBy: disarmed by a key it carries,
    // else its scripts run; a one-shot or key-disarmed trap is destroyed.
    void FireTrap(std::int32_t force);

    CExoText linkedTo;
    CExoText linkedToModule;
    std::uint8_t linkedToFlags = 0;
    CExoText scriptHeartbeat{"default"};
    CExoText scriptOnEnter{"default"};
    CExoText scriptOnExit{"default"};
    CExoText scriptUserDefine{"default"};
    CExoText onClick{"default"};
    // The tag of an item that disarms the trap when its bearer enters.
    CExoText keyName;
    // The outline's corners in area coordinates, in outline order.
    std::vector<Vector> points;
    ObjectId lastEnteredBy = kInvalidObjectId;
    ObjectId lastExitedBy = kInvalidObjectId;
    ObjectId lastDisarmedBy = kInvalidObjectId;
    // "Type" 1 and 2. A trigger of Type 2 is a trap: the flag is its
    // trap-active flag, and the trap record below (type, detection and
    // disarming, one-shot, "OnTrapTriggered" and "OnDisarm", the creatures
    // that found it) describes it; the record's own trapFlag is the live
    // flag of placeables and doors and stays unused here.
    std::int32_t isTransition = 0;
    std::uint32_t faction = 0;
    std::int32_t isTrap = 0;
    CQVSTrapRecord trap;
    // The key item is destroyed when it disarms the trap.
    std::int32_t autoRemoveKey = 0;
    std::int32_t detectDCMod = 0;
    std::int32_t disarmDCMod = 0;
    float highlightHeight = 0.1f;
    ObjectId creatorId = kInvalidObjectId;
    std::uint8_t cursor = 0;
    std::uint16_t loadScreenId = 0;
    CExoLocText transitionDestination;
    // "SetByPlayerParty": a trap the player's party placed.
    std::int32_t setByPlayerParty = 0;
    std::uint32_t lastHeartbeatDay = 0;
    std::uint32_t lastHeartbeatTime = 0;

    // The bounding rectangle, unset while its minimum equals its maximum.
    float boundsMinX = 0.0f;
    float boundsMaxX = 0.0f;
    float boundsMinY = 0.0f;
    float boundsMaxY = 0.0f;
    // Where the scripts' walk over the objects inside stands: the index in
    // the area's x-sorted list after the object given last.
    std::uint16_t persistentWalkIndex = 0;

private:
    void EnsureBounds();
    void UnregisterTag() const;
    void RunScript(const CExoText& name);
    void HandleScriptEvent(ObjectId caller, void* data);
    // The enter event (object 0 the creature, integer 0 force, integer 1
    // the transition's number): a transition's pass, a trap, or the enter
    // script.
    void HandleEntered(const CScriptEventData& event);
    // The trap's look for the player's creature.
    std::int32_t TrapAnimationForPlayer() const;
};
