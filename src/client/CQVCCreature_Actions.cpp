// What a creature can do with another object: how it deals with it,
// whether it is hostile or seen, and the target actions performed on a
// creature.
#include "client/CQVCCreature.h"

#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/creatures/CQVSCreature.h"
#include "server/creatures/CQVSPerceptionEntry.h"
#include "server/world/CQVSObject.h"

// The kind depends on the target's type, and for creatures on hostility too. No target, the
// creature itself and unlisted types give kInteractNothing.
std::int32_t CQVCCreature::GetInteractionKind(const CQVCObject* target) const
{
    if (target == nullptr || target == this)
        return kInteractNothing;
    switch (target->GetObjectType()) {
    case kObjectTypeDoor:
        return kInteractDoor;
    case kObjectTypeTrigger:
        return kInteractTrigger;
    case kObjectTypePlaceable:
        return kInteractOther;
    case kObjectTypeCreature: {
        const CQVCCreature* const creature = const_cast<CQVCObject*>(target)->AsClientCreature();
        return creature != nullptr && IsHostileTo(*creature) ? kInteractHostile : kInteractOther;
    }
    default:
        return kInteractNothing;
    }
}

// With server creatures on both sides, the other's reputation toward this one decides, and the
// threshold itself counts as hostile. Otherwise the attitude held in the other's conditions is
// used. Both read the other's side, so swapping the two creatures can change the answer.
bool CQVCCreature::IsHostileTo(const CQVCCreature& other) const
{
    const CQVSCreature* const self = GetServerCreature();
    const CQVSCreature* const them = other.GetServerCreature();
    if (self != nullptr && them != nullptr)
        return them->GetReputationToward(self->GetId()) <= CQVSObject::kHostileReputation;
    return other.GetConditions().attitude == CQVSObject::kAttitudeHostile;
}

bool CQVCCreature::CanSeeObject(const CQVCObject& target) const
{
    // Sight is tracked for creatures alone; other objects, and the creature itself, count as seen.
    if (&target == this || target.GetObjectType() != kObjectTypeCreature)
        return true;
    const CQVSCreature* const self = GetServerCreature();
    const CQVSCreature* const them = target.GetServerCreature();
    // When both server creatures exist their perception list is final: no entry means unseen, and
    // the client's own list is not consulted.
    if (self != nullptr && them != nullptr) {
        const CQVSPerceptionEntry* const entry = self->FindPerceptionEntry(them->GetId());
        return entry != nullptr && (entry->flags & CQVSPerceptionEntry::kSeen) != 0;
    }
    for (const PerceptionEntry& entry : m_perception) {
        if (entry.id == target.GetId())
            return (entry.flags & kPerceptionSeen) != 0;
    }
    return false;
}

// Runs on the creature being talked to, so the message carries this creature's id. With no message
// object the request is dropped silently, as in the other actions here.
void CQVCCreature::ActionTalk(CClientExoApp& client, std::uint32_t, CQVCCreature*)
{
    // A script may hold the player's interaction back for a while.
    if (const CQVGuiInGameDirector* const director = client.GetInGameGuiDirector();
        director != nullptr && director->IsPlayerInteractionDelayed())
        return;
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputTalkTo(GetId());
}

// This creature is the one attacked; the 0 stands where ContinueFeatUse passes a feat.
void CQVCCreature::ActionAttack(CClientExoApp& client, std::uint32_t, CQVCCreature*)
{
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputAttack(GetId(), 0);
}

// Sent as an attack that carries the feat. Without a target, this creature's own id is used.
void CQVCCreature::ContinueFeatUse(CClientExoApp& client, std::int32_t feat, CQVCCreature* target)
{
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputAttack(target != nullptr ? target->GetId() : GetId(), static_cast<std::uint16_t>(feat));
}

void CQVCCreature::ContinueTalentUse(CClientExoApp& client, std::int32_t talent, CQVCCreature* target)
{
    CQVCMessage* const message = client.GetMessage();
    if (message == nullptr)
        return;
    // Bit 30 marks a power aimed at the caster itself.
    constexpr std::uint32_t kSelfBit = 1u << 30;
    const auto power = static_cast<std::uint32_t>(talent);
    // A cast on itself names this creature as the object and clears bit 30, so 0x60000007 is sent
    // as 0x20000007. In the other case, a null target included, no object is named and this
    // creature's position is sent instead.
    if (target == this)
        message->SendInputCastSpell(power & ~kSelfBit, 0, 0, 0, GetId(), Vector{}, false);
    else
        message->SendInputCastSpell(power, 0, 0, 0, kInvalidObjectId, GetPosition(), false);
}

// Two bytes are unpacked from flags, bits 0 to 7 and bits 16 to 23: 0x00030002 sends 2 and 3. The
// other bits are ignored.
void CQVCCreature::ContinueTalentAtLocation(CClientExoApp& client, std::int32_t talent, std::uint32_t flags,
                                            ObjectId target, const Vector& position)
{
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputCastSpell(static_cast<std::uint32_t>(talent), 0, static_cast<std::uint8_t>(flags & 0xFFu),
                                    static_cast<std::uint8_t>((flags >> 16) & 0xFFu), target, position, false);
}

// Of second, the low byte alone is sent; higher bits are dropped.
void CQVCCreature::ContinueItemUse(CClientExoApp& client, std::int32_t item, ObjectId creature,
                                   const Vector& position, std::uint32_t second)
{
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputUseItem(static_cast<ObjectId>(item), static_cast<std::uint8_t>(second & 0xFFu),
                                  CQVCMessage::kNoSubCode,
                                  creature, position);
}

// The roles turn round here: ActionAttack runs on the target, so the message names the target's id
// and not this creature's.
void CQVCCreature::ContinueAttack(CClientExoApp& client, CQVCCreature* target)
{
    if (target != nullptr)
        target->ActionAttack(client, 0, this);
}
