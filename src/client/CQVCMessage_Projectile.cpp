// The server's projectiles (34): a spell's (1), launched from its caster's
// casting node with the cast's visuals and sound, and a weapon's shot (2),
// its bolt fired from the shooter's muzzle with flash, shot sound and
// impact. Only what the client shows: the server has decided the hit.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCObjectUpdateList.h"
#include "client/CQVCProjectile.h"
#include "game/CGameObjectTable.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSpellEntry.h"
#include "server/rules/CQVSpellTable.h"

namespace {

constexpr std::uint8_t kMinorLaunch = 1;
constexpr std::uint8_t kMinorVolley = 2;
// The kind decides the tail of a launch body: 6 brings a spell id, 7 a spell id and a path byte,
// and any other value three bytes.
constexpr std::uint8_t kKindSpell = 6;
constexpr std::uint8_t kKindSpellWithPath = 7;
constexpr std::uint8_t kPathLinked = 7;
constexpr std::uint8_t kPathSplit = 4;
// The four more a split path launches.
constexpr int kSplitCopies = 4;
// The proxy target outlives the flight by this much.
constexpr std::uint64_t kProxyLingerMs = 500;
// A volley with this value is refused before it is used as a row of the ammunition table.
constexpr std::uint8_t kNoAmmunition = 255;
constexpr std::int32_t kCastSoundGroup = 13;
constexpr std::int32_t kShotSoundGroup = 15;
constexpr float kCastSoundHeight = 1.5f;
constexpr std::uint8_t kModelPart = CQVCAnimBase::kPartModel;
// The equipment slots of the two hands.
constexpr std::uint32_t kRightHandSlot = 16;
constexpr std::uint32_t kLeftHandSlot = 32;
// The force shield's rows name up to four appearances.
constexpr int kShieldAppearances = 4;

// Gives the unit vector from start to end. From (0, 0, 1) to (3, 4, 1) the squared length is 25,
// so the result is (0.6, 0.8, 0). Points that all but coincide give the x axis, which avoids
// dividing by a length near zero.
Vector FlightDirection(const Vector& start, const Vector& end)
{
    const Vector along = end - start;
    const float squared = along.x * along.x + along.y * along.y + along.z * along.z;
    if (squared <= 1e-5f) {
        return Vector{1.0f, 0.0f, 0.0f};
    }
    const float length = std::sqrt(squared);
    return Vector{along.x / length, along.y / length, along.z / length};
}

// Where the model's node stands in the world; false without one.
bool NodePosition(const Gob* model, const char* node, Vector& position)
{
    const Part* const part = model != nullptr ? model->FindPart(node) : nullptr;
    // Without the node the caller's position is left untouched, so it can be filled with a
    // fallback beforehand.
    if (part == nullptr) {
        return false;
    }
    Quaternion orientation;
    part->GetWorldTransform(position, orientation);
    return position.IsFinite();
}

// Names the node a spell leaves from. Zero and values above 3 fall back to the root.
const char* SpawnNode(std::uint8_t spawnPoint)
{
    switch (spawnPoint) {
    case 1: return "handconjure";
    case 2: return "headconjure";
    case 3: return "rhand";
    default: return "root";
    }
}

// The cell of the column "<prefix><n>" of the row; false when the table, the
// row or the cell is missing.
bool NumberedCell(const C2DA& table, std::int32_t row, const char* prefix, std::int32_t number, CExoText& value)
{
    // The prefix and the number are joined without padding: "Model" and 2 give "Model2".
    char column[32];
    std::snprintf(column, sizeof column, "%s%d", prefix, static_cast<int>(number));
    // The row is checked against both ends before the cell is read, and an empty cell counts as
    // missing.
    return row >= 0 && row < table.GetRowCount() && table.GetString(row, CExoText(column), value) && !value.IsEmpty();
}

// Plays nothing when there is no sound system or the name is empty, so callers can pass an
// optional table cell straight in.
void PlayOneShot(const CExoText& name, std::int32_t group, const Vector& position, float height)
{
    CExoSoundSystem* const sound = GetSoundSystem();
    if (sound != nullptr && !name.IsEmpty()) {
        sound->PlaySoundOneShot3D(name, group, 0, 0, position, height);
    }
}

} // namespace

