// The builder's candidates, the live values of the update groups and their
// comparison with the player's sent-object records.
#include "server/app/ObjectUpdateState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "exobase/CExoSystem.h"

#include "game/CGameObjectTable.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/rules/BeamVisualEffects.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSDoor.h"
#include "server/combat/CQVSItem.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace ObjectUpdate {

namespace {

// This applies when the player controls something that is not a creature. CollectUpdateCandidates
// squares it, so 250 becomes 62500 before any distance is compared with it.
constexpr float kDefaultRange = 250.0f;
// Squared distances below this are no move; facings whose dot product is
// at least this are no turn.
constexpr float kLeastMove = 0.01f;
// For facings of unit length 0.95 is the cosine of about 18 degrees. The comparison is with the
// last sent facing, so small turns add up until together they pass this limit.
constexpr float kLeastTurnDot = 0.95f;
// A speed (times 1000) changes by more than this to be sent again.
constexpr float kLeastSpeedChange = 10.0f;
// For these two animations the attack target is compared and stored as well; with other animations
// the record keeps the target it had.
constexpr std::int32_t kAttackAnimation = 10009;
constexpr std::int32_t kAttackAnimation2 = 10109;
// The bit of a creature's actionMask that PartyStateOf reports as its second value.
constexpr std::uint8_t kConditionBit6 = 0x40;

// Height is left out on purpose of range: something straight above the reference point counts as
// distance 0.
float SquaredXY(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float Squared3D(const Vector& a, const Vector& b)
{
    const float dz = a.z - b.z;
    return SquaredXY(a, b) + dz * dz;
}

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool IsAttackAnimation(std::int32_t animation)
{
    return animation == kAttackAnimation || animation == kAttackAnimation2;
}

// Doors and placeables only. A trigger has a trap record too but gives null here, and
// StoreSentObjectState and CompareSentObject handle it on their own. The pointer leads into the
// object and must not outlive it. The const_cast is there for the As... calls; nothing is written.
const CQVSTrapRecord* TrapOf(const CQVSObject& object)
{
    if (const auto* const door = const_cast<CQVSObject&>(object).AsServerDoor()) {
        return &door->trap;
    }
    if (const auto* const placeable = const_cast<CQVSObject&>(object).AsServerPlaceable()) {
        return &placeable->trap;
    }
    return nullptr;
}

std::int32_t LockedOf(const CQVSObject& object)
{
    if (const auto* const door = const_cast<CQVSObject&>(object).AsServerDoor()) {
        return door->lock.locked;
    }
    if (const auto* const placeable = const_cast<CQVSObject&>(object).AsServerPlaceable()) {
        return placeable->lock.locked;
    }
    return 0;
}

// A creature gives 0 here, because its faction is kept in its statistics. HostilityOf therefore
// asks for a creature first and comes here for the rest.
std::uint32_t FactionOf(const CQVSObject& object)
{
    if (const auto* const door = const_cast<CQVSObject&>(object).AsServerDoor()) {
        return door->faction;
    }
    if (const auto* const placeable = const_cast<CQVSObject&>(object).AsServerPlaceable()) {
        return placeable->faction;
    }
    if (const auto* const trigger = const_cast<CQVSObject&>(object).AsServerTrigger()) {
        return trigger->faction;
    }
    return 0;
}

// Null when there is no server, no registry or no such faction; callers have to check.
CQVSFaction* FactionById(std::int32_t id)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSFactionRegistry* const registry = server != nullptr ? server->GetFactionRegistry() : nullptr;
    return registry != nullptr ? registry->GetFactionById(id) : nullptr;
}

// A trap takes the faction of the creature that set it.
void RefreshTrapFaction(CQVSTrigger& trigger)
{
    CServerExoApp* const server = GetServerExoApp();
    // When the creator can no longer be found, the trigger keeps the faction it took last.
    const CQVSCreature* const creator = server != nullptr ? server->FindCreature(trigger.creatorId) : nullptr;
    if (creator != nullptr && static_cast<std::uint32_t>(creator->GetFactionId()) != trigger.faction) {
        trigger.faction = static_cast<std::uint32_t>(creator->GetFactionId());
    }
}

// The order of the candidates as one number: by class, then nearer first,
// equal distances in the area's order. A squared distance is never negative,
// so its bits order as the distances do.
std::uint64_t SortKey(std::int32_t priority, float squaredDistance, std::size_t order)
{
    // The class fills the bits from 56 up, the distance bits 24 to 55 and the order bits 0 to 23.
    // Class 4 at squared distance 1.0 (bits 0x3F800000) and order 3 gives 0x043F800000000003.
    constexpr std::size_t kOrderBits = 24;
    const std::uint64_t distance = std::bit_cast<std::uint32_t>(squaredDistance);
    // Without the cap, an order of 16777216 or more would spill into the distance bits and sort
    // the object as if it were farther away.
    const std::uint64_t place = std::min<std::size_t>(order, (std::size_t{1} << kOrderBits) - 1);
    return (static_cast<std::uint64_t>(priority) << 56) | (distance << kOrderBits) | place;
}

// The last point of a remaining path, on the ground plane.
Vector LastPathPoint(std::span<const float> path)
{
    // The path must hold at least one pair of floats; callers test for empty first. Height is set
    // to 0 both when a point is stored and when it is compared, so it adds nothing to the
    // difference.
    return Vector{path[path.size() - 2], path[path.size() - 1], 0.0f};
}

} // namespace

