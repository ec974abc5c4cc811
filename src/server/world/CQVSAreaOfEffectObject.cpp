#include "server/world/CQVSAreaOfEffectObject.h"

#include "server/app/CQVSAIMaster.h"
#include "server/world/CQVSArea.h"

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

void CQVSAreaOfEffectObject::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    CQVSAIMaster::FreeEventData(kind, data);
}

void CQVSAreaOfEffectObject::SetDuration(std::int32_t durationType, float duration)
{
    m_durationType = durationType;
    m_duration = duration;
}

void CQVSAreaOfEffectObject::AddToArea(CQVSArea* area, std::int32_t notify, const Vector& position)
{
    if (area == nullptr) {
        return;
    }
    SetPosition(position, 0, 1);
    AssignArea(area);
    area->AttachObject(GetId(), notify);
}

void CQVSAreaOfEffectObject::RemoveFromArea()
{
    if (CQVSArea* const area = LookUpArea()) {
        area->DetachObject(GetId());
    }
    AssignArea(nullptr);
}
