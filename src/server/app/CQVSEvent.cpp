/*
 * Moves an event's untyped payload between its holder, the receiver and a saved list element. The
 * kind field alone tells what the payload pointer stands for, an owned object or a small integer
 * packed into the pointer, so the two must always change together. Save writes the header fields
 * and then the payload struct; Load releases the old payload, reads the header and rebuilds the
 * payload from the kind just read. A new payload-carrying kind therefore needs matching cases in
 * SaveData and LoadData.
 */
#include "server/app/CQVSEvent.h"

#include <cstdint>
#include <memory>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/commands/CQVMessageData.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSSpellEventData.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSActionNode.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelBodyBagId{"BodyBagId"};
constinit const CResGFFLabel kLabelCallerId{"CallerId"};
constinit const CResGFFLabel kLabelDay{"Day"};
constinit const CResGFFLabel kLabelEventId{"EventId"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};
constinit const CResGFFLabel kLabelPositionX{"PositionX"};
constinit const CResGFFLabel kLabelPositionY{"PositionY"};
constinit const CResGFFLabel kLabelPositionZ{"PositionZ"};
constinit const CResGFFLabel kLabelTime{"Time"};

// The payload struct and the single field inside it for the integer kinds; SaveData and LoadData
// share both labels.
constinit const CResGFFLabel kDataLabel{"EventData"};
constinit const CResGFFLabel kValueLabel{"Value"};

// The struct id of each kind's "EventData".
constexpr std::uint32_t kContinuationStructId = 0x7777;
// LoadData chooses the payload type by the event kind and does not look at these ids.
constexpr std::uint32_t kRemoveFromAreaStructId = 0x9999;
constexpr std::uint32_t kEffectStructId = 0x1111;
constexpr std::uint32_t kSpellImpactStructId = 0x6666;
// Shared by kinds 9 and 20, which both store one "Value" field.
constexpr std::uint32_t kValueStructId = 0x3333;
constexpr std::uint32_t kSignalStructId = 0x4444;
constexpr std::uint32_t kBodyBagStructId = 0x5555;
constexpr std::uint32_t kForcedActionStructId = 0x8888;
constexpr std::uint32_t kMessageStructId = 0xCCCC;
constexpr std::uint32_t kSummonStructId = 0xDDDD;
constexpr std::uint32_t kAreaTransitionStructId = 0xEEEE;
constexpr std::uint32_t kRumbleStructId = 0xFFFF;
constexpr std::uint32_t kAttackStructId = 0x2222;

// The struct id of a script event's "EventData" by kind.
std::uint32_t ScriptEventStructId(std::uint32_t kind)
{
    // Kinds 10, 24 and 26 carry the same payload type and differ only in this id: 24 gives 0xDDDD,
    // 26 gives 0xEEEE, and 10 takes the default 0x4444.
    switch (kind) {
    case kEventSummonCreature:
        return kSummonStructId;
    case kEventAreaTransition:
        return kAreaTransitionStructId;
    default:
        return kSignalStructId;
    }
}

} // namespace

// Takes over the payload: the destructor releases it unless TakeData is called first, so the
// caller must not keep ownership. The pointer has to be of the type that SaveData casts to for
// this kind.
CQVSEvent::CQVSEvent(std::uint32_t day, std::uint32_t time, ObjectId caller, ObjectId target,
                     std::uint32_t kind, void* data)
    : day(day), time(time), caller(caller), target(target), kind(kind), m_data(data)
{
}

CQVSEvent::~CQVSEvent()
{
    // The kind goes along because a void pointer cannot tell which type to destroy. After TakeData
    // the pointer passed here is null.
    CQVSAIMaster::FreeEventData(kind, m_data);
}

void* CQVSEvent::TakeData()
{
    void* data = m_data;
    // Emptying the slot keeps the destructor from releasing what the receiver now owns. A second
    // call returns null.
    m_data = nullptr;
    return data;
}

void* CQVSEvent::SmallIntegerData(std::int32_t value)
{
    // The number itself becomes the pointer value, with nothing allocated, so the result must
    // never be dereferenced. Widening through intptr_t keeps the sign, and SmallInteger narrows it
    // back: -1 returns as -1. Zero becomes a null payload.
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

std::int32_t CQVSEvent::SmallInteger(const void* data)
{
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(data));
}

void CQVSEvent::Save(CResGFF& file, const CResGFFStruct& element) const
{
    // Load finds these fields through the kLabel constants, so the names must stay spelled alike
    // in both places. The target is stored as "ObjectId", the causing object as "CallerId".
    file.WriteUInt32(element, day, "Day");
    file.WriteUInt32(element, time, "Time");
    file.WriteUInt32(element, target, "ObjectId");
    file.WriteUInt32(element, caller, "CallerId");
    file.WriteUInt32(element, kind, "EventId");
    SaveData(file, element);
}