// Null has two causes: the player controls nothing, or controls an object that is not a creature.
CQVSCreature* ControlledCreatureOf(const CQVSPlayer& player)
{
    CQVSObject* const controlled = CQVSPlayer::GetControlledObject(player);
    return controlled != nullptr ? controlled->AsServerCreature() : nullptr;
}

// Smaller numbers come first in the update. The values must stay below 256 to fit the top byte of
// SortKey, and kNever keeps an object out of the list.
std::int32_t GetUpdatePriority(const CQVSObject& object, const CQVSObject& controlled)
{
    auto& live = const_cast<CQVSObject&>(object);
    switch (object.GetObjectType()) {
    case kObjectTypeCreature:
        // The match is by address, so both references must be to the live object and not to a
        // copy.
        if (&object == &controlled) {
            return 0;
        }
        return live.AsServerCreature()->playerControlled == 1 ? 1 : 4;
    case kObjectTypeTrigger:
        return 5;
    case kObjectTypeDoor:
        return 6;
    case kObjectTypeItem:
        return 7;
    case kObjectTypePlaceable:
        return live.AsServerPlaceable()->trap.trapFlag == 0 ? 8 : kNever;
    case kObjectTypeAreaOfEffect:
        return 9;
    default:
        return kNever;
    }
}

// On false the two outputs are left as they were, so callers must test the result before using
// them.
bool GetReferencePoint(const CQVSObject& controlled, Vector& point, ObjectId& area)
{
    if (controlled.GetAreaId() != kInvalidObjectId) {
        point = controlled.GetPosition();
        area = controlled.GetAreaId();
        return true;
    }
    // A controlled creature that is in no area yet is measured from its pending position in the
    // module's current area. An object of another kind has no such position, and the call fails.
    const CQVSCreature* const creature = const_cast<CQVSObject&>(controlled).AsServerCreature();
    CServerExoApp* const server = GetServerExoApp();
    const CQVSModule* const module = server != nullptr ? server->GetCurrentModule() : nullptr;
    if (creature == nullptr || module == nullptr || module->GetCurrentArea() == nullptr) {
        return false;
    }
    point = creature->pendingAreaPosition;
    area = module->GetCurrentArea()->GetId();
    return true;
}

float GetUpdateRange(const CQVSObject& controlled)
{
    const CQVSCreature* const creature = const_cast<CQVSObject&>(controlled).AsServerCreature();
    if (creature == nullptr) {
        return kDefaultRange;
    }
    // The larger of the two ranges decides, so an object that just one of them reaches is still a
    // candidate.
    return std::max(creature->GetPerceptionRangePrimary(), creature->GetPerceptionRangeSecondary());
}

std::vector<CQVSUpdateCandidate> CollectUpdateCandidates(CQVSPlayer& player, const CQVSObject& controlled,
                                                         CGameObjectTable& table)
{
    std::vector<CQVSUpdateCandidate> candidates;
    Vector point{};
    ObjectId areaId = kInvalidObjectId;
    // An empty list is the answer both when there is no reference point and when the area id leads
    // to no area.
    if (!GetReferencePoint(controlled, point, areaId)) {
        return candidates;
    }
    CGameObject* areaObject = nullptr;
    table.GetObject(areaId, areaObject);
    CQVSArea* const area = areaObject != nullptr ? areaObject->AsServerArea() : nullptr;
    if (area == nullptr) {
        return candidates;
    }
    const float range = GetUpdateRange(controlled);
    const float squaredRange = range * range;
    const std::vector<ObjectId>& ids = area->GetObjectIds();
    candidates.reserve(ids.size());
    for (const ObjectId id : ids) {
        CGameObject* found = nullptr;
        table.GetObject(id, found);
        CQVSObject* const object = found != nullptr ? found->AsServerObject() : nullptr;
        // An id in the area's list may lead to nothing, and then it is skipped. The type test
        // leans on the numbering of the object types: modules, areas and whatever else is numbered
        // up to kObjectTypeArea are left out.
        if (object == nullptr || object->GetObjectType() <= kObjectTypeArea) {
            continue;
        }
        const float squared = SquaredXY(object->GetPosition(), point);
        // Out of range, an object stays a candidate as long as the player has a record of it. With
        // a range of 20 the limit is 400: an object 21 away (441) passes only with a record.
        // Written as a negated "less than", the test also treats a distance that is not a number
        // as out of range.
        if (!(squared < squaredRange) && player.FindSentObjectState(id) == nullptr) {
            continue;
        }
        const std::int32_t priority = GetUpdatePriority(*object, controlled);
        if (priority == kNever) {
            continue;
        }
        // The squared distance until the sort.
        candidates.push_back(CQVSUpdateCandidate{id, object, squared, priority,
                                                 SortKey(priority, squared, candidates.size())});
    }
    // The order within the list is part of the key, so up to 16777216 candidates have distinct
    // keys, and an unstable sort still gives the same result each time.
    std::sort(candidates.begin(), candidates.end(),
              [](const CQVSUpdateCandidate& a, const CQVSUpdateCandidate& b) { return a.sortKey < b.sortKey; });
    // The root is taken last because the keys were built from squared distances: 441 becomes 21
    // here. The sort key itself keeps the squared value.
    for (CQVSUpdateCandidate& candidate : candidates) {
        candidate.distance = std::sqrt(candidate.distance);
    }
    return candidates;
}

