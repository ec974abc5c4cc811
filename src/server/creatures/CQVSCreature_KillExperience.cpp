// The experience a kill earns the party: what the dead creature is worth to
// a character of the player's strength, the party's bonus, and the report
// to the players near the creature that earned it.
#include "server/creatures/CQVSCreature.h"

#include <cmath>
#include <limits>

#include "exobase/Vector.h"
#include "resources/C2DA.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSTrigger.h"

namespace {

// "NPC" rows: the share of the table's value a kill is worth, and the
// share each party member adds.
constexpr std::int32_t kKillShareRow = 9;
constexpr std::int32_t kMemberShareRow = 10;
constexpr std::uint8_t kKillFeedback = 4;
constexpr std::int32_t kFloatingExperience = 3;
// Challenge ratings from creature files pick an "XPTable" column: one
// past this reads the table's default rather than a converted overflow.
constexpr float kHighestChallengeRating = 1000.0f;

const C2DA* RuleTable(CQVRulesTableSet::Slot slot)
{
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    return tables != nullptr ? tables->GetTable(slot) : nullptr;
}

// The level row of an amount of experience: the highest level whose
// threshold it reaches, -1 below every threshold.
std::int32_t LevelRowOf(std::uint32_t experience)
{
    const CQVRules* const rules = GetRules();
    if (rules == nullptr) {
        return -1;
    }
    for (std::int32_t level = CQVRules::kExperienceLevels - 1; level >= 1; --level) {
        if (experience >= rules->GetExperienceForLevel(level)) {
            return level;
        }
    }
    return experience >= rules->GetExperienceForLevel(0) ? 0 : -1;
}

// A whole amount of experience within what the party's pool holds.
std::int32_t WholeAmount(double value)
{
    if (!(value > 0.0)) {
        return 0;
    }
    constexpr double kMost = std::numeric_limits<std::int32_t>::max();
    return value >= kMost ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(value);
}

} // namespace

float CQVSCreature::GetKillExperienceValue() const
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    if (core == nullptr || core->GetPlayers().empty()) {
        return 0.0f;
    }
    const CQVSCreature* const reference = server->FindCreature(core->GetPlayers().front()->GetControlledObject());
    if (reference == nullptr) {
        return 0.0f;
    }
    const std::int32_t row = LevelRowOf(reference->GetStatistics().Experience);
    const float rating = GetStatistics().ChallengeRating;
    const std::int32_t column =
        std::isfinite(rating) && rating > -1.0f && rating < kHighestChallengeRating ? static_cast<std::int32_t>(rating) + 1
                                                                                      : -1;
    float value = 0.0f;
    if (const C2DA* const table = RuleTable(CQVRulesTableSet::Slot::XPTable)) {
        table->GetFloatAt(row, column, value);
    }
    float percent = 0.0f;
    if (const C2DA* const npc = RuleTable(CQVRulesTableSet::Slot::NPC)) {
        npc->GetFloat(kKillShareRow, CExoText("PercentXP"), percent);
    }
    const float worth = value * (percent / 100.0f);
    return std::isfinite(worth) ? worth : 0.0f;
}

void CQVSCreature::AwardKillExperience()
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || IsPlayerCharacter() || server->GetPartyState().IsNPCPartyMember(GetId())) {
        return;
    }
    // A faction the faction table regards above hostile is no enemy: its
    // creatures earn nothing.
    const CQVSFactionRegistry* const factions = server->GetFactionRegistry();
    if (factions != nullptr && factions->GetReputation(GetStatistics().FactionID, 0) > kHostileReputation) {
        return;
    }
    double worth = GetKillExperienceValue();
    std::int32_t memberShare = 0;
    if (const C2DA* const npc = RuleTable(CQVRulesTableSet::Slot::NPC)) {
        npc->GetInt(kMemberShareRow, CExoText("PercentXP"), memberShare);
    }
    if (memberShare >= 1) {
        worth *= memberShare / 100.0 * server->GetPartyState().GetMemberCount() + 1.0;
    }
    const std::int32_t awarded = WholeAmount(std::ceil(worth));
    server->GetPartyState().AwardPartyExperience(awarded, 0);

    // The earner: the creature that dealt the blow, the placer of the mine
    // that did, else the player's own creature.
    CQVSCreature* earner = nullptr;
    if (CGameObject* const killer = server->FindGameObject(lastDamager)) {
        if (const CQVSTrigger* const trap = killer->AsServerTrigger();
            trap != nullptr && trap->creatorId != kInvalidObjectId) {
            earner = server->FindCreature(trap->creatorId);
        } else {
            earner = killer->AsServerCreature();
        }
    }
    if (earner == nullptr) {
        earner = server->FindCreature(server->GetPlayerCreatureId());
    }
    if (earner != nullptr) {
        CQVMessageData data;
        data.SetObjectId(0, GetId());
        data.SetObjectId(1, earner->GetId());
        data.SetInt(0, WholeAmount(worth));
        earner->SendKillExperienceFeedback(data);
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowFloatingFeedback(ServerToClientObjectId(GetId()), kFloatingExperience, awarded);
    }
}

void CQVSCreature::SendKillExperienceFeedback(const CQVMessageData& data) const
{
    SendReportNearby(kKillFeedback, data);
}
