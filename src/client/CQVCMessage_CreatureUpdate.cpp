// The creature's update record ('U' of type 5): the fields its flag word
// selects, each read in the server's order and applied to the client's
// creature as it is read. A creature the client does not have still has
// every field read, so that the stream stays in step.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSArea.h"

namespace {

// The flag word's groups.
constexpr std::uint32_t kPosition = 0x1;
// The bit values do not give the reading order. Position and orientation come first, then the
// portrait, the animation, the visual effects, and the animation's movement byte and path. The
// remaining groups follow the order of the tests in ReadCreatureState, where kArea and
// kMapPosition are read before kHitPoints.
constexpr std::uint32_t kOrientation = 0x2;
constexpr std::uint32_t kAnimation = 0x4;
constexpr std::uint32_t kVisualEffects = 0x8;
constexpr std::uint32_t kPortrait = 0x20;
constexpr std::uint32_t kConditions = 0x40;
constexpr std::uint32_t kSpeeds = 0x100;
constexpr std::uint32_t kMapPosition = 0x200;
constexpr std::uint32_t kHitPoints = 0x400;
constexpr std::uint32_t kHealthBand = 0x800;
constexpr std::uint32_t kCharacter = 0x1000;
constexpr std::uint32_t kCameraTarget = 0x2000;
constexpr std::uint32_t kPartyState = 0x4000;
constexpr std::uint32_t kPerception = 0x8000;
constexpr std::uint32_t kNames = 0x10000;
constexpr std::uint32_t kStateBits = 0x20000;
constexpr std::uint32_t kArea = 0x40000;
constexpr std::uint32_t kForcePoints = 0x80000;

// Squared distances: what counts as no distance, and beyond which the
// creature jumps to the place the server gives rather than walking there.
constexpr float kZeroSquared = 1e-5f;
// This is six units squared, so distances can be compared without a square root. The test that
// uses it is inclusive: exactly six units already jumps.
constexpr float kJumpSquared = 36.0f;
// The speeds come in thousandths; the run threshold is this share of the
// appearance's run distance.
constexpr float kThousandths = 1000.0f;
constexpr float kRunThreshold = 0.37f;

// These two ids are also a signal in the stream: after either of them a resource name follows, and
// after any other id none does.
constexpr std::uint16_t kFemaleCustomPortrait = 0xFFFE;
constexpr std::uint16_t kMaleCustomPortrait = 0xFFFF;
// Under this mode an object id follows the fixed fields of the conditions group.
constexpr std::uint8_t kConditionModeTargeted = 2;
// A target kind other than these two brings neither a location nor an object, only the talent
// parameter that follows every kind.
constexpr std::uint8_t kTargetLocation = 2;
constexpr std::uint8_t kTargetObject = 1;
// The attacks an attack animation keeps; the rest are read and dropped.
constexpr std::size_t kKeptAttacks = 3;

// The events a creature's modes post, set and cleared, and the stealth
// sound the player's own creature makes going in or out of stealth.
constexpr std::int32_t kEventStealthOn = 85;
constexpr std::int32_t kEventStealthOff = 86;
constexpr const char* kStealthSound = "sdr_invisible";
constexpr std::int32_t kStealthSoundGroup = 11;
constexpr std::int32_t kDeathTutorial = 15;
constexpr std::int32_t kInputModeGame = 0;

// The state bits in their order, the mode each sets and its events.
struct StateBit {
    std::uint8_t bit;
    int mode;
    std::int32_t setEvent;
    std::int32_t clearEvent;
};
// The rows are walked from first to last, so their order is the order in which the events are
// posted, with 0x40 ahead of 0x20. The mode is the bit's position, as 0x40 is 1 << 6 and gives
// mode 6. Bit 0x80 has no row and is ignored.
constexpr StateBit kStateBitEvents[] = {
    {0x01, 0, 83, 84}, {0x02, 1, 85, 86}, {0x04, 2, 87, 88},   {0x08, 3, 89, 90},
    {0x10, 4, 91, 92}, {0x40, 6, 166, 167}, {0x20, 5, 168, 169},
};
// This is compared with StateBit::mode, so it is a mode number and not a row of the table, though
// here the two coincide.
constexpr int kStealthModeIndex = 1;

// Both ends belong to the range.
bool InRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

// The same test decides whether an attack list is read and, later, whether the animation is played
// with one, so the two places cannot disagree about a number.
bool CarriesAttacks(std::int32_t animation)
{
    return animation == 10009 || animation == 10109;
}

bool CarriesTalent(std::int32_t animation)
{
    // The walks and stands most updates bring come first, below them all.
    return animation >= 10015 &&
           (InRange(animation, 10015, 10020) || animation == 10061 || animation == 10401 || animation == 11000);
}

// Each number here must also pass CarriesTalent, because the target is read inside that branch,
// while the playing code asks this test alone. A number accepted only here would be played with a
// target record whose fields were not read. 10015, 10016 and 11000 carry a talent but no target.
bool CarriesTalentTarget(std::int32_t animation)
{
    return InRange(animation, 10017, 10020) || animation == 10061 || animation == 10401;
}

// The animation a talent used on a target plays.
std::int32_t TalentActionAnimation(std::int32_t animation)
{
    // 10401 carries a target too but has no case of its own, so it comes back unchanged.
    switch (animation) {
    case 10017:
        return 10250;
    case 10018:
        return 10251;
    case 10019:
        return 10252;
    case 10020:
        return 10253;
    case 10061:
        return 10261;
    default:
        return animation;
    }
}

// Stand animations that play at once, not waiting for the walk to end.
bool IsArrivalException(std::int32_t animation)
{
    return animation == 10006 || animation == 10008 || animation == 10030 || InRange(animation, 10038, 10042) ||
           InRange(animation, 10154, 10156);
}

// Whether every component of both vectors is finite: x - x is 0 for a
// finite x and NaN for an infinite one or NaN, and NaN carries through the
// sum.
bool AreFinite(const Vector& a, const Vector& b)
{
    // The test depends on IEEE arithmetic. Compiler options that assume finite values may fold
    // each difference to 0, and every vector would then pass.
    return (a.x - a.x) + (a.y - a.y) + (a.z - a.z) + (b.x - b.x) + (b.y - b.y) + (b.z - b.z) == 0.0f;
}

ObjectId ReadId(CQVMessage& message)
{
    // Ids take 64 bits in the stream, so each call moves the read position on by eight bytes.
    return static_cast<ObjectId>(message.ReadUInt64());
}

// The floor under the point in the server's copy of the area.
Vector SnapToServerWalkmesh(const CServerExoApp& server, const CQVCArea& area, Vector point)
{
    // Client and server number the same area differently, so the id is translated before the
    // server is asked.
    const CQVSArea* const serverArea = server.FindArea(ClientToServerObjectId(area.GetId()));
    // GetHeightAt reports the room through this pointer. It stays null when the area is not found,
    // and the height is used only with a room, so the fallback height of 0 cannot reach the point.
    CQVSRoom* room = nullptr;
    const float height = serverArea != nullptr ? serverArea->GetHeightAt(point, 0, &room) : 0.0f;
    if (room != nullptr && std::isfinite(height)) {
        point.z = height;
    }
    return point;
}

// The floor under the point in the server's copy of the creature's area,
// which runs in the same process; the point as it is without one.
Vector SnapToWalkmesh(const CQVCCreature& creature, Vector point)
{
    const CServerExoApp* const server = GetServerExoApp();
    const CQVCArea* const area = creature.GetArea();
    return server != nullptr && area != nullptr ? SnapToServerWalkmesh(*server, *area, point) : point;
}

// A custom portrait's name: a plain resource name with a picture, else the
// stand-in of the gender the portrait id gives.
CExoText CheckedPortraitName(const CResName& received, std::uint16_t portraitId)
{
    const std::int32_t female = portraitId == kFemaleCustomPortrait ? 1 : 0;
    const CExoText text(received.GetCString());
    CResName name = received;
    // A bad name costs the creature its picture but not the record: it is reported, replaced, and
    // reading goes on.
    if (!CResName::IsPlainName(text)) {
        const std::string warning = "A creature update names the portrait \"" + std::string(text.GetChars()) +
                                    "\", which is no resource name: the stand-in is shown";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        name = CResName(female != 0 ? "po_hu_f_99_" : "po_hu_m_99_");
    } else {
        CQVCCreatureStats::EnsurePortraitExists(name, female);
    }
    return CExoText(name.GetCString());
}

} // namespace

