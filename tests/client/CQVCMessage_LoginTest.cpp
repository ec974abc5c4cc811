// The client's side of a game start: the character it uploads once the
// module runs, the module it builds once its login is accepted, the world
// time, a refused load, and the player list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"
#include "support/AliasedFolderFixture.h"
#include "support/CapturingServer.h"
#include "support/MessageBytes.h"

namespace {

using Zel::Test::CapturingServer;
using Zel::Test::operator+;
using Zel::Test::Name16;
using Zel::Test::Text;
using Zel::Test::U32;

// Fixture that puts a client app and a capturing server side by side: tests feed raw server
// records to the client through Dispatch, then read what the client sent back with
// m_server.Take(). The character files lie in two real folders, temp and localvault, which share
// one parent.
class ClientLoginTest : public Zel::Test::AliasedFolderFixture {
protected:
    ClientLoginTest() : AliasedFolderFixture("TEMP", "{kApplicationSupportFolderType}\\logintest\\temp") {}

    void SetUp() override
    {
        AliasedFolderFixture::SetUp();
        // LOCALVAULT resolves to a sibling of the temp folder, the same directory that the tests
        // reach as m_folder.parent_path() / "localvault". It is created here because the tests
        // write and look up files in it directly.
        m_system.GetPathAliases().AddAlias("LOCALVAULT", "{kApplicationSupportFolderType}\\logintest\\localvault");
        std::filesystem::create_directories(m_folder.parent_path() / "localvault");
        m_server.net.Attach(&m_server);
        Core().netLayer = std::make_unique<CNetLayer>();
        Core().netLayer->Attach(&m_app);
    }

    void TearDown() override
    {
        // The client's layer is attached to m_app, so it goes while m_app still exists, and the
        // server's own layer is detached after it.
        Core().netLayer.reset();
        m_server.net.Detach();
        // Removing the parent takes both temp and localvault with it, so no stored character is
        // left to change the free name that a later test expects.
        std::filesystem::remove_all(m_folder.parent_path());
        AliasedFolderFixture::TearDown();
    }

    // A record is the letter 'P', a family byte, a kind byte and then the body. The result is the
    // client's verdict on the record, and several tests expect a refusal.
    bool Dispatch(const std::vector<std::uint8_t>& record)
    {
        return m_message.HandleServerMessage(record.data(), static_cast<std::uint32_t>(record.size()));
    }

    CClientAppCore& Core() { return *m_app.GetCore(); }

