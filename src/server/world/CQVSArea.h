// The server's area: the place in which server objects stand. It keeps the
// ids of its objects sorted by the x of their positions, so that range
// queries start from a binary search and walk a slice of the list; counts
// the player creatures in it and wakes or sleeps its objects' AI as the
// first player arrives and the last one leaves; rolls its weather and runs
// its heartbeat script; handles the events the AI master delivers to it
// (stored script commands, script events, effects at a place, delayed
// module changes); and owns the rooms with their walkmeshes, the path
// points and the music and ambient sound.
//
// The class spans several sources by concern: CQVSArea.cpp (life cycle,
// object list, players, update and events), CQVSArea_Load.cpp (the area
// description, layout and path point files), CQVSArea_Walk.cpp (walk and
// standing tests over the rooms and creatures), CQVSArea_Sight.cpp (lines
// against doors, placeables and rooms; surfaces under points) and the path
// searches: CQVSArea_RouteSearch.cpp (over the path points),
// CQVSArea_GridSearch.cpp and CQVSArea_Smoothing.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "game/CQVArea.h"
#include "resources/CExoLocText.h"
#include "resources/CResARE.h"
#include "resources/CResHelper.h"
#include "resources/CResName.h"
#include "server/app/CQVScriptVarTable.h"
#include "server/app/QVVarTable.h"
#include "server/world/CQVSPathSearch.h"

class C2DA;
class CGameEffectData;
struct CQVMoveContact;
class CLYT;
class CQVSAmbientSound;
class CQVSObject;
class CQVSPlayer;
class CQVSRoom;
class CQVSCreature;
class CExoEncapsulatedFileWriter;
class CResGFF;
struct CResGFFStruct;

class CQVSArea : public CQVArea, public CResHelper<CResARE, CResARE::kResourceType>, public CGameObject {
public:
    // Weather types of the roll.
    static constexpr std::uint8_t kWeatherRain = 1;
    static constexpr std::uint8_t kWeatherSnow = 2;
    static constexpr std::uint8_t kWeatherNone = 255;
    // World milliseconds between weather rolls and between heartbeats.
    static constexpr std::uint32_t kWeatherInterval = 300000;
    static constexpr std::uint32_t kHeartbeatInterval = 6000;
    // Trap triggers the player's party may set in one area.
    static constexpr std::int32_t kMaxPlayerTraps = 15;

    struct ExpansionRecord {
        CExoLocText name;
        std::int32_t id = 0;
    };
    struct Identity {
        std::int32_t id = 0;
        std::int32_t creatorId = 0;
        std::uint32_t version = 0;
    };
    // A path point and the range of its entries in the connection list.
    struct PathPoint {
        float x = 0.0f;
        float y = 0.0f;
        std::uint32_t connectionCount = 0;
        std::uint32_t firstConnection = 0;
    };
    struct PartSound {
        CExoText roomName;
        std::int32_t looping = 0;
        CExoText modelPart;
        CExoText omenEvent;
        CResName sound;
    };

    // Binds the area's ARE resource by name and files the area in the
    // server's object table: kInvalidObjectId takes a fresh id, any other
    // id is kept (an area loaded from a save game keeps its id).
    CQVSArea(const CResName& areaName, std::int32_t prefetch, ObjectId id);
    // An area without a resource of its own.
    explicit CQVSArea(ObjectId id) : CQVSArea(CResName(), 0, id) {}
    ~CQVSArea() override;

    // 1 when the object is one of the list's entries; 0 for a null object,
    // a null or empty list, or no match.
    std::int32_t IsInIgnoreList(const CQVSObject* object, const CExoArray<CQVSObject*>* list) override;

    CQVSArea* AsServerArea() override { return this; }
    void AssignId(ObjectId id) override;

    // Loading (CQVSArea_Load.cpp). LoadArea fails only when the area's ARE
    // cannot be had; a missing layout, instance file or path points still
    // give an area.
    std::int32_t LoadArea(std::int32_t fromSave);
    void LoadAreaDescription(const CResGFF& file, const CResGFFStruct& root);
    std::int32_t LoadLayout();
    std::int32_t LoadInstanceFile(std::int32_t fromSave);
    std::int32_t LoadPathPoints();
    // Puts the path points in ascending x, renumbering the destinations.
    void SortPathPointsByX();
    void AllocateRoomTables(std::int32_t count);
    void BuildRooms(CLYT& layout);

