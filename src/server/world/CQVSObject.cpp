/*
 * Gives a server object its identity, place and hit points. Construction files the object in the
 * server's object table, where a clash can move the earlier holder or give the newcomer another
 * id, so callers should read the id back afterwards. Destruction withdraws it from the AI master
 * and the table before its effects and client link go. Changes of position, facing and animation
 * set bits in the change flags, and the fade setters also write into the records already sent to
 * players. Lookups of the server, area or client copy can fail, and the methods here then do
 * nothing or return a neutral value.
 */
#include "server/world/CQVSObject.h"

#include <algorithm>
#include <cstdio>

#include "exobase/CExoClock.h"
#include "exobase/CExoSystem.h"
#include "exobase/Prefetch.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"
#include "game/CGameObjectTable.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSListenExpression.h"

namespace {

// Animations in which the object does nothing on its own: dead, asleep,
// knocked down, held in a pose.
constexpr std::int32_t kPassiveAnimations[] = {10002, 10003, 10004, 10078, 10079, 10084,
                                               10085, 10086, 10087, 10093, 10094, 10133};
// Each of these is also in kPassiveAnimations, so a fixed pose never counts as active.
constexpr std::int32_t kFixedPoseAnimations[] = {10002, 10093, 10133};

// A player's creature is dead only below this; others below 1.
constexpr std::int32_t kPlayerDeathThreshold = -9;

void ReportIdChange(const char* what, ObjectId from, ObjectId to)
{
    char comment[128];
    std::snprintf(comment, sizeof(comment), "%s: object id 0x%08X taken, object moved to 0x%08X", what,
                  static_cast<unsigned>(from), static_cast<unsigned>(to));
    ReportExoWarning(__LINE__, __FILE__, comment);
}

// The index of a one-bit damage flag; -1 for none or several bits.
std::int32_t DamageIndexOf(std::uint32_t damageFlag)
{
    // Flag 0x8 equals 1 << 3 and gives index 3; 0x9 has two bits, equals no single shift and falls
    // through to -1.
    for (std::int32_t index = 0; index < CQVSObject::kDamageTypeCount; ++index) {
        if (damageFlag == (1u << index)) {
            return index;
        }
    }
    return -1;
}

// Calls the change for each player's sent record of the object.
template <typename Change>
void ChangeSentRecords(ObjectId object, Change change)
{
    CServerAppCore* const core = GetServerAppCore();
    if (core == nullptr) {
        return;
    }
    for (const auto& player : core->GetPlayers()) {
        // Players who hold no record of the object are passed over; none is created for them.
        if (CQVSLastUpdateObject* const record = player->FindSentObjectState(object)) {
            change(*record);
        }
    }
}

} // namespace

CQVSObject::CQVSObject(std::uint8_t objectType, ObjectId id, std::int32_t highIds) : CGameObject(objectType, id)
{
    SetPosition(Vector{0.0f, 0.0f, 0.0f});
    // The table holds this pointer before the derived constructors have run, so nothing may use
    // the object through its id until construction is complete.
    RegisterInObjectTable(id, highIds);
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetMainClock()->CurrentDayAndTime(m_animationStartDay, m_animationStartTime);
    }
}

CQVSObject::CQVSObject(std::uint8_t objectType, Detached) : CGameObject(objectType, kInvalidObjectId)
{
    SetPosition(Vector{0.0f, 0.0f, 0.0f});
}