    // m_message is constructed with m_app, so m_app has to stay declared before it.
    CClientExoApp m_app;
    CQVCMessage m_message{m_app};
    CapturingServer m_server;
};

TEST_F(ClientLoginTest, TheRunningModuleGetsTheWaitingCharacterFromItsFolder)
{
    WriteFile("temp.bic", "BIC V3.2 the new one");
    {
        std::ofstream(m_folder.parent_path() / "localvault" / "test.bic", std::ios::binary) << "BIC V3.2 the saved one";
    }
    struct Case {
        const char* name;
        const char* sent;
    };
    // The pending name decides the file: "temp" is found in the temp folder, "test" in the local
    // vault, and "absent" in neither. In that last case the message is still accepted, but nothing
    // is sent.
    const Case cases[] = {{"temp", "BIC V3.2 the new one"}, {"test", "BIC V3.2 the saved one"}, {"absent", nullptr}};
    for (const Case& c : cases) {
        m_app.SetPendingCharacter(CExoText(c.name));
        EXPECT_TRUE(Dispatch({'P', 1, 3}));
        EXPECT_EQ(Core().serverState, 2);
        const auto sent = m_server.Take();
        if (c.sent == nullptr) {
            EXPECT_TRUE(sent.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // The upload is a 32-bit length followed by the file's bytes: 20 for "BIC V3.2 the new
        // one" and 22 for "BIC V3.2 the saved one". strlen gives the right length because neither
        // text holds a zero byte.
        EXPECT_EQ(sent[0], (std::vector<std::uint8_t>{'p', 2, 1} + (U32(std::strlen(c.sent)) + c.sent)));
        EXPECT_TRUE(Dispatch({'P', 1, 3}));
        EXPECT_TRUE(m_server.Take().empty()) << "a character is sent once";
    }
    // An autosave resumed sends nothing once.
    m_app.SetPendingCharacter(CExoText("temp"));
    // The skip flag wins over the pending character, and the message that honours it also clears
    // it, so it covers one module start only.
    m_app.SetSkipCharacterUpload(true);
    EXPECT_TRUE(Dispatch({'P', 1, 3}));
    EXPECT_TRUE(m_server.Take().empty());
    EXPECT_FALSE(Core().skipCharacterUpload);
    EXPECT_TRUE(Dispatch({'P', 1, 1}));
    const auto run = m_server.Take();
    ASSERT_EQ(run.size(), 1u);
    // This answer is bare text without the 'p' header of the other replies, so the whole record is
    // compared.
    EXPECT_EQ(std::string(run[0].begin(), run[0].end()), "sModule.Run");
}

TEST_F(ClientLoginTest, TheModuleIsBuiltOnlyOnceTheLoginIsAccepted)
{
    // The body holds the module's name, a 32-bit zero, the display name, one byte of minutes per
    // hour (7 here) and two fixed-size names.
    const std::vector<std::uint8_t> description =
        std::vector<std::uint8_t>{'P', 3, 1} + (Text("zel_quay") + U32(0) + Text("The Quay") + "\x07" +
                                                Name16("") + Name16("quay_intro"));
    // Before the login the record counts as handled although it has no effect: no module is built
    // and no reply goes out.
    EXPECT_TRUE(Dispatch(description)) << "skipped before the login";
    EXPECT_EQ(m_app.GetModule(), nullptr);
    EXPECT_TRUE(m_server.Take().empty());

    // This record marks the login as accepted; from here on the same description builds a module.
    EXPECT_TRUE(Dispatch({'P', 2, 5}));
    // Differs from the good description in its names: the first is "..", which makes the client
    // refuse the record.
    std::vector<std::uint8_t> badHak = std::vector<std::uint8_t>{'P', 3, 1} +
                                       (Text("zel_quay") + U32(0) + Text("The Quay") + "\x07" + Name16("..") +
                                        Name16(""));
    EXPECT_FALSE(Dispatch(badHak));
    EXPECT_EQ(m_app.GetModule(), nullptr);
    // One byte beyond the last field is enough to refuse the whole record, so neither a module nor
    // a reply comes of it.
    EXPECT_FALSE(Dispatch(description + std::string("x")));
    EXPECT_TRUE(m_server.Take().empty());

    ASSERT_TRUE(Dispatch(description));
    const CQVCModule* const module = m_app.GetModule();
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->GetModuleName().GetChars(), "zel_quay");
    EXPECT_STREQ(module->GetDisplayName().GetChars(), "The Quay");
    EXPECT_EQ(Core().worldTimer.GetMinutesPerHour(), 7u);
    EXPECT_NE(module->GetCamera(), nullptr);
    // Building the module sends exactly one reply, a header with no body.
    EXPECT_EQ(m_server.Take(), (std::vector<std::vector<std::uint8_t>>{{'p', 3, 2}}));
}

TEST_F(ClientLoginTest, TheWorldTimeReadsThePhaseLengthOnlyForDawnAndDusk)
{
    EXPECT_TRUE(Dispatch({'P', 2, 5}));
    // The time records need a module to write to, and the next line dereferences it, hence the
    // assertion.
    ASSERT_TRUE(Dispatch(std::vector<std::uint8_t>{'P', 3, 1} +
                         (Text("zel_quay") + U32(0) + Text("Q") + "\x05" + Name16("") + Name16(""))));
    CQVCModule& module = *m_app.GetModule();
    // Mask 0x03 is 0x01 for the phase plus 0x02 for the hour. Phase 2 has no length after it, so
    // 14 is read as the hour.
    EXPECT_TRUE(Dispatch({'P', 3, 3, 0x03, 2, 14}));
    EXPECT_EQ(module.GetDayPhase(), 2);
    EXPECT_EQ(module.calendar.hour, 14);
    // Mask 0x11 is 0x01 for the phase plus 0x10 for the year. Phase 3 is followed by its length in
    // milliseconds, 45000, kept as 45.0 seconds, and only then by the year 1372.
    EXPECT_TRUE(Dispatch(std::vector<std::uint8_t>{'P', 3, 3, 0x11, 3} + (U32(45000) + U32(1372))));
    EXPECT_EQ(module.GetDayPhase(), 3);
    EXPECT_EQ(module.GetPhaseChangeSeconds(), 45.0f);
    EXPECT_EQ(module.calendar.year, 1372u);
    EXPECT_EQ(module.calendar.hour, 14) << "not named, kept";
    // Phase 4 is already read when the body turns out wrong, yet phase 3 stays, so the new phase
    // must not be stored before the body has been checked.
    EXPECT_FALSE(Dispatch({'P', 3, 3, 0x01, 4, 0}));
    EXPECT_EQ(module.GetDayPhase(), 3) << "a short body changes nothing";
}

TEST_F(ClientLoginTest, ARefusedLoadEndsThePendingLoadAndARefusedSaveDoesNot)
{
    struct Case {
        std::vector<std::uint8_t> record;
        bool handled;
        bool pendingAfter;
    };
    // The fourth byte tells a load (1) from a save (2), and the 32-bit number after it is the
    // error. Only a complete load record with a nonzero error clears loadPending.
    const Case cases[] = {
        {std::vector<std::uint8_t>{'P', 45, 1, 2} + U32(1), true, true},   // a save refused
        {std::vector<std::uint8_t>{'P', 45, 1, 1} + U32(0), true, true},   // no error
        {std::vector<std::uint8_t>{'P', 45, 1, 1} + U32(3), false, true},  // short: see below
        {std::vector<std::uint8_t>{'P', 45, 1, 1} + U32(3), true, false},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        // Set again in each round, so that every case starts from a pending load whatever the one
        // before it did.
        Core().loadPending = true;
        std::vector<std::uint8_t> record = cases[index].record;
        // The short case is picked by its position: losing one byte leaves three of the error's
        // four. Reordering the cases means changing this index too.
        if (index == 2) {
            record.pop_back();
        }
        EXPECT_EQ(Dispatch(record), cases[index].handled) << index;
        EXPECT_EQ(Core().loadPending, cases[index].pendingAfter) << index;
    }
}

TEST_F(ClientLoginTest, ThePlayerListKeepsItsRecordsByPlayer)
{
    // A full record: player 0 with a creature, whose portrait number 0xFFFE is written low byte
    // first and is followed by a portrait name.
    const std::string tamsin = U32(0) + U32(0x80000012) + U32(0) + Text("Player") + U32(1) + U32(0x80000012) +
                               U32(0) + U32(0) + Text("Tamsin") + U32(0) + Text("Orrel") + "\xFE\xFF" +
                               Name16("po_missing");
    // The closing zero stands where the other record has 1, and no creature fields follow it.
    const std::string bare = U32(4) + U32(0x7F000000) + U32(0) + Text("Watcher") + U32(0);
    ASSERT_TRUE(Dispatch(std::vector<std::uint8_t>{'P', 10, 1, 2} + (tamsin + bare)));
    const auto& players = Core().players;
    ASSERT_EQ(players.size(), 2u);
    // Records are put in at the front, so the one sent first is found at the back.
    const CQVCPlayer& first = *players.back();
    EXPECT_EQ(first.playerId, 0u);
    EXPECT_STREQ(first.creatureName.GetChars(), "Tamsin Orrel");
    EXPECT_EQ(first.portraitId, 0xFFFE);
    EXPECT_STREQ(first.portraitName.GetText().GetChars(), "po_hu_f_99_") << "no image of the name";
    // A player without a creature has -1 for its portrait number.
    EXPECT_EQ(players.front()->portraitId, -1);

    // Removing the unknown player 9 is refused and both entries stay; removing player 4 leaves
    // only player 0.
    EXPECT_FALSE(Dispatch(std::vector<std::uint8_t>{'P', 10, 3} + U32(9)));
    EXPECT_EQ(players.size(), 2u);
    EXPECT_TRUE(Dispatch(std::vector<std::uint8_t>{'P', 10, 3} + U32(4)));
    EXPECT_EQ(players.size(), 1u);
    // A record cut short keeps the records read before it.
    EXPECT_FALSE(Dispatch(std::vector<std::uint8_t>{'P', 10, 1, 3} + (bare + U32(7))));
    // A new list replaces the old one even when it is cut short: player 0 from before is gone, and
    // player 4 is the only complete record of the three announced.
    EXPECT_EQ(players.size(), 1u);
    EXPECT_EQ(players.front()->playerId, 4u);
}

TEST_F(ClientLoginTest, ACharacterForTheDeviceIsStoredUnderAFreeNameInTheLocalVault)
{
    // The 8 before the last text is the length of the character data, "BIC V3.2".
    const std::string body = U32(0) + Text("Tamsin") + U32(0) + Text("Orrel") + U32(8) + "BIC V3.2";
    const std::filesystem::path vault = m_folder.parent_path() / "localvault";
    Core().exportPending = true;
    EXPECT_TRUE(Dispatch(std::vector<std::uint8_t>{'P', 3, 10} + body));
    // The same body again, so that the second store finds "0.bic" taken and has to move on to
    // "01.bic".
    EXPECT_TRUE(Dispatch(std::vector<std::uint8_t>{'P', 3, 10} + body));
    EXPECT_FALSE(Core().exportPending);
    // Without a creature of its own the character takes the name "0"; the
    // names in the message are not used.
    EXPECT_TRUE(std::filesystem::exists(vault / "0.bic"));
    EXPECT_TRUE(std::filesystem::exists(vault / "01.bic"));
    EXPECT_FALSE(std::filesystem::exists(vault / "tamsinorrel.bic"));
    EXPECT_FALSE(Dispatch(std::vector<std::uint8_t>{'P', 3, 10} + (body + "x")));
    // Each stored character posts 216, and the record with a byte too many posts 217.
    EXPECT_EQ(Core().postedEvents, (std::vector<std::int32_t>{216, 216, 217}));
}

} // namespace
