// Game effects on a server object: applying and removing them through the
// effect list handler, the per-tick step of timed effects, immunity
// percentages and the damage-reduction chain combat runs before damage.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "exobase/Prefetch.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSObject.h"

namespace {

constexpr std::uint16_t kCreatorTracked = 1;

constexpr std::uint16_t kTypeDamageResistance = 2;
constexpr std::uint16_t kTypeTimedEvent = 5;
constexpr std::uint16_t kTypeRegeneration = 7;
constexpr std::uint16_t kTypeConditionState = 9;
constexpr std::uint16_t kTypeDamageReduction = 12;
constexpr std::uint16_t kTypeVisualEffect = 30;
constexpr std::uint16_t kTypePeriodic = 35;
constexpr std::uint16_t kTypeHeal = 39;
constexpr std::uint16_t kTypeSpellImmunity = 50;
// A spell immunity whose spell is this covers every spell.
constexpr std::int32_t kEverySpell = -1;
constexpr std::int32_t kFeedbackSpellImmunity = 68;
constexpr std::int32_t kSpellImmune = 2;
constexpr std::int32_t kSpellNotImmune = -1;
constexpr std::uint16_t kTypeLink = 40;
constexpr std::uint16_t kTypeStatusIcon = 67;
// Visual effect rows that do not end the effect-event run.
constexpr std::int32_t kEventVisualFirst = 5000;
constexpr std::int32_t kEventVisualSecond = 5001;

// Feats that take two more points off every resisted hit.
constexpr std::uint16_t kFeatResistanceFirst = 123;
constexpr std::uint16_t kFeatResistanceSecond = 95;
constexpr std::int32_t kFeatResistancePoints = 2;
// The kind under which an attack's detail report lists a resistance feat.
constexpr std::int32_t kDamageNoteResistanceFeat = 2;

// Feedback of the damage-reduction chain.
constexpr std::int32_t kFeedbackImmunity = 62;
constexpr std::int32_t kFeedbackResistance = 63;
constexpr std::int32_t kFeedbackReduction = 64;
constexpr std::int32_t kFeedbackResistancePool = 66;
constexpr std::int32_t kFeedbackReductionPool = 67;

// How far ahead of the effect it looks at the per-tick update loads one.
constexpr std::size_t kEffectsPrefetchedAhead = 8;

// A per-type sweep stops after this many removals.
constexpr std::int32_t kMaxRemovalsPerDurationType = 21;

std::int32_t DurationTypeOf(const CGameEffectData& effect)
{
    return effect.subType & 0x7;
}

std::uint16_t CreatorTrackingOf(const CGameEffectData& effect)
{
    return static_cast<std::uint16_t>((effect.subType >> 3) & 0x3);
}

bool IsBefore(std::uint32_t day, std::uint32_t time, std::uint32_t otherDay, std::uint32_t otherTime)
{
    return day < otherDay || (day == otherDay && time < otherTime);
}

std::unique_ptr<CQVMessageData> FeedbackValues(std::int32_t first, std::int32_t second)
{
    auto data = std::make_unique<CQVMessageData>();
    data->SetInt(1, first);
    data->SetInt(2, second);
    return data;
}

// Whether the regeneration's interval (int 1, ms) has passed since its last
// tick (int 2 and int 3).
bool IsRegenerationDue(const CGameEffectData& regeneration, const CQVWorldClock& clock, std::uint32_t day,
                       std::uint32_t time)
{
    std::uint32_t days = 0;
    std::uint32_t ms = 0;
    return clock.DiffDayTimes(day, time, static_cast<std::uint32_t>(regeneration.GetInt(2)),
                              static_cast<std::uint32_t>(regeneration.GetInt(3)), days, ms) == 0 &&
           (days > 0 || ms >= static_cast<std::uint32_t>(regeneration.GetInt(1)));
}

std::unique_ptr<CGameEffectData> NewRegenerationHeal(ObjectId creator, std::int32_t kind, std::int32_t amount)
{
    auto heal = std::make_unique<CGameEffectData>(1);
    heal->type = kTypeHeal;
    heal->subType = kDurationInstant;
    heal->SetInt(0, amount);
    heal->SetInt(1, kind);
    heal->creatorId = creator;
    return heal;
}

// The regenerations ticked in this update. A pass meets each effect once,
// so only a scan started again asks, and the set is only built then.
class TickedRegenerations {
public:
    void Add(const CGameEffectData* regeneration) { m_thisPass.push_back(regeneration); }
    void Restart()
    {
        m_earlier.insert(m_thisPass.begin(), m_thisPass.end());
        m_thisPass.clear();
    }
    bool Contains(const CGameEffectData* regeneration) const
    {
        return !m_earlier.empty() && m_earlier.contains(regeneration);
    }

private:
    std::vector<const CGameEffectData*> m_thisPass;
    std::unordered_set<const CGameEffectData*> m_earlier;
};

// The heals of one update's due regenerations. A regeneration of hit points
// that the object can use counts what its heal would give against the hit
// points the heals before it left, and a run of them with one creator and
// kind goes out as one heal of what they gave together: the hit points end
// as the heals one by one would leave them, for the cost of one heal. A
// force heal adds the creature's force bonus to its pool each time, so each
// of those goes out on its own, at once.
class RegenerationHeal {
public:
    enum class Tick { None, Counted, ForceHealed };

