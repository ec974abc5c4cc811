/*
 * Watches a polygon in an area and sends out creatures once hostile ones come in. An entry event
 * or SetActive refreshes the list of intruders; if one of them sets triggered, StartWave turns
 * nearby strength into a pool of points and queues creatures bought with it. RunAiTick then places
 * at most one queued creature per call, and OnSpawnedCreatureGone hands points back or closes the
 * wave when the last creature is gone. spawnPool, spawnPoolActive, numberSpawned and started carry
 * the state between these steps. creatureList must be sorted before a wave is built, which both
 * load paths see to.
 */
#include "server/world/CQVSEncounter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "game/CQVArea.h"
#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFFList.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelActive{"Active"};
constinit const CResGFFLabel kLabelAreaList{"AreaList"};
constinit const CResGFFLabel kLabelAreaListMaxSize{"AreaListMaxSize"};
constinit const CResGFFLabel kLabelAreaObject{"AreaObject"};
constinit const CResGFFLabel kLabelAreaPoints{"AreaPoints"};
constinit const CResGFFLabel kLabelCR{"CR"};
constinit const CResGFFLabel kLabelCreatureList{"CreatureList"};
constinit const CResGFFLabel kLabelCurrentSpawns{"CurrentSpawns"};
constinit const CResGFFLabel kLabelCustomScriptId{"CustomScriptId"};
constinit const CResGFFLabel kLabelDifficulty{"Difficulty"};
constinit const CResGFFLabel kLabelDifficultyIndex{"DifficultyIndex"};
constinit const CResGFFLabel kLabelExhausted{"Exhausted"};
constinit const CResGFFLabel kLabelFaction{"Faction"};
constinit const CResGFFLabel kLabelGeometry{"Geometry"};
constinit const CResGFFLabel kLabelHeartbeatDay{"HeartbeatDay"};
constinit const CResGFFLabel kLabelHeartbeatTime{"HeartbeatTime"};
constinit const CResGFFLabel kLabelLastEntered{"LastEntered"};
constinit const CResGFFLabel kLabelLastLeft{"LastLeft"};
constinit const CResGFFLabel kLabelLastSpawnDay{"LastSpawnDay"};
constinit const CResGFFLabel kLabelLastSpawnTime{"LastSpawnTime"};
constinit const CResGFFLabel kLabelLocalizedName{"LocalizedName"};
constinit const CResGFFLabel kLabelMaxCreatures{"MaxCreatures"};
constinit const CResGFFLabel kLabelNumberSpawned{"NumberSpawned"};
constinit const CResGFFLabel kLabelOnEntered{"OnEntered"};
constinit const CResGFFLabel kLabelOnExhausted{"OnExhausted"};
constinit const CResGFFLabel kLabelOnExit{"OnExit"};
constinit const CResGFFLabel kLabelOnHeartbeat{"OnHeartbeat"};
constinit const CResGFFLabel kLabelOnUserDefined{"OnUserDefined"};
constinit const CResGFFLabel kLabelOrientation{"Orientation"};
constinit const CResGFFLabel kLabelPlayerOnly{"PlayerOnly"};
constinit const CResGFFLabel kLabelRecCreatures{"RecCreatures"};
constinit const CResGFFLabel kLabelResRef{"ResRef"};
constinit const CResGFFLabel kLabelReset{"Reset"};
constinit const CResGFFLabel kLabelResetTime{"ResetTime"};
constinit const CResGFFLabel kLabelRespawns{"Respawns"};
constinit const CResGFFLabel kLabelSingleSpawn{"SingleSpawn"};
constinit const CResGFFLabel kLabelSpawnCR{"SpawnCR"};
constinit const CResGFFLabel kLabelSpawnList{"SpawnList"};
constinit const CResGFFLabel kLabelSpawnOption{"SpawnOption"};
constinit const CResGFFLabel kLabelSpawnPointList{"SpawnPointList"};
constinit const CResGFFLabel kLabelSpawnPoolActive{"SpawnPoolActive"};
constinit const CResGFFLabel kLabelSpawnResRef{"SpawnResRef"};
constinit const CResGFFLabel kLabelStarted{"Started"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelX{"X"};
constinit const CResGFFLabel kLabelXPosition{"XPosition"};
constinit const CResGFFLabel kLabelY{"Y"};
constinit const CResGFFLabel kLabelYPosition{"YPosition"};
constinit const CResGFFLabel kLabelZ{"Z"};
constinit const CResGFFLabel kLabelZPosition{"ZPosition"};

// OnSpawnedCreatureGone posts this event type and HandleEvent answers it with the onExhausted
// script. It shares a switch with the ScriptEventType values, so it must differ from those handled
// there.
constexpr std::uint16_t kExhausted = 21;
constexpr std::int32_t kHostile = 2;
// Half the side of the square, centred on the creature that entered last, in which
// ComputeAreaPoints adds up strength.
constexpr float kStrengthReach = 30.0f;
constexpr float kSpawnSearchLimit = 20.0f;
// Covers the exponents 0 to 50. PointsOf indexes the table directly for a CR up to 50, so the two
// limits have to move together.
constexpr std::int32_t kPowerTableSize = 51;
constexpr std::uint32_t kHeartbeatMs = 6000;
// Caps the wait for a reset in RunAiTick: once a full day has passed, the reset goes ahead
// whatever resetTime says.
constexpr std::uint32_t kMsPerDay = 86400000;
constexpr float kHalfPi = 1.5707963f;

// 1.5 raised to 0..50.
const std::array<float, kPowerTableSize>& Powers()
{
    // A function-local static is filled once, on the first call, and later calls return the same
    // table.
    static const std::array<float, kPowerTableSize> table = [] {
        std::array<float, kPowerTableSize> values{};
        for (int n = 0; n < kPowerTableSize; ++n) {
            values[static_cast<std::size_t>(n)] = static_cast<float>(std::pow(1.5, n));
        }
        return values;
    }();
    return table;
}

// Gives 1.5 to the given exponent. Whole exponents from 0 to 50 come from the table, so 4 gives
// 5.0625; the rest, such as -1 (0.6666667) or 2.5, are computed. StartWave can ask for a negative
// exponent when the intruders are weak, so the second path is needed.
float PowerOf(double exponent)
{
    if (exponent >= 0.0 && exponent < kPowerTableSize && exponent == std::floor(exponent)) {
        return Powers()[static_cast<std::size_t>(exponent)];
    }
    return static_cast<float>(std::pow(1.5, exponent));
}

// Does nothing when there is no script machine or the encounter has no script of that kind, so
// callers need not test the name first.
void RunScript(const CExoText& name, ObjectId self)
{
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine(); machine != nullptr && !name.IsEmpty()) {
        machine->RunNamedScript(name, self, 1);
    }
}

