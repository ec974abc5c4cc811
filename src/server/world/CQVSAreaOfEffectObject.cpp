/*
 * Runs a persistent effect that covers a circle or a rectangle in an area and reacts to creatures
 * crossing its edge. Its shape and scripts come from a rules table row or a saved entry, and
 * AddToArea then puts it in the world. UpdateObjectsInside compares positions with the list each
 * creature keeps of the effects it stands in, changes that list and posts entered or exited events
 * to this object, which HandleEvent turns into script runs. RunAiTick drives the heartbeat, moves
 * a linked circle and counts down a temporary effect. Removal is posted as an event too, so that a
 * tick never deletes its own object.
 */
#include "server/world/CQVSAreaOfEffectObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "resources/C2DA.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAreaEffectId{"AreaEffectId"};
constinit const CResGFFLabel kLabelCreatorId{"CreatorId"};
constinit const CResGFFLabel kLabelDuration{"Duration"};
constinit const CResGFFLabel kLabelDurationType{"DurationType"};
constinit const CResGFFLabel kLabelLastEntered{"LastEntered"};
constinit const CResGFFLabel kLabelLastHrtbtDay{"LastHrtbtDay"};
constinit const CResGFFLabel kLabelLastHrtbtTime{"LastHrtbtTime"};
constinit const CResGFFLabel kLabelLastLeft{"LastLeft"};
constinit const CResGFFLabel kLabelLength{"Length"};
constinit const CResGFFLabel kLabelLinkedToObject{"LinkedToObject"};
constinit const CResGFFLabel kLabelMetaMagicType{"MetaMagicType"};
constinit const CResGFFLabel kLabelOnHeartbeat{"OnHeartbeat"};
constinit const CResGFFLabel kLabelOnObjEnter{"OnObjEnter"};
constinit const CResGFFLabel kLabelOnObjExit{"OnObjExit"};
constinit const CResGFFLabel kLabelOnUserDefined{"OnUserDefined"};
constinit const CResGFFLabel kLabelRadius{"Radius"};
constinit const CResGFFLabel kLabelShape{"Shape"};
constinit const CResGFFLabel kLabelSpellId{"SpellId"};
constinit const CResGFFLabel kLabelSpellLevel{"SpellLevel"};
constinit const CResGFFLabel kLabelSpellSaveDC{"SpellSaveDC"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelWidth{"Width"};

void RunScript(const CExoText& name, ObjectId self)
{
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine(); machine != nullptr && !name.IsEmpty()) {
        machine->RunNamedScript(name, self, 1);
    }
}

// Erases the first match only, which is enough for lists filled through AddId; an id that is not
// there is no error.
void RemoveId(std::vector<ObjectId>& list, ObjectId id)
{
    if (const auto found = std::find(list.begin(), list.end(), id); found != list.end()) {
        list.erase(found);
    }
}

// Keeps ids unique, so a single RemoveId undoes any number of calls. The first entry reserves room
// for 16 to spare the early reallocations.
void AddId(std::vector<ObjectId>& list, ObjectId id)
{
    if (std::find(list.begin(), list.end(), id) == list.end()) {
        if (list.empty()) {
            list.reserve(16);
        }
        list.push_back(id);
    }
}

bool Contains(const std::vector<ObjectId>& list, ObjectId id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Null also stands for a missing server, so callers need just the one test.
CQVSCreature* CreatureOf(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindCreature(id) : nullptr;
}

// The caller gets a raw pointer that must reach HandleEvent, which takes ownership of it. Slot 0
// carries the creature, read back there as the last one to enter or leave.
CScriptEventData* CreatureEvent(std::uint16_t type, ObjectId creature)
{
    auto* const event = new CScriptEventData();
    event->eventType = type;
    event->SetObjectId(0, creature);
    return event;
}

} // namespace

