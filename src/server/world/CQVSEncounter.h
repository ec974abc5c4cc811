// An encounter: an outlined region of an area that spawns hostile creatures
// when a creature hostile to its faction walks in. It turns the strength of
// the creatures near the intruder into a spawn budget, picks a wave of its
// creature templates that fits the budget and the recommended and maximum
// counts, and spawns the wave one creature per tick at the spawn point
// farthest from the intruder. When the last spawned creature is gone it is
// exhausted, and it may reset after a delay a limited or unlimited number
// of times.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/world/CQVSObject.h"

class CQVSArea;
class CResGFF;
struct CResGFFStruct;

class CQVSEncounter : public CQVSObject {
public:
    // The struct id of an entry of the area's "Encounter List".
    static constexpr std::uint32_t kGitStructId = 7;
    static constexpr std::uint16_t kTemplateType = 2040;
    // AreaListMaxSize beyond which a saved list is refused.
    static constexpr std::int32_t kMaxAreaListSize = 4096;
    // Spawns that cannot be made or placed are dropped after this many
    // tries.
    static constexpr std::int32_t kSpawnTries = 3;

    struct CreatureEntry {
        CResName resRef;
        float cr = 0.0f;
        float points = 0.0f;
        std::int32_t used = 0;
        std::int32_t seen = 0;
        std::int32_t singleSpawn = 0;
    };
    struct SpawnEntry {
        CResName resRef;
        float cr = 0.0f;
    };
    struct SpawnPoint {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float orientation = 0.0f;
    };

    // kInvalidObjectId asks for a fresh id.
    explicit CQVSEncounter(ObjectId id = kInvalidObjectId);
    ~CQVSEncounter() override;

    CQVSEncounter* AsServerEncounter() override { return this; }
    // One spawn, the respawn timer, the heartbeat, then the action queue.
    void RunAiTick() override;
    // Script events only: heartbeat, user-defined, entered, exited and
    // exhausted run their scripts; an encounter is never destroyed by an
    // event. The encounter frees the payload of every event.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;
    // The localized name in the first language.
    CExoText GetFirstNameText() const override;

    // Active; when activated while no wave runs, a wave may start.
    void SetActive(std::int32_t value);
    // Difficulty from the row of "EncDifficulty" (0 without the table).
    void SetDifficultyFromIndex(std::int32_t row);
    void AddToArea(CQVSArea* area, std::int32_t notify, const Vector& position);
    void RemoveFromArea();
    // The even-odd test over the polygon.
    std::int32_t ContainsPoint(float x, float y) const;
    std::int32_t SegmentCrossesGeometry(const Vector& from, const Vector& to) const;
    // A spawned creature is gone: died (returned 0) or left handing its
    // points back (returned 1).
    void OnSpawnedCreatureGone(std::int32_t returned, float cr);

    // The template: 0 when it does not exist or its "Geometry" is empty.
    std::int32_t ReadTemplate(const CResName& name);
    // A saved instance, or the fields of a template; 0 when "Geometry" is
    // present but empty.
    std::int32_t ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct);
    std::int32_t LoadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct);
    void SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;

    // The CR points of a challenge rating.
    float PointsOf(float cr) const;
    // Whether the encounter's faction is hostile to the creature.
    bool IsHostileTo(ObjectId creature) const;

    // The faction the spawned creatures join ("Faction").
    std::uint32_t faction = 1;
    CExoLocText localizedName;
    std::int32_t active = 1;
    std::int32_t reset = 0;
    std::int32_t resetTime = 60;
    std::int32_t spawnOption = 0;
    std::int32_t difficulty = 0;
    std::int32_t difficultyIndex = -1;
    std::int32_t recCreatures = 2;
    std::int32_t maxCreatures = 8;
    std::vector<SpawnEntry> spawnQueue;
    std::int32_t numberSpawned = 0;
    std::uint32_t heartbeatDay = 0;
    std::uint32_t heartbeatTime = 0;
    std::uint32_t lastSpawnDay = 0;
    std::uint32_t lastSpawnTime = 0;
    std::int32_t started = 0;
    std::int32_t exhausted = 0;
    std::int32_t areaListMaxSize = 16;
    std::vector<ObjectId> areaList;
    std::int32_t triggered = 0;
    std::vector<Vector> vertices;
    // Where the scripts' walk over the objects inside stands: the index in
    // the area's x-sorted list after the object given last.
    std::uint16_t persistentWalkIndex = 0;
    std::vector<std::int32_t> vertexOrder;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    std::vector<CreatureEntry> creatureList;
    std::vector<SpawnPoint> spawnPoints;
    std::int32_t respawns = 0;
    std::int32_t currentSpawns = 0;
    float lowestPoints = 0.0f;
    float areaPoints = 0.0f;
    float spawnPool = 0.0f;
    float spawnPoolActive = 0.0f;
    ObjectId lastEntered = kInvalidObjectId;
    ObjectId lastLeft = kInvalidObjectId;
    CExoText onEntered;
    CExoText onExit;
    CExoText onHeartbeat;
    CExoText onExhausted;
    CExoText onUserDefined;
    std::array<float, 5> fractionalCRMin{};
    std::int32_t customScriptId = 0;
    std::uint8_t playerOnly = 0;

    // ---- The wave (public for the tests of its parts).
    void RefreshCreaturesInside(ObjectId exempt);
    void AddToAreaList(ObjectId id);
    void ComputeAreaPoints();
    void StartWave();
    void BuildSpawnQueue();
    void ChooseCreaturesByBudget(std::vector<CreatureEntry>& wave, std::int32_t limit);
    void SplitChosenCreature(std::vector<CreatureEntry>& wave, std::size_t index, CreatureEntry entry,
                             std::int32_t recommended);
    void FillToRecommended(std::vector<CreatureEntry>& wave, std::int32_t recommended);
    void SpawnNextCreature();
    // The spawn point farthest from the latest intruder (the first of
    // equals); -1 without spawn points, -2 when the intruder is gone (the
    // origin is used).
    std::int32_t ChooseSpawnPoint() const;

private:
    void LoadFractionalCRThresholds();
    void SortCreatureList();
    void PostOwnEvent(std::uint16_t type) const;

    std::uint32_t m_lastTickDay = 0;
    std::uint32_t m_lastTickTime = 0;
    // Failed tries at the queue's head.
    std::int32_t m_headTries = 0;
};
