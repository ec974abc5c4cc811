// The powers of the action menu: for every power group of the kind asked
// for, the best known power, marked usable or with why it is not.
#include "client/CQVCCreatureStats.h"

#include <algorithm>

#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSArea.h"

namespace {

// The action id of a power: its id with bit 29 set.
constexpr std::uint32_t kPowerActionBit = 0x20000000;
// Why a power cannot be used.
constexpr std::uint32_t kReasonCost = 2;
// The reasons exclude one another; an entry carries one of them, or 0 when the power is usable.
constexpr std::uint32_t kReasonForbiddenItem = 4;
constexpr std::uint32_t kReasonMissingItem = 6;
constexpr std::uint32_t kReasonRange = 8;
// Room reserved up front, not a limit; the list can grow past it.
constexpr std::size_t kCandidatesStart = 16;

// A power the menu lists for its group.
struct Candidate {
    // Points into the spell table and is not owned; candidates live no longer than the call that
    // gathers them.
    const CQVSpellEntry* power;
    std::int32_t priority;
    std::int32_t group;
    std::int32_t powerId;
};

// An area that restricts what the party does lists no powers.
bool IsAreaRestricted()
{
    // With no server, module or area to ask, nothing counts as restricted.
    const CServerExoApp* const server = GetServerExoApp();
    const CQVSModule* const module = server != nullptr ? server->GetCurrentModule() : nullptr;
    const CQVSArea* const area = module != nullptr ? module->GetCurrentArea() : nullptr;
    return area != nullptr && area->GetRestrictMode() != 0;
}

} // namespace

float CQVCCreatureStats::GetRangeForLetter(char letter)
{
    const CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetRangeForLetter(letter) : 0.0f;
}

// Each class slot is handled by itself, so two classes with powers in the same group can each add
// an entry for it.
void CQVCCreatureStats::AppendPowerActions(std::vector<CQVCActionMenuEntry>& entries, std::int32_t kind,
                                           std::int32_t currentPoints, std::uint32_t exclusionMask,
                                           std::uint32_t itemMask, float squaredDistance) const
{
    for (std::uint8_t slot = 0; slot < std::min<std::uint8_t>(ClassCount, kClassSlotCount); ++slot) {
        AppendSlotPowerActions(slot, entries, kind, currentPoints, GoodEvil, exclusionMask, itemMask, squaredDistance);
    }
}

void CQVCCreatureStats::AppendSlotPowerActions(std::uint8_t slot, std::vector<CQVCActionMenuEntry>& entries,
                                               std::int32_t kind, std::int32_t currentPoints, std::int16_t alignment,
                                               std::uint32_t exclusionMask, std::uint32_t itemMask,
                                               float squaredDistance) const
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    if (slot >= kClassSlotCount || spells == nullptr || IsAreaRestricted() || Classes[slot].KnownSpells[0].empty()) {
        return;
    }
    // The best power of each group, kept in group order.
    std::vector<Candidate> candidates;
    candidates.reserve(kCandidatesStart);
    for (const std::int32_t powerId : Classes[slot].KnownSpells[0]) {
        const CQVSpellEntry* const power = spells->GetEntry(powerId);
        if (power == nullptr || (power->Exclusion & exclusionMask) != 0) {
            continue;
        }
        for (std::uint32_t index = 0; index < power->GetTalentCodeCount(); ++index) {
            // A talent code packs three values in decimal: 1234 is kind 1, group 23, priority 4. A
            // power with several codes can stand for more than one group.
            const std::int32_t code = power->GetTalentCode(index);
            if (code / 1000 != kind) {
                continue;
            }
            const Candidate candidate{power, code % 10, (code % 1000) / 10, powerId};
            // Finds the first held group not below the new one, which is either the group itself
            // or the place to insert. With 2 and 5 held, group 3 goes in before 5, so the list
            // stays sorted without a separate pass.
            const auto place = std::find_if(candidates.begin(), candidates.end(),
                                            [&](const Candidate& held) { return held.group >= candidate.group; });
            if (place != candidates.end() && place->group == candidate.group) {
                // On equal priority the power met first in the known list stays.
                if (candidate.priority > place->priority) {
                    *place = candidate;
                }
            } else {
                candidates.insert(place, candidate);
            }
        }
    }
    for (const Candidate& candidate : candidates) {
        const CQVSpellEntry& power = *candidate.power;
        CQVCActionMenuEntry entry;
        entry.text = power.GetNameText();
        // Power 7 becomes action 0x20000007.
        entry.actionId = static_cast<std::uint32_t>(candidate.powerId) | kPowerActionBit;
        entry.icon = power.IconResRef;
        std::uint32_t reason = 0;
        // The alignment is raised to at least 0 before the cast, since a negative value would turn
        // into a huge unsigned one.
        if (power.GetForcePointCost(static_cast<std::uint32_t>(std::max<std::int16_t>(alignment, 0)), true) >
            currentPoints) {
            reason = kReasonCost;
        }
        // Out of range only when the target lies beyond the power's reach.
        const float range = GetRangeForLetter(power.Range.Length() == 1 ? power.Range.GetChars()[0] : '\0');
        // Squares are compared, so no root is needed: a range of 10 reaches a squared distance of
        // 81 but not 121. This replaces a cost reason set above.
        if (range * range < squaredDistance) {
            reason = kReasonRange;
        }
        // A forbidden item overrides cost and range, while a missing item is reported when nothing
        // else stands in the way. The complement of itemMask leaves the required bits the creature
        // lacks, so every required bit must be present.
        if ((power.ForbidItemMask & itemMask) != 0) {
            reason = kReasonForbiddenItem;
        } else if (reason == 0 && (power.RequireItemMask & ~itemMask) != 0) {
            reason = kReasonMissingItem;
        }
        // The usable flag is set exactly when there is no reason, so the two cannot contradict
        // each other.
        entry.flags = (reason << CQVCActionMenuEntry::kReasonShift) | (reason == 0 ? CQVCActionMenuEntry::kUsable : 0);
        entries.push_back(std::move(entry));
    }
}