CQVSAreaOfEffectObject::CQVSAreaOfEffectObject(ObjectId id) : CQVSObject(kObjectTypeAreaOfEffect, id)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr) {
        // Starting the tick clock at the present keeps the first tick from charging time before
        // the object existed against its duration.
        server->GetMainClock()->CurrentDayAndTime(m_lastTickDay, m_lastTickTime);
        server->GetAIMaster()->EnrollObject(this, 0);
    }
}

// The area is left first among the server steps because exit scripts run at once there and need an
// object that is still enrolled and tagged. After a destroy event that work has been done already
// and the area is unassigned.
CQVSAreaOfEffectObject::~CQVSAreaOfEffectObject()
{
    if (CQVSCreature* const creature = CreatureOf(linkedToObject)) {
        RemoveId(creature->areaOfEffectIds, GetId());
    }
    RemoveFromArea();
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr) {
        server->GetAIMaster()->WithdrawObject(this);
        if (CQVSModule* const module = server->GetModule()) {
            module->RemoveTaggedObject(tag, GetId());
        }
    }
}

void CQVSAreaOfEffectObject::PostCreatureEvent(std::uint16_t type, ObjectId creature) const
{
    // The event is built only once a master is known to exist, so none is left without an owner.
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->ScheduleEventAfter(0, 0, creature, GetId(), kEventSignalEvent, CreatureEvent(type, creature));
    }
}

// Used from RunAiTick, which is still working on the object; the deletion happens later in
// HandleEvent, and only if the object is destroyable then.
void CQVSAreaOfEffectObject::PostDestroy() const
{
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventDestroyObject, nullptr);
    }
}

void CQVSAreaOfEffectObject::RunAiTick()
{
    CServerExoApp* const server = GetServerExoApp();
    CExoSystem* const system = GetExoSystem();
    if (server == nullptr) {
        return;
    }
    // Read before any other work, so the start time handed to RunActionQueue also covers the
    // scripts and the scan of this tick.
    const std::uint64_t tickStart = system != nullptr ? system->GetClock().GetMicroseconds() : 0;
    CQVWorldClock& clock = *server->GetMainClock();
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock.CurrentDayAndTime(day, time);
    // Both spans must be taken from the same clock reading and before the last tick is overwritten
    // below.
    const std::uint64_t elapsed = clock.ElapsedMs(day, time, m_lastTickDay, m_lastTickTime);
    const std::uint64_t sinceHeartbeat = clock.ElapsedMs(day, time, lastHeartbeatDay, lastHeartbeatTime);
    m_lastTickDay = day;
    m_lastTickTime = time;

    if (sinceHeartbeat >= kHeartbeatMs) {
        // A stored time of 0 runs no script and merely starts the count. The count restarts from
        // the present, so a long gap yields one heartbeat rather than several.
        if (lastHeartbeatTime != 0) {
            RunScript(heartbeatScript, GetId());
        }
        lastHeartbeatDay = day;
        lastHeartbeatTime = time;
    }
    if (m_shape == kShapeCircle && linkedToObject != kInvalidObjectId) {
        CQVSObject* const linked = server->FindServerObject(linkedToObject);
        if (linked == nullptr) {
            PostDestroy();
        } else {
            // The scan needs the old place, which it reads through GetPosition, and the new one
            // passed in. SetPosition must therefore come after it, or the path between them would
            // shrink to nothing.
            const Vector center = linked->GetPosition();
            if (LookUpArea() != nullptr) {
                UpdateObjectsInside(&center);
            }
            SetPosition(center);
        }
    }
    if (m_durationType == kDurationTemporary) {
        // With 6000 ms left and 250 elapsed, 5750 remain. The subtraction cannot wrap, and the
        // cast loses nothing, because elapsed is below a 32-bit value by then. An effect that has
        // run out skips its action queue.
        if (m_duration <= elapsed) {
            m_duration = 0;
            PostDestroy();
            return;
        }
        m_duration -= static_cast<std::uint32_t>(elapsed);
    }
    RunActionQueue(day, time, tickStart);
}