    // Object list. Attach answers 0 when the id names no object; for a
    // creature it counts a player's creature and, with notify, posts the
    // enter event. Detach posts the exit event for a living creature.
    std::int32_t AttachObject(ObjectId id, std::int32_t notify);
    std::int32_t DetachObject(ObjectId id);
    // Moves the object to its place after its x changed.
    void UpdateObjectPosition(CQVSObject* object);
    // The index of the first object whose x is at least x; 0 when there is
    // none or an id met on the way does not resolve.
    std::int32_t FindObjectIndexByX(std::int32_t& index, float x) const;
    // One iteration at a time per area; 0 at the end.
    std::int32_t GetFirstObjectId(ObjectId& id);
    std::int32_t GetNextObjectId(ObjectId& id);
    const std::vector<ObjectId>& GetObjectIds() const { return m_objects; }
    // The object type of each entry of the list, in step with it, so that
    // a walk over the list passes the objects it does not want without
    // looking them up.
    const std::vector<std::uint8_t>& GetObjectTypes() const { return m_objectTypes; }
    // The triggers, doors and placeables of the list, the objects that can
    // hold a trap, in the order they came.
    const std::vector<ObjectId>& GetTrapHolders() const { return m_trapHolders; }
    // The index of the object in the list, found by its x; -1 when it is
    // not in the list.
    std::int32_t FindObjectIndex(ObjectId id) const;
    // Deletes every object of the list, last first.
    void DestroyAllObjects();

    // Players: the first wakes the area's objects, the last puts its
    // creatures to sleep.
    void AddPlayer();
    void RemovePlayer();
    std::int32_t GetPlayerCount() const { return m_playerCount; }

    // Weather and heartbeat; the result is 1 when a heartbeat fell due.
    std::int32_t Update();
    // An AI event whose target is the area; the area takes the payload.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day, std::uint32_t time);
    // Tells every player whose controlled object is in the area.
    void SetWeather(std::uint8_t type, std::int32_t on);

    // Delayed module changes.
    void SetTransitionPending(std::int32_t pending, std::uint8_t id);
    // Counts 1 to 255 and round again, never 0.
    std::uint8_t NextTransitionId();
    std::int32_t IsTransitionPending() const { return m_transitionPending; }
    std::uint8_t GetCurrentTransitionId() const { return m_currentTransitionId; }

    // Effects at a place; the area takes the effect.
    void ApplyEffectAtPosition(CGameEffectData* effect, const Vector& position, const Vector& orientation);
    // The visual effect to every player's object within its radius.
    void BroadcastVisualEffect(std::int32_t visualEffect, const Vector& position);

    // Small settings of the engine commands.
    void SetRestrictMode(std::int32_t mode);
    void SetStealthXPMax(std::uint32_t maximum);
    void SetStealthXPCurrent(std::uint32_t current);
    void SetSunFogColor(const Vector& rgb);
    void AwardStealthXP(ObjectId creature);
    std::int32_t CanPlaceMoreTraps() const;
    // Asks the next object updates to send the head again of every creature
    // whose look (its disguise's while disguised) wears this head.
    void MarkCreaturesWithHead(std::int32_t head);
    // The head an appearance row wears ("NORMALHEAD"); false when the rules
    // have no such cell.
    static bool GetAppearanceHead(std::uint16_t appearance, std::int32_t& head);
    // Takes the id out of the trapped-object list, keeping the order of the
    // rest, when it is listed there exactly once.
    void RemoveTrappedObject(ObjectId id);

    // The client's area of the same id, cached once found.
    CGameObject* GetClientArea();
    void SetClientArea(CGameObject* clientArea) { m_clientArea = clientArea; }
    void ClearClientArea() { m_clientArea = nullptr; }

