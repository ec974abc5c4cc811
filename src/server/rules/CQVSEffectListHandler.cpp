#include "server/rules/CQVSEffectListHandler.h"

#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSObject.h"

void CQVSEffectListHandler::FillEffectTables()
{
    m_apply.fill(nullptr);
    m_remove.fill(nullptr);
    m_apply[kTypeDamageResistance] = &CQVSEffectListHandler::ApplyKeptAsIs;
    m_apply[kTypeRegeneration] = &CQVSEffectListHandler::ApplyRegeneration;
    m_apply[kTypeDamageReduction] = &CQVSEffectListHandler::ApplyKeptAsIs;
}

std::int32_t CQVSEffectListHandler::ApplyEffectByType(CQVSObject* object, CGameEffectData* effect,
                                                      std::int32_t loading)
{
    if (effect == nullptr || effect->type == 0 || effect->type >= kEffectTypeCount ||
        m_apply[effect->type] == nullptr) {
        return 1;
    }
    return (this->*m_apply[effect->type])(object, effect, loading);
}

std::int32_t CQVSEffectListHandler::RemoveEffectByType(CQVSObject* object, CGameEffectData* effect)
{
    if (effect == nullptr || effect->type >= kEffectTypeCount || m_remove[effect->type] == nullptr) {
        return 1;
    }
    return (this->*m_remove[effect->type])(object, effect);
}

std::int32_t CQVSEffectListHandler::ApplyKeptAsIs(CQVSObject*, CGameEffectData*, std::int32_t)
{
    return 0;
}

std::int32_t CQVSEffectListHandler::ApplyRegeneration(CQVSObject* object, CGameEffectData* effect,
                                                      std::int32_t loading)
{
    // A loaded regeneration keeps the last tick it was saved with.
    if (loading == 0) {
        std::uint32_t day = 0;
        std::uint32_t time = 0;
        CServerExoApp* const server = GetServerExoApp();
        if (CQVWorldClock* const clock = server != nullptr ? server->GetClockForObject(object) : nullptr) {
            clock->CurrentDayAndTime(day, time);
        }
        effect->SetInt(2, static_cast<std::int32_t>(day));
        effect->SetInt(3, static_cast<std::int32_t>(time));
    }
    return 0;
}
