#include "server/rules/CGameEffectData.h"

#include <algorithm>

#include "resources/CResGFF.h"

namespace {

std::uint64_t g_nextEffectId = 1;

// Struct ids of the saved parameter lists.
constexpr std::uint32_t kIntStructId = 3;
constexpr std::uint32_t kFloatStructId = 4;
constexpr std::uint32_t kTextStructId = 5;
constexpr std::uint32_t kObjectStructId = 6;

template <typename T, std::size_t N>
bool InRange(const std::array<T, N>&, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N;
}

// Writes one list of count structs, each holding its value as "Value".
template <typename Write>
void SaveValueList(CResGFF& file, const CResGFFStruct& gffStruct, const char* label,
                   std::uint32_t structId, std::size_t count, Write write)
{
    CResGFFList list;
    if (!file.WriteList(list, gffStruct, label)) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        CResGFFStruct element;
        if (file.AppendListItem(element, list, structId)) {
            write(element, i);
        }
    }
}

// Reads the "Value" of each element of a list, up to count; false when the
// list is absent.
template <typename Read>
bool LoadValueList(const CResGFF& file, const CResGFFStruct& gffStruct, const char* label,
                   std::size_t count, Read read)
{
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, label)) {
        return false;
    }
    const std::size_t stored = std::min<std::size_t>(file.GetListSize(list), count);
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

CGameEffectData::CGameEffectData(std::int32_t exposed) : isExposed(exposed), m_ints(kDefaultIntCount, 0)
{
    if (exposed == 1) {
        id = g_nextEffectId++;
    }
    m_objects.fill(kInvalidObjectId);
}

void CGameEffectData::CopyFrom(const CGameEffectData* source, bool headerOnly)
{
    if (source == nullptr || source == this) {
        return;
    }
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
    SetIntCount(source->GetIntCount());
    if (headerOnly) {
        return;
    }
    m_ints = source->m_ints;
    m_floats = source->m_floats;
    m_objects = source->m_objects;
    m_texts = source->m_texts;
}

void CGameEffectData::SetIntCount(std::int32_t count)
{
    m_ints.assign(static_cast<std::size_t>(std::clamp(count, 0, kMaxIntCount)), 0);
}

std::int32_t CGameEffectData::GetInt(std::int32_t index) const
{
    return index >= 0 && index < GetIntCount() ? m_ints[static_cast<std::size_t>(index)] : 0;
}

void CGameEffectData::SetInt(std::int32_t index, std::int32_t value)
{
    if (index >= 0 && index < GetIntCount()) {
        m_ints[static_cast<std::size_t>(index)] = value;
    }
}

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
    file.WriteUInt32(gffStruct, static_cast<std::uint32_t>(spellId), "SpellId");
    file.WriteInt32(gffStruct, isExposed, "IsExposed");
    file.WriteInt32(gffStruct, GetIntCount(), "NumIntegers");
    if (!m_ints.empty()) {
        SaveValueList(file, gffStruct, "IntList", kIntStructId, m_ints.size(),
                      [&](const CResGFFStruct& element, std::size_t i) {
                          file.WriteInt32(element, m_ints[i], "Value");
                      });
    }
    SaveValueList(file, gffStruct, "FloatList", kFloatStructId, m_floats.size(),
                  [&](const CResGFFStruct& element, std::size_t i) {
                      file.WriteFloat(element, m_floats[i], "Value");
                  });
    SaveValueList(file, gffStruct, "StringList", kTextStructId, m_texts.size(),
                  [&](const CResGFFStruct& element, std::size_t i) {
                      file.WriteText(element, m_texts[i], "Value");
                  });
    SaveValueList(file, gffStruct, "ObjectList", kObjectStructId, m_objects.size(),
                  [&](const CResGFFStruct& element, std::size_t i) {
                      file.WriteUInt32(element, m_objects[i], "Value");
                  });
}

void CGameEffectData::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    id = file.ReadUInt64(gffStruct, "Id", found, 0);
    type = file.ReadUInt16(gffStruct, "Type", found, 0);
    subType = file.ReadUInt16(gffStruct, "SubType", found, 0);
    duration = file.ReadFloat(gffStruct, "Duration", found, 0.0f);
    skipOnLoad = file.ReadUInt8(gffStruct, "SkipOnLoad", found, 0);
    expireDay = file.ReadUInt32(gffStruct, "ExpireDay", found, 0);
    expireTime = file.ReadUInt32(gffStruct, "ExpireTime", found, 0);
    creatorId = file.ReadUInt32(gffStruct, "CreatorId", found, 0);
    spellId = static_cast<std::int32_t>(file.ReadUInt32(gffStruct, "SpellId", found, 0));
    isExposed = file.ReadInt32(gffStruct, "IsExposed", found, 0);
    SetIntCount(file.ReadInt32(gffStruct, "NumIntegers", found, 0));
    LoadValueList(file, gffStruct, "IntList", m_ints.size(),
                  [&](const CResGFFStruct* element, std::size_t i) {
                      m_ints[i] = element ? file.ReadInt32(*element, "Value", found, 0) : 0;
                  });
    LoadValueList(file, gffStruct, "FloatList", m_floats.size(),
                  [&](const CResGFFStruct* element, std::size_t i) {
                      m_floats[i] = element ? file.ReadFloat(*element, "Value", found, 0.0f) : 0.0f;
                  });
    LoadValueList(
        file, gffStruct, "StringList", m_texts.size(), [&](const CResGFFStruct* element, std::size_t i) {
            m_texts[i] = element ? file.ReadText(*element, "Value", found, CExoText()) : CExoText();
        });
    LoadValueList(file, gffStruct, "ObjectList", m_objects.size(),
                  [&](const CResGFFStruct* element, std::size_t i) {
                      m_objects[i] = element ? file.ReadUInt32(*element, "Value", found, 0) : 0;
                  });
}
