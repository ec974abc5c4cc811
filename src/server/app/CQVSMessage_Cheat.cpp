// The debugging cheats (major 15) the server takes from a client: healing
// and keeping the party above 0 hit points, which the console sends at any
// time, and the rest, which only act while the server's cheat switch is
// on: moving, casting, killing, scripts, visuals, blows, bursts, a hostile
// spawn, levels and the debug switches. An administrator turns the switch
// on or off, and every player hears of it (minor 21); a blow's victims
// show a blood impact (minor 11).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/WinRuntime.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/CQVSpellTable.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSTrigger.h"
#include "game/CQVParty.h"
#include "net/CNetLayer.h"

namespace {

using Effects = CQVSEffectListHandler;
using P = CQVSActionParameter;

constexpr std::int32_t kTextBits = 32;
// The local player: the one of the device the server runs on.
constexpr std::uint32_t kLocalPlayerId = 0;
// An area's tiles are 10 m squares.
constexpr float kTileSize = 10.0f;
constexpr float kMoveSearchLimit = 20.0f;
// The blow: a square of this half-size, centred this far behind the
// creature's facing.
constexpr float kBlowHalfSize = 2.5f;
constexpr float kBlowOffset = 2.5f;
constexpr std::int32_t kBlowDamage = 10;
constexpr std::int32_t kBlowAnimation = 10005;
// The damage effects of the cheats carry 21 integers: the amount of each
// damage type (-1 for none; the cheats deal type 0), the total in the last
// of them, and a stagger of 1000 ms.
constexpr std::int32_t kCheatDamageInts = 21;
constexpr std::int32_t kDamageTotalSlot = Effects::kDamageTypeTableSize - 1;
constexpr std::int32_t kDamageStaggerSlot = 16;
constexpr std::int32_t kCheatStaggerMs = 1000;
// The burst: a visual ahead of the creature, then delayed visuals and
// damage on every other creature of the area.
constexpr float kBurstAhead = 4.0f;
constexpr std::int32_t kBurstVisual = 32;
constexpr std::int32_t kBurstAnimation = 10017;
constexpr std::int32_t kBurstBaseDelayMs = 3000;
// The spread is an exclusive bound: the delay is 3000 plus a remainder of 0 to 2299, so the first
// scheduled visual on a victim comes 3000 to 5299 ms after the burst.
constexpr std::int32_t kBurstDelaySpreadMs = 2300;
constexpr std::int32_t kBurstImpactVisual = 61;
constexpr std::int32_t kBurstDamage = 50;
// The spawn: 15 m along +y from the player's creature, searched within 30 m.
constexpr float kSpawnOffsetY = 15.0f;
constexpr float kSpawnSearchLimit = 30.0f;
constexpr std::uint16_t kItemTemplateType = 2025;
// Levels: a creature past this one gains none.
constexpr std::uint8_t kHighestCheatLevel = 19;
// Unsticking: a small step radius finds a spot within 10 m; one closer than
// 0.1 m is where the creature already stands.
constexpr float kUnstickRadius = 0.1f;
constexpr float kUnstickSearchLimit = 10.0f;
constexpr float kUnstickMinimumSquared = 0.01f;
// Resource names a cheat may run or read: letters, digits and '_'.
constexpr std::size_t kMaxResourceName = 16;

// The effect comes back as a bare pointer. The handlers fill in its fields first and then hand it
// to ApplyGameEffect, ApplyEffectAtPosition or ScheduleEventAfter; they neither delete it nor
// touch it afterwards, so a new caller should keep to that order.
CGameEffectData* InstantEffect(std::uint16_t type)
{
    auto* const effect = new CGameEffectData(1);
    effect->type = type;
    effect->SetDurationType(kDurationInstant);
    return effect;
}

CGameEffectData* CheatVisual(ObjectId creator, std::int32_t visual)
{
    CGameEffectData* const effect = InstantEffect(Effects::kTypeVisualEffect);
    effect->SetCreator(creator);
    effect->SetInt(0, visual);
    return effect;
}

// For an amount of 10 the list holds 10 in slot 0, -1 in the slots after it and 10 again in the
// total slot. The stagger is written after the loop, so the -1 filling cannot overwrite it.
CGameEffectData* CheatDamage(std::int32_t amount)
{
    CGameEffectData* const effect = InstantEffect(Effects::kTypeDamage);
    effect->SetIntCount(kCheatDamageInts);
    for (std::int32_t slot = 1; slot < kDamageTotalSlot; ++slot) {
        effect->SetInt(slot, -1);
    }
    effect->SetInt(0, amount);
    effect->SetInt(kDamageTotalSlot, amount);
    effect->SetInt(kDamageStaggerSlot, kCheatStaggerMs);
    return effect;
}

// Accepts 1 to 16 characters, so "b_heart" passes while an empty name, "a.b" or a name with a
// slash or a space does not. The ranges are spelled out, so the answer does not depend on the
// locale.
bool IsCheatResourceName(const CExoText& name)
{
    const std::size_t length = static_cast<std::size_t>(name.Length());
    if (length == 0 || length > kMaxResourceName) {
        return false;
    }
    const char* const chars = name.GetChars();
    return std::all_of(chars, chars + length, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Whether the row lies inside the rules table of the slot.
bool IsTableRow(CQVRulesTableSet::Slot slot, std::uint32_t row)
{
    // Missing rules, a missing table set and a missing table all count as "no such row". With 5
    // rows, 0 to 4 pass and 5 fails.
    const CQVRules* const rules = GetRules();
    const C2DA* const table =
        rules != nullptr && rules->GetTableSet() != nullptr ? rules->GetTableSet()->GetTable(slot) : nullptr;
    return table != nullptr && row < static_cast<std::uint32_t>(table->GetRowCount());
}

bool IsSpell(std::uint32_t spell)
{
    const CQVRules* const rules = GetRules();
    const CQVSpellTable* const spells = rules != nullptr ? rules->GetSpellTable() : nullptr;
    // The comparison is unsigned, so a received 0xFFFFFFFF is refused here instead of turning into
    // -1 when HandleCheatCast converts the number to a signed one.
    return spells != nullptr && spell < static_cast<std::uint32_t>(spells->GetCount());
}

std::string Chars(const CExoText& text)
{
    return std::string(text.GetChars(), static_cast<std::size_t>(text.Length()));
}

// A text of the form with the limits as numbers; the form is the engine's
// own, never a received text.
CExoText RangeText(const char* form, float upper)
{
    // The form must hold exactly two %f, for the lower limit 0 and the upper one. An upper limit
    // of 80 prints as "[0.000000, 80.000000]"; snprintf cuts a longer line to fit the buffer.
    char line[128];
    std::snprintf(line, sizeof line, form, 0.0, static_cast<double>(upper));
    return CExoText(line);
}

// 'ln' of a distance with its scale: the burst's flight time in
// milliseconds from a creature at distance d. Close creatures (where
// 3 ln d + 2 is not positive) are hit at once.
std::int32_t BurstFlightMs(float distance)
{
    // The scale turns positive at about 0.51 m. At distance 0 the logarithm is minus infinity, and
    // the negated comparison sends that, and a NaN, to the immediate hit.
    const double scale = 3.0 * std::log(static_cast<double>(distance)) + 2.0;
    if (!(scale > 0.0)) {
        return 0;
    }
    // At 10 m the scale is 3 * 2.303 + 2 = 8.908, which gives 1122 ms. Just above 0.51 m the
    // divisor is tiny and the time grows very large, so the clamp holds it to one hour before the
    // conversion to an integer.
    const double ms = static_cast<double>(distance) / scale * 1000.0;
    return std::isfinite(ms) ? static_cast<std::int32_t>(std::clamp(ms, 0.0, 3.6e6)) : 0;
}

} // namespace

// HandleCheatBlow sends this to the player who struck and to the players of the creatures hit. The
// creature named is the striker in both cases, not the victim.
bool CQVSMessage::SendCheatBloodImpact(std::uint32_t playerId, ObjectId creature)
{
    BeginWrite(12, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(creature);
    return Send(playerId, MessageMajor::Cheat, kCheatBloodImpact);
}

bool CQVSMessage::SendCheatSwitch(bool enabled)
{
    BeginWrite(8, static_cast<std::int32_t>(PLAYERID_ALL_PLAYERS), 0);
    WriteBool(enabled);
    return Send(PLAYERID_ALL_PLAYERS, MessageMajor::Cheat, kCheatSwitch);
}

// Works in two stages. The first switch takes the messages that must work while cheats are off;
// the second runs after the test of the server's switch. A cheat added to the first stage escapes
// that test, so its place decides whether the switch governs it.
bool CQVSMessage::HandleCheat(CQVSPlayer& player, std::uint8_t minor)
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr || IsReadPastEnd()) {
        return false;
    }
    switch (minor) {
    case kCheatHeal:
        return HandleCheatHeal(player);
    case kCheatInvulnerability:
        return HandleCheatInvulnerability(player);
    // This case has to come before the test of the switch, or cheats that are off could not be
    // turned on by message.
    case kCheatSwitch: {
        const bool enabled = ReadBool();
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        const CNetLayer::PlayerStatus* const status = m_netLayer != nullptr ? m_netLayer->GetPlayerStatus() : nullptr;
        // Without the admin flag the message still counts as handled, but the switch stays as it
        // was and no player is told.
        if (status == nullptr || status->serverAdminFlag != 1) {
            return true;
        }
        server->SetCheatsEnabled(enabled ? 1 : 0);
        SendCheatSwitch(enabled);
        // Leaves the first switch only. If cheats were just turned off, the test below ends the
        // message; if they were turned on, the second switch meets the same minor again and
        // returns true.
        break;
    }
    default:
        break;
    }
    if (server->GetCheatsEnabled() == 0) {
        // The payload is skipped unread, so a cheat sent while the switch is off leaves nothing
        // behind in the message and is not reported as a failure.
        SkipToEnd();
        return true;
    }
    // This may be null, when the player controls no creature. The cases that use it test it
    // themselves, and some of them read their payload first.
    CQVSCreature* const creature = server->FindCreature(player.GetControlledObject());
    switch (minor) {
    case kCheatSwitch:
        return true;
    case kCheatMove:
        return HandleCheatMove(player, creature);
    case kCheatCast:
        return HandleCheatCast(creature);
    case kCheatKill: {
        const ObjectId killer = ReadObjectId();
        const ObjectId victimId = ReadObjectId();
        // The victim is looked up only once both ids have been read whole. The killer's id is not
        // looked up: it goes into the effect as its creator just as it was received.
        CQVSObject* const victim = IsReadPastEnd() ? nullptr : server->FindServerObject(victimId);
        if (victim == nullptr) {
            return false;
        }
        CGameEffectData* const death = InstantEffect(Effects::kTypeDeath);
        death->SetCreator(killer);
        death->SetInt(0, 1);
        death->SetInt(1, 1);
        victim->ApplyGameEffect(death, 0, 0);
        return true;
    }
    case kCheatScript: {
        const CExoText name = ReadText(kTextBits);
        if (IsReadPastEnd() || HasUnreadData() || creature == nullptr || !IsCheatResourceName(name)) {
            return false;
        }
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        if (machine != nullptr) {
            // The script runs with the player's creature as its object, which is why a missing
            // creature refuses the message above. Without a script machine nothing runs, yet the
            // message counts as handled.
            machine->RunNamedScript(name, creature->GetId(), 1);
        }
        return true;
    }
    case kCheatCombatDebug: {
        const bool on = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        server->SetDebugOptions(on ? 1 : 0);
        return true;
    }
    case kCheatVisual:
        return HandleCheatVisual();
    case kCheatBlow:
        return HandleCheatBlow(player, creature);
    case kCheatBurst:
        return HandleCheatBurst(creature);
    case kCheatSpawn:
        return HandleCheatSpawn(creature);
    case kCheatPlayerFlag:
        // The message carries no value: sending it twice brings the flag back to where it was, and
        // any non-zero flag becomes 0.
        player.cheatFlag = player.cheatFlag != 0 ? 0 : 1;
        return true;
    case kCheatLevel:
        // The test includes the limit, so a creature with a total of 19 still gains and one with
        // 20 does not. What is set here is experience, raised to the amount the next level needs;
        // the level itself is not written.
        if (creature != nullptr && creature->GetStatistics().GetTotalLevel(0) <= kHighestCheatLevel) {
            CQVSCreatureStatistics& stats = creature->GetStatistics();
            stats.SetExperience(stats.GetExperienceForNextLevel(), 1);
        }
        return true;
    case kCheatAiDebug: {
        const bool on = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        server->GetCore()->aiDebugSwitch = on ? 1 : 0;
        return true;
    }
    case kCheatModuleByte: {
        const std::uint8_t value = ReadUInt8(8);
        if (CQVSModule* const module = server->GetModule(); module != nullptr && !IsReadPastEnd()) {
            module->cheatByte = value;
        }
        return false;
    }
    case kCheatUnstick:
        HandleCheatUnstick(creature);
        return false;
    default:
        return false;
    }
}

bool CQVSMessage::HandleCheatHeal(const CQVSPlayer& player)
{
    // Only the device's own player heals without the switch.
    CQVSObject* const object =
        player.GetPlayerId() == kLocalPlayerId ? FindServerObject(player.GetControlledObject()) : nullptr;
    if (object == nullptr) {
        return false;
    }
    // Resurrection goes before the heal, so that a dead object has been raised by the time the
    // heal is applied to it.
    object->ApplyGameEffect(InstantEffect(Effects::kTypeResurrection), 0, 0);
    CGameEffectData* const heal = InstantEffect(Effects::kTypeHeal);
    // The heal asks for the full maximum rather than the missing part: with 12 of 40 points left
    // it is still 40, so the current points need not be known.
    heal->SetInt(0, object->GetHitPointsMax(1));
    object->ApplyGameEffect(heal, 0, 0);
    if (CQVSCreature* const creature = object->AsServerCreature()) {
        // The clamp comes before the narrowing. Without it a computed 40000 would wrap to -25536
        // in the 16-bit field.
        creature->GetStatistics().CurrentForce = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(creature->ComputeMaxForcePoints(), INT16_MIN, INT16_MAX));
    }
    return true;
}