    // Read access for the other parts of the server and for the tests.
    const CExoText& GetTag() const { return m_tag; }
    const CExoLocText& GetName() const { return m_name; }
    const CExoText& GetComments() const { return m_comments; }
    const Identity& GetIdentity() const { return m_identity; }
    const std::vector<ExpansionRecord>& GetExpansions() const { return m_expansions; }
    const CExoText& GetHeartbeatScript() const { return m_heartbeatScript; }
    const CExoText& GetUserDefinedScript() const { return m_userDefinedScript; }
    const CExoText& GetEnterScript() const { return m_enterScript; }
    const CExoText& GetExitScript() const { return m_exitScript; }
    void SetHeartbeatScript(const CExoText& name) { m_heartbeatScript = name; }
    void SetUserDefinedScript(const CExoText& name) { m_userDefinedScript = name; }
    void SetEnterScript(const CExoText& name) { m_enterScript = name; }
    void SetExitScript(const CExoText& name) { m_exitScript = name; }
    std::int32_t GetFogChance() const { return m_fogChance; }
    std::int32_t GetSpotModifier() const { return m_spotModifier; }
    std::int32_t GetListenModifier() const { return m_listenModifier; }
    ObjectId GetEnteringObject() const { return m_enteringObject; }
    ObjectId GetExitingObject() const { return m_exitingObject; }
    // A module change names the player's creature as leaving before the
    // area's exit script runs.
    void SetExitingObject(ObjectId id) { m_exitingObject = id; }
    std::int32_t GetUserDefinedEventNumber() const { return m_userDefinedEventNumber; }
    std::uint8_t GetRolledWeather() const { return m_rolledWeather; }
    std::int32_t IsWeatherActive() const { return m_weatherActive; }
    std::uint32_t GetWeatherTimer() const { return m_weatherTimer; }
    std::uint8_t GetLightingScheme() const { return m_lightingScheme; }
    std::uint16_t GetLoadScreenId() const { return m_loadScreenId; }
    std::int32_t IsMiniGame() const { return m_miniGame; }
    std::int32_t IsUnescapable() const { return m_unescapable; }
    void SetUnescapable(std::int32_t unescapable) { m_unescapable = unescapable; }
    // Non-zero where the player's pause requests leave the game running.
    std::int32_t GetNoPauseFlag() const { return m_noPause; }
    void SetNoPauseFlag(std::int32_t flag) { m_noPause = flag; }
    // Non-zero where solo mode may not be switched.
    std::int32_t GetNoPartyFlag() const { return m_noParty; }
    void SetNoPartyFlag(std::int32_t flag) { m_noParty = flag; }
    std::int32_t GetRestrictMode() const { return m_restrictMode; }
    std::uint32_t GetStealthXPMax() const { return m_stealthXPMax; }
    std::uint32_t GetStealthXPCurrent() const { return m_stealthXPCurrent; }
    std::uint32_t GetStealthXPLoss() const { return m_stealthXPLoss; }
    std::int32_t IsStealthXPEnabled() const { return m_stealthXPEnabled; }
    void SetStealthXPEnabled(std::int32_t enabled) { m_stealthXPEnabled = enabled; }
    void SetStealthXPLoss(std::uint32_t loss) { m_stealthXPLoss = loss; }
    std::uint8_t GetNextTransitionIdValue() const { return m_nextTransitionId; }
    void GetLastHeartbeat(std::uint32_t& day, std::uint32_t& time) const
    {
        day = m_lastHeartbeatDay;
        time = m_lastHeartbeatTime;
    }
    std::vector<ObjectId>& GetTrappedObjects() { return m_trappedObjects; }
    std::vector<ObjectId>& GetRegionObjects() { return m_regionObjects; }
    std::int32_t GetCrossAreaMark() const { return m_crossAreaMark; }
    void SetCrossAreaMark(std::int32_t mark) { m_crossAreaMark = mark; }
    CQVScriptVarTable& GetVarTable() { return m_varTable; }
    CQVSAmbientSound& GetAmbientSound() const { return *m_ambientSound; }

    std::int32_t GetRoomCount() const { return static_cast<std::int32_t>(m_rooms.size()); }
    // Null for an index outside 0 to count - 1.
    CQVSRoom* GetRoom(std::int32_t index) const;
    const std::vector<PathPoint>& GetPathPoints() const { return m_pathPoints; }
    const std::vector<std::uint32_t>& GetPathConnections() const { return m_pathConnections; }
    // The "Rooms" table of the ARE.
    std::int32_t GetRoomTableCount() const { return static_cast<std::int32_t>(m_roomTableNames.size()); }
    const std::vector<CExoText>& GetRoomTableNames() const { return m_roomTableNames; }
    const std::vector<std::int32_t>& GetRoomTableEnvAudio() const { return m_roomTableEnvAudio; }
    const std::vector<float>& GetRoomTableAmbientScale() const { return m_roomTableAmbientScale; }
    const std::vector<PartSound>& GetPartSounds() const { return m_partSounds; }

    // The description of the area-transition message (CQVSArea_Description.cpp)
    // written into the server's message object, with the module's entry
    // point and the player's map pins of the area; 0 without a message
    // object. The player's map pins are numbered at most kMaxMapPins.
    static constexpr std::int32_t kMaxMapPins = 1024;
    std::int32_t WriteDescription(CQVSPlayer* player);