    explicit RegenerationHeal(CQVSObject& object) : m_object(object), m_creature(object.AsServerCreature()) {}

    // Whether the object can use the regeneration now and, when it can,
    // its heal counted or sent.
    Tick Take(const CGameEffectData& regeneration)
    {
        if (IsForceRegeneration(regeneration)) {
            if (!IsStanding() || !HasForceToRestore()) {
                return Tick::None;
            }
            m_object.ApplyGameEffect(
                NewRegenerationHeal(regeneration.creatorId, regeneration.GetInt(4), regeneration.GetInt(0)).release(),
                0, 0);
            return Tick::ForceHealed;
        }
        if (!m_read) {
            m_canHeal = IsStanding();
            m_hitPoints = m_object.GetHitPointsLeft(1);
            m_maximum = m_object.GetHitPointsMax(0);
            m_read = true;
        }
        if (!m_canHeal || m_hitPoints >= m_maximum) {
            return Tick::None;
        }
        if (!m_pending) {
            m_pending = true;
            m_creator = regeneration.creatorId;
            m_kind = regeneration.GetInt(4);
            m_hitPointsBefore = m_hitPoints;
        }
        // A heal reaches only a creature: another object's regeneration
        // ticks, and its heal leaves the hit points as they are.
        if (m_creature != nullptr) {
            const std::int64_t room = static_cast<std::int64_t>(m_maximum) - m_hitPoints;
            const std::int32_t amount = std::max(0, regeneration.GetInt(0));
            const std::int64_t healed = m_hitPoints + std::clamp<std::int64_t>(room, 0, amount);
            m_hitPoints = m_object.min1Hp != 0 && healed < 1 ? 1 : static_cast<std::int32_t>(healed);
        }
        return Tick::Counted;
    }

    // Whether the regeneration's heal joins the one counted so far (a force
    // heal stands apart from it).
    bool Joins(const CGameEffectData& regeneration) const
    {
        return !m_pending || IsForceRegeneration(regeneration) ||
               (regeneration.creatorId == m_creator && regeneration.GetInt(4) == m_kind);
    }

    bool IsEmpty() const { return !m_pending; }

    // Sends the heal counted; the object is read again for the next one.
    void Apply()
    {
        m_pending = false;
        m_read = false;
        const std::int64_t gained = static_cast<std::int64_t>(m_hitPoints) - m_hitPointsBefore;
        m_object.ApplyGameEffect(NewRegenerationHeal(m_creator, m_kind, static_cast<std::int32_t>(gained)).release(),
                                 0, 0);
    }

private:
    bool IsForceRegeneration(const CGameEffectData& regeneration) const
    {
        return m_creature != nullptr && regeneration.GetInt(4) == CQVSEffectListHandler::kForcePointsKind;
    }

    // Alive and, for a creature, not a downed party member.
    bool IsStanding() const
    {
        return m_object.IsDead() == 0 &&
               (m_creature == nullptr || CQVSCreature::IsDownedPartyMember(m_creature) == 0);
    }

