// What a player's client hears as the player enters the game: the login
// accepted and the module to build, the creature it enters with told to the
// players who asked, a saved module's entry for the player, and the server's
// state as the module starts running.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/Archives.h"
#include "datatools/GffBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"

namespace {

using namespace DataTools;

// The wharf's row in the loading screen table. It differs from 0, so a message that carries it
// shows that the area's own setting was used.
constexpr std::uint16_t kWharfLoadScreen = 41;

// Loads a small module from files it writes itself and lets one player enter. The tests call the
// server and then take what the client received, one major at a time.
class PlayerEntryTest : public PlayerWithRulesFixture {
protected:
    // The folders a module load reads.
    void PrepareFolders() override
    {
        // The module, the vault and their folders must be in place before a load or a character
        // list looks for them.
        CExoPathAliases& aliases = m_system.GetPathAliases();
        aliases.AddAlias("MODULES", Aliased("\\modules"));
        aliases.AddAlias("ZBMFILES", Aliased("\\zbmfiles"));
        aliases.AddAlias("SERVERVAULT", Aliased("\\servervault"));
        std::filesystem::create_directories(m_folder / "modules");
        std::filesystem::create_directories(m_folder / "currentgame");
        std::filesystem::create_directories(m_folder / "servervault");
    }

    // Loading screens enough for the wharf's own.
    void AdjustRuleTables(RuleTableSet& tables) override
    {
        // The bound is inclusive: 42 rows are added, so row 41 exists whatever the table held
        // before.
        for (std::uint16_t row = 0; row <= kWharfLoadScreen; ++row) {
            tables.tables.at("loadscreens").table.rows.push_back({"tst_screen" + std::to_string(row), {}});
        }
    }

    // A module named "Lantern Wharf" with 7 minutes an hour and a start
    // movie, of one area with a loading screen; with players a saved module
    // in the game in progress that lists them. Loaded over its ticks, not
    // yet running; what the load sent the client is dropped.
    void LoadModule(const char* name, const std::vector<GffStruct>& players = {})
    {
        RunModuleLoad(name, players);
        // What is still on its way must be brought in before the list is cleared, or it would turn
        // up later among the messages a test checks.
        m_client.net.DrainIncoming(true);
        m_client.received.clear();
    }

    // Does the load without dropping the messages, for tests that look at what the load itself
    // sends. An empty player list makes a module file, any other a saved game.
    void RunModuleLoad(const char* name, const std::vector<GffStruct>& players)
    {
        ModuleDescription description;
        description.name = name;
        ModuleArea wharf{"tst_wharf", "Wharf", {}, {}, {}, {}};
        // The area carries the screen's row number, which SentAtModuleEntry() later expects in the
        // area message.
        wharf.settings.loadScreenId = kWharfLoadScreen;
        description.areas.push_back(wharf);
        std::vector<ArchiveEntry> files = BuildModuleFiles(description);
        // This struct replaces the built module information as a whole, so it has to list the area
        // again, under the same name as the description does.
        GffStruct info;
        info.fields.push_back(GffField::Text("Mod_Tag", name));
        info.fields.push_back(GffField::LocText("Mod_Name", 0xFFFFFFFF, {{0, "Lantern Wharf"}}));
        info.fields.push_back(GffField::UInt8("Mod_MinPerHour", 7));
        info.fields.push_back(GffField::ResName("Mod_StartMovie", "tst_dawn"));
        info.fields.push_back(
            GffField::List("Mod_Area_list", {GffStruct{6, {GffField::ResName("Area_Name", "tst_wharf")}}}));
        // Without players the field is left out altogether, rather than written as an empty list.
        if (!players.empty()) {
            info.fields.push_back(GffField::List("Mod_PlayerList", players));
        }
        // Relies on BuildModuleFiles() putting the module information first; any other order would
        // overwrite a different file.
        files.front().data = BuildGff("IFO ", info);
        ErfArchive archive;
        archive.kind = players.empty() ? ErfKind::Mod : ErfKind::Sav;
        archive.entries = files;
        // The kind of archive, its folder and its ending all hang on the same condition and have
        // to change together.
        Write(players.empty() ? std::string("modules/") + name + ".mod"
                              : std::string("gameinprogress/") + name + ".sav",
              BuildErf(archive));
        ASSERT_TRUE(Core().LoadModule(CExoText(name), nullptr));
        // LoadModule() only accepts the load. The work is done over the ticks, and the result can
        // be read after them.
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        ASSERT_EQ(m_request.result, 0);
    }

    // An uploaded character file of the first name.
    static std::string CharacterFile(const char* firstName)
    {
        GffStruct character;
        character.fields.push_back(GffField::LocText("FirstName", 0xFFFFFFFF, {{0, firstName}}));
        return BuildGff("BIC ", character);
    }