bool CQVSMessage::HandleCheatInvulnerability(const CQVSPlayer& player)
{
    CServerClientLink* const link = GetServerClientLink();
    const CQVParty* const party = link != nullptr ? link->GetClientParty() : nullptr;
    // The party comes from the client's side of the same process, so its member ids are converted
    // before the server can look them up. The first member must be a known server creature;
    // otherwise nobody is changed.
    if (player.GetPlayerId() != kLocalPlayerId || party == nullptr || party->GetMemberCount() == 0 ||
        FindServerCreature(ClientToServerObjectId(party->GetMemberId(0))) == nullptr) {
        return false;
    }
    for (std::int32_t index = 0; index < party->GetMemberCount(); ++index) {
        // A later member without a server creature is passed over and the rest still get the flag.
        // It is set, not toggled, so sending the cheat again does not lift it.
        if (CQVSCreature* const member = FindServerCreature(ClientToServerObjectId(party->GetMemberId(index)))) {
            member->min1Hp = 1;
        }
    }
    return true;
}

bool CQVSMessage::HandleCheatMove(const CQVSPlayer& player, CQVSCreature* creature)
{
    // All four values are read before anything is judged, so a refusal further down leaves none of
    // them unread.
    const CExoText name = ReadText(kTextBits);
    const float x = ReadFloat(32);
    const float y = ReadFloat(32);
    const float z = ReadFloat(32);
    if (IsReadPastEnd() || creature == nullptr) {
        return false;
    }
    const auto refuse = [&](const CExoText& text) {
        SendChatMessageByType(kChatServerText, kInvalidObjectId, text, static_cast<std::int32_t>(player.GetPlayerId()),
                              CExoText());
        return false;
    };
    CServerExoApp* const server = GetServerExoApp();
    // The module's current area is the one used. The name matters only when there is none: a
    // non-empty name is then refused, and an empty one falls back to the area the creature stands
    // in.
    CQVSArea* area = server->GetModule() != nullptr ? server->GetModule()->GetCurrentArea() : nullptr;
    if (area == nullptr) {
        if (!name.IsEmpty()) {
            return refuse(CExoText(("Area " + Chars(name) + " is not a valid area.").c_str()));
        }
        area = creature->LookUpArea();
        if (area == nullptr) {
            return refuse(CExoText(("Area " + Chars(name) + " not valid.").c_str()));
        }
    }
    // The comparisons also refuse coordinates that are no numbers.
    const float width = kTileSize * static_cast<float>(area->GetProperties().layoutValues[0]);
    // An area 8 tiles along this side measures 80 m, and both 0 and 80 are accepted as
    // coordinates.
    const float height = kTileSize * static_cast<float>(area->GetProperties().layoutValues[1]);
    if (!(x >= 0.0f && x <= width)) {
        return refuse(RangeText("X co-ordinate outside of area, should be in [%f, %f]", width));
    }
    if (!(y >= 0.0f && y <= height)) {
        return refuse(RangeText("Y co-ordinate outside of area, should be in [%f, %f]", height));
    }
    // Height has no range to be held against, so z need only be a finite number. This refusal
    // sends the player no text.
    if (!std::isfinite(z)) {
        return false;
    }
    Vector point{x, y, z};
    Vector spot = point;
    // A standing spot within 20 m replaces the requested point. If none is found the point is kept
    // as it came, and the jump is queued all the same.
    if (area->FindStandingSpotNear(point, &creature->GetPathSearch(), 1, spot, kMoveSearchLimit) != 0) {
        point = spot;
    }
    creature->QueueAction(kActionJumpToPoint, CQVSObject::kNewGroup,
                          ActionParameters(P::Float(point.x), P::Float(point.y), P::Float(point.z),
                                           P::Object(area->GetId()), P::Int(0)));
    return true;
}