    bool HasForceToRestore() const
    {
        const CQVSCreatureStatistics& statistics = m_creature->GetStatistics();
        return statistics.CurrentForce + statistics.ForcePointsBonus < m_creature->ComputeMaxForcePoints();
    }

    CQVSObject& m_object;
    CQVSCreature* const m_creature;
    bool m_read = false;
    bool m_canHeal = false;
    std::int32_t m_hitPoints = 0;
    std::int32_t m_maximum = 0;
    bool m_pending = false;
    ObjectId m_creator = kInvalidObjectId;
    std::int32_t m_kind = 0;
    std::int32_t m_hitPointsBefore = 0;
};

} // namespace

std::int32_t CQVSObject::ApplyGameEffect(CGameEffectData* effect, std::int32_t loading, std::int32_t fromEvent)
{
    std::unique_ptr<CGameEffectData> owned(effect);
    CServerExoApp* const server = GetServerExoApp();
    CQVSAIMaster* const master = GetServerAIMaster();
    if (owned == nullptr || master == nullptr) {
        return 0;
    }
    if (doNotSaveEffects != 0 || owned->isExposed == 0) {
        owned->skipOnLoad = 1;
    }
    if (master->ApplyEffect(this, owned.get(), loading) == 1) {
        // A script link of which only visuals and icons stayed takes them
        // back again.
        if (fromEvent == 1 && owned->type == kTypeLink && effectEventFlag == 1) {
            return RemoveGameEffectById(owned->id) ? 1 : 0;
        }
        return 0;
    }
    const bool eventVisual = owned->type == kTypeVisualEffect &&
                             (owned->GetInt(0) == kEventVisualFirst || owned->GetInt(0) == kEventVisualSecond);
    if (eventVisual || (owned->type != kTypeVisualEffect && owned->type != kTypeStatusIcon)) {
        effectEventFlag = 0;
    }
    if (loading == 0 && DurationTypeOf(*owned) == kDurationTemporary) {
        CQVWorldClock* const clock = server->GetClockForObject(this);
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        clock->CurrentDayAndTime(day, time);
        clock->OffsetDayTime(day, time, clock->SecondsToDays(owned->duration), clock->SecondsToDayMs(owned->duration),
                             owned->expireDay, owned->expireTime);
    }
    CGameEffectData* const kept = owned.get();
    InsertEffectSorted(std::move(owned));
    RebuildEffectIndex();
    RefreshForEffect(kept);
    NoteAffectedObject(*kept);
    return 1;
}

void CQVSObject::InsertEffectSorted(std::unique_ptr<CGameEffectData> effect)
{
    const auto place = std::upper_bound(m_effects.begin(), m_effects.end(), effect->type,
                                        [](std::uint16_t type, const auto& other) { return type < other->type; });
    m_effects.insert(place, std::move(effect));
}

std::unique_ptr<CGameEffectData> CQVSObject::TakeEffectAt(std::size_t index)
{
    std::unique_ptr<CGameEffectData> effect = std::move(m_effects[index]);
    m_effects.erase(m_effects.begin() + static_cast<std::ptrdiff_t>(index));
    return effect;
}

void CQVSObject::NoteAffectedObject(const CGameEffectData& effect)
{
    if (CreatorTrackingOf(effect) != kCreatorTracked) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const creator = server->FindServerObject(effect.creatorId);
    if (creator == nullptr) {
        return;
    }
    std::vector<ObjectId>& affected = creator->m_affectedObjects;
    if (std::find(affected.begin(), affected.end(), GetId()) == affected.end()) {
        affected.push_back(GetId());
    }
}

void CQVSObject::TellCreatorToForget(ObjectId creatorId)
{
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSObject* const creator = server != nullptr ? server->FindServerObject(creatorId) : nullptr) {
        creator->ForgetAffectedObject(GetId());
    }
}

void CQVSObject::ForgetAffectedObject(ObjectId other)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const carrier = server != nullptr ? server->FindServerObject(other) : nullptr;
    if (carrier != nullptr) {
        for (const auto& effect : carrier->m_effects) {
            if (effect->creatorId == GetId()) {
                return;
            }
        }
    }
    const auto found = std::find(m_affectedObjects.begin(), m_affectedObjects.end(), other);
    if (found != m_affectedObjects.end()) {
        m_affectedObjects.erase(found);
    }
}