// ---- Live values ------------------------------------------------------------------

CQVSAppearanceBlock AppearanceBlockOf(CQVSCreature& creature)
{
    // Building the block also writes the creature's visibleEquipmentIds, which is why the creature
    // is not const. CompareCreatureAppearance therefore changes the creature too, even when it
    // finds no difference.
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    const CQVInventory& inventory = creature.GetInventory();
    CQVSAppearanceBlock block;
    // This order gives each index of block.items its meaning: 0 left hand, 1 right hand, 2 body, 3
    // head. Sent blocks are compared index by index, so it has to stay the same for the life of a
    // record.
    const std::array<std::uint32_t, 4> slots{CQVInventory::kSlotLeftHand, CQVInventory::kSlotRightHand,
                                              CQVInventory::kSlotBody, CQVInventory::kSlotHead};
    for (std::size_t n = 0; n < slots.size(); ++n) {
        const CQVSItem* const item = inventory.GetEquippedItem(slots[n]);
        // An empty slot is stored as the invalid id, so taking an item off shows as a difference
        // just as a swap does.
        block.items[n] = item != nullptr ? item->GetId() : kInvalidObjectId;
    }
    // What the creature shows is what it holds.
    creature.visibleEquipmentIds = block.items;
    block.appearanceType = statistics.Appearance_Type;
    block.body = statistics.Phenotype;
    block.gender = statistics.Gender;
    // The position of each colour picks its bit in CompareCreatureAppearance, from 0x8 for the
    // skin to 0x40 for the second tattoo.
    block.further = {statistics.Color_Skin, statistics.Color_Hair, statistics.Color_Tattoo1, statistics.Color_Tattoo2};
    block.head = statistics.Appearance_Head;
    block.texture1 = statistics.Tail;
    block.texture2 = statistics.Wings;
    block.headFlag = statistics.UseBackupHead;
    block.head2 = statistics.DuplicatingHead;
    return block;
}

// The result is 1 when the object's reputation toward the controlled object is 89 or less and
// their factions differ. Sharing a faction gives 0 however low the reputation is, and so does
// controlling nothing.
std::int32_t HostilityOf(const CQVSObject& object, const CQVSPlayer& player)
{
    const CQVSObject* const controlled = CQVSPlayer::GetControlledObject(player);
    if (controlled == nullptr) {
        return 0;
    }
    if (object.GetReputationToward(controlled->GetId()) > 89) {
        return 0;
    }
    const CQVSCreature* const creature = const_cast<CQVSObject*>(controlled)->AsServerCreature();
    // A controlled object that is not a creature counts as faction -1, which differs from any
    // object's faction other than -1 itself.
    const std::int32_t faction = creature != nullptr ? creature->GetStatistics().FactionID : -1;
    std::int32_t own = 0;
    if (const CQVSCreature* const other = const_cast<CQVSObject&>(object).AsServerCreature()) {
        own = other->GetStatistics().FactionID;
    } else {
        own = static_cast<std::int32_t>(FactionOf(object));
    }
    return own != faction ? 1 : 0;
}

std::int32_t RevealedTrapFlagOf(const CQVSObject& object, const CQVSPlayer& player)
{
    const CQVSTrapRecord* const trap = TrapOf(object);
    if (trap == nullptr) {
        return 0;
    }
    const CQVSObject* const controlled = CQVSPlayer::GetControlledObject(player);
    const CQVSCreature* const creature =
        controlled != nullptr ? const_cast<CQVSObject*>(controlled)->AsServerCreature() : nullptr;
    // One reason is enough: the trap is flagged for everyone, the object's reputation toward the
    // controlled object is 90 or more, the controlled creature shares its faction, or the
    // controlled object has detected it.
    const bool revealed =
        trap->trapFlagged != 0 ||
        (controlled != nullptr && object.GetReputationToward(controlled->GetId()) > 89) ||
        (creature != nullptr && static_cast<std::int32_t>(FactionOf(object)) == creature->GetFactionId()) ||
        (controlled != nullptr && trap->HasDetected(controlled->GetId()));
    // The trap's own flag value is returned, not a plain 1. A hidden trap gives 0, the same as an
    // object without a trap, so the two cannot be told apart from the result.
    return revealed ? trap->trapFlag : 0;
}

