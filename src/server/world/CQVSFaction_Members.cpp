// The faction's member queries that scripts ask: the member best or worst
// by level, damage or armour class, the faction's averages, its alignment
// and most frequent class, and the walk over its members.
#include <algorithm>
#include <cstddef>

#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"

namespace {

std::int32_t TotalLevel(const CQVSCreature& member)
{
    return member.GetStatistics().GetTotalLevel(0);
}

// Both calls pass 1, so temporary hit points stay out of the sum: 40 at most and 25 left rate as
// 15, whatever temporary points the member has.
std::int32_t HitPointsLost(const CQVSCreature& member)
{
    return member.GetHitPointsMax(1) - member.GetHitPointsLeft(1);
}

std::int32_t ArmorClass(const CQVSCreature& member)
{
    return member.GetStatistics().ComputeArmorClass(nullptr, 0);
}

// A clear line from the member, in its area, to the seen creature.
bool MemberSees(const CQVSCreature& member, const CQVSCreature& seen)
{
    // A member whose area cannot be found sees nothing, so PickMember passes it over when sight
    // counts.
    CQVSArea* const area = member.LookUpArea();
    return area != nullptr && area->TestLineOfSight(member.GetPosition(), seen.GetPosition(), nullptr, nullptr,
                                                    kInvalidObjectId, kInvalidObjectId, 0, 0) == 1;
}

// The class slots in use; a count read from a file may claim more than
// there are.
std::int32_t UsedClassSlots(const CQVSCreatureStatistics& statistics)
{
    return std::min<std::int32_t>(statistics.ClassCount, CQVSCreatureStatistics::kClassSlots);
}

// Counts slots rather than members: a class that fills two slots of one member adds 2.
std::int32_t CountClassSlots(const std::vector<CQVSCreature*>& members, std::uint8_t classId)
{
    std::int32_t count = 0;
    for (const CQVSCreature* const member : members) {
        const CQVSCreatureStatistics& statistics = member->GetStatistics();
        for (std::int32_t slot = 0; slot < UsedClassSlots(statistics); ++slot) {
            count += statistics.GetClassId(slot) == classId ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// Turns the stored ids into creatures on each call and keeps their order. Ids that no longer name
// a creature are left out, so the result can be shorter than m_members, and no pointer needs to
// outlive the caller.
std::vector<CQVSCreature*> CQVSFaction::CreatureMembers() const
{
    std::vector<CQVSCreature*> members;
    members.reserve(m_members.size());
    for (const ObjectId id : m_members) {
        if (CQVSCreature* const creature = FindServerCreature(id)) {
            members.push_back(creature);
        }
    }
    return members;
}

// One pass over the members that keeps the best value so far. The comparison is strict, so the
// first of equal members wins, and rating.start is itself a bound: a member that only equals it is
// not chosen.
ObjectId CQVSFaction::PickMember(const MemberRating& rating, ObjectId reference, std::int32_t mustSee) const
{
    // Without a valid reference mustSee is ignored and every member may compete. A valid reference
    // that is no creature ends the search with no member.
    const bool sightCounts = mustSee != 0 && reference != kInvalidObjectId;
    const CQVSCreature* const seen = sightCounts ? FindServerCreature(reference) : nullptr;
    if (sightCounts && seen == nullptr) {
        return kInvalidObjectId;
    }
    ObjectId chosen = kInvalidObjectId;
    std::int32_t best = rating.start;
    for (const CQVSCreature* const member : CreatureMembers()) {
        if (rating.skipFallen && (member->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(member) != 0)) {
            continue;
        }
        const std::int32_t value = rating.value(*member);
        const bool beats = rating.higherWins ? value > best : value < best;
        // The value is compared first, so the line of sight is tested only for a member that would
        // take the lead. A member that fails it leaves best alone: with levels 5, 12 and 8 and the
        // second one's view blocked, the third is chosen.
        if (beats && (seen == nullptr || MemberSees(*member, *seen))) {
            best = value;
            chosen = member->GetId();
        }
    }
    return chosen;
}

// The start value is exclusive, so only levels below 999 can be chosen.
ObjectId CQVSFaction::GetLowestLevelMember(ObjectId reference, std::int32_t mustSee) const
{
    return PickMember({999, false, false, TotalLevel}, reference, mustSee);
}

ObjectId CQVSFaction::GetHighestLevelMember(ObjectId reference, std::int32_t mustSee) const
{
    return PickMember({0, true, false, TotalLevel}, reference, mustSee);
}

// Starting at -1 lets an unhurt member, which rates 0, be chosen. When nobody is hurt the answer
// is the first member that is not fallen.
ObjectId CQVSFaction::GetMostDamagedMember(ObjectId reference, std::int32_t mustSee) const
{
    return PickMember({-1, true, true, HitPointsLost}, reference, mustSee);
}

ObjectId CQVSFaction::GetLeastDamagedMember(ObjectId reference, std::int32_t mustSee) const
{
    return PickMember({999, false, true, HitPointsLost}, reference, mustSee);
}

ObjectId CQVSFaction::GetWorstArmorClassMember(ObjectId reference, std::int32_t mustSee) const
{
    return PickMember({999, false, false, ArmorClass}, reference, mustSee);
}

// Only an armour class above 0 can beat the start value; if no member has one, the answer is the
// invalid id.
ObjectId CQVSFaction::GetBestArmorClassMember(ObjectId reference, std::int32_t mustSee) const
{
    return PickMember({0, true, false, ArmorClass}, reference, mustSee);
}

// The sum covers the members found as creatures, but the divisor is the number of stored ids, so
// an id without a creature counts as level 0: levels 10 and 5 with one such id give 15 / 3 = 5.
// The fraction is dropped.
std::int32_t CQVSFaction::GetAverageLevel() const
{
    if (m_members.empty()) {
        return 0;
    }
    std::int64_t total = 0;
    for (const CQVSCreature* const member : CreatureMembers()) {
        total += TotalLevel(*member);
    }
    return static_cast<std::int32_t>(total / static_cast<std::int64_t>(m_members.size()));
}

std::int32_t CQVSFaction::GetAverageExperience() const
{
    if (m_members.empty()) {
        return 0;
    }
    std::int64_t total = 0;
    for (const CQVSCreature* const member : CreatureMembers()) {
        total += member->GetStatistics().Experience;
    }
    return static_cast<std::int32_t>(total / static_cast<std::int64_t>(m_members.size()));
}

// Averages how the creature regards the members, not how they regard it. A missing creature and an
// empty faction both give 0, which a caller cannot tell from a true average of 0.
std::int32_t CQVSFaction::GetAverageReputation(ObjectId creatureId) const
{
    const CQVSCreature* const creature = FindServerCreature(creatureId);
    if (creature == nullptr || m_members.empty()) {
        return 0;
    }
    std::int64_t total = 0;
    for (const CQVSCreature* const member : CreatureMembers()) {
        total += creature->GetReputationToward(member->GetId());
    }
    return std::clamp(static_cast<std::int32_t>(total / static_cast<std::int64_t>(m_members.size())), 0, 100);
}

std::int32_t CQVSFaction::GetMostCommonAlignment() const
{
    const std::vector<CQVSCreature*> members = CreatureMembers();
    // The second test covers a faction whose ids name no creature at present.
    if (m_members.empty() || members.empty()) {
        return CQVSCreatureStatistics::kAlignmentNeutral;
    }
    std::int32_t total = 0;
    for (const CQVSCreature* const member : members) {
        total += member->GetStatistics().GetAlignmentGroup();
    }
    // With one member the total is that member's own group, so neutral can be returned here;
    // larger factions come out as good or evil.
    if (m_members.size() == 1) {
        return total;
    }
    // The groups are whole numbers, so an average of 2 or less lies nearer
    // to good than to evil.
    const std::int32_t average = total / static_cast<std::int32_t>(m_members.size());
    return average <= CQVSCreatureStatistics::kAlignmentGood ? CQVSCreatureStatistics::kAlignmentGood
                                                              : CQVSCreatureStatistics::kAlignmentEvil;
}

// Counts the class of each used slot over the whole faction again, so the work grows with the
// square of the slots. A tie goes to the class met first in member and slot order, and 0 is
// returned when no slot is in use.
std::int32_t CQVSFaction::GetMostFrequentClass() const
{
    const std::vector<CQVSCreature*> members = CreatureMembers();
    std::int32_t answer = 0;
    std::int32_t bestCount = 0;
    for (const CQVSCreature* const member : members) {
        const CQVSCreatureStatistics& statistics = member->GetStatistics();
        for (std::int32_t slot = 0; slot < UsedClassSlots(statistics); ++slot) {
            const std::uint8_t candidate = statistics.GetClassId(slot);
            const std::int32_t count = CountClassSlots(members, candidate);
            if (count > bestCount) {
                bestCount = count;
                answer = candidate;
            }
        }
    }
    return answer;
}

ObjectId CQVSFaction::GetNextMemberByPCFlag(std::int32_t start, std::int32_t playerCharacter)
{
    if (start < 0) {
        return kInvalidObjectId;
    }
    // The index runs over the stored ids, including those without a creature, so positions here do
    // not match those in CreatureMembers.
    for (std::size_t index = static_cast<std::size_t>(start); index < m_members.size(); ++index) {
        const CQVSCreature* const creature = FindServerCreature(m_members[index]);
        // The flag is compared with exactly 0 or 1; another value matches no member.
        if (creature != nullptr && (creature->IsPlayerCharacter() ? 1 : 0) == playerCharacter) {
            // The cursor stands one past the member returned, ready to be the next start. A search
            // that finds nobody leaves it where it was.
            memberCursor = static_cast<std::int32_t>(index + 1);
            return m_members[index];
        }
    }
    return kInvalidObjectId;
}
