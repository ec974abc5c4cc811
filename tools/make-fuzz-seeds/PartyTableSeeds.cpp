// Seeds of the party table's fuzz target: a table with members, companions,
// the galaxy map, cards, the GUI's messages, cost multipliers and a journal
// of two quests, and an older table that kept whole minutes.
#include "FuzzSeeds.h"
#include "datatools/GffBuilder.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

std::vector<std::string> PartyTableSeeds()
{
    const GffStruct member{0, {GffField::Int32("PT_MEMBER_ID", 1), GffField::UInt8("PT_IS_LEADER", 1)}};
    const GffStruct companion{0, {GffField::UInt8("PT_NPC_AVAIL", 1), GffField::UInt8("PT_NPC_SELECT", 1)}};
    const GffStruct quest{0, {GffField::Text("JNL_PlotID", "fz_quest"), GffField::Int32("JNL_State", 10),
                              GffField::UInt32("JNL_Date", 3), GffField::UInt32("JNL_Time", 400)}};
    const GffStruct unknown{0, {GffField::Text("JNL_PlotID", "fz_gone"), GffField::Int32("JNL_State", 5)}};
    GffStruct root{0xFFFFFFFF,
                   {GffField::UInt32("PT_GOLD", 250), GffField::Int32("PT_XP_POOL", 1200),
                    GffField::UInt32("PT_PLAYEDSECONDS", 3600), GffField::Int32("PT_CONTROLLED_NPC", 1),
                    GffField::UInt8("PT_SOLOMODE", 0), GffField::UInt8("PT_NUM_MEMBERS", 1),
                    GffField::List("PT_MEMBERS", {member}), GffField::List("PT_AVAIL_NPCS", {companion, companion}),
                    GffField::Int32("PT_AISTATE", 1), GffField::Int32("PT_FOLLOWSTATE", 1),
                    GffField::Struct("GlxyMap", GffStruct{0, {GffField::Int32("GlxyMapNumPnts", 4),
                                                              GffField::UInt32("GlxyMapPlntMsk", 0x30003),
                                                              GffField::Int32("GlxyMapSelPnt", 1)}}),
                    GffField::List("PT_COST_MULT_LIST", {GffStruct{0, {GffField::Float("PT_COST_MULT_VALUE", 1.5f)}}}),
                    GffField::List("PT_FB_MSG_LIST", {GffStruct{0, {GffField::Text("PT_FB_MSG_MSG", "Saved."),
                                                                    GffField::UInt32("PT_FB_MSG_TYPE", 2),
                                                                    GffField::UInt8("PT_FB_MSG_COLOR", 1)}}}),
                    GffField::List("PT_DLG_MSG_LIST", {GffStruct{0, {GffField::Text("PT_DLG_MSG_SPKR", "Ferryman"),
                                                                     GffField::Text("PT_DLG_MSG_MSG", "Aboard!")}}}),
                    GffField::UInt8("PT_LAST_GUI_PNL", 2),
                    GffField::Int32("JNL_SortOrder", 1), GffField::List("JNL_Entries", {quest, unknown})}};
    const GffStruct older{0xFFFFFFFF, {GffField::UInt32("PT_PLAYEDMINUTES", 90), GffField::Int32("PT_CONTROLLED_NPC", -1)}};
    return {DataTools::BuildGff("PT  ", root), DataTools::BuildGff("PT  ", older)};
}

} // namespace

ZEL_FUZZ_SEEDS("party_table", PartyTableSeeds);