    // The area's fixed script variables.
    QVVarTable fixedVariables;
    // Where the scripts' walk over the objects inside a shape stands: the
    // index in the x-sorted list of the object given last.
    std::int32_t shapeWalkIndex = 0;

    // ---- Walk tests (CQVSArea_Walk.cpp) ----
    // Every test that concerns a walker first makes it the area's current
    // walker, whose sizes and ids the tests then read.
    static constexpr std::int32_t kWalkReached = 1;
    static constexpr std::int32_t kWalkNoRoom = 0;
    static constexpr std::int32_t kWalkWall = -1;
    static constexpr std::int32_t kWalkObject = -2;
    static constexpr std::int32_t kWalkCreature = -3;

    CQVSPathSearch* GetCurrentWalker() const { return m_currentWalker; }
    void SetCurrentWalker(CQVSPathSearch* walker) { m_currentWalker = walker; }
    // The first room (in layout order) whose walkmesh a vertical probe
    // through the point hits, with the face hit (-1 when none).
    CQVSRoom* FindRoomUnder(const Vector& point, std::int32_t* face) const;
    // Its index, -1 when none; with anySurface every material counts.
    std::int32_t FindRoomIndexUnder(const Vector& point, std::int32_t anySurface) const;
    // The floor height under the point; 0 without a room under it.
    float GetHeightAt(const Vector& point, std::int32_t nearestFace, CQVSRoom** room = nullptr) const;
    // Whether the current walker can walk straight from one point to the
    // other: kWalkReached, kWalkNoRoom (no room under the start, or the walk
    // leaves over an edge into nothing or a room without a model), kWalkWall,
    // kWalkObject, or kWalkCreature (no current walker, no radius, or a
    // creature in the way). The radius is read through the pointer.
    std::int32_t CheckStraightWalk(const Vector& from, const Vector& to, const float* radius, std::int32_t reserved,
                                   CQVMoveContact* contact, float height);
    // 1 when no creature blocks the segment for the walker, 0 when one does
    // (its id to blocker).
    std::int32_t CheckCreatureClearance(const Vector& from, const Vector& to, CQVSPathSearch* walker,
                                        std::int32_t reserved, std::int32_t makeWay, ObjectId* blocker,
                                        std::int32_t targetExemption, CQVMoveContact* contact);
    std::int32_t CanStandAt(const Vector& point, CQVSPathSearch* walker);
    // The nearest spot to the point where the walker can stand, on square
    // rings out to the limit; with the reachable flag the spot must also
    // reach the point in a straight walk. 0 leaves out at the point. A limit
    // above kMaxStandingSearchLimit searches that far; one that is not a
    // finite number searches nothing.
    static constexpr float kMaxStandingSearchLimit = 20.0f;
    std::int32_t FindStandingSpotNear(const Vector& point, CQVSPathSearch* walker, std::int32_t reachable,
                                      Vector& out, float limit);
    // The same, trying first the point plus the offset and then rows across
    // the offset's direction.
    std::int32_t FindStandingSpotAlong(const Vector& point, const Vector& offset, CQVSPathSearch* walker,
                                       std::int32_t reachable, Vector& out, float limit);
    // The placement search for a new creature: kPlacementFound with a
    // standing spot within the limit; else kPlacementNearest with the point
    // itself when it lies over a room, or kPlacementNone with
    // (-1, -1, -1).
    static constexpr std::int32_t kPlacementNone = -1;
    static constexpr std::int32_t kPlacementNearest = 0;
    static constexpr std::int32_t kPlacementFound = 1;
    std::int32_t FindPlacement(const Vector& point, CQVSPathSearch* walker, float limit, Vector& out);
    // The best of eight directions, preferring straight away from the
    // threat, that the walker can walk to; the centre without a walker.
    Vector FindPointAwayFrom(const Vector& centre, const Vector& threat, CQVSPathSearch* walker, float distance);
    // Moves the creatures that cannot stand where they are, near the box,
    // to standing spots: near the owner's use point, or a step away from
    // the centre.
    void MoveCreaturesOutOfBox(const Vector& centre, const Vector& minimum, const Vector& maximum, ObjectId owner,
                               std::int32_t useOwnersPoint);

    // ---- Path searches ----
    // 1 in progress (call again with a new budget, in microseconds), 2 the
    // walker's smoothed path is found, 3 none.
    std::int32_t FindPath(CQVSPathSearch* walker, std::uint32_t budget);
    std::int32_t GridSearch(CQVSPathSearch* walker, std::uint32_t budget);