bool CQVSMessage::HandleCheatCast(CQVSCreature* creature)
{
    constexpr std::uint8_t kHasTarget = 0x1;
    constexpr std::uint8_t kHasPoint = 0x2;
    const std::uint32_t spell = ReadUInt32(32);
    const std::uint8_t flags = ReadUInt8(8);
    // The flags decide what follows in the message, so the order of reading is fixed: flags 3 mean
    // a target id and then three floats, flags 2 the floats alone, flags 0 nothing more.
    const ObjectId target = (flags & kHasTarget) != 0 ? ReadObjectId() : kInvalidObjectId;
    Vector point{};
    if ((flags & kHasPoint) != 0) {
        point.x = ReadFloat(32);
        point.y = ReadFloat(32);
        point.z = ReadFloat(32);
    }
    // A point that was not sent stays at zero and passes the finite test. These checks precede
    // every change to the creature, so a refused message leaves its present commands alone.
    if (IsReadPastEnd() || creature == nullptr || !point.IsFinite() || !IsSpell(spell)) {
        return false;
    }
    creature->PrepareForPlayerCommand(CQVSCreature::kCommandSpell);
    CQVSCreature::SpellRequest request;
    request.spell = static_cast<std::int32_t>(spell);
    request.classSlot = 255;
    request.target = target;
    request.point = point;
    // The point flag alone decides this: when both a target and a point were sent, the request
    // carries both and is marked as a location.
    request.asLocation = (flags & kHasPoint) != 0 ? 1 : 0;
    creature->RequestCastSpell(request);
    return true;
}