CQVSConditionValues ConditionValuesOf(const CQVSCreature& creature, const CQVSPlayer& player)
{
    CQVSConditionValues values;
    values.word = creature.actionMask;
    values.mode = creature.stateScriptRow;
    // Detect mode is bit 0 and stealth mode bit 1, so a creature with both on has 0x3.
    values.modeFlags = static_cast<std::uint16_t>((creature.detectMode != 0 ? 0x1 : 0) |
                                                  (creature.stealthMode != 0 ? 0x2 : 0));
    values.target = kInvalidObjectId;
    values.inCombat = creature.inCombat != 0 ? 1 : 0;
    values.stealthMode = creature.stealthMode;
    values.stealthArgument = creature.stealthActive != 0 ? 1 : 0;
    // The attitude runs from the player's creature toward this one, not the other way round.
    // Without such a creature it is taken as hostile. Since the value depends on the player, the
    // same creature can have different conditions for two players.
    const CQVSCreature* const viewer = ControlledCreatureOf(player);
    values.attitude = viewer != nullptr ? static_cast<std::uint8_t>(viewer->GetAttitudeTo(creature.GetId()))
                                        : static_cast<std::uint8_t>(CQVSObject::kAttitudeHostile);
    return values;
}

CQVSCharacterValues CharacterValuesOf(const CQVSCreature& creature)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    CQVSCharacterValues values;
    values.race = statistics.Race;
    values.subrace = statistics.Subrace;
    values.subraceIndex = statistics.SubraceIndex;
    values.gender = statistics.Gender;
    values.goodEvil = statistics.GoodEvil;
    values.selectableWhenDead = creature.selectableWhenDead;
    // There is one entry for each class, so both a new class and a new level make the values
    // differ from the sent ones and raise 0x1000 in CompareCreature.
    for (std::int32_t slot = 0; slot < statistics.ClassCount; ++slot) {
        values.classes.push_back({statistics.GetClassId(slot), statistics.GetClassLevel(slot, 0)});
    }
    return values;
}

std::uint8_t StateBitsOf(const CQVSCreature& creature)
{
    std::uint8_t bits = 0;
    // Only the value 1 sets these two bits, whereas ConditionValuesOf takes any value but 0 as on.
    bits |= creature.detectMode == 1 ? 0x01 : 0;
    bits |= creature.stealthMode == 1 ? 0x02 : 0;
    // The bits do not follow the order of the modes: mode 4 has the last bit, after 5 and 6.
    // Detect mode with combat mode 5 gives 0x01 | 0x20 = 0x21. A mode that is not in the table
    // adds nothing.
    static constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 6> kModes{
        {{1, 0x04}, {2, 0x08}, {3, 0x10}, {5, 0x20}, {6, 0x40}, {4, 0x80}}};
    for (const auto& [mode, bit] : kModes) {
        if (creature.combatMode == mode) {
            bits |= bit;
        }
    }
    return bits;
}

// The four numbers are compared with the record as one array, so a change in any of them sends
// them all. Their order must match what the record was filled with, which is this function's own
// result.
std::array<std::int32_t, 4> HitPointsOf(const CQVSCreature& creature)
{
    return {creature.GetHitPointsLeft(1), creature.maxHitPoints, creature.hitPoints, creature.GetHitPointsMax(1)};
}

std::array<std::int32_t, 4> ForcePointsOf(const CQVSCreature& creature)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    return {statistics.CurrentForce, statistics.ForcePointsBase, statistics.ForcePointsBonus,
            creature.ComputeMaxForcePoints()};
}

std::array<std::int32_t, 5> PartyStateOf(const CQVSCreature& creature)
{
    const CQVSFaction* const faction = FactionById(creature.GetFactionId());
    // A creature whose faction cannot be found is no leader, but on the next line it does count as
    // single.
    const std::int32_t leader = faction != nullptr && faction->PickLeaderId() == creature.GetId() ? 1 : 0;
    const std::int32_t single = faction != nullptr ? (faction->HasAtMostOnePlayerCharacter() != 0 ? 1 : 0) : 1;
    // A player's creature without bit 6, alone in its faction and leading it, gives {1, 0, 1, 1,
    // 0}. The last value is fixed at 0.
    return {creature.playerControlled != 0 ? 1 : 0, (creature.actionMask & kConditionBit6) != 0 ? 1 : 0, single,
            leader, 0};
}

// The order is seen, heard, hidden. All three are 0 when the player controls no creature or when
// there is no entry for it.
std::array<std::int32_t, 3> PerceptionOf(const CQVSCreature& creature, const CQVSPlayer& player)
{
    const CQVSCreature* const viewer = ControlledCreatureOf(player);
    if (viewer == nullptr) {
        return {};
    }
    // A creature has no need of an entry for itself: it counts as seen and heard, and the third
    // value tells whether a player controls it.
    if (viewer == &creature) {
        return {1, 1, FindPlayerControlling(creature.GetId()) != nullptr ? 1 : 0};
    }
    // The entry comes from the creature's own list, under the id of the player's creature, and not
    // from the list of the player's creature.
    const CQVSPerceptionEntry* const entry = creature.FindPerceptionEntry(viewer->GetId());
    if (entry == nullptr) {
        return {};
    }
    return {(entry->flags & CQVSPerceptionEntry::kSeen) != 0 ? 1 : 0,
            (entry->flags & CQVSPerceptionEntry::kHeard) != 0 ? 1 : 0,
            (entry->flags & CQVSPerceptionEntry::kHidden) != 0 ? 1 : 0};
}

