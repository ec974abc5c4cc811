// The quick load and the unpacking of saves: the first save numbered 0
// becomes the game in progress and the server is asked to load it, the load
// bar moving per entry; without one, or with content missing, nothing loads;
// a save replaces the game in progress only whole and only by a rename
// that left the old one intact when it failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "datatools/GffBuilder.h"
#include "datatools/TlkBuilder.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "net/CNetLayer.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerHostLink.h"
#include "server/app/ServerCoreFixture.h"
#include "support/CapturingServer.h"

namespace {

// Keeps the load bar's position at each loading frame.
class BarRecordingHost : public CServerHostLink {
public:
    explicit BarRecordingHost(const CClientExoApp& client) : m_client(client) {}
    void SaveScreenshot(const CExoText&) override {}
    void DrawGui(float) override {}
    void PumpLoadingFrame(float) override { positions.push_back(m_client.GetLoadScreen().barPosition); }

    std::vector<std::int32_t> positions;

private:
    const CClientExoApp& m_client;
};

class QuickLoadTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        m_system.GetPathAliases().AddAlias("SAVES", Aliased("\\saves"));
        m_system.GetPathAliases().AddAlias("FUTUREGAME", Aliased(m_futureGame));
        m_system.GetPathAliases().AddAlias("LIVE1", Aliased("\\live1"));
        StartServerWithModuleFolders();
        DataTools::TlkFileSpec talk;
        DataTools::SetTlkString(talk, 0, "This save needs <CUSTOM0> installed.");
        Write("hd0/quicktalk.tlk", DataTools::BuildTlk(talk));
        ASSERT_TRUE(m_talk.OpenFile(CExoText("HD0:quicktalk"), 0));
        m_serverTalk = GetTlkTable();
        SetTlkTable(&m_talk);
        m_sound = std::make_unique<CExoSoundSystem>(nullptr, m_time);
        SetSoundSystem(m_sound.get());
        m_app.GetCore()->StartInGameGuiDirector();
        m_director = std::make_unique<CQVGuiDirector>(&m_app);
        m_app.GetCore()->guiDirector = m_director.get();
    }

    void TearDown() override
    {
        SetServerHostLink(nullptr);
        m_app.GetCore()->message.reset();
        m_app.GetCore()->netLayer.reset();
        m_app.GetCore()->guiDirector = nullptr;
        m_director.reset();
        m_app.GetCore()->DeleteInGameGuiDirector();
        SetSoundSystem(nullptr);
        SetTlkTable(m_serverTalk);
        ServerCoreFixture::TearDown();
    }

    bool InProgress(const char* file) const { return std::filesystem::exists(m_folder / "gameinprogress" / file); }
    CQVGuiInGameDirector& InGame() { return *m_app.GetInGameGuiDirector(); }

    // A save of the game in progress as the server writes it, then its
    // information file as the test gives it.
    void Save(std::int32_t number, const char* name, const std::vector<DataTools::GffField>& info)
    {
        ASSERT_TRUE(Core().SaveGame(number, CExoText(name), nullptr));
        Core().RunTick();
        ASSERT_EQ(m_request.result, 0);
        // The engine names its files in lower case.
        const std::string folder =
            "saves/" + std::string(CServerAppCore::SaveFolderOf(number, CExoText(name)).ToLower().GetChars());
        Write(folder + "/savenfo.res", DataTools::BuildGff("NFO ", DataTools::GffStruct{.fields = info}));
    }

    // The client's messages go to a receiver in the server's place.
    Zel::Test::CapturingServer& CaptureClientMessages()
    {
        m_server->GetNetLayer()->Detach();
        m_client.net.Detach();
        m_receiver.net.Attach(&m_receiver);
        m_app.GetCore()->netLayer = std::make_unique<CNetLayer>();
        m_app.GetCore()->netLayer->Attach(&m_app);
        m_app.GetCore()->message = std::make_unique<CQVCMessage>(m_app);
        return m_receiver;
    }

    // Below the test folder.
    const char* m_futureGame = "\\futuregame";
    CClientExoApp m_app;
    std::unique_ptr<CQVGuiDirector> m_director;
    std::unique_ptr<CExoSoundSystem> m_sound;
    CTlkTable m_talk;
    CTlkTable* m_serverTalk = nullptr;
    Zel::Test::CapturingServer m_receiver;
};

