// The heads-up display's two reticles: the one that marks the selected
// target (an arrow at the margin's edge while the target is off the screen
// or behind the camera), and the fainter one over the object under the
// pointer.
#include "gui/ingame/CQVGuiMainInterface.h"

#include <cmath>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCTrigger.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiDirector.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"

namespace {

constexpr std::int32_t kArrowSize = 32;
// How close to the margin's edge a point may come before the target's reticle turns into an arrow
// and the hover reticle disappears.
constexpr std::int32_t kBand = 32;
constexpr float kPulseSeconds = 0.5f;
constexpr std::int32_t kPulseGrowth = 64;
constexpr float kHoverAlpha = 0.5f;

// The defaults stand for whatever a kind of object does not report: a door sets only friendly, so
// it is never poisoned or sized as a creature.
struct ReticleLook {
    bool friendly = true;
    bool poisoned = false;
    bool creature = false;
};

// Null when the object has no counterpart on the server side; LookOf then takes it as neither
// hostile by reputation nor poisoned.
const CQVSObject* ServerObjectOf(const CQVCObject& object)
{
    CGameObject* const server = object.GetServerObject();
    return server != nullptr ? server->AsServerObject() : nullptr;
}

// Whether the object looks friendly to the leader; nothing for the kinds a
// reticle does not mark.
bool LookOf(const CQVCCreature& leader, CQVCObject& object, ReticleLook& look)
{
    // The type decides which cast is used, and its result is used without a null test. For other
    // kinds the look keeps its defaults and the false result tells the caller not to rely on it.
    switch (object.GetObjectType()) {
    case kObjectTypeDoor: {
        const CQVCDoor::Flags& flags = object.AsClientDoor()->GetFlags();
        // Both flags are needed: a hostile door without a trap still looks friendly.
        look.friendly = !(flags.hostile && flags.trapped);
        return true;
    }
    case kObjectTypeTrigger:
        look.friendly = !object.AsClientTrigger()->IsHostile();
        return true;
    case kObjectTypePlaceable: {
        const CQVCPlaceable::Flags& flags = object.AsClientPlaceable()->GetFlags();
        const CQVSObject* const server = ServerObjectOf(object);
        const CQVSObject* const leaderServer = ServerObjectOf(leader);
        // A placeable can look hostile in two ways, both of which need its hostile flag: it is
        // trapped, or its reputation toward the leader is at or below the hostile limit. If either
        // server object is missing, the second way does not apply.
        const bool hostileToLeader = flags.hostile && server != nullptr && leaderServer != nullptr &&
                                     server->GetReputationToward(leaderServer->GetId()) <=
                                         CQVSObject::kHostileReputation;
        look.friendly = !(flags.hostile && flags.trapped) && !hostileToLeader;
        return true;
    }
    case kObjectTypeCreature: {
        look.creature = true;
        look.friendly = leader.GetInteractionKind(&object) != CQVCCreature::kInteractHostile;
        const CQVSCreature* const server = object.GetServerCreature();
        look.poisoned = server != nullptr && server->poisoned != 0;
        return true;
    }
    default:
        return false;
    }
}

// Sets rotation and alpha on each call because the target's label serves as both arrow and
// reticle; otherwise an arrow's turn of 180 would stay on the reticle that follows it.
void SetLabelPicture(CQVGuiLabel& label, const char* picture, float rotation, float alpha)
{
    CQVGuiBorderInfo& style = label.GetBorder().GetStyle();
    style.SetFill(CResName(picture), false);
    style.SetFillStyle(CQVGuiBorderInfo::kFillStretched);
    style.SetFillRotation(rotation);
    style.SetAlpha(alpha);
}

} // namespace

std::int32_t CQVGuiMainInterface::ReticleSize(bool creature, float distanceSquared)
{
    // Written as a negation so that a distance that is not a number also ends here and never
    // reaches the conversion to an integer below.
    if (!(distanceSquared < 900.0f))
        return creature ? 16 : 32;
    if (distanceSquared <= 25.0f)
        return 64;
    const float shrink = creature ? 48.0f : 32.0f;
    return 64 - static_cast<std::int32_t>((std::sqrt(distanceSquared) - 5.0f) / 25.0f * shrink);
}

std::int32_t CQVGuiMainInterface::AdvanceCombatPulse(float& pulse, float timeStep)
{
    // An exact comparison works because -1 is only assigned, by SetTarget; the countdown stops at
    // 0 and cannot run into it.
    if (pulse == -1.0f) {
        pulse = kPulseSeconds;
        return kPulseGrowth;
    }
    if (!(pulse > 0.0f))
        return 0;
    pulse -= timeStep;
    if (!(pulse > 0.0f)) {
        pulse = 0.0f;
        return 0;
    }
    return static_cast<std::int32_t>((1.0f - (kPulseSeconds - pulse) * 2.0f) * static_cast<float>(kPulseGrowth));
}

