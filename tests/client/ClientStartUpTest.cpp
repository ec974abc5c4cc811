// The client's start-up publishes the engine's talk table with the client's
// answers to its tokens, the session makes and frees the rules object, and
// the movie player plays at the client's volume, each frame logs the file
// errors; shutdown takes each of them off its program-wide pointer again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ClientFolderFixture.h"
#include "audio/CExoSoundStream.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "datatools/Archives.h"
#include "datatools/ImageBuilder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "datatools/WaveBuilder.h"
#include "datatools/WalkmeshBuilder.h"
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
#include "render/textures/TextureLoading.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureTestSupport.h"
#include "server/app/CQVWorldClock.h"
#include "game/CGameObject.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "platform/WinRuntime.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/movie/MovieTestSupport.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoLocText.h"
#include "resources/CExoResourceManager.h"
#include "resources/CQVTlkTable.h"
#include "server/rules/CQVRules.h"
#include "support/AliasedFolderFixture.h"
#include "support/ScopedEnvironment.h"

namespace {

using Zel::Test::ScopedEnvironment;

// Engine-style path: an alias in braces, then a backslash. Tests append a subfolder to it, such as
// "\\live2", to make the target of another alias, so it must stay in this form and not be a host
// path.
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\clientstart";

// String references of the test's talk tables.
enum Text : std::uint32_t {
    // The first four values are the positions of the texts in WriteTalkTable's list, so the two
    // must change together. The last is reached there by padding the table with empty entries.
    kTextUnknown = 0,
    kTextStranger = 1,
    kTextTitle = 2,
    kTextWelcome = 3,
    kTextUnknownKey = 48144,
};

// Writes the talk table and rule tables before any client runs, and leaves the start itself to
// each test. Start-up reads the environment, the path aliases, the settings and the files, so a
// test sets up its own before it calls StartClient. Derived fixtures add their files in SetUp
// after this one's.
class ClientStartUpTest : public Zel::Test::ClientFolderFixture {
protected:
    ClientStartUpTest() : ClientFolderFixture(kFolder) {}

    void SetUp() override
    {
        ClientFolderFixture::SetUp();
        WriteTables();
        // The welcome text holds both tokens of stringtokens.2da, so one lookup exercises both
        // rows. The words in angle brackets must match that table's Name column.
        WriteTalkTable("dialog.tlk", 0, "Welcome to <Title>, <FirstName>.");
    }

    // Builds a table whose entries 0 to 3 are the texts below, followed by empty ones up to 48143
    // and "unbound" at 48144. Calling it again with the same name gives that file another language
    // id or welcome text.
    void WriteTalkTable(const std::string& fileName, std::uint32_t language, const char* welcome) const
    {
        DataTools::TlkFileSpec spec;
        spec.languageId = language;
        for (const char* text : {"Unknown", "stranger", "The Long Road", welcome})
            spec.entries.push_back({.text = text});
        // Four entries are in place, so this adds 48140 empty ones at positions 4 to 48143. The
        // next push_back then lands exactly on kTextUnknownKey; an entry added between the two
        // would shift it.
        spec.entries.resize(kTextUnknownKey);
        spec.entries.push_back({.text = "unbound"});
        Write(fileName, DataTools::BuildTlk(spec));
    }

    void WriteTables() const
    {
        // The Title row points through Str0 at talk table entry 2, "The Long Road". The FirstName
        // row has no Str cell but Param 1, which is entry 1, "stranger". Together they turn the
        // welcome text into "Welcome to The Long Road, stranger."
        const DataTools::TwoDATable tokens = {
            .columns = {"Name", "Type", "Param", "Str0", "Str1", "Str2", "Str3"},
            .rows = {{"0", {"Title", "0", "0", "2", "****", "****", "****"}},
                     {"1", {"FirstName", "3", "1", "****", "****", "****", "****"}}},
        };
        // The session test expects a class count of 2, which comes from these two rows.
        const DataTools::TwoDATable classes = {
            .columns = {"Label", "Name", "Lower"},
            .rows = {{"0", {"Soldier", "0", "0"}}, {"1", {"Scout", "0", "0"}}},
        };
        Write("override/stringtokens.2da", DataTools::BuildTextTwoDA(tokens));
        Write("override/classes.2da", DataTools::BuildTextTwoDA(classes));
    }

    // Starts the client with no arguments and demands the result 0. An ASSERT in a helper leaves
    // the helper and not the calling test, so tests that go on to use the core or the table assert
    // those pointers themselves.
    void StartClient()
    {
        ASSERT_EQ(m_client.StartUp(0, CExoText(), CExoText(), CExoText()), 0);
    }

