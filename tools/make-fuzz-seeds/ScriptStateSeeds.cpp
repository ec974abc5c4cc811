// Seeds of the saved script state's fuzz target: a continuation whose stack
// holds a value of every plain kind and an event, a location and a talent,
// and whose code takes the int and the location, and one that carries no
// stack.
#include "FuzzSeeds.h"
#include "datatools/GffBuilder.h"
#include "datatools/ScriptAssembler.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// The type codes of the saved stack: int, float, string, object, then the
// engine structures from 16 on.
constexpr std::int8_t kInt = 3;
constexpr std::int8_t kFloat = 4;
constexpr std::int8_t kString = 5;
constexpr std::int8_t kObject = 6;
constexpr std::int8_t kEvent = 17;
constexpr std::int8_t kLocation = 18;
constexpr std::int8_t kTalent = 19;

GffStruct Engine(std::int8_t type, std::vector<GffField> fields)
{
    return GffStruct{0, {GffField::Int8("Type", type),
                         GffField::Struct("GameDefinedStrct", GffStruct{static_cast<std::uint32_t>(type - 16),
                                                                        std::move(fields)})}};
}

std::string Continuation(const std::string& source, std::vector<GffStruct> stack)
{
    std::string code;
    std::string error;
    DataTools::AssembleScriptCode(source, code, error);
    const auto count = static_cast<std::int32_t>(stack.size());
    GffStruct saved{0, {GffField::Int32("BasePointer", 0), GffField::Int32("StackPointer", count),
                        GffField::Int32("TotalSize", count)}};
    if (count > 0) {
        saved.fields.push_back(GffField::List("Stack", std::move(stack)));
    }
    GffStruct root{0xFFFFFFFF,
                   {GffField::Int32("CodeSize", static_cast<std::int32_t>(code.size())), GffField::Binary("Code", code),
                    GffField::UInt32("CRC", 0), GffField::Int32("InstructionPtr", 0),
                    GffField::Int32("SecondaryPtr", 0), GffField::Text("Name", "fz_delay"),
                    GffField::Int32("StackSize", count * 4), GffField::Struct("Stack", saved)}};
    return DataTools::BuildGff("IFO ", root);
}

std::vector<std::string> ScriptStateSeeds()
{
    const std::vector<GffStruct> stack = {
        GffStruct{0, {GffField::Int8("Type", kInt), GffField::Int32("Value", 12)}},
        GffStruct{0, {GffField::Int8("Type", kFloat), GffField::Float("Value", 2.5f)}},
        GffStruct{0, {GffField::Int8("Type", kString), GffField::Text("Value", "lantern")}},
        GffStruct{0, {GffField::Int8("Type", kObject), GffField::UInt32("Value", 0x7F000000)}},
        Engine(kEvent, {GffField::UInt16("EventType", 4),
                        GffField::List("IntList", {GffStruct{0, {GffField::Int32("Parameter", 3)}}}),
                        GffField::List("StringList", {GffStruct{0, {GffField::Text("Parameter", "tide")}}})}),
        Engine(kLocation, {GffField::Float("PositionX", 2.0f), GffField::Float("PositionY", 3.0f),
                           GffField::Float("PositionZ", 0.0f), GffField::Float("OrientationX", 1.0f),
                           GffField::Float("OrientationY", 0.0f), GffField::Float("OrientationZ", 0.0f)}),
        Engine(kTalent, {GffField::Int32("ID", 2), GffField::Int32("Type", 1), GffField::UInt8("MultiClass", 0),
                         GffField::UInt32("Item", 0x7F000000), GffField::Int32("ItemPropertyIndex", -1),
                         GffField::UInt8("CasterLevel", 3), GffField::UInt8("MetaType", 0)}),
    };
    // The int is read from below the engine structures, the location copied
    // to the top and both dropped again.
    const char* const useStack =
        "    COPY_TOP_SP -28 4\n"
        "    COPY_TOP_SP -12 4\n"
        "    MOVE_SP -8\n"
        "    MOVE_SP -28\n"
        "    RETURN\n";
    const char* const plain =
        "    CONSTANT int 5\n"
        "    MOVE_SP -4\n"
        "    RETURN\n";
    return {std::string(1, '\1') + Continuation(useStack, stack), std::string(1, '\0') + Continuation(plain, {})};
}

} // namespace

ZEL_FUZZ_SEEDS("script_state", ScriptStateSeeds);