// Turns NaN and infinity from files or tables into 0. A NaN makes comparisons false, which would
// quietly upset the bounds, the sort order and the budget tests.
float Finite(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

// Loads the CR thresholds here because PointsOf compares against them, and ReadFields calls
// PointsOf for each creature entry it reads. The last-tick stamps start at the current world time.
CQVSEncounter::CQVSEncounter(ObjectId id) : CQVSObject(kObjectTypeEncounter, id)
{
    areaList.reserve(static_cast<std::size_t>(areaListMaxSize));
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetMainClock()->CurrentDayAndTime(m_lastTickDay, m_lastTickTime);
        server->GetAIMaster()->EnrollObject(this, 0);
    }
    LoadFractionalCRThresholds();
    SetActive(1);
    SetPosition(Vector{0.0f, 0.0f, 0.0f});
}

// Undoes the registrations: the area's lists, the AI master's enrolment and the module's tag
// entry. The tag must still hold the text it was registered under, since the module entry is
// removed by tag and id together.
CQVSEncounter::~CQVSEncounter()
{
    RemoveFromArea();
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetAIMaster()->WithdrawObject(this);
        if (CQVSModule* const module = server->GetModule()) {
            module->RemoveTaggedObject(tag, GetId());
        }
    }
}

CExoText CQVSEncounter::GetFirstNameText() const
{
    CExoLocText name = localizedName;
    CExoText text;
    name.GetString(0, text, 0);
    return text;
}

// Reads one lower bound per table row. A missing table or cell leaves that bound as it was.
// PointsOf tests the rows in order and takes the first match, so the bounds have to run from the
// highest to the lowest.
void CQVSEncounter::LoadFractionalCRThresholds()
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::FractionalCR);
    for (std::size_t row = 0; row < fractionalCRMin.size(); ++row) {
        float value = 0.0f;
        if (table != nullptr && table->GetFloat(static_cast<int>(row), CExoText("Min"), value)) {
            fractionalCRMin[row] = Finite(value);
        }
    }
}

// Turns a CR into the points that the budget is counted in, 1.5 raised to the CR. Choosing,
// placing and removing a creature must all use this one conversion, or spawnPool and
// spawnPoolActive drift apart from what was really spent.
float CQVSEncounter::PointsOf(float cr) const
{
    if (!std::isfinite(cr)) {
        return 0.0f;
    }
    // The fractional steps are 1.5 to the powers 0, -1, -2, -3 and -4. With bounds of 0.5 and 0.33
    // in the first two rows, for example, a CR of 0.4 misses the first, meets the second and costs
    // 0.6666667.
    if (cr > 0.0f && cr < 1.0f) {
        if (cr >= fractionalCRMin[0]) {
            return 1.0f;
        }
        if (cr >= fractionalCRMin[1]) {
            return 0.6666667f;
        }
        if (cr >= fractionalCRMin[2]) {
            return 0.44444445f;
        }
        if (cr >= fractionalCRMin[3]) {
            return 0.2962963f;
        }
        return 0.19753087f;
    }
    // The cast drops the fraction, so a CR of 3.5 costs the same 3.375 as a CR of 3. Entries with
    // different CRs can therefore have equal points. A CR of exactly 0 lands on index 0 and costs
    // 1.
    if (cr >= 0.0f && cr <= 50.0f) {
        return Powers()[static_cast<std::size_t>(cr)];
    }
    return static_cast<float>(std::pow(1.5, cr));
}

// Asks how the other object regards the encounter, not the reverse. An id that no longer resolves
// counts as not hostile.
bool CQVSEncounter::IsHostileTo(ObjectId creature) const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const other = server != nullptr ? server->FindServerObject(creature) : nullptr;
    return other != nullptr && other->GetAttitudeTo(GetId()) == kHostile;
}

// ---- Activity and place ---------------------------------------------------

void CQVSEncounter::SetActive(std::int32_t value)
{
    active = value;
    // Switching on while no wave is running looks at once for creatures already inside, since no
    // entry event will come for them. triggered is cleared first because RefreshCreaturesInside
    // only ever sets it.
    if (value != 0 && started != 1) {
        triggered = 0;
        RefreshCreaturesInside(kInvalidObjectId);
        if (triggered == 1) {
            StartWave();
        }
    }
}

// Without the table the difficulty falls back to 0, while a row outside the table leaves the
// present difficulty alone.
void CQVSEncounter::SetDifficultyFromIndex(std::int32_t row)
{
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::EncDifficulty);
    if (table == nullptr) {
        difficulty = 0;
        return;
    }
    if (row < 0 || row >= table->GetRowCount()) {
        return;
    }
    table->GetInt(row, CExoText("VALUE"), difficulty);
}

// Leaves the former area first, because RemoveFromArea also clears the position and would wipe the
// new one if it ran later. The position is set before AttachObject, so the area already sees the
// final place. The id also goes into the area's separate list of regions.
void CQVSEncounter::AddToArea(CQVSArea* area, std::int32_t notify, const Vector& position)
{
    RemoveFromArea();
    if (area == nullptr) {
        return;
    }
    AssignArea(area);
    SetPosition(position, 0, 1);
    area->AttachObject(GetId(), notify);
    area->GetRegionObjects().push_back(GetId());
}

// May be called without an area: then only the area link and the position are reset. The area has
// to be looked up before AssignArea clears the link.
void CQVSEncounter::RemoveFromArea()
{
    if (CQVSArea* const area = LookUpArea()) {
        area->DetachObject(GetId());
        std::vector<ObjectId>& regions = area->GetRegionObjects();
        if (const auto found = std::find(regions.begin(), regions.end(), GetId()); found != regions.end()) {
            regions.erase(found);
        }
    }
    AssignArea(nullptr);
    SetPosition(Vector{0.0f, 0.0f, 0.0f});
}

// Sends a ray from the point towards greater y and counts the edges it meets; an odd count means
// inside. In the square (0,0), (4,0), (4,4), (0,4), the point (1,1) meets only the top edge at y
// 4, so the count is 1 and the result is 1. For (1,5) no edge lies above, so the result is 0. No
// vertices means nothing is inside.
std::int32_t CQVSEncounter::ContainsPoint(float px, float py) const
{
    const std::size_t count = vertexOrder.size();
    if (count == 0) {
        return 0;
    }
    std::int32_t crossings = 0;
    for (std::size_t index = 0; index < count; ++index) {
        // An order entry outside the vertex list yields a default vector instead of reading past
        // the end.
        const auto at = [this](std::int32_t order) {
            return order >= 0 && static_cast<std::size_t>(order) < vertices.size()
                       ? vertices[static_cast<std::size_t>(order)]
                       : Vector{};
        };
        const Vector a = at(vertexOrder[index]);
        // The modulo joins the last vertex back to the first, which closes the polygon.
        const Vector b = at(vertexOrder[(index + 1) % count]);
        if (b.x != a.x) {
            // Height of the edge's line at px. Only a line above the point can be met by the ray;
            // the checks below then make sure that the meeting place lies on the edge itself and
            // not on its extension.
            const float yLine = a.y - (b.y - a.y) / (b.x - a.x) * (a.x - px);
            if (yLine > py) {
                // Steep edges are checked by their y range and shallow ones by their x range, that
                // is, along the axis in which the edge is longer. The ranges are open at one end
                // and closed at the other.
                if (std::fabs(b.y - a.y) > std::fabs(b.x - a.x)) {
                    if ((b.y > a.y && a.y <= yLine && yLine < b.y) || (b.y < a.y && b.y < yLine && yLine <= a.y)) {
                        ++crossings;
                    }
                } else if ((b.x > a.x && a.x <= px && px < b.x) || (b.x < a.x && b.x < px && px <= a.x)) {
                    ++crossings;
                }
            }
        }
        if (b.x == px && (b.y > py || a.y >= py)) {
            ++crossings;
        }
    }
    return (crossings & 1) != 0 ? 1 : 0;
}

