/*
 * Holds the values of one game effect: a header with id, type, packed subtype, duration, expiry,
 * creator and spell, then arrays of integers, floats, texts and object ids, and up to two linked
 * effects that it owns. New exposed effects draw their ids from one counter shared by the whole
 * process, which is saved apart from the effects. LoadNextId overwrites that counter while Load
 * only moves it forward, so the counter has to be restored before the effects. SetLinkedEffects
 * ends by handing the parent's header values to the children.
 */
#include "server/rules/CGameEffectData.h"

#include <algorithm>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffListIo.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSObject.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelCreatorId{"CreatorId"};
constinit const CResGFFLabel kLabelDuration{"Duration"};
constinit const CResGFFLabel kLabelExpireDay{"ExpireDay"};
constinit const CResGFFLabel kLabelExpireTime{"ExpireTime"};
constinit const CResGFFLabel kLabelFloatList{"FloatList"};
constinit const CResGFFLabel kLabelId{"Id"};
constinit const CResGFFLabel kLabelIntList{"IntList"};
constinit const CResGFFLabel kLabelIsExposed{"IsExposed"};
constinit const CResGFFLabel kLabelModEffectNxtId{"Mod_Effect_NxtId"};
constinit const CResGFFLabel kLabelNumIntegers{"NumIntegers"};
constinit const CResGFFLabel kLabelObjectList{"ObjectList"};
constinit const CResGFFLabel kLabelSkipOnLoad{"SkipOnLoad"};
constinit const CResGFFLabel kLabelSpellId{"SpellId"};
constinit const CResGFFLabel kLabelStringList{"StringList"};
constinit const CResGFFLabel kLabelSubType{"SubType"};
constinit const CResGFFLabel kLabelType{"Type"};
// Shared by the four parameter lists, whose elements each keep their one value under this name.
constinit const CResGFFLabel kLabelValue{"Value"};

// Starts at 1 because CopyFrom takes id 0 to mean that no id has been given yet. It is changed
// without a lock, so effects must not be created or loaded on several threads at once.
std::uint64_t g_nextEffectId = 1;

// Struct ids of the saved parameter lists.
constexpr std::uint32_t kIntStructId = 3;
constexpr std::uint32_t kFloatStructId = 4;
constexpr std::uint32_t kTextStructId = 5;
constexpr std::uint32_t kObjectStructId = 6;

// Poison and damage effects keep 21 integers; older saves hold fewer.
constexpr std::uint16_t kTypePoison = 35;
constexpr std::uint16_t kTypeDamage = 38;
constexpr std::int32_t kDamageIntCount = 21;
// Of a short save, the last six saved integers belong to positions 15-20.
constexpr std::int32_t kDamageTailStart = 15;
// Start plus count is 15 + 6 = 21, so the tail ends exactly at the last position.
constexpr std::int32_t kDamageTailCount = 6;

// Integer 0 of this type holds the condition kind, from which GetScriptEffectType picks its result
// instead of using the table below.
constexpr std::uint16_t kTypeCondition = 8;

// Engine effect type -> script effect type; types not listed give 0.
struct ScriptTypeEntry {
    std::uint16_t engine;
    std::int32_t script;
};
// Each engine type appears once, so the order does not matter to the search. For example, 30 gives
// 75, while 38 is not listed and gives 0.
constexpr ScriptTypeEntry kScriptTypes[] = {
    {0, 0},    {1, 36},   {2, 1},    {3, 37},   {5, 32},   {7, 3},    {10, 40},  {11, 41},  {12, 7},
    {13, 42},  {14, 43},  {15, 9},   {16, 44},  {17, 45},  {18, 11},  {21, 13},  {22, 15},  {24, 17},
    {25, 18},  {26, 50},  {27, 51},  {28, 48},  {29, 49},  {30, 75},  {31, 20},  {32, 21},  {33, 52},
    {34, 53},  {35, 31},  {36, 38},  {37, 39},  {45, 33},  {46, 34},  {47, 56},  {48, 46},  {49, 47},
    {50, 73},  {51, 59},  {52, 69},  {55, 54},  {56, 55},  {61, 60},  {62, 62},  {63, 63},  {64, 66},
    {65, 68},  {70, 65},  {71, 70},  {72, 64},  {73, 67},  {74, 58},  {75, 71},  {76, 72},  {82, 61},
    {100, 76}, {101, 74}, {102, 77}, {104, 78},
};
// Condition kinds 1-6 -> script effect type.
constexpr std::int32_t kConditionScriptTypes[] = {24, 25, 35, 29, 27, 30};

