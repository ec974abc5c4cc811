// The object variables: one variable per type and name, deletes that keep
// the order, the saved "VarTable" list, and the journal variables that only
// a creature's table passes on to the party's quest journal.
#include <gtest/gtest.h>

#include "ServerCoreFixture.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVScriptVarTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPlaceable.h"

namespace {

TEST(ScriptVarTableTest, ATypeAndANameMakeAVariable)
{
    CQVScriptVarTable table;
    table.SetInt(CExoText("X"), 4);
    table.SetFloat(CExoText("X"), 2.5f);
    table.SetString(CExoText("Y"), CExoText("rope"));
    table.SetObject(CExoText("Z"), 0x42);
    table.SetInt(CExoText("X"), 5);
    EXPECT_EQ(table.GetEntries().size(), 4u) << "set again, not added";
    table.DeleteFloat(CExoText("X"));
    EXPECT_EQ(table.GetInt(CExoText("X")), 5) << "the int of the same name stays";
    EXPECT_FLOAT_EQ(table.GetFloat(CExoText("X")), 0.0f);
    ASSERT_EQ(table.GetEntries().size(), 3u);
    EXPECT_EQ(table.GetEntries()[1].name, "Y") << "later entries move down in order";
    table.DeleteObject(CExoText("absent"));
    EXPECT_EQ(table.GetObject(CExoText("absent")), kInvalidObjectId);
    EXPECT_EQ(table.GetString(CExoText("absent")), "");
}

TEST(ScriptVarTableTest, AnEmptyTableSavesAnEmptyListAndLoadingItChangesNothing)
{
    CQVScriptVarTable empty;
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, CExoText("UTC ")));
    empty.SaveToGff(file, root);
    CResGFFList list;
    ASSERT_TRUE(file.ReadList(list, root, "VarTable"));
    EXPECT_EQ(file.GetListSize(list), 0u);

    CQVScriptVarTable table;
    table.SetInt(CExoText("kept"), 3);
    table.LoadFromGff(file, root);
    EXPECT_EQ(table.GetInt(CExoText("kept")), 3);
    EXPECT_EQ(table.GetEntries().size(), 1u);
}

class ScriptVarJournalTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        StartServer();
    }

    std::int32_t QuestState(const char* tag)
    {
        return Core().GetPartyState().GetQuestJournal().GetQuestState(CExoText(tag));
    }
};

TEST_F(ScriptVarJournalTest, JournalVariablesReachTheJournalFromACreaturesTableOnly)
{
    // "ZB_JOURNAL", one more character, 'E', four more, then the tag.
    const CExoText name("ZB_JOURNAL_E____quay_ferry");
    CQVSCreature creature;
    creature.localVariables.SetInt(name, 5);
    EXPECT_EQ(QuestState("quay_ferry"), 5);
    EXPECT_EQ(creature.localVariables.GetInt(name), 5);

    CQVSPlaceable placeable;
    placeable.localVariables.SetInt(CExoText("ZB_JOURNAL_E____quay_crate"), 2);
    CQVScriptVarTable moduleTable;
    moduleTable.SetInt(CExoText("ZB_JOURNAL_E____quay_crate"), 2);
    EXPECT_EQ(QuestState("quay_crate"), 0) << "only stored on a placeable or the module";
    EXPECT_EQ(placeable.localVariables.GetInt(CExoText("ZB_JOURNAL_E____quay_crate")), 2);

    creature.localVariables.SetInt(CExoText("ZB_JOURNAL"), 9);
    creature.localVariables.SetInt(CExoText("ZB_JOURNAL_"), 9);
    creature.localVariables.SetInt(CExoText("ZB_JOURNAL_X____quay_ferry"), 9);
    EXPECT_EQ(QuestState("quay_ferry"), 5) << "too short, or no kind of journal value";

    // A saved creature's journal variables rebuild the journal as they load.
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, CExoText("UTC ")));
    CQVScriptVarTable saved;
    saved.SetInt(CExoText("ZB_JOURNAL_E____quay_tide"), 3);
    saved.SaveToGff(file, root);
    creature.localVariables.LoadFromGff(file, root);
    EXPECT_EQ(QuestState("quay_tide"), 3);
}

} // namespace