std::array<float, 2> SpeedsOf(const CQVSCreature& creature)
{
    const CQVSCreatureStatistics& statistics = creature.GetStatistics();
    return {statistics.WalkRate * 1000.0f, statistics.RunRate * 1000.0f};
}

// The result is a view into the creature's path, not a copy, so it holds good only until that path
// changes. Empty means there is nothing left to walk.
std::span<const float> RemainingPathOf(const CQVSCreature& creature)
{
    if (CQVSObject::IsActiveAnimation(creature.GetAnimation()) != 0) {
        return {};
    }
    const CQVSPathSearch& walker = creature.GetPathSearch();
    const std::vector<float>& path = walker.smoothedPath;
    // Whole pairs only: a cursor past the end or between a pair's halves
    // leaves nothing to walk.
    if (walker.pathCursor >= path.size() || walker.pathCursor % 2 != 0) {
        return {};
    }
    // Rounding down drops half a pair at the end: with 9 floats and the cursor at 2, the 7 that
    // are left become 6, three whole points.
    const std::size_t floats = (path.size() - walker.pathCursor) / 2 * 2;
    return std::span<const float>(path).subspan(walker.pathCursor, floats);
}

// Equal entries are kept once, in the order of their first appearance, so an effect that is on the
// object twice is sent once.
std::vector<CQVSSentVisualEffect> VisualEffectsOf(const CQVSObject& object)
{
    std::vector<CQVSSentVisualEffect> effects;
    for (const CQVSVisualEffectEntry& entry : object.GetVisualEffects()) {
        const CQVSSentVisualEffect sent{entry.row, entry.source, entry.sourceNode};
        if (std::find(effects.begin(), effects.end(), sent) == effects.end()) {
            effects.push_back(sent);
        }
    }
    return effects;
}

bool SameVisualEffectLists(const std::vector<CQVSSentVisualEffect>& a, const std::vector<CQVSSentVisualEffect>& b)
{
    // Order and repeats do not matter here. The target counts for beams alone, and the node is not
    // compared. Both directions are needed: {5} is covered by {5, 7}, but 7 is not covered by {5}.
    const auto covered = [](const std::vector<CQVSSentVisualEffect>& from, const std::vector<CQVSSentVisualEffect>& in) {
        return std::all_of(from.begin(), from.end(), [&in](const CQVSSentVisualEffect& entry) {
            return std::any_of(in.begin(), in.end(), [&entry](const CQVSSentVisualEffect& other) {
                return other.effect == entry.effect &&
                       (IsBeamVisualEffect(entry.effect) == 0 || other.beamTarget == entry.beamTarget);
            });
        });
    };
    return covered(a, b) && covered(b, a);
}

// The limit is returned and the warning given whatever the size is, so this is to be called only
// when the size is over the limit. The text in what must not be null.
std::size_t CapCount(std::size_t size, std::size_t limit, const char* what)
{
    const std::string comment = std::string("An object update cuts its ") + what + " from " + std::to_string(size) +
                                " to " + std::to_string(limit);
    ReportExoWarning(__LINE__, __FILE_NAME__, comment.c_str());
    return limit;
}

std::uint32_t InitialUpdateFlags(std::uint8_t type)
{
    switch (type) {
    case kObjectTypeDoor:
    case kObjectTypePlaceable:
        // All bits but 0x8, the visual effects.
        return 0xFFFFFFF7u;
    case kObjectTypeItem:
    case kObjectTypeTrigger:
        // All bits but 0x4 and 0x8, so neither the animation nor the visual effects.
        return 0xFFFFFFF3u;
    case kObjectTypeAreaOfEffect:
        return 0xFFFFFFFFu;
    default:
        // Creatures come here. The set is 0x1, 0x2, 0x4, 0x20, 0x40, 0x100, 0x800, 0x1000, 0x2000
        // and 0x100000. Effects, hit points, force points, party state and perception are not in
        // it; CompareCreature raises their bits once they differ from the record.
        return 0x00103967u;
    }
}

// ---- Comparison ---------------------------------------------------------------

