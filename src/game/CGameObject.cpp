/*
 * Supplies the neutral behaviour that concrete world objects override. A hook called on a class
 * that does not override it does nothing, and a type query answers null, so callers can try either
 * on a plain object without knowing its class. Only the id and the object type are stored here.
 */
#include "game/CGameObject.h"

CGameObject::CGameObject(std::uint8_t objectType, ObjectId id) : m_id(id), m_objectType(objectType) {}

// Virtual, because the object table deletes its objects through CGameObject pointers. Once this
// base part is being destroyed the derived overrides no longer apply, so a type query made then
// answers null.
CGameObject::~CGameObject() = default;

// The id passed in is dropped and m_id stays as it was; a class that takes its id this way has to
// override this and call SetId.
void CGameObject::AssignId(ObjectId) {}
void CGameObject::SetWorldTime(std::int32_t, std::int32_t) {}
void CGameObject::ClientSetAnimation(std::int32_t, float) {}
void CGameObject::ClientMove(Vector, std::int32_t, float) {}
void CGameObject::ClientSetOrientation(const Vector&) {}
void CGameObject::ClientSetCombatMode(std::int32_t) {}
void CGameObject::ClientSetFacingTarget(ObjectId) {}

// An override converts from its own class, which also adjusts the pointer where CGameObject is not
// the first base, as in the areas.
CQVCObject* CGameObject::AsClientObject() { return nullptr; }
CQVSObject* CGameObject::AsServerObject() { return nullptr; }
CQVCDoor* CGameObject::AsClientDoor() { return nullptr; }
CQVSDoor* CGameObject::AsServerDoor() { return nullptr; }
CQVCModule* CGameObject::AsClientModule() { return nullptr; }
CQVSModule* CGameObject::AsServerModule() { return nullptr; }
CQVCArea* CGameObject::AsClientArea() { return nullptr; }
CQVSArea* CGameObject::AsServerArea() { return nullptr; }
CQVCCreature* CGameObject::AsClientCreature() { return nullptr; }
CQVSCreature* CGameObject::AsServerCreature() { return nullptr; }
CQVCItem* CGameObject::AsClientItem() { return nullptr; }
CQVSItem* CGameObject::AsServerItem() { return nullptr; }
CQVCTrigger* CGameObject::AsClientTrigger() { return nullptr; }
CQVSTrigger* CGameObject::AsServerTrigger() { return nullptr; }
CQVCProjectile* CGameObject::AsClientProjectile() { return nullptr; }
CQVSPlaceable* CGameObject::AsServerPlaceable() { return nullptr; }
CQVCPlaceable* CGameObject::AsClientPlaceable() { return nullptr; }
CQVSAreaOfEffectObject* CGameObject::AsServerAreaOfEffect() { return nullptr; }
CQVCAreaOfEffectObject* CGameObject::AsClientAreaOfEffect() { return nullptr; }
CQVSWaypoint* CGameObject::AsServerWaypoint() { return nullptr; }
CQVSEncounter* CGameObject::AsServerEncounter() { return nullptr; }
CGameObject* CGameObject::AsReservedType() { return nullptr; }
CQVSStore* CGameObject::AsServerStore() { return nullptr; }
CQVSSoundObject* CGameObject::AsServerSoundObject() { return nullptr; }
CQVCSoundObject* CGameObject::AsClientSoundObject() { return nullptr; }