bool CQVCMessage::HandleSafeProjectile(std::uint8_t minor)
{
    if (minor == kMinorVolley) {
        return HandleProjectileVolley();
    }
    return minor == kMinorLaunch && HandleProjectileLaunch();
}

// Takes over a prepared projectile, gives it an id, an area and a scene, and returns it as a plain
// pointer. Null means it could not be filed.
CQVCProjectile* CQVCMessage::FileProjectile(std::unique_ptr<CQVCProjectile> projectile)
{
    CQVCArea* const area = GetUpdateArea();
    CGameObjectTable* const table = m_app.GetObjectTable();
    // On this return the projectile is still owned by the parameter and is destroyed with it.
    if (area == nullptr || table == nullptr || !projectile->AddToObjectTableUnderNewId(*table)) {
        return nullptr;
    }
    // The unique pointer lets go only after the object table has accepted the projectile.
    // Releasing it earlier would leak it when that step fails.
    CQVCProjectile* const filed = projectile.release();
    filed->SetArea(area);
    if (CQVCObjectUpdateList* const list = m_app.GetObjectUpdateList()) {
        list->AddObject(*filed);
    }
    filed->AttachToScene(area->GetScene());
    return filed;
}

// Builds and files one spell projectile, or returns null when its model cannot be loaded or it
// cannot be filed. A null facing leaves the orientation the new projectile starts with.
CQVCProjectile* CQVCMessage::LaunchSpellProjectile(std::uint32_t spellId, const CQVSpellEntry& spell, const Vector& from,
                                                   const Vector* facing, std::uint32_t flightMs, const Vector& end,
                                                   std::uint8_t pathKind)
{
    auto projectile = std::make_unique<CQVCProjectile>();
    projectile->SetSpell(spellId);
    // The model is loaded before filing, so a spell with a bad model leaves nothing in the object
    // table.
    if (!projectile->LoadModel(spell.ProjModel.GetText(), kModelPart, CQVCCreature::kBodyModelKind)) {
        return nullptr;
    }
    projectile->SetPosition(from);
    if (facing != nullptr) {
        projectile->SetOrientation(*facing);
    }
    CQVCProjectile* const launched = FileProjectile(std::move(projectile));
    if (launched == nullptr) {
        return nullptr;
    }
    launched->SetTravelStep(flightMs);
    launched->PlayAnimation(1, 0, 0);
    launched->SetDestination(end);
    // The path comes last, when the projectile already has its start, scene, flight time and
    // destination.
    launched->BuildPath(pathKind);
    return launched;
}