// Tests the path against each edge in turn and stops at the first hit. A path that lies wholly
// inside the polygon crosses no edge and gives 0, so this does not replace ContainsPoint. Unlike
// there, an edge with a bad vertex index is skipped.
std::int32_t CQVSEncounter::SegmentCrossesGeometry(const Vector& from, const Vector& to) const
{
    const std::size_t count = vertexOrder.size();
    if (LookUpArea() == nullptr || count == 0) {
        return 0;
    }
    for (std::size_t index = 0; index < count; ++index) {
        const std::int32_t first = vertexOrder[index];
        const std::int32_t second = vertexOrder[(index + 1) % count];
        if (first < 0 || second < 0 || static_cast<std::size_t>(std::max(first, second)) >= vertices.size()) {
            continue;
        }
        const Vector& a = vertices[static_cast<std::size_t>(first)];
        const Vector& b = vertices[static_cast<std::size_t>(second)];
        float x = 0.0f;
        float y = 0.0f;
        if (CQVArea::IntersectSegments(x, y, from.x, from.y, to.x, to.y, a.x, a.y, b.x, b.y)) {
            return 1;
        }
    }
    return 0;
}

// ---- The tick and its events ----------------------------------------------

void CQVSEncounter::PostOwnEvent(std::uint16_t type) const
{
    // Sends the event to the encounter itself with no delay, so it comes back through HandleEvent
    // instead of running the script inside the caller. Once scheduled, the event is no longer this
    // method's to free; it is deleted here only when there is no AI master to take it.
    auto* const event = new CScriptEventData();
    event->eventType = type;
    event->SetObjectId(0, GetId());
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventSignalEvent, event);
    } else {
        delete event;
    }
}

// Runs the periodic work in a fixed order: place a queued creature, check for a reset, post a
// heartbeat, then work the action queue. Placing comes before the test of active, so a queue that
// is already built keeps emptying while the encounter is switched off.
void CQVSEncounter::RunAiTick()
{
    SpawnNextCreature();
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    CExoSystem* const system = GetExoSystem();
    const std::uint64_t tickStart = system != nullptr ? system->GetClock().GetMicroseconds() : 0;
    CQVWorldClock& clock = *server->GetMainClock();
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock.CurrentDayAndTime(day, time);
    m_lastTickDay = day;
    m_lastTickTime = time;

    // A reset is due only after OnSpawnedCreatureGone has stamped the end of a wave; zero stamps
    // mean that nothing is pending. respawns of -1 sets no limit, while a value of 2 lets this
    // branch run with currentSpawns at 0 and 1 and stops it at 2.
    if (spawnOption == 1 && reset == 1 && lastSpawnDay != 0 && lastSpawnTime != 0 &&
        (respawns == -1 || currentSpawns < respawns)) {
        const std::uint64_t since = clock.ElapsedMs(day, time, lastSpawnDay, lastSpawnTime);
        // resetTime is in seconds: 60 means that 60000 ms must have passed, and a negative value
        // counts as 0. Widening before the multiplication matters, because 3000000 seconds times
        // 1000 would not fit in 32 bits.
        if (since >= kMsPerDay || since >= static_cast<std::uint64_t>(std::max(resetTime, 0)) * 1000) {
            currentSpawns += 1;
            // Clearing the stamps keeps the same finished wave from causing another reset on the
            // next tick.
            lastSpawnDay = 0;
            lastSpawnTime = 0;
            SetActive(1);
            spawnPool = 0.0f;
            spawnPoolActive = 0.0f;
        }
    }
    if (active == 0) {
        return;
    }
    if (clock.ElapsedMs(day, time, heartbeatDay, heartbeatTime) >= kHeartbeatMs) {
        // With no earlier heartbeat on record, this pass only stores the time. The first event
        // follows at least six seconds later.
        if (heartbeatTime != 0) {
            PostOwnEvent(ScriptEventType::kHeartbeat);
        }
        heartbeatDay = day;
        heartbeatTime = time;
    }
    RunActionQueue(day, time, tickStart);
}

// Takes over the event data in both branches: other kinds go to FreeEventData, and a signal event
// is held by a unique_ptr that frees it on each way out. The kind must be checked before the cast,
// since it alone tells what data points to.
void CQVSEncounter::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    if (kind != kEventSignalEvent) {
        CQVSAIMaster::FreeEventData(kind, data);
        return;
    }
    std::unique_ptr<CScriptEventData> event(static_cast<CScriptEventData*>(data));
    if (!event) {
        return;
    }
    switch (event->eventType) {
    case ScriptEventType::kHeartbeat:
        RunScript(onHeartbeat, GetId());
        break;
    case ScriptEventType::kUserDefined:
        // The number is stored before the script starts, so it is already in place when the script
        // runs.
        customScriptId = event->GetInt(0);
        RunScript(onUserDefined, GetId());
        break;
    case ScriptEventType::kEntered:
        // Must be set before StartWave, because ComputeAreaPoints centres its search on this
        // creature and ChooseSpawnPoint measures its distances from it.
        lastEntered = event->GetObjectId(0);
        if (active != 0 && started != 1) {
            triggered = 0;
            // The creature that has just entered is exempt from the y and polygon tests, so it
            // counts even if its position is not yet inside the outline.
            RefreshCreaturesInside(lastEntered);
            if (triggered == 1) {
                StartWave();
            }
        }
        RunScript(onEntered, GetId());
        break;
    case ScriptEventType::kExited:
        lastLeft = event->GetObjectId(0);
        // Drops from the list whoever now stands outside. triggered may be set along the way, but
        // no wave is started from here.
        RefreshCreaturesInside(kInvalidObjectId);
        RunScript(onExit, GetId());
        break;
    case kExhausted:
        RunScript(onExhausted, GetId());
        break;
    default:
        break;
    }
}

// ---- Who is inside ----------------------------------------------------------

void CQVSEncounter::AddToAreaList(ObjectId id)
{
    // Each id is kept once, so repeated refreshes do not pile up copies of a creature that stays
    // inside.
    if (std::find(areaList.begin(), areaList.end(), id) != areaList.end()) {
        return;
    }
    // The capacity grows in steps of 16 and is saved with the encounter, which is why it is
    // tracked in a field of its own and not left to the vector.
    if (static_cast<std::int32_t>(areaList.size()) >= areaListMaxSize) {
        areaListMaxSize += 16;
        areaList.reserve(static_cast<std::size_t>(areaListMaxSize));
    }
    areaList.push_back(id);
}