// Decides between the reticle at the point itself and an arrow on the margin's edge. Rotation 0
// belongs to the left edge, 90 to the bottom, 180 to the right and 270 to the top. All coordinates
// are relative to the panel.
CQVGuiMainInterface::ReticlePlace CQVGuiMainInterface::PlaceInMargin(const CQVGuiExtent& m, std::int32_t sx,
                                                                     std::int32_t sy, bool behind, std::int32_t size,
                                                                     std::int32_t guiWidth, std::int32_t guiHeight)
{
    ReticlePlace place;
    const bool above = sy < m.top + kBand;
    const bool below = sy > m.top + m.height - kBand;
    const std::int32_t arrowRight = m.left + m.width - kArrowSize;
    const std::int32_t arrowBottom = m.top + m.height - kArrowSize;
    place.arrow = true;
    place.rect.width = kArrowSize;
    place.rect.height = kArrowSize;
    // Behind the camera the result is always an arrow on the left or right edge. On a 1024 wide
    // screen an sx of 600 gives the left one; a point in the top band puts the arrow at the
    // bottom, and the reverse.
    if (behind) {
        // Seen from behind, left and right and up and down swap.
        const bool left = sx >= guiWidth / 2;
        place.rect.left = left ? m.left : arrowRight;
        place.rotation = left ? 0.0f : 180.0f;
        if (above)
            place.rect.top = arrowBottom;
        else if (below)
            place.rect.top = m.top;
        else
            place.rect.top = sy > guiHeight / 2 ? sy - 16 : guiHeight - (sy + 16);
        return place;
    }
    // The height for an arrow on a side edge, centred on the point by the 16 and held within the
    // margin in the top and bottom bands. As the sides are tested first, a point in a corner gets
    // a side arrow.
    const std::int32_t edgeY = above ? m.top : below ? arrowBottom : sy - 16;
    if (sx < m.left + kBand) {
        place.rect.left = m.left;
        place.rect.top = edgeY;
        place.rotation = 0.0f;
    } else if (sx > m.left + m.width - kBand) {
        place.rect.left = arrowRight;
        place.rect.top = edgeY;
        place.rotation = 180.0f;
    } else if (above) {
        place.rect = {sx - 16, m.top, kArrowSize, kArrowSize};
        place.rotation = 270.0f;
    } else if (below) {
        place.rect = {sx - 16, arrowBottom, kArrowSize, kArrowSize};
        place.rotation = 90.0f;
    } else {
        // The only case that uses size; arrows are always 32 x 32.
        place.arrow = false;
        place.rect = {sx - size / 2, sy - size / 2, size, size};
        place.rotation = 0.0f;
    }
    return place;
}

// Every missing link, from the director to the object itself, gives null, so callers need just one
// test. The invalid id is not looked up at all.
CQVCObject* CQVGuiMainInterface::ClientObjectOf(ObjectId id) const
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CGameObject* const object = client != nullptr && id != kInvalidObjectId ? client->GetGameObject(id) : nullptr;
    return object != nullptr ? object->AsClientObject() : nullptr;
}

// Writes sx and sy only when the object is in front of the camera; otherwise they keep the
// caller's values, so callers have to initialise them.
std::int32_t CQVGuiMainInterface::ProjectObject(const CQVCObject& object, std::int32_t& sx, std::int32_t& sy) const
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVCModule* const module = client != nullptr ? client->GetCore()->loadedModule : nullptr;
    const Camera* const camera = module != nullptr ? module->GetCamera() : nullptr;
    if (camera == nullptr)
        return CQVCObject::kScreenNotVisible;
    // A camera can only have been reached through the director, so m_director needs no further
    // test here.
    const CQVCScreenProjection projection(*camera, m_director->GetScreenHeight());
    Vector point;
    const std::int32_t seen = object.GetScreenPosition(projection, point);
    if (seen == CQVCObject::kScreenInFront) {
        const CQVGuiExtent panel = GetScreenRect();
        // Converting a float beyond the integer's range is undefined, so huge values are clamped
        // to a million either way and values that are not finite become 0.
        const auto pixel = [](float value) {
            return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, -1.0e6f, 1.0e6f)) : 0;
        };
        // From screen to panel coordinates, the ones in which the margin and the labels' extents
        // are given.
        sx = pixel(point.x) - panel.left;
        sy = pixel(point.y) - panel.top;
    }
    return seen;
}

CQVGuiExtent CQVGuiMainInterface::ReticleMargin() const
{
    if (IsBound(m_arrowMargin))
        return m_arrowMargin.GetExtent();
    // Starts at 0, 0 and not at the panel's own corner, since the margin is measured inside the
    // panel.
    return {0, 0, GetExtent().width, GetExtent().height};
}

