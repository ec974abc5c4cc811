// The creature's perception: the list of the objects it sees and hears,
// the passes that fill it, and the sight and hearing tests that decide each
// entry (range, walls, stealth against awareness, vision and concealment).
#include "server/creatures/CQVSCreature.h"

#include <algorithm>
#include <cmath>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"

namespace {

// The rolls: two stealth rolls, then two awareness rolls.
constexpr std::size_t kFirstStealthRoll = 0;
// The sight test reads the first roll of each pair and the hearing test the second, so a target
// that beats one sense on a lucky roll can still fail against the other.
constexpr std::size_t kSecondStealthRoll = 1;
constexpr std::size_t kFirstAwarenessRoll = 2;
constexpr std::size_t kSecondAwarenessRoll = 3;
// The rolls stand for 20 seconds between renewals, so repeated passes over the same pair compare
// the same dice instead of giving the perceiver a fresh chance each pass.
constexpr std::uint32_t kRerollMs = 20000;

constexpr std::uint8_t kSkillStealth = 2;
constexpr std::uint8_t kSkillAwareness = 3;
constexpr std::int32_t kSearchAnimation = 10000;

// PerceiveObject and TestHearing measure from this height, TestSight from the lower one. Both ends
// of a line are raised alike, so the height moves the line against walls but leaves the distance
// unchanged.
constexpr float kHearingEyeHeight = 1.5f;
constexpr float kSightEyeHeight = 1.0f;
// "Ranges" row of the ranges in combat.
constexpr std::int32_t kCombatRangesRow = 18;
constexpr float kDefaultRangedReach = 30.0f;
constexpr float kMeleeHearingGap = 0.5f;
// Two lines blocked by one object: sound passes that object's thickness.
constexpr float kObjectThickness = 0.4f;
constexpr std::int32_t kWallPenaltyPerMetre = -5;
constexpr std::int32_t kWalkmeshAreaPenalty = -2;
constexpr std::uint32_t kWalkmeshTestFlags = 0x3;
// The cosine of about 135 degrees: a target whose direction lies at least that far from the way
// the creature faces counts as behind it.
constexpr float kBehindCosine = -0.707f;
constexpr std::int32_t kSpottedCountdownMs = 6000;

constexpr std::uint16_t kScriptEventPerception = 1;
// The AI trace's step flag of a perception pass.
constexpr std::int32_t kAiStepPerception = 2;
constexpr std::uint8_t kVisionSeeAll = 0x4;
constexpr std::uint8_t kVisionTrueSeeing = 0x2;
constexpr std::uint8_t kVisionImpaired = 0x8;
constexpr std::uint8_t kVisionBlind = 0x10;

Vector Raised(const Vector& position, float height)
{
    return Vector{position.x, position.y, position.z + height};
}

// The millisecond part of now less the stamp on the main clock.
std::uint32_t MsSinceStamp(const CQVSCreature::WorldStamp& stamp, CQVSCreature::WorldStamp& now)
{
    // The current time is also written to now, which the caller stores as its next stamp. Without
    // a clock, or when the clock refuses the difference, the answer is 0, which
    // RerollPerceptionWhenDue takes as not yet due.
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server != nullptr ? server->GetMainClock() : nullptr;
    if (clock == nullptr) {
        return 0;
    }
    clock->CurrentDayAndTime(now.day, now.time);
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    if (clock->DiffDayTimes(now.day, now.time, stamp.day, stamp.time, days, ms) == CQVWorldClock::kRefused) {
        return 0;
    }
    return ms;
}

bool IsLocalPlayerCreature(const CQVSCreature& creature)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && server->GetPlayerCreatureId() == creature.GetId();
}

bool IsPartyMember(ObjectId id, const std::vector<ObjectId>& party)
{
    return std::find(party.begin(), party.end(), id) != party.end();
}

bool SearchesActively(const CQVSCreature& creature)
{
    // Either detect mode or the search animation alone is enough. The answer decides both whether
    // the awareness rank counts in full and whether the awareness dice have 20 sides or 10.
    return creature.detectMode == 1 || creature.detectMode == 2 || creature.GetAnimation() == kSearchAnimation;
}

// The awareness term: the rank, halved toward zero unless the creature
// searches.
std::int32_t AwarenessTerm(const CQVSCreature& perceiver, CQVSCreature& target)
{
    const std::int32_t rank = perceiver.GetStatistics().GetSkillRank(kSkillAwareness, &target, 0);
    // A rank of 7 counts as 7 while searching and as 3 otherwise. Integer division drops the
    // fraction, so a rank of 1 counts for nothing without a search.
    return SearchesActively(perceiver) ? rank : rank / 2;
}