// The sign is tested before the cast, since a negative index would turn into a huge unsigned
// number. The array argument is there only to deduce N.
template <typename T, std::size_t N>
bool InRange(const std::array<T, N>&, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N;
}

// Reads the "Value" of each element of a list, up to count; false when the
// list is absent.
template <typename Read>
bool LoadValueList(const CResGFF& file, const CResGFFStruct& gffStruct, CResGFFLabelRef label,
                   std::size_t count, Read read)
{
    CResGFFList list;
    // Without the list, read is not called at all, so the caller's array keeps what it held
    // before.
    if (!file.ReadList(list, gffStruct, label)) {
        return false;
    }
    const std::size_t stored = std::min<std::size_t>(file.GetListSize(list), count);
    // Runs to count, not to stored: with count 4 and two stored elements, read gets elements 0 and
    // 1, then null for 2 and 3, so that the caller can reset those slots.
    for (std::size_t i = 0; i < count; ++i) {
        CResGFFStruct element;
        const bool present =
            i < stored && file.GetListItem(element, list, static_cast<std::uint32_t>(i));
        read(present ? &element : nullptr, i);
    }
    return true;
}

} // namespace

std::uint64_t CGameEffectData::GetNextId()
{
    return g_nextEffectId;
}

void CGameEffectData::SetNextId(std::uint64_t id)
{
    g_nextEffectId = id;
}

void CGameEffectData::SaveNextId(CResGFF& file, const CResGFFStruct& gffStruct)
{
    file.WriteUInt64(gffStruct, g_nextEffectId, "Mod_Effect_NxtId");
}

void CGameEffectData::LoadNextId(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    // The present counter is the default, so an absent field leaves it alone. A stored value
    // replaces it even when it is lower.
    g_nextEffectId = file.ReadUInt64(gffStruct, kLabelModEffectNxtId, found, g_nextEffectId);
}

CGameEffectData::CGameEffectData(std::int32_t exposed) : isExposed(exposed)
{
    // Only a value of exactly 1 uses up an id. Effects built with 0, such as the child copies in
    // CopyFrom, take theirs from another effect.
    if (exposed == 1) {
        id = g_nextEffectId++;
    }
    // Unset slots must not read as 0, which would name a real object.
    m_objects.fill(kInvalidObjectId);
}

// Delegates with 0, so no new id is used up: the effect shares its parent's id. Type, floats,
// texts, object ids and linked effects are not taken over, and the caster level is 0 even with a
// parent.
CGameEffectData::CGameEffectData(const CGameEffectData* parent) : CGameEffectData(0)
{
    casterLevel = 0;
    if (parent == nullptr) {
        return;
    }
    // Takes over only the number of integers; their values start at 0.
    SetIntCount(parent->GetIntCount());
    id = parent->id;
    subType = parent->subType;
    duration = parent->duration;
    expireDay = parent->expireDay;
    expireTime = parent->expireTime;
    creatorId = parent->creatorId;
    spellId = parent->spellId;
}

// Written out because the array by itself would destroy its elements from last to first.
CGameEffectData::~CGameEffectData()
{
    // The first child goes before the second, each with its own tree.
    m_linked[0].reset();
    m_linked[1].reset();
}

// The duration type lives in bits 0-2 of subType and the rest is kept: 0x12 set to type 1 becomes
// 0x11.
void CGameEffectData::SetDurationType(std::int32_t durationType)
{
    subType = static_cast<std::uint16_t>((subType & ~0x7) | (durationType & 0x7));
}

// The category lives in bits 3-4 and is passed already in place, as 0x08, 0x10 or 0x18; a plain 1
// would be masked away to 0. For example, 0x11 set to category 0x08 becomes 0x09.
void CGameEffectData::SetCategory(std::int32_t category)
{
    subType = static_cast<std::uint16_t>((subType & ~0x18) | (category & 0x18));
}

void CGameEffectData::SetExpiry(std::uint32_t day, std::uint32_t time)
{
    expireDay = day;
    expireTime = time;
}

void CGameEffectData::GetExpiry(std::uint32_t& day, std::uint32_t& time) const
{
    day = expireDay;
    time = expireTime;
}

