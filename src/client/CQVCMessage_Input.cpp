// The player's commands to the server ('p' 6): attacks, doors, skills,
// talks, item uses, placeables, locks, powers, stopping and giving items
// to a container. Ids are the client's own, written whole. And the pause
// toggle, which reaches the server in the same process directly.
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/MessageMajor.h"
#include "server/app/CServerExoApp.h"

namespace {

// Turns player actions into Input messages for the server. Most senders here start a fresh write,
// append their fields in a fixed order and return what Send reports. The fields carry no names, so
// order and widths are the whole format and have to match the reader. Optional parts are announced
// first, by a bool or a flag bit. The pause toggle builds no message and calls the server object
// directly.
constexpr std::uint8_t kInputAttack = 2;
constexpr std::uint8_t kInputDoor = 3;
constexpr std::uint8_t kInputUseSkill = 7;
constexpr std::uint8_t kInputTalkTo = 8;
constexpr std::uint8_t kInputUseItem = 9;
constexpr std::uint8_t kInputMode = 10;
constexpr std::uint8_t kInputUsePlaceable = 11;
constexpr std::uint8_t kInputOpenLock = 12;
constexpr std::uint8_t kInputCastSpell = 18;
constexpr std::uint8_t kInputStopMoving = 33;
constexpr std::uint8_t kInputTransferItem = 36;
// Compared with a squared length, so no root is needed: (0.003, 0, 0) gives 0.000009 and counts as
// no point, while (0.004, 0, 0) gives 0.000016 and counts as one.
constexpr float kNoPointSquared = 1e-5f;
constexpr float kCastHeight = 0.3f;
constexpr std::uint8_t kCastHasTarget = 0x1;
constexpr std::uint8_t kCastHasPoint = 0x2;
constexpr std::uint8_t kCastSkip = 0x4;

} // namespace

std::int32_t RequestPauseToggle()
{
    // Without a server object in this process nothing is toggled, yet the result is still 1.
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->TogglePause(CClientExoApp::kPlayerPauseBit);
    }
    return 1;
}

bool CQVCMessage::SendInputAttack(ObjectId target, std::uint16_t code)
{
    BeginWrite(16, 0, 0);
    WriteUInt64(target);
    WriteUInt16(code, 16);
    return Send(MessageMajor::Input, kInputAttack);
}

bool CQVCMessage::SendInputDoor(ObjectId door, std::uint16_t code)
{
    BeginWrite(16, 0, 0);
    WriteUInt64(door);
    WriteUInt16(code, 16);
    return Send(MessageMajor::Input, kInputDoor);
}

bool CQVCMessage::SendInputUseSkill(std::uint8_t skill, std::uint8_t subCode, ObjectId target)
{
    BeginWrite(24, 0, 0);
    WriteUInt8(skill, 8);
    WriteUInt8(subCode, 8);
    WriteUInt64(target);
    // The three floats are constant zeros, as callers have no way to pass a point; they keep the
    // record at one fixed length.
    WriteFloat(32, 0.0f);
    WriteFloat(32, 0.0f);
    WriteFloat(32, 0.0f);
    return Send(MessageMajor::Input, kInputUseSkill);
}

bool CQVCMessage::SendInputTalkTo(ObjectId target)
{
    // A conversation on its way already: the talk is taken as sent.
    if (const CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector();
        director != nullptr && director->IsConversationPending()) {
        // Returns before BeginWrite, so no message is started and the caller sees success.
        return true;
    }
    BeginWrite(8, 0, 0);
    WriteUInt64(target);
    return Send(MessageMajor::Input, kInputTalkTo);
}

bool CQVCMessage::SendInputUseItem(ObjectId item, std::uint8_t property, std::uint8_t subCode, ObjectId target,
                                   const Vector& point)
{
    BeginWrite(40, 0, 0);
    WriteUInt64(item);
    WriteUInt8(property, 8);
    // Each optional field follows its own bool. With no sub-code, a target and no point, the
    // record runs item, property, false, true, target, false.
    WriteBool(subCode != kNoSubCode);
    if (subCode != kNoSubCode) {
        WriteUInt8(subCode, 8);
    }
    WriteBool(target != kInvalidObjectId);
    if (target != kInvalidObjectId) {
        WriteUInt64(target);
    }
    // An exact test, unlike the one for spells: a single tiny non-zero coordinate is enough to
    // send the point.
    const bool hasPoint = point.x != 0.0f || point.y != 0.0f || point.z != 0.0f;
    WriteBool(hasPoint);
    if (hasPoint) {
        WriteFloat(32, point.x);
        WriteFloat(32, point.y);
        WriteFloat(32, point.z);
    }
    return Send(MessageMajor::Input, kInputUseItem);
}

bool CQVCMessage::SendInputUsePlaceable(ObjectId placeable)
{
    BeginWrite(8, 0, 0);
    WriteUInt64(placeable);
    return Send(MessageMajor::Input, kInputUsePlaceable);
}

bool CQVCMessage::SendInputOpenLock(ObjectId object)
{
    BeginWrite(16, 0, 0);
    WriteUInt64(object);
    // The second id is always the invalid one; it still takes its eight bytes in the record.
    WriteUInt64(kInvalidObjectId);
    return Send(MessageMajor::Input, kInputOpenLock);
}

bool CQVCMessage::SendInputCastSpell(std::uint32_t spell, std::uint8_t classSlot, std::uint8_t value1,
                                     std::uint8_t value2, ObjectId target, const Vector& point, bool skip)
{
    // Tested on the point as given, before the height is added; otherwise an all-zero point would
    // pass as a real one.
    const bool hasPoint = point.x * point.x + point.y * point.y + point.z * point.z >= kNoPointSquared;
    std::uint8_t flags = 0;
    flags |= target != kInvalidObjectId ? kCastHasTarget : 0;
    flags |= hasPoint ? kCastHasPoint : 0;
    flags |= skip ? kCastSkip : 0;
    BeginWrite(32, 0, 0);
    WriteUInt32(spell, 32);
    WriteUInt8(classSlot, 8);
    WriteUInt8(value1, 8);
    WriteUInt8(value2, 8);
    // Goes ahead of the optional fields because it tells which of them follow: target and point
    // without skip give 3, skip alone gives 4 and nothing after it.
    WriteUInt8(flags, 8);
    if (target != kInvalidObjectId) {
        WriteUInt64(target);
    }
    if (hasPoint) {
        WriteFloat(32, point.x);
        WriteFloat(32, point.y);
        // Only the height sent is raised, so a point at z 1.0 travels as 1.3; the caller's vector
        // is unchanged.
        WriteFloat(32, point.z + kCastHeight);
    }
    return Send(MessageMajor::Input, kInputCastSpell);
}

bool CQVCMessage::SendInputMode(std::uint8_t mode)
{
    BeginWrite(1, 0, 0);
    WriteUInt8(mode, 8);
    return Send(MessageMajor::Input, kInputMode);
}

bool CQVCMessage::SendInputStopMoving()
{
    // The command has no fields, so the minor number alone carries it.
    return SendEmpty(MessageMajor::Input, kInputStopMoving);
}

bool CQVCMessage::SendInputTransferItem(ObjectId creature, ObjectId item, ObjectId placeable, std::int32_t count)
{
    BeginWrite(28, 0, 0);
    WriteUInt64(creature);
    WriteUInt64(item);
    WriteUInt64(placeable);
    WriteInt32(count, 32);
    return Send(MessageMajor::Input, kInputTransferItem);
}
