// Seeds of the field-file reader's fuzz target: "UTC " files holding every
// field type under the labels the target tries, a nested struct and a list.
#include "FuzzSeeds.h"
#include "datatools/GffBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

std::vector<std::string> GffReaderSeeds()
{
    GffStruct element{.id = 3, .fields = {GffField::Int32("A", 7), GffField::Text("Text", "tag")}};
    GffStruct root;
    root.fields = {
        GffField::UInt8("A", 1),
        GffField::Int16("B", -2),
        GffField::UInt64("C", 1ull << 40),
        GffField::Text("Text", "hello"),
        GffField::ResName("Name", "door_01"),
        GffField::LocText("Loc", 12, {{0, "Sword"}, {3, "Epee"}}),
        GffField::Binary("Bin", "\x01\x02\x03"),
        GffField::Vector("Pos", 1.0f, 2.0f, 3.0f),
        GffField::Quaternion("Turn", 1.0f, 0.0f, 0.0f, 0.0f),
        GffField::Struct("Inner", GffStruct{.id = 1, .fields = {GffField::Float("A", 0.5f)}}),
        GffField::List("Items", {element, element, GffStruct{.id = 4, .fields = {}}}),
    };
    GffStruct single;
    single.fields = {GffField::Int32("A", 5)};
    return {
        DataTools::BuildGff("UTC ", root),
        DataTools::BuildGff("UTC ", single),
        DataTools::BuildGff("UTC ", GffStruct{}),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("gff_reader", GffReaderSeeds);