// Reads a launch and shows it. False is kept for a body that is short or has unusable points. A
// spell the client cannot find, or one without a projectile, is still a handled message and gives
// true.
bool CQVCMessage::HandleProjectileLaunch()
{
    if (IsReadPastEnd()) {
        return false;
    }
    const auto sourceId = static_cast<ObjectId>(ReadUInt64());
    const auto targetId = static_cast<ObjectId>(ReadUInt64());
    const Vector start = ReadVector();
    const Vector end = ReadVector();
    const std::uint32_t flightMs = ReadUInt32(32);
    const std::uint8_t kind = ReadUInt8(8);
    // These two values are read only to reach the fields behind them.
    ReadUInt32(32);
    ReadInt32(32);
    if (IsReadPastEnd()) {
        return false;
    }
    std::uint32_t spellId = 0;
    std::uint8_t pathKind = 0;
    // The tail depends on the kind, so the spell id stays 0 for other kinds and the path stays 0
    // for kind 6 until the spell's own row supplies it.
    if (kind == kKindSpell || kind == kKindSpellWithPath) {
        spellId = ReadUInt32(32);
        if (kind == kKindSpellWithPath) {
            pathKind = ReadUInt8(8);
        }
    } else {
        pathKind = ReadUInt8(8);
        ReadUInt8(8);
        ReadUInt8(8);
    }
    // Points that are no numbers would fly nowhere.
    if (IsReadPastEnd() || !start.IsFinite() || !end.IsFinite()) {
        return false;
    }
    CGameObject* const sourceObject = sourceId != kInvalidObjectId ? m_app.GetGameObject(sourceId) : nullptr;
    CQVCObject* const source = sourceObject != nullptr ? sourceObject->AsClientObject() : nullptr;
    const Vector direction = FlightDirection(start, end);
    ObjectId target = targetId;
    if (targetId != kInvalidObjectId && m_app.GetGameObject(targetId) == nullptr) {
        // A target the client does not have: a stand-in where the flight
        // ends, gone once it has landed.
        const std::uint64_t lifetime =
            std::min<std::uint64_t>(std::uint64_t{flightMs} + kProxyLingerMs, std::numeric_limits<std::uint32_t>::max());
        // The sum was made in 64 bits and capped, so this cast loses nothing. A flight of 1200 ms
        // gives 1700, and one of 4294967295 stays there, where a 32-bit sum would have wrapped to
        // 499.
        if (CQVCCreature* const proxy = MakeProxy(end, static_cast<std::uint32_t>(lifetime))) {
            target = proxy->GetId();
        }
    }
    if (kind != kKindSpell && kind != kKindSpellWithPath) {
        return true;
    }
    const CQVRules* const rules = GetRules();
    // The id is capped before it becomes signed: 0xFFFFFFFF turns into 2147483647, not into row
    // -1.
    const CQVSpellEntry* const spell =
        rules != nullptr && rules->GetSpellTable() != nullptr
            ? rules->GetSpellTable()->GetEntry(static_cast<std::int32_t>(std::min<std::uint32_t>(spellId, INT32_MAX)))
            : nullptr;
    if (spell == nullptr) {
        return true;
    }
    // The fallback launch point is one unit above the start. It holds when there is no source or
    // its model lacks the node.
    Vector launch = start + Vector{0.0f, 0.0f, 1.0f};
    // Kind 6 takes its path from the spell's row, kind 7 keeps the one just read. The cap matters
    // for the byte cast: 300 becomes 255, where a bare cast would give 44.
    if (kind == kKindSpell) {
        pathKind = static_cast<std::uint8_t>(std::min<std::uint32_t>(spell->ProjType, 255));
    }
    if (source != nullptr) {
        // Only a creature shows cast visuals, but any source with a model can supply the launch
        // node below.
        if (CQVCCreature* const caster = source->AsClientCreature()) {
            caster->StartCastVisuals(spell->CastHeadVisual, spell->CastHandVisual, spell->CastGrndVisual);
        }
        NodePosition(source->GetModelPart(kModelPart), SpawnNode(spell->ProjSpwnPoint), launch);
    }
    PlayOneShot(spell->CastSound.GetText(), kCastSoundGroup, source != nullptr ? source->GetPosition() : start,
                kCastSoundHeight);
    // The visuals and the sound come before this test, so a spell that throws nothing still shows
    // and sounds its casting.
    if (spell->Proj == 0) {
        return true;
    }
    // The first projectile faces up and forward, whatever the real direction of flight. On a
    // linked path it is given no facing.
    const Vector upward{0.0f, 1.0f, 1.0f};
    LaunchSpellProjectile(spellId, *spell, launch, pathKind != kPathLinked ? &upward : nullptr, flightMs, end, pathKind);
    if (pathKind == kPathSplit) {
        for (int copy = 0; copy < kSplitCopies; ++copy) {
            if (CQVCProjectile* const extra = LaunchSpellProjectile(spellId, *spell, launch, &direction, flightMs, end, kPathSplit)) {
                extra->SetImpactModel(target, CExoText());
            }
        }
    }
    return true;
}