void CQVSAreaOfEffectObject::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    switch (kind) {
    case kEventTimedEvent: {
        // Taking ownership at once frees the continuation even when there is no machine to run it.
        std::unique_ptr<CScriptContinuation> continuation(static_cast<CScriptContinuation*>(data));
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        if (continuation && machine != nullptr) {
            machine->RunContinuation(std::move(continuation), GetId(), 1);
        }
        return;
    }
    case kEventSignalEvent: {
        std::unique_ptr<CScriptEventData> event(static_cast<CScriptEventData*>(data));
        if (!event) {
            return;
        }
        if (event->eventType == ScriptEventType::kExited) {
            // Stored before the script runs, so that the script finds the creature that caused it.
            lastLeft = event->GetObjectId(0);
            RunScript(exitScript, GetId());
        } else if (event->eventType == ScriptEventType::kEntered) {
            lastEntered = event->GetObjectId(0);
            RunScript(enterScript, GetId());
        }
        return;
    }
    case kEventDestroyObject:
        CQVSAIMaster::FreeEventData(kind, data);
        if (destroyable != 0) {
            // Exit scripts run here while the object is still whole. Nothing may touch a member
            // after the delete, so the case returns straight away.
            RemoveFromArea();
            delete this;
        }
        return;
    default:
        CQVSAIMaster::FreeEventData(kind, data);
        return;
    }
}

// Copies the spell's details at this moment, so later changes to the creator do not reach the
// effect. If the creator is not found or is casting nothing, only its id is kept and the earlier
// details stay.
void CQVSAreaOfEffectObject::SetCreator(ObjectId creator)
{
    m_creatorId = creator;
    const CQVSCreature* const creature = CreatureOf(creator);
    if (creature == nullptr || creature->GetCastSpellId() == -1) {
        return;
    }
    metaMagicType = creature->castMetaMagic;
    spellSaveDC = creature->GetSpellSaveDC();
    // A class value of 254 or above is not used as an index, and the spell level keeps its former
    // value.
    if (creature->castClass < 254) {
        spellLevel = creature->GetStatistics().GetClassLevel(creature->castClass, 1);
    }
}

void CQVSAreaOfEffectObject::SetAreaEffectId(std::int32_t row)
{
    m_areaEffectId = row;
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::VFX_Persistent);
    if (table == nullptr) {
        return;
    }
    // A shape other than C or R leaves the present geometry alone.
    CExoText shape;
    table->GetString(row, CExoText("SHAPE"), shape);
    if (shape.EqualsNoCase("C")) {
        float radius = 0.0f;
        table->GetFloat(row, CExoText("RADIUS"), radius);
        // A radius that is infinite or not a number would never make the distance test in
        // ContainsPoint reject a point, so everything would count as inside; 0 is used instead.
        SetCircle(std::isfinite(radius) ? radius : 0.0f);
    } else if (shape.EqualsNoCase("R")) {
        float width = 0.0f;
        float length = 0.0f;
        table->GetFloat(row, CExoText("WIDTH"), width);
        table->GetFloat(row, CExoText("LENGTH"), length);
        SetRectangle(std::isfinite(width) ? width : 0.0f, std::isfinite(length) ? length : 0.0f);
    }
    table->GetString(row, CExoText("ONENTER"), enterScript);
    table->GetString(row, CExoText("HEARTBEAT"), heartbeatScript);
    table->GetString(row, CExoText("ONEXIT"), exitScript);
    CExoText label;
    table->GetString(row, CExoText("LABEL"), label);
    // The lower-case tag is the key the module registers, and the destructor removes the object
    // under the same text.
    tag = label.ToLower();
    if (CQVSModule* const module = GetServerModule()) {
        module->AddTaggedObject(tag, GetId());
    }
}

void CQVSAreaOfEffectObject::SetDuration(std::int32_t durationType, float seconds)
{
    // The type changes even when the seconds are refused; a value that is zero, negative or not
    // finite leaves the remaining time as it was.
    m_durationType = static_cast<std::uint8_t>(durationType);
    if (std::isfinite(seconds) && seconds > 0.0f) {
        // Beyond 49 days the count stops at its largest value.
        const double ms = static_cast<double>(seconds) * 1000.0;
        // 1.5 seconds become 1500. The cap comes before the cast because converting a larger value
        // to 32 bits would be undefined.
        m_duration = ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms);
    }
}