namespace {

std::uint32_t CompareCreature(CQVSPlayer& player, CQVSCreature& creature, CQVSLastUpdateObject& record,
                              bool isControlled)
{
    // Each bit raised below must have its values stored under the same bit in
    // StoreSentObjectState. A value compared here but stored under another bit would go on
    // differing, and the creature would be sent again with each update.
    const CQVSSentCreatureValues& sent = record.GetCreatureValues();
    std::uint32_t flags = 0;
    if (!(ConditionValuesOf(creature, player) == sent.conditions)) {
        flags |= 0x40;
    }
    if (!SameVisualEffectLists(VisualEffectsOf(creature), record.visualEffects)) {
        flags |= 0x8;
    }
    if (creature.animationParameter != record.animationSpeed || creature.GetAnimation() != record.animation) {
        flags |= 0x4;
    }
    // A new target counts even when the animation stays the same, as when one attack follows
    // another. Bit 0x2 has to be raised too, because the sent target is stored under it.
    if (IsAttackAnimation(creature.GetAnimation()) && creature.GetAttackTarget() != kInvalidObjectId &&
        creature.GetAttackTarget() != sent.attackTarget) {
        flags |= 0x4 | 0x2;
    }
    if (creature.GetAttentionTargetId() != sent.attentionTarget) {
        flags |= 0x2;
    }
    if (!(CharacterValuesOf(creature) == sent.character)) {
        flags |= 0x1000;
    }
    const bool moving = CQVSObject::IsActiveAnimation(creature.GetAnimation()) == 0;
    // A standing creature is compared by place, area and facing. A changed animation sends place
    // and facing along with it, so that the new animation starts from the right spot.
    if (!moving) {
        if ((flags & 0x4) != 0 || Squared3D(creature.GetPosition(), record.position) >= kLeastMove ||
            (creature.GetAreaId() != kInvalidObjectId && creature.GetAreaId() != record.area) ||
            Dot(creature.GetOrientation(), record.orientation) < kLeastTurnDot) {
            flags |= 0x1 | 0x2;
        }
    } else {
        // A walking creature's position differs at each update, so it is not compared. Only a new
        // end of the path sends place, facing and animation again; while the end stays the same,
        // the steps toward it raise nothing here.
        const std::span<const float> path = RemainingPathOf(creature);
        if (!path.empty() && Squared3D(LastPathPoint(path), sent.lastPathPoint) >= kLeastMove) {
            flags |= 0x1 | 0x2 | 0x4;
        }
    }
    const std::array<float, 2> speeds = SpeedsOf(creature);
    if (std::fabs(speeds[0] - sent.walkSpeed) > kLeastSpeedChange ||
        std::fabs(speeds[1] - sent.runSpeed) > kLeastSpeedChange) {
        flags |= 0x100;
    }
    const CQVSCreature* const viewer = ControlledCreatureOf(player);
    const CQVSFaction* const viewerFaction = viewer != nullptr ? FactionById(viewer->GetFactionId()) : nullptr;
    // Exact hit points and force points are compared only for the player's own creature and
    // members of its faction. For others the health band further down is what shows a change.
    const bool ownSide =
        isControlled || (viewerFaction != nullptr && viewerFaction->IsMember(creature.GetId()) != 0);
    if (ownSide) {
        if (HitPointsOf(creature) != record.hitPoints) {
            flags |= 0x400;
        }
        if (ForcePointsOf(creature) != record.forcePoints) {
            flags |= 0x80000;
        }
    }
    // The party state matters only for creatures that a player controls, so the faction lookups
    // are skipped for the rest.
    if ((isControlled || FindPlayerControlling(creature.GetId()) != nullptr) &&
        PartyStateOf(creature) != sent.partyState) {
        flags |= 0x4000;
    }
    // Without a creature to perceive for, PerceptionOf gives zeros. Comparing them would look like
    // a loss of sight, so the record is left alone.
    if (viewer != nullptr && PerceptionOf(creature, player) != sent.perception) {
        flags |= 0x8000;
    }
    if (static_cast<std::uint8_t>(creature.GetHealthBand()) != sent.healthBand) {
        flags |= 0x800;
    }
    if (IsSentPortraitChanged(creature, record)) {
        flags |= 0x20;
    }
    if (creature.GetDestroyFadeFlag() != record.noFade || creature.GetDeathFadeDefault() != record.corpse ||
        static_cast<std::uint32_t>(creature.GetFadeDelay()) != record.fadeDelay) {
        flags |= 0x100000;
    }
    return flags;
}

std::uint32_t CompareFixedObject(CQVSPlayer& player, CQVSObject& object, CQVSLastUpdateObject& record)
{
    std::uint32_t flags = 0;
    // None of the tests here depends on what the others found, so a door that opens without moving
    // raises 0x4 alone.
    if (object.animationParameter != record.animationSpeed || object.GetAnimation() != record.animation) {
        flags |= 0x4;
    }
    if (Squared3D(object.GetPosition(), record.position) >= kLeastMove) {
        flags |= 0x1;
    }
    if (Dot(object.GetOrientation(), record.orientation) < kLeastTurnDot) {
        flags |= 0x2;
    }
    if (IsSentPortraitChanged(object, record)) {
        flags |= 0x20;
    }
    // Equal coordinates in another area are another place, so both position and facing go out even
    // when neither number changed. An object that is in no area does not raise this.
    if (object.GetAreaId() != kInvalidObjectId && object.GetAreaId() != record.area) {
        flags |= 0x1 | 0x2;
    }
    // The first test avoids building a list for objects that have no effects and were sent with
    // none.
    if (!(object.GetVisualEffects().empty() && record.visualEffects.empty()) &&
        !SameVisualEffectLists(VisualEffectsOf(object), record.visualEffects)) {
        flags |= 0x8;
    }
    // Items and areas of effect have no trap record, so they do not raise 0x10. For doors and
    // placeables the one bit covers lock, plot flag and trap; a change in any of them sends the
    // whole group.
    if (const CQVSTrapRecord* const trap = TrapOf(object)) {
        if (LockedOf(object) != record.locked || object.plot != record.plotFlag || trap->trapFlag != record.trapFlag ||
            trap->trapFlagged != record.trapRevealed || trap->GetDetectedBy() != record.trapDetectors) {
            flags |= 0x10;
        }
    }
    (void)player;
    return flags;
}

} // namespace