// Does more than store the id: a server object found under it also overwrites spellId with its
// cast spell. When no object is found, the id is stored as given and spellId stays.
void CGameEffectData::SetCreator(ObjectId creator)
{
    creatorId = creator;
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const object = server != nullptr ? server->FindGameObject(creator) : nullptr;
    if (object == nullptr) {
        return;
    }
    if (CQVSObject* const serverObject = object->AsServerObject()) {
        spellId = serverObject->GetCastSpellId();
    }
    // What an area of effect makes is credited to the area's own creator, not to the area.
    if (CQVSAreaOfEffectObject* const area = object->AsServerAreaOfEffect()) {
        creatorId = area->GetCreatorId();
    }
}

// Takes ownership of both pointers, so they must be heap objects that nobody else will delete.
// Null gives up the present child without deleting it, so fetch it with GetLinkedEffect first.
void CGameEffectData::SetLinkedEffects(CGameEffectData* first, CGameEffectData* second)
{
    CGameEffectData* const children[2] = {first, second};
    for (std::size_t i = 0; i < m_linked.size(); ++i) {
        if (children[i] == nullptr) {
            // Detached: the child now belongs to whoever applied it.
            static_cast<void>(m_linked[i].release());
        } else if (children[i] != m_linked[i].get()) {
            // Deletes the child it replaces. Resetting to the pointer already held would delete
            // that child and leave the slot dangling, hence the test above.
            m_linked[i].reset(children[i]);
        }
    }
    PropagateToLinked();
}

CGameEffectData* CGameEffectData::GetLinkedEffect(std::int32_t which) const
{
    return which == 0 || which == 1 ? m_linked[static_cast<std::size_t>(which)].get() : nullptr;
}

void CGameEffectData::PropagateToLinked()
{
    for (const std::unique_ptr<CGameEffectData>& child : m_linked) {
        if (!child) {
            continue;
        }
        // A parent without a category leaves the child's own in place.
        if (GetCategory() != 0) {
            child->SetCategory(GetCategory());
        }
        child->PropagateToLinked();
        // Has to come before the spell id is set below, because SetCreator may put the creator's
        // present spell into the child; the parent's spell id must win.
        child->SetCreator(creatorId);
        child->duration = duration;
        child->SetDurationType(GetDurationType());
        child->expireDay = expireDay;
        child->expireTime = expireTime;
        child->spellId = spellId;
        // Parent and children share one id. An id the child drew when it was built is dropped,
        // which leaves a gap in the numbering.
        child->id = id;
    }
}

std::int32_t CGameEffectData::GetScriptEffectType() const
{
    if (type == kTypeCondition) {
        const std::int32_t kind = GetInt(0);
        // The kinds count from 1 and the table from 0: kind 3 reads entry 2 and gives 35, while
        // kinds 0 and 7 give 0.
        return kind >= 1 && kind <= 6 ? kConditionScriptTypes[kind - 1] : 0;
    }
    for (const ScriptTypeEntry& entry : kScriptTypes) {
        if (entry.engine == type) {
            return entry.script;
        }
    }
    return 0;
}

void CGameEffectData::CopyFrom(const CGameEffectData* source, bool headerOnly)
{
    // Copying onto itself has to stop here, since SetIntCount below would clear the integers
    // before they were copied.
    if (source == nullptr || source == this) {
        return;
    }
    // An effect that already has an id keeps it, so a copy into a newly made exposed effect stays
    // distinct from its source.
    if (id == 0) {
        id = source->id;
    }
    type = source->type;
    subType = source->subType;
    isExposed = source->isExposed;
    duration = source->duration;
    expireDay = source->expireDay;
    expireTime = source->expireTime;
    creatorId = source->creatorId;
    spellId = source->spellId;
    casterLevel = source->casterLevel;
    eventSource = source->eventSource;
    for (std::size_t i = 0; i < m_linked.size(); ++i) {
        if (source->m_linked[i]) {
            // Built with 0 so that the copy draws no id from the counter; CopyFrom then sets the
            // source's exposed flag. The child is copied in full even when only the header is
            // wanted here.
            auto child = std::make_unique<CGameEffectData>(0);
            child->CopyFrom(source->m_linked[i].get(), false);
            m_linked[i] = std::move(child);
        }
    }
    // A header-only copy ends with the source's integer count but all integers 0, and with its own
    // floats, object ids and texts untouched.
    SetIntCount(source->GetIntCount());
    if (headerOnly) {
        return;
    }
    m_intCount = source->m_intCount;
    m_ints = source->m_ints;
    m_floats = source->m_floats;
    m_objects = source->m_objects;
    m_texts = source->m_texts;
}

