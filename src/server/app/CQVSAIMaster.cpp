#include "server/app/CQVSAIMaster.h"

#include <algorithm>
#include <iterator>

#include "server/app/CQVSEvent.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/CQVSItemPropertyHandler.h"
#include "server/world/CQVSObject.h"

CQVSAIMaster::CQVSAIMaster()
    : m_effectHandler(std::make_unique<CQVSEffectListHandler>()),
      m_itemPropertyHandler(std::make_unique<CQVSItemPropertyHandler>())
{
    m_effectHandler->FillEffectTables();
    m_itemPropertyHandler->FillPropertyTables();
    m_startedScripts.reserve(kMaxStartedScriptsLength);
}

CQVSAIMaster::~CQVSAIMaster()
{
    ClearEventQueue();
}

std::int32_t CQVSAIMaster::EnrollObject(CQVSObject* object, std::int32_t level)
{
    if (object == nullptr || static_cast<std::uint32_t>(level) >= kLevelCount) {
        return 0;
    }
    WithdrawObject(object);
    if (m_enrolled[level].insert(object->GetId()).second) {
        m_levels[level].push_back(object->GetId());
    }
    object->aiLevel = level;
    return 1;
}

std::int32_t CQVSAIMaster::WithdrawObject(CQVSObject* object)
{
    if (object == nullptr || static_cast<std::uint32_t>(object->aiLevel) >= kLevelCount) {
        return 0;
    }
    // An id is listed once. The most recently enrolled objects, at the end,
    // are the likeliest to go first (the items of a read that failed, the
    // contents of a container going with it).
    std::vector<ObjectId>& list = m_levels[object->aiLevel];
    if (m_enrolled[object->aiLevel].erase(object->GetId()) != 0) {
        const auto found = std::find(list.rbegin(), list.rend(), object->GetId());
        list.erase(std::next(found).base());
    }
    object->aiLevel = kNoLevel;
    return 1;
}

std::int32_t CQVSAIMaster::ChangeObjectLevel(CQVSObject* object, std::uint32_t level)
{
    if (object != nullptr && object->aiLevel == static_cast<std::int32_t>(level)) {
        return 1;
    }
    return level < kLevelCount ? EnrollObject(object, static_cast<std::int32_t>(level)) : 0;
}

std::int32_t CQVSAIMaster::ApplyEffect(CQVSObject* object, CGameEffectData* effect, std::int32_t loading)
{
    return m_effectHandler->ApplyEffectByType(object, effect, loading);
}

std::int32_t CQVSAIMaster::RemoveEffect(CQVSObject* object, CGameEffectData* effect)
{
    return m_effectHandler->RemoveEffectByType(object, effect);
}

void CQVSAIMaster::SetEffectHandler(std::unique_ptr<CGameEffectApplierRemover> handler)
{
    m_effectHandler = std::move(handler);
    m_effectHandler->FillEffectTables();
}

void CQVSAIMaster::SetItemPropertyHandler(std::unique_ptr<CItemPropertyApplierRemover> handler)
{
    m_itemPropertyHandler = std::move(handler);
    m_itemPropertyHandler->FillPropertyTables();
}

void CQVSAIMaster::MarkAiStep(std::int32_t step)
{
    if (step >= 0 && step < kAiStepCount) {
        m_aiSteps[step] = 1;
    }
}

std::uint32_t CQVSAIMaster::GetAiStepMask() const
{
    std::uint32_t mask = 0;
    for (std::int32_t step = 0; step < kAiStepCount; ++step) {
        mask |= m_aiSteps[step] != 0 ? 1u << step : 0u;
    }
    return mask;
}

void CQVSAIMaster::NoteStartedScript(const CExoText& name)
{
    const auto length = static_cast<std::size_t>(name.Length());
    if (m_startedScripts.size() + length + 1 > kMaxStartedScriptsLength) {
        ClearStartedScripts();
    }
    m_startedScripts.append(name.GetChars(), length);
    m_startedScripts.push_back(',');
}

void CQVSAIMaster::ClearStartedScripts()
{
    m_startedScripts.clear();
}
