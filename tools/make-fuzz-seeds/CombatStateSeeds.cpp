// Seeds of the fight's saved state fuzz target: a saved creature in the
// middle of a round (two attack records, one with its damage, and a
// scheduled action) with a journal of two quests, an area of effect round
// it, and a queue with a spell impact on it, an effect to apply, a melee
// attack and a feedback message.
#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/InstanceFileBuilder.h"

namespace {

using namespace WorldFuzzFiles;
using DataTools::GffField;
using DataTools::GffStruct;

// The one id behind every reference in both files: the target of the attacks and the action, the
// creator of the effect, and the caller, object, caster and target in the queue. Sharing the
// constant keeps those references pointing at the creature that SavedFight stores.
constexpr std::uint32_t kCreatureId = 0x104;

// Builds from the inside out: the attack and the action go into the round, the round and the
// quests into the creature, and the creature and the effect into two separate lists of one
// instance file.
std::string SavedFight()
{
    GffStruct attack{0, {GffField::UInt8("AttackGroup", 1), GffField::UInt8("AttackResult", 1),
                         GffField::UInt32("ReactObject", kCreatureId), GffField::UInt8("AttackType", 1),
                         GffField::Float("RangedTargetX", 3.0f)}};
    // Added before the round copies the record, so both entries of its AttackList carry these two
    // damages, one of them negative. Added after that, it would reach neither copy.
    attack.fields.push_back(GffField::List(
        "DamageList", {GffStruct{0, {GffField::Int16("DamageValue", 4)}}, GffStruct{0, {GffField::Int16("DamageValue", -2)}}}));
    const GffStruct action{0, {GffField::Int32("ActionTimer", 500), GffField::UInt16("Animation", 3),
                               GffField::Int32("NumAttacks", 2), GffField::UInt16("ActionType", 1),
                               GffField::UInt32("Target", kCreatureId), GffField::UInt8("Retargettable", 1)}};
    // The timer stands at 1500 of a length of 3000, halfway through, with CurrentAttack at 1 while
    // OnHandAttacks and the AttackList both give two.
    const GffStruct round{0x51A0,
                          {GffField::UInt8("RoundStarted", 1), GffField::Int32("Timer", 1500),
                           GffField::Int32("RoundLength", 3000), GffField::UInt8("CurrentAttack", 1),
                           GffField::Int32("OnHandAttacks", 2), GffField::List("AttackList", {attack, attack}),
                           GffField::List("SchedActionList", {action})}};
    // The quests differ only in tag and state; the date and time are the same for both.
    const auto quest = [](const char* tag, std::int32_t state) {
        return GffStruct{0, {GffField::Text("JNL_PlotID", tag), GffField::Int32("JNL_State", state),
                             GffField::UInt32("JNL_Date", 3), GffField::UInt32("JNL_Time", 900)}};
    };
    const GffStruct creature{
        4,
        {GffField::UInt32("ObjectId", kCreatureId), GffField::Text("Tag", kTag), GffField::Int16("CurrentHitPoints", 8),
         GffField::Int16("MaxHitPoints", 8), GffField::UInt16("Appearance_Type", 1), GffField::Float("XPosition", 3.0f),
         GffField::Float("YPosition", 4.0f), GffField::Float("ZPosition", 0.0f), GffField::Float("XOrientation", 1.0f),
         GffField::Float("YOrientation", 0.0f), GffField::Struct("CombatRoundData", round),
         GffField::List("JNL_Entries", {quest("fz_quest", 10), quest("fz_other", 1)})}};
    // Centred at (3.5, 4) with a radius of 2.5, while the creature stands at (3, 4): half a unit
    // from the centre and so well inside.
    const GffStruct effect{13,
                           {GffField::UInt32("ObjectId", 0x120), GffField::Text("Tag", "fz_mist"),
                            GffField::Int32("AreaEffectId", 1), GffField::UInt8("Shape", 0),
                            GffField::Float("Radius", 2.5f), GffField::UInt32("CreatorId", kCreatureId),
                            GffField::UInt16("DurationType", 1), GffField::UInt32("Duration", 6000),
                            GffField::Float("PositionX", 3.5f), GffField::Float("PositionY", 4.0f),
                            GffField::Float("PositionZ", 0.0f)}};
    DataTools::InstanceFile file;
    // The list names are the keys under which the structs are stored, so a changed spelling would
    // file the creature or the effect under another name.
    file.lists = {{"Creature List", {creature}}, {"AreaEffectList", {effect}}};
    return DataTools::BuildInstanceFile(file);
}

// Wraps four events in a file of their own, apart from the saved area, and ties them to it only
// through the creature's id.
std::string EventQueue()
{
    // The kind comes before the time and both are plain 32-bit numbers, so swapped arguments would
    // still compile. The data is taken by value: the named structs below are copied in, and the
    // copy is then moved into the event.
    const auto event = [](std::uint32_t id, std::uint32_t time, GffStruct data) {
        return GffStruct{0, {GffField::UInt32("Day", 0), GffField::UInt32("Time", time), GffField::UInt32("EventId", id),
                             GffField::UInt32("CallerId", kCreatureId), GffField::UInt32("ObjectId", kCreatureId),
                             GffField::Struct("EventData", std::move(data))}};
    };
    // The target position repeats the creature's saved X and Y, so the two should be changed
    // together.
    const GffStruct impact{0, {GffField::Int32("SpellId", 1), GffField::UInt32("CasterId", kCreatureId),
                               GffField::UInt32("TargetId", kCreatureId), GffField::Float("TargetPosX", 3.0f),
                               GffField::Float("TargetPosY", 4.0f), GffField::Text("Script", "fz_impact")}};
    const GffStruct message{0, {GffField::UInt8("Type", 3),
                                GffField::List("IntList", {GffStruct{0, {GffField::Int32("IntegerValue", 5)}},
                                                           GffStruct{0, {GffField::Int32("IntegerValue", 7)}}}),
                                GffField::List("StringList", {GffStruct{0, {GffField::Text("StringValue", "Orrin")}}})}};
    // Holds just two of the fields that the saved attack record has.
    const GffStruct struck{0, {GffField::UInt8("AttackResult", 1), GffField::UInt32("ReactObject", kCreatureId)}};
    // Kind 8 lands a spell's impact, 5 applies an effect, 15 tells of a
    // melee attack and 22 carries a feedback message.
    return DataTools::BuildGff(
        "IFO ", GffStruct{0xFFFFFFFF, {GffField::List("EventQueue", {event(8, 50, impact), event(5, 100, GffStruct{}),
                                                                     event(15, 120, struck), event(22, 150, message)})}});
}

std::vector<std::string> CombatStateSeeds()
{
    // The second seed ends after the saved area, which gives the target a fight without any queue
    // behind it.
    return {Part(SavedFight()) + Part(EventQueue()), Part(SavedFight())};
}

} // namespace

ZEL_FUZZ_SEEDS("combat_state", CombatStateSeeds);