// Clears all integers even when the count stays the same, so it has to be called before values are
// set.
void CGameEffectData::SetIntCount(std::int32_t count)
{
    m_intCount = std::clamp(count, 0, kMaxIntCount);
    m_ints.fill(0);
}

// An index out of range reads as 0 and is ignored by the setter. The object and text accessors
// work the same way, with the invalid object id and an empty text as their results.
float CGameEffectData::GetFloat(std::int32_t index) const
{
    return InRange(m_floats, index) ? m_floats[static_cast<std::size_t>(index)] : 0.0f;
}

void CGameEffectData::SetFloat(std::int32_t index, float value)
{
    if (InRange(m_floats, index)) {
        m_floats[static_cast<std::size_t>(index)] = value;
    }
}

ObjectId CGameEffectData::GetObjectId(std::int32_t index) const
{
    return InRange(m_objects, index) ? m_objects[static_cast<std::size_t>(index)] : kInvalidObjectId;
}

void CGameEffectData::SetObjectId(std::int32_t index, ObjectId value)
{
    if (InRange(m_objects, index)) {
        m_objects[static_cast<std::size_t>(index)] = value;
    }
}

CExoText CGameEffectData::GetText(std::int32_t index) const
{
    return InRange(m_texts, index) ? m_texts[static_cast<std::size_t>(index)] : CExoText();
}

void CGameEffectData::SetText(std::int32_t index, const CExoText& value)
{
    if (InRange(m_texts, index)) {
        m_texts[static_cast<std::size_t>(index)] = value;
    }
}

void CGameEffectData::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteUInt64(gffStruct, id, "Id");
    file.WriteUInt16(gffStruct, type, "Type");
    file.WriteUInt16(gffStruct, subType, "SubType");
    file.WriteFloat(gffStruct, duration, "Duration");
    file.WriteUInt8(gffStruct, skipOnLoad, "SkipOnLoad");
    file.WriteUInt32(gffStruct, expireDay, "ExpireDay");
    file.WriteUInt32(gffStruct, expireTime, "ExpireTime");
    file.WriteUInt32(gffStruct, creatorId, "CreatorId");
    // Stored unsigned: a spell id of -1 is written as 0xFFFFFFFF, and the cast in Load turns it
    // back into -1.
    file.WriteUInt32(gffStruct, static_cast<std::uint32_t>(spellId), "SpellId");
    file.WriteInt32(gffStruct, isExposed, "IsExposed");
    file.WriteInt32(gffStruct, GetIntCount(), "NumIntegers");
    // With no integers the list is left out. Load copes with that because SetIntCount has already
    // cleared them.
    if (m_intCount > 0) {
        WriteGffList(file, gffStruct, "IntList", kIntStructId, static_cast<std::size_t>(m_intCount),
                     [&](const CResGFFStruct& element, std::size_t i) {
                         file.WriteInt32(element, m_ints[i], "Value");
                     });
    }
    // This list and the two after it are written at full length, unused slots included, so that an
    // element's place in the list is its index.
    WriteGffList(file, gffStruct, "FloatList", kFloatStructId, m_floats.size(),
                 [&](const CResGFFStruct& element, std::size_t i) {
                     file.WriteFloat(element, m_floats[i], "Value");
                 });
    WriteGffList(file, gffStruct, "StringList", kTextStructId, m_texts.size(),
                 [&](const CResGFFStruct& element, std::size_t i) {
                     file.WriteText(element, m_texts[i], "Value");
                 });
    WriteGffList(file, gffStruct, "ObjectList", kObjectStructId, m_objects.size(),
                 [&](const CResGFFStruct& element, std::size_t i) {
                     file.WriteUInt32(element, m_objects[i], "Value");
                 });
}