std::int32_t ActiveAnimationTerm(const CQVSObject& object, std::int32_t value)
{
    // The caller supplies the sign: both tests pass -5 for the target's animation and 5 for the
    // perceiver's own, so the two cancel when both are active.
    return CQVSObject::IsActiveAnimation(object.GetAnimation()) != 0 ? value : 0;
}

// Added to the perceiver's hearing score, so a negative term makes the target harder to hear: size
// 1 costs the listener 8, size 5 gives it 8, and size 3 or an unlisted value changes nothing.
std::int32_t SizeTerm(std::int32_t size)
{
    switch (size) {
    case 1: return -8;
    case 2: return -4;
    case 4: return 4;
    case 5: return 8;
    default: return 0;
    }
}

// Posts a perception event of the kind to the perceiver's AI, from the
// target.
void PostPerceptionEvent(const CQVSCreature& perceiver, const CQVSCreature& target, std::int32_t kind)
{
    // Only the event is held back. The callers still change the list's entries, so what happens
    // during a quiet pass is recorded but not announced later.
    if (perceiver.perceptionEventsQuiet != 0) {
        return;
    }
    auto* const event = new CScriptEventData();
    event->eventType = kScriptEventPerception;
    event->SetInt(0, kind);
    event->SetObjectId(0, target.GetId());
    PostScriptEvent(target.GetId(), perceiver.GetId(), event);
}

} // namespace

// The pointer leads into the vector itself, so adding or removing an entry can invalidate it.
// PerceiveObject therefore drops its pointer after a removal and does not use an old one after an
// add.
CQVSPerceptionEntry* CQVSCreature::FindPerceptionEntry(ObjectId id)
{
    const auto found = std::find_if(m_perception.begin(), m_perception.end(),
                                    [id](const CQVSPerceptionEntry& entry) { return entry.objectId == id; });
    return found != m_perception.end() ? &*found : nullptr;
}

const CQVSPerceptionEntry* CQVSCreature::FindPerceptionEntry(ObjectId id) const
{
    // The cast only borrows the search of the other overload, which changes nothing, and the
    // result is const again on return.
    return const_cast<CQVSCreature*>(this)->FindPerceptionEntry(id);
}

void CQVSCreature::AddPerceptionEntry(ObjectId id, std::int32_t seen, std::int32_t heard, std::int32_t value,
                                      std::int32_t state)
{
    // An id has at most one entry. A second add changes nothing, not even the flags, so new
    // findings about a known creature must be written to its entry directly.
    if (FindPerceptionEntry(id) != nullptr) {
        return;
    }
    CQVSPerceptionEntry& entry = m_perception.emplace_back();
    entry.objectId = id;
    // Packs seen into bit 0, heard into bit 1, value into bits 2 and 3 and state into bit 4. Heard
    // and hidden but not seen gives 2 + 16 = 18. Only the low bit of seen, heard and state is
    // kept, so a nonzero even number would be stored as clear.
    entry.flags = static_cast<std::uint8_t>((seen & 1) | ((heard & 1) << 1) | ((value & 3) << 2) |
                                            ((state & 1) << 4));
}

void CQVSCreature::RemovePerceptionEntries(ObjectId id)
{
    std::erase_if(m_perception, [id](const CQVSPerceptionEntry& entry) { return entry.objectId == id; });
}

// An entry the creature holds for itself survives; the passes also step over that entry.
void CQVSCreature::ClearPerceptionList()
{
    const ObjectId self = GetId();
    std::erase_if(m_perception, [self](const CQVSPerceptionEntry& entry) { return entry.objectId != self; });
}

void CQVSCreature::CopyPerceptionList(CQVSCreature* source)
{
    // The entries change hands, so that each has one owner.
    if (source == this) {
        // Without this return the clear below would empty the very list that is to be taken over.
        return;
    }
    m_perception.clear();
    // A null source leaves this creature with an empty list. Otherwise the source ends up empty
    // and has to perceive its surroundings anew.
    if (source != nullptr) {
        m_perception = std::move(source->m_perception);
        source->m_perception.clear();
    }
}

