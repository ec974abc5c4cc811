// The running module: its areas, its calendar and its tagged objects. The
// server core owns the one module of a game.
//
// The class spans several sources by concern: CQVSModule.cpp (the object
// and its events), _Tags.cpp (the tag table's look-ups), _Path.cpp (the
// path requests of walking creatures).
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "server/app/CQVSTagTable.h"
#include "server/app/QVVarTable.h"

class CQVSArea;
class CQVSAreaMap;
class CQVSPathSearch;

class CQVSModule : public CGameObject {
public:
    // Makes the module's explored map, which lives as long as the module.
    CQVSModule();
    ~CQVSModule() override;

    CQVSModule* AsServerModule() override { return this; }

    // An AI event whose target is the module; the module takes the payload.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day, std::uint32_t time);

    // The tag table. Objects with a tag file themselves as they enter the
    // module and leave as they go.
    std::int32_t AddTaggedObject(const CExoText& tag, ObjectId id);
    // 1 when removed; 0 when the id is not filed under the tag.
    std::int32_t RemoveTaggedObject(const CExoText& tag, ObjectId id);
    // The n-th object of the type filed under the tag, asked in lower case;
    // kInvalidObjectId when none.
    ObjectId FindObjectByTag(const CExoText& tag, std::uint8_t objectType, std::int32_t n) const;
    ObjectId FindWaypointByTag(const CExoText& tag) const;
    // The n-th object of any type filed under exactly this tag.
    ObjectId GetObjectByTag(const CExoText& tag, std::int32_t n) const;

    // The module's fixed script variables.
    QVVarTable fixedVariables;

    // The module's one area: its name ("Area_Name"), which also names the
    // map image, and the area itself while it exists.
    const CExoText& GetAreaName() const { return m_areaName; }
    void SetAreaName(const CExoText& name) { m_areaName = name; }
    CQVSArea* GetCurrentArea() const { return m_currentArea; }
    void SetCurrentArea(CQVSArea* area) { m_currentArea = area; }
    // The area is going: the module forgets it.
    void ForgetArea(const CQVSArea* area);
    CQVSAreaMap& GetAreaMap() const { return *m_areaMap; }

    // ---- Path requests (CQVSModule_Path.cpp) ----
    // The answers: call again next frame, the walker's smoothed path is
    // ready, or there is none.
    static constexpr std::int32_t kPathSearching = 1;
    static constexpr std::int32_t kPathReady = 2;
    static constexpr std::int32_t kPathFailed = 3;
    // Planning calls of one request that may still answer "searching".
    static constexpr std::uint32_t kMaxPlanningCalls = 100;

    // A walker's request for a path to its goal. A new request (the
    // walker's newRequest set) is cleared and planned; an answered one
    // answers kPathReady at once until the next new request. The budget,
    // in microseconds, goes to the area's searches.
    std::int32_t FindPath(CQVSPathSearch* walker, std::uint32_t budget);
    // Chooses the area leg the request plans and plans it.
    std::int32_t PlanPathStep(CQVSPathSearch& walker, std::uint32_t budget);
    // Plans inside the module's area: a straight walk to the goal (pulled
    // in by the arrival distance), else the farthest point of it that can
    // be reached, else the area's searches, else a partial straight path.
    std::int32_t PlanPathInArea(CQVSPathSearch& walker, std::uint32_t budget);
    // A chain of areas from the walker's area to its goal's: 1 found.
    std::int32_t FindAreaRoute(CQVSPathSearch& walker);

private:
    // The farthest point from the start toward the end that a straight
    // walk reaches, by halving the remaining fraction: six walk tests.
    static bool FindFarthestStraightPoint(CQVSArea& area, CQVSPathSearch& walker, const Vector& start,
                                          const Vector& end, Vector& farthest);

    CQVSTagTable m_tags;
    CExoText m_areaName;
    CQVSArea* m_currentArea = nullptr;
    std::unique_ptr<CQVSAreaMap> m_areaMap;
};