    bool Upload(const std::string& file)
    {
        // The length is passed along with the bytes, so zero bytes inside the binary file do not
        // cut it short.
        return Core().ReceiveCharacter(1, Player(), CExoText(), reinterpret_cast<const std::uint8_t*>(file.data()),
                                       static_cast<std::uint32_t>(file.size()));
    }

};

TEST_F(PlayerEntryTest, AnEnteringPlayerIsAcceptedAndToldTheModuleOnce)
{
    LoadModule("tst_wharf");
    // The upload alone makes the player enter; no call to EnterPlayerIntoGame() is needed for the
    // messages below.
    ASSERT_TRUE(Upload(CharacterFile("Wren")));

    // Taking a major also removes its messages, so a later empty answer for the same major means
    // that nothing new was sent.
    const auto login = m_client.Take(CQVSMessage::kMajorLogin);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].minor, CQVSMessage::kLoginAccepted);
    EXPECT_TRUE(login[0].body.empty());
    const auto module = m_client.Take(CQVSMessage::kMajorModule);
    ASSERT_EQ(module.size(), 1u);
    ASSERT_EQ(module[0].minor, CQVSMessage::kModuleDescription);
    // The body holds no field names. The reads must follow the order and the bit widths of the
    // writing, since one wrong width shifts everything after it.
    BodyReader body(module[0]);
    EXPECT_EQ(body->ReadText(32), "tst_wharf") << "the module's path after its alias";
    EXPECT_EQ(body->ReadLocText(), "Lantern Wharf");
    // The 7 is the Mod_MinPerHour that RunModuleLoad() wrote.
    EXPECT_EQ(body->ReadUInt8(8), 7u);
    EXPECT_EQ(body->ReadResName(16), CResName()) << "no hak archive";
    EXPECT_EQ(body->ReadResName(16), CResName("tst_dawn"));
    // The two checks belong together: the first fails on a body that is too short, the second on
    // one that is too long.
    EXPECT_FALSE(body->IsReadPastEnd());
    EXPECT_FALSE(body->HasUnreadData());

    // Entering again, the player is already entering: nothing is told twice.
    ASSERT_EQ(Core().EnterPlayerIntoGame(Player(), 0), 1);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorLogin).empty());
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorModule).empty());
}

// An upload the server cannot keep, or cannot read, is a load that failed:
// the client is told so, and leaves its load screen; nobody enters.
TEST_F(PlayerEntryTest, AnUploadThatCannotBeKeptOrReadIsAnsweredAsAFailedLoad)
{
    LoadModule("tst_wharf");
    // The order matters: the first round puts a file where the folder belongs, and the second
    // takes it away again.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept, not readable" : "not kept");
        if (!kept) {
            // The temporary folder is a file: nothing can be written below it.
            std::filesystem::remove_all(m_folder / "hd0" / "temp");
            Write("hd0/temp", "not a folder");
        } else {
            std::filesystem::remove(m_folder / "hd0" / "temp");
        }
        // The first round sends a good character, so only the storing can fail. The second sends
        // bytes that can be stored but are no character file.
        EXPECT_FALSE(Upload(kept ? std::string("not a character file") : CharacterFile("Wren")));

        const auto refused = m_client.Take(CQVSMessage::kMajorSaveLoad);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].minor, CQVSMessage::kSaveLoadError);
        BodyReader body(refused[0]);
        EXPECT_EQ(body->ReadUInt8(8), 1u) << "a load";
        // Any code other than 0 will do; which error it is stays open here.
        EXPECT_NE(body->ReadUInt32(32), 0u);
        EXPECT_FALSE(body->HasUnreadData());
        EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorLogin).empty());
        // A refused upload must not leave a half-entered player with a creature behind.
        EXPECT_EQ(Player().playerCreature, kInvalidObjectId);
    }
}