void CQVSEvent::SaveData(CResGFF& file, const CResGFFStruct& element) const
{
    CResGFFStruct data;
    // A continuation's struct and the rumble's value are written even for a
    // null payload; every other kind writes one only for a payload.
    if (kind == kEventTimedEvent) {
        if (!file.WriteStruct(data, element, kDataLabel, kContinuationStructId)) {
            return;
        }
        CScriptVirtualMachine* machine = GetScriptVirtualMachine();
        // Without a payload or a script machine the struct stays in the file but empty.
        if (m_data != nullptr && machine != nullptr) {
            machine->SaveContinuation(*static_cast<CScriptContinuation*>(m_data), file, data);
        }
        return;
    }
    if (kind == kEventControllerRumble) {
        if (file.WriteStruct(data, element, kDataLabel, kRumbleStructId)) {
            // Read without a null test because a null slot is simply the integer 0, which is still
            // written for this kind.
            file.WriteInt32(data, SmallInteger(m_data), kValueLabel);
        }
        return;
    }
    // For the integer kinds 4, 9 and 20 this also catches the value 0. No struct is written then,
    // LoadData finds none and stores null, and SmallInteger turns that back into 0.
    if (m_data == nullptr) {
        return;
    }
    switch (kind) {
    case kEventRemoveFromArea:
        if (file.WriteStruct(data, element, kDataLabel, kRemoveFromAreaStructId)) {
            // One byte is stored, so only the low eight bits survive: 0x1FF is written as 0xFF and
            // loads as 255.
            file.WriteUInt8(data, static_cast<std::uint8_t>(SmallInteger(m_data) & 0xFF), kValueLabel);
        }
        break;
    case kEventPlayAnimation:
        if (file.WriteStruct(data, element, kDataLabel, kValueStructId)) {
            file.WriteInt32(data, SmallInteger(m_data), kValueLabel);
        }
        break;
    case kEventBroadcastAoo:
        if (file.WriteStruct(data, element, kDataLabel, kValueStructId)) {
            // The same 32 bits written as unsigned: -1 goes out as 4294967295, and LoadData casts
            // it back to -1.
            file.WriteUInt32(data, static_cast<std::uint32_t>(SmallInteger(m_data)), kValueLabel);
        }
        break;
    case kEventApplyEffect:
    case kEventRemoveEffect:
        if (file.WriteStruct(data, element, kDataLabel, kEffectStructId)) {
            static_cast<const CGameEffectData*>(m_data)->Save(file, data);
        }
        break;
    case kEventSpellImpact:
    case kEventItemOnHitSpellImpact:
        if (file.WriteStruct(data, element, kDataLabel, kSpellImpactStructId)) {
            static_cast<const CQVSSpellEventData*>(m_data)->SaveToGFF(file, data);
        }
        break;
    case kEventSignalEvent:
    case kEventSummonCreature:
    case kEventAreaTransition:
        if (file.WriteStruct(data, element, kDataLabel, ScriptEventStructId(kind))) {
            static_cast<const CScriptEventData*>(m_data)->Save(file, data);
        }
        break;
    case kEventOnMeleeAttacked:
    case kEventBroadcastSafeProjectile:
        if (file.WriteStruct(data, element, kDataLabel, kAttackStructId)) {
            static_cast<const CQVSAttackRecord*>(m_data)->Save(file, data);
        }
        break;
    case kEventForcedAction:
        if (file.WriteStruct(data, element, kDataLabel, kForcedActionStructId)) {
            static_cast<const CQVSActionNode*>(m_data)->Save(file, data);
        }
        break;
    case kEventFeedbackMessage:
        if (file.WriteStruct(data, element, kDataLabel, kMessageStructId)) {
            static_cast<const CQVMessageData*>(m_data)->Save(file, data);
        }
        break;
    case kEventSpawnBodyBag:
        if (file.WriteStruct(data, element, kDataLabel, kBodyBagStructId)) {
            const auto* bag = static_cast<const CQVSBodyBagEventData*>(m_data);
            file.WriteUInt32(data, bag->bodyBagId, "BodyBagId");
            file.WriteFloat(data, bag->position.x, "PositionX");
            file.WriteFloat(data, bag->position.y, "PositionY");
            file.WriteFloat(data, bag->position.z, "PositionZ");
        }
        break;
    // Kinds without a case write no "EventData", and LoadData leaves their payload null.
    default:
        break;
    }
}