void CQVSAreaOfEffectObject::TakeScriptsOf(const CGameEffectData& effect)
{
    // The order must match the effect's text slots: 0 for enter, 1 for heartbeat, 2 for exit. An
    // empty text keeps the script already set, for instance one from the table row.
    CExoText* const scripts[] = {&enterScript, &heartbeatScript, &exitScript};
    for (std::int32_t index = 0; index < 3; ++index) {
        const CExoText text = effect.GetText(index);
        if (!text.IsEmpty()) {
            *scripts[index] = text;
        }
    }
}

// Keeps the link and the creature's own list of effects in step, so the old creature is looked up
// before the id is overwritten. An id that is not a creature's is still stored, and RunAiTick can
// follow such an object as well.
void CQVSAreaOfEffectObject::SetLinkedToObject(ObjectId id)
{
    if (CQVSCreature* const old = CreatureOf(linkedToObject)) {
        RemoveId(old->areaOfEffectIds, GetId());
    }
    linkedToObject = id;
    if (CQVSCreature* const creature = CreatureOf(id)) {
        AddId(creature->areaOfEffectIds, GetId());
    }
}

void CQVSAreaOfEffectObject::AddToArea(CQVSArea* area, std::int32_t notify, const Vector& position)
{
    if (area == nullptr) {
        return;
    }
    // Area and position come before the corners and the scan: corners are world coordinates worked
    // out from the position, and UpdateObjectsInside returns at once without an area. The scan
    // comes last, and creatures already standing in the shape get their entered event from it.
    AssignArea(area);
    SetPosition(position, 0, 1);
    ComputeCorners();
    area->AttachObject(GetId(), notify);
    area->GetRegionObjects().push_back(GetId());
    ChangeAnimation(1);
    UpdateObjectsInside(nullptr);
}

void CQVSAreaOfEffectObject::RemoveFromArea()
{
    if (CQVSArea* const area = LookUpArea()) {
        // Must run while the area and the old position are still set, since it needs both to find
        // the creatures inside. The exits are handled at once because a posted event could arrive
        // after a caller has deleted the object.
        ExitAllObjectsInside(true);
        area->DetachObject(GetId());
        RemoveId(area->GetRegionObjects(), GetId());
    }
    AssignArea(nullptr);
    SetPosition(Vector{0.0f, 0.0f, 0.0f});
    ChangeAnimation(0);
}

void CQVSAreaOfEffectObject::FollowLinkedCreature(CQVSArea* area, const Vector& position)
{
    CQVSCreature* const creature = CreatureOf(linkedToObject);
    if (creature == nullptr || area == nullptr || area->GetId() != GetAreaId()) {
        return;
    }
    // Taking the linked creature off before the exits and putting it back before the scan spares
    // it both events: it carries the effect and stays inside. Other creatures get a posted exit,
    // then an entered event if the shape covers them at the new place.
    RemoveId(creature->standingInAreaEffects, GetId());
    ExitAllObjectsInside(false);
    SetPosition(position);
    AddId(creature->standingInAreaEffects, GetId());
    UpdateObjectsInside(nullptr);
}