    // Route search over the path points (CQVSArea_RouteSearch.cpp).
    // The nearest path point the current walker reaches in a straight walk
    // (a creature in the way does not count): 1 and its index, or 0 and -1.
    // Without path points or a current walker: 1 and index 0.
    std::int32_t FindClosestPathPoint(const Vector& point, std::int32_t& index);
    // One node of the iterative-deepening search: 1 when the end point was
    // reached below it (the route is the walker's point route).
    std::int32_t RouteSearchStep(std::int32_t depth, std::int32_t point, std::int32_t endPoint, float cost,
                                 float budget);
    struct RouteSuccessor {
        std::int32_t point = 0;
        float cost = 0.0f;
        float estimate = 0.0f;
    };
    // The usable connections of a point, ordered by their estimate.
    std::int32_t RouteSuccessors(std::int32_t point, std::vector<RouteSuccessor>& list);

    // Grid search (CQVSArea_GridSearch.cpp) over cells of the walker's size
    // laid along the line from the goal to the start.
    using GridSuccessor = CQVSPathSearch::GridStep;
    // A whole pass from the cell: 1 when the goal was reached below it.
    std::int32_t GridSearchStep(std::int32_t depth, std::int32_t cost, std::int32_t budget, std::int32_t x,
                                std::int32_t y, std::int32_t z);
    // Runs the current walker's pass on, its cells kept in the walker,
    // until it ends (1 found, 0 not) or, with a deadline, the clock passes
    // it before a cell is expanded (-1; the next call goes on from there).
    std::int32_t RunGridPass(std::uint64_t deadline);
    // Enters a cell of the pass: 1 reached, 0 passed over, -1 expanded
    // (its frame is on the walker's stack).
    std::int32_t EnterGridCell(std::int32_t cost, std::int32_t budget, std::int32_t x, std::int32_t y,
                               std::int32_t z);
    void StoreGridCell(const CQVSPathSearch::GridPassFrame& frame);
    std::int32_t GridSuccessors(std::int32_t cost, std::int32_t budget, std::int32_t x, std::int32_t y,
                                std::int32_t z, std::vector<GridSuccessor>& list);

    // Path smoothing (CQVSArea_Smoothing.cpp): straightening passes that
    // drop every point a straight walk can skip and subdivide long
    // segments, then corner cutting. Paths are (x, y) pairs.
    std::int32_t SmoothGridPath();
    // 1 while more time is needed, 0 when the smoothed path is ready.
    std::int32_t SmoothRoutePath();
    void StraightenPath(const std::vector<float>& input, std::vector<float>& output);
    std::int32_t StraightenPathSliced(const std::vector<float>& input, std::vector<float>& output);
    void StraightenPass(const std::vector<float>& input, std::vector<float>& output, std::int32_t subdivide,
                        std::int32_t skip);
    std::int32_t StraightenPassSliced(const std::vector<float>& input, std::vector<float>& output,
                                      std::int32_t subdivide, std::int32_t skip, float threshold);
    void CutPathCorners(const std::vector<float>& input, std::vector<float>& output);
    // The current walker's found grid path smoothed in slices (its
    // gridSmoothStage says where it is): 1 while more time is needed, 0
    // when the smoothed path is ready, the one SmoothGridPath gives.
    std::int32_t SmoothGridPathSliced(std::uint64_t started);
    // Corner cutting into the current walker's smoothCorners, resumable
    // between two corners: 1 when interrupted.
    std::int32_t CutPathCornersSliced(const std::vector<float>& input, std::uint64_t started);
    bool CutCorner(Vector& p1, Vector& p2, const Vector& a, const Vector& b, const Vector& c, float radius,
                   float height);

    // ---- Lines against objects and rooms (CQVSArea_Sight.cpp) ----
    using IgnoreList = CExoArray<CQVSObject*>;