void CGameEffectData::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    id = file.ReadUInt64(gffStruct, kLabelId, found, 0);
    // A restored id is taken: new effects count on past it, so that no two
    // effects share one even where the saved counter is missing or behind.
    if (id != UINT64_MAX && id >= g_nextEffectId) {
        // UINT64_MAX is excluded above because adding 1 would wrap to 0. With the counter at 5, a
        // loaded id 9 moves it to 10, and a loaded id 3 leaves it at 5.
        g_nextEffectId = id + 1;
    }
    type = file.ReadUInt16(gffStruct, kLabelType, found, 0);
    subType = file.ReadUInt16(gffStruct, kLabelSubType, found, 0);
    duration = file.ReadFloat(gffStruct, kLabelDuration, found, 0.0f);
    skipOnLoad = file.ReadUInt8(gffStruct, kLabelSkipOnLoad, found, 0);
    expireDay = file.ReadUInt32(gffStruct, kLabelExpireDay, found, 0);
    expireTime = file.ReadUInt32(gffStruct, kLabelExpireTime, found, 0);
    // An absent creator is no object and an absent spell is none: 0 would
    // name a real object and a real spell.
    SetCreator(file.ReadUInt32(gffStruct, kLabelCreatorId, found, kInvalidObjectId));
    // Read after SetCreator, which may have filled in the creator's present spell; the saved one
    // replaces it.
    spellId = static_cast<std::int32_t>(file.ReadUInt32(gffStruct, kLabelSpellId, found, 0xFFFFFFFFu));
    isExposed = file.ReadInt32(gffStruct, kLabelIsExposed, found, 0);
    const std::int32_t savedCount = file.ReadInt32(gffStruct, kLabelNumIntegers, found, 0);
    // Read in order, a short list would put its tail values in the wrong positions, so it is
    // spread out separately. A count of 21 or more takes the plain path.
    if ((type == kTypePoison || type == kTypeDamage) && savedCount < kDamageIntCount) {
        LoadShortDamageInts(file, gffStruct, savedCount);
    } else {
        // Clamps the saved count before it is used as a size, so a negative number becomes 0
        // instead of a huge one.
        SetIntCount(savedCount);
        LoadValueList(file, gffStruct, kLabelIntList, static_cast<std::size_t>(m_intCount),
                      [&](const CResGFFStruct* element, std::size_t i) {
                          m_ints[i] = element ? file.ReadInt32(*element, kLabelValue, found, 0) : 0;
                      });
    }
    LoadValueList(file, gffStruct, kLabelFloatList, m_floats.size(),
                  [&](const CResGFFStruct* element, std::size_t i) {
                      m_floats[i] = element ? file.ReadFloat(*element, kLabelValue, found, 0.0f) : 0.0f;
                  });
    LoadValueList(
        file, gffStruct, kLabelStringList, m_texts.size(), [&](const CResGFFStruct* element, std::size_t i) {
            m_texts[i] = element ? file.ReadText(*element, kLabelValue, found, CExoText()) : CExoText();
        });
    LoadValueList(file, gffStruct, kLabelObjectList, m_objects.size(),
                  [&](const CResGFFStruct* element, std::size_t i) {
                      m_objects[i] = element ? file.ReadUInt32(*element, kLabelValue, found, 0) : 0;
                  });
}

void CGameEffectData::LoadShortDamageInts(const CResGFF& file, const CResGFFStruct& gffStruct,
                                          std::int32_t savedCount)
{
    // Sets the full count and clears the integers first, so an absent list or a count of 0 or less
    // leaves 21 zeros.
    SetIntCount(kDamageIntCount);
    CResGFFList list;
    if (savedCount <= 0 || !file.ReadList(list, gffStruct, kLabelIntList)) {
        return;
    }
    // Saved integers fill the head positions below count - 6, then the six
    // tail positions 15-20; the positions between stay 0. Only elements the
    // file really holds are read.
    const std::uint32_t available =
        std::min(file.GetListSize(list), static_cast<std::uint32_t>(savedCount));
    std::uint32_t next = 0;
    for (std::int32_t position = 0; position < kDamageIntCount && next < available; ++position) {
        // With 10 saved integers, the head is positions 0-3 and takes elements 0-3; positions 4-14
        // are skipped, and 15-20 take elements 4-9. With 6 or fewer there is no head, and the
        // elements start at position 15.
        const bool head = position < savedCount - kDamageTailCount;
        const bool tail = position >= kDamageTailStart;
        if (!head && !tail) {
            continue;
        }
        CResGFFStruct element;
        bool found = false;
        if (file.GetListItem(element, list, next)) {
            m_ints[static_cast<std::size_t>(position)] = file.ReadInt32(element, kLabelValue, found, 0);
        }
        // Moves on even when the element could not be fetched, so that the later ones still land
        // in their own positions.
        ++next;
    }
}