// Tries in turn the id asked for, the same id after moving its holder away, a fresh id, and last
// the core's list of unfiled objects. Without a table the object keeps the id its base was built
// with.
void CQVSObject::RegisterInObjectTable(ObjectId id, std::int32_t highIds)
{
    CServerExoApp* const server = GetServerExoApp();
    CGameObjectTable* const table = server != nullptr ? server->GetObjectTable() : nullptr;
    if (table == nullptr) {
        return;
    }
    if (id != kInvalidObjectId) {
        CGameObject* holder = nullptr;
        table->GetObject(id, holder);
        if (holder == nullptr && table->InsertAtId(id, this) == CGameObjectTable::kResultOk) {
            return;
        }
        // The player's creature keeps its id whatever a file says: the
        // newcomer takes a fresh one instead.
        // The holder keeps its id should no other be left for it.
        if (holder != nullptr && id != server->GetPlayerCreatureId()) {
            ObjectId moved = kInvalidObjectId;
            // The holder must leave its slot before it can be added under another id. If that
            // fails it is put back at the old id and the newcomer takes the fresh one.
            table->TakeObject(id, holder);
            if (table->AddObject(moved, holder, 0) == CGameObjectTable::kResultOk) {
                holder->AssignId(moved);
                ReportIdChange("CQVSObject", id, moved);
                if (table->InsertAtId(id, this) == CGameObjectTable::kResultOk) {
                    return;
                }
            } else {
                table->InsertAtId(id, holder);
            }
        }
    }
    ObjectId fresh = kInvalidObjectId;
    if (table->AddObject(fresh, this, highIds) == CGameObjectTable::kResultOk) {
        // A warning is due only when a particular id was asked for and could not be given; a
        // caller that passed the invalid id expected a fresh one.
        if (id != kInvalidObjectId) {
            ReportIdChange("CQVSObject (new object)", id, fresh);
        }
        SetId(fresh);
        return;
    }
    // No id is left (a saved game's id counter at the end of its range):
    // the object is in no table, and the core keeps it so that it goes with
    // the module's objects all the same. Without an id nothing finds it.
    char comment[128];
    std::snprintf(comment, sizeof(comment), "CQVSObject: no object id is left for 0x%08X; the object is kept out of play",
                  static_cast<unsigned>(id));
    ReportExoWarning(__LINE__, __FILE__, comment);
    SetId(kInvalidObjectId);
    if (CServerAppCore* const core = server->GetCore()) {
        core->KeepUnfiledObject(this);
        // Set only once the core has taken the object, since the destructor uses it to decide
        // whether the core must forget it.
        m_unfiled = true;
    }
}

CQVSObject::~CQVSObject()
{
    CServerExoApp* const server = GetServerExoApp();
    bool inPlay = false;
    if (m_unfiled && server != nullptr && server->GetCore() != nullptr) {
        server->GetCore()->ForgetUnfiledObject(this);
    }
    if (server != nullptr) {
        server->GetAIMaster()->WithdrawObject(this);
        if (CGameObjectTable* const table = server->GetObjectTable()) {
            CGameObject* holder = nullptr;
            table->GetObject(GetId(), holder);
            // The id may belong to another object, or to none if this one was never filed or was
            // already taken out. Only the entry that points here may be removed.
            inPlay = holder == this;
            if (inPlay) {
                table->RemoveObject(GetId());
            }
        }
    }
    // An object destroyed in play takes back what its effects did beyond
    // itself (a world pause it holds, the objects it affects); one that goes
    // with its module's table leaves a world that goes too.
    if (inPlay) {
        // The derived destructors have already run, so virtual calls made by the effect handlers
        // on this object no longer reach a derived class's overrides.
        RemoveEffectsAsObjectGoes();
    }
    // Uses the cached pointer and not GetClientObject, which could look up a client copy and link
    // it to an object that is going away.
    if (m_clientObject != nullptr) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->UnlinkClientObject(m_clientObject);
        }
    }
    // Effects go from the last to the first, as they were stacked.
    while (!m_effects.empty()) {
        m_effects.pop_back();
    }
    m_actionQueue.clear();
}

void CQVSObject::RemoveEffectsAsObjectGoes()
{
    // From the last to the first, as they were stacked. An effect whose
    // handler keeps it simply goes; a handler that applies others adds at
    // most what the bound allows.
    for (std::size_t budget = m_effects.size() * 2 + 1; !m_effects.empty() && budget > 0; --budget) {
        CGameEffectData* const last = m_effects.back().get();
        std::size_t index = 0;
        if (std::unique_ptr<CGameEffectData> gone = TakeRemovedEffect(last, index)) {
            TellCreatorToForget(gone->creatorId);
        } else if (!m_effects.empty() && m_effects.back().get() == last) {
            m_effects.pop_back();
        }
    }
}

CGameObject* CQVSObject::GetClientObject() const
{
    // Only a successful lookup is cached, so while the client has no copy each call searches
    // again.
    if (m_clientObject == nullptr) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            m_clientObject = link->FindClientObject(ServerToClientObjectId(GetId()), const_cast<CQVSObject*>(this));
        }
    }
    return m_clientObject;
}