    // 1 when the line is clear of doors, placeables and room walkmeshes;
    // 0 with the hit point and, for an object, the blocker.
    std::int32_t TestLineOfSight(const Vector& from, const Vector& to, Vector* hitPoint, ObjectId* blocker,
                                 ObjectId ignore1, ObjectId ignore2, std::int32_t lookPastSeeThrough,
                                 std::int32_t testRoomsAfterObject);
    // The line against the blocking boxes and the walkmeshes of their
    // objects, swept with the radius within the height band: 1 clear, 0
    // blocked (the last blocker to blocker).
    std::int32_t TestLineAgainstObjects(const Vector& from, const Vector& to, ObjectId* blocker, IgnoreList* ignore,
                                        std::int32_t retest, float bandLow, float bandHigh, float radius,
                                        CQVMoveContact* contact, std::int32_t closedDoorsOnly);
    // 1 when the blocker is a door that does not block sight and the line
    // is clear past it; the door joins the ignore list.
    virtual std::int32_t RetestLinePastSeeThroughObject(const Vector& from, const Vector& to, ObjectId* blocker,
                                                        IgnoreList* ignore, float bandLow, float bandHigh,
                                                        float radius);
    std::int32_t TestSegmentAgainstObjects(const Vector& from, const Vector& to, CQVMoveContact* contact,
                                           std::int32_t closedDoorsOnly, float bandLow, float bandHigh,
                                           float radius);
    std::int32_t TestSegmentAgainstDoors(const Vector& from, const Vector& to, ObjectId* blocker, IgnoreList* ignore,
                                         std::int32_t retest, float bandLow, float bandHigh, float radius);
    // The door whose plane a step crosses inside its box; invalid when none.
    ObjectId FindDoorCrossedBySegment(const Vector& from, const Vector& to);
    // The material row under the point; 0 without a room.
    std::int32_t GetSurfaceMaterialAt(float x, float y, float z) const;
    // 1 when the walk-check material under the point can be walked on.
    std::int32_t IsWalkableAt(float x, float y, float z) const;
    // The cylinder test of a door or placeable: 1 clear, 0 blocked; 0 for
    // any other object or an id that names nothing.
    std::int32_t TestObjectWalkmesh(ObjectId id, const Vector& from, const Vector& to, CQVMoveContact* contact,
                                    float bandLow, float bandHigh, float radius);

    // ---- Volumes (CQVSArea_Volumes.cpp) ----
    // Append the ids of the region list's triggers and areas of effect
    // whose outline the step crosses, or of its triggers, areas of effect
    // and doors that hold the point; true when any was appended. Ids
    // already in the list are not tested again.
    bool CollectVolumesCrossedBySegment(const Vector& from, const Vector& to, std::vector<ObjectId>& ids);
    bool CollectVolumesContainingPoint(const Vector& point, std::vector<ObjectId>& ids);
    // The area-transition doors and triggers of this area that lead to an
    // area not marked yet and are not excluded; with an out list their ids
    // are appended and their target areas marked.
    std::int32_t CollectExitTransitions(std::vector<ObjectId>* out, std::span<const ObjectId> excluded);

    // ---- Places and the creatures near them (CQVSArea_Queries.cpp) ----
    // A standing spot for the walker at or around the point (rings out to
    // 20, within 30 and in sight of it) that no player creature sees: 1.
    // Otherwise 0 with the least-seen spot found, or (-1, -1, -1) when there
    // is none or no walker.
    std::int32_t FindStandingSpotAround(const Vector& point, CQVSPathSearch* walker, Vector& out);
    // The player creatures within 30 that see the point, counting up to the
    // cap; 0 for a cap of 0 or less.
    std::int32_t CountPlayersSeeing(const Vector& point, std::int32_t cap);
    // Moves the end of the segment back in front of the creatures whose
    // circles (their camera space) it ends in; a creature standing on the
    // start does not count. True when the end moved.
    bool ClipSegmentAtCreatures(const Vector& from, const Vector& to, Vector& end);
    // The caller keeps the start and goal in the area's own walker; every
    // path counts as possible.
    std::int32_t IsPathPossible(CQVSPathSearch* walker);

