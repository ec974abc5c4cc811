// A player's character file: kept in the server vault under a name made
// from the character's, read back, handed to the client, and the creature
// carried to the next module in "pifo".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/GffBuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// Saves the creature a player controls to a vault folder, to a download message or to a saved
// player list, and checks what comes back when it is read. Control supplies the named creature,
// Disguise lays an effect over it, and the two checking helpers look at both sides afterwards: the
// live creature must keep its disguise, while the copy that is read must show the appearance
// beneath it.
class PlayerCharacterTest : public PlayerWithRulesFixture {
protected:
    void PrepareFolders() override
    {
        // The alias ties the vault's name to a folder of this test, so files can be checked and
        // planted by path. The temp folder is where the download test later looks for a leftover
        // file.
        m_system.GetPathAliases().AddAlias("SERVERVAULT", Aliased("\\servervault"));
        std::filesystem::create_directories(m_folder / "servervault");
        std::filesystem::create_directories(m_folder / "hd0" / "temp");
    }

    // A creature of the name that the player controls; the table owns it.
    CQVSCreature& Control(const char* first, const char* last)
    {
        auto* creature = new CQVSCreature();
        creature->GetStatistics().FirstName.SetString(0, CExoText(first), 0);
        creature->GetStatistics().LastName.SetString(0, CExoText(last), 0);
        Player().SetControlledCreature(creature->GetId());
        return *creature;
    }

    // Saves as a new character of the player's own folder; the file name.
    std::string SaveNew()
    {
        // Both fields are set again on each call, because a save changes the kind to the player's
        // own vault and fills in the file name. An empty name is what asks for a new one.
        Player().characterKind = CQVSPlayer::kCharacterVault;
        Player().characterFileName = CResName();
        EXPECT_TRUE(Player().SaveCharacter());
        EXPECT_EQ(Player().characterKind, CQVSPlayer::kCharacterOwnVault);
        return Player().characterFileName.GetText().GetChars();
    }

