// The client's start-up publishes the engine's talk table with the client's
// answers to its tokens, the session makes and frees the rules object, and
// the movie player plays at the client's volume, each frame logs the file
// errors; shutdown takes each of them off its program-wide pointer again.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ClientFolderFixture.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "datatools/ImageBuilder.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoMovieHost.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/CExoMoviePlayerInternal.h"
#include "exobase/CExoSystem.h"
#include "exobase/FileUtilities.h"
#include "exobase/TextStream.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Scene.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureTestSupport.h"
#include "server/app/CQVWorldClock.h"
#include "game/CGameObject.h"
#include "platform/WinRuntime.h"
#include "platform/movie/MovieTestSupport.h"
#include "resources/CExoLocText.h"
#include "resources/CQVTlkTable.h"
#include "server/rules/CQVRules.h"
#include "support/ScopedEnvironment.h"

namespace {

using Zel::Test::ScopedEnvironment;

constexpr const char* kFolder = "{kApplicationSupportFolderType}\\clientstart";

// String references of the test's talk tables.
enum Text : std::uint32_t {
    kTextUnknown = 0,
    kTextStranger = 1,
    kTextTitle = 2,
    kTextWelcome = 3,
    kTextUnknownKey = 48144,
};

class ClientStartUpTest : public Zel::Test::ClientFolderFixture {
protected:
    ClientStartUpTest() : ClientFolderFixture(kFolder) {}

    void SetUp() override
    {
        ClientFolderFixture::SetUp();
        WriteTables();
        WriteTalkTable("dialog.tlk", 0, "Welcome to <Title>, <FirstName>.");
    }

    void WriteTalkTable(const std::string& fileName, std::uint32_t language, const char* welcome) const
    {
        DataTools::TlkFileSpec spec;
        spec.languageId = language;
        for (const char* text : {"Unknown", "stranger", "The Long Road", welcome})
            spec.entries.push_back({.text = text});
        spec.entries.resize(kTextUnknownKey);
        spec.entries.push_back({.text = "unbound"});
        Write(fileName, DataTools::BuildTlk(spec));
    }

    void WriteTables() const
    {
        const DataTools::TwoDATable tokens = {
            .columns = {"Name", "Type", "Param", "Str0", "Str1", "Str2", "Str3"},
            .rows = {{"0", {"Title", "0", "0", "2", "****", "****", "****"}},
                     {"1", {"FirstName", "3", "1", "****", "****", "****", "****"}}},
        };
        const DataTools::TwoDATable classes = {
            .columns = {"Label", "Name", "Lower"},
            .rows = {{"0", {"Soldier", "0", "0"}}, {"1", {"Scout", "0", "0"}}},
        };
        Write("override/stringtokens.2da", DataTools::BuildTextTwoDA(tokens));
        Write("override/classes.2da", DataTools::BuildTextTwoDA(classes));
    }

    void StartClient()
    {
        ASSERT_EQ(m_client.StartUp(0, CExoText(), CExoText(), CExoText()), 0);
    }