    // ---- Instance file (CQVSArea_Instance.cpp, CQVSArea_InstanceSave.cpp) ----
    // The instance file ("GIT ") lists the area's objects and its changeable
    // state. A module's file may name templates ("UseTemplates" 1); a saved
    // one holds every object whole with its common saved state. Each list
    // reader answers 1; an entry whose struct id, template or reading fails
    // is skipped and the object made for it deleted.
    static constexpr std::uint16_t kInstanceFileType = 2023;
    static constexpr std::int32_t kMaxCameras = 50;
    std::int32_t LoadCreatureList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                  std::int32_t templates);
    std::int32_t LoadItemList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                              std::int32_t templates);
    std::int32_t LoadDoorList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                              std::int32_t templates);
    std::int32_t LoadTriggerList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                 std::int32_t templates);
    std::int32_t LoadEncounterList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                   std::int32_t templates);
    std::int32_t LoadWaypointList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave);
    std::int32_t LoadSoundList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                               std::int32_t templates);
    std::int32_t LoadPlaceableList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                   std::int32_t templates);
    std::int32_t LoadStoreList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                               std::int32_t templates);
    std::int32_t LoadAreaEffectList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave);
    void LoadAreaProperties(const CResGFF& file, const CResGFFStruct& root);
    void LoadAreaMap(const CResGFF& file, const CResGFFStruct& root);
    void LoadCameraList(const CResGFF& file, const CResGFFStruct& root);
    // Writes the saved instance file ("GIT ") into an empty file; the
    // ids of the area's player characters, left out of it, go to players.
    // 1 when every field was written.
    std::int32_t BuildInstanceFile(CResGFF& file, std::vector<ObjectId>& players);
    // Builds the file and adds it to the save archive under the area's
    // name; 1 when both succeeded.
    std::int32_t SaveInstanceFile(CExoEncapsulatedFileWriter& writer, std::vector<ObjectId>& players);
    // The object lists' writers: one struct of the list's id per object,
    // its id, its own fields and (but for creatures) its common saved state.
    using ObjectList = std::vector<CQVSObject*>;
    std::int32_t SaveCreatureList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveItemList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveDoorList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveTriggerList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveEncounterList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveWaypointList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveSoundList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SavePlaceableList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveStoreList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveAreaEffectList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects);
    std::int32_t SaveAreaProperties(CResGFF& file, const CResGFFStruct& root) const;
    std::int32_t SaveAreaMap(CResGFF& file, const CResGFFStruct& root) const;
    std::int32_t SaveCameraList(CResGFF& file, const CResGFFStruct& root) const;
    void SetRolledWeather(std::uint8_t weather, std::int32_t active)
    {
        m_rolledWeather = weather;
        m_weatherActive = active;
    }

