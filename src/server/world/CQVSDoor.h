// A door of an area. For now it keeps what the area and the walk tests ask
// of it: whether it is static and its heartbeat script (a door wakes with
// the area only when it has a heartbeat to run); its appearance rows with
// the walkmesh of each of its three states (closed and the two open ones);
// its open state; its place in an area, where the box of its walkmeshes
// joins the area's blocking boxes; the cylinder test of its current state's
// walkmesh and its use points.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "exobase/Quaternion.h"
#include "server/world/CQVSObject.h"

struct CQVMoveContact;
class CQVDoorSurfaceMesh;

class CQVSDoor : public CQVSObject {
public:
    // Open states: closed, the two open sides, and gone (no walkmesh).
    static constexpr std::uint8_t kStateClosed = 0;
    static constexpr std::uint8_t kStateDestroyed = 3;

    explicit CQVSDoor(ObjectId id = kInvalidObjectId);
    ~CQVSDoor() override;

    CQVSDoor* AsServerDoor() override { return this; }
    void RunAiTick() override;
    // The door frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // The model from the appearance rows ("DoorTypes" "Model" for a door
    // type, else "GenericDoors" "ModelName" with its "PreciseUse"), then the
    // walkmesh of each state, named after the model and the state digit.
    void LoadWalkmeshes();
    // Leaves any area, then joins this one at the position; the box of the
    // three walkmeshes joins the area's blocking boxes when each has one.
    void AddToArea(CQVSArea* area, const Vector& position, std::int32_t notify);
    void RemoveFromArea();
    void SetOrientationQuaternion(const Quaternion& orientation);
    // The state goes to the pending state and, unless pending only, to the
    // current one.
    void SetOpenState(std::uint8_t state, std::int32_t pendingOnly);
    // The pending state becomes the current one; a door that moved to a
    // state with a walkmesh pushes creatures out of its box.
    void CommitOpenState();
    // The cylinder test of the current state's walkmesh placed at the door:
    // 1 clear; 0 blocked, and always 0 in the state without a walkmesh.
    std::int32_t TestCylinderMove(const Vector& start, const Vector& end, CQVMoveContact* contact, float zLow,
                                  float zHigh, float radius) const;
    // The walkable use point of the state's walkmesh nearest the position,
    // with the closed walkmesh's points tried too for an open door; (0, 0, 0)
    // when none is walkable.
    Vector GetNearestUsePoint(const Vector& position, std::int32_t useClosed) const;
    std::uint8_t GetOpenState() const { return m_openState; }
    std::uint8_t GetPendingOpenState() const { return m_pendingOpenState; }
    const Vector& GetBoxMinimum() const { return m_boxMinimum; }
    const Vector& GetBoxMaximum() const { return m_boxMaximum; }
    CQVDoorSurfaceMesh* GetWalkmesh(std::uint8_t state) const;

    std::int32_t isStatic = 0;
    CExoText heartbeatScript;
    // Row of "DoorTypes"; 0 for a generic door, whose row of "GenericDoors"
    // is the generic type.
    std::uint8_t appearance = 0;
    std::uint8_t genericType = 0;
    std::int32_t preciseUse = 0;
    // "Locked".
    std::int32_t locked = 0;

private:
    void PlaceWalkmesh(CQVDoorSurfaceMesh& walkmesh) const;
    // The box of the three walkmeshes placed at the door; false when one
    // of them has none.
    bool ComputeBoundingBox();

    std::array<std::unique_ptr<CQVDoorSurfaceMesh>, 3> m_walkmeshes;
    Quaternion m_orientationQuaternion;
    std::uint8_t m_openState = kStateClosed;
    std::uint8_t m_pendingOpenState = kStateClosed;
    Vector m_boxMinimum;
    Vector m_boxMaximum;
    bool m_hasBox = false;
};
