// Engine commands that find the objects scripts work on: the nth nearest
// creature that meets up to three criteria, the nth nearest object of given
// kinds or with a tag, the nearest trap, an object or waypoint by tag and
// where a transition leads. The nearest searches walk the area's x-sorted
// object list outward from the reference, so that a side stops as soon as
// nothing on it can be nearer than the nth object found.
#include <algorithm>
#include <optional>
#include <vector>

#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ObjectTypeMask.h"
#include "server/commands/ScriptArguments.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

using namespace ScriptVm;

namespace {

// These numbers are the keys under which RegisterFindingCommands enters the handlers. Several
// share one handler, which compares the command number it is given with these constants to choose
// its argument signature and its search.
constexpr std::int32_t kGetNearestCreature = 38;
constexpr std::int32_t kGetWaypointByTag = 197;
constexpr std::int32_t kGetTransitionTarget = 198;
constexpr std::int32_t kGetObjectByTag = 200;
constexpr std::int32_t kGetNearestCreatureToLocation = 226;
constexpr std::int32_t kGetNearestObject = 227;
constexpr std::int32_t kGetNearestObjectToLocation = 228;
constexpr std::int32_t kGetNearestObjectByTag = 229;
constexpr std::int32_t kGetNearestTrapToObject = 488;

// Creature criteria types.
constexpr std::int32_t kCriterionRace = 0;
// PassesCriteria range-checks a type against kCriterionRace and kCriterionPerception, so these two
// must stay the lowest and highest of the usable types.
constexpr std::int32_t kCriterionPlayerCharacter = 1;
constexpr std::int32_t kCriterionClass = 2;
constexpr std::int32_t kCriterionReputation = 3;
constexpr std::int32_t kCriterionNone = 4;
constexpr std::int32_t kCriterionHasSpellEffect = 5;
constexpr std::int32_t kCriterionLacksSpellEffect = 6;
constexpr std::int32_t kCriterionPerception = 7;
// Marks either half of a pair as unused: PassesCriteria skips a pair whose type or whose value is
// -1.
constexpr std::int32_t kCriterionUnused = -1;
// Tied to the signatures in ExecuteCommandGetNearestCreature, which have room for three type and
// value pairs around the target and the nth. A change here needs a change there.
constexpr std::int32_t kCriterionPairs = 3;
constexpr std::int32_t kMaxClassSlots = 3;

// Reputations of criterion 3: value 0 asks for above 89, 1 below 11.
constexpr std::int32_t kFriendlyAbove = 89;
// Both limits are exclusive: 90 is friendly, 10 is hostile, and 11 to 89 inclusive lie between and
// answer to value 2.
constexpr std::int32_t kHostileBelow = 11;

// The farthest a trap may be from the origin, squared.
constexpr float kTrapSearchLimit = 100000000.0f;

// A linked-to tag names a waypoint when the trigger's flags say 2.
constexpr std::uint8_t kLinkedToWaypoint = 2;

// The found list starts with room for this many.
constexpr std::size_t kFoundReserve = 16;

// Both halves default to unused, so a pair the script did not pass is skipped instead of being
// tested.
struct CriterionPair {
    std::int32_t type = kCriterionUnused;
    std::int32_t value = kCriterionUnused;
};

// What the candidate creature must be: the criteria pairs and the object
// they are measured against (none for the location forms).
struct CreatureCriteria {
    CriterionPair pairs[kCriterionPairs];
    // When null, the reputation and perception tests cannot be made and leave the candidate's
    // running result alone.
    CQVSObject* reference = nullptr;
};

// Tests what the perceiver has noted of the candidate, not the reverse. A missing entry counts as
// neither seen nor heard, so values 1, 4 and 6 hold for a creature the perceiver has no entry for.
// Seen but not heard, for example, satisfies 3, 4 and 7. A value outside 0 to 7 holds.
bool PerceptionMatches(const CQVSCreature& perceiver, ObjectId candidate, std::int32_t value)
{
    const CQVSPerceptionEntry* const entry = perceiver.FindPerceptionEntry(candidate);
    const bool seen = entry != nullptr && (entry->flags & CQVSPerceptionEntry::kSeen) != 0;
    const bool heard = entry != nullptr && (entry->flags & CQVSPerceptionEntry::kHeard) != 0;
    switch (value) {
    case 0:
        return seen && heard;
    case 1:
        return !seen && !heard;
    case 2:
        return heard && !seen;
    case 3:
        return seen && !heard;
    case 4:
        return !heard;
    case 5:
        return heard;
    case 6:
        return !seen;
    case 7:
        return seen;
    default:
        return true;
    }
}

// Uses the candidate's reputation toward the reference, not the other way round. Unlike in
// PerceptionMatches, an unknown value fails here.
bool ReputationMatches(const CQVSCreature& candidate, ObjectId reference, std::int32_t value)
{
    const std::int32_t reputation = candidate.GetReputationToward(reference);
    switch (value) {
    case 0:
        return reputation > kFriendlyAbove;
    case 1:
        return reputation < kHostileBelow;
    case 2:
        return reputation >= kHostileBelow && reputation <= kFriendlyAbove;
    default:
        return false;
    }
}

bool HasClass(const CQVSCreatureStatistics& statistics, std::int32_t value)
{
    // The cap keeps the loop within the three class slots even if the stored count is larger; a
    // count of zero or less gives no match.
    const std::int32_t slots = std::min<std::int32_t>(statistics.ClassCount, kMaxClassSlots);
    for (std::int32_t slot = 0; slot < slots; ++slot) {
        if (statistics.GetClassId(slot) == value) {
            return true;
        }
    }
    return false;
}

// Whether the criterion holds; nothing when it needs a reference object
// the search does not have, which leaves the running result as it is.
std::optional<bool> TestCriterion(const CQVSCreature& candidate, const CreatureCriteria& criteria,
                                  const CriterionPair& pair)
{
    const CQVSCreatureStatistics& statistics = candidate.GetStatistics();
    switch (pair.type) {
    case kCriterionRace: {
        // The number of racial types doubles as a wildcard. With a count of 7, value 7 accepts any
        // race, 8 accepts none even if a creature's race were 8, and any other value must equal
        // the creature's race. Without rules the count is 0, which moves the wildcard to 0 and the
        // refusing value to 1.
        const CQVRules* const rules = GetRules();
        const std::int32_t count = rules != nullptr ? rules->GetRacialTypeCount() : 0;
        return pair.value == count || (pair.value != count + 1 && pair.value == statistics.Race);
    }
    case kCriterionPlayerCharacter:
        // Compared as numbers, so the value must equal IsPC itself and not merely be nonzero too.
        return pair.value == statistics.IsPC;
    case kCriterionClass:
        return HasClass(statistics, pair.value);
    case kCriterionReputation:
        // Returning nothing differs from returning false: false rejects the candidate, while
        // nothing makes PassesCriteria go on to the next pair.
        if (criteria.reference == nullptr) {
            return std::nullopt;
        }
        return ReputationMatches(candidate, criteria.reference->GetId(), pair.value);
    case kCriterionHasSpellEffect:
        return candidate.HasEffectOfSpell(pair.value) != 0;
    case kCriterionLacksSpellEffect:
        return candidate.HasEffectOfSpell(pair.value) == 0;
    // Only perception arrives here, because PassesCriteria has already dealt with type 4 and the
    // types outside the range. A new type needs its own case, or it would be tested as perception.
    default: {
        // Perception belongs to creatures, so a reference of another kind, such as a door, skips
        // the test just as a missing one does.
        CQVSCreature* const perceiver = criteria.reference != nullptr ? criteria.reference->AsServerCreature() : nullptr;
        if (perceiver == nullptr) {
            return std::nullopt;
        }
        return PerceptionMatches(*perceiver, candidate.GetId(), pair.value);
    }
    }
}

// The pairs in order: an unused pair is passed over, a type outside the
// table fails, type 4 only keeps a result already won, any other test sets
// the result and stops the candidate when it fails. At least one criterion
// must hold and none may fail; the dead and downed never pass.
bool PassesCriteria(CQVSObject& object, const CreatureCriteria& criteria)
{
    CQVSCreature* const candidate = object.AsServerCreature();
    if (candidate == nullptr) {
        return false;
    }
    // Starts false so that a search without any usable criterion finds nothing, instead of
    // accepting every creature.
    bool running = false;
    for (const CriterionPair& pair : criteria.pairs) {
        if (pair.type == kCriterionUnused || pair.value == kCriterionUnused) {
            continue;
        }
        if (pair.type < kCriterionRace || pair.type > kCriterionPerception) {
            return false;
        }
        // Position matters: the pair (1, 1) followed by (4, 0) passes when the first holds, but
        // with (4, 0) in front the candidate is refused before the other pair is read.
        if (pair.type == kCriterionNone) {
            if (!running) {
                return false;
            }
            continue;
        }
        const std::optional<bool> test = TestCriterion(*candidate, criteria, pair);
        // The running result is untouched, so a location search whose sole criterion is reputation
        // stays false and finds nothing.
        if (!test.has_value()) {
            continue;
        }
        running = *test;
        if (!running) {
            return false;
        }
    }
    return running && candidate->IsDead() == 0 && CQVSCreature::IsDownedPartyMember(candidate) == 0;
}

// The outward walk over the area's list from a start position, collecting
// the passing objects in order of distance from the reference.
class NearestSearch {
public:
    // Needs an nth of at least 1, which FindNearest checks. With 8 objects and a start of 5 the
    // walk visits 6, 4, 3, 7, 2, 1 and 0, unless a side closes earlier. It ends once both sides
    // are closed, by the end of the list or by distance.
    template <typename Filter>
    static ObjectId Run(const CQVSArea& area, std::int32_t start, bool startIsCandidate, const Vector& reference,
                        std::int32_t nth, Filter passes)
    {
        NearestSearch search(area, reference, nth);
        // An object search leaves its start out here, so the reference does not find itself. The
        // returned side can be ignored: nothing has been found yet, so the start cannot close
        // anything.
        if (startIsCandidate) {
            search.Consider(start, passes);
        }
        // Read once for the whole walk, so a filter must not add objects to the area's list or
        // remove them from it.
        const auto count = static_cast<std::int32_t>(area.GetObjectIds().size());
        bool upOpen = true;
        bool downOpen = true;
        for (std::int32_t distance = 1; upOpen || downOpen; ++distance) {
            // Odd distances look up first, even ones down first.
            const bool upFirst = (distance & 1) != 0;
            // Taking turns at going first matters for ties, since of two equally distant objects
            // the one visited earlier ranks first.
            for (std::int32_t turn = 0; turn < 2; ++turn) {
                const bool up = (turn == 0) == upFirst;
                // A reference, so that closing it below ends that side for all later distances
                // while the other side goes on.
                bool& open = up ? upOpen : downOpen;
                if (!open) {
                    continue;
                }
                const std::int32_t index = up ? start + distance : start - distance;
                if (index < 0 || index >= count) {
                    open = false;
                    continue;
                }
                // The object that closes a side has been entered in the list too. That does no
                // harm, as its distance is at least its x distance and so it ranks behind the nth.
                if (search.Consider(index, passes) == Side::Closed) {
                    open = false;
                }
            }
        }
        return search.Result();
    }

private:
    enum class Side { Open, Closed };