void CQVGuiMainInterface::PlaceTargetReticle(float timeStep)
{
    CQVCObject* const target = ClientObjectOf(m_selectedTarget);
    const CQVCCreature* const leader = GetPartyLeader();
    if (target == nullptr || leader == nullptr) {
        m_targetReticle.SetVisible(false);
        return;
    }
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    const std::int32_t seen = ProjectObject(*target, sx, sy);
    if (seen == CQVCObject::kScreenNotVisible) {
        m_targetInfo.SetBarStyle(true, false);
        m_targetReticle.SetVisible(false);
        return;
    }
    const Vector offset = target->GetPosition() - leader->GetPosition();
    const float d = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    ReticleLook look;
    if (!LookOf(*leader, *target, look))
        return;
    std::int32_t size = ReticleSize(look.creature, d);
    const char* reticle = look.friendly ? "friendlyreticle2" : "hostilereticle2";
    const char* arrow = look.friendly ? "friendlyarrow" : "hostilearrow";
    // ClientObjectOf returns null without a director, so the early return above already covers
    // that case.
    CClientExoApp* const client = m_director->GetClient();
    // The pulse runs only for a hostile creature during combat. A target chosen earlier keeps its
    // -1 until then, so the pulse still starts in full when the fight does.
    if (look.creature && !look.friendly && client != nullptr && client->IsInCombat()) {
        reticle = "combatreticle";
        size += AdvanceCombatPulse(CombatReticlePulse, timeStep);
    }
    m_targetInfo.SetBarStyle(look.friendly, look.poisoned);
    const CQVGuiExtent margin = ReticleMargin();
    const ReticlePlace place = PlaceInMargin(margin, sx, sy, seen == CQVCObject::kScreenBehind, size,
                                             m_director->GetScreenWidth(), m_director->GetScreenHeight());
    m_targetReticle.SetExtent(place.rect);
    SetLabelPicture(m_targetReticle, place.arrow ? arrow : reticle, place.rotation, 1.0f);
    m_targetReticle.SetVisible(true);
}

void CQVGuiMainInterface::SetTarget(ObjectId id)
{
    // Choosing the same target again may not restart the pulse, or repeated calls would hold the
    // reticle at its largest.
    if (id == m_selectedTarget)
        return;
    m_selectedTarget = id;
    // A new target starts the combat reticle's pulse again.
    CombatReticlePulse = -1.0f;
}

void CQVGuiMainInterface::PlaceHoverReticle()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr)
        return;
    CClientAppCore& core = *client->GetCore();
    HoverTargetId = core.hoverId;
    CQVCObject* const object = ClientObjectOf(HoverTargetId);
    const CQVClientOptions* const options = client->GetOptions();
    const bool mouseLookOption = options != nullptr && options->IsGameplayFlagOn(CQVClientOptions::kMouseLookBit);
    // The hover reticle is allowed only when option and held state agree, both on or both off.
    // When they differ it is hidden, and an object's id is withdrawn from HoverTargetId too.
    if (mouseLookOption != (core.lookHeld != 0)) {
        if (object != nullptr)
            HoverTargetId = kInvalidObjectId;
        m_hoverReticle.SetVisible(false);
        return;
    }
    const CQVCCreature* const leader = GetPartyLeader();
    // The leader is never marked, even with the pointer over him.
    if (leader == nullptr || object == nullptr || object == leader) {
        m_hoverReticle.SetVisible(false);
        return;
    }
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    const std::int32_t seen = ProjectObject(*object, sx, sy);
    if (seen == CQVCObject::kScreenNotVisible)
        return;
    ReticleLook look;
    if (!LookOf(*leader, *object, look)) {
        m_hoverReticle.SetVisible(false);
        return;
    }
    const Vector offset = object->GetPosition() - leader->GetPosition();
    const std::int32_t size =
        ReticleSize(look.creature, offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    const CQVGuiExtent m = ReticleMargin();
    // The same limits PlaceInMargin uses for drawing a reticle and not an arrow, the edges of the
    // band included. The hover reticle has no arrow, so outside them it is hidden.
    const bool inside = seen == CQVCObject::kScreenInFront && sx >= m.left + kBand &&
                        sx <= m.left + m.width - kBand && sy >= m.top + kBand && sy <= m.top + m.height - kBand;
    if (!inside) {
        m_hoverReticle.SetVisible(false);
        return;
    }
    m_hoverReticle.SetExtent({sx - size / 2, sy - size / 2, size, size});
    SetLabelPicture(m_hoverReticle, look.friendly ? "friendlyreticle" : "hostilereticle", 0.0f, kHoverAlpha);
    m_hoverReticle.SetVisible(true);
}