TEST_F(PlayerEntryTest, TheCreatureAPlayerEntersWithIsToldOnlyToThePlayersWhoAsked)
{
    LoadModule("tst_wharf");
    ASSERT_TRUE(Upload(CharacterFile("Wren")));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorPlayModuleCharacterList).empty()) << "nobody asked";

    // The upload has already made the player enter with this flag unset, so entering again is what
    // shows the flag's effect.
    Player().wantsCharacterList = 1;
    ASSERT_EQ(Core().EnterPlayerIntoGame(Player(), 0), 1);
    const auto summaries = m_client.Take(CQVSMessage::kMajorPlayModuleCharacterList);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].minor, CQVSMessage::kCharacterSummary);
    // The expected values come from the creature the player now controls, so the test does not
    // depend on the defaults the rules give it.
    const CQVSCreature* const creature = m_server->FindCreature(Player().GetControlledObject());
    ASSERT_NE(creature, nullptr);
    BodyReader body(summaries[0]);
    EXPECT_TRUE(body->ReadBool());
    EXPECT_EQ(body->ReadUInt32(32), creature->GetId()) << "the server's own id";
    EXPECT_EQ(body->ReadLocText(), "Wren");
    // CharacterFile() writes a first name only, so the last name arrives as an empty text.
    EXPECT_EQ(body->ReadLocText(), "");
    EXPECT_EQ(body->ReadUInt16(16), creature->GetPortraitId());
    // The portrait's name is in the body only for the ids 0xFFFE and 0xFFFF. Reading it for any
    // other id would eat into the class count that follows.
    if (creature->GetPortraitId() > 0xFFFD) {
        EXPECT_EQ(body->ReadResName(16), creature->GetStatistics().Portrait);
    }
    // The loop goes by the count from the message. Here a class is two bytes, its id and its
    // level, while the character lists below send the id with 32 bits.
    const std::uint8_t classes = body->ReadUInt8(8);
    EXPECT_EQ(classes, creature->GetStatistics().ClassCount);
    for (std::uint8_t slot = 0; slot < classes; ++slot) {
        EXPECT_EQ(body->ReadUInt8(8), creature->GetStatistics().GetClassId(slot));
        EXPECT_EQ(body->ReadUInt8(8), creature->GetStatistics().GetClassLevel(slot, 0));
    }
    EXPECT_FALSE(body->IsReadPastEnd());
    EXPECT_FALSE(body->HasUnreadData());

    // A player without a creature: only its absence and the invalid id.
    Player().SetControlledCreature(kInvalidObjectId);
    ASSERT_EQ(Core().EnterPlayerIntoGame(Player(), 0), 1);
    const auto absent = m_client.Take(CQVSMessage::kMajorPlayModuleCharacterList);
    ASSERT_EQ(absent.size(), 1u);
    BodyReader none(absent[0]);
    // The flag tells the client which form follows: without a creature the body ends right after
    // the id.
    EXPECT_FALSE(none->ReadBool());
    EXPECT_EQ(none->ReadUInt32(32), kInvalidObjectId);
    EXPECT_FALSE(none->HasUnreadData());
}

TEST_F(PlayerEntryTest, ASavedModuleShowsThePlayerItsEntryInsteadOfEnteringIt)
{
    // The entry has the first name of the character uploaded below. Its classes, 4 at level 3 and
    // 1 at level 2, and its 2500 experience are the numbers read back from the message.
    const GffStruct entry{0xBEAD,
                          {GffField::LocText("FirstName", 0xFFFFFFFF, {{0, "Wren"}}),
                           GffField::Text("Mod_CommntyName", "Tester"), GffField::UInt32("Experience", 2500),
                           GffField::List("ClassList", {GffStruct{2, {GffField::Int32("Class", 4),
                                                                      GffField::Int16("ClassLevel", 3)}},
                                                        GffStruct{2, {GffField::Int32("Class", 1),
                                                                      GffField::Int16("ClassLevel", 2)}}})}};
    // A list that is not empty makes RunModuleLoad() write a saved game, which is what leads to
    // the other answer at the upload.
    LoadModule("tst_inn", {entry});
    ASSERT_TRUE(Upload(CharacterFile("Wren")));

    // The module lists one player, so the match is the entry at index 0.
    EXPECT_EQ(Player().savedListIndex, 0);
    EXPECT_EQ(Player().playerState, 0) << "the player enters once it has chosen";
    const auto login = m_client.Take(CQVSMessage::kMajorLogin);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].minor, CQVSMessage::kLoginPlayerListEntry);
    BodyReader body(login[0]);
    // The number of classes comes first, then an id of 32 bits and a level of 8 bits for each, and
    // the experience last.
    ASSERT_EQ(body->ReadUInt8(8), 2u);
    EXPECT_EQ(body->ReadInt32(32), 4);
    EXPECT_EQ(body->ReadUInt8(8), 3u);
    EXPECT_EQ(body->ReadInt32(32), 1);
    EXPECT_EQ(body->ReadUInt8(8), 2u);
    EXPECT_EQ(body->ReadUInt32(32), 2500u);
    EXPECT_FALSE(body->IsReadPastEnd());
    EXPECT_FALSE(body->HasUnreadData());
}

TEST_F(PlayerEntryTest, ALoadedModuleIsAnnouncedToThePlayersOnlyWhenItsLoadSucceeds)
{
    LoadModule("tst_wharf");
    // The same module once more, this time reading what the load sends.
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_wharf"), nullptr));
    for (int tick = 0; tick < 3; ++tick) {
        Core().RunTick();
    }
    ASSERT_EQ(m_request.result, 0);
    // Brought in but not cleared, unlike in LoadModule(), because the announcement sent during the
    // load is what is wanted.
    m_client.net.DrainIncoming(true);
    const auto loaded = m_client.Take(CQVSMessage::kMajorServerStatus);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].minor, CQVSMessage::kServerStatusLoaded);
    EXPECT_TRUE(loaded[0].body.empty());

    Write("modules/tst_broken.mod", "not a module");
    // Starting the load succeeds even for this file. That it is no module shows only in the result
    // after the ticks.
    ASSERT_TRUE(Core().LoadModule(CExoText("tst_broken"), nullptr));
    for (int tick = 0; tick < 3; ++tick) {
        Core().RunTick();
    }
    // Makes sure the load really ended in failure; otherwise the missing announcement below would
    // prove nothing.
    ASSERT_NE(m_request.result, 0);
    m_client.net.DrainIncoming(true);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorServerStatus).empty()) << "a failed load announces nothing";
}

