// Experience for the party: the pool every companion catches up to, and
// plot awards from the "Plot" table.
#include "server/app/CQVSPartyState.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "resources/C2DA.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr std::int32_t kMaxAmount = std::numeric_limits<std::int32_t>::max();

// An amount computed in floating point, as a whole number within the
// range the pool holds.
std::int32_t SaturatedAmount(double value)
{
    // The test is negated so that NaN, which fails every comparison, gives 0 along with zero and
    // negative values.
    if (!(value > 0.0)) {
        return 0;
    }
    // The bound is checked before the cast, because converting a double outside the int32 range is
    // undefined behaviour.
    return value >= static_cast<double>(kMaxAmount) ? kMaxAmount : static_cast<std::int32_t>(value);
}

void AwardPlotXP(CQVSPartyState& party, const C2DA& plot, std::int32_t row, float percent)
{
    std::int32_t xp = 0;
    plot.GetInt(row, CExoText("XP"), xp);
    // Rounds up, so part of a point counts as a whole one: 150 XP at 33 percent is 49.5 and awards
    // 50.
    const std::int32_t amount = SaturatedAmount(std::ceil(static_cast<double>(xp) * percent / 100.0));
    if (amount <= 0) {
        return;
    }
    party.AwardPartyExperience(amount, 1);
    if (CServerClientLink* const client = GetServerClientLink()) {
        client->AddStatusSummaryEvent(CQVSPartyState::kStatusExperience, amount);
    }
}

} // namespace

// MakeNPCAvailable multiplies the pool by this to find what a recruit is measured against. A
// missing table, an unreadable cell or a 0 counts as the full share. At 50 percent of a pool of
// 10000 the target is 5000, so a level 4 creature (6000 XP) joins with a joiningXP of 1000.
double CQVSPartyState::GetExperienceFraction(std::int32_t row)
{
    const C2DA* const npc = GetRulesTable(CQVRulesTableSet::NPC);
    std::int32_t percent = 0;
    if (npc == nullptr || !npc->GetInt(row, CExoText("PercentXP"), percent) || percent == 0) {
        return 1.0;
    }
    return percent / 100.0;
}

void CQVSPartyState::AwardPartyExperience(std::int32_t amount, std::int32_t notify)
{
    if (amount < 1) {
        return;
    }
    // Summed in 64 bits so that it cannot overflow before the cap: 2147483000 plus 1000 is stored
    // as 2147483647. The cap applies to the pool alone; the creatures below are given the whole
    // amount.
    const std::int64_t pool = static_cast<std::int64_t>(m_xpPool) + amount;
    m_xpPool = pool > kMaxAmount ? kMaxAmount : static_cast<std::int32_t>(pool);

    CServerExoApp* const server = GetServerExoApp();
    CServerClientLink* const client = GetServerClientLink();
    for (std::int32_t index = 0; server != nullptr && index < m_memberCount; ++index) {
        // m_members holds slots, and m_npcCreatures turns a slot into a creature id. A member with
        // no creature is passed over, though the pool has already grown.
        CQVSCreature* const member = server->FindCreature(m_npcCreatures[m_members[index]]);
        if (member == nullptr) {
            continue;
        }
        member->GiveExperience(amount);
        // Asked after GiveExperience, so the experience just given can count towards the level.
        if (client != nullptr && client->IsAutoLevelUpOn() && member->GetStatistics().CanLevelUp()) {
            member->GetStatistics().AutoLevelUp(1);
        }
    }
    CServerAppCore* const core = GetServerAppCore();
    if (core == nullptr || core->GetPlayers().empty()) {
        return;
    }
    CQVSCreature* const controlled = server->FindCreature(core->GetPlayers().front()->GetControlledObject());
    if (controlled != nullptr) {
        controlled->GiveExperience(amount);
    }
    if (controlled != nullptr && notify != 0) {
        auto data = std::make_unique<CQVMessageData>();
        data->SetInt(0, amount);
        controlled->NotifyFeedback(kFeedbackExperience, std::move(data));
    }
}

void CQVSPartyState::AwardPlotXPByLabel(const CExoText& label, float percent)
{
    CQVRules* const rules = GetRules();
    const C2DA* const plot = rules != nullptr ? rules->GetPlotTable() : nullptr;
    if (plot == nullptr) {
        return;
    }
    const std::int32_t row = plot->FindRow(label);
    // A negative row means the label was not found, and nothing is awarded.
    if (row >= 0) {
        AwardPlotXP(*this, *plot, row, percent);
    }
}

void CQVSPartyState::AwardPlotXPByRow(std::int32_t row, float percent)
{
    CQVRules* const rules = GetRules();
    if (const C2DA* const plot = rules != nullptr ? rules->GetPlotTable() : nullptr) {
        AwardPlotXP(*this, *plot, row, percent);
    }
}