bool CQVSMessage::HandleCheatVisual()
{
    const ObjectId targetId = ReadObjectId();
    const std::uint16_t visual = ReadUInt16(16);
    const float duration = ReadFloat(32);
    const ObjectId second = ReadObjectId();
    const std::uint8_t value = ReadUInt8(8);
    // The duration test turns away NaN, infinity and negative numbers, so below it is either 0,
    // which leaves the effect instant, or positive, which makes it temporary for that long.
    if (IsReadPastEnd() || !std::isfinite(duration) || duration < 0.0f ||
        !IsTableRow(CQVRulesTableSet::visualeffects, visual)) {
        return false;
    }
    CQVSObject* const target = FindServerObject(targetId);
    if (target == nullptr) {
        // A well-formed message about an object the server cannot find is accepted without any
        // effect.
        return true;
    }
    CGameEffectData* const effect = InstantEffect(Effects::kTypeVisualEffect);
    effect->SetObjectId(0, second);
    effect->SetInt(0, visual);
    effect->SetInt(1, value);
    if (duration != 0.0f) {
        effect->SetDurationType(kDurationTemporary);
        effect->duration = duration;
    }
    target->ApplyGameEffect(effect, 0, 0);
    return true;
}

bool CQVSMessage::HandleCheatBlow(const CQVSPlayer& player, CQVSCreature* creature)
{
    // The value is not used, but it must be read: otherwise HasUnreadData below would refuse every
    // blow.
    ReadBool();
    CQVSArea* const area = creature != nullptr ? creature->LookUpArea() : nullptr;
    if (IsReadPastEnd() || HasUnreadData() || area == nullptr) {
        return false;
    }
    // The trigger serves only as a shape to test positions against. It gets no real id, and the
    // unique_ptr destroys it when the method returns.
    auto region = std::make_unique<CQVSTrigger>(kInvalidObjectId);
    // With the creature at (10, 10) and a facing of (1, 0), the centre of the square is (7.5, 10).
    region->SetPosition(creature->GetPosition() - creature->GetOrientation() * kBlowOffset, 0, 1);
    region->MakeSquareGeometry(area, kBlowHalfSize);
    SendCheatBloodImpact(player.GetPlayerId(), creature->GetId());
    // A copy: a victim's death may change the area's list.
    const std::vector<ObjectId> ids = area->GetObjectIds();
    for (const ObjectId id : ids) {
        // Ids are resolved one at a time as the loop reaches them, so an object that is gone by
        // then, or is no creature, gives null and is passed over.
        CQVSCreature* const victim = FindServerCreature(id);
        if (victim == nullptr || victim == creature || region->ContainsPoint(victim->GetPosition()) == 0) {
            continue;
        }
        CGameEffectData* const damage = CheatDamage(kBlowDamage);
        damage->SetObjectId(0, creature->GetId());
        victim->ApplyGameEffect(damage, 0, 0);
        if (const CQVSPlayer* const victimPlayer = GetServerExoApp()->GetCore()->FindPlayerByObjectId(id)) {
            SendCheatBloodImpact(victimPlayer->GetPlayerId(), creature->GetId());
        }
    }
    creature->ChangeAnimation(kBlowAnimation);
    return false;
}