// Brings areaList up to date and sets triggered when a creature that counts is inside. It never
// clears triggered, so a caller that wants a fresh answer sets it to 0 first. Without an area or
// server nothing changes.
void CQVSEncounter::RefreshCreaturesInside(ObjectId exempt)
{
    CQVSArea* const area = LookUpArea();
    CServerExoApp* const server = GetServerExoApp();
    if (area == nullptr || server == nullptr) {
        return;
    }
    // Removes only ids that resolve to a creature standing outside the polygon; an id that finds
    // no creature stays in the list.
    areaList.erase(std::remove_if(areaList.begin(), areaList.end(),
                                  [&](ObjectId id) {
                                      const CQVSCreature* const creature = server->FindCreature(id);
                                      return creature != nullptr &&
                                             ContainsPoint(creature->GetPosition().x, creature->GetPosition().y) == 0;
                                  }),
                   areaList.end());
    // The scan relies on the area's ids being ordered by x: it starts at the first object near
    // minX and can stop at the first creature beyond maxX. That leaves the costlier polygon test
    // for a narrow strip of the area.
    std::int32_t first = 0;
    area->FindObjectIndexByX(first, minX);
    const std::vector<ObjectId>& ids = area->GetObjectIds();
    const CQVSPartyState* const party = &server->GetPartyState();
    for (std::size_t at = static_cast<std::size_t>(std::max(first, 0)); at < ids.size(); ++at) {
        const CQVSCreature* const creature = server->FindCreature(ids[at]);
        if (creature == nullptr) {
            continue;
        }
        const Vector& point = creature->GetPosition();
        if (point.x > maxX) {
            break;
        }
        if (!IsHostileTo(creature->GetId()) || creature->IsDead() != 0) {
            continue;
        }
        if (creature->GetId() != exempt &&
            (point.y < minY || point.y > maxY || ContainsPoint(point.x, point.y) == 0)) {
            continue;
        }
        AddToAreaList(creature->GetId());
        // With playerOnly set, other hostile creatures are still listed but do not trigger; only a
        // player character or an NPC of the party does.
        if (playerOnly == 0 || creature->IsPlayerCharacter() || party->IsNPCPartyMember(creature->GetId())) {
            triggered = 1;
        }
    }
}

// Adds up the strength of living hostile creatures around lastEntered, each worth 1.5 to its
// level. The total is 0 if that creature or the area cannot be found, and StartWave then adds
// nothing to the pool.
void CQVSEncounter::ComputeAreaPoints()
{
    areaPoints = 0.0f;
    CQVSArea* const area = LookUpArea();
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const intruder = server != nullptr ? server->FindCreature(lastEntered) : nullptr;
    if (area == nullptr || intruder == nullptr) {
        return;
    }
    const Vector center = intruder->GetPosition();
    const CQVSFactionRegistry* const registry = server->GetFactionRegistry();
    const CQVSFaction* const players =
        registry != nullptr ? registry->GetStandardFaction(CQVSFactionRegistry::kPlayer) : nullptr;
    std::int32_t first = 0;
    // This also relies on ids ordered by x. The reach is a square and not a circle, so a creature
    // 29 off in both x and y still counts.
    area->FindObjectIndexByX(first, center.x - kStrengthReach);
    const std::vector<ObjectId>& ids = area->GetObjectIds();
    for (std::size_t at = static_cast<std::size_t>(std::max(first, 0)); at < ids.size(); ++at) {
        const CQVSCreature* const creature = server->FindCreature(ids[at]);
        if (creature == nullptr) {
            continue;
        }
        const Vector& point = creature->GetPosition();
        if (point.x > center.x + kStrengthReach) {
            break;
        }
        if (point.x < center.x - kStrengthReach || std::fabs(point.y - center.y) > kStrengthReach ||
            creature->IsDead() != 0 || !IsHostileTo(creature->GetId())) {
            continue;
        }
        std::int32_t level = creature->GetStatistics().GetTotalLevel(0);
        // The test is for the standard player faction, so it does not look at party membership
        // itself. Others count at half level, rounded down: a level 5 creature adds 7.59375 from
        // the player faction, but only 2.25 (level 2) from another.
        const bool partyMember = players != nullptr && creature->GetFactionId() == players->GetId();
        if (!partyMember) {
            level /= 2;
        }
        areaPoints += PowerOf(level);
    }
}

// ---- Building a wave --------------------------------------------------------

void CQVSEncounter::StartWave()
{
    ComputeAreaPoints();
    // Skipped at 0, whose logarithm has no finite value. Points left in the pool from before can
    // still start a wave below.
    if (areaPoints != 0.0f) {
        // Works back from the points to the level of an average member of a group of four, rounds
        // it and adds the difficulty. Four level 5 players give 30.375; a quarter is 7.59375,
        // which is 1.5 to the power 5, so the level is 5. With difficulty 0 the pool gains 1.5 to
        // the power 4, or 5.0625.
        const std::int32_t level =
            static_cast<std::int32_t>(std::log(areaPoints * 0.25) / std::log(1.5) + 0.5) + difficulty;
        spawnPool += PowerOf(level - 1);
    }
    if (spawnPool > 0.0f) {
        BuildSpawnQueue();
        // Blocks SetActive and entry events from building a second wave on top of this one.
        // OnSpawnedCreatureGone clears it.
        started = 1;
    }
}

// Builds the wave in three stages: buy by budget, split costly picks into cheaper ones if too few
// came out, then top up without regard to the budget. Only the name and the CR go into the queue,
// since the price can be worked out again from the CR.
void CQVSEncounter::BuildSpawnQueue()
{
    std::vector<CreatureEntry> wave;
    // Creatures still alive use up both counts: with a maximum of 8, a recommendation of 4 and 3
    // alive, 5 more are allowed and 1 is wanted. A result below zero is harmless, because the
    // sizes are compared as signed numbers.
    const std::int32_t limit = maxCreatures - numberSpawned;
    const std::int32_t recommended = recCreatures - numberSpawned;
    ChooseCreaturesByBudget(wave, limit);
    if (static_cast<std::int32_t>(wave.size()) < recommended && spawnPool > lowestPoints) {
        // Walks from the back. A split erases entry k and appends its replacements at the end, so
        // the indices still to come stay valid and the replacements are not split again.
        for (std::size_t k = wave.size(); k-- > 0 && static_cast<std::int32_t>(wave.size()) < recommended;) {
            if (k < wave.size()) {
                SplitChosenCreature(wave, k, wave[k], recommended);
            }
        }
    }
    if (static_cast<std::int32_t>(wave.size()) < recommended) {
        FillToRecommended(wave, recommended);
    }
    // A remainder smaller than lowestPoints is dropped, so it does not add up over later waves.
    if (spawnPool < lowestPoints) {
        spawnPool = 0.0f;
    }
    for (const CreatureEntry& entry : wave) {
        spawnQueue.push_back({entry.resRef, entry.cr});
    }
}