private:
    // Walk-test helpers.
    std::int32_t CanIgnoreBlocker(const CQVSCreature& candidate, const Vector& from, float combinedRadius,
                                  const CQVSPathSearch& walker, ObjectId* blocker, std::int32_t targetExemption);
    static void FillCreatureContact(CQVMoveContact* contact, const Vector& from, const Vector& to,
                                    const Vector& blockerPosition, float combinedRadius, ObjectId blocker);
    // The floor under a sample of a standing-spot search, probed around the
    // last height found.
    float SampleHeight(float x, float y, float lastHeight) const;
    // An object stands on the point: the object test of a small box from
    // the point's height up by the walker's height.
    bool ObjectStandsOn(const Vector& point, const CQVSPathSearch& walker);
    // The ignore list of the walker's ignored object.
    void IgnoreWalkersObject(IgnoreList& list) const;
    // The samples of square rings round the point, half-size 1 and then a
    // step more while below the limit, each ring's rows before its
    // columns; true as soon as the visit answers true.
    static bool VisitRingSamples(const Vector& point, float step, float limit,
                                 const std::function<bool(float, float)>& visit);

    // The explored map of the module, set up from the "Map" struct when the
    // area has a map image.
    void LoadMap(const CResGFF& file, const CResGFFStruct& root);
    // The rule tables the area reads; null without rules.
    static const C2DA* SurfaceMaterialTable();
    // The "RADIUS" of the visual effect's row; 0 without one.
    static float VisualEffectRadius(std::int32_t visualEffect);
    void Wake();
    void Sleep();
    // Posts the enter (12) or exit (13) script event from the object.
    void PostEnterOrExit(ObjectId object, std::uint16_t eventType);
    void RollWeather(std::uint32_t elapsed);
    void RunScript(const CExoText& name);
    void HandleScriptEvent(ObjectId caller, void* data, std::uint32_t day, std::uint32_t time);
    void HandleModuleChange(void* data);

    std::int32_t m_playerCount = 0;
    std::vector<ObjectId> m_trappedObjects;
    std::uint32_t m_lastHeartbeatDay = 0;
    std::uint32_t m_lastHeartbeatTime = 0;
    std::vector<ExpansionRecord> m_expansions;
    CExoText m_comments;
    CExoLocText m_name;
    CExoText m_tag;
    Identity m_identity;
    CExoText m_heartbeatScript;
    CExoText m_userDefinedScript;
    CExoText m_enterScript;
    CExoText m_exitScript;
    std::int32_t m_fogChance = 0;
    std::int32_t m_spotModifier = 0;
    std::int32_t m_listenModifier = 0;
    std::vector<ObjectId> m_objects;
    std::vector<std::uint8_t> m_objectTypes;
    std::vector<ObjectId> m_trapHolders;
    std::size_t m_iteration = 0;
    std::vector<ObjectId> m_regionObjects;
    ObjectId m_enteringObject = kInvalidObjectId;
    ObjectId m_exitingObject = kInvalidObjectId;
    std::int32_t m_userDefinedEventNumber = 0;
    std::int32_t m_crossAreaMark = 0;
    CQVScriptVarTable m_varTable;
    std::unique_ptr<CQVSAmbientSound> m_ambientSound;
    std::uint8_t m_rolledWeather = 0;
    std::int32_t m_weatherActive = 0;
    std::uint32_t m_weatherTimer = 0;
    std::uint32_t m_lastWeatherDay = 0;
    std::uint32_t m_lastWeatherTime = 0;
    std::uint8_t m_lightingScheme = 0;
    std::uint16_t m_loadScreenId = 0;
    std::vector<std::unique_ptr<CQVSRoom>> m_rooms;
    std::int32_t m_miniGame = 0;
    std::vector<PathPoint> m_pathPoints;
    std::vector<std::uint32_t> m_pathConnections;
    std::vector<CExoText> m_roomTableNames;
    std::vector<std::int32_t> m_roomTableEnvAudio;
    std::vector<float> m_roomTableAmbientScale;
    std::vector<PartSound> m_partSounds;
    std::int32_t m_unescapable = 0;
    std::int32_t m_noPause = 0;
    std::int32_t m_noParty = 0;
    std::int32_t m_restrictMode = 0;
    std::uint32_t m_stealthXPMax = 0;
    std::uint32_t m_stealthXPCurrent = 0;
    std::uint32_t m_stealthXPLoss = 0;
    std::int32_t m_stealthXPEnabled = 0;
    std::int32_t m_transitionPending = 0;
    std::uint8_t m_nextTransitionId = 0;
    std::uint8_t m_currentTransitionId = 0;
    CGameObject* m_clientArea = nullptr;
    // The walker whose sizes the walk tests use.
    CQVSPathSearch* m_currentWalker = nullptr;

    // Path-search scratch: the tables of the running searches (they move to
    // the walker between calls of a search that goes on), the grid search's
    // stop flag and expansion count, and the route search's abort flag,
    // expansion count and walker.
    std::unique_ptr<CQVSPathSearch::GridTable> m_gridTable;
    std::uint32_t m_gridStop = 0;
    std::uint32_t m_gridExpansions = 0;
    // The depth in the route of the first cell of the running grid pass.
    std::int32_t m_gridDepthBase = 0;
    std::unique_ptr<CQVSPathSearch::RouteTable> m_routeTable;
    // The route search's smoothing slices: a call of the route search
    // yields once its own budget is spent (never later than the smoothing
    // slice), counted from the call's start; other callers get the slice
    // counted from each pass's start.
    std::uint64_t m_smoothSlice = 0;
    std::uint64_t m_smoothCallStart = 0;
    std::uint32_t m_routeAbort = 0;
    std::uint32_t m_routeExpansions = 0;
    // Set when a route pass cut a branch by its bound: a later pass with a
    // larger bound may then find more.
    std::uint32_t m_routeBoundCut = 0;
    CQVSPathSearch* m_routeWalker = nullptr;
    // One straightening pass's shared loop.
    std::int32_t RunStraightenPass(const std::vector<float>& input, std::vector<float>& output, bool subdivide,
                                   bool skip, float threshold, float radius, std::int32_t& cursor,
                                   std::vector<float>& pending, std::int32_t& jumpToTry, bool sliced,
                                   std::uint64_t started);
    // A sliced pass with the current walker's resume state: 1 when
    // interrupted.
    std::int32_t RunStraightenPassSliced(const std::vector<float>& input, std::vector<float>& output, bool subdivide,
                                         bool skip, float threshold, float radius, std::uint64_t started);
    // Corner cutting's shared loop from the interior point index (0: not
    // begun); 1 when a sliced run was interrupted.
    std::int32_t RunCornerCuts(const std::vector<float>& input, std::vector<float>& output, std::size_t& index,
                               bool sliced, std::uint64_t started);
    void CutOneCorner(const std::vector<float>& input, std::vector<float>& output, std::size_t index, float radius,
                      float height);
};

// How much of the sound between two points of the current module's area
// walls, placeables and doors absorb: 0 (clear) to 1.
float GetLineObstruction(const Vector& from, const Vector& to);