std::int32_t CQVSEvent::Load(const CResGFF& file, const CResGFFStruct& element)
{
    // Must run before the kind is overwritten below, since the old payload has to be released
    // under its old kind. TakeData also empties the slot, which LoadData relies on.
    CQVSAIMaster::FreeEventData(kind, TakeData());
    bool found = false;
    // The found flag is not checked for any field, so Load does not report an absent one.
    day = file.ReadUInt32(element, kLabelDay, found, 0);
    time = file.ReadUInt32(element, kLabelTime, found, 0);
    target = file.ReadUInt32(element, kLabelObjectId, found, 0);
    caller = file.ReadUInt32(element, kLabelCallerId, found, 0);
    kind = file.ReadUInt32(element, kLabelEventId, found, 0);
    // A forced action is not restored: the action it forces is saved with
    // its creature.
    if (kind == kEventForcedAction) {
        // The header fields hold what was read, while the payload slot is still empty from the
        // release above.
        return 0;
    }
    LoadData(file, element);
    // Reports success even when LoadData had no payload to rebuild.
    return 1;
}

// Expects an empty payload slot: the cases assign over it without releasing anything, and those
// that assign nothing leave it null.
void CQVSEvent::LoadData(const CResGFF& file, const CResGFFStruct& element)
{
    CResGFFStruct data;
    const bool hasData = file.ReadStruct(data, element, kDataLabel);
    bool found = false;
    switch (kind) {
    case kEventTimedEvent: {
        CScriptVirtualMachine* machine = GetScriptVirtualMachine();
        std::unique_ptr<CScriptContinuation> continuation;
        // The smart pointer keeps ownership until the machine reports success. On failure anything
        // already built is destroyed on leaving the case and the payload stays null.
        if (hasData && machine != nullptr && machine->LoadContinuation(continuation, file, data) != 0) {
            m_data = continuation.release();
        }
        break;
    }
    case kEventRemoveFromArea:
        // A missing struct gives null, the same slot value as the integer 0.
        m_data = hasData ? SmallIntegerData(file.ReadUInt8(data, kValueLabel, found, 0)) : nullptr;
        break;
    case kEventPlayAnimation:
    case kEventControllerRumble:
        m_data = hasData ? SmallIntegerData(file.ReadInt32(data, kValueLabel, found, 0)) : nullptr;
        break;
    case kEventBroadcastAoo:
        m_data = hasData ? SmallIntegerData(static_cast<std::int32_t>(file.ReadUInt32(data, kValueLabel, found, 0)))
                         : nullptr;
        break;
    case kEventApplyEffect:
    case kEventRemoveEffect: {
        // Created even when the struct is missing, so an effect event has a non-null payload after
        // loading. Spell impact, script event and body bag kinds follow the same rule. Holding it
        // in a smart pointer until release frees it if loading throws.
        auto effect = std::make_unique<CGameEffectData>(1);
        if (hasData) {
            effect->Load(file, data);
        }
        m_data = effect.release();
        break;
    }
    case kEventSpellImpact:
    case kEventItemOnHitSpellImpact: {
        auto impact = std::make_unique<CQVSSpellEventData>();
        if (hasData) {
            impact->LoadFromGFF(file, data);
        }
        m_data = impact.release();
        break;
    }
    case kEventSignalEvent:
    case kEventSummonCreature:
    case kEventAreaTransition: {
        auto scriptEvent = std::make_unique<CScriptEventData>();
        if (hasData) {
            scriptEvent->Load(file, data);
        }
        m_data = scriptEvent.release();
        break;
    }
    case kEventOnMeleeAttacked:
    case kEventBroadcastSafeProjectile:
        // Unlike the effect kinds, attack records and feedback messages are created only from
        // saved data, so whoever takes these payloads can meet null after a load.
        if (hasData) {
            auto attack = std::make_unique<CQVSAttackRecord>();
            attack->Load(file, data);
            m_data = attack.release();
        }
        break;
    case kEventFeedbackMessage:
        if (hasData) {
            auto message = std::make_unique<CQVMessageData>();
            message->Load(file, data);
            m_data = message.release();
        }
        break;
    case kEventSpawnBodyBag: {
        // Without saved data the bag keeps its default id 0.
        auto bag = std::make_unique<CQVSBodyBagEventData>();
        if (hasData) {
            bag->bodyBagId = file.ReadUInt32(data, kLabelBodyBagId, found, 0);
            bag->position.x = file.ReadFloat(data, kLabelPositionX, found, 0.0f);
            bag->position.y = file.ReadFloat(data, kLabelPositionY, found, 0.0f);
            bag->position.z = file.ReadFloat(data, kLabelPositionZ, found, 0.0f);
        }
        m_data = bag.release();
        break;
    }
    default:
        break;
    }
}