    // The content does not matter, just that the name is taken. The unnamed stream closes at the
    // end of the statement, so the file is complete on return.
    void Touch(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

    static constexpr std::uint16_t kTypeDisguise = 62;
    static constexpr std::uint16_t kOwnAppearance = 4;
    static constexpr std::int32_t kDisguiseAppearance = 12;

    // The creature of its own appearance, under a live disguise effect.
    static void Disguise(CQVSCreature& creature)
    {
        // The true appearance, 4, goes in before the effect is applied, since the effect replaces
        // it with 12 and the file must later hold the 4.
        creature.GetStatistics().Appearance_Type = kOwnAppearance;
        auto* disguise = new CGameEffectData(1);
        disguise->type = kTypeDisguise;
        disguise->SetDurationType(2);
        disguise->SetInt(0, kDisguiseAppearance);
        creature.ApplyGameEffect(disguise, 0, 0);
        // A failed assertion in a helper ends the helper only and the calling test goes on, but
        // the failure is recorded.
        ASSERT_EQ(creature.isDisguised, 1);
        ASSERT_EQ(creature.GetStatistics().Appearance_Type, kDisguiseAppearance);
    }

    // Written out, the creature kept its disguise.
    static void ExpectStillDisguised(const CQVSCreature& creature)
    {
        EXPECT_EQ(creature.isDisguised, 1) << "the live creature stays disguised";
        EXPECT_EQ(creature.GetStatistics().Appearance_Type, kDisguiseAppearance);
        ASSERT_EQ(creature.GetEffectCount(), 1);
        // The effect must not stay marked as one to skip after the write, or the live creature's
        // disguise would be affected by having been saved.
        EXPECT_EQ(creature.GetEffect(0)->skipOnLoad, 0);
    }

    // The vault's character of the name read back: as it is under its
    // disguise, and without the disguise.
    CQVSCreature* ReadUndisguised(const char* name)
    {
        EXPECT_EQ(Player().LoadVaultCharacter(CExoText(name)), 0);
        CQVSCreature* const read = m_server->FindCreature(Player().GetControlledObject());
        if (read == nullptr) {
            // The ASSERT macros return without a value and so cannot be used in a function that
            // returns a pointer; the failure is recorded by hand and the caller checks for null.
            ADD_FAILURE() << "no character read";
            return nullptr;
        }
        EXPECT_EQ(read->isDisguised, 0);
        EXPECT_EQ(read->GetStatistics().Appearance_Type, kOwnAppearance) << "the file holds the true appearance";
        for (std::int32_t index = 0; index < read->GetEffectCount(); ++index) {
            EXPECT_NE(read->GetEffect(index)->type, kTypeDisguise) << "the disguise does not come back with the file";
        }
        return read;
    }
};

TEST_F(PlayerCharacterTest, ANewCharacterFileIsNamedAfterTheCharacterAndNeverRepeatsOne)
{
    Control("Ann", "Lee");
    EXPECT_EQ(SaveNew(), "annlee");
    // First and last name are joined in lower case. The first save has taken that name, so the
    // second one gets a number after it.
    EXPECT_EQ(SaveNew(), "annlee1");
    EXPECT_TRUE(std::filesystem::is_regular_file(m_folder / "servervault" / "tester" / "annlee1.bic"));

    Control("!!", "..");
    EXPECT_EQ(SaveNew(), "0") << "nothing of the name is left";

    // A base of 16 characters gives up a character for each digit.
    const std::filesystem::path folder = m_folder / "servervault" / "tester";
    // The names joined have 8 + 12 = 20 letters, cut to the 16 ending in p. That name is taken,
    // and so are its first 15 letters with 1 to 9, so 14 letters and the two digits of 10 make up
    // 16 again.
    Touch(folder / "abcdefghijklmnop.bic");
    for (int suffix = 1; suffix <= 9; ++suffix) {
        Touch(folder / ("abcdefghijklmno" + std::to_string(suffix) + ".bic"));
    }
    Control("Abcdefgh", "ijklmnopqrst");
    EXPECT_EQ(SaveNew(), "abcdefghijklmn10");
}

TEST_F(PlayerCharacterTest, TheVaultKeepsTheUndisguisedCharacterUnderItsNameAndReadsItBack)
{
    CQVSCreature& hero = Control("Wren", "Ashby");
    Disguise(hero);
    Player().characterKind = CQVSPlayer::kCharacterVault;
    // With a name already given, the file goes straight into the vault under that name, not into
    // the player's own folder as for a new character.
    Player().characterFileName = CResName("hero");
    ASSERT_TRUE(Player().SaveCharacter());
    ExpectStillDisguised(hero);
    ASSERT_TRUE(std::filesystem::is_regular_file(m_folder / "servervault" / "hero.bic"));

    CQVSCreature* const read = ReadUndisguised("hero");
    ASSERT_NE(read, nullptr);
    // Reading makes a new creature; it does not hand back the live one.
    EXPECT_NE(read, &hero);
    CExoText first;
    read->GetStatistics().FirstName.GetString(0, first, 0);
    EXPECT_EQ(first, "Wren");
    EXPECT_EQ(Player().characterKind, CQVSPlayer::kCharacterVault);

    // A missing, empty or fieldless character file is an error and leaves
    // the player without a creature.
    Write("servervault/blank.bic", "");
    Write("servervault/bare.bic", DataTools::BuildGff("BIC ", DataTools::GffStruct{}));
    for (const char* name : {"nobody", "blank", "bare"}) {
        // The player gets a creature again on each round, so the invalid ids below are the result
        // of the failed load and not left from the round before.
        Control("Wren", "Ashby");
        EXPECT_NE(Player().LoadVaultCharacter(CExoText(name)), 0) << name;
        EXPECT_EQ(Player().GetControlledObject(), kInvalidObjectId) << name;
        EXPECT_EQ(Player().playerCreature, kInvalidObjectId) << name;
    }
}

TEST_F(PlayerCharacterTest, OnlyLettersAndDigitsOfTheCommunityNameReachTheVault)
{
    // Dots, slashes and the colon are dropped, so the name cannot point to another folder or
    // alias. The folder name keeps its capitals, while the directory on disk is in lower case.
    m_server->GetNetLayer()->GetPlayerStatus()->playerName = CExoText("..\\Up:Out/..");
    EXPECT_EQ(Player().GetVaultFolder(), "SERVERVAULT:UpOut");
    Control("Ann", "Lee");
    EXPECT_EQ(SaveNew(), "annlee");
    EXPECT_TRUE(std::filesystem::is_regular_file(m_folder / "servervault" / "upout" / "annlee.bic"));

    // Nothing remains of this name. The folder comes back empty and the save is refused, instead
    // of landing in the vault's top folder.
    m_server->GetNetLayer()->GetPlayerStatus()->playerName = CExoText(":..");
    EXPECT_TRUE(Player().GetVaultFolder().IsEmpty());
    Player().characterKind = CQVSPlayer::kCharacterOwnVault;
    Player().characterFileName = CResName();
    EXPECT_FALSE(Player().SaveCharacter()) << "no folder of the player's own";
}

TEST_F(PlayerCharacterTest, TheDownloadCarriesTheNamesAndTheCharacterFile)
{
    EXPECT_FALSE(Player().SendCharacterFile(true)) << "no creature";
    CQVSCreature& hero = Control("Wren", "Ashby");
    Disguise(hero);
    // Empties the client's record of this message family, so that the count below covers this send
    // alone.
    m_client.Take(CQVSMessage::kMajorCharacterDownload);
    ASSERT_TRUE(Player().SendCharacterFile(true));
    ExpectStillDisguised(hero);
    const auto sent = m_client.Take(CQVSMessage::kMajorCharacterDownload);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].minor, CQVSMessage::kCharacterDownloadFile);
    BodyReader body(sent[0]);
    EXPECT_EQ(body->ReadLocText(), "Wren");
    EXPECT_EQ(body->ReadLocText(), "Ashby");
    // The length goes ahead of the file's bytes. It must exceed 8 because the header check below
    // reads that many.
    const std::uint32_t size = body->ReadUInt32(32);
    ASSERT_GT(size, 8u);
    const std::uint8_t* const bytes = body->ReadBytes(size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, bytes + 8), "BIC V3.2");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "hd0" / "temp" / "temp_charfile.bic"));
    // The file sent is the character as it is under its disguise.
    Write("servervault/sent.bic", std::string(bytes, bytes + size));
    ReadUndisguised("sent");

    // The same character exported for the device's own vault goes as the
    // module family's character, with the same names and file.
    m_client.Take(CQVSMessage::kMajorModule);
    ASSERT_TRUE(Player().SendCharacterFile(false));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorCharacterDownload).empty());
    const auto exported = m_client.Take(CQVSMessage::kMajorModule);
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].minor, 10);
    BodyReader exportedBody(exported[0]);
    EXPECT_EQ(exportedBody->ReadLocText(), "Wren");
    EXPECT_EQ(exportedBody->ReadLocText(), "Ashby");
    const std::uint32_t exportedSize = exportedBody->ReadUInt32(32);
    const std::uint8_t* const exportedBytes = exportedBody->ReadBytes(exportedSize);
    ASSERT_NE(exportedBytes, nullptr);
    EXPECT_EQ(std::string(exportedBytes, exportedBytes + 8), "BIC V3.2");
    EXPECT_FALSE(exportedBody->HasUnreadData());

    // A file too large for the transport is refused, and nothing is sent.
    const std::vector<std::uint8_t> huge(CQVSMessage::kMaxCharacterFileBytes + 1, 0);
    EXPECT_FALSE(m_server->GetMessageObject()->SendCharacterDownload(
        Player().GetPlayerId(), hero.GetStatistics().FirstName, hero.GetStatistics().LastName, huge));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorCharacterDownload).empty());
}