TEST_F(PlayerEntryTest, RunningTheModuleTellsThePlayersTheServersStateOnce)
{
    LoadModule("tst_wharf");
    ASSERT_TRUE(Core().RunModule());
    const auto status = m_client.Take(CQVSMessage::kMajorServerStatus);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].minor, CQVSMessage::kServerStatusRunning);
    EXPECT_TRUE(status[0].body.empty());
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorModule).empty()) << "no module change to complete";

    // The module is already running, so the second call is turned down and must not repeat the
    // announcement.
    EXPECT_FALSE(Core().RunModule());
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorServerStatus).empty());
}

TEST_F(PlayerEntryTest, TheServersStateGoesAsItsMinorAndAnUnknownStateNotAtAll)
{
    // Built on the core's net layer and sent directly, so each state can be tried without bringing
    // the server into it.
    CQVSMessage message(Core().GetNetLayer());
    const std::vector<std::pair<std::int32_t, std::uint8_t>> states = {
        {0, CQVSMessage::kServerStatusIdle},
        {1, CQVSMessage::kServerStatusLoaded},
        {2, CQVSMessage::kServerStatusRunning},
    };
    for (const auto& [state, minor] : states) {
        ASSERT_TRUE(message.SendServerStatus(Player().GetPlayerId(), state)) << state;
        const auto sent = m_client.Take(CQVSMessage::kMajorServerStatus);
        ASSERT_EQ(sent.size(), 1u) << state;
        EXPECT_EQ(sent[0].minor, minor) << state;
        EXPECT_TRUE(sent[0].body.empty()) << state;
    }
    // The first number after the three known states. The sender reports failure and nothing
    // reaches the client.
    EXPECT_FALSE(message.SendServerStatus(Player().GetPlayerId(), 3));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorServerStatus).empty());
}

TEST_F(PlayerEntryTest, EnteringTheAreaSendsTheCustomTokensFromTenUp)
{
    LoadModule("tst_wharf");
    ASSERT_TRUE(Core().RunModule());
    // One token on each side of the limit: 5 must stay behind and 12 must go. They are stored
    // before the creature is created, since that step sends them.
    GetTlkTable()->StoreCustomToken(5, CExoText("engine"));
    GetTlkTable()->StoreCustomToken(12, CExoText("Saltmarsh"));
    ASSERT_TRUE(m_server->CreatePlayerCreature(&Player()));

    const auto tokens = m_client.Take(CQVSMessage::kMajorCustomToken);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].minor, CQVSMessage::kCustomTokenAll);
    BodyReader body(tokens[0]);
    // The number of tokens leads the body, then each token's number and text. A count of 1 shows
    // that token 5 is not even counted.
    ASSERT_EQ(body->ReadUInt32(32), 1u) << "the engine's own tokens stay on the server";
    EXPECT_EQ(body->ReadInt32(32), 12);
    EXPECT_EQ(body->ReadText(32), "Saltmarsh");
    EXPECT_FALSE(body->IsReadPastEnd());
    EXPECT_FALSE(body->HasUnreadData());
}

TEST_F(PlayerEntryTest, WithoutATokenFromTenUpNoTokensAreSent)
{
    LoadModule("tst_wharf");
    ASSERT_TRUE(Core().RunModule());
    // Emptied first, so that no token from 10 up already in the table can cause a message.
    GetTlkTable()->ClearCustomTokens();
    GetTlkTable()->StoreCustomToken(5, CExoText("engine"));
    ASSERT_TRUE(m_server->CreatePlayerCreature(&Player()));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorCustomToken).empty());
}

// Whether the one area message sent says the creature was set at the
// module's entry point; it shows the wharf's own loading screen.
bool SentAtModuleEntry(CapturingClient& client)
{
    const auto sent = client.Take(CQVSMessage::kMajorArea);
    EXPECT_EQ(sent.size(), 1u);
    // EXPECT_EQ does not leave the function, so this return keeps sent[0] from being read in an
    // empty list.
    if (sent.empty()) {
        return false;
    }
    BodyReader body(sent[0]);
    EXPECT_EQ(body->ReadUInt8(8), kWharfLoadScreen);
    // The four floats are not checked, but they must be read to get to the flag behind them.
    for (int field = 0; field < 4; ++field) {
        body->ReadFloat(32);
    }
    const bool atEntry = body->ReadBool() != 0;
    // Reading stops at the flag, so this only checks that the body reached that far; data may
    // follow.
    EXPECT_FALSE(body->IsReadPastEnd());
    return atEntry;
}