// Works out who is inside now and posts events only for changes. With newCenter the circle is
// swept along the straight path to it, so a fast move cannot jump over a creature; without it only
// the present place counts.
void CQVSAreaOfEffectObject::UpdateObjectsInside(const Vector* newCenter)
{
    CQVSArea* const area = LookUpArea();
    CServerExoApp* const server = GetServerExoApp();
    if (area == nullptr || server == nullptr) {
        return;
    }
    // A moving shape starts from where the object last stood: a linked
    // circle's centre already stands on its creature's new place.
    const Vector center = newCenter != nullptr ? GetPosition() : GetCenter();
    float lo = center.x;
    float hi = center.x;
    if (newCenter != nullptr) {
        lo = std::min(center.x, newCenter->x);
        hi = std::max(center.x, newCenter->x);
    }
    // For a rectangle this radius is half the diagonal, so the scanned strip is wide enough for
    // either shape.
    const float radiusSquared = m_radius * m_radius;
    std::int32_t first = 0;
    // The scan relies on the area's list being ordered by x. A circle of radius 5 moving from x 20
    // to 26 starts at 15 and stops at the first object beyond 31 that is not inside.
    area->FindObjectIndexByX(first, lo - m_radius);
    // Events are posted, never handled here, so the list stays as it is.
    const std::vector<ObjectId>& ids = area->GetObjectIds();
    for (std::size_t at = static_cast<std::size_t>(std::max(first, 0)); at < ids.size(); ++at) {
        CQVSObject* const object = server->FindServerObject(ids[at]);
        if (object == nullptr) {
            continue;
        }
        CQVSCreature* const creature = object->AsServerCreature();
        bool nowInside = false;
        if (creature != nullptr) {
            const Vector& point = creature->GetPosition();
            // The creature's list is the record of who was inside, as this object keeps none of
            // its own.
            const bool before = Contains(creature->standingInAreaEffects, GetId());
            if (m_shape == kShapeRectangle) {
                nowInside = ContainsPoint(point.x, point.y, point.z) != 0;
            } else if (newCenter == nullptr) {
                nowInside = DistanceSquared(point, center) <= radiusSquared;
            } else {
                // The point of the path from the old centre to the new one
                // nearest the creature.
                const Vector path = *newCenter - center;
                const float length = DotProduct(path, path);
                // Moving from (0, 0) to (10, 0) with radius 5 and a creature at (4, 3): along is
                // 40 / 100 = 0.4, the nearest point (4, 0) and the squared distance 9, within 25.
                // A path of no length uses 0 to avoid dividing by zero.
                const float along =
                    length > 0.0f ? std::clamp(DotProduct(point - center, path) / length, 0.0f, 1.0f) : 0.0f;
                const Vector nearest = center + path * along;
                if (DistanceSquared(point, nearest) <= radiusSquared) {
                    nowInside = true;
                    // In the same example the squared distance to the new centre is 36 + 9 = 45,
                    // above 25, so the creature was met and left in one move and gets both events,
                    // entered first.
                    if (!before && DistanceSquared(point, *newCenter) > radiusSquared) {
                        // The moving shape passed over the creature.
                        AddId(creature->standingInAreaEffects, GetId());
                        PostCreatureEvent(ScriptEventType::kEntered, creature->GetId());
                        RemoveId(creature->standingInAreaEffects, GetId());
                        PostCreatureEvent(ScriptEventType::kExited, creature->GetId());
                        // With before also false, neither branch below acts, so the pair of events
                        // is not followed by another.
                        nowInside = false;
                    }
                }
            }
            if (!before && nowInside) {
                // The list changes now although the event is handled later, so another scan before
                // then does not post the same entry again.
                AddId(creature->standingInAreaEffects, GetId());
                PostCreatureEvent(ScriptEventType::kEntered, creature->GetId());
            } else if (before && !nowInside) {
                RemoveId(creature->standingInAreaEffects, GetId());
                PostCreatureEvent(ScriptEventType::kExited, creature->GetId());
            }
        }
        if (!nowInside && object->GetPosition().x > hi + m_radius) {
            break;
        }
    }
}