// One perception pass in the given mode. The party mode tests the party members alone; the others
// first test the known creatures again and then look for new ones. Each test goes through
// PerceiveObject, which changes the list and posts the events. The quiet flag is cleared when the
// pass completes, so it has to be set again for another quiet pass.
void CQVSCreature::UpdatePerceptionList(std::int32_t mode)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSArea* const area = LookUpArea();
    if (server == nullptr || area == nullptr) {
        perceptionEventsQuiet = 0;
        return;
    }
    server->GetAIMaster()->MarkAiStep(kAiStepPerception);
    // A dead creature stops perceiving and keeps its list as it stands, but a player character
    // goes on even when dead.
    if (!IsPlayerCharacter() && IsDead() != 0) {
        return;
    }
    // The wider of the two ranges selects the candidates, so none is missed that only one sense
    // could reach. TestSight and TestHearing then apply their own range.
    const float range = std::max(GetPerceptionRangePrimary(), GetPerceptionRangeSecondary());
    const float rangeSquared = range * range;
    const Vector position = GetPosition();
    const auto inRange = [&position, rangeSquared](const CQVSCreature& other) {
        return DistanceSquared(position, other.GetPosition()) <= rangeSquared;
    };

    if (mode == kPerceiveParty) {
        const CServerClientLink* const link = GetServerClientLink();
        // Only a creature not under player control does this. A member already in the list is
        // tested even beyond the range, since otherwise its entry could never be updated or
        // dropped once it had moved away.
        if (playerControlled == 0 && link != nullptr) {
            for (const ObjectId id : link->GetPartyMemberIds()) {
                CQVSCreature* const member = id != GetId() ? server->FindCreature(id) : nullptr;
                if (member != nullptr && (FindPerceptionEntry(id) != nullptr || inRange(*member))) {
                    PerceiveObject(*member);
                }
            }
        }
        perceptionEventsQuiet = 0;
        return;
    }

    // The mode for others leaves out creatures under player control, both among the known entries
    // and among the new ones. Known entries left out keep their old flags.
    const auto wanted = [mode](const CQVSCreature& other) {
        return mode != kPerceiveOthers || other.playerControlled == 0;
    };
    // Those already perceived, from the last entry back: the gone are
    // forgotten, the others tested again. A test drops at most the entries
    // of the creature it tests, so the walk goes on below them.
    std::size_t next = m_perception.size();
    while (next > 0) {
        const std::size_t index = next - 1;
        const ObjectId id = m_perception[index].objectId;
        if (id != GetId()) {
            CQVSCreature* const other = server->FindCreature(id);
            if (other == nullptr) {
                RemovePerceptionEntries(id);
            } else if (wanted(*other)) {
                // The index goes along as a hint and spares PerceiveObject a search of the list
                // for each entry.
                PerceiveObject(*other, index);
            }
        }
        // The minimum matters when a removal shortens the list below the current index, as with
        // duplicates of one id: four entries of the same id removed at index 3 leave size 0, and
        // the walk ends there instead of reading past the end.
        next = std::min(index, m_perception.size());
    }

    // Those not yet perceived, in the band of the x-sorted list within the
    // range either side: a binary search finds its start and the walk stops
    // at the first creature beyond it. The list's types pass the other
    // objects without a look-up; the list is sorted, so no creature beyond
    // that first one lies within the band.
    // The ids already perceived, sorted, answer whether a creature of the
    // band is known without a walk of the list for each.
    std::vector<ObjectId> known;
    // Collected after the first walk, so a creature just dropped there counts as unknown again.
    // Entries added during the band walk need not be in it, since the walk only moves forward.
    known.reserve(m_perception.size());
    for (const CQVSPerceptionEntry& entry : m_perception) {
        known.push_back(entry.objectId);
    }
    std::sort(known.begin(), known.end());
    std::int32_t first = 0;
    // With x at 40 and a range of 20 the walk covers creatures from x 20 to x 60. The band bounds
    // x alone, so the full distance is still checked for each creature.
    if (area->FindObjectIndexByX(first, position.x - range) != 0) {
        const std::vector<ObjectId>& objects = area->GetObjectIds();
        const std::vector<std::uint8_t>& types = area->GetObjectTypes();
        for (std::size_t index = static_cast<std::size_t>(first); index < objects.size(); ++index) {
            // The two lists run in parallel. Where the type list is shorter, the object falls
            // through to the look-up, which sorts out what is not a creature.
            if (index < types.size() && types[index] != kObjectTypeCreature) {
                continue;
            }
            const ObjectId id = objects[index];
            CQVSCreature* const other = server->FindCreature(id);
            if (other == nullptr) {
                continue;
            }
            if (other->GetPosition().x > position.x + range) {
                break;
            }
            // The cheap checks come first; the tests of lines and skills in PerceiveObject run
            // only for creatures that pass them all.
            if (id != GetId() && !std::binary_search(known.begin(), known.end(), id) && inRange(*other) &&
                wanted(*other)) {
                PerceiveObject(*other);
            }
        }
    }
    perceptionEventsQuiet = 0;
}

float CQVSCreature::GetPerceptionRangePrimary() const
{
    // The creature's own range goes into the table read as the starting value and stands when the
    // table is not found. The local player's creature keeps its own range in combat too.
    float range = perceptionRanges[0];
    if (inCombat != 0 && !IsLocalPlayerCreature(*this)) {
        if (const C2DA* const table = GetRulesTable(CQVRulesTableSet::Ranges)) {
            table->GetFloat(kCombatRangesRow, CExoText("PrimaryRange"), range);
        }
    }
    return range;
}