    struct Found {
        ObjectId id;
        // Squared, like every distance compared in this search, which saves the square root and
        // keeps the order.
        float distance;
    };

    // The cast and the later m_nth - 1 rely on nth being at least 1; with 0 the index would wrap
    // round to a huge value.
    NearestSearch(const CQVSArea& area, const Vector& reference, std::int32_t nth)
        : m_area(area), m_reference(reference), m_nth(static_cast<std::size_t>(nth))
    {
        m_found.reserve(kFoundReserve);
    }

    template <typename Filter>
    Side Consider(std::int32_t index, Filter& passes)
    {
        const ObjectId id = m_area.GetObjectIds()[static_cast<std::size_t>(index)];
        // An id that turns up again in the area's list must not take a second place, or it would
        // push the true nth object back.
        const bool known =
            std::any_of(m_found.begin(), m_found.end(), [id](const Found& found) { return found.id == id; });
        CQVSObject* const object = known ? nullptr : FindServerObject(id);
        // Objects that are gone, already found or refused by the filter leave the side open. Only
        // a passing object can close it, so a search with fewer than nth matches walks the whole
        // list.
        if (object == nullptr || !passes(*object)) {
            return Side::Open;
        }
        const Vector& position = object->GetPosition();
        // Because the list is sorted by x, the x distance can only stay equal or grow along a
        // side. With an nth object at squared distance 25, an x distance of 6 gives 36 and closes
        // the side, while 5 gives 25 and leaves it open for a possible tie.
        const float dx = position.x - m_reference.x;
        const Side side =
            m_found.size() >= m_nth && dx * dx > m_found[m_nth - 1].distance ? Side::Closed : Side::Open;
        // Equal distances keep the walk's order.
        const float distance = DistanceSquared(position, m_reference);
        // Finds the first entry that is strictly farther, so the list stays sorted by ascending
        // distance and the nth object is always at m_nth - 1.
        const auto place = std::upper_bound(m_found.begin(), m_found.end(), distance,
                                            [](float value, const Found& found) { return value < found.distance; });
        m_found.insert(place, Found{id, distance});
        return side;
    }