// On false the three outputs are left untouched, so callers must test the result before using
// them.
bool CQVSObject::ReadTickStart(std::uint32_t& day, std::uint32_t& time, std::uint64_t& microseconds) const
{
    CServerExoApp* const server = GetServerExoApp();
    CExoSystem* const system = GetExoSystem();
    if (server == nullptr || system == nullptr) {
        return false;
    }
    microseconds = system->GetClock().GetMicroseconds();
    server->GetClockForObject(this)->CurrentDayAndTime(day, time);
    return true;
}

void CQVSObject::SetVisibleToPlayer(std::int32_t visible)
{
    if (visible == m_visibleToPlayer) {
        return;
    }
    // Stored before the AI master is told, so that it finds the new value on the object.
    m_visibleToPlayer = visible;
    if (CQVSAIMaster* const master = GetServerAIMaster()) {
        master->NoteInView(*this);
    }
}

void CQVSObject::AssignId(ObjectId id)
{
    SetId(id);
}

// The base rule lets every entry go, head or not. Dropping a conversation entry also undoes the
// state that waits on it; otherwise the pause or the pending mark would outlive the entry.
std::int32_t CQVSObject::CancelQueuedAction(CQVSQueuedAction& entry, std::int32_t)
{
    if (entry.type == kActionResumeConversation) {
        conversationPaused = 0;
    }
    if (entry.type == kActionStartConversation) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->SetConversationPending(false);
        }
    }
    return 1;
}

void CQVSObject::PrefetchAiReferences(std::int32_t depth) const
{
    if (depth <= 1) {
        // sizeof does not evaluate its operand, so an empty effect list is fine here, while
        // front() below needs the queue to hold an entry.
        PrefetchBytes(m_effects.data(), m_effects.size() * sizeof(m_effects[0]));
        if (!m_actionQueue.empty()) {
            PrefetchBytes(&m_actionQueue.front(), m_actionQueue.size() * sizeof(CQVSQueuedAction));
        }
        return;
    }
    // The tick reads each effect's type, sub-type and expiry, all on its
    // first line, and the parameters of the actions it runs.
    for (const auto& effect : m_effects) {
        PrefetchBytes(effect.get(), 1);
    }
    for (const CQVSQueuedAction& entry : m_actionQueue) {
        // An entry without parameters has no first one to take the address of.
        if (entry.parameterCount > 0) {
            PrefetchBytes(&entry.GetParameter(0), entry.parameterCount * sizeof(CQVSActionParameter));
        }
    }
}

void CQVSObject::ChangeAnimation(std::int32_t animation)
{
    m_animation = animation;
    // Set even when the animation is the same as before, so a repeat is announced too. The start
    // time is left to SetAnimationStartTime.
    SetChangeFlag(kChangeAnimation);
}

void CQVSObject::GetAnimationStartTime(std::uint32_t& day, std::uint32_t& time) const
{
    day = m_animationStartDay;
    time = m_animationStartTime;
}

CExoText CQVSObject::GetFirstNameText() const
{
    CExoText text;
    name.GetStringNoCache(0, text, 0);
    return text;
}

CExoText CQVSObject::GetLastNameText() const
{
    return GetFirstNameText();
}

// Temporary hit points count toward staying alive. A player's creature at -9 is not yet dead and
// at -10 it is; any other object is dead at 0.
std::int32_t CQVSObject::IsDead() const
{
    const CQVSCreature* const creature = const_cast<CQVSObject*>(this)->AsServerCreature();
    if (creature != nullptr && creature->IsPlayerCharacter()) {
        return GetHitPointsLeft(0) < kPlayerDeathThreshold ? 1 : 0;
    }
    return GetHitPointsLeft(0) < 1 ? 1 : 0;
}

std::int32_t CQVSObject::GetHitPointsMax(std::int32_t) const
{
    return maxHitPoints;
}

std::int32_t CQVSObject::GetHitPointsLeft(std::int32_t flag) const
{
    // Both values are whole 32-bit counts: a cut to 16 bits would read
    // 30000 + 5000 hit points as dead.
    if (flag == 1) {
        return hitPoints;
    }
    // The sum is made in 64 bits and then cut to the 32-bit range, so two large values cannot
    // overflow.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(hitPoints) + temporaryHitPoints, INT32_MIN, INT32_MAX));
}

