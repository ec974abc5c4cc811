#include "resources/CResGFF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/ByteWriter.h"
#include "datatools/GffBuilder.h"
#include "exobase/CExoDiskFile.h"
#include "resources/CResARE.h"
#include "resources/CResGFFFieldView.h"
#include "resources/CResHelper.h"
#include "resources/CResIFO.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;
namespace Layout = DataTools::GffLayout;

constexpr std::uint16_t kTypeUtc = 2027;

class CResGFFTest : public ResourceManagerFixture {
protected:
    // Writes the file as gff/<name>.utc and opens it expecting "UTC ".
    std::unique_ptr<CResGFF> Open(const std::string& name, const std::string& bytes)
    {
        Write("gff/" + name + ".utc", bytes);
        EXPECT_TRUE(Manager().AddDirectorySource("ARC:gff"));
        return OpenAgain(name);
    }

    static std::unique_ptr<CResGFF> OpenAgain(const std::string& name)
    {
        return std::make_unique<CResGFF>(kTypeUtc, "UTC ", CResName(name.c_str()));
    }

    std::string ReadFile(const std::string& fileName) const
    {
        std::ifstream file(m_folder / fileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

std::string Text(const CExoText& text)
{
    return text.GetChars();
}

std::string Name(const CResName& name)
{
    return std::string(name.GetBytes(), static_cast<std::size_t>(name.CountChars()));
}

// A file holding one field of each type, a nested struct and a list.
std::string EveryTypeFile()
{
    GffStruct root;
    root.fields = {
        GffField::UInt8("U8", 250),
        GffField::Int8("I8", -5),
        GffField::UInt16("U16", 65000),
        GffField::Int16("I16", -30000),
        GffField::UInt32("U32", 4000000000u),
        GffField::Int32("I32", -2000000000),
        GffField::UInt64("U64", 0x0123456789ABCDEFull),
        GffField::Float("F", 2.5f),
        GffField::Text("Text", "hello"),
        GffField::ResName("Res", "door_01"),
        GffField::LocText("Loc", 42, {{0, "Sword"}, {5, "Epee"}}),
        GffField::Binary("Bin", std::string("\x01\x00\x02", 3)),
        GffField::Quaternion("Quat", 0.5f, 1.0f, 2.0f, 3.0f),
        GffField::Vector("Vec", 4.0f, 5.0f, 6.0f),
        GffField::Struct("Inner", GffStruct{.id = 7, .fields = {GffField::Int32("Depth", 1)}}),
        GffField::List("Items", {GffStruct{.id = 10, .fields = {GffField::Text("Tag", "a")}},
                                 GffStruct{.id = 11, .fields = {GffField::Text("Tag", "b")}}}),
    };
    return DataTools::BuildGff("UTC ", root);
}

// Checks every value of EveryTypeFile in the object, however it was made.
void ExpectEveryType(const CResGFF& gff)
{
    CResGFFStruct root;
    ASSERT_TRUE(gff.GetRootStruct(root));
    bool found = false;
    EXPECT_EQ(gff.ReadUInt8(root, "U8", found, 0), 250);
    EXPECT_TRUE(found);
    EXPECT_EQ(gff.ReadInt8(root, "I8", found, 0), -5);
    EXPECT_TRUE(found);
    EXPECT_EQ(gff.ReadUInt16(root, "U16", found, 0), 65000);
    EXPECT_TRUE(found);
    EXPECT_EQ(gff.ReadInt16(root, "I16", found, 0), -30000);
    EXPECT_TRUE(found);
    EXPECT_EQ(gff.ReadUInt32(root, "U32", found, 0), 4000000000u);
    EXPECT_TRUE(found);
    EXPECT_EQ(gff.ReadInt32(root, "I32", found, 0), -2000000000);
    EXPECT_TRUE(found);
    EXPECT_EQ(gff.ReadUInt64(root, "U64", found, 0), 0x0123456789ABCDEFull);
    EXPECT_TRUE(found);
    EXPECT_EQ(gff.ReadFloat(root, "F", found, 0.0f), 2.5f);
    EXPECT_TRUE(found);
    EXPECT_EQ(Text(gff.ReadText(root, "Text", found, CExoText())), "hello");
    EXPECT_TRUE(found);
    EXPECT_EQ(Name(gff.ReadResName(root, "Res", found, CResName())), "door_01");
    EXPECT_TRUE(found);

    const CExoLocText loc = gff.ReadLocText(root, "Loc", found, CExoLocText());
    EXPECT_TRUE(found);
    EXPECT_EQ(loc.GetStringRef(), 42u);
    CExoText form;
    EXPECT_TRUE(loc.GetLocalString(0, form, 0));
    EXPECT_EQ(Text(form), "Sword");
    EXPECT_TRUE(loc.GetLocalString(2, form, 1));
    EXPECT_EQ(Text(form), "Epee");

    char binary[8] = {};
    EXPECT_EQ(gff.ReadBinary(root, binary, sizeof(binary), "Bin", found, nullptr), binary);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(binary, 3), std::string("\x01\x00\x02", 3));

    const Quaternion quaternion = gff.ReadQuaternion(root, "Quat", found, Quaternion());
    EXPECT_TRUE(found);
    EXPECT_EQ(quaternion.w, 0.5f);
    EXPECT_EQ(quaternion.x, 1.0f);
    EXPECT_EQ(quaternion.y, 2.0f);
    EXPECT_EQ(quaternion.z, 3.0f);
    const Vector vector = gff.ReadVector(root, "Vec", found, Vector());
    EXPECT_TRUE(found);
    EXPECT_EQ(vector.x, 4.0f);
    EXPECT_EQ(vector.y, 5.0f);
    EXPECT_EQ(vector.z, 6.0f);

    CResGFFStruct inner;
    ASSERT_TRUE(gff.ReadStruct(inner, root, "Inner"));
    EXPECT_EQ(gff.GetStructId(inner), 7u);
    EXPECT_EQ(gff.ReadInt32(inner, "Depth", found, 0), 1);

    CResGFFList items;
    ASSERT_TRUE(gff.ReadList(items, root, "Items"));
    ASSERT_EQ(gff.GetListSize(items), 2u);
    const char* const tags[] = {"a", "b"};
    for (std::uint32_t i = 0; i < 2; ++i) {
        CResGFFStruct item;
        ASSERT_TRUE(gff.GetListItem(item, items, i));
        EXPECT_EQ(gff.GetStructId(item), 10 + i);
        EXPECT_EQ(Text(gff.ReadText(item, "Tag", found, CExoText())), tags[i]);
    }
    CResGFFStruct past;
    EXPECT_FALSE(gff.GetListItem(past, items, 2));
}

TEST_F(CResGFFTest, ReadsEveryFieldTypeInPlace)
{
    const std::unique_ptr<CResGFF> gff = Open("every", EveryTypeFile());
    ASSERT_TRUE(gff->IsLoaded());
    ExpectEveryType(*gff);

    CResGFFStruct root;
    gff->GetRootStruct(root);
    EXPECT_EQ(gff->GetStructId(root), CResGFF::kRootStructId);
    EXPECT_EQ(gff->GetFieldCount(root), 16);
    EXPECT_EQ(gff->GetFieldType(root, "Vec", 0), CResGFF::kTypeVector);
    EXPECT_EQ(gff->GetFieldType(root, nullptr, 1), CResGFF::kTypeInt8);
    EXPECT_EQ(gff->GetFieldType(root, "Missing", 0), CResGFF::kNone);
    EXPECT_EQ(gff->GetFieldType(root, nullptr, 16), CResGFF::kNone);
    EXPECT_EQ(gff->GetFieldCount(CResGFFStruct{99}), -1);
    EXPECT_EQ(gff->GetStructId(CResGFFStruct{99}), CResGFF::kNone);
}

// Each case reads one field of the file below and must not find it.
TEST_F(CResGFFTest, WrongTypesAndDataOutsideTheSectionReadAsAbsent)
{
    GffStruct root;
    root.fields = {
        GffField::UInt16("Short", 7),
        GffField::Int32("Word", 9),
        // The length says 100 characters; the section holds 3.
        GffField::RawData("LongText", CResGFF::kTypeText, std::string("\x64\0\0\0abc", 7)),
        // Entries that fill 4 bytes fewer than the size word says.
        GffField::RawData(
            "ShortLoc", CResGFF::kTypeLocText,
            std::string("\x14\0\0\0\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0\x00\0\0\0", 20)),
        // A 64-bit value with only 4 bytes behind it, at the section's end.
        GffField::RawData("CutU64", CResGFF::kTypeUInt64, std::string("\1\2\3\4", 4)),
    };
    const std::unique_ptr<CResGFF> gff = Open("absent", DataTools::BuildGff("UTC ", root));
    ASSERT_TRUE(gff->IsLoaded());
    CResGFFStruct top;
    gff->GetRootStruct(top);

    struct Case {
        const char* what;
        std::function<bool(const CResGFF&, bool&)> readsDefault;
    };
    const Case cases[] = {
        {"16-bit field as 32-bit",
         [&](const CResGFF& g, bool& f) { return g.ReadUInt32(top, "Short", f, 5) == 5; }},
        {"signed 32-bit as unsigned",
         [&](const CResGFF& g, bool& f) { return g.ReadUInt32(top, "Word", f, 5) == 5; }},
        {"missing label",
         [&](const CResGFF& g, bool& f) { return g.ReadInt32(top, "Nothing", f, 5) == 5; }},
        {"null label",
         [&](const CResGFF& g, bool& f) { return g.ReadInt32(top, nullptr, f, 5) == 5; }},
        {"invalid struct",
         [&](const CResGFF& g, bool& f) {
             return g.ReadInt32(CResGFFStruct{9}, "Word", f, 5) == 5;
         }},
        {"text past the section",
         [&](const CResGFF& g, bool& f) {
             return Text(g.ReadText(top, "LongText", f, CExoText("dflt"))) == "dflt";
         }},
        {"loc text with a short fill",
         [&](const CResGFF& g, bool& f) {
             CExoLocText fallback;
             fallback.SetStringRef(3);
             return g.ReadLocText(top, "ShortLoc", f, fallback).GetStringRef() == 3;
         }},
        {"64-bit value cut by the section end",
         [&](const CResGFF& g, bool& f) { return g.ReadUInt64(top, "CutU64", f, 5) == 5; }},
        {"binary from another type",
         [&](const CResGFF& g, bool& f) {
             char buffer[4] = {'x', 'x', 'x', 'x'};
             char fallback = 0;
             return g.ReadBinary(top, buffer, 4, "LongText", f, &fallback) == &fallback &&
                    buffer[0] == 'x';
         }},
    };
    for (const Case& c : cases) {
        bool found = true;
        EXPECT_TRUE(c.readsDefault(*gff, found)) << c.what;
        EXPECT_FALSE(found) << c.what;
    }
}

TEST_F(CResGFFTest, LabelsResourceNamesAndLocTextEdges)
{
    GffStruct root;
    root.fields = {
        GffField::Int32("Twice", 1),
        GffField::Int32("Twice", 2),
        GffField::Int32("ExactlySixteen16", 3),
        GffField::ResName("Long", "ABCDEFGHIJKLMNOPQRST"),
        GffField::LocText("NoEntries", 77, {}),
    };
    const std::unique_ptr<CResGFF> gff = Open("edges", DataTools::BuildGff("UTC ", root));
    CResGFFStruct top;
    gff->GetRootStruct(top);
    bool found = false;

    // The first of two fields with one label wins; a label of more than 16
    // characters matches on its first 16.
    EXPECT_EQ(gff->ReadInt32(top, "Twice", found, 0), 1);
    EXPECT_EQ(gff->ReadInt32(top, "ExactlySixteen16AndMore", found, 0), 3);
    EXPECT_TRUE(found);
    // Stored with length 20: the first 16 characters, case kept.
    EXPECT_EQ(Name(gff->ReadResName(top, "Long", found, CResName())), "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(found);
    const CExoLocText loc = gff->ReadLocText(top, "NoEntries", found, CExoLocText());
    EXPECT_TRUE(found);
    EXPECT_EQ(loc.GetStringRef(), 77u);
    EXPECT_EQ(loc.GetStringCount(), 0);
}

// A file may store one label at two indices: fields labelled with either
// copy answer to it, in their order in the struct, also once the file has
// been written to.
TEST_F(CResGFFTest, ALabelStoredTwiceMatchesThroughEitherCopy)
{
    GffStruct root;
    root.fields = {
        GffField::Int32("Renamed", 1),
        GffField::Int32("Value", 2),
        GffField::Struct("Inner", GffStruct{.id = 1, .fields = {GffField::Int32("Value", 3)}}),
    };
    std::string bytes = DataTools::BuildGff("UTC ", root);
    // Overwrite the label "Renamed" with "Value", wherever the builder put
    // the two.
    const std::uint32_t labels = DataTools::PeekU32(bytes, Layout::kLabelOffsetOffset);
    const std::uint32_t labelCount = DataTools::PeekU32(bytes, Layout::kLabelCountOffset);
    const std::string renamed("Renamed\0\0\0\0\0\0\0\0\0", Layout::kLabelSize);
    const std::string value("Value\0\0\0\0\0\0\0\0\0\0\0", Layout::kLabelSize);
    for (std::uint32_t i = 0; i < labelCount; ++i) {
        const std::size_t at = labels + i * Layout::kLabelSize;
        if (bytes.compare(at, Layout::kLabelSize, renamed) == 0) {
            bytes.replace(at, Layout::kLabelSize, value);
        }
    }
    const std::unique_ptr<CResGFF> gff = Open("twice", bytes);
    ASSERT_TRUE(gff->IsLoaded());
    CResGFFStruct top;
    gff->GetRootStruct(top);
    CResGFFStruct inner;
    ASSERT_TRUE(gff->ReadStruct(inner, top, "Inner"));

    const auto expectValues = [&](std::int32_t renamed) {
        bool found = false;
        EXPECT_EQ(gff->ReadInt32(top, "Value", found, 0), 1);
        EXPECT_EQ(gff->ReadInt32(inner, "Value", found, 0), 3);
        EXPECT_TRUE(found);
        EXPECT_EQ(gff->ReadInt32(top, "Renamed", found, 0), renamed);
        EXPECT_EQ(found, renamed != 0);
    };
    {
        SCOPED_TRACE("read in place");
        expectValues(0);
    }
    // The inner struct's second "Value" field comes after its first; the
    // label "Renamed" is new again.
    ASSERT_TRUE(gff->WriteInt32(inner, 4, "Value"));
    ASSERT_TRUE(gff->WriteInt32(top, 5, "Renamed"));
    {
        SCOPED_TRACE("after writes");
        expectValues(5);
    }
}

// Offsets and words of a valid file that each case breaks.
TEST_F(CResGFFTest, RefusesFilesWhoseHeaderOrSectionsDoNotHold)
{
    GffStruct root;
    root.fields = {GffField::Int32("A", 1), GffField::Text("B", "text"),
                   GffField::List("L", {GffStruct{.id = 1}})};
    const std::string good = DataTools::BuildGff("UTC ", root);

    struct Case {
        const char* what;
        std::function<std::string()> make;
    };
    const auto poked = [&](std::size_t offset, std::uint32_t value) {
        return [&good, offset, value] {
            std::string bytes = good;
            DataTools::PokeU32(bytes, offset, value);
            return bytes;
        };
    };
    const Case cases[] = {
        {"another file type", [&] { return DataTools::BuildGff("UTI ", root); }},
        {"another version", [&] { return good.substr(0, 4) + "V3.3" + good.substr(8); }},
        {"a cut header", [&] { return good.substr(0, Layout::kHeaderSize - 1); }},
        {"structs past the end", poked(Layout::kStructCountOffset, 1000)},
        {"field data past the end", poked(Layout::kFieldDataSizeOffset, 0xFFFFFFF0)},
        {"label offset that wraps", poked(Layout::kLabelOffsetOffset, 0xFFFFFFF8)},
        {"list indices after the end", poked(Layout::kListIndicesOffsetOffset, 0x7FFFFFFF)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string name = "bad" + std::to_string(i);
        Write("gff/" + name + ".utc", cases[i].make());
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:gff"));
        const std::unique_ptr<CResGFF> gff = OpenAgain(name);
        EXPECT_FALSE(gff->IsLoaded());
        CResGFFStruct top;
        bool found = true;
        EXPECT_EQ(gff->ReadInt32(top, "A", found, -1), -1);
        EXPECT_FALSE(found);
        EXPECT_EQ(gff->GetFieldCount(top), -1);
        EXPECT_NE(Warnings().find(name + ".utc"), std::string::npos) << Warnings();
    }

    // A header of garbage (here a terminal's escape sequence) is named with
    // its bytes escaped: none of them reaches the terminal as it is.
    Write("gff/garbage.utc", std::string("\x1B[2J", 4) + good.substr(4));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:gff"));
    EXPECT_FALSE(OpenAgain("garbage")->IsLoaded());
    EXPECT_NE(Warnings().find("garbage.utc: file type \"\\x1B[2J\" where \"UTC \" was expected"), std::string::npos)
        << Warnings();
    EXPECT_EQ(Warnings().find('\x1B'), std::string::npos);
}

// Indices inside a file that passed the header checks.
TEST_F(CResGFFTest, ChecksStructFieldLabelAndListIndices)
{
    GffStruct root;
    root.fields = {
        GffField::RawWord("Dangling", CResGFF::kTypeStruct, 50),
        GffField::List("Items", {GffStruct{.id = 1}}),
        GffField::Int32("Last", 4),
    };
    std::string bytes = DataTools::BuildGff("UTC ", root);
    const std::uint32_t lists = DataTools::PeekU32(bytes, Layout::kListIndicesOffsetOffset);
    const std::uint32_t fields = DataTools::PeekU32(bytes, Layout::kFieldOffsetOffset);
    // The list's one element names struct 60; the last field's label index
    // is past the labels.
    DataTools::PokeU32(bytes, lists + 4, 60);
    DataTools::PokeU32(bytes, fields + 2 * Layout::kFieldEntrySize + 4, 9);
    const std::unique_ptr<CResGFF> gff = Open("indices", bytes);
    ASSERT_TRUE(gff->IsLoaded());
    CResGFFStruct top;
    gff->GetRootStruct(top);

    CResGFFStruct result;
    EXPECT_FALSE(gff->ReadStruct(result, top, "Dangling"));
    CResGFFList items;
    ASSERT_TRUE(gff->ReadList(items, top, "Items"));
    EXPECT_EQ(gff->GetListSize(items), 1u);
    EXPECT_FALSE(gff->GetListItem(result, items, 0));
    // The walk of the struct's fields stops there for good: a second read,
    // by text or through a kept label, finds no field after it either.
    const CResGFFLabel last("Last");
    for (int read = 0; read < 2; ++read) {
        bool found = true;
        EXPECT_EQ(gff->ReadInt32(top, "Last", found, 0), 0);
        EXPECT_FALSE(found);
        found = true;
        EXPECT_EQ(gff->ReadInt32(top, last, found, 0), 0);
        EXPECT_FALSE(found);
    }

    // A count word claiming more elements than the section holds reads as
    // no list at all.
    DataTools::PokeU32(bytes, lists, 0x40000000);
    const std::unique_ptr<CResGFF> forged = Open("forged", bytes);
    EXPECT_FALSE(forged->ReadList(items, top, "Items"));
    EXPECT_EQ(forged->GetListSize(items), 0u);
}

// A struct whose field list claims more fields than its section holds reads
// the ones there until compacting drops the list: then it has none, also for
// a loader that was reading it.
TEST_F(CResGFFTest, CompactingDropsTheFieldsOfAStructWhoseListDoesNotFit)
{
    GffStruct root;
    root.fields = {
        GffField::Struct("S", GffStruct{.id = 5,
                                        .fields = {GffField::Int32("P", 1), GffField::Int32("Q", 2)}}),
        GffField::Struct("T", GffStruct{.id = 6, .fields = {GffField::Int32("P", 3)}}),
    };
    std::string bytes = DataTools::BuildGff("UTC ", root);
    const std::uint32_t structs = DataTools::PeekU32(bytes, Layout::kStructOffsetOffset);
    const std::uint32_t structCount = DataTools::PeekU32(bytes, Layout::kStructCountOffset);
    std::size_t countAt = 0;
    for (std::uint32_t index = 0; index < structCount; ++index) {
        if (DataTools::PeekU32(bytes, structs + index * Layout::kStructEntrySize) == 5) {
            countAt = structs + index * Layout::kStructEntrySize + 8;
        }
    }
    ASSERT_NE(countAt, 0u);
    DataTools::PokeU32(bytes, countAt, 1000);
    const std::unique_ptr<CResGFF> gff = Open("uncut", bytes);
    ASSERT_TRUE(gff->IsLoaded());
    CResGFFStruct top;
    gff->GetRootStruct(top);
    CResGFFStruct s;
    ASSERT_TRUE(gff->ReadStruct(s, top, "S"));
    // Root's field list grows where it ends the section, then moves behind
    // T's new one, leaving waste to compact.
    CResGFFStruct t;
    ASSERT_TRUE(gff->ReadStruct(t, top, "T"));
    ASSERT_TRUE(gff->WriteInt32(top, 9, "New"));
    ASSERT_TRUE(gff->WriteInt32(t, 9, "New"));
    ASSERT_TRUE(gff->WriteInt32(top, 9, "Newer"));
    bool found = false;
    EXPECT_EQ(gff->ReadInt32(s, "P", found, 0), 1);
    EXPECT_EQ(gff->ReadInt32(s, "Q", found, 0), 2);
    gff->Compact(0, 0);
    EXPECT_EQ(gff->GetFieldCount(s), 0);
    for (const char* label : {"P", "Q"}) {
        EXPECT_EQ(gff->ReadInt32(s, label, found, 0), 0) << label;
        EXPECT_FALSE(found) << label;
    }
}

// Reads remember labels, struct fields and list fields; each case checks
// that what they remember answers as a fresh search would.
TEST_F(CResGFFTest, RepeatedReadsAnswerAsTheFirstSearch)
{
    CResGFF gff;
    CResGFFStruct root;
    ASSERT_TRUE(gff.CreateEmpty(root, "UTC "));
    CResGFFStruct other;
    ASSERT_TRUE(gff.WriteStruct(other, root, "Other", 1));
    ASSERT_TRUE(gff.WriteInt32(other, 7, "Alpha"));
    // A struct may hold a label twice: the first field is the one read.
    ASSERT_TRUE(gff.WriteInt32(root, 1, "Alpha"));
    ASSERT_TRUE(gff.WriteInt32(root, 2, "Alpha"));
    ASSERT_TRUE(gff.WriteInt32(root, 3, "Beta"));
    const auto read = [&](const CResGFFStruct& gffStruct, const char* label) {
        bool found = false;
        const std::int32_t value = gff.ReadInt32(gffStruct, label, found, -1);
        EXPECT_EQ(found, value != -1) << label;
        return value;
    };
    {
        SCOPED_TRACE("from the last field back, then a label no field has");
        EXPECT_EQ(read(root, "Beta"), 3);
        EXPECT_EQ(read(root, "Alpha"), 1);
        EXPECT_EQ(read(root, "Gamma"), -1);
        EXPECT_EQ(read(root, "Beta"), 3);
    }
    {
        SCOPED_TRACE("in a row, then alternating with another struct");
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_EQ(read(root, "Alpha"), 1);
            EXPECT_EQ(read(root, "Beta"), 3);
        }
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_EQ(read(other, "Alpha"), 7);
            EXPECT_EQ(read(root, "Alpha"), 1);
        }
    }
    {
        SCOPED_TRACE("one buffer holding one label after another");
        char label[CResGFF::kLabelLength + 1] = {};
        const struct {
            const char* text;
            std::int32_t value;
        } cases[] = {{"Alpha", 1}, {"Beta", 3}, {"Alpha", 1}, {"Gamma", -1}};
        for (const auto& c : cases) {
            std::strcpy(label, c.text);
            EXPECT_EQ(read(root, label), c.value) << c.text;
        }
        // A label no field had, written after it was asked for, is found.
        ASSERT_TRUE(gff.WriteInt32(root, 4, "Gamma"));
        EXPECT_EQ(read(root, label), 4);
        EXPECT_EQ(read(root, "Gamma"), 4);
    }
    {
        SCOPED_TRACE("a field written to a struct just read");
        EXPECT_EQ(read(root, "Delta"), -1);
        ASSERT_TRUE(gff.WriteInt32(root, 5, "Delta"));
        EXPECT_EQ(read(root, "Delta"), 5);
        EXPECT_EQ(read(root, "Beta"), 3);
    }
    {
        SCOPED_TRACE("a struct too large to be walked whole by its first search");
        CResGFFStruct large;
        ASSERT_TRUE(gff.WriteStruct(large, root, "Large", 2));
        constexpr int kFields = 100;
        for (int index = 0; index < kFields; ++index) {
            ASSERT_TRUE(gff.WriteInt32(large, index, ("F" + std::to_string(index)).c_str()));
        }
        ASSERT_TRUE(gff.WriteInt32(large, -5, "F50"));
        const CResGFFLabel f10("F10");
        const CResGFFLabel f50("F50");
        const CResGFFLabel f99("F99");
        const CResGFFLabel beta("Beta");
        const auto readKept = [&](const CResGFFStruct& gffStruct, const CResGFFLabel& label) {
            bool found = false;
            const std::int32_t value = gff.ReadInt32(gffStruct, label, found, -1);
            EXPECT_EQ(found, value != -1) << label.GetText();
            return value;
        };
        // Behind the field walked to, ahead of it, past the end, by text.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(readKept(large, f50), 50);
            EXPECT_EQ(readKept(large, f10), 10);
            EXPECT_EQ(readKept(large, f99), 99);
            EXPECT_EQ(readKept(large, beta), -1);
            EXPECT_EQ(read(large, "F60"), 60);
            EXPECT_EQ(readKept(root, beta), 3);
        }
    }
}

// A loader keeps its labels beside its loop: each answers as its text would,
// in every struct, in every file it is used with, and after the file changed.
TEST_F(CResGFFTest, KeptLabelsAnswerAsTheirTextsInEveryStructAndFile)
{
    GffStruct layout;
    layout.fields = {GffField::List(
        "Items",
        {GffStruct{.id = 1, .fields = {GffField::Int32("Id", 10), GffField::Text("Tag", "first")}},
         // Another order, a label twice (the first counts) and a field of
         // another type under a kept label.
         GffStruct{.id = 2,
                   .fields = {GffField::Text("Tag", "second"), GffField::Int32("Id", 20),
                              GffField::Int32("Id", 21)}},
         GffStruct{.id = 3, .fields = {GffField::Float("Id", 3.0f)}},
         GffStruct{.id = 4, .fields = {GffField::Int32("Id", 40), GffField::Text("Tag", "fourth")}}})};
    const std::unique_ptr<CResGFF> loaded = Open("kept", DataTools::BuildGff("UTC ", layout));
    ASSERT_TRUE(loaded->IsLoaded());

    const CResGFFLabel id("Id");
    const CResGFFLabel tag("Tag");
    const CResGFFLabel missing("Missing");
    // Reads one item through the kept labels and through their texts; both
    // must agree. Answers "id/tag", with "-" for a field not found.
    const auto readItem = [&](const CResGFF& gff, const CResGFFStruct& item) {
        bool found = false;
        const std::int32_t value = gff.ReadInt32(item, id, found, -1);
        std::string answer = found ? std::to_string(value) : "-";
        bool foundByText = false;
        EXPECT_EQ(gff.ReadInt32(item, "Id", foundByText, -1), value);
        EXPECT_EQ(foundByText, found);
        const CExoText text = gff.ReadText(item, tag, found, CExoText("-"));
        EXPECT_EQ(Text(gff.ReadText(item, "Tag", foundByText, CExoText("-"))), Text(text));
        EXPECT_EQ(foundByText, found);
        gff.ReadInt32(item, missing, found, -1);
        EXPECT_FALSE(found);
        return answer + "/" + Text(text);
    };
    const auto readItems = [&](const CResGFF& gff) {
        CResGFFStruct root;
        gff.GetRootStruct(root);
        CResGFFList items;
        std::vector<std::string> answers;
        if (!gff.ReadList(items, root, "Items")) {
            return answers;
        }
        for (std::uint32_t index = 0; index < gff.GetListSize(items); ++index) {
            CResGFFStruct item;
            EXPECT_TRUE(gff.GetListItem(item, items, index));
            answers.push_back(readItem(gff, item));
        }
        return answers;
    };
    const std::vector<std::string> expected = {"10/first", "20/second", "-/-", "40/fourth"};
    // Twice over the same file, then over a file whose labels lie at other
    // indices, then the first file again.
    EXPECT_EQ(readItems(*loaded), expected);
    EXPECT_EQ(readItems(*loaded), expected);

    CResGFF written;
    CResGFFStruct root;
    ASSERT_TRUE(written.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(written.WriteText(root, "unused", "Tag"));
    CResGFFList items;
    ASSERT_TRUE(written.WriteList(items, root, "Items"));
    CResGFFStruct item;
    ASSERT_TRUE(written.AppendListItem(item, items, 1));
    ASSERT_TRUE(written.WriteText(item, "only", "Tag"));
    ASSERT_TRUE(written.WriteInt32(item, 5, "Id"));
    EXPECT_EQ(readItems(written), std::vector<std::string>{"5/only"});
    EXPECT_EQ(readItems(*loaded), expected);

    // A label the file lacked is found once a write added it.
    ASSERT_TRUE(written.WriteInt32(item, 6, "Missing"));
    bool found = false;
    EXPECT_EQ(written.ReadInt32(item, missing, found, -1), 6);
    EXPECT_TRUE(found);

    // The same object made anew, its labels in another order.
    ASSERT_TRUE(written.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(written.WriteInt32(root, 7, "Missing"));
    ASSERT_TRUE(written.WriteInt32(root, 8, "Id"));
    EXPECT_EQ(written.ReadInt32(root, id, found, -1), 8);
    EXPECT_EQ(written.ReadInt32(root, missing, found, -1), 7);
    written.ReadText(root, tag, found, CExoText());
    EXPECT_FALSE(found);

    // Another loaded file, and the first again.
    GffStruct other;
    other.fields = {GffField::Int32("Missing", 1),
                    GffField::List("Items", {GffStruct{.id = 1,
                                                       .fields = {GffField::Text("Tag", "new"),
                                                                  GffField::Int32("Id", 99)}}})};
    const std::unique_ptr<CResGFF> second = Open("kept2", DataTools::BuildGff("UTC ", other));
    ASSERT_TRUE(second->IsLoaded());
    EXPECT_EQ(readItems(*second), std::vector<std::string>{"99/new"});
    EXPECT_EQ(readItems(*loaded), expected);
}

TEST_F(CResGFFTest, AListHandleFindsItsListInAnyFileAndAfterAReload)
{
    // The second list of a label is no list of the handle's: the first
    // field of the label is.
    CResGFF written;
    CResGFFStruct root;
    ASSERT_TRUE(written.CreateEmpty(root, "UTC "));
    CResGFFList items;
    CResGFFList again;
    ASSERT_TRUE(written.WriteList(items, root, "Items"));
    CResGFFStruct item;
    ASSERT_TRUE(written.AppendListItem(item, items, 1));
    ASSERT_TRUE(written.WriteList(again, root, "Items"));
    ASSERT_TRUE(written.AppendListItem(item, again, 2));
    EXPECT_EQ(written.GetListSize(items), 2u);
    EXPECT_EQ(written.GetListSize(again), 2u);

    GffStruct layout;
    layout.fields = {GffField::Int32("Before", 1),
                     GffField::List("Items", {GffStruct{.id = 5}, GffStruct{.id = 6},
                                              GffStruct{.id = 7}})};
    const std::unique_ptr<CResGFF> loaded = Open("handles", DataTools::BuildGff("UTC ", layout));
    ASSERT_TRUE(loaded->IsLoaded());
    // A handle of another file finds the list by its label.
    EXPECT_EQ(loaded->GetListSize(items), 3u);
    CResGFFList local;
    ASSERT_TRUE(loaded->ReadList(local, root, "Items"));
    ASSERT_TRUE(loaded->GetListItem(item, local, 2));
    EXPECT_EQ(loaded->GetStructId(item), 7u);
    EXPECT_EQ(written.GetListSize(local), 2u);

    // The same object made anew with another layout: the handle follows its
    // label, not the field it remembered.
    ASSERT_TRUE(written.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(written.WriteInt32(root, 1, "Before"));
    CResGFFList fresh;
    ASSERT_TRUE(written.WriteList(fresh, root, "Items"));
    EXPECT_EQ(written.GetListSize(items), 0u);
    ASSERT_TRUE(written.AppendListItem(item, items, 9));
    ASSERT_TRUE(written.GetListItem(item, fresh, 0));
    EXPECT_EQ(written.GetStructId(item), 9u);
}

TEST_F(CResGFFTest, ASecondObjectOnTheSameResourceGetsNoData)
{
    const std::unique_ptr<CResGFF> first = Open("shared", EveryTypeFile());
    const std::unique_ptr<CResGFF> second = OpenAgain("shared");
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_FALSE(second->IsLoaded());
    const std::unique_ptr<CResGFF> missing = OpenAgain("nosuchfile");
    EXPECT_FALSE(missing->IsLoaded());
}

// The area and module classes load only their own file type when a holder
// binds and pins them.
TEST_F(CResGFFTest, AreaAndModuleFilesLoadThroughTheirHolders)
{
    GffStruct root;
    root.fields = {GffField::Int32("Version", 3)};
    Write("gff/harbour.are", DataTools::BuildGff("ARE ", root));
    Write("gff/harbour.ifo", DataTools::BuildGff("ARE ", root));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:gff"));

    CResHelper<CResARE, CResARE::kResourceType> area;
    area.SetResName("harbour");
    ASSERT_NE(area.GetRes()->Pin(), nullptr);
    EXPECT_TRUE(area.GetRes()->IsLoaded());
    CResGFFStruct top;
    bool found = false;
    EXPECT_EQ(area.GetRes()->ReadInt32(top, "Version", found, 0), 3);
    area.GetRes()->Unpin();

    CResHelper<CResIFO, CResIFO::kResourceType> module;
    module.SetResName("harbour");
    EXPECT_EQ(module.GetRes()->Pin(), nullptr);
    EXPECT_FALSE(module.GetRes()->IsLoaded());
}

// Writes EveryTypeFile's tree through the engine's writer.
void WriteEveryType(CResGFF& gff)
{
    CResGFFStruct root;
    ASSERT_TRUE(gff.CreateEmpty(root, "UTC "));
    // The list is written first and grown last, so its block and the
    // root's field-index array both move while the file grows.
    CResGFFList items;
    ASSERT_TRUE(gff.WriteList(items, root, "Items"));
    CResGFFStruct item;
    ASSERT_TRUE(gff.AppendListItem(item, items, 10));
    ASSERT_TRUE(gff.WriteText(item, "a", "Tag"));
    ASSERT_TRUE(gff.WriteUInt8(root, 250, "U8"));
    ASSERT_TRUE(gff.WriteInt8(root, -5, "I8"));
    ASSERT_TRUE(gff.WriteUInt16(root, 65000, "U16"));
    ASSERT_TRUE(gff.WriteInt16(root, -30000, "I16"));
    ASSERT_TRUE(gff.WriteUInt32(root, 4000000000u, "U32"));
    ASSERT_TRUE(gff.WriteInt32(root, -2000000000, "I32"));
    ASSERT_TRUE(gff.WriteUInt64(root, 0x0123456789ABCDEFull, "U64"));
    ASSERT_TRUE(gff.WriteFloat(root, 2.5f, "F"));
    ASSERT_TRUE(gff.WriteText(root, "hello", "Text"));
    ASSERT_TRUE(gff.WriteResName(root, CResName("door_01"), "Res"));
    CExoLocText loc;
    loc.SetStringRef(42);
    loc.SetString(0, "Sword", 0);
    loc.SetString(2, "Epee", 1);
    ASSERT_TRUE(gff.WriteLocText(root, loc, "Loc"));
    ASSERT_TRUE(gff.WriteBinary(root, "\x01\x00\x02", 3, "Bin"));
    ASSERT_TRUE(gff.WriteQuaternion(root, Quaternion{0.5f, 1.0f, 2.0f, 3.0f}, "Quat"));
    ASSERT_TRUE(gff.WriteVector(root, Vector{4.0f, 5.0f, 6.0f}, "Vec"));
    CResGFFStruct inner;
    ASSERT_TRUE(gff.WriteStruct(inner, root, "Inner", 7));
    ASSERT_TRUE(gff.AppendListItem(item, items, 11));
    ASSERT_TRUE(gff.WriteText(item, "b", "Tag"));
    ASSERT_TRUE(gff.WriteInt32(inner, 1, "Depth"));
}

TEST_F(CResGFFTest, WrittenFileReadsBackBeforeAndAfterSaving)
{
    CResGFF written;
    WriteEveryType(written);
    ExpectEveryType(written);

    ASSERT_TRUE(written.SaveToFile("ARC:gff\\saved", kTypeUtc));
    const std::string saved = ReadFile("gff/saved.utc");
    EXPECT_EQ(saved.size(), written.GetTotalSize());
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gff/saved.utc.tmp"));

    ASSERT_TRUE(Manager().AddDirectorySource("ARC:gff"));
    const std::unique_ptr<CResGFF> reread = OpenAgain("saved");
    ASSERT_TRUE(reread->IsLoaded());
    ExpectEveryType(*reread);
}

TEST_F(CResGFFTest, ListHandlesFollowTheirListAsItGrowsAndMoves)
{
    CResGFF gff;
    CResGFFStruct root;
    ASSERT_TRUE(gff.CreateEmpty(root, "GIT "));
    CResGFFList first;
    CResGFFList second;
    ASSERT_TRUE(gff.WriteList(first, root, "First"));
    ASSERT_TRUE(gff.WriteList(second, root, "Second"));
    constexpr std::uint32_t kItems = 300;
    for (std::uint32_t i = 0; i < kItems; ++i) {
        CResGFFStruct item;
        ASSERT_TRUE(gff.AppendListItem(item, first, i));
        ASSERT_TRUE(gff.AppendListItem(item, second, 1000 + i));
        ASSERT_TRUE(gff.WriteUInt32(item, i, "N"));
        ASSERT_TRUE(gff.WriteUInt32(item, i * 2, "M"));
    }
    ASSERT_EQ(gff.GetListSize(first), kItems);
    ASSERT_EQ(gff.GetListSize(second), kItems);
    for (std::uint32_t i = 0; i < kItems; ++i) {
        CResGFFStruct item;
        ASSERT_TRUE(gff.GetListItem(item, first, i));
        EXPECT_EQ(gff.GetStructId(item), i);
        ASSERT_TRUE(gff.GetListItem(item, second, i));
        bool found = false;
        EXPECT_EQ(gff.ReadUInt32(item, "M", found, 0), i * 2);
    }

    // Compacting keeps every list and array while dropping the moved copies.
    const std::uint32_t before = gff.GetTotalSize();
    gff.Compact(0, 0);
    EXPECT_LT(gff.GetTotalSize(), before);
    CResGFFStruct last;
    ASSERT_TRUE(gff.GetListItem(last, second, kItems - 1));
    bool found = false;
    EXPECT_EQ(gff.ReadUInt32(last, "N", found, 0), kItems - 1);
    EXPECT_EQ(gff.GetListSize(first), kItems);
}

TEST_F(CResGFFTest, LaysOutFieldIndicesListsAndValuesAsStored)
{
    CResGFF gff;
    CResGFFStruct root;
    ASSERT_TRUE(gff.CreateEmpty(root, "PT  "));
    ASSERT_TRUE(gff.WriteInt32(root, 1, "Only"));
    // One field: its index is the struct's data word, no array.
    EXPECT_EQ(gff.GetTotalSize(), 56u + 12 + 12 + 16);
    CResGFFStruct a;
    CResGFFStruct b;
    ASSERT_TRUE(gff.WriteStruct(a, root, "A", 1));
    ASSERT_TRUE(gff.WriteStruct(b, root, "B", 2));
    ASSERT_TRUE(gff.WriteInt32(a, 1, "X"));
    ASSERT_TRUE(gff.WriteInt32(a, 2, "Y"));
    ASSERT_TRUE(gff.WriteInt32(b, 3, "X"));
    ASSERT_TRUE(gff.WriteInt32(b, 4, "Y"));
    // A's third field moves A's array (8 bytes) behind B's.
    ASSERT_TRUE(gff.WriteInt32(a, 5, "Z"));
    CResGFFList empty;
    ASSERT_TRUE(gff.WriteList(empty, root, "Empty"));
    ASSERT_TRUE(gff.WriteResName(root, CResName("MixedUp", 7), "Lower"));
    ASSERT_TRUE(gff.WriteResName(root, CResName("abcdefghijklmnop", 16), "Full"));
    ASSERT_TRUE(gff.WriteLocText(root, CExoLocText(), "Loc"));

    ASSERT_TRUE(gff.SaveToFile("ARC:laid", kTypeUtc));
    const std::string saved = ReadFile("laid.utc");
    const std::uint32_t fieldIndicesSize =
        DataTools::PeekU32(saved, Layout::kFieldIndicesSizeOffset);
    // Root: 7 fields, A: 3, B: 2; the 20 bytes its and A's arrays left
    // behind when they moved are dropped.
    EXPECT_EQ(fieldIndicesSize, 4u * (7 + 3 + 2));
    EXPECT_EQ(DataTools::PeekU32(saved, Layout::kListIndicesSizeOffset), 4u);
    const std::uint32_t data = DataTools::PeekU32(saved, Layout::kFieldDataOffsetOffset);
    EXPECT_EQ(saved.substr(data, 8), std::string("\x07mixedup", 8));
    EXPECT_EQ(saved.substr(data + 8, 17), std::string("\x10") + "abcdefghijklmnop");
    EXPECT_EQ(saved.substr(data + 25, 12), std::string("\x08\0\0\0\xFF\xFF\xFF\xFF\0\0\0\0", 12));
    EXPECT_EQ(DataTools::PeekU32(saved, Layout::kFieldDataSizeOffset), 37u);
}

// The waste of one moved field-index array (8 bytes) is dropped only when it
// is above both the minimum bytes and the minimum share of the file. The
// padding, written first so that it moves nothing, grows the file to 824
// bytes (waste below 1 per cent) or 724 (just 1 per cent).
TEST_F(CResGFFTest, CompactDropsWasteOnlyAboveBothThresholds)
{
    struct Case {
        std::uint32_t padding;
        std::uint32_t minimumPercent;
        std::uint32_t minimumBytes;
        bool compacts;
    };
    // Without padding the file is 292 bytes, so the waste is 2 per cent.
    const Case cases[] = {
        {0, 0, 0, true},   {0, 0, 7, true},   {0, 0, 8, false},   {0, 1, 0, true},
        {0, 2, 0, false},  {500, 0, 0, false}, {400, 0, 0, true},
    };
    for (const Case& c : cases) {
        CResGFF gff;
        CResGFFStruct root;
        ASSERT_TRUE(gff.CreateEmpty(root, "PT  "));
        if (c.padding != 0) {
            const std::string padding(c.padding - 4, 'p');
            ASSERT_TRUE(gff.WriteBinary(root, padding.data(), c.padding - 4, "Pad"));
        }
        CResGFFStruct a;
        CResGFFStruct b;
        ASSERT_TRUE(gff.WriteStruct(a, root, "A", 1));
        ASSERT_TRUE(gff.WriteStruct(b, root, "B", 2));
        ASSERT_TRUE(gff.WriteInt32(a, 1, "X"));
        ASSERT_TRUE(gff.WriteInt32(a, 2, "Y"));
        ASSERT_TRUE(gff.WriteInt32(b, 3, "X"));
        ASSERT_TRUE(gff.WriteInt32(b, 4, "Y"));
        ASSERT_TRUE(gff.WriteInt32(a, 5, "Z"));
        const std::uint32_t before = gff.GetTotalSize();
        gff.Compact(c.minimumPercent, c.minimumBytes);
        EXPECT_EQ(gff.GetTotalSize(), c.compacts ? before - 8 : before)
            << "padding " << c.padding << ", minimum " << c.minimumPercent << "% and "
            << c.minimumBytes << " bytes";
        bool found = false;
        EXPECT_EQ(gff.ReadInt32(a, "Z", found, 0), 5);
        EXPECT_EQ(gff.ReadInt32(b, "Y", found, 0), 4);
    }
}

// A tree holding every value type at every depth: in the root, in a nested
// struct, and in list elements that hold structs and lists of their own.
GffStruct EveryTypeTree(std::uint32_t id, int depth)
{
    const auto n = static_cast<std::int32_t>(id);
    GffStruct tree{.id = id};
    tree.fields = {
        GffField::UInt8("U8", static_cast<std::uint8_t>(200 + n)),
        GffField::Int8("I8", static_cast<std::int8_t>(-100 - n)),
        GffField::UInt16("U16", static_cast<std::uint16_t>(60000 + n)),
        GffField::Int16("I16", static_cast<std::int16_t>(-30000 - n)),
        GffField::UInt32("U32", 4000000000u + id),
        GffField::Int32("I32", -2000000000 - n),
        GffField::UInt64("U64", 0xFEDCBA9876543210ull + id),
        GffField::Float("F", -1.25f * static_cast<float>(n + 1)),
        GffField::Text("Text", "text " + std::to_string(id)),
        GffField::ResName("Res", "name_" + std::to_string(id)),
        GffField::LocText("Loc", id == 0 ? 0xFFFFFFFF : id,
                          {{0, "neutral " + std::to_string(id)}, {3, "third"}, {4, ""}}),
        GffField::Binary("Bin", std::string("\0\xFF", 2) + std::to_string(id)),
        GffField::Quaternion("Quat", 1.0f, 0.5f * static_cast<float>(n), 0.0f, -2.0f),
        GffField::Vector("Vec", static_cast<float>(n), -3.5f, 1e-3f),
    };
    if (depth > 0) {
        tree.fields.push_back(GffField::Struct("Child", EveryTypeTree(id * 10 + 1, depth - 1)));
        tree.fields.push_back(GffField::List("Kids", {EveryTypeTree(id * 10 + 2, depth - 1),
                                                      EveryTypeTree(id * 10 + 3, depth - 1)}));
        tree.fields.push_back(GffField::List("None", {}));
        // Written after the nested structs, whose arrays have then moved
        // this struct's array away from the end of its section.
        tree.fields.push_back(GffField::Int32("Last", n));
    }
    return tree;
}

// Reads the struct as the shape describes it and re-encodes every value as
// the builder stores it, so that the result builds the same bytes as the
// shape exactly when every value, id, field count and list length read
// back unchanged.
GffStruct ReadBack(const CResGFF& gff, const CResGFFStruct& handle, const GffStruct& shape)
{
    GffStruct result{.id = gff.GetStructId(handle)};
    EXPECT_EQ(gff.GetFieldCount(handle), static_cast<std::int32_t>(shape.fields.size()));
    for (std::uint32_t position = 0; position < shape.fields.size(); ++position) {
        const GffField& field = shape.fields[position];
        const char* const label = field.label.c_str();
        EXPECT_EQ(gff.GetFieldType(handle, nullptr, position), field.type) << label;
        bool found = false;
        switch (field.type) {
        case CResGFF::kTypeUInt8:
            result.fields.push_back(GffField::UInt8(label, gff.ReadUInt8(handle, label, found, 0)));
            break;
        case CResGFF::kTypeInt8:
            result.fields.push_back(GffField::Int8(label, gff.ReadInt8(handle, label, found, 0)));
            break;
        case CResGFF::kTypeUInt16:
            result.fields.push_back(
                GffField::UInt16(label, gff.ReadUInt16(handle, label, found, 0)));
            break;
        case CResGFF::kTypeInt16:
            result.fields.push_back(GffField::Int16(label, gff.ReadInt16(handle, label, found, 0)));
            break;
        case CResGFF::kTypeUInt32:
            result.fields.push_back(
                GffField::UInt32(label, gff.ReadUInt32(handle, label, found, 0)));
            break;
        case CResGFF::kTypeInt32:
            result.fields.push_back(GffField::Int32(label, gff.ReadInt32(handle, label, found, 0)));
            break;
        case CResGFF::kTypeUInt64:
            result.fields.push_back(
                GffField::UInt64(label, gff.ReadUInt64(handle, label, found, 0)));
            break;
        case CResGFF::kTypeFloat:
            result.fields.push_back(GffField::Float(label, gff.ReadFloat(handle, label, found, 0)));
            break;
        case CResGFF::kTypeText:
            result.fields.push_back(
                GffField::Text(label, Text(gff.ReadText(handle, label, found, CExoText()))));
            break;
        case CResGFF::kTypeResName:
            result.fields.push_back(
                GffField::ResName(label, Name(gff.ReadResName(handle, label, found, CResName()))));
            break;
        case CResGFF::kTypeLocText: {
            const CExoLocText loc = gff.ReadLocText(handle, label, found, CExoLocText());
            std::vector<std::pair<std::int32_t, std::string>> entries;
            for (int index = 0; index < loc.GetStringCount(); ++index) {
                int language = 0;
                int gender = 0;
                CExoText form;
                loc.GetStringByIndex(index, language, form, gender);
                entries.emplace_back(language * 2 + gender, Text(form));
            }
            result.fields.push_back(GffField::LocText(label, loc.GetStringRef(), entries));
            break;
        }
        case CResGFF::kTypeBinary: {
            // The stored length is not read back; the shape's is.
            std::string bytes(field.data.size() - 4, '?');
            gff.ReadBinary(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), label,
                           found, nullptr);
            result.fields.push_back(GffField::Binary(label, bytes));
            break;
        }
        case CResGFF::kTypeQuaternion: {
            const Quaternion q = gff.ReadQuaternion(handle, label, found, Quaternion());
            result.fields.push_back(GffField::Quaternion(label, q.w, q.x, q.y, q.z));
            break;
        }
        case CResGFF::kTypeVector: {
            const Vector v = gff.ReadVector(handle, label, found, Vector());
            result.fields.push_back(GffField::Vector(label, v.x, v.y, v.z));
            break;
        }
        case CResGFF::kTypeStruct: {
            CResGFFStruct child;
            found = gff.ReadStruct(child, handle, label);
            result.fields.push_back(GffField::Struct(
                label, found ? ReadBack(gff, child, field.structs.front()) : GffStruct{}));
            break;
        }
        case CResGFF::kTypeList: {
            CResGFFList list;
            found = gff.ReadList(list, handle, label);
            std::vector<GffStruct> elements;
            const std::uint32_t size = found ? gff.GetListSize(list) : 0;
            for (std::uint32_t i = 0; i < size && i < field.structs.size(); ++i) {
                CResGFFStruct element;
                EXPECT_TRUE(gff.GetListItem(element, list, i)) << label << " " << i;
                elements.push_back(ReadBack(gff, element, field.structs[i]));
            }
            EXPECT_EQ(size, field.structs.size()) << label;
            result.fields.push_back(GffField::List(label, std::move(elements)));
            break;
        }
        default:
            ADD_FAILURE() << "no read for type " << field.type;
        }
        EXPECT_TRUE(found) << label;
    }
    return result;
}

float FloatAt(const std::string& bytes, std::size_t offset)
{
    return std::bit_cast<float>(DataTools::PeekU32(bytes, offset));
}

// Writes the shape's fields through the engine's writer, each nested struct
// and list element as soon as its field is written, so that field-index
// arrays and lists are moved while they grow.
void WriteTree(CResGFF& gff, const CResGFFStruct& handle, const GffStruct& shape)
{
    for (const GffField& field : shape.fields) {
        const char* const label = field.label.c_str();
        const std::string& data = field.data;
        switch (field.type) {
        case CResGFF::kTypeUInt8:
            ASSERT_TRUE(gff.WriteUInt8(handle, static_cast<std::uint8_t>(field.word), label));
            break;
        case CResGFF::kTypeInt8:
            ASSERT_TRUE(gff.WriteInt8(handle, static_cast<std::int8_t>(field.word), label));
            break;
        case CResGFF::kTypeUInt16:
            ASSERT_TRUE(gff.WriteUInt16(handle, static_cast<std::uint16_t>(field.word), label));
            break;
        case CResGFF::kTypeInt16:
            ASSERT_TRUE(gff.WriteInt16(handle, static_cast<std::int16_t>(field.word), label));
            break;
        case CResGFF::kTypeUInt32:
            ASSERT_TRUE(gff.WriteUInt32(handle, field.word, label));
            break;
        case CResGFF::kTypeInt32:
            ASSERT_TRUE(gff.WriteInt32(handle, static_cast<std::int32_t>(field.word), label));
            break;
        case CResGFF::kTypeUInt64:
            ASSERT_TRUE(gff.WriteUInt64(handle,
                                        DataTools::PeekU32(data, 0) |
                                            std::uint64_t{DataTools::PeekU32(data, 4)} << 32,
                                        label));
            break;
        case CResGFF::kTypeFloat:
            ASSERT_TRUE(gff.WriteFloat(handle, std::bit_cast<float>(field.word), label));
            break;
        case CResGFF::kTypeText:
            ASSERT_TRUE(gff.WriteText(handle, CExoText(data.substr(4).c_str()), label));
            break;
        case CResGFF::kTypeResName:
            ASSERT_TRUE(gff.WriteResName(
                handle, CResName(data.data() + 1, static_cast<int>(data.size() - 1)), label));
            break;
        case CResGFF::kTypeLocText: {
            CExoLocText loc;
            loc.SetStringRef(DataTools::PeekU32(data, 4));
            std::size_t at = 12;
            for (std::uint32_t entry = 0; entry < DataTools::PeekU32(data, 8); ++entry) {
                const auto id = static_cast<std::int32_t>(DataTools::PeekU32(data, at));
                const std::uint32_t length = DataTools::PeekU32(data, at + 4);
                loc.SetString(id / 2, CExoText(data.substr(at + 8, length).c_str()), id % 2);
                at += 8 + length;
            }
            ASSERT_TRUE(gff.WriteLocText(handle, loc, label));
            break;
        }
        case CResGFF::kTypeBinary:
            ASSERT_TRUE(gff.WriteBinary(handle, data.data() + 4,
                                        static_cast<std::uint32_t>(data.size() - 4), label));
            break;
        case CResGFF::kTypeQuaternion:
            ASSERT_TRUE(gff.WriteQuaternion(handle,
                                            Quaternion{FloatAt(data, 0), FloatAt(data, 4),
                                                       FloatAt(data, 8), FloatAt(data, 12)},
                                            label));
            break;
        case CResGFF::kTypeVector:
            ASSERT_TRUE(gff.WriteVector(
                handle, Vector{FloatAt(data, 0), FloatAt(data, 4), FloatAt(data, 8)}, label));
            break;
        case CResGFF::kTypeStruct: {
            CResGFFStruct child;
            ASSERT_TRUE(gff.WriteStruct(child, handle, label, field.structs.front().id));
            WriteTree(gff, child, field.structs.front());
            break;
        }
        case CResGFF::kTypeList: {
            CResGFFList list;
            ASSERT_TRUE(gff.WriteList(list, handle, label));
            for (const GffStruct& element : field.structs) {
                CResGFFStruct item;
                ASSERT_TRUE(gff.AppendListItem(item, list, element.id));
                WriteTree(gff, item, element);
            }
            break;
        }
        default:
            FAIL() << "no write for type " << field.type;
        }
    }
}

// The same tree built by the builder and written by the engine reads back
// unchanged from both files, and the engine's saved file has the builder's
// counts and sizes (no waste left) and the same field data, byte for byte.
TEST_F(CResGFFTest, BuilderAndWriterFilesOfEveryTypeReadBackAlike)
{
    const GffStruct shape = EveryTypeTree(CResGFF::kRootStructId, 2);
    const std::string expected = DataTools::BuildGff("UTC ", shape);

    CResGFF written;
    CResGFFStruct root;
    ASSERT_TRUE(written.CreateEmpty(root, "UTC "));
    WriteTree(written, root, shape);
    EXPECT_EQ(DataTools::BuildGff("UTC ", ReadBack(written, root, shape)), expected);
    ASSERT_TRUE(written.SaveToFile("ARC:gff\\copy", kTypeUtc));

    // Opening the builder's file also indexes the folder with the copy.
    const std::unique_ptr<CResGFF> built = Open("built", expected);
    ASSERT_TRUE(built->IsLoaded());
    EXPECT_EQ(DataTools::BuildGff("UTC ", ReadBack(*built, root, shape)), expected);

    const std::string saved = ReadFile("gff/copy.utc");
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_EQ(saved.substr(0, 8), expected.substr(0, 8));
    for (std::size_t at = Layout::kStructCountOffset; at < Layout::kHeaderSize; at += 8) {
        EXPECT_EQ(DataTools::PeekU32(saved, at), DataTools::PeekU32(expected, at)) << at;
    }
    const auto fieldData = [](const std::string& file) {
        return file.substr(DataTools::PeekU32(file, Layout::kFieldDataOffsetOffset),
                           DataTools::PeekU32(file, Layout::kFieldDataSizeOffset));
    };
    EXPECT_EQ(fieldData(saved), fieldData(expected));

    const std::unique_ptr<CResGFF> reread = OpenAgain("copy");
    ASSERT_TRUE(reread->IsLoaded());
    EXPECT_EQ(DataTools::BuildGff("UTC ", ReadBack(*reread, root, shape)), expected);
}

// A struct copied into another file holds every field of the source, and a
// struct that holds itself ends the copy instead of repeating it forever.
TEST_F(CResGFFTest, CopiedFieldsMatchTheSourceAndAStructHoldingItselfEndsTheCopy)
{
    const std::unique_ptr<CResGFF> every = Open("every", EveryTypeFile());
    CResGFFStruct from;
    ASSERT_TRUE(every->GetRootStruct(from));
    CResGFF copy;
    CResGFFStruct to;
    ASSERT_TRUE(copy.CreateEmpty(to, "UTC "));
    ASSERT_TRUE(copy.CopyFields(*every, from, to));
    ExpectEveryType(copy);
    EXPECT_EQ(Text(every->GetFieldLabel(from, 0)), "U8");
    EXPECT_TRUE(every->GetFieldLabel(from, 99).IsEmpty());
    EXPECT_FALSE(copy.CopyFields(copy, to, to)) << "not into the file itself";

    GffStruct looped;
    looped.fields = {GffField::Int32("Kept", 3), GffField::RawWord("Self", CResGFF::kTypeStruct, 0)};
    const std::unique_ptr<CResGFF> loop = Open("loop", DataTools::BuildGff("UTC ", looped));
    ASSERT_TRUE(loop->GetRootStruct(from));
    CResGFF bounded;
    ASSERT_TRUE(bounded.CreateEmpty(to, "UTC "));
    EXPECT_FALSE(bounded.CopyFields(*loop, from, to));
}

TEST_F(CResGFFTest, WritesNeedAFileAndAValidStruct)
{
    CResGFF gff;
    CResGFFStruct root;
    EXPECT_FALSE(gff.WriteInt32(root, 1, "A"));
    EXPECT_FALSE(gff.CreateEmpty(root, "UTC"));
    EXPECT_EQ(gff.GetTotalSize(), 0u);
    ASSERT_TRUE(gff.CreateEmpty(root, "UTC "));
    EXPECT_FALSE(gff.WriteInt32(CResGFFStruct{1}, 1, "A"));
    EXPECT_FALSE(gff.WriteInt32(root, 1, nullptr));
    CResGFFList missing;
    missing.structIndex = 0;
    std::strcpy(missing.label, "None");
    CResGFFStruct item;
    EXPECT_FALSE(gff.AppendListItem(item, missing, 0));
    EXPECT_EQ(gff.GetFieldCount(root), 0);
}

TEST_F(CResGFFTest, AWriteTurnsALoadedFileIntoItsOwnCopy)
{
    const std::unique_ptr<CResGFF> gff = Open("owned", EveryTypeFile());
    CResGFFStruct root;
    gff->GetRootStruct(root);
    CResGFFList items;
    ASSERT_TRUE(gff->ReadList(items, root, "Items"));
    CResGFFStruct item;
    ASSERT_TRUE(gff->AppendListItem(item, items, 12));
    ASSERT_TRUE(gff->WriteText(item, "c", "Tag"));
    ASSERT_TRUE(gff->WriteInt32(root, 5, "Added"));
    bool found = false;
    EXPECT_EQ(gff->ReadInt32(root, "Added", found, 0), 5);
    EXPECT_EQ(Text(gff->ReadText(root, "Text", found, CExoText())), "hello");
    ASSERT_EQ(gff->GetListSize(items), 3u);
    ASSERT_TRUE(gff->GetListItem(item, items, 1));
    EXPECT_EQ(Text(gff->ReadText(item, "Tag", found, CExoText())), "b");
    ASSERT_TRUE(gff->GetListItem(item, items, 2));
    EXPECT_EQ(Text(gff->ReadText(item, "Tag", found, CExoText())), "c");

    // The copy no longer serves the resource: a new object loads it as it
    // stands on disk.
    const std::unique_ptr<CResGFF> again = OpenAgain("owned");
    ASSERT_TRUE(again->IsLoaded());
    ASSERT_TRUE(again->ReadList(items, root, "Items"));
    EXPECT_EQ(again->GetListSize(items), 2u);
}

TEST_F(CResGFFTest, AFailedSaveLeavesThePreviousFile)
{
    CResGFF gff;
    CResGFFStruct root;
    ASSERT_TRUE(gff.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(gff.WriteInt32(root, 1, "A"));
    Write("keep.utc", "previous");
    // The temporary copy cannot be made where a folder stands in its way.
    std::filesystem::create_directories(m_folder / "keep.utc.tmp");
    EXPECT_FALSE(gff.SaveToFile("ARC:keep", kTypeUtc));
    EXPECT_EQ(ReadFile("keep.utc"), "previous");

    // A file that takes no bytes fails the write.
    CExoDiskFileCalls calls = CExoDiskFileCalls::Standard();
    calls.sleep = [](std::uint32_t) {};
    CExoDiskFile readOnly("ARC:keep", kTypeUtc, "rb", calls);
    std::uint32_t size = 0;
    EXPECT_FALSE(gff.WriteToFile(readOnly, size));
}

} // namespace

// ---------------------------------------------------------------------------
// Field views

// Every label the view tests' files hold, and one none holds.
constexpr const char* kViewedLabels[] = {
    "U8", "I8", "U16", "I16", "U32", "I32", "U64", "F", "Text", "Res", "Loc", "Bin", "Quat", "Vec", "Inner",
    "Items", "Tag", "Depth", "Short", "Twice", "Value", "Renamed", "LongText", "ShortLoc", "Long", "Embedded",
    "Dangling", "Bad", "Last", "Alpha", "Beta", "Gamma", "Nothing"};
constinit const CResGFFLabelSet kViewedSet{kViewedLabels};

// The slot of a label of the set.
std::uint32_t ViewedSlot(const std::string& label)
{
    return static_cast<std::uint32_t>(std::find(std::begin(kViewedLabels), std::end(kViewedLabels), label) -
                                      std::begin(kViewedLabels));
}

// Reads every label of the set through a view of the struct and through the
// file by text, each with every typed read the view has: both must answer
// alike, found or not. Recurses into the struct's structs and lists.
void ExpectViewReadsAsTheFile(const CResGFF& gff, const CResGFFStruct& gffStruct, int depth = 0)
{
    CResGFFFieldView view;
    ASSERT_TRUE(gff.ViewFields(gffStruct, kViewedSet, view));
    for (std::uint32_t slot = 0; slot < kViewedSet.GetCount(); ++slot) {
        const char* const label = kViewedSet.GetText(slot);
        SCOPED_TRACE(label);
        bool found = false;
        bool viewed = false;
        EXPECT_EQ(view.ReadUInt8(slot, viewed, 9), gff.ReadUInt8(gffStruct, label, found, 9));
        EXPECT_EQ(viewed, found);
        EXPECT_EQ(view.ReadUInt16(slot, viewed, 9), gff.ReadUInt16(gffStruct, label, found, 9));
        EXPECT_EQ(viewed, found);
        EXPECT_EQ(view.ReadUInt32(slot, viewed, 9), gff.ReadUInt32(gffStruct, label, found, 9));
        EXPECT_EQ(viewed, found);
        EXPECT_EQ(view.ReadInt32(slot, viewed, 9), gff.ReadInt32(gffStruct, label, found, 9));
        EXPECT_EQ(viewed, found);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(view.ReadFloat(slot, viewed, 9.0f)),
                  std::bit_cast<std::uint32_t>(gff.ReadFloat(gffStruct, label, found, 9.0f)));
        EXPECT_EQ(viewed, found);
        const Vector vector = view.ReadVector(slot, viewed, Vector{9.0f, 9.0f, 9.0f});
        const Vector expectedVector = gff.ReadVector(gffStruct, label, found, Vector{9.0f, 9.0f, 9.0f});
        EXPECT_EQ(viewed, found);
        EXPECT_TRUE(vector.x == expectedVector.x && vector.y == expectedVector.y && vector.z == expectedVector.z);

        CExoText text("before");
        const CExoText expectedText = gff.ReadText(gffStruct, label, found, CExoText());
        EXPECT_EQ(view.ReadText(slot, text), found);
        EXPECT_EQ(Text(text), Text(expectedText));

        // A stored name as the file reads it, and folded as assigning it does.
        const CResName expectedName = gff.ReadResName(gffStruct, label, found, CResName());
        CResName name("before");
        EXPECT_EQ(view.ReadResName(slot, name, false), found);
        EXPECT_EQ(std::memcmp(name.GetBytes(), expectedName.GetBytes(), CResName::kLength), 0);
        CResName folded;
        folded = expectedName;
        EXPECT_EQ(view.ReadResName(slot, name, true), found);
        EXPECT_EQ(std::memcmp(name.GetBytes(), folded.GetBytes(), CResName::kLength), 0);

        const CExoLocText expectedLoc = gff.ReadLocText(gffStruct, label, found, CExoLocText());
        CExoLocText loc;
        std::uint32_t stringRef = 0;
        viewed = view.ReadLocTextForms(slot, stringRef, [&](std::int32_t id, const char* chars, std::uint32_t length) {
            loc.SetString(id / 2, CExoText(chars, static_cast<int>(length)), id % 2);
        });
        EXPECT_EQ(viewed, found);
        if (found) {
            loc.SetStringRef(stringRef);
            EXPECT_TRUE(loc == expectedLoc);
        }

        CResGFFList list;
        CResGFFListView listView;
        found = gff.ReadList(list, gffStruct, label);
        EXPECT_EQ(view.ReadList(slot, listView), found);
        EXPECT_EQ(listView.GetCount(), found ? gff.GetListSize(list) : 0u);
        for (std::uint32_t index = 0; index <= listView.GetCount(); ++index) {
            CResGFFStruct item;
            CResGFFStruct viewedItem;
            const bool hasItem = gff.GetListItem(item, list, index);
            ASSERT_EQ(listView.GetItem(index, viewedItem), hasItem) << index;
            if (hasItem && depth < 2) {
                EXPECT_EQ(viewedItem.index, item.index);
                ExpectViewReadsAsTheFile(gff, item, depth + 1);
            }
        }
        CResGFFStruct inner;
        if (gff.ReadStruct(inner, gffStruct, label) && depth < 2) {
            ExpectViewReadsAsTheFile(gff, inner, depth + 1);
        }
    }
}

// Finds the first index of the label in the file's label section.
std::uint32_t FindLabelIndex(const std::string& bytes, const std::string& label)
{
    const std::uint32_t labels = DataTools::PeekU32(bytes, Layout::kLabelOffsetOffset);
    const std::uint32_t count = DataTools::PeekU32(bytes, Layout::kLabelCountOffset);
    std::string key = label;
    key.resize(Layout::kLabelSize, '\0');
    for (std::uint32_t index = 0; index < count; ++index) {
        if (bytes.compare(labels + index * Layout::kLabelSize, Layout::kLabelSize, key) == 0) {
            return index;
        }
    }
    return 0xFFFFFFFF;
}

// The field entry offset of the first field of the label.
std::uint32_t FindFieldEntry(const std::string& bytes, const std::string& label)
{
    const std::uint32_t fields = DataTools::PeekU32(bytes, Layout::kFieldOffsetOffset);
    const std::uint32_t count = DataTools::PeekU32(bytes, Layout::kFieldCountOffset);
    const std::uint32_t labelIndex = FindLabelIndex(bytes, label);
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t at = fields + index * static_cast<std::uint32_t>(Layout::kFieldEntrySize);
        if (DataTools::PeekU32(bytes, at + 4) == labelIndex) {
            return at;
        }
    }
    return 0;
}

// A view answers each label as the file's own reads do: every type read as
// every other, a label twice (the first field counts), one stored at two
// label indices, texts, names and localised texts whose data leaves the
// section or does not fill it, a list element naming no struct, and a
// struct whose walk ends at a label index past the labels; one viewer
// reused over struct after struct.
TEST_F(CResGFFTest, AFieldViewReadsEveryLabelAsTheFileDoes)
{
    const std::unique_ptr<CResGFF> every = Open("viewevery", EveryTypeFile());
    ASSERT_TRUE(every->IsLoaded());
    {
        SCOPED_TRACE("every type");
        CResGFFStruct root;
        every->GetRootStruct(root);
        ExpectViewReadsAsTheFile(*every, root);
    }

    GffStruct root;
    root.fields = {
        GffField::Int32("Twice", 1),
        GffField::UInt16("Twice", 2),
        GffField::Int32("Renamed", 3),
        GffField::Float("Value", 4.0f),
        GffField::UInt16("Short", 7),
        GffField::ResName("Long", "Stunt_Model_Of_Twenty"),
        GffField::Text("Embedded", std::string("ab\0cd", 5)),
        GffField::RawData("LongText", CResGFF::kTypeText, std::string("\x64\0\0\0abc", 7)),
        GffField::RawData("ShortLoc", CResGFF::kTypeLocText,
                          std::string("\x14\0\0\0\xFF\xFF\xFF\xFF\x01\0\0\0\0\0\0\0\x00\0\0\0", 20)),
        GffField::LocText("Loc", 42, {{0, "Sword"}, {3, "Epee"}, {3, "Rapier"}}),
        GffField::List("Dangling", {GffStruct{.id = 1, .fields = {GffField::Int32("Depth", 2)}},
                                    GffStruct{.id = 2, .fields = {GffField::Int32("Depth", 3)}}}),
        GffField::Struct("Inner", GffStruct{.id = 3, .fields = {GffField::Int32("Value", 5), GffField::Int32("Bad", 6),
                                                                 GffField::Int32("Last", 7)}}),
        GffField::RawData("Vec", CResGFF::kTypeVector, std::string("\0\0\x80\x3F", 4)),
    };
    std::string bytes = DataTools::BuildGff("UTC ", root);
    // "Renamed" becomes a second copy of "Value"; the list's second element
    // names struct 60; "Bad" names a label past the labels, so that the
    // inner struct's walk ends there.
    const std::uint32_t labels = DataTools::PeekU32(bytes, Layout::kLabelOffsetOffset);
    const std::uint32_t bad = FindFieldEntry(bytes, "Bad");
    bytes.replace(labels + FindLabelIndex(bytes, "Renamed") * Layout::kLabelSize, Layout::kLabelSize,
                  std::string("Value\0\0\0\0\0\0\0\0\0\0\0", Layout::kLabelSize));
    const std::uint32_t dangling = DataTools::PeekU32(bytes, FindFieldEntry(bytes, "Dangling") + 8);
    DataTools::PokeU32(bytes, DataTools::PeekU32(bytes, Layout::kListIndicesOffsetOffset) + dangling + 8, 60);
    DataTools::PokeU32(bytes, bad + 4, 900);
    const std::unique_ptr<CResGFF> hazards = Open("viewhazards", bytes);
    ASSERT_TRUE(hazards->IsLoaded());
    CResGFFStruct top;
    hazards->GetRootStruct(top);
    {
        SCOPED_TRACE("hazards");
        ExpectViewReadsAsTheFile(*hazards, top);
    }
    // The cases above are really there: the first "Twice", the copied
    // label's first field, the dangling element and the walk's end.
    CResGFFFieldView view;
    ASSERT_TRUE(hazards->ViewFields(top, kViewedSet, view));
    bool found = false;
    EXPECT_EQ(view.ReadInt32(ViewedSlot("Twice"), found, 0), 1);
    EXPECT_EQ(view.ReadInt32(ViewedSlot("Value"), found, 0), 3);
    CResGFFListView list;
    ASSERT_TRUE(view.ReadList(ViewedSlot("Dangling"), list));
    CResGFFStruct item;
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_FALSE(list.GetItem(1, item));
    CResGFFStruct inner;
    ASSERT_TRUE(hazards->ReadStruct(inner, top, "Inner"));
    ASSERT_TRUE(hazards->ViewFields(inner, kViewedSet, view));
    EXPECT_TRUE(view.Has(ViewedSlot("Value")));
    EXPECT_FALSE(view.Has(ViewedSlot("Last")));
    EXPECT_FALSE(hazards->ViewFields(CResGFFStruct{99}, kViewedSet, view));
    EXPECT_FALSE(view.Has(ViewedSlot("Value")));
    // One viewer walks struct after struct into one view, each struct as
    // if alone: nothing of the struct before stays.
    const CResGFFFieldViewer viewer(*hazards, kViewedSet);
    ASSERT_TRUE(viewer.View(top.index, view));
    ASSERT_TRUE(viewer.View(inner.index, view));
    EXPECT_EQ(view.ReadInt32(ViewedSlot("Value"), found, 0), 5);
    EXPECT_FALSE(view.Has(ViewedSlot("Twice")));
    EXPECT_FALSE(viewer.View(99, view));
    EXPECT_FALSE(view.Has(ViewedSlot("Value")));
    ASSERT_TRUE(viewer.View(top.index, view));
    EXPECT_EQ(view.ReadInt32(ViewedSlot("Twice"), found, 0), 1);
    ASSERT_TRUE(view.ReadList(ViewedSlot("Dangling"), list));
    EXPECT_EQ(list.GetCount(), 2u);
}

// One set serves files whose labels lie at other indices, alternately, and
// a file that gains a label after it was viewed.
TEST_F(CResGFFTest, ALabelSetFollowsEachFileItIsUsedWith)
{
    static constexpr const char* kLabels[] = {"Alpha", "Beta", "Gamma"};
    static constinit const CResGFFLabelSet kSet{kLabels};
    GffStruct first;
    first.fields = {GffField::Int32("Alpha", 1), GffField::Int32("Beta", 2)};
    GffStruct second;
    second.fields = {GffField::Int32("Gamma", 30), GffField::Int32("Beta", 20), GffField::Int32("Alpha", 10)};
    const std::unique_ptr<CResGFF> one = Open("setone", DataTools::BuildGff("UTC ", first));
    const std::unique_ptr<CResGFF> two = Open("settwo", DataTools::BuildGff("UTC ", second));
    CResGFFStruct root;
    CResGFFFieldView view;
    bool found = false;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(one->ViewFields(root, kSet, view));
        EXPECT_EQ(view.ReadInt32(0, found, 0), 1);
        EXPECT_EQ(view.ReadInt32(1, found, 0), 2);
        EXPECT_FALSE(view.Has(2));
        ASSERT_TRUE(two->ViewFields(root, kSet, view));
        EXPECT_EQ(view.ReadInt32(0, found, 0), 10);
        EXPECT_EQ(view.ReadInt32(1, found, 0), 20);
        EXPECT_EQ(view.ReadInt32(2, found, 0), 30);
    }
    // Written to, the first file holds a third label.
    ASSERT_TRUE(one->WriteInt32(root, 3, "Gamma"));
    ASSERT_TRUE(one->ViewFields(root, kSet, view));
    EXPECT_EQ(view.ReadInt32(2, found, 0), 3);
    EXPECT_EQ(view.ReadInt32(0, found, 0), 1);
}