void CQVSAreaOfEffectObject::ExitAllObjectsInside(bool immediate)
{
    CQVSArea* const area = LookUpArea();
    CServerExoApp* const server = GetServerExoApp();
    if (area == nullptr || server == nullptr) {
        return;
    }
    // Scripts run at once may change the list: walk a copy.
    const std::vector<ObjectId> ids = area->GetObjectIds();
    for (const ObjectId id : ids) {
        // Looked up anew for each id, since an earlier exit script may have removed the creature.
        CQVSCreature* const creature = server->FindCreature(id);
        if (creature == nullptr || !Contains(creature->standingInAreaEffects, GetId())) {
            continue;
        }
        const Vector& point = creature->GetPosition();
        if (ContainsPoint(point.x, point.y, point.z) == 0) {
            continue;
        }
        // Taken off before the script runs, so a scan or removal started by that script does not
        // report the same exit twice.
        RemoveId(creature->standingInAreaEffects, GetId());
        if (immediate) {
            HandleEvent(kEventSignalEvent, id, CreatureEvent(ScriptEventType::kExited, id), 0, 0);
        } else {
            PostCreatureEvent(ScriptEventType::kExited, id);
        }
    }
}

// ---------------------------------------------------------------------------
// The area's instance file

std::int32_t CQVSAreaOfEffectObject::LoadFromGff(const CResGFF& file, const CResGFFStruct& entry)
{
    // The reads pass a default for a missing field and do not look at this flag, so an incomplete
    // entry still loads and the result is 1.
    bool found = false;
    tag = file.ReadText(entry, kLabelTag, found, CExoText()).ToLower();
    m_areaEffectId = file.ReadInt32(entry, kLabelAreaEffectId, found, 0);
    m_spellId = static_cast<std::int32_t>(file.ReadUInt32(entry, kLabelSpellId, found, 0));
    const std::uint8_t shape = file.ReadUInt8(entry, kLabelShape, found, 0);
    metaMagicType = file.ReadUInt8(entry, kLabelMetaMagicType, found, 0);
    spellSaveDC = file.ReadInt32(entry, kLabelSpellSaveDC, found, 0);
    spellLevel = file.ReadInt32(entry, kLabelSpellLevel, found, 0);
    const auto finite = [](float value) { return std::isfinite(value) ? value : 0.0f; };
    // Going through the setters rebuilds what is not stored, such as the corners and a rectangle's
    // radius. A shape byte that is neither kind becomes a circle of radius 0.
    if (shape == kShapeRectangle) {
        SetRectangle(finite(file.ReadFloat(entry, kLabelWidth, found, 0.0f)),
                     finite(file.ReadFloat(entry, kLabelLength, found, 0.0f)));
    } else {
        SetCircle(shape == kShapeCircle ? finite(file.ReadFloat(entry, kLabelRadius, found, 0.0f)) : 0.0f);
    }
    m_creatorId = file.ReadUInt32(entry, kLabelCreatorId, found, 0);
    // Must follow the shape, because SetRectangle clears the link and would wipe the value read
    // here.
    linkedToObject = file.ReadUInt32(entry, kLabelLinkedToObject, found, 0);
    lastEntered = file.ReadUInt32(entry, kLabelLastEntered, found, 0);
    lastLeft = file.ReadUInt32(entry, kLabelLastLeft, found, 0);
    // Already in milliseconds as saved, so it does not pass through SetDuration, which expects
    // seconds.
    m_duration = file.ReadUInt32(entry, kLabelDuration, found, 0);
    m_durationType = file.ReadUInt8(entry, kLabelDurationType, found, 0);
    lastHeartbeatDay = file.ReadUInt32(entry, kLabelLastHrtbtDay, found, 0);
    lastHeartbeatTime = file.ReadUInt32(entry, kLabelLastHrtbtTime, found, 0);
    heartbeatScript = file.ReadText(entry, kLabelOnHeartbeat, found, CExoText());
    userDefinedScript = file.ReadText(entry, kLabelOnUserDefined, found, CExoText());
    enterScript = file.ReadText(entry, kLabelOnObjEnter, found, CExoText());
    exitScript = file.ReadText(entry, kLabelOnObjExit, found, CExoText());
    return 1;
}