// The return value is the set of update groups to send, and 0 means the record still matches. The
// record is read, not changed; StoreSentObjectState does that afterwards with the flags.
std::uint32_t CompareSentObject(CQVSPlayer& player, CQVSObject& object, CQVSLastUpdateObject& record,
                                bool isControlled)
{
    switch (object.GetObjectType()) {
    case kObjectTypeCreature:
        return CompareCreature(player, *object.AsServerCreature(), record, isControlled);
    case kObjectTypeItem:
    case kObjectTypePlaceable:
    case kObjectTypeDoor:
    case kObjectTypeAreaOfEffect:
        return CompareFixedObject(player, object, record);
    case kObjectTypeTrigger: {
        CQVSTrigger& trigger = *object.AsServerTrigger();
        // A trigger that is no trap has nothing that is compared, so once sent it raises no flags.
        if (trigger.isTrap == 0) {
            return 0;
        }
        // This must come before the comparison, so that a setter's change of faction shows in this
        // same update.
        RefreshTrapFaction(trigger);
        return trigger.trap.trapFlagged != record.trapRevealed || trigger.faction != record.trapFaction ? 0x10u
                                                                                                       : 0u;
    }
    default:
        return 0;
    }
}

std::uint32_t CompareCreatureAppearance(CQVSCreature& creature, const CQVSLastUpdateObject& record)
{
    // The bits below are a set of their own and not those of CompareSentObject: 0x2 is the body
    // here and the facing there. The two results must not be mixed.
    const CQVSAppearanceBlock live = AppearanceBlockOf(creature);
    const CQVSSentCreatureValues& values = record.GetCreatureValues();
    const CQVSAppearanceBlock& sent = values.appearanceBlock;
    std::uint32_t flags = 0;
    const auto set = [&flags](bool differs, std::uint32_t bit) {
        if (differs) {
            flags |= bit;
        }
    };
    set(live.appearanceType != sent.appearanceType, 0x1);
    set(live.body != sent.body, 0x2);
    set(live.gender != sent.gender, 0x4);
    // The shift gives 0x8, 0x10, 0x20 and 0x40. A fifth value would land on 0x80, which belongs to
    // the head.
    for (std::size_t n = 0; n < live.further.size(); ++n) {
        set(live.further[n] != sent.further[n], 0x8u << n);
    }
    set(live.head != sent.head, 0x80);
    set(live.headFlag != sent.headFlag, 0x4000);
    set(live.head2 != sent.head2, 0x8000);
    set(live.texture1 != sent.texture1, 0x800);
    set(live.texture2 != sent.texture2, 0x1000);
    set(live.items != sent.items, 0x200);
    set(creature.soundSetId != values.soundSet, 0x2000);
    // 0x400, the bit for the names, is not raised here, so a changed name alone sends nothing.
    return flags;
}

// ---- Storing ----------------------------------------------------------------------