float CQVSCreature::GetPerceptionRangeSecondary() const
{
    float range = perceptionRanges[1];
    if (inCombat != 0 && !IsLocalPlayerCreature(*this)) {
        if (const C2DA* const table = GetRulesTable(CQVRulesTableSet::Ranges)) {
            table->GetFloat(kCombatRangesRow, CExoText("SecondaryRange"), range);
        }
    }
    return range;
}

void CQVSCreature::RerollPerceptionWhenDue()
{
    WorldStamp now;
    if (MsSinceStamp(perceptionRollStamp, now) < kRerollMs) {
        return;
    }
    // Outside stealth mode 1 the stealth rolls keep their old values; the tests subtract them only
    // in that mode. Stealth rolls run from 11 to 20, awareness rolls from 1 to 10, or to 20 while
    // searching.
    if (stealthMode == 1) {
        perceptionRolls[kFirstStealthRoll] = static_cast<std::uint8_t>(Zel::rand() % 10 + 11);
        perceptionRolls[kSecondStealthRoll] = static_cast<std::uint8_t>(Zel::rand() % 10 + 11);
    }
    const std::int32_t sides = SearchesActively(*this) ? 20 : 10;
    perceptionRolls[kFirstAwarenessRoll] = static_cast<std::uint8_t>(Zel::rand() % sides + 1);
    perceptionRolls[kSecondAwarenessRoll] = static_cast<std::uint8_t>(Zel::rand() % sides + 1);
    // Stored only when new rolls were made. Moving the stamp on an early call would push the next
    // renewal back with every test.
    perceptionRollStamp = now;
}