// Works on the hit points alone and leaves temporaryHitPoints as they are. Damage of 12 to an
// object with 10 leaves -2, or 1 when min1Hp is set.
void CQVSObject::TakeDamage(std::int32_t amount)
{
    std::int32_t left = GetHitPointsLeft(1) - amount;
    if (left < 1 && min1Hp != 0) {
        left = 1;
    }
    hitPoints = left;
}

void CQVSObject::SetHitPointsLeft(std::int32_t value)
{
    hitPoints = (min1Hp != 0 && value < 1) ? 1 : value;
}

std::int32_t CQVSObject::GetHealthBand() const
{
    const float maximum = static_cast<float>(GetHitPointsMax(1));
    // The remainder includes temporary hit points but the maximum does not, so the ratio can pass
    // 1. A maximum of 0 gives ratio 0 and thus band 5. For example, 30 of 40 is 0.75 and falls in
    // band 1.
    const float ratio = maximum != 0.0f ? static_cast<float>(GetHitPointsLeft(0)) / maximum : 0.0f;
    if (ratio >= 0.95f) {
        return 0;
    }
    if (ratio >= 0.75f) {
        return 1;
    }
    if (ratio >= 0.5f) {
        return 2;
    }
    if (ratio >= 0.25f) {
        return 3;
    }
    return ratio <= 0.0f ? 5 : 4;
}

std::int32_t CQVSObject::GetDamageByType(std::uint32_t damageFlag) const
{
    const std::int32_t index = DamageIndexOf(damageFlag);
    // A type never set reads -1, the value the list starts with, while a flag that names no single
    // type reads 0.
    return index >= 0 ? m_damageByType[index] : 0;
}

void CQVSObject::SetDamageByType(std::uint32_t damageFlag, std::int32_t value)
{
    const std::int32_t index = DamageIndexOf(damageFlag);
    if (index >= 0) {
        m_damageByType[index] = value;
    }
}

std::int32_t CQVSObject::GetImmunityPercent(std::int32_t index) const
{
    if (index < 0 || index >= kDamageTypeCount) {
        return 0;
    }
    return std::clamp<std::int32_t>(m_immunity[index], -100, 100);
}

void CQVSObject::SetPosition(const Vector& position, std::int32_t updateAreaList, std::int32_t silent)
{
    // An unchanged position sets no flag and does not reach the area.
    if (position == m_position) {
        return;
    }
    if (silent == 0) {
        SetChangeFlag(kChangePosition);
    }
    m_position = position;
    // The new position is already stored when the area is told. The silent argument holds back
    // only the change flag, not this update.
    if (updateAreaList != 0) {
        if (CQVSArea* const area = LookUpArea()) {
            area->UpdateObjectPosition(this);
        }
    }
}

void CQVSObject::SetOrientation(const Vector& direction)
{
    m_orientation = direction;
    SetChangeFlag(kChangeOrientation);
}

// The object keeps its area's id, not a pointer, and looks it up on each call. Callers must allow
// for null: no server, no area assigned, or none found under the id.
CQVSArea* CQVSObject::LookUpArea() const
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr && m_areaId != kInvalidObjectId ? server->FindArea(m_areaId) : nullptr;
}

void CQVSObject::AssignArea(CQVSArea* area)
{
    m_areaId = area != nullptr ? area->GetId() : kInvalidObjectId;
}

CQVSLocation CQVSObject::GetLocation() const
{
    CQVSLocation location;
    location.position = m_position;
    location.orientation = m_orientation;
    return location;
}

void CQVSObject::SetChangeFlag(std::uint32_t bit)
{
    const std::size_t word = bit / 32;
    if (word >= m_changeFlags.size()) {
        // New words start at 0, so growing sets no other flag. Bit 37, for instance, lies in word
        // 1 as bit 5, and the list grows to two words.
        m_changeFlags.resize(word + 1, 0);
    }
    m_changeFlags[word] |= 1u << (bit % 32);
}

std::int32_t CQVSObject::TestChangeFlag(std::uint32_t bit) const
{
    const std::size_t word = bit / 32;
    // A bit beyond the words grown so far was never set and reads 0.
    return word < m_changeFlags.size() && (m_changeFlags[word] & (1u << (bit % 32))) != 0 ? 1 : 0;
}