TEST_F(PlayerEntryTest, AReenteringCreatureKeepsWhereItStandsAndNeedsItsSavedAreaOtherwise)
{
    LoadModule("tst_wharf");
    ASSERT_TRUE(Core().RunModule());
    ASSERT_TRUE(m_server->CreatePlayerCreature(&Player()));
    CQVSCreature& creature = *m_server->FindCreature(Player().GetControlledObject());
    EXPECT_TRUE(SentAtModuleEntry(m_client)) << "a first entry starts at the module's entry point";

    // Out of every area, with a saved area the module no longer has.
    Player().restoredPlacement = 1;
    // No area has this id, and the creature stands in none, so there is nowhere left to put it and
    // the call must fail.
    creature.savedAreaId = 0x1234;
    EXPECT_FALSE(m_server->CreatePlayerCreature(&Player()));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorArea).empty());

    // Standing in the area, it is saved where it stands.
    CQVSArea* const area = Core().module->GetCurrentArea();
    ASSERT_NE(area, nullptr);
    creature.PlaceInArea(area, 0, 0, 9.0f, 5.0f, 0.0f);
    // Read back after the placing, so the comparison holds wherever the creature really came to
    // stand.
    const Vector standing = creature.GetPosition();
    // Set again so that this call is a re-entry too, whatever the refused one did with the flag.
    Player().restoredPlacement = 1;
    ASSERT_TRUE(m_server->CreatePlayerCreature(&Player()));
    // The 0x1234 from above must be gone: a creature that stands in an area has its saved place
    // written anew before it is used.
    EXPECT_EQ(creature.savedAreaId, area->GetId());
    EXPECT_EQ(creature.savedPosition.x, standing.x);
    EXPECT_EQ(creature.savedPosition.y, standing.y);
    EXPECT_FALSE(SentAtModuleEntry(m_client)) << "a re-entry starts where it was saved";
    EXPECT_EQ(Player().transitionLoadScreenId, 0) << "the transition spent the player's loading screen";
}

// One entry of a character list as the client reads it.
struct ListedCharacter {
    std::string first;
    std::string last;
    std::string name;
    // Wider than the 8 bits of the message. A std::uint8_t would be printed by operator<< as a
    // character, not as a number.
    std::uint32_t kind = 0;
    std::uint32_t portraitId = 0;
    std::string portraitName;
    std::vector<std::pair<std::int32_t, std::uint32_t>> classes;
    // Compares every member in turn, so comparing two lists checks all fields and the order of the
    // entries at once.
    bool operator==(const ListedCharacter&) const = default;
};

// GoogleTest uses this to print an entry when a comparison fails. The classes and the portrait are
// not in the text.
std::ostream& operator<<(std::ostream& out, const ListedCharacter& character)
{
    return out << character.first << " " << character.last << " (" << character.name << ", kind "
               << character.kind << ")";
}

// The entries of the one character list the client received.
std::vector<ListedCharacter> TakeCharacterList(CapturingClient& client)
{
    const auto sent = client.Take(CQVSMessage::kMajorCharList);
    EXPECT_EQ(sent.size(), 1u);
    std::vector<ListedCharacter> list;
    // The check above does not stop the function. With no message there is nothing to read, and
    // with several it would be unclear which one is meant.
    if (sent.size() != 1u) {
        return list;
    }
    EXPECT_EQ(sent[0].minor, CQVSMessage::kCharListAnswer);
    BodyReader body(sent[0]);
    const std::uint16_t count = body->ReadUInt16(16);
    // The second condition ends the loop when the body runs out, so a wrong count cannot add
    // thousands of empty entries.
    for (std::uint16_t index = 0; index < count && !body->IsReadPastEnd(); ++index) {
        ListedCharacter character;
        character.first = body->ReadLocText().GetChars();
        character.last = body->ReadLocText().GetChars();
        character.name = body->ReadResName(16).GetText().GetChars();
        character.kind = body->ReadUInt8(8);
        character.portraitId = body->ReadUInt16(16);
        character.portraitName = body->ReadResName(16).GetText().GetChars();
        const std::uint8_t classes = body->ReadUInt8(8);
        for (std::uint8_t slot = 0; slot < classes; ++slot) {
            // The id is read in a statement of its own. With both reads as arguments of one call,
            // C++ would not fix which comes first, and the level could be taken from the id's
            // bits.
            const std::int32_t classId = body->ReadInt32(32);
            character.classes.emplace_back(classId, body->ReadUInt8(8));
        }
        list.push_back(character);
    }
    EXPECT_FALSE(body->IsReadPastEnd());
    EXPECT_FALSE(body->HasUnreadData());
    return list;
}

// A vault character file of the names with the further fields.
std::string VaultCharacter(const char* first, const char* last, std::vector<GffField> more = {})
{
    GffStruct character;
    character.fields.push_back(GffField::LocText("FirstName", 0xFFFFFFFF, {{0, first}}));
    character.fields.push_back(GffField::LocText("LastName", 0xFFFFFFFF, {{0, last}}));
    character.fields.insert(character.fields.end(), more.begin(), more.end());
    return BuildGff("BIC ", character);
}

// An entry as a saved module's player list keeps it. Its name fields carry the prefix Mod_, unlike
// those of a vault file.
GffStruct SavedPlayer(const char* first, const char* last)
{
    return GffStruct{0xBEAD,
                     {GffField::LocText("Mod_FirstName", 0xFFFFFFFF, {{0, first}}),
                      GffField::LocText("Mod_LastName", 0xFFFFFFFF, {{0, last}})}};
}