    CClientExoApp m_client;
};

TEST_F(ClientStartUpTest, TheTalkTableResolvesTextsAndTokensUntilShutdown)
{
    const ScopedEnvironment language("LANGUAGE", "en");
    StartClient();
    ASSERT_NE(GetTlkTable(), nullptr);
    EXPECT_EQ(GetTlkTable(), m_client.GetCore()->GetTalkTable());

    CExoLocText title;
    title.SetStringRef(kTextTitle);
    CExoText text;
    ASSERT_TRUE(title.GetString(0, text, 0));
    EXPECT_STREQ(text.GetChars(), "The Long Road");

    // Without a creature the name token gives its parameter's text; a text
    // fetched again comes from the cache and is expanded again.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_STREQ(m_client.GetTlkString(kTextWelcome).GetChars(), "Welcome to The Long Road, stranger.");
    // An object that is not one of the client's names no creature.
    CGameObject placeable(kObjectTypePlaceable, 5);
    m_client.GetCore()->GetTalkTable()->SetAttachedObject(&placeable);
    EXPECT_STREQ(m_client.GetTlkString(kTextWelcome).GetChars(), "Welcome to The Long Road, NO OBJECT.");
    m_client.GetCore()->GetTalkTable()->SetAttachedObject(nullptr);
    // Without an input object every key is the unknown key.
    EXPECT_STREQ(m_client.GetKeyName(20).GetChars(), "unbound");

    m_client.Shutdown();
    EXPECT_EQ(GetTlkTable(), nullptr);
    EXPECT_EQ(m_client.GetCore()->GetTalkTable(), nullptr);
    EXPECT_TRUE(m_client.GetCore()->tlkStringCache.empty());
}

TEST_F(ClientStartUpTest, TheDialogueFileFollowsThePreferredLanguage)
{
    struct Case {
        const char* language;
        const char* fileName;
        std::uint32_t languageId;
    };
    const Case cases[] = {
        {"fr_FR", "dialogfr.tlk", 1},
        {"it", "dialogit.tlk", 2},
        {"de", "dialogde.tlk", 3},
        {"es", "dialoges.tlk", 4},
        {"en_GB", "dialog.tlk", 0},
        {"pl", "dialog.tlk", 0},
    };
    for (const Case& c : cases) {
        if (std::string(c.fileName) != "dialog.tlk")
            WriteTalkTable(c.fileName, c.languageId, "");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const ScopedEnvironment language("LANGUAGE", c.language);
        StartClient();
        EXPECT_EQ(m_client.GetLanguage(), c.languageId);
        m_client.Shutdown();
    }
}

TEST_F(ClientStartUpTest, AMissingDialogueFileLeavesAnEmptyTable)
{
    std::filesystem::remove(m_folder / "dialog.tlk");
    const ScopedEnvironment language("LANGUAGE", "en");
    StartClient();
    ASSERT_NE(GetTlkTable(), nullptr);
    EXPECT_STREQ(m_client.GetTlkString(kTextWelcome).GetChars(), "");
    EXPECT_EQ(m_client.GetLanguage(), 0u);
    m_client.Shutdown();
}

TEST_F(ClientStartUpTest, TextPackFoldersFillTheFurtherTalkTableSlots)
{
    constexpr std::uint32_t kPackText = kTextUnknownKey + 5;
    DataTools::TlkFileSpec pack;
    pack.entries.resize(kPackText);
    pack.entries.push_back({.text = "from the pack"});
    Write("live2/live2.tlk", DataTools::BuildTlk(pack));
    m_system.GetPathAliases().AddAlias("LIVE2", (std::string(kFolder) + "\\live2").c_str());

    const ScopedEnvironment language("LANGUAGE", "en");
    StartClient();
    // The main file does not hold the reference, the pack in slot 2 does;
    // the absent packs 1 and 3-6 leave their slots empty.
    EXPECT_STREQ(m_client.GetTlkString(kPackText).GetChars(), "from the pack");
    EXPECT_STREQ(m_client.GetTlkString(kTextTitle).GetChars(), "The Long Road");
    m_client.Shutdown();
}

TEST_F(ClientStartUpTest, EachFrameLogsTheFileErrorsOnce)
{
    StartClient();
    // Beside the warnings log, not in the resource folder, which may be
    // read-only: the logs folder, as the engine's standard aliases name it.
    m_system.GetPathAliases().AddAlias("LOGS", "{kApplicationSupportFolderType}\\logs");
    char path[Zel::kMaxPathBuffer];
    ASSERT_TRUE(Zel::TranslateWindowsPathChecked(kFileErrorLogFileName, path, sizeof path));
    std::filesystem::remove(path);
    const auto logText = [&] {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string header = "File Error Log\n"
                               "This file has been generated to help provide information on read/write "
                               "irregularities\n";

    // The second frame appends to the log the first one started.
    for (const char* error : {"first failure", "second failure"}) {
        AppendFileErrorText(error);
        testing::internal::CaptureStdout();
        EXPECT_EQ(m_client.RunFrame(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("ERROR_TO_BE_LOGGED: ") + error + "\n");
        EXPECT_TRUE(TakeFileErrorText().IsEmpty());
        const std::string log = logText();
        EXPECT_EQ(log.rfind(header, 0), 0u) << log;
        EXPECT_EQ(log.find(header, 1), std::string::npos) << "the header is written once";
        const std::size_t entry = log.find(std::string("\n") + error);
        ASSERT_NE(entry, std::string::npos) << log;
        // The date line ("mm/dd/yy") comes right before the text.
        ASSERT_GE(entry, 9u);
        EXPECT_EQ(log.substr(entry - 9, 1), "\n");
        EXPECT_EQ(log[entry - 6], '/');
    }

    // A frame without errors writes nothing.
    const std::string before = logText();
    testing::internal::CaptureStdout();
    m_client.RunFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(logText(), before);
    m_client.Shutdown();
    EXPECT_FALSE(std::filesystem::exists(m_folder / "fileerror.log"));
}

TEST_F(ClientStartUpTest, TheSessionMakesAndFreesTheRules)
{
    StartClient();
    EXPECT_EQ(GetRules(), nullptr);
    m_client.CreateSessionObjects();
    ASSERT_NE(GetRules(), nullptr);
    EXPECT_EQ(GetRules()->GetClassCount(), 2);
    m_client.ReleaseSession();
    EXPECT_EQ(GetRules(), nullptr);

    // Rules published by someone else are used, and left to their owner.
    CQVRules published;
    SetRules(&published);
    m_client.CreateSessionObjects();
    EXPECT_EQ(GetRules(), &published);
    m_client.ReleaseSession();
    EXPECT_EQ(GetRules(), &published);
    SetRules(nullptr);

    // A session never released is freed at shutdown.
    m_client.CreateSessionObjects();
    m_client.Shutdown();
    EXPECT_EQ(GetRules(), nullptr);
}

TEST_F(ClientStartUpTest, MoviesPlayAtTheClientsVolume)
{
    Zel::Test::EnsurePlatformStarted();
    StartClient();
    CExoMoviePlayer* const player = m_client.GetCore()->GetMoviePlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(GetMovieHost(), nullptr);

    struct Case {
        std::uint8_t volume;
        std::int32_t endMovieMusic;
        float expected;
    };
    for (const Case& c : {Case{100, 0, 1.0f}, Case{50, 0, 0.5f}, Case{100, 1, 0.0f}}) {
        m_client.GetOptions()->movieVolume = c.volume;
        m_client.GetCore()->endMovieMusic = c.endMovieMusic;
        EXPECT_FLOAT_EQ(CExoMoviePlayerInternal::GetMovieVolume(), c.expected) << int{c.volume};
    }
    m_client.GetCore()->endMovieMusic = 0;

    std::filesystem::create_directories(m_folder / "movies");
    ASSERT_TRUE(Zel::Test::WriteClip(m_folder / "movies" / "intro.bik", {{{"gray", 3}}, 16, 16, 10}));
    Zel::Test::PlaybackScript script;
    bool playingDuringMovie = false;
    script.onPump = [&] { playingDuringMovie = m_client.IsMoviePlaying(); };
    CExoArray<CExoText> names;
    names.Add("intro");
    testing::internal::CaptureStdout();
    {
        const Zel::Test::ScriptedMoviePlatform platform(script);
        player->PlayMovies(names, 0, nullptr);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(playingDuringMovie);
    EXPECT_FALSE(m_client.IsMoviePlaying());
    EXPECT_FALSE(script.presented.empty());

    m_client.Shutdown();
    EXPECT_EQ(GetMovieHost(), nullptr);
    EXPECT_EQ(m_client.GetCore()->GetMoviePlayer(), nullptr);
}

} // namespace

namespace {

TEST_F(ClientStartUpTest, EachFrameGivesTheRendererTheWorldClocksStep)
{
    StartClient();
    CQVWorldClock* clock = m_client.GetWorldTimer();
    ASSERT_NE(clock, nullptr);
    clock->SetFixedStep(1, 20);
    m_client.RunFrame();
    EXPECT_FLOAT_EQ(GetFrameTimeStep(), 0.05f);
    clock->Freeze();
    m_client.RunFrame();
    EXPECT_EQ(GetFrameTimeStep(), 0.0f) << "a frozen clock steps nothing";
    SetFrameTimeStep(0.1f);
    m_client.Shutdown();
}

TEST_F(ClientStartUpTest, TheScenesSizeCullingAsksTheClientAboutMinigames)
{
    const MiniGameKindQuery saved = GetMiniGameKindQuery();
    SetMiniGameKindQuery(nullptr);
    EXPECT_EQ(GetSceneMiniGameKind(), 0) << "no minigame until the client says so";
    StartClient();
    EXPECT_EQ(GetMiniGameKindQuery(), &GetMiniGameKind);
    EXPECT_EQ(GetSceneMiniGameKind(), GetMiniGameKind());
    m_client.Shutdown();
    SetMiniGameKindQuery(saved);
}

} // namespace

namespace {

TEST_F(ClientStartUpTest, TexturesComeFromTheResourcesOnceTheClientStarts)
{
    DataTools::TgaImage crest;
    crest.width = 2;
    crest.height = 1;
    crest.imageData = "\x01\x02\x03\x04\x05\x06";
    Write("override/cs_crest.tga", DataTools::BuildTga(crest));
    // The program keeps the providers; the tests after this one do not.
    const SavedTextureHooks savedHooks;
    StartClient();
    EXPECT_EQ(OpenTGAHook, &ProvideTGA);
    EXPECT_EQ(TextStreamOpenHook, &ProvideFileData);
    EXPECT_EQ(TextStreamCloseHook, &ReleaseFileData);
    EXPECT_EQ(OpenDDSHook, &ProvideDDS);
    EXPECT_EQ(Open4PCHook, &Provide4PC);
    EXPECT_EQ(OpenPLTHook, &ProvidePLT);
    EXPECT_EQ(ReleasePLTHook, &ReleasePLT);
    EXPECT_EQ(OpenTPCHook, &ProvideTPC);
    EXPECT_EQ(ReleaseTextureHook, &ReleaseTexture);

    SafePointer<CVorTexture> held;
    held.Set(CVorTexture::Acquire("cs_crest"));
    CVorTextureBasic* data = held->Resolve()->GetData();
    data->LoadPixels();
    EXPECT_FALSE(data->missing);
    EXPECT_EQ(data->pixels, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4})) << "red first, from the override folder";
    CVorTexture* reference = held.Get();
    held.Clear();
    CVorTexture::ReleaseIfUnused(reference);

    // A model preloaded while the client runs goes before the sources do.
    Write("override/cs_mast.mdl", std::string("\0mast", 5));
    PreloadModel("cs_mast");
    EXPECT_EQ(CVorpenModel::Preloaded().size(), 1u);
    m_client.Shutdown();
    EXPECT_TRUE(CVorpenModel::Preloaded().empty());
}

} // namespace
