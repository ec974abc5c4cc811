#include "server/world/CQVSAreaOfEffectObject.h"

CQVSAreaOfEffectObject::CQVSAreaOfEffectObject(ObjectId id) : CQVSObject(kObjectTypeAreaOfEffect, id) {}

void CQVSAreaOfEffectObject::RunAiTick()
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint64_t tickStart = 0;
    if (ReadTickStart(day, time, tickStart)) {
        RunActionQueue(day, time, tickStart);
    }
}

void CQVSAreaOfEffectObject::HandleEvent(std::uint32_t, ObjectId, void*, std::uint32_t, std::uint32_t) {}