bool CQVSObject::RemoveGameEffectById(std::uint64_t effectId)
{
    bool removed = false;
    for (std::size_t index = 0; index < m_effects.size();) {
        CGameEffectData* const effect = m_effects[index].get();
        std::unique_ptr<CGameEffectData> gone = effect->id == effectId ? TakeRemovedEffect(effect, index) : nullptr;
        if (gone == nullptr) {
            ++index;
            continue;
        }
        RebuildEffectIndex();
        RefreshForEffect(gone.get());
        const ObjectId creator = gone->creatorId;
        gone.reset();
        TellCreatorToForget(creator);
        removed = true;
    }
    return removed;
}

void CQVSObject::RemoveEffect(CGameEffectData* effect)
{
    std::size_t index = 0;
    std::unique_ptr<CGameEffectData> gone = TakeRemovedEffect(effect, index);
    if (gone == nullptr) {
        return;
    }
    TellCreatorToForget(gone->creatorId);
    RefreshForEffect(gone.get());
    RebuildEffectIndex();
}

std::unique_ptr<CGameEffectData> CQVSObject::TakeRemovedEffect(CGameEffectData* effect, std::size_t& index)
{
    CQVSAIMaster* const master = GetServerAIMaster();
    const auto held = [this, effect] {
        return std::find_if(m_effects.begin(), m_effects.end(), [effect](const auto& e) { return e.get() == effect; });
    };
    if (master == nullptr || held() == m_effects.end() ||
        std::find(m_effectsBeingRemoved.begin(), m_effectsBeingRemoved.end(), effect) != m_effectsBeingRemoved.end()) {
        return nullptr;
    }
    m_effectsBeingRemoved.push_back(effect);
    const std::int32_t result = master->RemoveEffect(this, effect);
    m_effectsBeingRemoved.erase(std::find(m_effectsBeingRemoved.begin(), m_effectsBeingRemoved.end(), effect));
    const auto found = held();
    if (result != 1 || found == m_effects.end()) {
        return nullptr;
    }
    index = static_cast<std::size_t>(found - m_effects.begin());
    return TakeEffectAt(index);
}

void CQVSObject::RemoveEffectsByCreator(ObjectId creator)
{
    for (std::size_t index = m_effects.size(); index-- > 0;) {
        if (index < m_effects.size() && m_effects[index]->creatorId == creator) {
            RemoveEffect(m_effects[index].get());
        }
    }
}

void CQVSObject::RemoveEffectsByDurationType(std::int32_t durationType)
{
    for (std::int32_t attempt = 0; attempt < kMaxRemovalsPerDurationType; ++attempt) {
        const auto found = std::find_if(m_effects.begin(), m_effects.end(), [durationType](const auto& effect) {
            return DurationTypeOf(*effect) == durationType;
        });
        if (found == m_effects.end() || !RemoveGameEffectById((*found)->id)) {
            return;
        }
    }
}

void CQVSObject::StripEffects(std::int32_t keepOwn)
{
    if (m_effects.empty()) {
        return;
    }
    for (std::size_t index = m_effects.size(); index-- > 0;) {
        if (index >= m_effects.size()) {
            continue;
        }
        CGameEffectData* const effect = m_effects[index].get();
        const std::int32_t duration = DurationTypeOf(*effect);
        const bool kept = duration == kDurationEquipped || duration == kDurationInnate ||
                          effect->type == kTypeConditionState || (keepOwn != 0 && effect->creatorId == GetId());
        if (!kept) {
            RemoveEffect(effect);
        }
    }
    commandable = 1;
}

std::int32_t CQVSObject::HasEffectOfSpell(std::int32_t spellId) const
{
    if (spellId == -1) {
        return 0;
    }
    return std::any_of(m_effects.begin(), m_effects.end(),
                       [spellId](const auto& effect) { return effect->spellId == spellId; })
               ? 1
               : 0;
}

std::int32_t CQVSObject::HasEffectOfFeat(std::int32_t featId) const
{
    const CQVRules* const rules = GetRules();
    const CQVFeatEntry* const feat = rules != nullptr ? rules->GetFeat(static_cast<std::uint32_t>(featId)) : nullptr;
    return feat != nullptr ? HasEffectOfSpell(feat->spellId) : 0;
}

