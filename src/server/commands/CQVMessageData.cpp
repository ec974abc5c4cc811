#include "server/commands/CQVMessageData.h"

#include "resources/CResGFF.h"

namespace {

// The struct id of every saved list element.
constexpr std::uint32_t kElementStructId = 47789;

template <typename T, typename Write>
void SaveList(CResGFF& file, const CResGFFStruct& gffStruct, const char* label, const CExoArray<T>& list,
              Write write)
{
    CResGFFList gffList;
    if (!file.WriteList(gffList, gffStruct, label)) {
        return;
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        CResGFFStruct element;
        if (file.AppendListItem(element, gffList, kElementStructId)) {
            write(element, list[i]);
        }
    }
}

// Calls store(index, element) for each element of the saved list.
template <typename Store>
void LoadList(const CResGFF& file, const CResGFFStruct& gffStruct, const char* label, Store store)
{
    CResGFFList gffList;
    if (!file.ReadList(gffList, gffStruct, label)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(gffList);
    for (std::uint32_t i = 0; i < count; ++i) {
        CResGFFStruct element;
        if (file.GetListItem(element, gffList, i)) {
            store(static_cast<std::int32_t>(i), element);
        }
    }
}

} // namespace


void CQVMessageData::CopyTo(CQVMessageData* target) const
{
    if (target == nullptr || target == this) {
        return;
    }
    target->ints.RemoveAll();
    target->floats.RemoveAll();
    target->objects.RemoveAll();
    target->texts.RemoveAll();
    for (std::int32_t i = 0; i < ints.GetCount(); ++i) {
        target->SetInt(i, ints[i]);
    }
    for (std::int32_t i = 0; i < floats.GetCount(); ++i) {
        target->SetFloat(i, floats[i]);
    }
    for (std::int32_t i = 0; i < objects.GetCount(); ++i) {
        target->SetObjectId(i, objects[i]);
    }
    for (std::int32_t i = 0; i < texts.GetCount(); ++i) {
        target->SetText(i, texts[i]);
    }
    target->type = type;
}

std::int32_t CQVMessageData::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteUInt8(gffStruct, type, "Type");
    SaveList(file, gffStruct, "IntList", ints, [&](const CResGFFStruct& element, std::int32_t value) {
        file.WriteInt32(element, value, "IntegerValue");
    });
    SaveList(file, gffStruct, "FloatList", floats, [&](const CResGFFStruct& element, float value) {
        file.WriteFloat(element, value, "FloatValue");
    });
    SaveList(file, gffStruct, "ObjectIDList", objects, [&](const CResGFFStruct& element, ObjectId value) {
        file.WriteUInt32(element, value, "ObjectValue");
    });
    SaveList(file, gffStruct, "StringList", texts, [&](const CResGFFStruct& element, const CExoText& value) {
        file.WriteText(element, value, "StringValue");
    });
    return 1;
}

std::int32_t CQVMessageData::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    type = file.ReadUInt8(gffStruct, "Type", found, 0);
    LoadList(file, gffStruct, "IntList", [&](std::int32_t i, const CResGFFStruct& element) {
        SetInt(i, file.ReadInt32(element, "IntegerValue", found, 0));
    });
    LoadList(file, gffStruct, "FloatList", [&](std::int32_t i, const CResGFFStruct& element) {
        SetFloat(i, file.ReadFloat(element, "FloatValue", found, 0.0f));
    });
    LoadList(file, gffStruct, "ObjectIDList", [&](std::int32_t i, const CResGFFStruct& element) {
        SetObjectId(i, file.ReadUInt32(element, "ObjectValue", found, kInvalidObjectId));
    });
    LoadList(file, gffStruct, "StringList", [&](std::int32_t i, const CResGFFStruct& element) {
        SetText(i, file.ReadText(element, "StringValue", found, CExoText()));
    });
    return 1;
}
