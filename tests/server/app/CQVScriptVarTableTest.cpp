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
    // This sets the int X a second time, so the table holds four entries: int X, float X, string Y
    // and object Z. An entry is found by type and name together, which is why the two X variables
    // do not overwrite each other.
    table.SetInt(CExoText("X"), 5);
    EXPECT_EQ(table.GetEntries().size(), 4u) << "set again, not added";
    // Float X sits at index 1, between int X and string Y. Taking it out must shift Y from index 2
    // to 1 instead of filling the gap with the last entry, Z.
    table.DeleteFloat(CExoText("X"));
    EXPECT_EQ(table.GetInt(CExoText("X")), 5) << "the int of the same name stays";
    EXPECT_FLOAT_EQ(table.GetFloat(CExoText("X")), 0.0f);
    ASSERT_EQ(table.GetEntries().size(), 3u);
    EXPECT_EQ(table.GetEntries()[1].name, "Y") << "later entries move down in order";
    // Deleting a name that was never set does nothing, and reading one gives the default of its
    // type: kInvalidObjectId for an object, empty text for a string.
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
    // The list is written even with no variables to put in it, so the ReadList below must succeed
    // and find zero elements.
    empty.SaveToGff(file, root);
    CResGFFList list;
    ASSERT_TRUE(file.ReadList(list, root, "VarTable"));
    EXPECT_EQ(file.GetListSize(list), 0u);

    CQVScriptVarTable table;
    // Set before the load, to show that an empty list neither clears the table nor adds to it.
    table.SetInt(CExoText("kept"), 3);
    table.LoadFromGff(file, root);
    EXPECT_EQ(table.GetInt(CExoText("kept")), 3);
    EXPECT_EQ(table.GetEntries().size(), 1u);
}

TEST(ScriptVarTableTest, EveryTypeSurvivesTheSavedListAndUnknownTypesAreSkipped)
{
    CQVScriptVarTable table;
    table.SetInt(CExoText("tolls"), -3);
    table.SetFloat(CExoText("tolls"), 1.25f);
    table.SetString(CExoText("keeper"), CExoText("Osric Vane"));
    table.SetObject(CExoText("boat"), 0x1234);
    // The table has no "mark" yet, so the true makes FindOrAdd create the entry, and the location
    // is filled in through the returned pointer. No entry is added or deleted after this, and mark
    // is read again in the last comparison.
    CQVScriptVarEntry* mark = table.FindOrAdd(CExoText("mark"), CQVScriptVarEntry::kLocation, true);
    ASSERT_NE(mark, nullptr);
    mark->locationValue.position = Vector{1.0f, 2.0f, 3.0f};
    mark->locationValue.orientation = Vector{0.0f, 1.0f, 0.0f};

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, CExoText("UTP ")));
    ASSERT_TRUE(table.SaveToGff(file, root));
    CResGFFList list;
    ASSERT_TRUE(file.ReadList(list, root, "VarTable"));
    // This element is complete, with a name, a type and a value, so its type 9 is the one reason
    // for the loader to pass over it.
    CResGFFStruct odd;
    ASSERT_TRUE(file.AppendListItem(odd, list, 0));
    ASSERT_TRUE(file.WriteText(odd, CExoText("odd"), "Name"));
    ASSERT_TRUE(file.WriteUInt32(odd, 9, "Type"));
    ASSERT_TRUE(file.WriteInt32(odd, 7, "Value"));

    CQVScriptVarTable loaded;
    // Two variables are there before the load: "tolls" meets a saved int of its own name and must
    // change from 40 to -3, while "kept" has no saved counterpart and must stay.
    loaded.SetInt(CExoText("tolls"), 40);
    loaded.SetInt(CExoText("kept"), 1);
    loaded.LoadFromGff(file, root);
    EXPECT_EQ(loaded.GetInt(CExoText("tolls")), -3) << "a saved variable replaces one of its type and name";
    EXPECT_EQ(loaded.GetInt(CExoText("kept")), 1) << "the table is not cleared first";
    EXPECT_FLOAT_EQ(loaded.GetFloat(CExoText("tolls")), 1.25f);
    EXPECT_EQ(loaded.GetString(CExoText("keeper")), "Osric Vane");
    EXPECT_EQ(loaded.GetObject(CExoText("boat")), 0x1234u);
    // False is passed here because the entry has to come from the load; a lookup that created it
    // would hide a lost location.
    const CQVScriptVarEntry* const place = loaded.FindOrAdd(CExoText("mark"), CQVScriptVarEntry::kLocation, false);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->locationValue.Equals(mark->locationValue));
    // Six are the ints "tolls" and "kept", the float "tolls", "keeper", "boat" and "mark"; "odd"
    // would be a seventh.
    EXPECT_EQ(loaded.GetEntries().size(), 6u) << "the element of an unknown type is skipped";
}

// The quest journal belongs to the party state of the running core, so these tests need a started
// server, unlike the plain table tests above.
class ScriptVarJournalTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        StartServer();
    }

    // Takes the bare quest tag, without the variable name's prefix. A quest the journal has no
    // state for reads 0.
    std::int32_t QuestState(const char* tag)
    {
        return Core().GetPartyState().GetQuestJournal().GetQuestState(CExoText(tag));
    }
};

TEST_F(ScriptVarJournalTest, JournalVariablesReachTheJournalFromACreaturesTableOnly)
{
    // "ZB_JOURNAL", one more character, 'E', four more, then the tag.
    const CExoText name("ZB_JOURNAL_E____quay_ferry");
    // In the name above, 'E' is at index 11 and the tag starts at index 16.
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

    // The first two names end before index 11, where the kind letter belongs, and the third has an
    // X there. The value 9 differs from the ferry's 5, so a wrongly accepted name would show.
    creature.localVariables.SetInt(CExoText("ZB_JOURNAL"), 9);
    creature.localVariables.SetInt(CExoText("ZB_JOURNAL_"), 9);
    creature.localVariables.SetInt(CExoText("ZB_JOURNAL_X____quay_ferry"), 9);
    EXPECT_EQ(QuestState("quay_ferry"), 5) << "too short, or no kind of journal value";

    // 'D' and 'T' stamp the quest's day and time; their tags start one
    // character earlier.
    creature.localVariables.SetInt(CExoText("ZB_JOURNAL_D___quay_ferry"), 412);
    creature.localVariables.SetInt(CExoText("ZB_JOURNAL_T___quay_ferry"), 9000);
    CQVSQuestJournal& journal = Core().GetPartyState().GetQuestJournal();
    // One entry means that the day and time went to the ferry's existing quest, and that the crate
    // and the malformed names added none.
    ASSERT_EQ(journal.GetEntryCount(), 1);
    EXPECT_EQ(journal.GetEntry(0).date, 412u);
    EXPECT_EQ(journal.GetEntry(0).time, 9000u);

    // A saved creature's journal variables rebuild the journal as they load.
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, CExoText("UTC ")));
    // This table belongs to no creature, so setting the variable here does not reach the journal.
    // The state 3 can come only from the load into the creature's table.
    CQVScriptVarTable saved;
    saved.SetInt(CExoText("ZB_JOURNAL_E____quay_tide"), 3);
    saved.SaveToGff(file, root);
    creature.localVariables.LoadFromGff(file, root);
    EXPECT_EQ(QuestState("quay_tide"), 3);
}

} // namespace