void CQVSObject::ComputeSpellImpactDelay(std::int32_t projectileKind)
{
    enum : std::int32_t { kFast = 1, kFixed = 3, kQuick = 5, kDelayed = 6, kByHalfDistance = 7, kSlow = 8 };
    constexpr std::int32_t kFixedDelayMs = 2000;
    constexpr std::int32_t kDelayedExtraMs = 2500;
    constexpr float kLongestDelayMs = 1.0e9f;
    const CQVRules* const rules = GetRules();
    const CQVSpellEntry* const spell =
        rules != nullptr && rules->GetSpellTable() != nullptr ? rules->GetSpellTable()->GetEntry(castSpellId) : nullptr;
    if (spell == nullptr || spell->Proj == 0) {
        castDelayMs = 0;
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    const CQVSObject* const target = server != nullptr ? server->FindServerObject(castTargetId) : nullptr;
    const float distance = ((target != nullptr ? target->GetPosition() : castTargetLocation) - m_position).Magnitude();
    const std::int32_t kind = projectileKind != 0 ? projectileKind : static_cast<std::int32_t>(spell->ProjType);
    if (kind == kFixed) {
        castDelayMs = kFixedDelayMs;
        return;
    }
    float speed = 3.0f * std::log(distance) + 2.0f;
    if (kind == kFast) {
        speed *= 2.0f;
    } else if (kind == kQuick) {
        speed *= 1.5f;
    } else if (kind == kSlow) {
        speed *= 0.4f;
    } else if (kind == kByHalfDistance) {
        speed = distance / 2.0f;
    }
    // A script may aim at a place far outside any area: the delay is held
    // to kLongestDelayMs (fmin also takes it for the infinite distance's
    // NaN quotient).
    castDelayMs =
        speed > 0.0f ? static_cast<std::int32_t>(std::fmin(distance / speed * 1000.0f, kLongestDelayMs)) : 1;
    if (kind == kDelayed) {
        castDelayMs += kDelayedExtraMs;
    }
}

void CQVSObject::RemoveEffectsOfSpell(std::int32_t spellId, std::int32_t effectType, std::int32_t value)
{
    for (std::size_t index = m_effects.size(); index-- > 0;) {
        if (index >= m_effects.size()) {
            continue;
        }
        CGameEffectData* const effect = m_effects[index].get();
        if (effect->spellId == spellId && effect->type == effectType && effect->GetInt(0) == value) {
            RemoveEffect(effect);
        }
    }
}

std::int32_t CQVSObject::CheckSpellImmunity(CQVSObject* caster)
{
    CQVSCreature* const creature = AsServerCreature();
    const std::int32_t spellId = caster != nullptr ? caster->GetCastSpellId() : kEverySpell;
    if (creature == nullptr || spellId == kEverySpell) {
        return kSpellNotImmune;
    }
    const std::size_t start = creature->GetStatistics().GetEffectListStart(kTypeSpellImmunity);
    for (std::size_t index = start; index < m_effects.size(); ++index) {
        const CGameEffectData& effect = *m_effects[index];
        if (effect.type > kTypeSpellImmunity) {
            break;
        }
        if (effect.type != kTypeSpellImmunity ||
            (effect.GetInt(0) != spellId && effect.GetInt(0) != kEverySpell)) {
            continue;
        }
        auto data = std::make_unique<CQVMessageData>();
        data->SetObjectId(0, GetId());
        data->SetInt(1, spellId);
        if (CQVSCreature* const casterCreature = caster->AsServerCreature()) {
            auto copy = std::make_unique<CQVMessageData>();
            data->CopyTo(copy.get());
            casterCreature->NotifyFeedback(kFeedbackSpellImmunity, std::move(copy));
        }
        creature->NotifyFeedback(kFeedbackSpellImmunity, std::move(data));
        return kSpellImmune;
    }
    return kSpellNotImmune;
}

void CQVSObject::SetImmunityPercentForFlag(std::uint32_t damageFlags, std::int32_t percent)
{
    for (std::int32_t index = 0; index < kDamageTypeCount; ++index) {
        if ((damageFlags & (1u << index)) != 0) {
            m_immunity[index] = static_cast<std::int8_t>(std::clamp(percent, -100, 100));
            return;
        }
    }
}

std::int32_t CQVSObject::GetImmunityPercentForFlags(std::uint32_t damageFlags) const
{
    std::int32_t running = 0;
    for (std::int32_t index = 0; index < kDamageTypeCount; ++index) {
        if ((damageFlags & (1u << index)) == 0) {
            continue;
        }
        const std::int32_t percent = m_immunity[index];
        if (running == 0 || percent < running) {
            running = percent;
        }
    }
    return std::clamp(running, -100, 100);
}

void CQVSObject::UpdateTimedEffects(std::uint32_t day, std::uint32_t time)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    CQVWorldClock* const clock = server->GetClockForObject(this);
    // One pass over the effects. A change to the list (a removal, or a heal
    // that added or removed effects) starts the scan again from the first
    // effect; each regeneration ticks at most once an update, so a restart
    // skips the ones already ticked and the update ends.
    CQVSCreature* const creature = AsServerCreature();
    TickedRegenerations ticked;
    RegenerationHeal heal(*this);
    std::size_t index = 0;
    const auto restart = [&] {
        ticked.Restart();
        index = 0;
    };
    // Applies what the regenerations counted; true when that changed the
    // list where the scan stands, which then starts again.
    const auto applyHeal = [&] {
        if (heal.IsEmpty()) {
            return false;
        }
        const std::size_t countBefore = m_effects.size();
        const CGameEffectData* const standing = index < countBefore ? m_effects[index].get() : nullptr;
        heal.Apply();
        if (m_effects.size() == countBefore && (standing == nullptr || m_effects[index].get() == standing)) {
            return false;
        }
        restart();
        return true;
    };
    for (;;) {
        if (index >= m_effects.size()) {
            if (applyHeal()) {
                continue;
            }
            break;
        }
        // A long list waits on memory: the effect a few places on loads
        // while this one is looked at.
        if (index + kEffectsPrefetchedAhead < m_effects.size()) {
            PrefetchBytes(m_effects[index + kEffectsPrefetchedAhead].get(), 1);
        }
        CGameEffectData* const effect = m_effects[index].get();
        if (effect->type != kTypeRegeneration) {
            // The regenerations stand together in the list: what they healed
            // goes out before anything else reads or changes the hit points.
            if (applyHeal()) {
                continue;
            }
        } else if (!ticked.Contains(effect) && IsRegenerationDue(*effect, *clock, day, time)) {
            if (!heal.Joins(*effect) && applyHeal()) {
                continue;
            }
            const RegenerationHeal::Tick tick = heal.Take(*effect);
            if (tick != RegenerationHeal::Tick::None) {
                effect->SetInt(2, static_cast<std::int32_t>(day));
                effect->SetInt(3, static_cast<std::int32_t>(time));
                ticked.Add(effect);
            }
            // A force heal went out at once: a list it changed is scanned
            // again.
            if (tick == RegenerationHeal::Tick::ForceHealed &&
                (index >= m_effects.size() || m_effects[index].get() != effect)) {
                restart();
                continue;
            }
        }
        if (creature != nullptr) {
            if (effect->type == kTypePeriodic) {
                UpdatePeriodicEffect(*creature, *effect, *clock, day, time);
            } else if (effect->type == kTypeTimedEvent &&
                       !IsBefore(day, time, static_cast<std::uint32_t>(effect->GetInt(3)),
                                 static_cast<std::uint32_t>(effect->GetInt(4)))) {
                creature->RunDiseaseCheck(effect, day, time);
                // The check stamps its next time a day on; a clock that
                // could not move it on must not run it again at once.
                if (IsBefore(day, time, static_cast<std::uint32_t>(effect->GetInt(3)),
                             static_cast<std::uint32_t>(effect->GetInt(4)))) {
                    restart();
                    continue;
                }
            }
        }
        if (DurationTypeOf(*effect) == kDurationTemporary &&
            IsBefore(effect->expireDay, effect->expireTime, day, time)) {
            if (applyHeal()) {
                continue;
            }
            if (RemoveGameEffectById(effect->id)) {
                restart();
                continue;
            }
        }
        ++index;
    }
}

