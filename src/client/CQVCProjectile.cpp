/*
 * Moves a projectile along a straight or arced path by elapsed time and settles it at the end.
 * BuildPath takes the current position as the start, shortens the aim for a shield, works out the
 * arc height and starts the flight, so position, destination and shield radius must be set before
 * it. Update then derives each position from the start and the elapsed share of the flight time,
 * and hands over to Land once that time is used up.
 */
#include "client/CQVCProjectile.h"

#include <algorithm>
#include <cmath>

#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "render/scene/Gob.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

constexpr const char* kBeastImpact = "c_cow_dead";
constexpr const char* kImpactSuffix = "_impact";
constexpr std::int32_t kLastPathKind = 16;
constexpr std::uint8_t kModelPart = 255;

} // namespace

CQVCProjectile::CQVCProjectile() : CQVCObject(kObjectTypeProjectile) {}

// The flash hangs on another object's model, so it is released here through the deferred delete.
CQVCProjectile::~CQVCProjectile()
{
    if (m_muzzleFlash != nullptr) {
        DeleteGobWhenSafe(m_muzzleFlash);
    }
}

void CQVCProjectile::SetSpell(std::uint32_t spell)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellEntry* const entry =
        rules != nullptr && rules->GetSpellTable() != nullptr ? rules->GetSpellTable()->GetEntry(spell) : nullptr;
    if (entry != nullptr) {
        m_flightSound = entry->ProjSound;
        m_spellOrientation = entry->ProjOrientation;
    }
    if (spell == kBeastSpell) {
        m_impactModel = CExoText(kBeastImpact);
    }
}

// The rise grows with the flight: a length of 20 gives 5 for kPathBallistic, 10 for
// kPathHighBallistic and 7 for kPathGrenade.
float CQVCProjectile::ArcHeight(std::int32_t kind, float length)
{
    switch (kind) {
    case kPathBallistic: return 0.25f * length;
    case kPathHighBallistic: return 0.5f * length;
    case kPathGrenade: return 0.35f * length;
    default: return 0.0f;
    }
}

bool CQVCProjectile::BuildPath(std::int32_t kind)
{
    // An unknown kind is turned away before any member changes, so a flight already under way goes
    // on.
    if ((kind < kPathHoming || kind > kLastPathKind) && kind != kPathTest) {
        return false;
    }
    m_pathKind = kind;
    m_start = GetPosition();
    // A shot a force shield stops lands its radius short of the aim.
    if (m_shieldRadius > 0.0f) {
        const Vector along = m_destination - m_start;
        const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
        if (length > m_shieldRadius) {
            // With 10 to go and a radius of 2 the factor is 0.8, so the flight ends 8 along the
            // line. The result replaces m_destination, which Update and Land both read.
            m_destination = m_start + along * ((length - m_shieldRadius) / length);
        }
    }
    const Vector along = m_destination - m_start;
    m_arcHeight = ArcHeight(kind, std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z));
    m_elapsedMs = 0;
    m_flying = true;
    m_landed = false;
    return true;
}

void CQVCProjectile::SetImpactModel(ObjectId target, const CExoText& name)
{
    m_impactModel = name;
    const CClientExoApp* const app = GetClientExoApp();
    CGameObject* const found = app != nullptr && target != kInvalidObjectId ? app->GetGameObject(target) : nullptr;
    const CQVCObject* const object = found != nullptr ? found->AsClientObject() : nullptr;
    const Gob* const model = object != nullptr ? object->GetModelPart(kModelPart) : nullptr;
    // The given name stays unless the target's model has a name of its own.
    if (model != nullptr && model->GetModelName() != nullptr && model->GetModelName()[0] != 0) {
        m_impactModel = CExoText(model->GetModelName()) + CExoText(kImpactSuffix);
    }
}

void CQVCProjectile::SetImpactFlags(std::int32_t first, std::int32_t second, std::int32_t third)
{
    m_impactFlags[0] = first;
    m_impactFlags[1] = second;
    m_impactFlags[2] = third;
}

bool CQVCProjectile::AttachMuzzleFlash(const CExoText& name, Gob* holder, const char* node)
{
    if (name.IsEmpty() || holder == nullptr || node == nullptr || holder->FindPart(node) == nullptr ||
        !IsResourceName(name)) {
        return false;
    }
    Gob* const flash = CreateModelGob(name.GetChars(), nullptr, nullptr, nullptr);
    if (flash == nullptr) {
        return false;
    }
    // The earlier flash goes only once the new one exists, so a failed call leaves it in place.
    if (m_muzzleFlash != nullptr) {
        DeleteGobWhenSafe(m_muzzleFlash);
    }
    m_muzzleFlash = flash;
    flash->AttachToPart(holder, node, Gob::kAttach);
    flash->SetScene(GetScene());
    flash->PlayAnimation("impact", 0, 1.0f, 0.0f);
    return true;
}

void CQVCProjectile::Update(float seconds)
{
    CQVCObject::Update(seconds);
    if (!m_flying) {
        return;
    }
    if (std::isfinite(seconds) && seconds > 0.0f) {
        // The finite check and the cap of 3600 seconds keep the conversion to an integer in range.
        m_elapsedMs += static_cast<std::uint64_t>(std::min(seconds, 3600.0f) * 1000.0f);
    }
    // Tested before the division below, so a flight time of 0 lands at once instead of dividing by
    // zero.
    if (m_elapsedMs >= m_flightMs) {
        Land();
        return;
    }
    const float t = static_cast<float>(m_elapsedMs) / static_cast<float>(m_flightMs);
    const Vector along = m_destination - m_start;
    Vector position = m_start + along * t;
    // The factor 4t(1 - t) is 0 at both ends and 1 halfway: an arc height of 5 adds 3.75 at t =
    // 0.25 and 5 at t = 0.5. The heading uses its slope, 4(1 - 2t), which turns downward past the
    // middle.
    position.z += m_arcHeight * 4.0f * t * (1.0f - t);
    // Flying, it faces the way it goes.
    const Vector heading = Vector{along.x, along.y, along.z + m_arcHeight * 4.0f * (1.0f - 2.0f * t)};
    SetPosition(position);
    SetOrientation(heading);
}

void CQVCProjectile::Land()
{
    m_flying = false;
    m_landed = true;
    // The last step can overshoot the flight time, so the projectile is put exactly on its end
    // point.
    SetPosition(m_destination);
    if (m_impactSound.IsSet()) {
        if (CExoSoundSystem* const sound = GetSoundSystem()) {
            sound->PlaySoundOneShot3D(m_impactSound.GetText(), kImpactSoundGroup, 0, 0, m_destination, 0.0f);
        }
    }
    // Landed, it fades and its area removes it.
    SetPresenceTimed(0, 1, 0, 0);
    SetLeaving(true);
}