// Tests one target and brings its entry up to date. It settles range and concealment, runs
// TestHearing and TestSight as the old entry requires, and then handles losses before gains, so
// that an event is posted for a change and not for a state that merely continues. The target's own
// rolls are read as they stand and not renewed here.
void CQVSCreature::PerceiveObject(CQVSCreature& target, std::size_t entryHint)
{
    RerollPerceptionWhenDue();
    CQVSArea* const area = LookUpArea();
    if (area == nullptr || &target == this) {
        return;
    }
    const bool sameArea = target.GetAreaId() == GetAreaId();
    const Vector eye = Raised(GetPosition(), kHearingEyeHeight);
    const Vector targetEye = Raised(target.GetPosition(), kHearingEyeHeight);

    bool inRange = false;
    if (sameArea) {
        // The local player's creature needs no distance or clear line here: being in the same area
        // is enough. A first sighting still has to pass the range check in TestSight.
        if (IsLocalPlayerCreature(*this)) {
            inRange = true;
        } else {
            const float reach = std::max(GetPerceptionRangePrimary(), GetPerceptionRangeSecondary());
            Vector hit;
            ObjectId blocker = kInvalidObjectId;
            inRange = Distance(eye, targetEye) < reach &&
                      area->TestLineOfSight(eye, targetEye, &hit, &blocker, GetId(), target.GetId(), 1, 0) == 1;
        }
    }

    std::int32_t hidden = 0;
    // A perceiver that cannot see treats the target as hidden, whatever the target does. With no
    // player in the area concealment is not worked out, and hidden stays 0.
    if (IsSightImpaired() != 0) {
        hidden = 1;
    } else if (area->GetPlayerCount() > 0) {
        hidden = target.IsConcealedFrom(*this);
    }

    // The hint is used only if it is within the list and still names this target; a missing or
    // outdated one falls back to the search.
    CQVSPerceptionEntry* entry = entryHint < m_perception.size() && m_perception[entryHint].objectId == target.GetId()
                                     ? &m_perception[entryHint]
                                     : FindPerceptionEntry(target.GetId());
    std::int32_t seen = 0;
    std::int32_t heard = 0;
    bool newPerception = false;
    bool update = false;
    if (entry != nullptr) {
        const bool wasSeen = (entry->flags & CQVSPerceptionEntry::kSeen) != 0;
        const bool wasHeard = (entry->flags & CQVSPerceptionEntry::kHeard) != 0;
        const bool wasHidden = (entry->flags & CQVSPerceptionEntry::kHidden) != 0;
        if ((hidden != 0) != wasHidden) {
            entry->flags = static_cast<std::uint8_t>(hidden != 0 ? entry->flags | CQVSPerceptionEntry::kHidden
                                                                 : entry->flags & ~CQVSPerceptionEntry::kHidden);
            // Done only on the change to hidden, so actions queued against the target later are
            // not dropped again on each pass.
            if (hidden != 0) {
                DropActionsAgainst(&target);
            }
        }
        // Out of range or behind a wall, sight is lost at once while hearing is tested again. The
        // entry is rewritten if the target is no longer heard or had been seen until now.
        if (!inRange) {
            heard = sameArea ? TestHearing(target, hidden) : 0;
            seen = 0;
            update = heard == 0 || wasSeen;
            newPerception = heard != 0;
        } else if (!wasSeen) {
            // In range but not seen so far: both senses are tested and update stays 0 here, so
            // this case by itself only adds to what the entry holds.
            heard = sameArea ? TestHearing(target, hidden) : 0;
            seen = sameArea ? TestSight(target, hidden) : 0;
            newPerception = (seen != 0 && !wasSeen) || (heard != 0 && !wasHeard);
        } else {
            // A target seen before and still in range stays seen without a new test. Entering
            // stealth in plain view is therefore not enough to vanish; it takes leaving the range
            // or line, or concealment.
            seen = 1;
            heard = wasHeard ? 1 : 0;
            newPerception = false;
        }
        // Hidden from it now, a seen target vanishes.
        if (hidden != 0 && wasSeen) {
            update = true;
            seen = 0;
        }
        // Silence ends hearing even for a target that stays in view and was not tested again
        // above.
        if (wasHeard && target.silenced != 0) {
            heard = 0;
            update = true;
        }
        if (hidden != 0 && (wasSeen || wasHeard)) {
            update = true;
        }
    } else {
        heard = sameArea ? TestHearing(target, hidden) : 0;
        seen = inRange ? TestSight(target, hidden) : 0;
        newPerception = seen != 0 || heard != 0;
    }

    // The player's party always sees and hears its own.
    const CServerClientLink* const link = GetServerClientLink();
    const std::vector<ObjectId> party = link != nullptr ? link->GetPartyMemberIds() : std::vector<ObjectId>{};
    const bool partyPair = IsPartyMember(GetId(), party) && IsPartyMember(target.GetId(), party);
    // Comes after the tests and overrides them. Since the branch below is skipped, no loss is
    // recorded or announced between two members of the party.
    if (partyPair) {
        hidden = 0;
        seen = 1;
        heard = 1;
    } else if (update && entry != nullptr) {
        const bool wasSeen = (entry->flags & CQVSPerceptionEntry::kSeen) != 0;
        const bool wasHeard = (entry->flags & CQVSPerceptionEntry::kHeard) != 0;
        // The old flags are compared before they are overwritten below; the other way round, no
        // loss could be noticed.
        if (wasHeard && heard == 0) {
            PostPerceptionEvent(*this, target, kPerceptionKindInaudible);
        }
        if (wasSeen && seen == 0) {
            PostPerceptionEvent(*this, target, kPerceptionKindVanished);
        }
        entry->flags = static_cast<std::uint8_t>(
            (entry->flags & ~(CQVSPerceptionEntry::kSeen | CQVSPerceptionEntry::kHeard)) |
            (seen != 0 ? CQVSPerceptionEntry::kSeen : 0) | (heard != 0 ? CQVSPerceptionEntry::kHeard : 0));
        // A hidden target keeps its entry though it is neither seen nor heard, so that the change
        // back to visible can be told later.
        if (seen == 0 && heard == 0 && hidden == 0) {
            RemovePerceptionEntries(target.GetId());
            entry = nullptr;
        }
        // If the pass brought only losses, all is done. Otherwise the code below adds what is new,
        // working on the flags just written.
        if (!newPerception) {
            return;
        }
    }

    bool newlySeen = false;
    if (entry == nullptr) {
        // Nothing to keep of a creature neither seen, heard nor hidden.
        if (seen == 0 && heard == 0 && hidden == 0) {
            return;
        }
        // The entry must exist before the events go out, and the flags are stored together, so
        // seen is already set when the heard event is posted.
        AddPerceptionEntry(target.GetId(), seen, heard, 0, hidden);
        if (heard != 0) {
            PostPerceptionEvent(*this, target, kPerceptionKindHeard);
        }
        if (seen == 0) {
            return;
        }
        PostPerceptionEvent(*this, target, kPerceptionKindSeen);
        newlySeen = true;
    } else {
        if (seen != 0 && (entry->flags & CQVSPerceptionEntry::kSeen) == 0) {
            entry->flags |= CQVSPerceptionEntry::kSeen;
            PostPerceptionEvent(*this, target, kPerceptionKindSeen);
            newlySeen = true;
        }
        if (heard != 0 && (entry->flags & CQVSPerceptionEntry::kHeard) == 0) {
            entry->flags |= CQVSPerceptionEntry::kHeard;
            PostPerceptionEvent(*this, target, kPerceptionKindHeard);
        }
        // Hearing alone does not start the countdown below, nor does a target that was already in
        // sight.
        if (!newlySeen) {
            return;
        }
    }

    CServerExoApp* const server = GetServerExoApp();
    if (target.IsPlayerCharacter() || (server != nullptr && server->GetPartyState().IsLeaderNPC(target.GetId()))) {
        // Set to the full six seconds at each new sighting of a player character or of the party's
        // leader, even if an earlier countdown is still running.
        spottedPlayerCountdown = kSpottedCountdownMs;
    }
}

