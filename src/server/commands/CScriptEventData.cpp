/*
 * Copies, compares, saves and loads a script event: a 16-bit type plus lists of ints, floats,
 * texts and object ids. Save and Load mirror each other, with one GFF list per parameter list and
 * one "Parameter" field per list element, so a change to a label or field type on one side needs
 * the same change on the other. Save leaves out empty lists and Load appends, so getting back
 * exactly the saved event takes an object whose lists are empty.
 */
#include "server/commands/CScriptEventData.h"

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffListIo.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelEventType{"EventType"};
constinit const CResGFFLabel kLabelFloatList{"FloatList"};
constinit const CResGFFLabel kLabelIntList{"IntList"};
constinit const CResGFFLabel kLabelObjectList{"ObjectList"};
constinit const CResGFFLabel kLabelParameter{"Parameter"};
constinit const CResGFFLabel kLabelStringList{"StringList"};

// The struct id of each saved parameter.
constexpr std::uint32_t kParameterStructId = 105;

// The counts are compared first, so one index can run over both lists. Two empty lists are equal,
// and order matters: {1, 2} differs from {2, 1}.
template <typename T, typename Same>
bool ListsEqual(const CExoArray<T>& first, const CExoArray<T>& second, Same same)
{
    if (first.GetCount() != second.GetCount()) {
        return false;
    }
    for (int i = 0; i < first.GetCount(); ++i) {
        if (!same(first[i], second[i])) {
            return false;
        }
    }
    return true;
}

// An empty list is not written.
template <typename T, typename Write>
void SaveList(CResGFF& file, const CResGFFStruct& gffStruct, CResGFFLabelRef label, const CExoArray<T>& list,
              Write write)
{
    if (list.GetCount() > 0) {
        WriteGffList(file, gffStruct, label, kParameterStructId, list.GetCount(),
                     [&](const CResGFFStruct& element, std::size_t i) { write(element, list[i]); });
    }
}

} // namespace


void CScriptEventData::CopyFrom(const CScriptEventData* source)
{
    // Copying an event onto itself returns early, so no list is ever assigned from itself.
    if (source == nullptr || source == this) {
        return;
    }
    eventType = source->eventType;
    ints = source->ints;
    floats = source->floats;
    texts = source->texts;
    objects = source->objects;
}

bool CScriptEventData::Equals(const CScriptEventData& other) const
{
    // Floats go through plain == too, so 0.0 equals -0.0, and a list holding a NaN equals no list,
    // not even itself.
    const auto same = [](const auto& a, const auto& b) { return a == b; };
    return ListsEqual(ints, other.ints, same) && ListsEqual(floats, other.floats, same) &&
           ListsEqual(objects, other.objects, same) && ListsEqual(texts, other.texts, same);
}

std::int32_t CScriptEventData::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteUInt16(gffStruct, eventType, "EventType");
    SaveList(file, gffStruct, "IntList", ints, [&](const CResGFFStruct& element, std::int32_t value) {
        file.WriteInt32(element, value, "Parameter");
    });
    SaveList(file, gffStruct, "FloatList", floats, [&](const CResGFFStruct& element, float value) {
        file.WriteFloat(element, value, "Parameter");
    });
    SaveList(file, gffStruct, "StringList", texts,
             [&](const CResGFFStruct& element, const CExoText& value) {
                 file.WriteText(element, value, "Parameter");
             });
    SaveList(file, gffStruct, "ObjectList", objects, [&](const CResGFFStruct& element, ObjectId value) {
        file.WriteUInt32(element, value, "Parameter");
    });
    return 1;
}

std::int32_t CScriptEventData::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    // The type is replaced while the lists below grow: an object with 2 ints that loads 3 ends
    // with 5. The value of found is never looked at; the defaults stand in for missing fields.
    eventType = file.ReadUInt16(gffStruct, kLabelEventType, found, 0);
    ReadGffList(file, gffStruct, kLabelIntList, [&](const CResGFFStruct& element, std::size_t) {
        ints.Add(file.ReadInt32(element, kLabelParameter, found, 0));
    });
    ReadGffList(file, gffStruct, kLabelFloatList, [&](const CResGFFStruct& element, std::size_t) {
        floats.Add(file.ReadFloat(element, kLabelParameter, found, 0.0f));
    });
    ReadGffList(file, gffStruct, kLabelStringList, [&](const CResGFFStruct& element, std::size_t) {
        texts.Add(file.ReadText(element, kLabelParameter, found, CExoText()));
    });
    ReadGffList(file, gffStruct, kLabelObjectList, [&](const CResGFFStruct& element, std::size_t) {
        // An element without its value still adds an entry, here kInvalidObjectId, so the
        // parameters after it keep their index.
        objects.Add(file.ReadUInt32(element, kLabelParameter, found, kInvalidObjectId));
    });
    return 1;
}
