// One event of the server's event queue: a kind of work (a delayed script
// command, an effect to apply, a script event to signal, a door to open ...)
// due for a target object at a moment of the main world clock, with the
// object that caused it and a kind-specific payload. The AI master keeps the
// queue, delivers due events and saves the queue in the "EventQueue" list.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CResGFF;
struct CResGFFStruct;

// Event kinds, the "EventId" of a saved event.
inline constexpr std::uint32_t kEventTimedEvent = 1;
inline constexpr std::uint32_t kEventEnteredTrigger = 2;
inline constexpr std::uint32_t kEventLeftTrigger = 3;
inline constexpr std::uint32_t kEventRemoveFromArea = 4;
inline constexpr std::uint32_t kEventApplyEffect = 5;
inline constexpr std::uint32_t kEventCloseObject = 6;
inline constexpr std::uint32_t kEventOpenObject = 7;
inline constexpr std::uint32_t kEventSpellImpact = 8;
inline constexpr std::uint32_t kEventPlayAnimation = 9;
inline constexpr std::uint32_t kEventSignalEvent = 10;
inline constexpr std::uint32_t kEventDestroyObject = 11;
inline constexpr std::uint32_t kEventUnlockObject = 12;
inline constexpr std::uint32_t kEventLockObject = 13;
inline constexpr std::uint32_t kEventRemoveEffect = 14;
inline constexpr std::uint32_t kEventOnMeleeAttacked = 15;
inline constexpr std::uint32_t kEventDecrementStackSize = 16;
inline constexpr std::uint32_t kEventSpawnBodyBag = 17;
inline constexpr std::uint32_t kEventForcedAction = 18;
inline constexpr std::uint32_t kEventItemOnHitSpellImpact = 19;
inline constexpr std::uint32_t kEventBroadcastAoo = 20;
inline constexpr std::uint32_t kEventBroadcastSafeProjectile = 21;
inline constexpr std::uint32_t kEventFeedbackMessage = 22;
inline constexpr std::uint32_t kEventAbilityEffectApplied = 23;
inline constexpr std::uint32_t kEventSummonCreature = 24;
inline constexpr std::uint32_t kEventAcquireItem = 25;
inline constexpr std::uint32_t kEventAreaTransition = 26;
inline constexpr std::uint32_t kEventControllerRumble = 27;

// The payload of a body-bag event: the bag to spawn and where.
struct CQVSBodyBagEventData {
    ObjectId bodyBagId = 0;
    Vector position;
};

class CQVSEvent {
public:
    CQVSEvent() = default;
    CQVSEvent(std::uint32_t day, std::uint32_t time, ObjectId caller, ObjectId target, std::uint32_t kind,
              void* data);
    // Releases a payload that was never handed over.
    ~CQVSEvent();
    CQVSEvent(const CQVSEvent&) = delete;
    CQVSEvent& operator=(const CQVSEvent&) = delete;

    // Hands the payload to the receiver, which then owns it.
    void* TakeData();
    void* GetData() const { return m_data; }

    // Kinds 4, 9, 20 and 27 carry a small integer in the payload slot.
    static void* SmallIntegerData(std::int32_t value);
    static std::int32_t SmallInteger(const void* data);

    // Writes "Day", "Time", "ObjectId", "CallerId", "EventId" and the
    // payload's "EventData" struct into a list element.
    void Save(CResGFF& file, const CResGFFStruct& element) const;
    // Reads a list element into this event, rebuilding its payload; 0 when
    // the event is not restored (a forced action).
    std::int32_t Load(const CResGFF& file, const CResGFFStruct& element);

    std::uint32_t day = 0;
    std::uint32_t time = 0;
    ObjectId caller = 0;
    ObjectId target = 0;
    std::uint32_t kind = 0;

private:
    void SaveData(CResGFF& file, const CResGFFStruct& element) const;
    void LoadData(const CResGFF& file, const CResGFFStruct& element);

    void* m_data = nullptr;
};