// Goes down the list from the highest CR and buys until the budget or the limit is reached. It
// depends on SortCreatureList for two things: strong creatures are offered first, and entries of
// equal CR stand side by side. The pool itself is not charged here but in SpawnNextCreature, as
// each creature appears.
void CQVSEncounter::ChooseCreaturesByBudget(std::vector<CreatureEntry>& wave, std::int32_t limit)
{
    float budget = spawnPool - spawnPoolActive;
    // Allows an overspend of a tenth of the opening budget. It is fixed at the start and does not
    // shrink as points are spent.
    const float slack = budget / 10.0f;
    const std::size_t count = creatureList.size();
    std::size_t i = 0;
    while (i < count) {
        const float threshold = slack + budget;
        std::size_t j = i;
        bool found = false;
        for (; j < count; ++j) {
            if (budget <= 0.0f || static_cast<std::int32_t>(wave.size()) >= limit) {
                return;
            }
            CreatureEntry& entry = creatureList[j];
            if (entry.singleSpawn == 1 && entry.used == 0) {
                wave.push_back(entry);
                continue;
            }
            // An entry with CR 0, which is also what a missing CR field reads as, is not bought by
            // budget.
            if (entry.cr != 0.0f && entry.points <= threshold) {
                found = true;
                break;
            }
        }
        if (!found) {
            return;
        }
        // Neighbours of equal CR form one run, and the picks are drawn from it at random so that
        // waves vary. end is the first index past the run, and the outer loop goes on from there.
        if (j + 1 < count && creatureList[j + 1].cr == creatureList[j].cr) {
            std::size_t end = j + 1;
            while (end < count && creatureList[end].cr == creatureList[j].cr) {
                ++end;
            }
            const std::size_t size = end - j;
            std::size_t singles = 1;
            for (std::size_t k = j + 1; k < end; ++k) {
                creatureList[k].seen = 0;
                singles += creatureList[k].singleSpawn != 0 ? 1 : 0;
            }
            std::size_t counted = 0;
            while (static_cast<std::int32_t>(wave.size()) < limit) {
                CreatureEntry& drawn = creatureList[j + static_cast<std::size_t>(Zel::rand()) % size];
                if (drawn.singleSpawn == 0 || drawn.used == 0) {
                    wave.push_back(drawn);
                    drawn.used = 1;
                    budget -= drawn.points;
                }
                if (drawn.seen == 0) {
                    drawn.seen = 1;
                    ++counted;
                }
                // The whole run has one price, so testing the entry just drawn also tells whether
                // another one would fit.
                if ((size == singles && counted >= size) || slack + budget < drawn.points) {
                    break;
                }
            }
            i = end;
            continue;
        }
        CreatureEntry& single = creatureList[j];
        bool appended = false;
        if (single.points <= threshold) {
            // Buys the same creature as often as it fits. With a budget of 10 the slack is 1, and
            // a CR 4 entry costs 5.0625: the first leaves 4.9375, the second fits under 5.9375 and
            // leaves -0.125, and a third does not fit under 0.875. A singleSpawn entry is taken
            // once at most.
            while (single.points <= slack + budget) {
                if (static_cast<std::int32_t>(wave.size()) >= limit ||
                    (single.singleSpawn != 0 && (single.used != 0 || appended))) {
                    break;
                }
                wave.push_back(single);
                appended = true;
                budget -= single.points;
            }
        }
        i = j + 1;
    }
}

// Trades one chosen creature for several cheaper ones worth no more together, to raise the head
// count. A CR 5 creature (7.59375) can become three of CR 2 (2.25 each), with 0.84375 left over.
// entry is passed by value because the erase below would spoil a reference into wave.
void CQVSEncounter::SplitChosenCreature(std::vector<CreatureEntry>& wave, std::size_t index, CreatureEntry entry,
                                        std::int32_t recommended)
{
    const float points = PointsOf(entry.cr);
    // At the price of the lowest entry there is nothing cheaper to trade for, so the creature
    // stays.
    if (points == lowestPoints) {
        return;
    }
    wave.erase(wave.begin() + static_cast<std::ptrdiff_t>(index));
    float left = points;
    for (CreatureEntry& candidate : creatureList) {
        if (static_cast<std::int32_t>(wave.size()) > recommended) {
            return;
        }
        // The small margin demands a price truly below that of the creature being replaced, so it
        // cannot be swapped for itself or an equal.
        while (candidate.points <= left && candidate.points <= points - 0.001f) {
            if (static_cast<std::int32_t>(wave.size()) >= maxCreatures ||
                (candidate.singleSpawn != 0 && candidate.used != 0)) {
                break;
            }
            wave.push_back(candidate);
            candidate.used = 1;
            left -= candidate.points;
        }
    }
}

// Adds creatures until the recommended number is reached, starting at the low end of the list and
// ignoring the budget. When one price group has no more to give, floorPoints moves up and the next
// dearer group is tried.
void CQVSEncounter::FillToRecommended(std::vector<CreatureEntry>& wave, std::int32_t recommended)
{
    std::int32_t need = recommended - static_cast<std::int32_t>(wave.size());
    float floorPoints = 0.0f;
    while (need > 0) {
        std::size_t pick = creatureList.size();
        // The list is in falling CR order, so searching from the back finds the weakest entry
        // still allowed. If none is left the wave stays short, and the method returns instead of
        // looping on.
        for (std::size_t k = creatureList.size(); k-- > 0;) {
            const CreatureEntry& entry = creatureList[k];
            if (entry.points > floorPoints && (entry.singleSpawn == 0 || entry.used == 0)) {
                pick = k;
                break;
            }
        }
        if (pick == creatureList.size()) {
            return;
        }
        const float points = creatureList[pick].points;
        std::size_t lo = creatureList.size();
        std::size_t hi = 0;
        std::size_t singles = 0;
        // Finds the range of entries with this price so that the draw can be random among them.
        // seen is reset because it counts the distinct entries drawn in this round.
        for (std::size_t k = 0; k < creatureList.size(); ++k) {
            if (creatureList[k].points == points) {
                lo = std::min(lo, k);
                hi = k;
                singles += creatureList[k].singleSpawn == 1 ? 1 : 0;
                creatureList[k].seen = 0;
            }
        }
        const std::size_t span = hi - lo + 1;
        std::size_t counted = 0;
        while (need > 0 && static_cast<std::int32_t>(wave.size()) < maxCreatures) {
            CreatureEntry& drawn = creatureList[lo + static_cast<std::size_t>(Zel::rand()) % span];
            if (drawn.singleSpawn == 0 || drawn.used == 0) {
                wave.push_back(drawn);
                drawn.used = 1;
                --need;
            }
            if (drawn.seen == 0) {
                drawn.seen = 1;
                ++counted;
            }
            // When the whole range is singleSpawn and each entry has been drawn at least once,
            // nothing new can come from it. Without this exit the loop would go on drawing used
            // entries.
            if (span == singles && counted >= singles) {
                break;
            }
        }
        floorPoints = points;
        if (static_cast<std::int32_t>(wave.size()) >= maxCreatures) {
            return;
        }
    }
}

// ---- Spawning ---------------------------------------------------------------