void CQVSObject::UpdatePeriodicEffect(CQVSCreature& creature, CGameEffectData& effect, const CQVWorldClock& clock,
                                      std::uint32_t day, std::uint32_t time)
{
    const auto since = [&](std::int32_t dayIndex) -> std::uint64_t {
        std::uint32_t days = 0;
        std::uint32_t ms = 0;
        if (clock.DiffDayTimes(day, time, static_cast<std::uint32_t>(effect.GetInt(dayIndex)),
                               static_cast<std::uint32_t>(effect.GetInt(dayIndex + 1)), days, ms) != 0) {
            return 0;
        }
        return static_cast<std::uint64_t>(days) * clock.GetMsPerDay() + ms;
    };
    if (since(1) > static_cast<std::uint64_t>(std::max(effect.GetInt(5), 0)) * 1000) {
        // Over: the creature takes it off when the event arrives.
        if (CQVSAIMaster* const aiMaster = GetServerExoApp()->GetAIMaster()) {
            aiMaster->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventRemoveEffect, new CGameEffectData(&effect));
        }
        return;
    }
    if (since(3) <= static_cast<std::uint64_t>(std::max(effect.GetInt(6), 0)) * 1000) {
        return;
    }
    const CServerClientLink* const client = GetServerClientLink();
    if (client != nullptr && client->IsBlocking()) {
        // While the game's screens hold the player, the poison waits a period.
        effect.SetInt(5, effect.GetInt(5) + effect.GetInt(6));
    } else {
        creature.ApplyPoisonDamage(effect.GetInt(0), &effect, effect.GetInt(7), effect.GetFloat(0));
        effect.SetFloat(0, effect.GetFloat(0) + 1.0f);
    }
    effect.SetInt(3, static_cast<std::int32_t>(day));
    effect.SetInt(4, static_cast<std::int32_t>(time));
}