// Reads a weapon's shot and fires one bolt. Unlike a spell launch it answers false when the
// shooter, the ammunition row, the model or the filing fails, so nothing is shown for half a shot.
bool CQVCMessage::HandleProjectileVolley()
{
    const auto shooterId = static_cast<ObjectId>(ReadUInt64());
    const auto targetId = static_cast<ObjectId>(ReadUInt64());
    const Vector start = ReadVector();
    const Vector end = ReadVector();
    const std::int32_t flightMs = ReadInt32(32);
    const std::uint8_t pathKind = ReadUInt8(8);
    const std::int32_t muzzle = ReadInt32(32);
    const std::uint8_t ammunition = ReadUInt8(8);
    const std::uint8_t variant = ReadUInt8(8);
    const std::int32_t extra = ReadInt32(32);
    // A body cut short would fire from zeros; points that are no numbers
    // fly nowhere.
    if (IsReadPastEnd() || !start.IsFinite() || !end.IsFinite()) {
        return false;
    }
    CQVCCreature* const shooter = m_app.GetCreatureById(shooterId);
    if (shooter == nullptr || ammunition == kNoAmmunition) {
        return false;
    }
    Gob* holder = nullptr;
    const char* node = nullptr;
    ChooseMuzzle(*shooter, muzzle, holder, node);
    const C2DA* const rows = GetRulesTable(CQVRulesTableSet::AmmunitionTypes);
    CExoText model;
    // The ammunition picks the row and the variant the column, so variant 2 reads "Model2" here
    // and "ImpactSound2" and "ShotSound2" further down. Only the model is required.
    if (rows == nullptr || !NumberedCell(*rows, ammunition, "Model", variant, model)) {
        return false;
    }
    auto projectile = std::make_unique<CQVCProjectile>();
    if (!projectile->LoadModel(model, kModelPart, CQVCCreature::kBodyModelKind)) {
        return false;
    }
    projectile->SetEnvironmentMap(kModelPart, 1, CExoText("DEFAULT"));
    projectile->SetPosition(start);
    projectile->SetOrientation(FlightDirection(start, end));
    projectile->SetOrientationMode(2);
    // The flight time is signed in this message. A negative one is raised to 0 before the cast,
    // which would otherwise turn -1 into about 49 days.
    projectile->SetTravelStep(static_cast<std::uint32_t>(std::max(flightMs, 0)));
    projectile->ResetSteps();
    projectile->PlayAnimation(1, 0, 0);
    CExoText cell;
    // The cell must be a plain name before it becomes a resource name. If it is not, the bolt
    // flies on with no impact sound set.
    if (NumberedCell(*rows, ammunition, "ImpactSound", variant, cell) && CResName::IsPlainName(cell)) {
        projectile->SetImpactSound(CResName(cell));
    }
    projectile->SetDestination(end);
    // The message's path kind is not the path that gets built. Kinds 8, 9 and 10 turn into 14, 15
    // and 16, and all others keep the homing path.
    std::int32_t path = CQVCProjectile::kPathHoming;
    switch (pathKind) {
    case 1:
    case 2:
    case 3:
    case 5:
        projectile->SetImpactModel(targetId, CExoText("impact"));
        projectile->SetImpactEnabled(true);
        // Of the four kinds handled together here, only kind 2 raises the second flag.
        projectile->SetImpactFlags(1, pathKind == 2 ? 1 : 0, 0);
        break;
    case 8:
    case 9:
    case 10:
        projectile->SetShooter(shooterId);
        projectile->SetImpactEnabled(true);
        projectile->SetExtraValue(extra);
        projectile->SetImpactModel(targetId, CExoText("impact_bolt"));
        if (pathKind == 10) {
            // The target may be unknown to the client. ShieldRadius takes the null and answers 0.
            projectile->SetShieldRadius(ShieldRadius(m_app.GetCreatureById(targetId)));
            projectile->SetImpactFlags(1, 0, 0);
            path = 16;
        } else if (pathKind == 8) {
            path = 14;
        } else {
            // Kind 9 ends at the shooter instead. This has to follow the general SetDestination
            // above, which would otherwise overwrite it, while the facing toward the original end
            // stays.
            projectile->SetDestination(shooter->GetPosition());
            projectile->SetImpactFlags(1, 0, 0);
            path = 15;
        }
        break;
    default:
        // Kinds without a case of their own get neither a target nor an impact model.
        projectile->SetImpactModel(kInvalidObjectId, CExoText());
        break;
    }
    // The unique pointer is empty after this move, so the remaining steps go through the filed
    // pointer.
    CQVCProjectile* const fired = FileProjectile(std::move(projectile));
    if (fired == nullptr) {
        return false;
    }
    fired->BuildPath(path);
    CExoText flash;
    // The flash has one column for the whole row, without a variant number.
    rows->GetString(ammunition, CExoText("MuzzleFlash"), flash);
    fired->AttachMuzzleFlash(flash, holder, node);
    if (NumberedCell(*rows, ammunition, "ShotSound", variant, cell)) {
        PlayOneShot(cell, kShotSoundGroup, start, 0.0f);
    }
    return true;
}