    // One client serves the whole test. The tests that loop start it again after each Shutdown, so
    // they also check that a second start finds nothing left over from the first.
    CClientExoApp m_client;
};

TEST_F(ClientStartUpTest, TheTalkTableResolvesTextsAndTokensUntilShutdown)
{
    // Start-up picks the dialogue file by the preferred language. Fixing it here keeps the
    // machine's own setting from asking for a file the test did not write.
    const ScopedEnvironment language("LANGUAGE", "en");
    StartClient();
    ASSERT_NE(GetTlkTable(), nullptr);
    EXPECT_EQ(GetTlkTable(), m_client.GetCore()->GetTalkTable());

    CExoLocText title;
    // The text object gets a reference and no characters of its own, so the string read below has
    // to come from the published talk table.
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
    // The table is handed the address of a local object, so the pointer has to come off again
    // before the object ends; the client is a fixture member and lives longer.
    m_client.GetCore()->GetTalkTable()->SetAttachedObject(&placeable);
    // The reference is the one already fetched twice above. A cache that kept the expanded text
    // would still answer "stranger" here, so the changed name shows that tokens are expanded at
    // each fetch.
    EXPECT_STREQ(m_client.GetTlkString(kTextWelcome).GetChars(), "Welcome to The Long Road, NO OBJECT.");
    m_client.GetCore()->GetTalkTable()->SetAttachedObject(nullptr);
    // Without an input object every key is the unknown key.
    EXPECT_STREQ(m_client.GetKeyName(20).GetChars(), "unbound");

    m_client.Shutdown();
    EXPECT_EQ(GetTlkTable(), nullptr);
    // The core object itself is still there after Shutdown; what is gone is the talk table it held
    // and the cached strings.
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
    // A region suffix does not matter: "fr_FR" finds the French file and "en_GB" the plain one.
    // "pl" has no file of its own here and falls back to dialog.tlk, whose language id is 0.
    const Case cases[] = {
        {"fr_FR", "dialogfr.tlk", 1},
        {"it", "dialogit.tlk", 2},
        {"de", "dialogde.tlk", 3},
        {"es", "dialoges.tlk", 4},
        {"en_GB", "dialog.tlk", 0},
        {"pl", "dialog.tlk", 0},
    };
    // All the files are written before the first start, so every case chooses among the same set.
    // Each carries its own language id, which is how a wrong choice shows. dialog.tlk already
    // exists from SetUp with id 0.
    for (const Case& c : cases) {
        if (std::string(c.fileName) != "dialog.tlk")
            WriteTalkTable(c.fileName, c.languageId, "");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set inside the loop and before StartClient, since the file is chosen during start-up.
        // The variable gets its earlier value back when the iteration ends.
        const ScopedEnvironment language("LANGUAGE", c.language);
        StartClient();
        EXPECT_EQ(m_client.GetLanguage(), c.languageId);
        m_client.Shutdown();
    }
}

// A missing file does not make start-up fail: StartClient still demands 0, the table is published,
// a lookup gives an empty text and the language reads as 0.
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

// A live-content folder gives its text pack to the talk table's slot of its
// number and its key file, resource images and archives to the resources;
// a folder that holds nothing, or has no path, gives nothing.
TEST_F(ClientStartUpTest, LiveFoldersAddTheirTextPackKeyFileImagesAndArchives)
{
    // This is 48149, past the main table's last entry at 48144. The main file cannot answer for
    // it, so the text has to come from the pack.
    constexpr std::uint32_t kPackText = kTextUnknownKey + 5;
    DataTools::TlkFileSpec pack;
    pack.entries.resize(kPackText);
    pack.entries.push_back({.text = "from the pack"});
    Write("live2/live2.tlk", DataTools::BuildTlk(pack));
    constexpr std::uint16_t kTable = 2017;
    // Makes a list of one small resource. Each source below gets a different resource name under
    // the same type, so finding a name proves that this very source was added.
    const auto entries = [](const char* name) { return std::vector<DataTools::ArchiveEntry>{{name, kTable, "x"}}; };
    // The key file refers to its data file by the name given here, so the data must be written as
    // live2.dak beside it.
    const DataTools::KeyFileSet keyFile = DataTools::BuildKeyFileSet({{"live2.dak", entries("lv_keyed")}});
    Write("live2/live2.key", keyFile.key);
    Write("live2/live2.dak", keyFile.dataFiles[0]);
    Write("live2/live2.mod", DataTools::BuildErf({.kind = DataTools::ErfKind::Mod, .entries = entries("lv_module")}));
    Write("live2/rimsxbox/live2.rim", DataTools::BuildRim(entries("lv_image")));
    Write("live2/rimsxbox/live2dx.rim", DataTools::BuildRim(entries("lv_extra")));
    Write("live2/override/textures.erf", DataTools::BuildErf({.entries = entries("lv_texture")}));
    // The folder exists and is empty, and gets an alias below: the case of a live folder that has
    // a path but gives nothing. The slots without an alias are the case of no path.
    std::filesystem::create_directories(m_folder / "live4");
    for (const char* slot : {"2", "4"})
        m_system.GetPathAliases().AddAlias((std::string("LIVE") + slot).c_str(),
                                           (std::string(kFolder) + "\\live" + slot).c_str());

    const ScopedEnvironment language("LANGUAGE", "en");
    StartClient();
    // The main file does not hold the reference, the pack in slot 2 does;
    // the absent packs 1 and 3-6 leave their slots empty.
    EXPECT_STREQ(m_client.GetTlkString(kPackText).GetChars(), "from the pack");
    EXPECT_STREQ(m_client.GetTlkString(kTextTitle).GetChars(), "The Long Road");
    const CExoResourceManager& manager = *GetExoResourceManager();
    struct Source {
        const char* resource;
        int kind;
    };
    // Reports of the kind are checked as well as the presence. The .mod and the .erf both count as
    // archives, and the two .rim files as images, although one module and one texture pack lie in
    // different folders.
    for (const Source& source : {Source{"lv_keyed", kSourceKeyFile}, Source{"lv_module", kSourceArchive},
                                 Source{"lv_image", kSourceImage}, Source{"lv_extra", kSourceImage},
                                 Source{"lv_texture", kSourceArchive}}) {
        int kind = 0;
        EXPECT_TRUE(manager.HasResource(CResName(source.resource), kTable, &kind)) << source.resource;
        EXPECT_EQ(kind, source.kind) << source.resource;
    }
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
    // The logs folder lies outside the test's own folder, so a log from an earlier run may still
    // be there. With it gone, the first frame has to create the file and write the header.
    std::filesystem::remove(path);
    // Reads the whole log afresh at each call, so it sees what the latest frame added. A log that
    // does not exist reads as an empty string.
    const auto logText = [&] {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string header = "Zerun Patch 2 Error Logging File\n"
                               "This file has been generated to help provide information on read/write "
                               "irregularities\n";

    // The second frame appends to the log the first one started.
    for (const char* error : {"first failure", "second failure"}) {
        // The error waits in a program-wide text until a frame takes it. RunFrame prints it,
        // writes it to the log and empties the text, and the checks below follow those three
        // results in turn.
        AppendFileErrorText(error);
        testing::internal::CaptureStdout();
        EXPECT_EQ(m_client.RunFrame(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("ERROR_TO_BE_LOGGED: ") + error + "\n");
        EXPECT_TRUE(TakeFileErrorText().IsEmpty());
        const std::string log = logText();
        // rfind with position 0 can match at the very start and nowhere else, so this means "the
        // log begins with the header". The find from position 1 then looks for a second copy.
        EXPECT_EQ(log.rfind(header, 0), 0u) << log;
        EXPECT_EQ(log.find(header, 1), std::string::npos) << "the header is written once";
        // The position found is the newline that ends the date line, not the first letter of the
        // error, because the newline is part of the text searched for.
        const std::size_t entry = log.find(std::string("\n") + error);
        ASSERT_NE(entry, std::string::npos) << log;
        // The date line ("mm/dd/yy") comes right before the text.
        ASSERT_GE(entry, 9u);
        // The eight characters of "mm/dd/yy" stand at entry - 8 to entry - 1, so entry - 9 is the
        // newline that ends the line before. Counting the same way, entry - 6 is the first slash.
        EXPECT_EQ(log.substr(entry - 9, 1), "\n");
        EXPECT_EQ(log[entry - 6], '/');
    }

    // A frame without errors writes nothing.
    const std::string before = logText();
    testing::internal::CaptureStdout();
    m_client.RunFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(logText(), before);

    // A log that has reached 1 MiB takes no more entries; the errors are
    // still printed and taken.
    std::filesystem::resize_file(path, CClientAppCore::kMaxFileErrorLogBytes);
    AppendFileErrorText("third failure");
    testing::internal::CaptureStdout();
    m_client.RunFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR_TO_BE_LOGGED: third failure\n");
    EXPECT_TRUE(TakeFileErrorText().IsEmpty());
    EXPECT_EQ(std::filesystem::file_size(path), CClientAppCore::kMaxFileErrorLogBytes);
    m_client.Shutdown();
    EXPECT_FALSE(std::filesystem::exists(m_folder / "fileerror.log"));
}

TEST_F(ClientStartUpTest, TheSessionMakesAndFreesTheRules)
{
    StartClient();
    // Start-up alone does not make the rules; they belong to the session and appear with
    // CreateSessionObjects.
    EXPECT_EQ(GetRules(), nullptr);
    m_client.CreateSessionObjects();
    ASSERT_NE(GetRules(), nullptr);
    EXPECT_EQ(GetRules()->GetClassCount(), 2);
    m_client.ReleaseSession();
    EXPECT_EQ(GetRules(), nullptr);

    // Rules published by someone else are used, and left to their owner.
    CQVRules published;
    // From here the program-wide pointer leads to a local object. It has to be reset before the
    // object ends, and also before the last part, which needs an empty pointer so that the session
    // makes rules of its own.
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

// GetMovieVolume is static and is given no client, so the values it returns show that the volume
// is found through the host that start-up installed.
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
    // The option is a percentage: 50 becomes 0.5 and 100 becomes 1.0. With endMovieMusic set the
    // result is 0 whatever the option says, which the last case checks at full volume.
    for (const Case& c : {Case{100, 0, 1.0f}, Case{50, 0, 0.5f}, Case{100, 1, 0.0f}}) {
        m_client.GetOptions()->movieVolume = c.volume;
        m_client.GetCore()->endMovieMusic = c.endMovieMusic;
        // The volume is a std::uint8_t, which a stream would print as a character; the conversion
        // to int makes the failure message show the number.
        EXPECT_FLOAT_EQ(CExoMoviePlayerInternal::GetMovieVolume(), c.expected) << int{c.volume};
    }
    // The last case left the flag at 1, which would mute the movie played below.
    m_client.GetCore()->endMovieMusic = 0;

    std::filesystem::create_directories(m_folder / "movies");
    ASSERT_TRUE(Zel::Test::WriteClip(m_folder / "movies" / "intro.bik", {{{"gray", 3}}, 16, 16, 10}));
    Zel::Test::PlaybackScript script;
    bool playingDuringMovie = false;
    // PlayMovies returns when playback is over, so the playing state can be seen as true from
    // inside it alone. The callback runs during playback and keeps the value of its latest call.
    script.onPump = [&] { playingDuringMovie = m_client.IsMoviePlaying(); };
    CExoArray<CExoText> names;
    names.Add("intro");
    testing::internal::CaptureStdout();
    {
        // The scripted platform stands in for the real one as long as this object lives. The block
        // ends it right after playback, before the results are read and the client shuts down.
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
    // One step in twenty to the second, so the frame that follows must report 1 / 20 = 0.05
    // seconds to the renderer.
    clock->SetFixedStep(1, 20);
    m_client.RunFrame();
    EXPECT_FLOAT_EQ(GetFrameTimeStep(), 0.05f);
    clock->Freeze();
    m_client.RunFrame();
    EXPECT_EQ(GetFrameTimeStep(), 0.0f) << "a frozen clock steps nothing";
    // The step is program-wide and the frozen clock left it at 0. Tests that run later in the same
    // process get a moving time again.
    SetFrameTimeStep(0.1f);
    m_client.Shutdown();
}

TEST_F(ClientStartUpTest, TheScenesSizeCullingAsksTheClientAboutMinigames)
{
    // Start-up installs the client's query in a program-wide pointer. The one found here is kept
    // and put back at the end, so that other scene tests do not depend on this one having run.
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
    // Two pixels of three bytes each. The file stores blue, green, red, so 1, 2, 3 is expected
    // back as 3, 2, 1 and 4, 5, 6 as 6, 5, 4.
    DataTools::TgaImage crest;
    crest.width = 2;
    crest.height = 1;
    crest.imageData = "\x01\x02\x03\x04\x05\x06";
    Write("override/cs_crest.tga", DataTools::BuildTga(crest));
    // The program keeps the providers; the tests after this one do not.
    const SavedTextureHooks savedHooks;
    StartClient();
    // Each hook is compared with its own provider, so two providers installed the wrong way round
    // are noticed even where their signatures match.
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
    // The plain pointer is fetched while the holder still has the texture, since Clear makes the
    // holder let go of it. ReleaseIfUnused comes last: with the holder still set, the texture
    // would count as in use.
    CVorTexture* reference = held.Get();
    held.Clear();
    CVorTexture::ReleaseIfUnused(reference);

    // A model preloaded while the client runs goes before the sources do.
    Write("override/cs_mast.mdl", std::string("\0mast", 5));
    // The model file is five bytes long and begins with a zero byte, so its length was passed
    // explicitly; a string made from the literal alone would be empty.
    PreloadModel("cs_mast");
    EXPECT_EQ(CVorpenModel::Preloaded().size(), 1u);
    m_client.Shutdown();
    EXPECT_TRUE(CVorpenModel::Preloaded().empty());
}

} // namespace

namespace {

// Start-up as the settings file and the device decide it: the display mode,
// the layout size, the texture pack, the sound start, the language, and the
// session's tables.
class ClientStartUpSettingsTest : public ClientStartUpTest {
protected:
    // The base fixture's folder and tables come first, then the settings are removed, so that
    // every test begins without a settings file unless it writes one. The three tables are those
    // that start-up and the session read for texture packs, inventory sounds and surfaces.
    void SetUp() override
    {
        ClientStartUpTest::SetUp();
        std::filesystem::remove(m_settingsPath);
        const DataTools::RuleTableSet tables = DataTools::BuildRuleTableSet();
        for (const char* name : {"texpacks", "inventorysnds", "surfacemat"})
            Write(std::string("override/") + name + ".2da", DataTools::BuildRuleTableFile(tables.tables.at(name)));
        // A copy of the whole program-wide entry state, taken before any client changes the screen
        // size, colour depth or display request. TearDown assigns it back.
        m_savedEntry = Zel::GetEntryState();
    }

    // Puts back the program-wide state these tests change. The mode list is a pointer to a vector
    // in the test's body, so it is taken off here; the archive slots, texture share and budget are
    // those a texture pack sets. The base runs last, in the reverse order of SetUp.
    void TearDown() override
    {
        Zel::SetDisplayModeList(nullptr);
        Zel::ResetDeviceProfile();
        Zel::GetEntryState() = m_savedEntry;
        ClearArchiveSlot(1);
        ClearArchiveSlot(2);
        SetDynamicTextureShare(0.5f);
        SetTextureBudget(kDefaultTextureBudget);
        std::filesystem::remove(m_settingsPath);
        ClientStartUpTest::TearDown();
    }

    // The stream is a temporary, so the file is written out and closed by the end of the statement
    // and a StartClient right after it reads the complete text. Any earlier settings are replaced,
    // not added to.
    void WriteSettings(const std::string& text) const { std::ofstream(m_settingsPath, std::ios::binary) << text; }

    std::string ReadSettings() const
    {
        std::ifstream file(m_settingsPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The desktop's usual format: four bytes a pixel, the fourth unused.
    static SDL_DisplayMode Mode(int width, int height, int refresh, Uint32 format = SDL_PIXELFORMAT_RGB888)
    {
        // The braces zero every field, including the driver pointer that is not set below.
        SDL_DisplayMode mode{};
        mode.format = format;
        mode.w = width;
        mode.h = height;
        mode.refresh_rate = refresh;
        return mode;
    }

    const std::filesystem::path m_settingsPath = Zel::Test::DevicePath(kSettingsFileName);
    Zel::EntryState m_savedEntry;
};

TEST_F(ClientStartUpSettingsTest, TheDisplayStartsAtTheSettingsModeElseTheLargestPreferringSixteenHundred)
{
    struct Case {
        const char* what;
        const char* settings;
        std::vector<SDL_DisplayMode> modes;
        // An index into modes, in the order listed, not a size or a platform mode number.
        std::int32_t expectedMode;
    };
    // Traced for the first two cases: 1600 x 1200 at 60 is index 1 and wins although 1920 x 1200
    // is larger. Listed at 75 only, it loses its preference, and the largest size is taken; of its
    // two rates the one at 60, index 2, is expected.
    const Case cases[] = {
        {"no settings, 1600 x 1200 at 60 listed", "",
         {Mode(800, 600, 60), Mode(1600, 1200, 60), Mode(1920, 1080, 60), Mode(1920, 1200, 60)}, 1},
        {"no settings, 1600 x 1200 only at 75: the largest", "",
         {Mode(800, 600, 60), Mode(1600, 1200, 75), Mode(1920, 1200, 60), Mode(1920, 1200, 50)}, 2},
        {"no settings, 1600 x 1200 at 16 and at 32 bits: the 32-bit one", "",
         {Mode(1600, 1200, 60, SDL_PIXELFORMAT_RGB565), Mode(1600, 1200, 60, SDL_PIXELFORMAT_ARGB8888),
          Mode(1920, 1200, 60)},
         1},
        {"no settings, 1600 x 1200 only at 16 bits: the largest", "",
         {Mode(1600, 1200, 60, SDL_PIXELFORMAT_RGB565), Mode(1920, 1200, 60)}, 1},
        {"an empty graphics section", "[Graphics Options]\n", {Mode(1024, 768, 60), Mode(1280, 960, 60)}, 1},
        {"the settings' mode", "[Graphics Options]\nWidth=1280\nHeight=960\nRefreshRate=60\n",
         {Mode(1600, 1200, 60), Mode(1280, 960, 60)}, 1},
        {"the settings' mode unlisted: 800 x 600", "[Graphics Options]\nWidth=1152\nHeight=864\n",
         {Mode(1600, 1200, 60), Mode(800, 600, 60)}, 1},
    };
    Zel::DeviceProfile desktop;
    desktop.pointWidth = 2560;
    desktop.pointHeight = 1440;
    // Set before the first start, because the layout width comes from the device's screen. All the
    // cases share this desktop, so the screen width stays 2560 whichever mode is chosen.
    Zel::SetDeviceProfile(desktop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.settings);
        Zel::SetDisplayModeList(&c.modes);
        // Cleared for each case, so that the 2 checked below was requested by this start and not
        // by the one before.
        Zel::GetEntryState().displayChangeRequest = 0;
        StartClient();
        EXPECT_EQ(m_client.GetCore()->displayMode, c.expectedMode);
        const SDL_DisplayMode& mode = c.modes[static_cast<std::size_t>(c.expectedMode)];
        // A screen wider than 1024 is the layout's width; start-up asks for
        // the whole screen.
        EXPECT_EQ(Zel::GetEntryState().screenWidth, 2560);
        EXPECT_EQ(Zel::GetEntryState().screenHeight, 768);
        EXPECT_EQ(Zel::GetEntryState().colourDepth, 32) << mode.w;
        EXPECT_EQ(Zel::GetEntryState().displayChangeRequest, 2);
        EXPECT_TRUE(m_client.GetOptions()->fullScreen) << "the options know the display is set";
        m_client.Shutdown();
    }
}

TEST_F(ClientStartUpSettingsTest, TheLayoutIs768HighAndAsWideAsTheScreenTheModeOr1024)
{
    // A screen 1366 wide is its own width; 1024 wide, the mode's; narrower,
    // 1024.
    struct Case {
        std::int32_t screen;
        std::int32_t width;
    };
    for (const Case& c : {Case{1366, 1366}, Case{1024, 1600}, Case{960, 1024}}) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        // Called on the class without a client, to check the width rule apart from any device. The
        // second argument is the width of the display mode, which decides in the 1024 case alone.
        CClientAppCore::GetLogicalScreenSize(c.screen, 1600, width, height);
        EXPECT_EQ(width, c.width) << c.screen;
        EXPECT_EQ(height, 768) << c.screen;
    }

    // Through the devices' screens: a wide phone's drawing area (1333), a
    // desktop 1024 wide, a small phone's (960). A window asked for is full
    // screen when the layout does not fit inside the desktop, which on
    // these screens it never does.
    struct Device {
        Zel::DeviceKind kind;
        int pointWidth;
        int pointHeight;
        std::int32_t width;
        std::int32_t request;
    };
    const std::vector<SDL_DisplayMode> modes = {Mode(1600, 1200, 60), Mode(640, 480, 60)};
    Zel::SetDisplayModeList(&modes);
    StartClient();
    CClientAppCore& core = *m_client.GetCore();
    for (const Device& device : {Device{Zel::DeviceKind::Phone, 736, 414, 1333, 2},
                                 Device{Zel::DeviceKind::Desktop, 1024, 768, 1600, 2},
                                 Device{Zel::DeviceKind::Phone, 480, 320, 1024, 2},
                                 Device{Zel::DeviceKind::Desktop, 1920, 1080, 1920, 2}}) {
        SCOPED_TRACE(device.pointWidth);
        Zel::DeviceProfile profile;
        profile.kind = device.kind;
        profile.pointWidth = device.pointWidth;
        profile.pointHeight = device.pointHeight;
        Zel::SetDeviceProfile(profile);
        // SetDisplayMode does nothing when asked for the mode already in use. Without this reset,
        // mode 0 would be skipped and the new device's width would not be worked out.
        core.displayMode = CClientAppCore::kNoDisplayMode;
        // Mode 0 is 1600 wide, which is where the 1600 of the 1024-wide desktop comes from. The
        // second argument asks for a window, yet each device is expected to end with request 2,
        // the whole screen.
        ASSERT_EQ(m_client.SetDisplayMode(0, 1), 1);
        EXPECT_EQ(Zel::GetEntryState().screenWidth, device.width);
        EXPECT_EQ(Zel::GetEntryState().screenHeight, 768);
        EXPECT_EQ(Zel::GetEntryState().displayChangeRequest, device.request);
    }
    // The mode in use changes nothing; one the platform does not list fails.
    Zel::GetEntryState().displayChangeRequest = 0;
    EXPECT_EQ(m_client.SetDisplayMode(0, 2), 1);
    EXPECT_EQ(Zel::GetEntryState().displayChangeRequest, 0);
    // The list has two modes, so index 2 is the first one past its end. The call reports 0 and the
    // mode in use stays as it was.
    EXPECT_EQ(m_client.SetDisplayMode(2, 2), 0);
    EXPECT_EQ(core.displayMode, 0);
    EXPECT_TRUE(m_client.IsStandardResolution(1280, 960));
    EXPECT_FALSE(m_client.IsStandardResolution(1280, 720));
    m_client.Shutdown();
}

TEST_F(ClientStartUpSettingsTest, EveryTextureQualityAppliesThePackOfRowTwo)
{
    // Both pairs of packs exist on disk, so the names found in the slots below show which pair the
    // table's row chose and not merely which files were there.
    for (const char* pack : {"tpa", "guia", "tpc", "guic"}) {
        const DataTools::ArchiveEntry entry{std::string(pack) + "_mark", 3, "mark"};
        Write(std::string("texturepacks/") + pack + ".erf", DataTools::BuildErf({.entries = {entry}}));
    }
    m_system.GetPathAliases().AddAlias("TEXTUREPACKS", (std::string(kFolder) + "\\texturepacks").c_str());
    // One value past the table's rows, one other row and row 2 itself: all of them are expected to
    // end at pack 2.
    for (const char* quality : {"7", "0", "2"}) {
        SCOPED_TRACE(quality);
        WriteSettings(std::string("[Graphics Options]\nTexture Quality=") + quality + "\n");
        // Slots and budget are program-wide and keep their values after a shutdown. Emptying them
        // makes the checks below speak for this start and not for the last one.
        ClearArchiveSlot(1);
        ClearArchiveSlot(2);
        SetTextureBudget(kDefaultTextureBudget);
        StartClient();
        EXPECT_EQ(m_client.GetCore()->texturePack, 2);
        EXPECT_STREQ(GetArchiveSlot(1), "TEXTUREPACKS:tpa");
        EXPECT_STREQ(GetArchiveSlot(2), "TEXTUREPACKS:guia");
        EXPECT_EQ(GetTextureBudget(), 128 << 20);

        // The pack in use changes nothing.
        SetTextureBudget(kDefaultTextureBudget);
        // The budget was just moved away from the pack's 128 MiB to serve as a marker. Applying
        // the pack again would overwrite it, so the unchanged budget shows that the call returned
        // early, still reporting 1.
        EXPECT_EQ(m_client.SetTexturePack(2), 1);
        EXPECT_EQ(GetTextureBudget(), kDefaultTextureBudget);
        // The session's end leaves no pack chosen.
        m_client.CreateSessionObjects();
        EXPECT_EQ(m_client.ReleaseSession(), 0);
        EXPECT_EQ(m_client.GetCore()->texturePack, CClientAppCore::kNoTexturePack);
        m_client.Shutdown();
    }
    // Past the table's rows nothing is applied.
    StartClient();
    EXPECT_EQ(m_client.SetTexturePack(3), 0);
    // The number asked for is kept as the current pack even though the call returned 0.
    EXPECT_EQ(m_client.GetCore()->texturePack, 3);
    m_client.Shutdown();
}

TEST_F(ClientStartUpSettingsTest, ASoundStartThatDiedAsksForSoftwareMixingNextTime)
{
    // A finished start leaves "Sound Init=0" behind, so a 1 found at the next start means the last
    // one did not get that far. The value found is carried into "Force Software" and the marker
    // ends at 0 in both cases.
    for (const char* init : {"1", "0"}) {
        SCOPED_TRACE(init);
        WriteSettings(std::string("[Sound Options]\nSound Init=") + init + "\n");
        StartClient();
        // Read while the client still runs, so these values were written during start-up and not
        // by Shutdown.
        const std::string settings = ReadSettings();
        EXPECT_NE(settings.find(std::string("Force Software=") + init), std::string::npos) << settings;
        EXPECT_NE(settings.find("Sound Init=0"), std::string::npos) << settings;
        EXPECT_NE(settings.find("Number 2D Voices=24"), std::string::npos) << settings;
        EXPECT_NE(settings.find("2D3D Bias=0.00"), std::string::npos) << settings;
        m_client.Shutdown();
    }
    // The interface keys are written when absent, the delay when not
    // positive.
    WriteSettings("[Game Options]\nTooltipDelay Sec=-3\n");
    StartClient();
    EXPECT_NE(ReadSettings().find("TooltipDelay Sec=1"), std::string::npos) << ReadSettings();
    EXPECT_NE(ReadSettings().find("EnableHardwareMouse=1"), std::string::npos) << ReadSettings();
    EXPECT_TRUE(m_client.GetOptions()->hardwareMouse);
    m_client.Shutdown();
}

// A non-zero "EnableReleaseLogging" switches the base library's release
// logging on; a file without it, or with 0, leaves the switch as it is.
TEST_F(ClientStartUpSettingsTest, TheReleaseLoggingKeySwitchesTheBaseLibrarysLoggingOn)
{
    struct Case {
        const char* settings;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"", false, false},
        {"", true, true},
        {"[Game Options]\nEnableReleaseLogging=0\n", false, false},
        {"[Game Options]\nEnableReleaseLogging=2\n", false, true},
    };
    for (const Case& c : cases) {
        // The first two cases have the same empty settings, so the earlier state of the switch is
        // added to tell them apart in a failure message.
        SCOPED_TRACE(testing::Message() << c.settings << c.before);
        // The switch is program-wide and outlives the client, so each case sets it first. Starting
        // from true with no key present shows that start-up can turn it on but does not turn it
        // off.
        CExoLog::SetReleaseLogging(c.before);
        WriteSettings(c.settings);
        StartClient();
        EXPECT_EQ(CExoLog::IsReleaseLoggingOn(), c.after);
        m_client.Shutdown();
    }
    CExoLog::SetReleaseLogging(false);
}

TEST_F(ClientStartUpSettingsTest, TheTalkTablesLanguageSetsTheCharacterTypesAndTheSpecialLanguage)
{
    const ScopedEnvironment english("LANGUAGE", "en");
    // The Central European character set where the system has it: built
    // here when the system can build it.
    const std::filesystem::path locales = m_folder / "locales";
    std::filesystem::create_directories(locales);
    const std::string build = "localedef -i pl_PL -f CP1250 " + (locales / "pl_PL.CP1250").string() + " >/dev/null 2>&1";
    // An exit status of 0 means the locale was built. Elsewhere the test still runs and expects
    // the character types to stay unchanged for language 5.
    const bool built = std::system(build.c_str()) == 0;
    // The C library looks for locales in this folder, so the variable must be set before start-up
    // asks for the new character set.
    const ScopedEnvironment localePath("LOCPATH", locales.c_str());
    // Copied into a string at once, because the text setlocale returns may be overwritten by a
    // later call, and this value is needed after several.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);

    struct Case {
        std::uint32_t language;
        bool special;
    };
    // Language 0 changes nothing, 5 changes the character types, and 1000 is a special language
    // with a record of its own. The flag and the record are expected to agree in each case.
    for (const Case& c : {Case{0, false}, Case{5, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.language);
        WriteTalkTable("dialog.tlk", c.language, "");
        StartClient();
        EXPECT_EQ(m_client.GetLanguage(), c.language);
        EXPECT_EQ(m_client.GetCore()->specialLanguage, c.special);
        EXPECT_EQ(m_client.GetCore()->specialLanguageRecord != nullptr, c.special);
        EXPECT_STREQ(m_client.GetCore()->unknownText.GetChars(), "Unknown");
        const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
        if (c.language == 5 && built)
            EXPECT_EQ(ctype, "pl_PL.CP1250");
        else
            EXPECT_EQ(ctype, before);
        m_client.Shutdown();
        EXPECT_EQ(m_client.GetCore()->specialLanguageRecord, nullptr);
        // The character types belong to the whole process and not to the client, so they are put
        // back by hand before the next case compares against them.
        std::setlocale(LC_CTYPE, before.c_str());
    }
}

TEST_F(ClientStartUpSettingsTest, TheSessionReadsTheWalkableSurfacesAndTheInventorySounds)
{
    StartClient();
    // The index is a row of the inventory sound table. A row without a sound and a negative index
    // both give an unset name instead of failing, so callers can test the result with IsSet.
    EXPECT_STREQ(m_client.GetInventorySound(0).GetCString(), "it_cloth_rustle");
    EXPECT_FALSE(m_client.GetInventorySound(1).IsSet());
    EXPECT_STREQ(m_client.GetInventorySound(2).GetCString(), "it_metal_clink");
    EXPECT_FALSE(m_client.GetInventorySound(3).IsSet());
    EXPECT_FALSE(m_client.GetInventorySound(-1).IsSet());

    m_client.CreateSessionObjects();
    const DataTools::TwoDATable surfaces = DataTools::SurfaceMaterialTable();
    // The expected mask is worked out from the very table that was written, one bit for each row
    // whose Walk cell is "1". With rows 1 and 3 walkable it would be 2 + 8 = 10. The mask has 32
    // bits, so row 31 is the last it can hold.
    std::uint32_t expected = 0;
    const auto walk = std::find(surfaces.columns.begin(), surfaces.columns.end(), "Walk") - surfaces.columns.begin();
    for (std::size_t row = 0; row < surfaces.rows.size(); ++row) {
        if (surfaces.rows[row].cells[static_cast<std::size_t>(walk)] == "1")
            expected |= 1u << row;
    }
    // Without a walkable row both masks would be 0 and the comparison would pass without testing
    // anything.
    ASSERT_NE(expected, 0u);
    EXPECT_EQ(m_client.GetWalkableSurfaceMask(), expected);
    m_client.ReleaseSession();
    m_client.Shutdown();
    EXPECT_FALSE(m_client.GetInventorySound(0).IsSet());
}

} // namespace

namespace {

// The start-up movies are looked for in the movies folder: those there play
// in one list, each skippable, and those missing are left out with their
// flags; once played they do not play again.
TEST_F(ClientStartUpTest, TheStartUpMoviesFoundPlayInOneList)
{
    Zel::Test::EnsurePlatformStarted();
    std::filesystem::create_directories(m_folder / "movies");
    ASSERT_TRUE(Zel::Test::WriteClip(m_folder / "movies" / "daxlogo.bik", {{{"gray", 2}}, 16, 16, 10}));
    StartClient();
    CClientAppCore& core = *m_client.GetCore();
    // "legal" has no file in the folder, so neither its name nor its flag 0 may enter the lists.
    // The two lists run side by side by index, which is why the one flag left must be the 1 of
    // "daxlogo".
    m_client.QueueStartupMovie(CExoText("legal"), 0);
    m_client.QueueStartupMovie(CExoText("daxlogo"), 1);
    m_client.QueueStartupMovie(CExoText("daxlogo"), 1);
    ASSERT_EQ(core.startupMovies.GetCount(), 1) << "once, and only the one found";
    ASSERT_EQ(core.startupMovieFlags.GetCount(), 1);
    EXPECT_EQ(core.startupMovieFlags[0], 1);
    const std::string path = core.startupMovies[0].GetChars();
    EXPECT_NE(path.find("daxlogo.bik"), std::string::npos) << path;

    Zel::Test::PlaybackScript script;
    testing::internal::CaptureStdout();
    {
        const Zel::Test::ScriptedMoviePlatform platform(script);
        m_client.PlayStartupMovieQueue(1);
        EXPECT_FALSE(script.presented.empty());
        EXPECT_EQ(core.startupMovies.GetCount(), 0);
        EXPECT_EQ(core.startupMovieFlags.GetCount(), 0);

        // All four of the start-up: only the one there plays.
        script.presented.clear();
        m_client.PlayStartupMovies();
        EXPECT_FALSE(script.presented.empty());
        script.presented.clear();
        // The flag is set by hand, and the same call that played a movie a moment ago must now
        // present nothing.
        core.startupMoviesPlayed = 1;
        m_client.PlayStartupMovies();
        EXPECT_TRUE(script.presented.empty());
    }
    testing::internal::GetCapturedStdout();
    m_client.Shutdown();
}

} // namespace

namespace {

// Movies from scripts, saves and modules join the queue once each: from the
// movies folder, else the first live-content folder that has them; an alias
// name goes on unchanged, and a name that could lead out of the folders not
// at all.
TEST_F(ClientStartUpTest, AMovieIsQueuedOnceFromItsFolderAndOnlyByAPlainName)
{
    Zel::Test::EnsurePlatformStarted();
    const Zel::Test::ClipSpec clip{{{"gray", 1}}, 16, 16, 10};
    std::filesystem::create_directories(m_folder / "movies");
    std::filesystem::create_directories(m_folder / "live4" / "movies");
    ASSERT_TRUE(Zel::Test::WriteClip(m_folder / "movies" / "harbour.bik", clip));
    ASSERT_TRUE(Zel::Test::WriteClip(m_folder / "live4" / "movies" / "tidegate.bik", clip));
    StartClient();
    // Copies the queue's names into standard strings at the time of the call, so the list checked
    // after the accepted names can be compared with the one after the refused names.
    const auto queued = [&] {
        std::vector<std::string> names;
        for (const CExoText& name : m_client.GetQueuedMovies())
            names.push_back(name.GetChars());
        return names;
    };
    EXPECT_EQ(m_client.QueueMovie(CExoText("tidegate")), 0) << "no live-content folder: only the movies folder";
    // The alias is added after start-up and the next call already finds the movie, so live-content
    // folders are looked up when a movie is queued and not remembered from the start.
    m_system.GetPathAliases().AddAlias("LIVE4", (std::string(kFolder) + "\\live4").c_str());
    for (const char* name : {"harbour", "harbour", "tidegate", "MOVIES:harbour", "MOVIES:harbour"})
        EXPECT_EQ(m_client.QueueMovie(CExoText(name)), 1) << name;
    // Five calls all returned 1, yet three names are queued: asking again for a queued movie
    // counts as success and adds nothing. "harbour" and "MOVIES:harbour" are compared as text and
    // so stay two entries.
    const std::vector<std::string> names = queued();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(names[0].find("movies\\harbour.bik"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("live4\\movies\\tidegate.bik"), std::string::npos) << names[1];
    EXPECT_EQ(names[2], "MOVIES:harbour") << "an alias name as it stands";
    // These cover a step up to the parent folder, both kinds of slash, an alias that is not
    // defined, a path or nothing after an alias, an empty name and a plain name without a file.
    // Each returns 0 and leaves the queue at three.
    for (const char* refused : {"..\\movies\\harbour", "movies/harbour", "NOWHERE:harbour", "MOVIES:..\\x",
                                "MOVIES:", "LIVE4:movies\\tidegate", "", "missing"}) {
        EXPECT_EQ(m_client.QueueMovie(CExoText(refused)), 0) << refused;
    }
    EXPECT_EQ(queued().size(), 3u);
    m_client.Shutdown();
}

// The main menu gives the GUI the input and starts the title music, which
// goes on untouched while it plays unless a restart is asked for; the
// other variant replaces it, and its stop fades it out and deletes it.
TEST_F(ClientStartUpTest, TheMainMenuPlaysTheTitleMusicOnceUntilARestartIsAsked)
{
    // Two seconds of sound: 44100 frames at 22050 a second, which leaves the music playing while
    // the checks below run.
    Write("streammusic/ziv_izize_diri.wav",
          DataTools::BuildWave({.sampleRate = 22050, .channels = 1, .frames = 22050 * 2}));
    StartClient();
    CClientAppCore& core = *m_client.GetCore();
    m_client.ShowMainMenu();
    EXPECT_EQ(m_client.GetInputMode(), 2);
    ASSERT_NE(core.titleMusic, nullptr);
    EXPECT_STREQ(core.titleMusic->GetResName().GetChars(), "ziv_izize_diri");
    EXPECT_TRUE(core.titleMusic->IsPlaying());
    EXPECT_EQ(core.titleMusic->GetVolume(), 127);
    EXPECT_EQ(core.titleMusic->GetPriorityGroup(), 2);

    // Playing already: another call changes nothing, not even the volume.
    const CExoSoundStream* const first = core.titleMusic.get();
    m_client.PlayTitleMusic(1, 40, 2);
    EXPECT_EQ(core.titleMusic.get(), first);
    EXPECT_EQ(core.titleMusic->GetVolume(), 127);
    // A restart makes it again, at the volume asked for.
    core.titleMusicRestart = 1;
    m_client.PlayTitleMusic(1, 40, 2);
    ASSERT_NE(core.titleMusic, nullptr);
    // The same call was ignored above while the flag was clear, so volume 40 is the evidence of a
    // new stream. The flag goes back to 0, so one request gives one restart.
    EXPECT_EQ(core.titleMusic->GetVolume(), 40);
    EXPECT_TRUE(core.titleMusic->IsPlaying());
    EXPECT_EQ(core.titleMusicRestart, 0);
    // The quiet variant replaces it (this folder has no file of it).
    m_client.PlayTitleMusic(0, 127, 2);
    // The stream object exists even though its file is missing; it knows its name and simply does
    // not play. Callers therefore have to ask IsPlaying and not just test the pointer.
    ASSERT_NE(core.titleMusic, nullptr);
    EXPECT_STREQ(core.titleMusic->GetResName().GetChars(), "vov_ovori_doz");
    EXPECT_FALSE(core.titleMusic->IsPlaying());

    // StopTitleMusic returns when the fade is over and the stream deleted, so the call itself
    // takes at least half a second. The steady clock is used since it does not jump when the
    // system time is changed.
    const auto start = std::chrono::steady_clock::now();
    m_client.StopTitleMusic();
    EXPECT_EQ(core.titleMusic, nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "the fade runs out";
    m_client.Shutdown();
}

} // namespace