CGameEffectData* CQVSObject::FindStrongestReduction() const
{
    CGameEffectData* strongest = nullptr;
    for (const auto& effect : m_effects) {
        if (effect->type > kTypeDamageReduction) {
            break;
        }
        if (effect->type == kTypeDamageReduction && (strongest == nullptr || effect->GetInt(0) > strongest->GetInt(0))) {
            strongest = effect.get();
        }
    }
    return strongest;
}

std::int32_t CQVSObject::ReduceDamageByReduction(CQVSCreature* attacker, std::int32_t damage,
                                                 std::int32_t enhancement, std::int32_t simulate, std::int32_t record)
{
    CGameEffectData* const reduction = FindStrongestReduction();
    if (reduction == nullptr) {
        return AsServerCreature() != nullptr ? std::max(damage, 0) : damage;
    }
    std::int32_t amount = reduction->GetInt(0);
    const std::int32_t bypass = reduction->GetInt(1);
    const std::int32_t pool = reduction->GetInt(2);
    // A pool of 0 never runs out.
    if (pool != 0 && pool <= damage) {
        amount = pool;
        if (simulate == 0) {
            RemoveGameEffectById(reduction->id);
        }
    } else if (pool > damage && simulate == 0) {
        reduction->SetInt(2, pool - damage);
    }
    if (enhancement >= bypass) {
        return damage;
    }
    if (simulate == 0) {
        std::unique_ptr<CQVMessageData> data;
        if (pool != 0) {
            const bool poolLasts = damage < pool;
            data = FeedbackValues(poolLasts ? std::min(damage, amount) : pool, poolLasts ? pool - damage : 0);
            DeliverDamageFeedback(attacker, record, kFeedbackReductionPool, std::move(data));
        } else {
            data = FeedbackValues(std::min(damage, amount), 0);
            DeliverDamageFeedback(attacker, record, kFeedbackReduction, std::move(data));
        }
    }
    return std::max(damage - amount, 0);
}