using DataTools::GffField;

TEST_F(QuickLoadTest, TheFirstSaveNumberedZeroLoadsAndWithoutOneNothingDoesAndTempIsDropped)
{
    Write("gameinprogress/tst_harbour.res", "the harbour at save 1");
    Save(1, "Harbour", {GffField::Text("LASTMODULE", "tst_harbour")});
    Write("gameinprogress/tst_later.res", "played after the save");
    Zel::Test::CapturingServer& server = CaptureClientMessages();
    ASSERT_TRUE(Manager().AddDirectorySource(CExoText("TEMP:")));
    const std::int32_t busy = InGame().GetBusyCount();
    InGame().QuickLoad();
    EXPECT_TRUE(InProgress("tst_later.res")) << "no save 0: nothing loads";
    EXPECT_TRUE(server.Take().empty());
    EXPECT_EQ(InGame().GetBusyCount(), busy);
    EXPECT_FALSE(Manager().DeleteDirectorySource(CExoText("TEMP:"))) << "the scratch folder is no source";

    std::filesystem::remove(m_folder / "gameinprogress" / "tst_later.res");
    Write("gameinprogress/tst_quick.res", "the harbour at the quick save");
    Save(0, CClientAppCore::kQuickSaveName,
         {GffField::Text("LASTMODULE", "tst_quay"), GffField::UInt8("GAMEPLAYHINT", 3),
          GffField::UInt8("STORYHINT", 4)});
    std::filesystem::remove(m_folder / "gameinprogress" / "tst_quick.res");
    Write("gameinprogress/tst_later.res", "played after the quick save");
    std::filesystem::create_directories(m_folder / "saves" / "000000 - tide copy");
    BarRecordingHost host(m_app);
    SetServerHostLink(&host);
    m_app.SetLoadBarStageShare(0, 40);
    ASSERT_EQ(m_app.CreateInGamePanels(), 1);
    ASSERT_EQ(InGame().ShowInGameMenu(7), 1);
    const std::int32_t entries = static_cast<std::int32_t>(std::distance(
        std::filesystem::directory_iterator(m_folder / "gameinprogress"), std::filesystem::directory_iterator()));
    host.positions.clear();
    InGame().QuickLoad();

    EXPECT_TRUE(InProgress("tst_quick.res"));
    EXPECT_FALSE(InProgress("tst_later.res"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "futuregame"));
    EXPECT_FALSE(InGame().IsInGameMenuOpen());
    EXPECT_EQ(m_sound->GetMode(), 0) << "the menu's sound mode given back";
    EXPECT_EQ(InGame().GetBusyCount(), busy + 1);
    EXPECT_EQ(m_app.GetLoadScreen().gameplayHintIndex, 3);
    EXPECT_EQ(m_server->GetPlayerPlacementFlag(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "hd0" / "temp"));
    // After each entry, and once more at the end, the bar at the entry's
    // share of stage 0.
    ASSERT_GE(host.positions.size(), 2u);
    EXPECT_EQ(host.positions.front(), 0);
    EXPECT_EQ(host.positions.back(), 40);
    EXPECT_TRUE(std::is_sorted(host.positions.begin(), host.positions.end()));
    EXPECT_GE(static_cast<std::int32_t>(host.positions.size()), entries);

    // 'p' 3/5: save 0, its name and the module it was made in; "000000 -
    // tide copy" comes after the quick save and is never looked at.
    const auto sent = server.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][1], 3);
    EXPECT_EQ(sent[0][2], 5);
    CQVMessage body;
    body.BeginRead(sent[0].data() + CQVMessage::kHeaderSize,
                   static_cast<std::uint32_t>(sent[0].size() - CQVMessage::kHeaderSize), 0, 0);
    EXPECT_EQ(body.ReadUInt32(32), 0u);
    // The save's name as its folder on disk has it.
    EXPECT_EQ(body.ReadText(32), CExoText("quicksave"));
    EXPECT_EQ(body.ReadText(32), CExoText("tst_quay"));
}