    // Too few matches give the invalid id, not the farthest object that was found.
    ObjectId Result() const { return m_found.size() >= m_nth ? m_found[m_nth - 1].id : kInvalidObjectId; }

    const CQVSArea& m_area;
    Vector m_reference;
    std::size_t m_nth;
    std::vector<Found> m_found;
};

// Where a search from an object starts: the target is a server object (no
// area or module) standing in an area's list.
struct SearchStart {
    // The area and index may be used only after a start function has returned true; on failure the
    // area can be null or the index negative.
    CQVSArea* area = nullptr;
    std::int32_t index = 0;
    Vector reference{};
    bool startIsCandidate = false;
};

// Fails for an object that does not exist, has no area or is not in that area's list. The start is
// left as no candidate, which keeps the target out of its own results.
bool StartAtObject(ObjectId targetId, SearchStart& start)
{
    CQVSObject* const target = FindServerObject(targetId);
    start.area = target != nullptr ? target->LookUpArea() : nullptr;
    if (start.area == nullptr) {
        return false;
    }
    start.index = start.area->FindObjectIndex(targetId);
    start.reference = target->GetPosition();
    return start.index >= 0;
}

// A location holds no area: the player's creature's area is searched, from
// the first object at or beyond the location's x, which is a candidate
// itself since it is no reference object.
bool StartAtLocation(const Vector& position, SearchStart& start)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const player = server != nullptr ? server->FindServerObject(server->GetPlayerCreatureId()) : nullptr;
    start.area = player != nullptr ? player->LookUpArea() : nullptr;
    start.reference = position;
    start.startIsCandidate = true;
    // The area is tested first because the lookup is called on it. That lookup fills in the start
    // index, and a zero result from it makes the search fail.
    return start.area != nullptr && start.area->FindObjectIndexByX(start.index, position.x) != 0;
}