std::int32_t CQVSObject::ReduceDamageByResistance(CQVSCreature* attacker, std::int32_t damage,
                                                  std::uint32_t damageFlags, std::int32_t simulate,
                                                  std::int32_t record, std::int32_t detail)
{
    CGameEffectData* winner = nullptr;
    bool doubled = false;
    for (const auto& effect : m_effects) {
        if (effect->type > kTypeDamageResistance) {
            break;
        }
        if (effect->type != kTypeDamageResistance ||
            (static_cast<std::uint32_t>(effect->GetInt(0)) & damageFlags) == 0) {
            continue;
        }
        if ((static_cast<std::uint32_t>(effect->GetInt(3)) & damageFlags) != 0) {
            doubled = true;
        }
        if (winner == nullptr || effect->GetInt(1) > winner->GetInt(1)) {
            winner = effect.get();
        }
    }
    std::int32_t amount = 0;
    if (winner != nullptr) {
        amount = winner->GetInt(1);
        const std::int32_t pool = winner->GetInt(2);
        const std::int32_t use = doubled ? damage * 2 : damage;
        const std::int32_t resisted = std::min(use, amount);
        if (pool != 0 && pool - use < 1) {
            if (simulate == 0) {
                RemoveGameEffectById(winner->id);
                // The use reached the pool: all of it is reported.
                DeliverDamageFeedback(attacker, record, kFeedbackResistancePool, FeedbackValues(pool, 0));
            } else {
                amount = pool;
            }
        } else if (pool != 0 && simulate == 0) {
            winner->SetInt(2, pool - use);
            DeliverDamageFeedback(attacker, record, kFeedbackResistancePool,
                                  FeedbackValues(resisted, pool - use));
        } else if (simulate == 0) {
            DeliverDamageFeedback(attacker, record, kFeedbackResistance, FeedbackValues(resisted, 0));
        }
    }
    if (const CQVSCreature* const creature = AsServerCreature()) {
        const CQVSCreatureStatistics& statistics = creature->GetStatistics();
        for (const std::uint16_t feat : {kFeatResistanceFirst, kFeatResistanceSecond}) {
            if (statistics.HasFeat(feat) == 0) {
                continue;
            }
            amount += kFeatResistancePoints;
            // The attack's detail report lists each feat's share.
            if (detail != 0 && attacker != nullptr) {
                CQVSCombatRound& round = attacker->GetCombatRound();
                round.GetAttackRecord(round.currentAttack)
                    .damageNotes.push_back(
                        CQVSDamageNote{kFeatResistancePoints, kDamageNoteResistanceFeat, damageFlags});
            }
        }
    }
    return std::max(damage - amount, 0);
}

std::int32_t CQVSObject::ReduceDamageByImmunity(CQVSCreature* attacker, std::int32_t damage,
                                                std::uint32_t damageFlags, std::int32_t simulate,
                                                std::int32_t record)
{
    const std::int32_t percent = GetImmunityPercentForFlags(damageFlags);
    std::int32_t removed = percent * damage / 100;
    // Any positive immunity takes at least one point.
    if (percent > 0 && percent * damage <= 99) {
        removed = 1;
    }
    if (simulate == 0 && percent > 0) {
        DeliverDamageFeedback(attacker, record, kFeedbackImmunity,
                              FeedbackValues(removed, static_cast<std::int32_t>(damageFlags)));
    }
    return damage - removed;
}

void CQVSObject::DeliverDamageFeedback(CQVSCreature* attacker, std::int32_t record, std::int32_t feedbackId,
                                       std::unique_ptr<CQVMessageData> data)
{
    // The feedback number travels in the data's slot 9, as the creature's
    // own feedback sends it.
    constexpr std::int32_t kFeedbackIdSlot = 9;
    // Every report of the chain names the object that took the damage.
    data->SetObjectId(0, GetId());
    if (attacker != nullptr && record == 1) {
        // Told when the attack lands, with the rest of its report.
        CQVSCombatRound& round = attacker->GetCombatRound();
        data->SetInt(kFeedbackIdSlot, feedbackId);
        round.GetAttackRecord(round.currentAttack).pendingMessages.push_back(std::move(data));
        return;
    }
    if (CQVSCreature* const creature = AsServerCreature()) {
        auto copy = std::make_unique<CQVMessageData>();
        data->CopyTo(copy.get());
        creature->NotifyFeedback(feedbackId, std::move(copy));
    }
    if (attacker != nullptr) {
        attacker->NotifyFeedback(feedbackId, std::move(data));
    }
}