TEST_F(QuickLoadTest, ASaveNeedingContentNotInstalledNamesItAndLoadsNothing)
{
    std::filesystem::create_directories(m_folder / "live1");
    Write("gameinprogress/tst_quick.res", "the harbour at the quick save");
    // Slots 1 and 3 were in use; this device has slot 1's folder alone.
    Save(0, CClientAppCore::kQuickSaveName,
         {GffField::Text("LASTMODULE", "tst_quay"), GffField::Text("LIVE1", "Lantern Coast"),
          GffField::Text("LIVE3", "Sunken Bells"), GffField::UInt8("LIVECONTENT", 5)});
    Write("gameinprogress/tst_later.res", "played after the quick save");
    Zel::Test::CapturingServer& server = CaptureClientMessages();
    m_sound->SetSoundMode(4);
    const std::int32_t busy = InGame().GetBusyCount();
    InGame().QuickLoad();

    CQVGuiMessageBox& box = m_director->GetMessageBox();
    ASSERT_EQ(m_director->GetTopModalPanel(), &box);
    EXPECT_EQ(box.GetMessageLabel().GetText().GetStyle().GetText(),
              CExoText("This save needs Sunken Bells installed."));
    EXPECT_TRUE(InProgress("tst_later.res"));
    EXPECT_TRUE(server.Take().empty());
    EXPECT_EQ(InGame().GetBusyCount(), busy);
    EXPECT_EQ(m_sound->GetMode(), 4) << "the held sounds stay held";
}

TEST_F(QuickLoadTest, ASaveReplacesTheGameInProgressOnlyWholeAndByRenameAside)
{
    Write("gameinprogress/tst_harbour.res", "the harbour as saved");
    Save(3, "Harbour", {});
    std::filesystem::remove(m_folder / "gameinprogress" / "tst_harbour.res");
    Write("gameinprogress/tst_later.res", "played after the save");

    // The folder's own name, and a number's "%06d - %s".
    std::filesystem::rename(m_folder / "saves" / "000003 - harbour", m_folder / "saves" / "harbour copy");
    EXPECT_TRUE(InGame().ExtractSaveArchive(-1, CExoText("Harbour Copy")));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "futuregame" / "tst_harbour.res"));
    EXPECT_FALSE(InGame().ExtractSaveArchive(3, CExoText("Harbour Copy")));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "futuregame" / "tst_harbour.res")) << "emptied again";
    std::filesystem::rename(m_folder / "saves" / "harbour copy", m_folder / "saves" / "000003 - harbour");
    EXPECT_FALSE(InGame().ExtractSaveArchive(-1, CExoText("..\\hd0")));

    EXPECT_TRUE(InGame().ExtractSaveToGameInProgress(3, CExoText("Harbour")));
    EXPECT_TRUE(InProgress("tst_harbour.res"));
    EXPECT_FALSE(InProgress("tst_later.res"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "futuregame"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gameinprogress.replaced"));

    // A save cut short unpacks nothing: the game in progress stays.
    const std::filesystem::path archive = m_folder / "saves" / "000003 - harbour" / "savegame.sav";
    std::filesystem::resize_file(archive, std::filesystem::file_size(archive) / 2);
    Write("gameinprogress/tst_later.res", "played after the save");
    EXPECT_FALSE(InGame().ExtractSaveToGameInProgress(3, CExoText("Harbour")));
    EXPECT_TRUE(InProgress("tst_later.res"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "futuregame"));
}

// The staging folder inside the game in progress: once the old game is
// moved aside there is nothing left to move in.
class QuickLoadNestedStagingTest : public QuickLoadTest {
protected:
    QuickLoadNestedStagingTest() { m_futureGame = "\\gameinprogress\\future"; }
};

TEST_F(QuickLoadNestedStagingTest, AFailedRenameLeavesTheGameInProgressWhole)
{
    Write("gameinprogress/tst_harbour.res", "the harbour as saved");
    Save(3, "Harbour", {});
    Write("gameinprogress/tst_later.res", "played after the save");
    EXPECT_FALSE(InGame().ExtractSaveToGameInProgress(3, CExoText("Harbour")));
    EXPECT_TRUE(InProgress("tst_harbour.res"));
    EXPECT_TRUE(InProgress("tst_later.res"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gameinprogress.replaced"));
}

} // namespace