// The names written here have to match the labels LoadFromGff reads, or a field silently returns
// to its default. Position and orientation are written too but not read by that method; AddToArea
// receives the position from its caller.
void CQVSAreaOfEffectObject::SaveToGff(CResGFF& file, const CResGFFStruct& entry) const
{
    file.WriteText(entry, tag, "Tag");
    file.WriteInt32(entry, m_areaEffectId, "AreaEffectId");
    file.WriteUInt32(entry, static_cast<std::uint32_t>(GetCastSpellId()), "SpellId");
    file.WriteUInt8(entry, m_shape, "Shape");
    file.WriteUInt8(entry, metaMagicType, "MetaMagicType");
    file.WriteInt32(entry, spellSaveDC, "SpellSaveDC");
    file.WriteInt32(entry, spellLevel, "SpellLevel");
    // A rectangle's radius is left out because loading derives it again from width and length.
    if (m_shape == kShapeRectangle) {
        file.WriteFloat(entry, m_length, "Length");
        file.WriteFloat(entry, m_width, "Width");
    } else {
        file.WriteFloat(entry, m_radius, "Radius");
    }
    file.WriteUInt32(entry, m_creatorId, "CreatorId");
    file.WriteUInt32(entry, linkedToObject, "LinkedToObject");
    file.WriteUInt32(entry, lastEntered, "LastEntered");
    file.WriteUInt32(entry, lastLeft, "LastLeft");
    file.WriteUInt32(entry, m_duration, "Duration");
    file.WriteUInt8(entry, m_durationType, "DurationType");
    file.WriteUInt32(entry, lastHeartbeatDay, "LastHrtbtDay");
    file.WriteUInt32(entry, lastHeartbeatTime, "LastHrtbtTime");
    file.WriteText(entry, heartbeatScript, "OnHeartbeat");
    file.WriteText(entry, userDefinedScript, "OnUserDefined");
    file.WriteText(entry, enterScript, "OnObjEnter");
    file.WriteText(entry, exitScript, "OnObjExit");
    // For a linked circle this is the creature's present place, which may be ahead of the object's
    // own position until the next tick.
    const Vector center = GetCenter();
    file.WriteFloat(entry, center.x, "PositionX");
    file.WriteFloat(entry, center.y, "PositionY");
    file.WriteFloat(entry, center.z, "PositionZ");
    file.WriteFloat(entry, GetOrientation().x, "OrientationX");
    file.WriteFloat(entry, GetOrientation().y, "OrientationY");
    file.WriteFloat(entry, GetOrientation().z, "OrientationZ");
}

// ---------------------------------------------------------------------------
// The shape

void CQVSAreaOfEffectObject::SetCircle(float radius)
{
    m_shape = kShapeCircle;
    m_radius = radius;
    m_corners.clear();
}

void CQVSAreaOfEffectObject::SetRectangle(float width, float length)
{
    m_shape = kShapeRectangle;
    m_width = width;
    m_length = length;
    // Half the diagonal, the smallest circle round the rectangle: 6 by 8 gives the square root of
    // 9 + 16, which is 5. ContainsPoint uses it as a quick first test.
    m_radius = std::sqrt((width / 2.0f) * (width / 2.0f) + (length / 2.0f) * (length / 2.0f));
    // ComputeCorners does nothing unless four corners exist, so they are created before the call.
    m_corners.assign(4, Vector{});
    linkedToObject = kInvalidObjectId;
    ComputeCorners();
}

// The corners run clockwise seen with y up, and ContainsPoint depends on that order. At the
// origin, facing along x with length 8 and width 6, they are (4, 3), (4, -3), (-4, -3) and (-4,
// 3).
void CQVSAreaOfEffectObject::ComputeCorners()
{
    if (m_shape != kShapeRectangle || m_corners.size() != 4) {
        return;
    }
    // F along the orientation, P across it.
    const Vector f = GetOrientation().Normalized();
    const Vector p{-f.y, f.x, f.z};
    const Vector along = f * m_length;
    const Vector across = p * m_width;
    const Vector centre = GetPosition();
    m_corners[0] = centre + (along + across) * 0.5f;
    m_corners[1] = centre + (along - across) * 0.5f;
    m_corners[2] = centre + (-along - across) * 0.5f;
    m_corners[3] = centre + (-along + across) * 0.5f;
}

