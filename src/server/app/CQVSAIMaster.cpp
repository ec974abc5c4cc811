/*
 * Keeps, for each AI level, a list of ids, a map from id to enrolment number and a number-sorted
 * list of creatures in view, which must change together. An object's aiLevel tells which level to
 * search, so enrolling first withdraws the object through its old level, then adds it at the end
 * of the new one and brings the in-view list up to date. The effect and item property handlers can
 * be replaced, and their tables are filled on installation. The rest records which AI steps ran
 * and which scripts started.
 */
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
    // The unsigned cast lets one comparison reject negative levels too: -1 becomes 4294967295. A
    // rejected object stays enrolled where it was.
    if (object == nullptr || static_cast<std::uint32_t>(level) >= kLevelCount) {
        return 0;
    }
    // Must come before aiLevel is overwritten, since the old level is found through it. Enrolling
    // again at the same level moves the object to the end under a new number.
    WithdrawObject(object);
    const std::uint64_t enrolment = m_nextEnrolment;
    if (m_enrolled[level].emplace(object->GetId(), enrolment).second) {
        ++m_nextEnrolment;
        m_levels[level].push_back(object->GetId());
    }
    object->aiLevel = level;
    // Reads aiLevel and the enrolment map, so both must be up to date by now.
    NoteInView(*object);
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
    const std::int32_t level = object->aiLevel;
    std::vector<ObjectId>& list = m_levels[level];
    if (const auto enrolled = m_enrolled[level].find(object->GetId()); enrolled != m_enrolled[level].end()) {
        const std::uint64_t enrolment = enrolled->second;
        m_enrolled[level].erase(enrolled);
        const auto found = std::find(list.rbegin(), list.rend(), object->GetId());
        // A reverse iterator's base lies one element further on, so it is advanced first: in 7, 8,
        // 9 with 8 found, found.base() is at 9 and next(found).base() at 8. The map entry vouches
        // that the id is in the list.
        list.erase(std::next(found).base());
        InViewList& inView = m_inView[level];
        // Id 0 is the smallest, so the search lands on the first pair with this number or a higher
        // one. With 3 and 7 in view, 5 lands on 7, fails the equality test and removes nothing.
        const auto viewed = std::lower_bound(inView.begin(), inView.end(), std::make_pair(enrolment, ObjectId{0}));
        if (viewed != inView.end() && viewed->first == enrolment) {
            inView.erase(viewed);
        }
    }
    object->aiLevel = kNoLevel;
    return 1;
}

void CQVSAIMaster::NoteInView(CQVSObject& object)
{
    if (static_cast<std::uint32_t>(object.aiLevel) >= kLevelCount) {
        return;
    }
    const auto enrolled = m_enrolled[object.aiLevel].find(object.GetId());
    if (enrolled == m_enrolled[object.aiLevel].end()) {
        return;
    }
    // Compares what should be listed with what is, so repeated calls change nothing; inserting at
    // the found place keeps the numbers rising.
    const bool walker = object.GetVisibleToPlayer() != 0 && object.AsServerCreature() != nullptr;
    InViewList& inView = m_inView[object.aiLevel];
    const std::pair<std::uint64_t, ObjectId> entry{enrolled->second, object.GetId()};
    const auto place = std::lower_bound(inView.begin(), inView.end(), entry);
    const bool listed = place != inView.end() && place->first == entry.first;
    if (walker && !listed) {
        inView.insert(place, entry);
    } else if (!walker && listed) {
        inView.erase(place);
    }
}

// Returns a copy, which stays valid when the in-view list changes during the caller's loop. The
// level indexes the array directly and must be 0 to 4.
std::vector<ObjectId> CQVSAIMaster::GetInViewCreatures(std::int32_t level) const
{
    std::vector<ObjectId> ids;
    ids.reserve(m_inView[level].size());
    for (const auto& entry : m_inView[level]) {
        ids.push_back(entry.second);
    }
    return ids;
}

std::int32_t CQVSAIMaster::ChangeObjectLevel(CQVSObject* object, std::uint32_t level)
{
    // Returning here keeps the object's place in the list, which enrolling again would move to the
    // end.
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
    // The previous handler is destroyed here. The new one must not be null, as its tables are
    // filled at once.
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
        // Steps 0 and 2 marked give binary 101, which is 5.
        mask |= m_aiSteps[step] != 0 ? 1u << step : 0u;
    }
    return mask;
}

void CQVSAIMaster::NoteStartedScript(const CExoText& name)
{
    const auto length = static_cast<std::size_t>(name.Length());
    // The 1 is for the comma. With 1020 characters held, a name of 3 just fits at 1024, while one
    // of 4 clears the text first.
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