// Returns 1 or 0 and leaves the list alone. Silence, the weapon's reach for an unseen target and
// the secondary range can each rule hearing out; after that a target that does not sneak is heard,
// and a sneaking one is decided by a score.
std::int32_t CQVSCreature::TestHearing(CQVSCreature& target, std::int32_t hidden)
{
    CQVSArea* const area = LookUpArea();
    if (target.silenced != 0 || area == nullptr) {
        return 0;
    }
    const Vector eye = Raised(GetPosition(), kHearingEyeHeight);
    const Vector targetEye = Raised(target.GetPosition(), kHearingEyeHeight);
    const float distanceSquared = DistanceSquared(eye, targetEye);

    if (hidden != 0 || IsSightImpaired() != 0) {
        // Unable to see it, the creature hears only what is in its weapon's
        // reach.
        const CQVSItem* const weapon = GetInventory().GetEquippedItem(CQVInventory::kSlotRightHand);
        const CQVBaseItemEntry* const row = weapon != nullptr ? weapon->GetBaseItemRow() : nullptr;
        float limit = 0.0f;
        // A ranged weapon gives its own maximum range, or 30 if its row holds 0. Anything else,
        // bare hands included, gives the reach to the target plus a gap of 0.5.
        if (row != nullptr && row->RangedWeapon != 0) {
            limit = row->MaxAttackRange != 0.0f ? row->MaxAttackRange : kDefaultRangedReach;
        } else {
            limit = GetReachTo(target.GetId(), 0) + kMeleeHearingGap;
        }
        if (distanceSquared > limit * limit) {
            return 0;
        }
        const CQVSPerceptionEntry* const entry = FindPerceptionEntry(target.GetId());
        // An entry in this state leaves the target unheard even within reach. The check applies
        // only to a target that cannot be seen.
        if (entry != nullptr && entry->GetSanctuaryState() == CQVSPerceptionEntry::kSanctuaryLost) {
            return 0;
        }
    }
    const float secondary = GetPerceptionRangeSecondary();
    if (distanceSquared > secondary * secondary) {
        return 0;
    }

    // Sound passes walls, losing by their thickness: the line is tested
    // both ways and the two hit points are the wall's two faces.
    Vector forwardHit;
    Vector backHit;
    ObjectId forwardBlocker = kInvalidObjectId;
    ObjectId backBlocker = kInvalidObjectId;
    const bool forwardClear = area->TestLineOfSight(eye, targetEye, &forwardHit, &forwardBlocker, kInvalidObjectId,
                                                    kInvalidObjectId, 0, 0) == 1;
    const bool backClear = area->TestLineOfSight(targetEye, eye, &backHit, &backBlocker, kInvalidObjectId,
                                                 kInvalidObjectId, 0, 0) == 1;
    // A clear line has no hit point, so its values are reset. With both lines clear the two points
    // are equal, the thickness is 0 and no penalty follows.
    if (forwardClear) {
        forwardHit = Vector{};
        forwardBlocker = kInvalidObjectId;
    }
    if (backClear) {
        backHit = Vector{};
        backBlocker = kInvalidObjectId;
    }
    float thickness = 0.0f;
    if (!forwardClear && !backClear && forwardBlocker == backBlocker && forwardBlocker != kInvalidObjectId) {
        thickness = kObjectThickness;
    } else {
        // With different blockers on the two lines, the positions of the objects found replace the
        // hit points, and the distance between them stands for the thickness.
        if (forwardBlocker != backBlocker) {
            CServerExoApp* const server = GetServerExoApp();
            for (auto [blocker, hit] : {std::pair{forwardBlocker, &forwardHit}, std::pair{backBlocker, &backHit}}) {
                const CQVSObject* const object = server != nullptr && blocker != kInvalidObjectId
                                                     ? server->FindServerObject(blocker)
                                                     : nullptr;
                if (object != nullptr) {
                    *hit = object->GetPosition();
                }
            }
        }
        thickness = Distance(forwardHit, backHit);
    }
    std::int32_t score = 0;
    // Only whole metres count: a thickness of 2.6 is cut to 2 and costs 10, and less than one
    // metre costs nothing. The cap keeps the conversion to an integer within its range. In a
    // flagged area the cost is a flat 2, whatever the thickness.
    if (thickness > 0.0f) {
        // Areas flagged for it would ask the walkmesh whether the two can
        // reach each other at all; that test passes here.
        score = (area->GetProperties().flags & kWalkmeshTestFlags) != 0
                    ? kWalkmeshAreaPenalty
                    : kWallPenaltyPerMetre * static_cast<std::int32_t>(std::min(thickness, 1.0e6f));
    }

    const std::int32_t stealthRank = target.GetStatistics().GetSkillRank(kSkillStealth, this, 0);
    // Without stealth rank or stealth mode the target is heard, and the wall penalty worked out
    // above has no effect. The score matters only for a sneaking target.
    if (stealthRank == 0 || target.stealthMode == 0) {
        return 1;
    }
    if (target.stealthMode == 1) {
        score -= stealthRank + target.perceptionRolls[kSecondStealthRoll];
    }
    // For example, an unsearching rank of 6 gives 3 and a roll of 9 makes 12; against a stealth
    // rank of 2 with a roll of 11 that leaves -1, and a distance of 9 takes off 3 more. At -4 the
    // target goes unheard.
    score += AwarenessTerm(*this, target);
    score += perceptionRolls[kSecondAwarenessRoll];
    score += area->GetListenModifier();
    score += GetStatistics().GetHearingModifierVersus(&target);
    score -= IsRunningNow() ? 5 : 0;
    score -= inCombat != 0 ? 10 : 0;
    score += ActiveAnimationTerm(target, -5) + ActiveAnimationTerm(*this, 5);
    // Ranges from a table may pass any distance, even an endless one: the
    // distance's part is held as the wall's is.
    score -= static_cast<std::int32_t>(std::fmin(std::sqrt(distanceSquared) / 3.0f, 1.0e6f));
    score += SizeTerm(target.creatureSize);
    // A tie goes to the one who sneaks: a score of exactly 0 is not heard.
    return score > 0 ? 1 : 0;
}