std::int32_t CQVSEncounter::ChooseSpawnPoint() const
{
    // Returns the index of the spawn point farthest from lastEntered, -1 when no points are
    // defined, or -2 when points exist but that creature cannot be found. SpawnNextCreature treats
    // the two negative results differently.
    if (spawnPoints.empty()) {
        return -1;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const intruder = server != nullptr ? server->FindCreature(lastEntered) : nullptr;
    if (intruder == nullptr) {
        return -2;
    }
    std::int32_t best = 0;
    // Starting below zero lets the first point win even at distance 0. Later points must be
    // strictly farther, so ties go to the earlier one. Squared distances are enough for comparing.
    float bestSquared = -1.0f;
    for (std::size_t index = 0; index < spawnPoints.size(); ++index) {
        const SpawnPoint& candidate = spawnPoints[index];
        const Vector offset = Vector{candidate.x, candidate.y, candidate.z} - intruder->GetPosition();
        const float squared = DotProduct(offset, offset);
        if (squared > bestSquared) {
            bestSquared = squared;
            best = static_cast<std::int32_t>(index);
        }
    }
    return best;
}

// Turns the head of the queue into a real creature, one per call, so a wave appears over several
// ticks. The pool is charged only once the creature stands in the area, and a failed attempt costs
// a try but no points.
void CQVSEncounter::SpawnNextCreature()
{
    CQVSArea* const area = LookUpArea();
    CServerExoApp* const server = GetServerExoApp();
    if (spawnQueue.empty() || area == nullptr || server == nullptr) {
        return;
    }
    // A head that cannot be made or placed is tried a few ticks, then
    // dropped so that the rest of the wave still comes.
    const auto failed = [this] {
        if (++m_headTries >= kSpawnTries) {
            // The report reads the name from the head, so it has to come before the erase.
            ReportServerWarning(__LINE__, __FILE__,
                                CExoText("CQVSEncounter: a queued creature could not be spawned and is dropped: ") +
                                    spawnQueue.front().resRef.GetText());
            spawnQueue.erase(spawnQueue.begin());
            m_headTries = 0;
        }
    };
    const SpawnPoint* point = nullptr;
    SpawnPoint origin{};
    const std::int32_t chosen = ChooseSpawnPoint();
    if (chosen >= 0) {
        point = &spawnPoints[static_cast<std::size_t>(chosen)];
    } else if (chosen == -2) {
        origin.orientation = kHalfPi;
        point = &origin;
    }
    auto creature = std::make_unique<CQVSCreature>();
    if (creature->ReadTemplate(spawnQueue.front().resRef, 1) == 0) {
        failed();
        return;
    }
    // Links the creature to this encounter before it is placed in the area.
    creature->encounterId = GetId();
    creature->SetPlayerCharacter(0);
    Vector position;
    bool placed = false;
    if (point != nullptr) {
        const Vector at{point->x, point->y, point->z};
        // A point at exactly 0,0,0 is taken as not set.
        const bool origin0 = at.x == 0.0f && at.y == 0.0f && at.z == 0.0f;
        if (!origin0 &&
            area->FindStandingSpotNear(at, &creature->GetPathSearch(), 0, position, kSpawnSearchLimit) != 0) {
            position.z = area->GetHeightAt(position, 1);
            placed = true;
        }
    }
    if (!placed) {
        area->FindStandingSpotAround(GetPosition(), &creature->GetPathSearch(), position);
        // A result of -1 in all three coordinates means that no spot was found. The creature is
        // still held by the unique_ptr here, so returning destroys it.
        if (position.x == -1.0f && position.y == -1.0f && position.z == -1.0f) {
            failed();
            return;
        }
        position.z = area->GetHeightAt(position, 1);
    }
    // From here on this method no longer owns the creature, so a return added above this line
    // frees it and one added below does not.
    CQVSCreature* const spawned = creature.release();
    spawned->PlaceInArea(area, 0, 1, position.x, position.y, position.z);
    server->GetAIMaster()->ChangeObjectLevel(spawned, area->GetPlayerCount() > 0 ? 1 : 0);
    if (point != nullptr) {
        const float angle = kHalfPi - point->orientation;
        spawned->SetOrientation(Vector{std::cos(angle), std::sin(angle), 0.0f});
    }
    numberSpawned += 1;
    // The price has to be read before the head is erased. The points move from the free pool to
    // the active one, and the pool stops at 0 because topped-up creatures were never covered by
    // the budget.
    const float points = PointsOf(spawnQueue.front().cr);
    spawnPoolActive += points;
    spawnPool = std::max(0.0f, spawnPool - points);
    spawnQueue.erase(spawnQueue.begin());
    m_headTries = 0;
}

// Takes a creature off the books. If returned is set its points go back to the pool and the wave
// stays open, even when it was the last one. Otherwise the loss of the last creature ends the
// wave. With none counted as spawned the call is ignored.
void CQVSEncounter::OnSpawnedCreatureGone(std::int32_t returned, float cr)
{
    if (numberSpawned == 0) {
        return;
    }
    const float points = PointsOf(cr);
    spawnPoolActive = std::max(0.0f, spawnPoolActive - points);
    const bool last = numberSpawned == 1;
    numberSpawned -= 1;
    if (returned != 0) {
        spawnPool += points;
        return;
    }
    if (!last) {
        return;
    }
    PostOwnEvent(kExhausted);
    if (reset == 1) {
        if (CServerExoApp* const server = GetServerExoApp()) {
            // This stamp starts the wait that RunAiTick measures before it switches the encounter
            // on again.
            server->GetMainClock()->CurrentDayAndTime(lastSpawnDay, lastSpawnTime);
        }
    }
    // Makes the singleSpawn entries available again for the next wave.
    for (CreatureEntry& entry : creatureList) {
        entry.used = 0;
        entry.seen = 0;
    }
    // Both must change: active at 0 stops entry events from starting a wave, and started at 0 lets
    // SetActive start one after the reset.
    active = 0;
    started = 0;
}

// ---- Files --------------------------------------------------------------------

void CQVSEncounter::SortCreatureList()
{
    // Bubble sort by falling CR, an order the wave builders depend on: CRs of 1, 5 and 3 become 5,
    // 3 and 1. Equal CRs are not swapped, so they keep their order from the file. Writing pass + 1
    // instead of subtracting from the size avoids wrapping round when the list is empty.
    for (std::size_t pass = 0; pass + 1 < creatureList.size(); ++pass) {
        for (std::size_t k = 0; k + 1 < creatureList.size() - pass; ++k) {
            if (creatureList[k].cr < creatureList[k + 1].cr) {
                std::swap(creatureList[k], creatureList[k + 1]);
                for (CreatureEntry* entry : {&creatureList[k], &creatureList[k + 1]}) {
                    entry->used = 0;
                    entry->seen = 0;
                }
            }
        }
    }
    // The price of the last entry, that is, the one with the lowest CR. BuildSpawnQueue measures
    // leftovers against it, so it must be set again whenever the list changes.
    lowestPoints = creatureList.empty() ? 0.0f : creatureList.back().points;
}

// Reads templates and saved games alike. Fields that are absent mostly keep their present value,
// because that value is passed as the default. It returns 0 when a Geometry list is present but
// empty, and by then the earlier fields have already been overwritten. Callers must sort
// creatureList afterwards.
std::int32_t CQVSEncounter::ReadFields(const CResGFF& file, const CResGFFStruct& root)
{
    bool found = false;
    // Written straight to the field and not through SetActive, so loading does not start a wave.
    active = file.ReadUInt8(root, kLabelActive, found, static_cast<std::uint8_t>(active));
    reset = file.ReadUInt8(root, kLabelReset, found, static_cast<std::uint8_t>(reset));
    resetTime = file.ReadInt32(root, kLabelResetTime, found, resetTime);
    respawns = file.ReadInt32(root, kLabelRespawns, found, respawns);
    spawnOption = file.ReadInt32(root, kLabelSpawnOption, found, spawnOption);
    maxCreatures = file.ReadInt32(root, kLabelMaxCreatures, found, maxCreatures);
    recCreatures = file.ReadInt32(root, kLabelRecCreatures, found, recCreatures);
    playerOnly = file.ReadUInt8(root, kLabelPlayerOnly, found, playerOnly);
    faction = file.ReadUInt32(root, kLabelFaction, found, faction);
    // Kept apart from found because the row must be applied only if the file really holds an
    // index. When the table exists, the stored Difficulty value is not read.
    bool hasIndex = false;
    difficultyIndex = file.ReadInt32(root, kLabelDifficultyIndex, hasIndex, difficultyIndex);
    if (GetRulesTable(CQVRulesTableSet::EncDifficulty) != nullptr) {
        if (hasIndex) {
            SetDifficultyFromIndex(difficultyIndex);
        }
    } else {
        difficulty = file.ReadInt32(root, kLabelDifficulty, found, difficulty);
    }
    // The position must be known before the geometry is read, since the vertices are stored
    // relative to it.
    Vector position = GetPosition();
    position.x = Finite(file.ReadFloat(root, kLabelXPosition, found, position.x));
    position.y = Finite(file.ReadFloat(root, kLabelYPosition, found, position.y));
    position.z = Finite(file.ReadFloat(root, kLabelZPosition, found, position.z));
    SetPosition(position);
    localizedName = file.ReadLocText(root, kLabelLocalizedName, found, localizedName);
    const CExoText tagText = file.ReadText(root, kLabelTag, found, CExoText());
    if (found) {
        // The tag is put in lower case before it is registered, and the destructor removes it in
        // that same form.
        tag = tagText.ToLower();
        if (CQVSModule* const module = GetServerModule()) {
            module->AddTaggedObject(tag, GetId());
        }
    }

    CResGFFList list;
    if (file.ReadList(list, root, kLabelGeometry)) {
        const std::uint32_t count = file.GetListSize(list);
        if (count == 0) {
            return 0;
        }
        vertices.clear();
        vertexOrder.clear();
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct element;
            file.GetListItem(element, list, index);
            vertices.push_back(Vector{Finite(file.ReadFloat(element, kLabelX, found, 0.0f)) + position.x,
                                      Finite(file.ReadFloat(element, kLabelY, found, 0.0f)) + position.y,
                                      Finite(file.ReadFloat(element, kLabelZ, found, 0.0f)) + position.z});
            vertexOrder.push_back(static_cast<std::int32_t>(index));
        }
        // The bounds start from a real vertex and not from 0, which would stretch the box to the
        // origin. RefreshCreaturesInside uses them to rule creatures out before the polygon test.
        minX = maxX = vertices.front().x;
        minY = maxY = vertices.front().y;
        for (const Vector& vertex : vertices) {
            minX = std::min(minX, vertex.x);
            maxX = std::max(maxX, vertex.x);
            minY = std::min(minY, vertex.y);
            maxY = std::max(maxY, vertex.y);
        }
    }
    if (file.ReadList(list, root, kLabelCreatureList)) {
        creatureList.clear();
        for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
            CResGFFStruct element;
            file.GetListItem(element, list, index);
            CreatureEntry entry;
            entry.resRef = file.ReadResName(element, kLabelResRef, found, CResName());
            entry.cr = Finite(file.ReadFloat(element, kLabelCR, found, 0.0f));
            // The price is worked out and not read from the file, so it follows the thresholds
            // loaded in the constructor.
            entry.points = PointsOf(entry.cr);
            entry.singleSpawn = file.ReadUInt8(element, kLabelSingleSpawn, found, 0);
            creatureList.push_back(entry);
        }
    }
    if (file.ReadList(list, root, kLabelSpawnPointList)) {
        spawnPoints.clear();
        for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
            CResGFFStruct element;
            file.GetListItem(element, list, index);
            // Unlike the vertices, spawn points are stored as area coordinates, so the encounter's
            // position is not added.
            spawnPoints.push_back({Finite(file.ReadFloat(element, kLabelX, found, 0.0f)),
                                   Finite(file.ReadFloat(element, kLabelY, found, 0.0f)),
                                   Finite(file.ReadFloat(element, kLabelZ, found, 0.0f)),
                                   Finite(file.ReadFloat(element, kLabelOrientation, found, 0.0f))});
        }
    }
    numberSpawned = file.ReadInt32(root, kLabelNumberSpawned, found, numberSpawned);
    heartbeatDay = file.ReadUInt32(root, kLabelHeartbeatDay, found, heartbeatDay);
    heartbeatTime = file.ReadUInt32(root, kLabelHeartbeatTime, found, heartbeatTime);
    lastSpawnDay = file.ReadUInt32(root, kLabelLastSpawnDay, found, lastSpawnDay);
    lastSpawnTime = file.ReadUInt32(root, kLabelLastSpawnTime, found, lastSpawnTime);
    lastEntered = file.ReadUInt32(root, kLabelLastEntered, found, lastEntered);
    lastLeft = file.ReadUInt32(root, kLabelLastLeft, found, lastLeft);
    started = file.ReadUInt8(root, kLabelStarted, found, static_cast<std::uint8_t>(started));
    exhausted = file.ReadUInt8(root, kLabelExhausted, found, static_cast<std::uint8_t>(exhausted));
    currentSpawns = file.ReadInt32(root, kLabelCurrentSpawns, found, currentSpawns);
    customScriptId = file.ReadInt32(root, kLabelCustomScriptId, found, customScriptId);
    // A saved capacity beyond any real list is taken as damaged.
    areaListMaxSize =
        std::clamp(file.ReadInt32(root, kLabelAreaListMaxSize, found, areaListMaxSize), 16, kMaxAreaListSize);
    spawnPoolActive = Finite(file.ReadFloat(root, kLabelSpawnPoolActive, found, spawnPoolActive));
    areaPoints = Finite(file.ReadFloat(root, kLabelAreaPoints, found, areaPoints));
    if (file.ReadList(list, root, kLabelAreaList)) {
        // The count in the file is capped before it sizes the buffer or drives the loop, and the
        // capacity is raised to hold at least that many.
        const std::uint32_t count = std::min<std::uint32_t>(file.GetListSize(list), kMaxAreaListSize);
        areaList.clear();
        areaListMaxSize = std::max(areaListMaxSize, static_cast<std::int32_t>(count));
        areaList.reserve(static_cast<std::size_t>(areaListMaxSize));
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct element;
            file.GetListItem(element, list, index);
            areaList.push_back(file.ReadUInt32(element, kLabelAreaObject, found, kInvalidObjectId));
        }
    }
    if (file.ReadList(list, root, kLabelSpawnList)) {
        spawnQueue.clear();
        for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
            CResGFFStruct element;
            file.GetListItem(element, list, index);
            spawnQueue.push_back({file.ReadResName(element, kLabelSpawnResRef, found, CResName()),
                                  Finite(file.ReadFloat(element, kLabelSpawnCR, found, 0.0f))});
        }
    }
    onEntered = file.ReadResName(root, kLabelOnEntered, found, CResName(onEntered)).GetText();
    onExit = file.ReadResName(root, kLabelOnExit, found, CResName(onExit)).GetText();
    onHeartbeat = file.ReadResName(root, kLabelOnHeartbeat, found, CResName(onHeartbeat)).GetText();
    onExhausted = file.ReadResName(root, kLabelOnExhausted, found, CResName(onExhausted)).GetText();
    onUserDefined = file.ReadResName(root, kLabelOnUserDefined, found, CResName(onUserDefined)).GetText();
    return 1;
}