// Takes the start function's result, so that a failed start is turned away before the area pointer
// is followed. Failure yields the invalid id, which the commands push as an ordinary answer.
template <typename Filter>
ObjectId FindNearest(bool found, const SearchStart& start, std::int32_t nth, Filter passes)
{
    // An nth below 1 names no place in the found list.
    if (!found || nth < 1) {
        return kInvalidObjectId;
    }
    return NearestSearch::Run(*start.area, start.index, start.startIsCandidate, start.reference, nth, passes);
}

// A mask holding all the bits of kObjectTypeMaskAll accepts the object without looking at its
// type. Any other mask must contain the bit of the object's own type.
bool MaskMatches(const CQVSObject& object, std::int32_t mask)
{
    return (mask & kObjectTypeMaskAll) == kObjectTypeMaskAll ||
           (ObjectTypeMaskBit(object.GetObjectType()) & mask) != 0;
}

// A door resolves its own target and needs no module, while a trigger's tag has to be looked up in
// one. Any other object, or none, leads nowhere and gives the invalid id.
ObjectId TransitionTargetOf(CQVSObject* object, const CQVSModule* module)
{
    if (object == nullptr) {
        return kInvalidObjectId;
    }
    if (CQVSDoor* const door = object->AsServerDoor()) {
        const CQVSObject* const target = door->ResolveTransitionTarget();
        return target != nullptr ? target->GetId() : kInvalidObjectId;
    }
    const CQVSTrigger* const trigger = object->AsServerTrigger();
    if (trigger == nullptr || module == nullptr) {
        return kInvalidObjectId;
    }
    // The flags are compared as a whole, not as a bit: 2 looks for a waypoint, while 3 would look
    // among objects, as any other value does.
    return trigger->linkedToFlags == kLinkedToWaypoint ? module->FindWaypointByTag(trigger->linkedTo)
                                                       : module->GetObjectByTag(trigger->linkedTo, 0);
}

