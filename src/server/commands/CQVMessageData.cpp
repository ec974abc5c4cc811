/*
 * Copies message data records and moves them to and from GFF structs. A record is one type byte
 * plus four indexed lists of ints, floats, object ids and texts. Save writes the type as a plain
 * field and each list as a GFF list with one value per element, and Load reads the same labels
 * back and stores values by index. The two must agree on label names and value types, since Save
 * spells the labels as literals and Load uses the constants below.
 */
#include "server/commands/CQVMessageData.h"

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffListIo.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelFloatList{"FloatList"};
// Labels come in pairs: the list's name in the record's struct, and the field's name inside each
// element. FloatValue, for instance, is looked up within one element of FloatList. Changing a name
// here without changing the literal in Save makes saved values read back as defaults.
constinit const CResGFFLabel kLabelFloatValue{"FloatValue"};
constinit const CResGFFLabel kLabelIntList{"IntList"};
constinit const CResGFFLabel kLabelIntegerValue{"IntegerValue"};
constinit const CResGFFLabel kLabelObjectIDList{"ObjectIDList"};
constinit const CResGFFLabel kLabelObjectValue{"ObjectValue"};
constinit const CResGFFLabel kLabelStringList{"StringList"};
constinit const CResGFFLabel kLabelStringValue{"StringValue"};
// Unlike the other labels this one names a single field that sits directly in the record's struct.
constinit const CResGFFLabel kLabelType{"Type"};

// The struct id of every saved list element.
constexpr std::uint32_t kElementStructId = 47789;

} // namespace


// Empties the target first and then refills it index by index through the setters, so the target
// ends with the same counts as the source.
void CQVMessageData::CopyTo(CQVMessageData* target) const
{
    // The self test matters as much as the null test: for a copy onto itself, the RemoveAll calls
    // below would empty the source before it was read.
    if (target == nullptr || target == this) {
        return;
    }
    // Setting by index does not shorten a list. With two ints here and five in the target,
    // skipping this step would leave the target's old ints at indexes 2 to 4.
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

// The order of elements in each GFF list is the index order of the record, which is what lets Load
// use the element's position as its index.
std::int32_t CQVMessageData::Save(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    file.WriteUInt8(gffStruct, type, "Type");
    // The four lists share one element struct id, so a reader tells them apart by list label and
    // not by struct id.
    WriteGffList(file, gffStruct, "IntList", kElementStructId, ints.GetCount(),
                 [&](const CResGFFStruct& element, std::size_t i) {
                     file.WriteInt32(element, ints[i], "IntegerValue");
                 });
    WriteGffList(file, gffStruct, "FloatList", kElementStructId, floats.GetCount(),
                 [&](const CResGFFStruct& element, std::size_t i) {
                     file.WriteFloat(element, floats[i], "FloatValue");
                 });
    WriteGffList(file, gffStruct, "ObjectIDList", kElementStructId, objects.GetCount(),
                 [&](const CResGFFStruct& element, std::size_t i) {
                     file.WriteUInt32(element, objects[i], "ObjectValue");
                 });
    WriteGffList(file, gffStruct, "StringList", kElementStructId, texts.GetCount(),
                 [&](const CResGFFStruct& element, std::size_t i) {
                     file.WriteText(element, texts[i], "StringValue");
                 });
    return 1;
}

// Sets the type and then stores by index without emptying the lists. Loading two ints into a
// record that already holds five replaces indexes 0 and 1 and keeps the other three, so an exact
// restore needs an empty record.
std::int32_t CQVMessageData::Load(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    // The read calls require this flag; a missing field is covered by the default passed as the
    // last argument, so the result does not depend on the flag.
    bool found = false;
    type = file.ReadUInt8(gffStruct, kLabelType, found, 0);
    ReadGffList(file, gffStruct, kLabelIntList, [&](const CResGFFStruct& element, std::size_t i) {
        SetInt(i, file.ReadInt32(element, kLabelIntegerValue, found, 0));
    });
    ReadGffList(file, gffStruct, kLabelFloatList, [&](const CResGFFStruct& element, std::size_t i) {
        SetFloat(i, file.ReadFloat(element, kLabelFloatValue, found, 0.0f));
    });
    ReadGffList(file, gffStruct, kLabelObjectIDList, [&](const CResGFFStruct& element, std::size_t i) {
        // A missing object id becomes kInvalidObjectId and not 0, so it reads as no object instead
        // of as a possible id.
        SetObjectId(i, file.ReadUInt32(element, kLabelObjectValue, found, kInvalidObjectId));
    });
    ReadGffList(file, gffStruct, kLabelStringList, [&](const CResGFFStruct& element, std::size_t i) {
        SetText(i, file.ReadText(element, kLabelStringValue, found, CExoText()));
    });
    return 1;
}