TEST_F(PlayerCharacterTest, ACarriedCreatureNeverTakesALiveIdOrItsSavedPlace)
{
    CQVSCreature& live = Control("Wren", "Ashby");
    {
        CResGFF pifo;
        CResGFFStruct root;
        CResGFFList list;
        CResGFFStruct entry;
        ASSERT_TRUE(pifo.CreateEmpty(root, CExoText("IFO ")));
        ASSERT_TRUE(pifo.WriteList(list, root, "Mod_PlayerList"));
        ASSERT_TRUE(pifo.AppendListItem(entry, list, 0xBEAD));
        ASSERT_TRUE(live.SaveToGff(pifo, entry));
        // The live creature's own id is stored while that creature still exists, which forces the
        // clash: the carried copy must get a new id and the old one must still find the original.
        ASSERT_TRUE(pifo.WriteUInt32(entry, live.GetId(), "ObjectId"));
        ASSERT_TRUE(pifo.SaveToFile(CExoText("TEMP:pifo"), 2014));
    }
    Player().playerListIndex = 0;
    ASSERT_EQ(Player().LoadCharacterFromPlayerList(-1, 1, 0), 1);
    EXPECT_EQ(Player().restoredPlacement, 0u) << "a carried creature is set down anew";
    EXPECT_NE(Player().GetControlledObject(), live.GetId());
    EXPECT_EQ(m_server->FindCreature(live.GetId()), &live);

    // The list has one entry, at index 0, so 1 is the first index past its end.
    Player().playerListIndex = 1;
    EXPECT_EQ(Player().LoadCharacterFromPlayerList(-1, 0, 0), 0) << "no such entry";
}

} // namespace