bool CQVSMessage::HandleCheatBurst(CQVSCreature* creature)
{
    ReadBool();
    CQVSArea* const area = creature != nullptr ? creature->LookUpArea() : nullptr;
    if (IsReadPastEnd() || HasUnreadData() || area == nullptr || area->GetObjectIds().empty()) {
        return false;
    }
    CQVSAIMaster* const ai = GetServerExoApp()->GetAIMaster();
    const ObjectId caster = creature->GetId();
    area->ApplyEffectAtPosition(CheatVisual(caster, kBurstVisual),
                                creature->GetPosition() + creature->GetOrientation() * kBurstAhead,
                                creature->GetOrientation());
    creature->ChangeAnimation(kBurstAnimation);
    const std::vector<ObjectId> ids = area->GetObjectIds();
    for (const ObjectId id : ids) {
        CQVSCreature* const victim = FindServerCreature(id);
        // A remainder of 0 spares the creature while 1 and 2 let it be hit, so with even draws
        // about two in three are struck. Without an AI master there is nothing to schedule with,
        // and all are passed over.
        if (victim == nullptr || victim == creature || ai == nullptr || Zel::rand() % 3 <= 0) {
            continue;
        }
        // At least one pass; another while the count stays below a fresh
        // draw.
        std::int32_t pass = 0;
        // The draw is at most 2. After the first pass only a 2 brings another, and after the
        // second no draw is large enough, so a victim gets one or two passes.
        do {
            const std::int32_t t1 = kBurstBaseDelayMs + Zel::rand() % kBurstDelaySpreadMs;
            const Vector between = victim->GetPosition() - creature->GetPosition();
            // The distance is measured now, not when the hit lands, so later movement does not
            // change the time. With t1 at 3500 and a victim 10 m away, t2 is 3500 + 1122 = 4622.
            const std::int32_t t2 = t1 + BurstFlightMs(between.Magnitude());
            ai->ScheduleEventAfter(0, t1, caster, id, kEventApplyEffect, CheatVisual(caster, 0));
            ai->ScheduleEventAfter(0, t2, caster, id, kEventApplyEffect, CheatVisual(caster, 0));
            ai->ScheduleEventAfter(0, t2, caster, id, kEventApplyEffect, CheatVisual(caster, kBurstImpactVisual));
            // The damage shares t2 with the impact visual, so both fall due together. Each event
            // is given an effect of its own; none is shared between events.
            CGameEffectData* const damage = CheatDamage(kBurstDamage);
            damage->SetCreator(caster);
            ai->ScheduleEventAfter(0, t2, caster, id, kEventApplyEffect, damage);
            ++pass;
        } while (pass < Zel::rand() % 3);
    }
    return false;
}