class CharacterListTest : public PlayerEntryTest {
protected:
    // The client's request for the list, with the body given.
    void Request(std::uint8_t minor = CQVSMessage::kCharListRequest, std::vector<std::uint8_t> body = {})
    {
        // A client's record is three bytes, 'p', major and minor, followed by the body. It goes in
        // through HandleMessage(), so the whole way from the net to the answer is tested.
        std::vector<std::uint8_t> record{'p', CQVSMessage::kMajorCharList, minor};
        record.insert(record.end(), body.begin(), body.end());
        m_server->HandleMessage(Player().GetPlayerId(), record.data(), static_cast<std::uint32_t>(record.size()),
                                0);
    }
};

TEST_F(CharacterListTest, TheListHoldsTheOwnFolderTheVaultAndTheSavedPlayersEachCharacterOnce)
{
    // The player's name leads to the vault folder: Tester finds the folder tester.
    m_server->GetNetLayer()->GetPlayerStatus()->playerName = CExoText("Tester");
    Write("servervault/tester/wren.bic",
          VaultCharacter("Wren", "Ashby",
                         {GffField::UInt16("PortraitId", 3), GffField::ResName("Portrait", "po_wren"),
                          GffField::List("ClassList", {GffStruct{2, {GffField::Int32("Class", 4),
                                                                     GffField::Int16("ClassLevel", 3)}},
                                                       GffStruct{2, {GffField::Int32("Class", 1),
                                                                     GffField::Int16("ClassLevel", 2)}}})}));
    // Ends in .bic but cannot be read. It must be left out without spoiling the rest of the list.
    Write("servervault/tester/notes.bic", "not a character file");
    Write("servervault/tamsin.bic", VaultCharacter("Tamsin", "Reed"));
    // The same first and last name as the file in the player's own folder, so this one is dropped
    // although its file name differs.
    Write("servervault/wrenagain.bic", VaultCharacter("Wren", "Ashby"));
    // Tamsin Reed is in the vault as well and keeps the vault's entry. That leaves Ivo Marsh as
    // the one character added from the saved players.
    LoadModule("tst_inn", {SavedPlayer("Ivo", "Marsh"), SavedPlayer("Tamsin", "Reed")});

    Request();
    // The kind tells where an entry comes from: 17 the player's own folder, 2 the vault itself, 14
    // the saved players. A saved player has no file, so its name is its index in the player list,
    // "0" for Ivo.
    const std::vector<ListedCharacter> expected = {
        {"Wren", "Ashby", "wren", 17, 3, "po_wren", {{4, 3}, {1, 2}}},
        {"Tamsin", "Reed", "tamsin", 2, 0xFFFF, "", {}},
        {"Ivo", "Marsh", "0", 14, 0xFFFF, "", {}},
    };
    EXPECT_EQ(TakeCharacterList(m_client), expected);

    // A name of no vault folder: the vault's own files and the saved players.
    m_server->GetNetLayer()->GetPlayerStatus()->playerName = CExoText("Nobody");
    Request();
    const std::vector<ListedCharacter> list = TakeCharacterList(m_client);
    // Without the own folder nothing hides wrenagain any more, so the three are tamsin, wrenagain
    // and Ivo. Tamsin's saved entry is still dropped as a repeat.
    ASSERT_EQ(list.size(), 3u);
    for (const ListedCharacter& character : list) {
        EXPECT_NE(character.kind, 17u) << character;
    }
    // The saved players follow the vault's files, so Ivo is last in both lists.
    EXPECT_EQ(list.back(), expected.back());
}

TEST_F(CharacterListTest, ARequestBeforeAModuleIsAnsweredOnceOneHasLoaded)
{
    Write("servervault/tamsin.bic", VaultCharacter("Tamsin", "Reed"));
    // Malformed requests are not kept.
    Request(CQVSMessage::kCharListRequest, {0});
    // Neither a body where none belongs nor an unknown minor may put the player on the waiting
    // list.
    Request(3);
    EXPECT_TRUE(Core().GetWaitingPlayers().empty());

    Request();
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorCharList).empty()) << "no module yet";
    // The request is remembered by player id and answered when a load has finished.
    EXPECT_EQ(Core().GetWaitingPlayers(), (std::vector<std::uint32_t>{Player().GetPlayerId()}));

    // LoadModule() would clear the received messages and the awaited answer with them, so the load
    // is run without it.
    RunModuleLoad("tst_wharf", {});
    const std::vector<ListedCharacter> list = TakeCharacterList(m_client);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "tamsin");
    // Answering takes the player off the list; otherwise the next load would send the list again.
    EXPECT_TRUE(Core().GetWaitingPlayers().empty());

    // Once the module runs, a request is answered at once.
    ASSERT_TRUE(Core().RunModule());
    Request();
    EXPECT_EQ(TakeCharacterList(m_client).size(), 1u);
    EXPECT_TRUE(Core().GetWaitingPlayers().empty());
}