// Returns false when the body ends too early or a number that must be finite is not. Groups are
// applied as they are read and nothing is rolled back, so a record that fails at its animation has
// already changed the portrait. The animation group is read in three parts, split by the visual
// effects and by the applying of the facing, and the code must keep that order.
bool CQVCMessage::UpdateCreature(ObjectId id, std::uint32_t flags)
{
    // Null when the table has no creature under this id. Each use below has to test for it, while
    // the reads must stay outside those tests.
    CQVCCreature* const creature =
        m_app.GetCore()->objectTable->GetObjectOfKind<CQVCCreature, kObjectTypeCreature>(id);

    // Position and orientation: the creature's own stand in for those not
    // sent. Both, and the byte that says whether a facing target follows,
    // are taken at once: a run the body cuts fails the record as its fields
    // would.
    const bool hasPosition = (flags & kPosition) != 0;
    const bool hasOrientation = (flags & kOrientation) != 0;
    Vector position = creature != nullptr ? creature->GetPosition() : Vector{};
    Vector orientation = creature != nullptr ? creature->GetOrientation() : kUnitX;
    ObjectId facingTarget = kInvalidObjectId;
    if (hasPosition || hasOrientation) {
        // Twelve bytes are three floats, and the orientation adds one byte for the facing flag, so
        // both groups together take 25. The enclosing test keeps a run of no bytes from being
        // asked for.
        const std::uint8_t* const run = ReadBytes((hasPosition ? 12 : 0) + (hasOrientation ? 13 : 0));
        if (run == nullptr) {
            return false;
        }
        // The fields are taken in stream order, so the position has to be drawn before the
        // orientation.
        FieldRun fields(run);
        if (hasPosition) {
            position = fields.NextVector();
        }
        if (hasOrientation) {
            orientation = fields.NextVector();
            if (fields.Next<std::uint8_t>() != 0) {
                // The id lies beyond the fixed run and is read from the message itself. The run's
                // null test does not cover it, which is why the end is checked again below.
                facingTarget = ReadId(*this);
            }
        }
    }
    if (IsReadPastEnd() || !AreFinite(position, orientation)) {
        return false;
    }
    // A facing of almost no length has no direction to normalise, so it is turned towards x. For
    // example (0, 0.001, 0) has the squared length 0.000001, below 0.00001, and becomes (1, 0.001,
    // 0), which is close enough to unit length to be used as it is.
    if (hasOrientation && DotProduct(orientation, orientation) < kZeroSquared) {
        orientation.x = 1.0f;
    }

    if ((flags & kPortrait) != 0) {
        const std::uint16_t portrait = ReadUInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            creature->SetPortraitId(portrait);
        }
        // The name is read whether or not the creature exists; only the applying depends on it.
        if (portrait == kFemaleCustomPortrait || portrait == kMaleCustomPortrait) {
            const CResName name = ReadResName(16);
            if (IsReadPastEnd()) {
                return false;
            }
            if (creature != nullptr) {
                creature->SetPortrait(CheckedPortraitName(name, portrait));
            }
        }
    }

    // The animation and what rides on it.
    const bool hasAnimation = (flags & kAnimation) != 0;
    // Taken before anything below can change it. Without an animation group the new animation
    // equals this one, so the comparison further down sees no change of animation.
    const std::int32_t currentAnimation = creature != nullptr ? creature->GetCurrentAnimation() : 0;
    std::int32_t animation = currentAnimation;
    // The first attacks, chained as the animation plays them out.
    std::unique_ptr<CQVCCreature::ActionRecord> attacks;
    std::uint32_t talent = 0;
    ObjectId talentObject = kInvalidObjectId;
    std::uint8_t targetKind = 0;
    ObjectId target = kInvalidObjectId;
    Vector targetLocation;
    std::uint32_t talentParameter = 0;
    if (hasAnimation) {
        // Checked before it is applied, as an infinite speed or NaN would otherwise stay on the
        // creature after the record fails.
        const float speed = ReadFloat(32);
        if (IsReadPastEnd() || !std::isfinite(speed)) {
            return false;
        }
        if (creature != nullptr) {
            creature->SetAnimationSpeed(speed);
        }
        animation = ReadUInt16(16);
        if (CarriesAttacks(animation)) {
            const std::uint8_t count = ReadUInt8(8);
            // Points at the empty slot the next record goes into: first the head, then the next
            // member of the record just made. The chain so keeps the order of arrival without
            // being walked for each addition.
            std::unique_ptr<CQVCCreature::ActionRecord>* link = &attacks;
            std::size_t attackCount = 0;
            // A count larger than the body ends the loop at the first attack that reads past the
            // end. The failure itself is returned after the talent branch, where one test serves
            // both kinds of animation.
            for (std::uint8_t n = 0; n < count && !IsReadPastEnd(); ++n) {
                CQVCCreature::AttackEntry entry;
                entry.target = ReadId(*this);
                entry.attackResult = ReadUInt16(16);
                entry.damage = ReadUInt16(16);
                entry.weapon = ReadUInt16(16);
                entry.weaponAttackType = ReadUInt8(8);
                entry.animationValue = ReadUInt16(16);
                entry.computedValue = ReadUInt16(16);
                entry.killingBlow = ReadBool();
                entry.criticalThreat = ReadBool();
                entry.attackMode = ReadUInt8(8);
                // With five attacks sent, all five are read, the first three are linked, and the
                // last two only move the read position on.
                if (attackCount < kKeptAttacks) {
                    *link = std::make_unique<CQVCCreature::ActionRecord>();
                    (*link)->type = CQVCCreature::ActionRecord::kAttack;
                    (*link)->actor = id;
                    (*link)->attack = entry;
                    link = &(*link)->next;
                    ++attackCount;
                }
            }
        } else if (CarriesTalent(animation)) {
            talent = ReadUInt32(32);
            talentObject = ReadId(*this);
            if (CarriesTalentTarget(animation)) {
                targetKind = ReadUInt8(8);
                if (targetKind == kTargetLocation) {
                    targetLocation = ReadVector();
                } else if (targetKind == kTargetObject) {
                    target = ReadId(*this);
                }
                // Follows the target of every kind, so it must stay outside the branches above.
                talentParameter = ReadUInt32(32);
            }
            // The talent is applied only once all of its fields, the target's included, have been
            // read within the body.
            if (!IsReadPastEnd() && creature != nullptr) {
                creature->SetTalent(talent, talentObject);
            }
            if (!targetLocation.IsFinite()) {
                return false;
            }
        }
        if (IsReadPastEnd()) {
            return false;
        }
    }

    // This stands between the animation's own fields and its movement byte because the stream
    // does. Moving it past either would make both sides read each other's bytes. The creature is
    // handed over even when null, since the changes have to be read all the same.
    if ((flags & kVisualEffects) != 0 && !ReadVisualEffectChanges(creature)) {
        return false;
    }

    std::uint8_t movement = 0;
    if (hasAnimation) {
        // The movement byte belongs to the animation group and stays 0 without it. A value of 0
        // also means below that the server names no movement kind.
        movement = ReadUInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            creature->SetMovementByte(movement);
        }
    }

    if (creature != nullptr && hasOrientation) {
        // The server sends unit facings: only another one is normalised.
        const float lengthSquared = DotProduct(orientation, orientation);
        const Vector facing = std::fabs(lengthSquared - 1.0f) < kZeroSquared ? orientation : orientation.Normalized();
        creature->SetTargetFacing(facing);
        // The creature turns at once only when it walks at an explicit speed and is not the
        // player's own; otherwise only the facing it should reach is set here.
        if (creature->HasExplicitSpeed() && id != m_app.GetPlayerCreatureId()) {
            creature->SetCurrentFacing(facing);
        }
        // Without a facing target in the record this passes kInvalidObjectId, which replaces
        // whatever target the creature had.
        creature->SetFacingTarget(facingTarget);
    }

    // A walker arriving: its stand animation waits for the walk's end when
    // the end is where the server says it stands.
    // What the table says of the animation the creature plays and the one
    // that came.
    CQVCObject::AnimationTraits was;
    CQVCObject::AnimationTraits next;
    if (creature != nullptr) {
        // The message's own table is preferred when it has one, and the rules table serves
        // otherwise.
        const C2DA* const animations =
            m_streamAnimations != nullptr ? m_streamAnimations : GetRulesTable(CQVRulesTableSet::Animations);
        creature->GetAnimationChangeTraits(animations, currentAnimation, animation, was, next);
    }
    // While this is true the new animation is not played, the path is not replaced and the
    // position is not corrected. The path's fields are still read.
    bool finishesWalk = false;
    if (creature != nullptr && !was.stationary && next.stationary && next.looping &&
        !IsArrivalException(animation)) {
        // The stand animation is stored even when the walk turns out not to be finishing. In that
        // case the code below plays it straight away.
        creature->SetLoopingAnimation(animation);
        const std::vector<Vector>& path = creature->GetPath();
        // Without a position in the record any walk under way is allowed to finish. Heights are
        // left out of the comparison, so a path end and a position that differ only in z count as
        // the same place.
        finishesWalk = !path.empty() && (!hasPosition || DistanceSquaredXY(path.back(), position) < kZeroSquared);
    }

    if (creature != nullptr && !finishesWalk) {
        // A creature still at Vector{} is treated as one not placed yet. It is put at the received
        // position before it starts walking, so that it does not set out from the origin.
        const bool startsWalking = was.stationary && !next.stationary &&
                                   creature->GetPosition() == Vector{};
        if (startsWalking || creature->IsReentry()) {
            if (hasPosition) {
                creature->SetPosition(position);
                creature->SetLastKnownPosition(position);
            }
            // The mark is used up by this update, even when the update brought no position.
            creature->SetReentry(false);
        }
        // Looping and other lasting animations are played directly. Those that are fire-and-forget
        // need a record of attacks or of a talent target; one that carries neither is not played
        // here.
        if (!next.fireAndForget) {
            if (hasAnimation) {
                creature->PlayAnimation(animation, 0, 0);
            }
        } else if (hasAnimation && CarriesAttacks(animation)) {
            // The chain is handed over and the local pointer is empty afterwards. It is also empty
            // when the record announced no attacks.
            creature->PlayActionAnimation(animation, std::move(attacks));
        } else if (hasAnimation && CarriesTalentTarget(animation)) {
            // The mapped animation is started first and the action, with its target, is queued
            // under the number received. For 10017 that means playing 10250 and then the action
            // 10017.
            creature->PlayAnimation(TalentActionAnimation(animation), 0, 0);
            auto record = std::make_unique<CQVCCreature::ActionRecord>();
            record->type = CQVCCreature::ActionRecord::kTalentTarget;
            record->actor = id;
            record->targetKind = targetKind;
            record->target = target;
            record->location = targetLocation;
            record->talent = talent;
            record->parameter = talentParameter;
            creature->PlayActionAnimation(animation, std::move(record));
        }
    }

    // The path: its count, the speed and the points.
    const bool walking = creature != nullptr && !next.stationary;
    std::size_t count = 0;
    bool hasSpeed = false;
    // Keeps this value when the record sends no speed, so it is finite for the check below and
    // usable as a path speed.
    float speed = 1.0f;
    // The points are kept in the message's own list, which keeps its room
    // from one record to the next.
    std::vector<Vector>& points = m_pathPoints;
    points.clear();
    if (hasAnimation) {
        // The count and its points are read even for a creature that stands or finishes its walk;
        // what happens to them is decided afterwards.
        count = ReadUInt16(16);
        if (count != 0) {
            hasSpeed = ReadBool();
            if (hasSpeed) {
                speed = ReadFloat(32);
            }
        }
        if (IsReadPastEnd() || !std::isfinite(speed)) {
            return false;
        }
        // Each point takes twelve bytes: a count beyond the body reads past
        // its end without making room for it.
        if (count != 0) {
            // The bytes left in the body bound the room asked for. A count of 65535 with 120 bytes
            // left reserves ten points, and the eleventh read then fails the record.
            points.reserve(std::min<std::size_t>(count, (GetReadSize() - GetReadPosition()) / 12));
        }
        for (std::size_t n = 0; n < count; ++n) {
            const Vector point = ReadVector();
            if (IsReadPastEnd() || !point.IsFinite()) {
                return false;
            }
            points.push_back(point);
        }
    } else if (creature != nullptr && walking) {
        // Without an animation group the creature's own path supplies the count. A walk under way
        // so still takes the walking branch below and is not pulled to the received position.
        count = creature->GetPath().size();
    }

    // Whether the creature walks at its own speed under another movement
    // kind than the one the server now names: its walk then stands as it is.
    const bool keepsOwnWalk = creature != nullptr && creature->HasExplicitSpeed() && movement != 0 &&
                              movement != creature->GetMovementKind();
    // Starts out true for a creature that is not finishing a walk. The walking branch switches it
    // off, since a creature with a path is led by that path and not by single positions.
    bool correctPosition = creature != nullptr && !finishesWalk;
    if (creature != nullptr && !finishesWalk && walking && count != 0) {
        correctPosition = false;
        // An explicit speed is only ever added here: a later path without a speed does not take
        // the mark away.
        creature->SetExplicitSpeed(creature->HasExplicitSpeed() || hasSpeed);
        creature->SetPathSpeed(speed);
        // Needed before points.back(): without the animation group the count comes from the
        // creature's path while the list of points is empty.
        if (hasAnimation) {
            const Vector& last = points.back();
            const std::vector<Vector>& path = creature->GetPath();
            // A path ending where the current one ends is not set again, so repeated updates do
            // not restart the walk. The end alone is compared; different points in between go
            // unnoticed.
            if (path.empty() || DistanceSquaredXY(path.back(), last) > kZeroSquared) {
                creature->SetPath(points, movement, position);
            } else if (DistanceSquaredXY(creature->GetPosition(), last) < kZeroSquared) {
                creature->PlayAnimation(creature->GetLoopingAnimation(), 0, 0);
            }
        }
        if (hasOrientation && facingTarget == kInvalidObjectId) {
            creature->SetFacingTarget(kInvalidObjectId);
        }
    } else if (creature != nullptr && !finishesWalk && !walking && hasAnimation) {
        // A standing animation normally drops the path. A creature keeping its own walk holds on
        // to it, and takes at most a new speed.
        if (keepsOwnWalk) {
            if (count != 0) {
                creature->SetExplicitSpeed(creature->HasExplicitSpeed() || hasSpeed);
                creature->SetPathSpeed(speed);
            }
        } else {
            creature->SetPathPoints({});
        }
    }

    // The first flag is false without a creature, which is what allows the pointer to be used
    // below without a test.
    if (correctPosition && !keepsOwnWalk) {
        const Vector received = SnapToWalkmesh(*creature, position);
        if (hasPosition) {
            // Compared with the last position received and not with where the creature is now. The
            // same position sent again therefore does not restart the movement timer.
            if (DistanceSquared(received, creature->GetLastKnownPosition()) > kZeroSquared) {
                creature->SetLastKnownPosition(received);
                creature->ResetMovementTimer();
                creature->SetMoveTarget(received);
            }
            // From (10, 10, 0), a received (15, 10, 0) gives 25 and leaves the move to the target
            // set above, while (16, 10, 0) gives 36 and jumps. Height counts here, unlike in the
            // path comparisons. The move target is set again so that it agrees with the place
            // jumped to.
            if (creature->GetPosition() == Vector{} ||
                DistanceSquared(creature->GetPosition(), received) >= kJumpSquared) {
                creature->SetPosition(received);
                creature->SetMoveTarget(received);
                if (hasOrientation) {
                    creature->SetOrientation(orientation);
                }
            }
        }
        if (hasOrientation && facingTarget == kInvalidObjectId) {
            creature->SetFacingTarget(kInvalidObjectId);
        }
    }

    // The groups after the path; most updates carry none of them.
    constexpr std::uint32_t kStateGroups = kConditions | kSpeeds | kArea | kMapPosition | kHitPoints | kForcePoints |
                                           kNames | kPartyState | kPerception | kStateBits | kHealthBand |
                                           kCharacter | kCameraTarget;
    // A group added to ReadCreatureState must be added to this mask as well. Otherwise a record
    // carrying that group alone would return here with its fields unread.
    return (flags & kStateGroups) == 0 || ReadCreatureState(creature, id, flags);
}