// Tests distance, vision and stealth but not walls. PerceiveObject has to establish the clear line
// first, which it does through inRange.
std::int32_t CQVSCreature::TestSight(CQVSCreature& target, std::int32_t hidden)
{
    // True seeing lifts the impaired flag but not blindness, and it does not help against a target
    // already judged hidden.
    if ((visionFlags & kVisionBlind) != 0 || hidden != 0 ||
        ((visionFlags & kVisionImpaired) != 0 && (visionFlags & kVisionTrueSeeing) == 0)) {
        return 0;
    }
    const Vector eye = Raised(GetPosition(), kSightEyeHeight);
    const Vector targetEye = Raised(target.GetPosition(), kSightEyeHeight);
    const float distance = Distance(eye, targetEye);
    if (distance > GetPerceptionRangePrimary()) {
        return 0;
    }
    // Skips the stealth contest only; blindness, concealment and the primary range have already
    // been applied.
    if ((visionFlags & kVisionSeeAll) != 0) {
        return 1;
    }
    const std::int32_t stealthRank = target.GetStatistics().GetSkillRank(kSkillStealth, this, 0);
    if (stealthRank == 0 || target.stealthMode == 0) {
        return 1;
    }
    const std::int32_t awareness = AwarenessTerm(*this, target);
    std::int32_t score = awareness + perceptionRolls[kFirstAwarenessRoll];
    if (target.stealthMode == 1) {
        score -= stealthRank + target.perceptionRolls[kFirstStealthRoll];
    }
    const std::int32_t running = IsRunningNow() ? -5 : 0;
    std::int32_t facing = 0;
    CQVSPlayer* const ownPlayer = FindPlayerControlling(GetId());
    CQVSPlayer* const targetPlayer = FindPlayerControlling(target.GetId());
    // The penalty for a target behind applies only when a player controls the target and none
    // controls the perceiver. The distance check keeps a zero vector from being normalized when
    // both stand on the same spot.
    if (ownPlayer == nullptr && targetPlayer != nullptr && distance > 0.0f) {
        const Vector toward = (target.GetPosition() - GetPosition()).Normalized();
        if (DotProduct(GetOrientation(), toward) <= kBehindCosine) {
            facing = -5;
        }
    }
    const std::int32_t combat = inCombat != 0 ? -10 : 0;
    const std::int32_t targetAnimation = ActiveAnimationTerm(target, -5);
    const std::int32_t ownAnimation = ActiveAnimationTerm(*this, 5);
    const float thirds = distance / 3.0f;
    // The first 6 units are free, then each further full 3 cost a point: at 12 the term is 4 - 2 =
    // 2, so -2; at 10 it is 1.33, cut to -1.
    const std::int32_t distanceTerm = thirds > 2.0f ? -static_cast<std::int32_t>(std::fmin(thirds - 2.0f, 1.0e6f)) : 0;
    score += running + facing + combat + targetAnimation + ownAnimation + distanceTerm;
    // The report below is sent only for a sneaking target that was spotted; a failed test leaves
    // without a message, so the player learns nothing of it from here.
    if (score < 1) {
        return 0;
    }

    // The roll is shown to the player involved: the perceiver's, else the
    // target's faction.
    CQVMessageData report;
    report.SetObjectId(0, GetId());
    report.SetObjectId(1, target.GetId());
    // The position in this array becomes the integer's index in the message, so adding or moving a
    // value shifts what the receiver reads. The target's animation term is sent with its sign
    // turned, as 5 rather than -5.
    const std::int32_t values[] = {1,
                                   perceptionRolls[kFirstAwarenessRoll],
                                   target.perceptionRolls[kFirstStealthRoll],
                                   awareness,
                                   stealthRank,
                                   ownAnimation,
                                   -targetAnimation,
                                   distanceTerm,
                                   facing,
                                   running,
                                   combat};
    for (std::int32_t index = 0; index < static_cast<std::int32_t>(std::size(values)); ++index) {
        report.SetInt(index, values[index]);
    }
    (ownPlayer != nullptr ? *this : target).SendStealthReport(report);
    return 1;
}