// Checks that the resource exists before opening it and returns 0 if it is missing, cannot be
// parsed or is refused by ReadFields. The list is sorted only after a successful read.
std::int32_t CQVSEncounter::ReadTemplate(const CResName& name)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr || !manager->HasResource(name, kTemplateType)) {
        return 0;
    }
    CResGFF file(kTemplateType, CExoText("UTE "), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root) || ReadFields(file, root) == 0) {
        return 0;
    }
    SortCreatureList();
    return 1;
}

std::int32_t CQVSEncounter::LoadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    if (ReadFields(file, gffStruct) == 0) {
        return 0;
    }
    SortCreatureList();
    return 1;
}

// Mirrors ReadFields, and the names here must match the label constants above, or a field is
// silently lost on the next load. Empty lists are left out, which matters for Geometry: ReadFields
// refuses a list that is present but empty.
void CQVSEncounter::SaveToGff(CResGFF& file, const CResGFFStruct& root) const
{
    file.WriteUInt8(root, static_cast<std::uint8_t>(active), "Active");
    file.WriteUInt8(root, static_cast<std::uint8_t>(reset), "Reset");
    file.WriteInt32(root, resetTime, "ResetTime");
    file.WriteInt32(root, respawns, "Respawns");
    file.WriteInt32(root, spawnOption, "SpawnOption");
    file.WriteInt32(root, maxCreatures, "MaxCreatures");
    file.WriteInt32(root, recCreatures, "RecCreatures");
    file.WriteUInt8(root, playerOnly, "PlayerOnly");
    file.WriteUInt32(root, faction, "Faction");
    file.WriteInt32(root, difficultyIndex, "DifficultyIndex");
    // Both the index and the value are stored, since ReadFields falls back to the value when the
    // difficulty table is not there.
    file.WriteInt32(root, difficulty, "Difficulty");
    file.WriteFloat(root, GetPosition().x, "XPosition");
    file.WriteFloat(root, GetPosition().y, "YPosition");
    file.WriteFloat(root, GetPosition().z, "ZPosition");
    file.WriteLocText(root, localizedName, "LocalizedName");
    file.WriteText(root, tag, "Tag");
    file.WriteResName(root, CResName(onEntered), "OnEntered");
    file.WriteResName(root, CResName(onExit), "OnExit");
    file.WriteResName(root, CResName(onHeartbeat), "OnHeartbeat");
    file.WriteResName(root, CResName(onExhausted), "OnExhausted");
    file.WriteResName(root, CResName(onUserDefined), "OnUserDefined");
    CResGFFList list;
    if (!vertices.empty() && file.WriteList(list, root, "Geometry")) {
        for (std::size_t index = 0; index < vertices.size(); ++index) {
            CResGFFStruct element;
            file.AppendListItem(element, list, static_cast<std::uint32_t>(index));
            // Takes off the position that ReadFields adds. With the encounter at x 10, a vertex at
            // x 12 is stored as 2 and comes back as 12.
            file.WriteFloat(element, vertices[index].x - GetPosition().x, "X");
            file.WriteFloat(element, vertices[index].y - GetPosition().y, "Y");
            file.WriteFloat(element, vertices[index].z - GetPosition().z, "Z");
        }
    }
    if (!creatureList.empty() && file.WriteList(list, root, "CreatureList")) {
        for (std::size_t index = 0; index < creatureList.size(); ++index) {
            CResGFFStruct element;
            file.AppendListItem(element, list, static_cast<std::uint32_t>(index));
            file.WriteResName(element, creatureList[index].resRef, "ResRef");
            file.WriteFloat(element, creatureList[index].cr, "CR");
            file.WriteUInt8(element, static_cast<std::uint8_t>(creatureList[index].singleSpawn), "SingleSpawn");
        }
    }
    if (!spawnPoints.empty() && file.WriteList(list, root, "SpawnPointList")) {
        for (std::size_t index = 0; index < spawnPoints.size(); ++index) {
            CResGFFStruct element;
            file.AppendListItem(element, list, static_cast<std::uint32_t>(index));
            file.WriteFloat(element, spawnPoints[index].x, "X");
            file.WriteFloat(element, spawnPoints[index].y, "Y");
            file.WriteFloat(element, spawnPoints[index].z, "Z");
            file.WriteFloat(element, spawnPoints[index].orientation, "Orientation");
        }
    }
    file.WriteInt32(root, numberSpawned, "NumberSpawned");
    file.WriteUInt32(root, heartbeatDay, "HeartbeatDay");
    file.WriteUInt32(root, heartbeatTime, "HeartbeatTime");
    file.WriteUInt32(root, lastSpawnDay, "LastSpawnDay");
    file.WriteUInt32(root, lastSpawnTime, "LastSpawnTime");
    file.WriteUInt8(root, static_cast<std::uint8_t>(started), "Started");
    file.WriteUInt8(root, static_cast<std::uint8_t>(exhausted), "Exhausted");
    file.WriteInt32(root, currentSpawns, "CurrentSpawns");
    file.WriteFloat(root, spawnPoolActive, "SpawnPoolActive");
    file.WriteUInt32(root, lastEntered, "LastEntered");
    file.WriteUInt32(root, lastLeft, "LastLeft");
    file.WriteInt32(root, customScriptId, "CustomScriptId");
    file.WriteInt32(root, areaListMaxSize, "AreaListMaxSize");
    file.WriteFloat(root, areaPoints, "AreaPoints");
    if (!areaList.empty()) {
        file.WriteInt32(root, static_cast<std::int32_t>(areaList.size()), "AreaListSize");
        if (file.WriteList(list, root, "AreaList")) {
            for (const ObjectId id : areaList) {
                CResGFFStruct element;
                file.AppendListItem(element, list, 3);
                file.WriteUInt32(element, id, "AreaObject");
            }
        }
    }
    // Creatures queued but not yet placed are saved in order, so the rest of a wave still comes
    // after a load.
    if (!spawnQueue.empty() && file.WriteList(list, root, "SpawnList")) {
        for (std::size_t index = 0; index < spawnQueue.size(); ++index) {
            CResGFFStruct element;
            file.AppendListItem(element, list, static_cast<std::uint32_t>(index));
            file.WriteResName(element, spawnQueue[index].resRef, "SpawnResRef");
            file.WriteFloat(element, spawnQueue[index].cr, "SpawnCR");
        }
    }
}
