/*
 * Creates and removes a creature and keeps in step what other parts of the server hold about it.
 * The constructor enrolls it with the AI master and gives it its starting scripts, timers and
 * perception state; the destructor takes it out of its area, faction, AI master and tag list. A
 * change of id is carried into the path search and the perception list. Player control decides the
 * AI level and whether follow information exists, which is saved and loaded through the creature.
 */
#include "server/creatures/CQVSCreature.h"

#include <algorithm>

#include "platform/WinRuntime.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSActionNode.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSPathSearch.h"

namespace {

constexpr std::int32_t kStanceAnimation = 10001;
constexpr std::int32_t kAiLevelControlled = 4;
constexpr std::int32_t kAiLevelReleased = 2;

} // namespace

CQVSCreature::CQVSCreature(ObjectId id, std::int32_t highIds)
    : CQVSObject(kObjectTypeCreature, id, highIds),
      m_statistics(std::make_unique<CQVSCreatureStatistics>(this)),
      m_pathSearch(std::make_unique<CQVSPathSearch>()),
      m_combatRound(std::make_unique<CQVSCombatRound>(this))
{
    // The path search holds its own copy of the id, which AssignId has to renew.
    m_pathSearch->ownerId = GetId();
    localVariables.SetOwner(this);
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr) {
        server->GetAIMaster()->EnrollObject(this, 0);
    }
    ambientAnimState = 0;
    ChangeAnimation(kStanceAnimation);
    // The pointers lead to the creature's own script fields, so this writes all of them.
    for (CExoText* script : GetScripts()) {
        *script = "default";
    }
    // A roll of 1234 leaves 34 and gives 3034; the range is 3000 to 4199, and 300 to 699 for the
    // next interval. Creatures made together can thus tick at different times.
    heartbeatInterval = 3000 + Zel::rand() % 1200;
    partyPerceptionInterval = 300 + Zel::rand() % 400;
    m_inventory = std::make_unique<CQVInventory>();
    if (server != nullptr) {
        WorldStamp now;
        server->GetMainClock()->CurrentDayAndTime(now.day, now.time);
        SetLastActionTime(now.day, now.time);
    }
    // The creature is listed in its own perception under its id, which is why AssignId must swap
    // this entry.
    AddPerceptionEntry(GetId(), 1, 1, 0, 0);
    // The second roll is drawn first.
    perceptionRolls[1] = static_cast<std::uint8_t>(Zel::rand() % 10 + 1);
    perceptionRolls[0] = static_cast<std::uint8_t>(Zel::rand() % 10 + 1);
    perceptionRolls[2] = static_cast<std::uint8_t>(Zel::rand() % 10 + 1);
    perceptionRolls[3] = static_cast<std::uint8_t>(Zel::rand() % 10 + 1);
    perceptionCounter = Zel::rand() % 100;
    heartbeatCounter = Zel::rand() % 100;
    SetFadeDelay(kFadeDelayMs);
    // Detection starts switched on unless its activity is locked.
    if ((activityLocks & kActivityDetect) == 0) {
        activityFlags |= kActivityDetect;
        SetDetectMode(1);
    }
}

CQVSCreature::~CQVSCreature()
{
    // Done in the destructor's body, while the inventory, statistics and other members still
    // exist.
    if (GetAreaId() != kInvalidObjectId) {
        RemoveFromArea(0);
    }
    // Out of its faction's member list, whether or not the id still names
    // it; a player character gets no faction of its own on the way out.
    if (m_statistics != nullptr) {
        if (CQVSFaction* const faction = LookUpFaction()) {
            faction->ForgetMember(GetId());
        }
    }
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr) {
        server->GetAIMaster()->WithdrawObject(this);
        if (CQVSModule* const module = server->GetModule()) {
            module->RemoveTaggedObject(tag, GetId());
        }
    }
    // Player characters keep their faction number, and a negative one is left as it is.
    if (m_statistics != nullptr && m_statistics->FactionID >= 0 && !IsPlayerCharacter()) {
        m_statistics->FactionID = -1;
    }
}

std::array<CExoText*, CQVSCreature::kScriptCount> CQVSCreature::GetScripts()
{
    // The list must fill all kScriptCount places: a missing one would be a null pointer, which the
    // constructor writes through. The pointers are valid only while the creature lives.
    return {&scriptHeartbeat, &scriptOnNotice,  &scriptSpellAt,  &scriptAttacked, &scriptDamaged,
            &scriptDisturbed, &scriptEndRound,  &scriptDialogue, &scriptSpawn,    &scriptRested,
            &scriptDeath,     &scriptUserDefine, &scriptOnBlocked, &scriptEndDialogue};
}

void CQVSCreature::AssignId(ObjectId id)
{
    // Read first, because the base class call below replaces the id.
    const ObjectId previous = GetId();
    AddPerceptionEntry(id, 1, 1, 0, 0);
    CQVSObject::AssignId(id);
    m_pathSearch->ownerId = id;
    // With an unchanged id, removing the old entries would delete the creature's own entry just
    // added.
    if (previous != id) {
        RemovePerceptionEntries(previous);
    }
}

void CQVSCreature::SetUpdateTimestamps(std::uint32_t day, std::uint32_t time)
{
    lastHeartbeatStamp = {day, time};
    lastPerceptionStamp = {day, time};
    SetLastActionTime(day, time);
}

std::int32_t CQVSCreature::GetFactionId() const
{
    return m_statistics->FactionID;
}

void CQVSCreature::SetMovementRateFactor(float factor)
{
    movementRateFactor = std::clamp(factor, kMinMovementRateFactor, kMaxMovementRateFactor);
}

float CQVSCreature::GetMovementRateFactor() const
{
    // Readers clamp again: the member is also set directly by loaders.
    return std::clamp(movementRateFactor, kMinMovementRateFactor, kMaxMovementRateFactor);
}

void CQVSCreature::SaveFollowInfo(CResGFF& file, const CResGFFStruct& parent) const
{
    // Without follow information nothing is written to the file.
    if (m_followInfo) {
        m_followInfo->Save(file, parent);
    }
}

void CQVSCreature::LoadFollowInfo(const CResGFF& file, const CResGFFStruct& followStruct)
{
    // Existing information is reused and loaded over, whether or not a player controls the
    // creature.
    if (!m_followInfo) {
        m_followInfo = std::make_unique<CQVSFollowInfo>();
    }
    m_followInfo->Load(file, followStruct);
}

void CQVSCreature::SetPlayerControlled(std::int32_t controlled, std::int32_t update)
{
    playerControlled = controlled;
    // With update 0 only the flag changes; follow information and AI level stay as they were.
    if (update == 0) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (controlled != 0) {
        // Granting control twice keeps the information already there, while releasing it discards
        // the information, so the next grant starts afresh.
        if (!m_followInfo) {
            m_followInfo = std::make_unique<CQVSFollowInfo>();
        }
    } else {
        m_followInfo.reset();
    }
    if (server != nullptr) {
        // The level is 4 under control and 2 after release.
        server->GetAIMaster()->ChangeObjectLevel(this, controlled != 0 ? kAiLevelControlled : kAiLevelReleased);
    }
}