// Picks the model and node the flash hangs on: 0 is the right hand, 1 the left, 2 the body's
// impact node. Other values leave both null. The holder can also be null beside a node name, when
// the hand has no model.
void CQVCMessage::ChooseMuzzle(const CQVCCreature& shooter, std::int32_t muzzle, Gob*& holder, const char*& node) const
{
    Gob* const body = shooter.GetModelPart(kModelPart);
    // The model the animation driver holds in that hand comes first. The equipped item's own model
    // is used only when the driver has none.
    const auto weaponModel = [this, &shooter](std::uint32_t slot, int hand) -> Gob* {
        if (const CQVCAnimBase* const driver = shooter.GetAnimationDriver()) {
            if (Gob* const wielded = driver->GetWieldedModel(hand)) {
                return wielded;
            }
        }
        const CQVCItem* const item = m_app.GetItemById(shooter.GetEquippedItemId(slot));
        return item != nullptr ? item->GetModelPart(kModelPart) : nullptr;
    };
    holder = nullptr;
    node = nullptr;
    switch (muzzle) {
    case 0:
    case 1: {
        const char* const own = muzzle == 0 ? "rbullet" : "lbullet";
        // A muzzle node on the body itself wins over the weapon's hook.
        if (body != nullptr && body->FindPart(own) != nullptr) {
            holder = body;
            node = own;
        } else {
            holder = weaponModel(muzzle == 0 ? kRightHandSlot : kLeftHandSlot, muzzle);
            node = "bullethook";
        }
        break;
    }
    case 2:
        holder = body;
        node = "impact";
        break;
    default:
        break;
    }
}

// Finds the radius for the target's appearance in its shield's row. Appearance 0 reads
// "Radius_00", a match in "Appearance_03" reads "Radius_03", and no match reads "Radius_05". A
// missing target or table gives 0.
float CQVCMessage::ShieldRadius(const CQVCCreature* target) const
{
    const C2DA* const shields = GetRulesTable(CQVRulesTableSet::ForceShields);
    if (target == nullptr || shields == nullptr) {
        return 0.0f;
    }
    const std::int32_t row = target->GetEffectType107Value();
    const std::int32_t appearance = target->GetAppearance();
    // Starts one past the last appearance column, so a search that finds nothing ends on the
    // general radius.
    std::int32_t number = kShieldAppearances + 1;
    if (appearance == 0) {
        number = 0;
    } else {
        for (std::int32_t n = 1; n <= kShieldAppearances; ++n) {
            char column[32];
            std::snprintf(column, sizeof column, "Appearance_0%d", static_cast<int>(n));
            std::int32_t value = -1;
            if (shields->GetInt(row, CExoText(column), value) && value == appearance) {
                number = n;
                break;
            }
        }
    }
    char column[32];
    std::snprintf(column, sizeof column, "Radius_0%d", static_cast<int>(number));
    float radius = 0.0f;
    // A missing, negative or infinite radius becomes 0, so the caller needs no check of its own.
    if (!shields->GetFloat(row, CExoText(column), radius) || !std::isfinite(radius) || radius < 0.0f) {
        return 0.0f;
    }
    return radius;
}