// The trap data is a member of three unrelated kinds of object, so each is tried in turn; anything
// else counts as undetected.
bool HasDetectedTrap(CQVSObject& object, ObjectId creature)
{
    if (const CQVSTrigger* const trigger = object.AsServerTrigger()) {
        return trigger->trap.HasDetected(creature);
    }
    if (const CQVSDoor* const door = object.AsServerDoor()) {
        return door->trap.HasDetected(creature);
    }
    const CQVSPlaceable* const placeable = object.AsServerPlaceable();
    return placeable != nullptr && placeable->trap.HasDetected(creature);
}

} // namespace

// A further command that shares a handler needs an entry here and a branch in that handler,
// because the number is all that tells the forms apart.
void CQVVirtualMachineCommands::RegisterFindingCommands()
{
    Register(kGetNearestCreature, &CQVVirtualMachineCommands::ExecuteCommandGetNearestCreature);
    Register(kGetNearestCreatureToLocation, &CQVVirtualMachineCommands::ExecuteCommandGetNearestCreature);
    Register(kGetNearestObject, &CQVVirtualMachineCommands::ExecuteCommandGetNearestObject);
    Register(kGetNearestObjectToLocation, &CQVVirtualMachineCommands::ExecuteCommandGetNearestObject);
    Register(kGetNearestObjectByTag, &CQVVirtualMachineCommands::ExecuteCommandGetNearestObject);
    Register(kGetWaypointByTag, &CQVVirtualMachineCommands::ExecuteCommandGetObjectByTag);
    Register(kGetObjectByTag, &CQVVirtualMachineCommands::ExecuteCommandGetObjectByTag);
    Register(kGetTransitionTarget, &CQVVirtualMachineCommands::ExecuteCommandGetTransitionTarget);
    Register(kGetNearestTrapToObject, &CQVVirtualMachineCommands::ExecuteCommandGetNearestTrapToObject);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetNearestCreature(std::int32_t command,
                                                                         std::int32_t argumentCount)
{
    const bool atLocation = command == kGetNearestCreatureToLocation;
    // The further pairs are taken as far as the script passed them.
    ScriptArguments arguments;
    // Both forms keep the same order, type, value, target, nth and then the optional pairs, and
    // differ only in whether the target is a location or an object. The first four arguments are
    // required.
    if (!PopScriptArguments(Machine(), atLocation ? "iiliiiii" : "iioiiiii", 4, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CreatureCriteria criteria;
    for (std::int32_t pair = 0; pair < kCriterionPairs; ++pair) {
        // The target and nth stand between the first pair and the others, at 2 and 3. The pairs
        // therefore begin at 0, 4 and 6.
        const std::size_t first = pair == 0 ? 0 : static_cast<std::size_t>(2 + 2 * pair);
        if (arguments[first].passed) {
            criteria.pairs[pair] = {arguments[first].integer, arguments[first + 1].integer};
        }
    }
    SearchStart start;
    const bool found = atLocation ? StartAtLocation(arguments[2].location.position, start)
                                  : StartAtObject(arguments[2].object, start);
    // The location form leaves the reference null, which turns its reputation and perception
    // criteria into skipped ones.
    if (!atLocation && found) {
        criteria.reference = FindServerObject(arguments[2].object);
    }
    const ObjectId result = FindNearest(found, start, arguments[3].integer,
                                        [&criteria](CQVSObject& object) { return PassesCriteria(object, criteria); });
    // Finding nothing is no error: the invalid id is pushed for the script to test, and the
    // command fails only if the push does.
    return Machine().PushObjectId(result) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetNearestObject(std::int32_t command,
                                                                       std::int32_t argumentCount)
{
    // The first argument is a type mask in two forms and a tag in the third; the target and nth
    // are at 1 and 2 in all of them, which lets the code below share their handling.
    const char* const signature = command == kGetNearestObject           ? "ioi"
                                  : command == kGetNearestObjectToLocation ? "ili"
                                                                           : "soi";
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), signature, 3, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    SearchStart start;
    const bool found = command == kGetNearestObjectToLocation
                           ? StartAtLocation(arguments[1].location.position, start)
                           : StartAtObject(arguments[1].object, start);
    ObjectId result = kInvalidObjectId;
    if (command == kGetNearestObjectByTag) {
        // Lowered once before the walk, then compared as it is with the tag of each object
        // visited.
        const CExoText tag = arguments[0].text.ToLower();
        result = FindNearest(found, start, arguments[2].integer,
                             [&tag](CQVSObject& object) { return object.tag == tag; });
    } else {
        const std::int32_t mask = arguments[0].integer;
        result = FindNearest(found, start, arguments[2].integer,
                             [mask](CQVSObject& object) { return MaskMatches(object, mask); });
    }
    return Machine().PushObjectId(result) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetObjectByTag(std::int32_t command,
                                                                     std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // Only this form takes a second argument, the number handed to GetObjectByTag. The waypoint
    // form must not read it, as its signature holds the tag alone.
    const bool byNumber = command == kGetObjectByTag;
    if (!PopScriptArguments(Machine(), byNumber ? "si" : "s", byNumber ? 2 : 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const CQVSModule* const module = GetServerModule();
    ObjectId result = kInvalidObjectId;
    // Without a module the script still gets a result, the invalid id, so the stack holds the
    // value it expects.
    if (module != nullptr) {
        const CExoText tag = arguments[0].text.ToLower();
        result = byNumber ? module->GetObjectByTag(tag, arguments[1].integer) : module->FindWaypointByTag(tag);
    }
    return Machine().PushObjectId(result) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetTransitionTarget(std::int32_t, std::int32_t)
{
    ObjectId transition = kInvalidObjectId;
    // The single object is popped directly, with no signature. An id that names no object is not
    // an error here, since TransitionTargetOf accepts null.
    if (!Machine().PopObjectId(transition)) {
        return kCommandArgumentFailed;
    }
    const ObjectId result = TransitionTargetOf(FindServerObject(transition), GetServerModule());
    return Machine().PushObjectId(result) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetNearestTrapToObject(std::int32_t,
                                                                             std::int32_t argumentCount)
{
    ScriptArguments arguments;
    if (!PopScriptArguments(Machine(), "oi", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const ObjectId originId = arguments[0].object;
    // Only exactly 1 limits the search to detected traps; any other number takes them all.
    const bool detectedOnly = arguments[1].integer == 1;
    CQVSObject* const origin = FindServerObject(originId);
    CQVSArea* const area = origin != nullptr ? origin->LookUpArea() : nullptr;
    ObjectId result = kInvalidObjectId;
    if (area != nullptr) {
        // Of equal distances the one listed first wins.
        float best = kTrapSearchLimit;
        // The area's trapped objects are a list of their own, scanned in full, so neither the x
        // order nor the outward walk plays a part here.
        for (const ObjectId id : area->GetTrappedObjects()) {
            CQVSObject* const trap = FindServerObject(id);
            // Detection is asked for the origin itself, so with detectedOnly the answer depends on
            // what that object has detected, not on who runs the script.
            if (trap == nullptr || (detectedOnly && !HasDetectedTrap(*trap, originId))) {
                continue;
            }
            const float distance = DistanceSquared(trap->GetPosition(), origin->GetPosition());
            // Strictly nearer, so the limit itself is excluded: a trap must be less than 10000
            // units away, whose square is the starting value. If none is, the result stays the
            // invalid id.
            if (distance < best) {
                best = distance;
                result = id;
            }
        }
    }
    return Machine().PushObjectId(result) ? 0 : kCommandResultFailed;
}