// A circle linked to a creature is centred on where the creature is now, not where the last tick
// left the object. If no such creature is found, the object's own position serves.
Vector CQVSAreaOfEffectObject::GetCenter() const
{
    if (m_shape == kShapeCircle && linkedToObject != kInvalidObjectId) {
        CServerExoApp* const server = GetServerExoApp();
        if (const CQVSCreature* const creature = server != nullptr ? server->FindCreature(linkedToObject) : nullptr) {
            return creature->GetPosition();
        }
    }
    return GetPosition();
}

std::int32_t CQVSAreaOfEffectObject::ContainsPoint(float x, float y, float z) const
{
    const Vector offset = Vector{x, y, z} - GetCenter();
    // This distance includes height, while the edge test below is flat. A point exactly at the
    // radius is inside.
    if (DotProduct(offset, offset) > m_radius * m_radius) {
        return 0;
    }
    if (m_shape != kShapeRectangle || m_corners.size() != 4) {
        return 1;
    }
    for (std::size_t index = 0; index < 4; ++index) {
        const Vector& a = m_corners[index];
        const Vector& b = m_corners[(index + 1) % 4];
        // Negative on the inner side of a clockwise edge, 0 on the edge itself. For the 6 by 8
        // rectangle, (0, 0) gives -24 against the first edge and (5, 0) gives 6, so the latter is
        // outside although the circle let it through.
        const float turn = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (turn > 0.0f) {
            return 0;
        }
    }
    return 1;
}

// Tests the outline only: a step that starts and ends inside without touching the edge gives 0.
std::int32_t CQVSAreaOfEffectObject::SegmentCrossesShape(float x1, float y1, float x2, float y2) const
{
    if (m_shape == kShapeRectangle) {
        if (LookUpArea() == nullptr || m_corners.size() != 4) {
            return 0;
        }
        for (std::size_t index = 0; index < 4; ++index) {
            const Vector& a = m_corners[index];
            const Vector& b = m_corners[(index + 1) % 4];
            float x = 0.0f;
            float y = 0.0f;
            if (CQVArea::IntersectSegments(x, y, x1, y1, x2, y2, a.x, a.y, b.x, b.y)) {
                return 1;
            }
        }
        return 0;
    }
    const Vector centre = GetCenter();
    const float r = m_radius;
    const auto within = [](float value, float a, float b) { return value >= std::min(a, b) && value <= std::max(a, b); };
    // An upright step has no slope, so it is solved apart. With radius 5 and the step 3 from the
    // centre, h is 4: going from y 0 to 10 crosses at 4, while -2 to 2 crosses nothing.
    if (x1 == x2) {
        const float dx = centre.x - x2;
        if (std::fabs(dx) > r) {
            return 0;
        }
        const float h = std::sqrt(r * r - dx * dx);
        return within(centre.y - h, y1, y2) || within(centre.y + h, y1, y2) ? 1 : 0;
    }
    // Where the step's line meets the circle: A x^2 + B x + C = 0.
    const float m = (y2 - y1) / (x2 - x1);
    const float k = y2 - m * x2;
    const float a = m * m + 1.0f;
    const float b = 2.0f * (m * (k - centre.y) - centre.x);
    const float c = centre.x * centre.x + (k - centre.y) * (k - centre.y) - r * r;
    // For a circle of radius 5 at the origin and the line y = 3: a is 1, b is 0, c is -16 and the
    // discriminant 64, so the line meets the circle at x -4 and 4. A negative value means the line
    // misses it.
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        return 0;
    }
    const float root = std::sqrt(discriminant);
    // Comparing x alone is enough, as each x on a sloped line belongs to one point. The divisor is
    // at least 2, because a is never below 1.
    return within((-b - root) / (2.0f * a), x1, x2) || within((-b + root) / (2.0f * a), x1, x2) ? 1 : 0;
}