// The character's first name and classes, as a vault file and a player
// list's element keep them.
std::vector<GffField> CharacterFields(const char* first, std::int32_t classId, std::int16_t level)
{
    return {GffField::LocText("FirstName", 0xFFFFFFFF, {{0, first}}),
            GffField::List("ClassList", {GffStruct{2, {GffField::Int32("Class", classId),
                                                       GffField::Int16("ClassLevel", level)}}})};
}

class CharacterFileTest : public CharacterListTest {
protected:
    // What one answer carried. The defaults stay when no file arrives, and -1 is a class id that
    // none of the files here has.
    struct Sent {
        std::uint32_t kind = 0;
        std::string name;
        std::string firstName;
        std::int32_t classId = -1;
        std::int32_t level = 0;
    };

    // The request's answer by the dispatcher, and the one 17/4 it sent
    // (none: an empty name).
    bool Ask(std::uint8_t kind, const std::string& name, Sent& sent, std::size_t extraBytes = 0)
    {
        // Four bytes of header and kind, then the name in 16 bytes: a whole request is 20 bytes
        // long.
        std::vector<std::uint8_t> record{'p', CQVSMessage::kMajorCharList, CQVSMessage::kCharListFileRequest, kind};
        std::string field = name;
        // Pads a shorter name with zero bytes up to the fixed width; a longer one would be cut.
        field.resize(16, '\0');
        record.insert(record.end(), field.begin(), field.end());
        // Zero bytes beyond the 20 make the request too long on purpose.
        record.resize(record.size() + extraBytes, 0);
        // Handed to the message object directly, because its return value tells whether the
        // request was accepted.
        const bool answer = m_server->GetMessageObject()->HandleClientMessage(
            Player().GetPlayerId(), record.data(), static_cast<std::uint32_t>(record.size()));
        const auto messages = m_client.Take(CQVSMessage::kMajorCharList);
        // A refused request sends nothing at all, so both no message and one are allowed here; the
        // caller tells them apart by the sent name.
        EXPECT_LE(messages.size(), 1u);
        if (messages.size() == 1u) {
            EXPECT_EQ(messages[0].minor, CQVSMessage::kCharListFile);
            BodyReader body(messages[0]);
            sent.kind = body->ReadUInt8(8);
            sent.name = body->ReadResName(16).GetText().GetChars();
            // The file's length comes before its bytes, and together they must use up the rest of
            // the body.
            const std::uint32_t size = body->ReadUInt32(32);
            const std::uint8_t* const bytes = body->ReadBytes(size);
            EXPECT_FALSE(body->IsReadPastEnd());
            EXPECT_FALSE(body->HasUnreadData());
            if (bytes != nullptr) {
                ReadSentFile(std::string(bytes, bytes + size), sent);
            }
        }
        // Checked after each request, answered or refused: the temporary file the character is
        // written to must not stay behind.
        EXPECT_FALSE(std::filesystem::exists(m_folder / "hd0" / "temp" / "temp_charfile.bic"));
        return answer;
    }

    // The names and classes of the file as a character file read back.
    void ReadSentFile(const std::string& bytes, Sent& sent)
    {
        // A new number for each file keeps the resource names apart, so a read cannot end up with
        // the bytes of an earlier answer.
        const std::string name = "sent" + std::to_string(m_received++);
        Write("received/" + name + ".bic", bytes);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:received"));
        const CResGFF file(2015, CExoText("BIC "), CResName(name.c_str()));
        CResGFFStruct root;
        CResGFFList classes;
        CResGFFStruct first;
        ASSERT_TRUE(file.IsLoaded() && file.GetRootStruct(root));
        bool found = false;
        CExoText firstName;
        file.ReadLocText(root, "FirstName", found, CExoLocText()).GetStringNoCache(0, firstName, 0);
        // The text is copied out, so the test can still compare it after the file object is gone.
        sent.firstName = firstName.GetChars();
        // Reads the first class only, which is enough because CharacterFields() writes exactly
        // one.
        ASSERT_TRUE(file.ReadList(classes, root, "ClassList") && file.GetListItem(first, classes, 0));
        sent.classId = file.ReadInt32(first, "Class", found, -1);
        sent.level = file.ReadInt16(first, "ClassLevel", found, 0);
    }

    int m_received = 0;
};