// Removes queued attacks, spells and item or talent uses aimed at the object; other actions stay.
// A null object removes all actions of these three kinds, whatever their target.
void CQVSCreature::DropActionsAgainst(const CQVSObject* object)
{
    const ObjectId id = object != nullptr ? object->GetId() : kInvalidObjectId;
    RemoveQueuedActionsIf([object, id](const CQVSQueuedAction& action) {
        // Each kind of action keeps its target's id in a different object slot, so the slot must
        // match the order in which the action's parameters are stored.
        std::uint32_t index = 0;
        switch (action.type) {
        case kActionAttackObject: index = 0; break;
        case kActionCastSpell: index = 5; break;
        case kActionUseItemOrTalent: index = 3; break;
        default: return false;
        }
        if (object == nullptr) {
            return true;
        }
        ObjectId target = kInvalidObjectId;
        // An action whose slot yields no id is kept, as it cannot be shown to aim at the object.
        return action.GetObjectId(index, target) && target == id;
    });
}

void CQVSCreature::ClearTargetingBy(CQVSCreature& viewer) const
{
    const ObjectId id = GetId();
    // Both answers are taken before the viewer is changed, so the calls below cannot affect the
    // decision to clear the attacker.
    const bool targeted = std::find(viewer.combatTargetIds.begin(), viewer.combatTargetIds.end(), id) !=
                          viewer.combatTargetIds.end();
    const bool lastAttacker = viewer.GetLastAttacker() == id;
    if (!targeted && !lastAttacker) {
        return;
    }
    // Reached if the viewer either targets this creature or was last attacked by it. The whole
    // combat state is reset, not just the part that concerns this creature.
    viewer.SetCombatState(0, 1);
    if (lastAttacker) {
        viewer.RecordLastAttacker(kInvalidObjectId, 1);
    }
    viewer.DropActionsAgainst(this);
}

void CQVSCreature::ClearTargetingInArea() const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSArea* const area = LookUpArea();
    if (server == nullptr || area == nullptr) {
        return;
    }
    // A copy is walked, so a change to the area's list during the calls cannot upset the loop.
    const std::vector<ObjectId> objects = area->GetObjectIds();
    for (const ObjectId id : objects) {
        if (CQVSCreature* const creature = id != GetId() ? server->FindCreature(id) : nullptr) {
            ClearTargetingBy(*creature);
        }
    }
}

bool CQVSCreature::IsRunningNow() const
{
    // For a player character the client's answer comes first. If there is no link or the client
    // has none, the server's own run request decides, as it does for all other creatures.
    if (IsPlayerCharacter()) {
        std::int32_t running = 0;
        const CServerClientLink* const link = GetServerClientLink();
        if (link != nullptr && link->GetClientCreatureRunning(ServerToClientObjectId(GetId()), running)) {
            return running != 0;
        }
    }
    return runRequested != 0;
}

std::uint8_t CQVSCreature::GetEffectiveDetectMode() const
{
    // The search animation raises mode 0 to 2 but leaves mode 1 as it is; without the animation
    // the stored mode is returned unchanged.
    return GetAnimation() == kSearchAnimation && detectMode != 1 ? 2 : detectMode;
}

void CQVSCreature::ExpireRecentContacts() {}