bool CQVSMessage::HandleCheatSpawn(CQVSCreature* creature)
{
    // Read and dropped, to bring the reader to the appearance that follows it.
    ReadObjectId();
    const std::uint8_t appearance = ReadUInt8(8);
    const CResName itemTemplate = ReadResName(16);
    if (IsReadPastEnd() || HasUnreadData() || creature == nullptr ||
        !IsTableRow(CQVRulesTableSet::Appearance, appearance)) {
        return false;
    }
    // A template is looked up only by a plain resource name.
    const CExoText templateName(itemTemplate.GetCString());
    // An empty template is allowed and means that no item is wanted. A non-empty one that is not a
    // plain name refuses the whole spawn before anything is created.
    const bool hasTemplate = !templateName.IsEmpty() && IsCheatResourceName(templateName);
    if (!templateName.IsEmpty() && !hasTemplate) {
        return false;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSArea* const area = server->GetModule() != nullptr ? server->GetModule()->GetCurrentArea() : nullptr;
    if (area == nullptr) {
        return false;
    }
    // The creature must exist before a place is sought, because the search uses its own path
    // search. Until it is placed the unique_ptr owns it, so the return for "no place" destroys it.
    auto goon = std::make_unique<CQVSCreature>(kInvalidObjectId);
    CQVSCreatureStatistics& stats = goon->GetStatistics();
    stats.Appearance_Type = appearance;
    stats.Phenotype = 0;
    stats.FirstName.SetString(0, CExoText("Hostile"), 0);
    stats.LastName.SetString(0, CExoText("Nudist"), 0);

    const Vector near = creature->GetPosition() + Vector{0.0f, kSpawnOffsetY, 0.0f};
    Vector place;
    const std::int32_t found = area->FindPlacement(near, &goon->GetPathSearch(), kSpawnSearchLimit, place);
    if (found != CQVSArea::kPlacementNone) {
        // The height is looked up only when the search gave a place; with kPlacementNone, place
        // holds no result to read.
        place.z = area->GetHeightAt(place, 0);
    }
    char line[128];
    if (found == CQVSArea::kPlacementFound) {
        std::snprintf(line, sizeof line, "My hunch tells me the goon is hiding at (%d, %d, %d).",
                      static_cast<int>(place.x), static_cast<int>(place.y), static_cast<int>(place.z));
    } else if (found == CQVSArea::kPlacementNearest) {
        std::snprintf(line, sizeof line, "The goon couldn't find a place to hide, he's at (%d, %d, %d)",
                      static_cast<int>(place.x), static_cast<int>(place.y), static_cast<int>(place.z));
    } else {
        std::snprintf(line, sizeof line, "There was no place to spawn the goon.");
    }
    // The player's creature speaks the outcome in all three cases, so this has to stand before the
    // return for a failed placement. Coordinates are cut to whole metres: 12.9 is spoken as 12.
    creature->QueueAction(kActionSpeakString, CQVSObject::kNewGroup,
                          ActionParameters(P::Text(CExoText(line)), P::Int(kChatTalk)));
    if (found == CQVSArea::kPlacementNone) {
        return false;
    }
    goon->scriptHeartbeat = CExoText("b_heart");
    goon->scriptAttacked = CExoText("b_attacked");
    goon->scriptDamaged = CExoText("b_damage");
    goon->scriptDeath = CExoText("b_death");
    // Appearance, names and scripts are set before this call, so the creature enters the area
    // complete. The release ends the unique_ptr's ownership at the same moment.
    goon.release()->PlaceInArea(area, 0, 1, place.x, place.y, place.z);
    if (hasTemplate && GetExoResourceManager() != nullptr &&
        GetExoResourceManager()->HasResource(itemTemplate, kItemTemplateType)) {
        auto item = std::make_unique<CQVSItem>();
        // An item whose template cannot be read is destroyed by its unique_ptr. The spawn still
        // succeeds, since the creature is already in the area.
        if (item->ReadTemplate(itemTemplate) != 0) {
            item.release()->PlaceInArea(area, 1, place);
        }
    }
    return true;
}

void CQVSMessage::HandleCheatUnstick(CQVSCreature* creature)
{
    CQVSArea* const area = creature != nullptr ? creature->LookUpArea() : nullptr;
    if (area == nullptr) {
        return;
    }
    CQVSPathSearch& walker = creature->GetPathSearch();
    // The radius and the step count are borrowed from the creature's own path search and put back
    // at the end. A return added between here and there would leave the creature walking with a
    // radius of 0.1 m.
    const float radius = walker.personalSpace;
    const std::int32_t steps = walker.arrivalSteps;
    walker.personalSpace = kUnstickRadius;
    walker.UpdateStepCount();
    const Vector here = creature->GetPosition();
    Vector spot = here;
    // Both sides are squared: a spot 0.05 m away gives 0.0025 and is ignored, one 0.2 m away gives
    // 0.04 and is used.
    if (area->FindStandingSpotNear(here, &walker, 0, spot, kUnstickSearchLimit) != 0 &&
        DistanceSquared(spot, here) > kUnstickMinimumSquared) {
        // The queue is emptied first, so the jump does not wait behind the actions the creature is
        // stuck on.
        creature->ClearActionQueue(1);
        creature->QueueAction(kActionJumpToPoint, CQVSObject::kNewGroup,
                              ActionParameters(P::Float(spot.x), P::Float(spot.y), P::Float(spot.z),
                                               P::Object(area->GetId()), P::Int(1)));
    }
    walker.personalSpace = radius;
    // The saved count is written back directly instead of being worked out again, so it returns to
    // exactly what it was.
    walker.arrivalSteps = steps;
}