void CQVSObject::ClearChangeFlag(std::uint32_t bit)
{
    const std::size_t word = bit / 32;
    if (word < m_changeFlags.size()) {
        m_changeFlags[word] &= ~(1u << (bit % 32));
    }
}

std::int32_t CQVSObject::IsActiveAnimation(std::int32_t animation)
{
    return std::find(std::begin(kPassiveAnimations), std::end(kPassiveAnimations), animation) ==
                   std::end(kPassiveAnimations)
               ? 1
               : 0;
}

std::int32_t CQVSObject::IsFixedPoseAnimation(std::int32_t animation)
{
    return std::find(std::begin(kFixedPoseAnimations), std::end(kFixedPoseAnimations), animation) !=
                   std::end(kFixedPoseAnimations)
               ? 1
               : 0;
}

void CQVSObject::SetPortraitId(std::uint16_t id)
{
    CResName portrait;
    // The two highest ids skip the table. For them, and for a row without a base name, the
    // portrait name is set empty, so no earlier name lingers beside the new id.
    if (id < 0xFFFE) {
        const C2DA* const table = GetRulesTable(CQVRulesTableSet::Portraits);
        CExoText baseName;
        if (table != nullptr && table->GetString(id, CExoText("BaseResRef"), baseName)) {
            portrait = CResName(CExoText("po_") + baseName);
        }
    }
    SetPortraitResName(portrait);
    m_portraitId = id;
}

// Ends in one of three ways: the attacker is stored, cleared to the invalid id, or left as it was.
// With force 1 the actor is stored unchecked, even on a plot object.
void CQVSObject::RecordLastAttacker(ObjectId actor, std::int32_t force)
{
    if (force == 1) {
        m_lastAttacker = actor;
        return;
    }
    if (plot != 0) {
        m_lastAttacker = kInvalidObjectId;
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* attacker = server != nullptr ? server->FindServerObject(actor) : nullptr;
    // An actor that is no server object leaves the earlier attacker in place.
    if (attacker == nullptr) {
        return;
    }
    // An area of effect stands for the creature that made it.
    if (CQVSAreaOfEffectObject* const field = attacker->AsServerAreaOfEffect()) {
        attacker = server->FindServerObject(field->GetCreatorId());
    }
    // The creator of an area of effect may be gone, so the pointer is tested again. An object
    // caught in its own area of effect counts as its own attacker, which clears the record.
    CQVSCreature* const creature = attacker != nullptr ? attacker->AsServerCreature() : nullptr;
    if (creature == nullptr || attacker == this) {
        m_lastAttacker = kInvalidObjectId;
        return;
    }
    if (creature->IsDead() != 0 || CQVSCreature::IsDownedPartyMember(creature) != 0) {
        m_lastAttacker = kInvalidObjectId;
        return;
    }
    CQVSCreature* const self = AsServerCreature();
    // Between members of one faction the earlier attacker stays. The test applies only while this
    // object is a creature standing in an area; otherwise the attacker is stored.
    if (self != nullptr && LookUpArea() != nullptr && self->GetFactionId() == creature->GetFactionId()) {
        return;
    }
    m_lastAttacker = creature->GetId();
}

void CQVSObject::AddHeardString(const CExoText& text)
{
    m_heardStrings.push_back(text);
}

void CQVSObject::SetDestroyFadeFlag(std::int32_t value)
{
    m_destroyFade = value;
    ChangeSentRecords(GetId(), [value](CQVSLastUpdateObject& record) { record.noFade = value; });
}

void CQVSObject::SetDeathFadeDefault(std::int32_t value)
{
    m_deathFadeDefault = value;
    ChangeSentRecords(GetId(), [value](CQVSLastUpdateObject& record) { record.corpse = value; });
}

void CQVSObject::SetFadeDelay(std::int32_t ms)
{
    m_fadeDelay = ms;
    // The record takes the delay as an unsigned value, while m_fadeDelay keeps the signed one.
    ChangeSentRecords(GetId(), [ms](CQVSLastUpdateObject& record) { record.fadeDelay = static_cast<std::uint32_t>(ms); });
}
