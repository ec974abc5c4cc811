// A placeable casting a spell (a turret, a trapped console): the cast is
// queued as an action and, when it runs, released toward its target.
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// The cast action's parameters.
constexpr std::uint32_t kCastSpell = 0;
// These indexes must match the order in which QueueCastSpell lists the parameters. Entry 1 is the
// spare value, which RunCastSpellAction does not read.
constexpr std::uint32_t kCastTarget = 2;
constexpr std::uint32_t kCastX = 3;
constexpr std::uint32_t kCastY = 4;
constexpr std::uint32_t kCastZ = 5;
constexpr std::uint32_t kCastFlags = 6;
// The top bit lies clear of the low byte that names the projectile path: path 5 cast instantly is
// stored as 0x80000005, and masking with 0xFF still gives 5.
constexpr std::uint32_t kInstantFlag = 0x80000000u;

} // namespace

std::int32_t CQVSPlaceable::QueueCastSpell(std::int32_t spellId, std::int32_t spare, ObjectId target,
                                           const Vector& point, std::uint32_t flags, std::int32_t instant)
{
    Vector location = point;
    if (target != kInvalidObjectId) {
        CServerExoApp* const server = GetServerExoApp();
        const CQVSObject* const object = server != nullptr ? server->FindServerObject(target) : nullptr;
        if (object == nullptr || object->GetAreaId() != GetAreaId()) {
            return 0;
        }
        // The target's position is taken when the cast is queued. RunCastSpellAction uses the
        // stored point, even if the target has moved by then.
        location = object->GetPosition();
    }
    if (instant != 0) {
        flags |= kInstantFlag;
    }
    QueueAction(kActionCastSpell, kNewGroup,
                ActionParameters(CQVSActionParameter::Int(spellId), CQVSActionParameter::Int(spare),
                                 CQVSActionParameter::Object(target), CQVSActionParameter::Float(location.x),
                                 CQVSActionParameter::Float(location.y), CQVSActionParameter::Float(location.z),
                                 CQVSActionParameter::Int(static_cast<std::int32_t>(flags))));
    return 1;
}

std::int32_t CQVSPlaceable::RunCastSpellAction(CQVSQueuedAction& entry)
{
    std::int32_t spellId = -1;
    ObjectId target = kInvalidObjectId;
    Vector location;
    std::int32_t flagWord = 0;
    // Everything is read into locals first, so an entry with a missing parameter fails without
    // touching the cast fields. A placeable that died after queueing fails here too.
    if (IsDead() != 0 || !entry.GetInt(kCastSpell, spellId) || !entry.GetObjectId(kCastTarget, target) ||
        !entry.GetFloat(kCastX, location.x) || !entry.GetFloat(kCastY, location.y) ||
        !entry.GetFloat(kCastZ, location.z) || !entry.GetInt(kCastFlags, flagWord)) {
        return kActionFailed;
    }
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    if (spells == nullptr || spells->GetEntry(spellId) == nullptr) {
        return kActionFailed;
    }
    // The word travelled as a signed integer and is negative when the instant bit is set; the cast
    // back to unsigned restores the same bits.
    const auto flags = static_cast<std::uint32_t>(flagWord);
    const auto path = static_cast<std::uint8_t>(flags & 0xFF);
    // The cast fields are filled before the delay is computed, because that call is handed only
    // the path.
    castSpellId = spellId;
    castTargetId = target;
    castTargetLocation = location;
    castImpactScheduled = 0;
    ComputeSpellImpactDelay(path);
    // The spell's visual flies at once, to the players near either end, and
    // the impact lands when it arrives.
    ScheduleSpellImpact(spellId, target, location, kInvalidObjectId, path);
    return kActionDone;
}
