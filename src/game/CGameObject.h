// The base of every object of the game world on both sides: its identifier,
// its object type and the row of type queries through which code holding a
// plain CGameObject reaches the concrete client or server class. The object
// tables, the message code and every world object build on it.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"

// An object's identifier. The low range counts up from 0, the high range
// down from 0x7FFFFFFF; bit 31 marks the client's copy of the server object
// whose id is the same value with bit 31 clear.
using ObjectId = std::uint32_t;

// No object; never stored in a table and never given bit 31.
inline constexpr ObjectId kInvalidObjectId = 0x7F000000;
inline constexpr ObjectId kClientObjectIdBit = 0x80000000;
inline constexpr ObjectId kLowRangeLast = 0x00FFFFFF;
inline constexpr ObjectId kHighRangeFirst = 0x7F000001;
inline constexpr ObjectId kHighRangeLast = 0x7FFFFFFF;

// Object type codes.
inline constexpr std::uint8_t kObjectTypeModule = 3;
inline constexpr std::uint8_t kObjectTypeArea = 4;
inline constexpr std::uint8_t kObjectTypeCreature = 5;
inline constexpr std::uint8_t kObjectTypeItem = 6;
inline constexpr std::uint8_t kObjectTypeTrigger = 7;
inline constexpr std::uint8_t kObjectTypeProjectile = 8;
inline constexpr std::uint8_t kObjectTypePlaceable = 9;
inline constexpr std::uint8_t kObjectTypeDoor = 10;
inline constexpr std::uint8_t kObjectTypeAreaOfEffect = 11;
inline constexpr std::uint8_t kObjectTypeWaypoint = 12;
inline constexpr std::uint8_t kObjectTypeEncounter = 13;
inline constexpr std::uint8_t kObjectTypeStore = 14;
inline constexpr std::uint8_t kObjectTypeSoundObject = 16;

class CQVCObject;
class CQVSObject;
class CQVCDoor;
class CQVSDoor;
class CQVCModule;
class CQVSModule;
class CQVCArea;
class CQVSArea;
class CQVCCreature;
class CQVSCreature;
class CQVCItem;
class CQVSItem;
class CQVCTrigger;
class CQVSTrigger;
class CQVCProjectile;
class CQVSPlaceable;
class CQVCPlaceable;
class CQVSAreaOfEffectObject;
class CQVCAreaOfEffectObject;
class CQVSWaypoint;
class CQVSEncounter;
class CQVSStore;
class CQVSSoundObject;
class CQVCSoundObject;

class CGameObject {
public:
    // Server objects pass the id they were made with (kInvalidObjectId when
    // they need a fresh one); client objects, the module and the areas start
    // with kInvalidObjectId and are given their id through AssignId.
    CGameObject(std::uint8_t objectType, ObjectId id);
    virtual ~CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    ObjectId GetId() const { return m_id; }
    std::uint8_t GetObjectType() const { return m_objectType; }

    // Hooks for the classes that keep an id or a world time of their own;
    // the base ignores both.
    virtual void AssignId(ObjectId id);
    virtual void SetWorldTime(std::int32_t day, std::int32_t timeOfDayMs);

    // What a client copy of a server object takes as it changes: an
    // animation with its parameter, a move to a position with the animation
    // that carries it, and a new facing. Client objects present them; every
    // other object ignores them. A move takes
    // its position by value: it arrives in registers, so the client's copy
    // reads nothing from memory but its own line.
    virtual void ClientSetAnimation(std::int32_t animation, float parameter);
    virtual void ClientMove(Vector position, std::int32_t animation, float parameter);
    virtual void ClientSetOrientation(const Vector& direction);
    // The server creature entered (1) or left (0) combat through a hostile
    // act against itself: a client creature stands accordingly at once.
    virtual void ClientSetCombatMode(std::int32_t inCombat);
    // A script set the server creature's facing: a client creature stops
    // turning toward the object it kept facing.
    virtual void ClientSetFacingTarget(ObjectId target);

    // Each query answers the object itself in the class it names, null here.
    virtual CQVCObject* AsClientObject();
    virtual CQVSObject* AsServerObject();
    virtual CQVCDoor* AsClientDoor();
    virtual CQVSDoor* AsServerDoor();
    virtual CQVCModule* AsClientModule();
    virtual CQVSModule* AsServerModule();
    virtual CQVCArea* AsClientArea();
    virtual CQVSArea* AsServerArea();
    virtual CQVCCreature* AsClientCreature();
    virtual CQVSCreature* AsServerCreature();
    virtual CQVCItem* AsClientItem();
    virtual CQVSItem* AsServerItem();
    virtual CQVCTrigger* AsClientTrigger();
    virtual CQVSTrigger* AsServerTrigger();
    virtual CQVCProjectile* AsClientProjectile();
    virtual CQVSPlaceable* AsServerPlaceable();
    virtual CQVCPlaceable* AsClientPlaceable();
    virtual CQVSAreaOfEffectObject* AsServerAreaOfEffect();
    virtual CQVCAreaOfEffectObject* AsClientAreaOfEffect();
    virtual CQVSWaypoint* AsServerWaypoint();
    virtual CQVSEncounter* AsServerEncounter();
    // A query kept for an object kind no class answers.
    virtual CGameObject* AsReservedType();
    virtual CQVSStore* AsServerStore();
    virtual CQVSSoundObject* AsServerSoundObject();
    virtual CQVCSoundObject* AsClientSoundObject();

protected:
    void SetId(ObjectId id) { m_id = id; }

private:
    ObjectId m_id;
    std::uint8_t m_objectType;
};