void StoreSentObjectState(CQVSPlayer& player, CQVSObject& object, CQVSLastUpdateObject& record, std::uint32_t flags)
{
    // The flags must be the groups that were really sent. A group left out keeps its old values
    // and is found different again next time; one marked without being sent would be lost to the
    // client. Live values are read afresh, so the object must not change between the sending and
    // this call.
    record.objectType = object.GetObjectType();
    if ((flags & 0x1) != 0) {
        record.position = object.GetPosition();
        record.area = object.GetAreaId();
    }
    if ((flags & 0x2) != 0) {
        record.orientation = object.GetOrientation();
    }
    if ((flags & 0x4) != 0) {
        record.animation = object.GetAnimation();
        record.animationSpeed = object.animationParameter;
    }
    if ((flags & 0x20) != 0) {
        StoreSentPortrait(object, record);
    }
    if ((flags & 0x8) != 0) {
        record.visualEffects = VisualEffectsOf(object);
    }
    if ((flags & 0x10) != 0) {
        // The detectors are kept as a whole list, so a further creature that finds the trap raises
        // the bit again in CompareFixedObject.
        if (const CQVSTrapRecord* const trap = TrapOf(object)) {
            record.trapDetectors = trap->GetDetectedBy();
            record.trapFlag = trap->trapFlag;
            record.trapRevealed = trap->trapFlagged;
            record.locked = LockedOf(object);
            record.plotFlag = object.plot;
        } else if (const CQVSTrigger* const trigger = object.AsServerTrigger()) {
            record.trapRevealed = trigger->trap.trapFlagged;
            record.trapFaction = trigger->faction;
        }
    }
    // For placeables the fade values go with the position bit; creatures have a bit of their own
    // for them, 0x100000, at the end.
    if (object.GetObjectType() == kObjectTypePlaceable && (flags & 0x1) != 0) {
        record.noFade = object.GetDestroyFadeFlag();
        record.corpse = object.GetDeathFadeDefault();
        record.fadeDelay = static_cast<std::uint32_t>(object.GetFadeDelay());
    }
    CQVSCreature* const creature = object.AsServerCreature();
    if (creature == nullptr) {
        return;
    }
    CQVSSentCreatureValues& sent = record.CreatureValues();
    if ((flags & 0x2) != 0) {
        sent.attentionTarget = creature->GetAttentionTargetId();
        // The target is taken only during an attack animation, the same condition under which
        // CompareCreature looks at it.
        if (IsAttackAnimation(creature->GetAnimation())) {
            sent.attackTarget = creature->GetAttackTarget();
        }
    }
    if ((flags & 0x4) != 0) {
        sent.movementKind = 0;
        const std::span<const float> path = RemainingPathOf(*creature);
        // Without a path the last end point stays in the record, and a later path is compared with
        // that one.
        if (!path.empty()) {
            sent.lastPathPoint = LastPathPoint(path);
        }
    }
    if ((flags & 0x40) != 0) {
        sent.conditions = ConditionValuesOf(*creature, player);
    }
    if ((flags & 0x100) != 0) {
        // The speeds are replaced only when they are sent, so slow changes add up: from 1750, a
        // step to 1755 is not sent, but the next to 1761 is 11 away from the record and goes out.
        const std::array<float, 2> speeds = SpeedsOf(*creature);
        sent.walkSpeed = speeds[0];
        sent.runSpeed = speeds[1];
    }
    if ((flags & 0x800) != 0) {
        sent.healthBand = static_cast<std::uint8_t>(creature->GetHealthBand());
    }
    if ((flags & 0x400) != 0) {
        record.hitPoints = HitPointsOf(*creature);
    }
    if ((flags & 0x80000) != 0) {
        record.forcePoints = ForcePointsOf(*creature);
    }
    if ((flags & 0x4000) != 0) {
        sent.partyState = PartyStateOf(*creature);
    }
    if ((flags & 0x8000) != 0) {
        sent.perception = PerceptionOf(*creature, player);
    }
    // CompareCreature does not raise this bit and a creature's initial flags lack it, so the
    // caller has to add it.
    if ((flags & 0x20000) != 0) {
        sent.stateBits = StateBitsOf(*creature);
    }
    if ((flags & 0x1000) != 0) {
        sent.character = CharacterValuesOf(*creature);
    }
    if ((flags & 0x100000) != 0) {
        record.noFade = creature->GetDestroyFadeFlag();
        record.corpse = creature->GetDeathFadeDefault();
        record.fadeDelay = static_cast<std::uint32_t>(creature->GetFadeDelay());
    }
}

void StoreSentAppearance(CQVSObject& object, CQVSLastUpdateObject& record, std::uint32_t flags)
{
    CQVSCreature* const creature = object.AsServerCreature();
    if (creature == nullptr) {
        return;
    }
    CQVSSentCreatureValues& sent = record.CreatureValues();
    // The names go only with the first 'P', which the add that made the
    // record stored the looks for already.
    if ((flags & ~0x400u) != 0) {
        // Any bit other than 0x400 stores the whole block. The flags must therefore hold each
        // difference CompareCreatureAppearance found, since one left out would count as sent.
        sent.appearanceBlock = AppearanceBlockOf(*creature);
        sent.soundSet = creature->soundSetId;
    }
    if ((flags & 0x400) != 0) {
        sent.firstName = creature->GetStatistics().FirstName;
        sent.lastName = creature->GetStatistics().LastName;
    }
}

bool IsSentPortraitChanged(const CQVSObject& object, const CQVSLastUpdateObject& record)
{
    // Below kCustomPortrait the id alone names the portrait. From there on several portraits can
    // share an id, so the name decides as well.
    const std::uint16_t portrait = object.GetPortraitId();
    return portrait != record.portraitId ||
           (portrait >= kCustomPortrait && object.GetPortraitResName() != record.portrait);
}

void StoreSentPortrait(const CQVSObject& object, CQVSLastUpdateObject& record)
{
    record.portraitId = object.GetPortraitId();
    // An old custom name may stay in the record here. It does no harm, because the name is
    // compared only when the id is custom, and storing such an id refreshes it.
    if (record.portraitId < kCustomPortrait) {
        return;
    }
    // Most objects keep the name they were sent with: copying lower-cases
    // every byte again.
    const CResName name = object.GetPortraitResName();
    if (name != record.portrait) {
        record.portrait = name;
    }
}

} // namespace ObjectUpdate