// Runs the remaining groups in stream order, each guarded by its flag. Each group is checked
// against the body's end before it is applied, so a cut group leaves the creature as the earlier
// groups made it. The creature may be null.
bool CQVCMessage::ReadCreatureState(CQVCCreature* creature, ObjectId id, std::uint32_t flags)
{
    const bool isPlayerCreature = creature != nullptr && id == m_app.GetPlayerCreatureId();
    CClientAppCore& core = *m_app.GetCore();

    if ((flags & kConditions) != 0) {
        CQVCCreature::Conditions conditions;
        conditions.word = ReadUInt16(16);
        conditions.mode = ReadUInt8(8);
        conditions.modeFlags = ReadUInt16(16);
        conditions.attitude = ReadUInt8(8);
        const std::uint8_t stealthMode = ReadUInt8(8);
        const bool stealthArgument = ReadBool();
        const bool inCombat = ReadBool();
        // The target comes after the two flags and only in this mode, so the mode has to be known
        // before the group's length is.
        if (conditions.mode == kConditionModeTargeted) {
            conditions.target = ReadId(*this);
        }
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            // A stealth mode above 1 leaves the creature's stealth as it is. The event and the
            // sound depend on what SetStealthMode returns, so they do not accompany every update.
            if (stealthMode <= 1 && creature->SetStealthMode(stealthMode == 1, stealthArgument)) {
                m_app.PostClientEvent(stealthMode == 1 ? kEventStealthOn : kEventStealthOff, id);
                if (isPlayerCreature) {
                    if (CExoSoundSystem* const sound = GetSoundSystem()) {
                        sound->PlaySoundOneShot3D(CExoText(kStealthSound), kStealthSoundGroup, 0, 0,
                                                  creature->GetPosition(), 0.0f);
                    }
                }
            }
            // A condition word of 0 is handled as death. The id is flagged unless it belongs to a
            // player or the creature stays selectable when dead, and any other word takes the flag
            // off again.
            if (conditions.word == 0) {
                if (m_app.FindPlayerByCreatureId(id) == nullptr && !creature->IsSelectableWhenDead()) {
                    m_app.AddFlaggedObjectId(id);
                }
                creature->PowerDownWieldedItems();
                // The tutorial is meant for a party that goes on without the fallen member, so a
                // party of one does not show it.
                if (core.party.IndexOfMember(id) >= 0 && core.party.GetMemberCount() > 1) {
                    m_app.ShowTutorialPopup(kDeathTutorial);
                }
            } else {
                m_app.RemoveFlaggedObjectId(id);
            }
            // The stored word is what the character group consults further down, so a record
            // carrying both groups has the new conditions in place by then.
            creature->SetConditions(conditions);
            creature->SetWeaponsPowered(inCombat ? 1 : 0);
            const CQVClientOptions* const options = m_app.GetOptions();
            // Leaving the free-look camera takes all of these together: combat, the creature's
            // mini-game flag, and options that exist and name that camera mode.
            if (inCombat && creature->HasMiniGameFlag() && options != nullptr &&
                options->cameraMode == CQVClientOptions::kCameraFreeLook) {
                m_app.SetCombatCamera(1);
                if (CQVCModule* const module = m_app.GetModule()) {
                    module->RestoreSavedCamera();
                }
                m_app.SetInputMode(kInputModeGame, 0);
            }
        }
    }

    if ((flags & kSpeeds) != 0) {
        const float walk = ReadFloat(32);
        const float run = ReadFloat(32);
        // Negative speeds fail the record just as infinite ones do, before either is applied.
        if (IsReadPastEnd() || !std::isfinite(walk) || !std::isfinite(run) || walk < 0.0f || run < 0.0f) {
            return false;
        }
        if (creature != nullptr) {
            creature->SetWalkRate(walk / kThousandths);
            creature->SetRunRate(run / kThousandths);
            creature->SetDriverRunSpeed(run / kThousandths);
            float runDistance = 0.0f;
            const C2DA* const table = GetRulesTable(CQVRulesTableSet::Appearance);
            if (table == nullptr || !table->GetFloat(creature->GetAppearance(), CExoText("RUNDIST"), runDistance) ||
                !std::isfinite(runDistance)) {
                // A missing table, row or number counts as no run distance. No accepted speed is
                // below 0, so the creature is then not marked as running.
                runDistance = 0.0f;
            }
            // The comparison is made in thousandths, before the speed is scaled. With a run
            // distance of 4.0 the threshold is 4.0 * 1000 * 0.37 = 1480, so a speed of 1400 sets
            // the mark and 1500 clears it.
            creature->SetRunning(run < runDistance * kThousandths * kRunThreshold);
        }
    }

    if ((flags & kArea) != 0) {
        // Nothing is kept of these eight bytes, nor of the two integers of the next group. Nothing
        // is applied in between either, so one end check after both is enough.
        ReadUInt64();
    }
    if ((flags & kMapPosition) != 0) {
        ReadInt32(32);
        ReadInt32(32);
    }
    if (IsReadPastEnd()) {
        return false;
    }
    if ((flags & kHitPoints) != 0) {
        const std::int16_t current = ReadInt16(16);
        const std::int16_t base = ReadInt16(16);
        const std::int16_t baseCurrent = ReadInt16(16);
        const std::int16_t maximum = ReadInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            creature->GetStats().SetHitPoints(current, base, baseCurrent, maximum);
        }
    }
    if ((flags & kForcePoints) != 0) {
        const std::int16_t current = ReadInt16(16);
        const std::int16_t base = ReadInt16(16);
        // The four numbers mirror the hit points except for the third, which is a bonus here and a
        // current base there.
        const std::int16_t bonus = ReadInt16(16);
        const std::int16_t maximum = ReadInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            creature->GetStats().SetForcePoints(current, base, bonus, maximum);
        }
    }
    if ((flags & kNames) != 0) {
        // Both texts are read only to move past them; the names on the creature are not changed by
        // this group.
        ReadLocText();
        ReadLocText();
        if (IsReadPastEnd()) {
            return false;
        }
    }

    if ((flags & kPartyState) != 0) {
        // Filled on its own first, so that a group cut short does not leave a half-written party
        // state on the creature.
        CQVCCreature::PartyState state;
        state.partyFlag = ReadBool();
        state.conditionBit6 = ReadBool();
        state.singleFlaggedMember = ReadBool();
        state.factionLeader = ReadBool();
        state.hasLinkedCreature = ReadBool();
        // The linked id and the two texts are in the stream only when this flag is set. The second
        // text is dropped, as are the two flags that close the group.
        if (state.hasLinkedCreature) {
            state.linkedCreature = ReadId(*this);
            state.linkedFirstName = ReadLocText();
            ReadLocText();
        }
        ReadBool();
        ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            CQVCCreature::PartyState& kept = creature->GetOrMakePartyState();
            const bool linked = state.hasLinkedCreature;
            // When no linked creature is sent, the last known id and name survive although the
            // flag itself becomes false. Both have to be copied out before the whole state is
            // overwritten.
            const ObjectId linkedId = linked ? state.linkedCreature : kept.linkedCreature;
            CExoText linkedName = linked ? state.linkedFirstName : kept.linkedFirstName;
            kept = state;
            kept.linkedCreature = linkedId;
            kept.linkedFirstName = linkedName;
        }
    }

    if ((flags & kPerception) != 0) {
        const bool seen = ReadBool();
        const bool heard = ReadBool();
        const bool marked = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        // Each creature's list is searched for the entry of the player's creature, so the three
        // flags describe how that one perceives this creature.
        const ObjectId player = m_app.GetPlayerCreatureId();
        if (creature != nullptr && isPlayerCreature) {
            CQVCCreature::PerceptionEntry* entry = creature->FindPerceptionEntry(player);
            if (entry == nullptr) {
                creature->GetPerceptionEntries().push_back({player, 0});
                // The pointer is taken after push_back, which may move the entries. It holds only
                // until the list changes again.
                entry = &creature->GetPerceptionEntries().back();
            }
            // The player's own creature is always seen and heard by itself, whatever the stream
            // says; only the mark comes from the record.
            entry->flags = static_cast<std::uint8_t>(
                (entry->flags & ~CQVCCreature::kPerceptionMarked) | CQVCCreature::kPerceptionSeen |
                CQVCCreature::kPerceptionHeard | (marked ? CQVCCreature::kPerceptionMarked : 0));
            creature->ApplyPerceptionEntry(*entry);
        } else if (creature != nullptr) {
            CQVCCreature::PerceptionEntry* entry = creature->FindPerceptionEntry(player);
            if (entry == nullptr) {
                // A list without an entry for the player's creature is emptied first. A new entry
                // is made only when that creature exists; otherwise the flags just read are
                // dropped.
                creature->GetPerceptionEntries().clear();
                if (m_app.GetCreatureById(player) != nullptr) {
                    creature->GetPerceptionEntries().push_back({player, 0});
                    entry = &creature->GetPerceptionEntries().back();
                }
            }
            if (entry != nullptr) {
                // Only the three flags sent are replaced; other bits of the entry stay as they
                // were.
                const std::uint8_t kept = entry->flags & ~(CQVCCreature::kPerceptionSeen |
                                                           CQVCCreature::kPerceptionHeard |
                                                           CQVCCreature::kPerceptionMarked);
                entry->flags = static_cast<std::uint8_t>(kept | (seen ? CQVCCreature::kPerceptionSeen : 0) |
                                                         (heard ? CQVCCreature::kPerceptionHeard : 0) |
                                                         (marked ? CQVCCreature::kPerceptionMarked : 0));
            }
        }
    }

    if ((flags & kStateBits) != 0) {
        const std::uint8_t bits = ReadUInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            for (const StateBit& state : kStateBitEvents) {
                // With every mode off, bits of 0x42 post event 85 and then 166, and set modes 1
                // and 6. Sending the same bits again posts nothing, because only a difference gets
                // past the comparison below.
                const bool on = (bits & state.bit) != 0;
                // Stealth's flag is the creature's stealth, which the
                // conditions group switches too.
                const bool was = state.mode == kStealthModeIndex ? creature->IsStealthed()
                                                                 : creature->GetModeFlag(state.mode);
                if (on == was) {
                    continue;
                }
                m_app.PostClientEvent(on ? state.setEvent : state.clearEvent, id);
                creature->SetModeFlag(state.mode, on);
                if (state.mode == kStealthModeIndex) {
                    // This group brings no stealth argument, so the creature's present one is
                    // passed back in to keep it.
                    creature->SetStealthMode(on, creature->GetStealthArgument());
                }
            }
        }
    }

    if ((flags & kHealthBand) != 0) {
        const std::uint8_t band = ReadUInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            creature->GetStats().HealthBand = band;
        }
    }

    if ((flags & kCharacter) != 0) {
        const std::uint16_t race = ReadUInt16(16);
        const CExoText subrace = ReadText(32);
        const std::uint8_t subraceIndex = ReadUInt8(8);
        const std::uint8_t gender = ReadUInt8(8);
        const std::int16_t goodEvil = ReadInt16(16);
        const bool selectableWhenDead = ReadBool();
        // The count gives the number of two-byte pairs that end the group. A count of 0 ends it
        // here.
        const std::uint8_t classCount = ReadUInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        if (creature != nullptr) {
            CQVCCreatureStats& stats = creature->GetStats();
            stats.SetRace(race);
            stats.SetSubrace(subrace);
            stats.SubraceIndex = subraceIndex;
            stats.SetGender(gender);
            creature->SetAlignment(goodEvil);
            creature->SetSelectableWhenDead(selectableWhenDead);
            // Repeats the choice made for the conditions, since a change of selectability alone
            // also decides whether a dead creature's id is flagged. This branch uses the stored
            // condition word, because the record may not carry one.
            if (selectableWhenDead) {
                m_app.RemoveFlaggedObjectId(id);
            } else if (m_app.FindPlayerByCreatureId(id) == nullptr && creature->GetConditions().word == 0) {
                m_app.AddFlaggedObjectId(id);
            }
            stats.ClassCount = classCount;
        }
        // Runs for an unknown creature too, as the pairs have to be passed before the stream can
        // go on.
        for (std::uint8_t n = 0; n < classCount; ++n) {
            const std::uint8_t classId = ReadUInt8(8);
            const std::uint8_t level = ReadUInt8(8);
            if (IsReadPastEnd()) {
                return false;
            }
            if (creature != nullptr) {
                creature->GetStats().SetClass(n, classId, level);
            }
        }
    }

    // This flag has no fields behind it, so skipping the block for other creatures costs the
    // stream nothing. The camera is turned only once the module has an area.
    if ((flags & kCameraTarget) != 0 && creature != nullptr && isPlayerCreature) {
        CQVCModule* const module = m_app.GetModule();
        if (module != nullptr && module->GetArea() != nullptr) {
            module->SetCameraTarget(id, 1);
        }
    }
    return true;
}