TEST_F(CharacterFileTest, ARequestedCharacterComesWrittenAnewFromItsStatistics)
{
    m_server->GetNetLayer()->GetPlayerStatus()->playerName = CExoText("Tester");
    GffStruct tamsin{0xFFFFFFFF, CharacterFields("Tamsin", 1, 3)};
    GffStruct wren{0xFFFFFFFF, CharacterFields("Wren", 0, 2)};
    // A class the rules do not have: its statistics are refused.
    GffStruct broken{0xFFFFFFFF, CharacterFields("Nobody", 99, 1)};
    Write("servervault/tamsin.bic", BuildGff("BIC ", tamsin));
    Write("servervault/broken.bic", BuildGff("BIC ", broken));
    Write("servervault/tester/wren.bic", BuildGff("BIC ", wren));
    // Makes the vault's own files known to the resource manager. The request for any character
    // finds tamsin this way, while wren, one folder further down, is expected not to be found.
    ASSERT_TRUE(Manager().AddDirectorySource("SERVERVAULT:"));
    // Written with FirstName rather than Mod_FirstName, as the answer is read back as a character
    // file.
    GffStruct listed{0xBEAD, CharacterFields("Ivo", 0, 4)};
    LoadModule("tst_inn", {listed});

    struct Case {
        std::uint8_t kind;
        std::string name;
        bool answered;
        std::string firstName;
        std::int32_t classId;
        std::int32_t level;
    };
    // The listed kind takes an index as its name: "0" is Ivo, "1" is past the end of the one-entry
    // list and "x0" is not a number. A name with a path in it is refused, and so is a file with
    // class 99, even though it can be found.
    const Case cases[] = {
        {CQVSPlayer::kRequestAnyCharacter, "tamsin", true, "Tamsin", 1, 3},
        {CQVSPlayer::kRequestAnyCharacter, "wren", false, "", 0, 0},
        {CQVSPlayer::kRequestAnyCharacter, "broken", false, "", 0, 0},
        {CQVSPlayer::kRequestAnyCharacter, "..\\tamsin", false, "", 0, 0},
        {CQVSPlayer::kRequestOwnVaultCharacter, "wren", true, "Wren", 0, 2},
        // Found elsewhere, but not in the player's own folder.
        {CQVSPlayer::kRequestOwnVaultCharacter, "tamsin", false, "", 0, 0},
        {CQVSPlayer::kRequestListedCharacter, "0", true, "Ivo", 0, 4},
        {CQVSPlayer::kRequestListedCharacter, "1", false, "", 0, 0},
        {CQVSPlayer::kRequestListedCharacter, "x0", false, "", 0, 0},
        // The list entries' own kinds name no request.
        {2, "tamsin", false, "", 0, 0},
        {17, "wren", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.name);
        Sent sent;
        // For the refused cases the expected first name is empty, which also shows that no file
        // was sent along.
        EXPECT_EQ(Ask(c.kind, c.name, sent), c.answered);
        EXPECT_EQ(sent.firstName, c.firstName);
        if (c.answered) {
            // The answer repeats the kind and the name of the request.
            EXPECT_EQ(sent.kind, c.kind);
            EXPECT_EQ(sent.name, c.name);
            EXPECT_EQ(sent.classId, c.classId);
            EXPECT_EQ(sent.level, c.level);
        }
    }

    // A body with a byte left over is refused.
    Sent sent;
    // 21 bytes instead of 20, for a character that was sent without trouble above.
    EXPECT_FALSE(Ask(CQVSPlayer::kRequestAnyCharacter, "tamsin", sent, 1));
    EXPECT_TRUE(sent.firstName.empty());

    // Without a folder of its own, the player's own kind finds nothing.
    m_server->GetNetLayer()->GetPlayerStatus()->playerName = CExoText("Nobody");
    // The file wren.bic is still in its place. Only the player's name has changed, and with it the
    // folder that is searched.
    EXPECT_FALSE(Ask(CQVSPlayer::kRequestOwnVaultCharacter, "wren", sent));
}

TEST_F(PlayerEntryTest, APlayerLeavingIsToldToThePlayersWhoStay)
{
    constexpr std::uint32_t kSecond = 7;
    // A second argument of 1 lets the player join, 0 lets it leave.
    Core().HandlePlayerConnection(kSecond, 1);
    ASSERT_EQ(Core().GetPlayers().size(), 2u);
    // Drops what the joining sent, so the list message below can only come from the leaving.
    m_client.received.clear();

    Core().HandlePlayerConnection(kSecond, 0);
    ASSERT_EQ(Core().GetPlayers().size(), 1u);
    const auto left = m_client.Take(CQVSMessage::kMajorPlayerList);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].minor, CQVSMessage::kPlayerListRemove);
    BodyReader body(left[0]);
    // The body is the id of the player who left and nothing else.
    EXPECT_EQ(body->ReadUInt32(32), kSecond);
    EXPECT_FALSE(body->HasUnreadData());
    EXPECT_EQ(Core().shutdownRemaining, 0u) << "only the primary player's leaving ends the game";

    // The local player's creature is player 0's, even once another record
    // stands first.
    ASSERT_EQ(Player().GetPlayerId(), 0u);
    Core().HandlePlayerConnection(kSecond, 1);
    // Gives the second player a creature id that is easy to tell apart: if the core took the first
    // record instead of player 0's, 0x55 would come back below.
    Core().GetPlayers().back()->SetControlledCreature(0x55);
    Core().HandlePlayerConnection(0, 0);
    ASSERT_EQ(Core().GetPlayers().size(), 1u);
    // With player 0 gone its creature is invalid, although the one record left does control a
    // creature.
    EXPECT_EQ(Core().GetPlayerCreatureId(), kInvalidObjectId);
}

} // namespace
