// The client's options: the defaults, what the settings file's keys switch as
// they load, the derived gamma and mouse speed, the record of seen movies
// against the rules' "Movies" table, and the one rewrite of the file that
// saves them.
#include "client/CQVClientOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "datatools/RuleTableSet.h"
#include "exobase/CExoText.h"
#include "render/device/GLRender.h"
#include "resources/CExoResourceManager.h"
#include "support/AliasedFolderFixture.h"
#include "support/ManualTimeSource.h"
#include "support/ScopedRules.h"

namespace {

using Zel::Test::DevicePath;

// Holds what a test of the options would otherwise leave behind: the settings file on disk, the
// render options that GLRender keeps in static state, and the global resource manager. SetUp and
// TearDown both delete the file and reset the render options, so each test starts from no file and
// default device switches, whatever ran before it. The manager and the rules stay null unless a
// test calls PublishRules.
class ClientOptionsTest : public Zel::Test::AliasedFolderFixture {
protected:
    ClientOptionsTest() : AliasedFolderFixture("TABLES", "{kApplicationSupportFolderType}\\optionstables") {}

    void SetUp() override
    {
        AliasedFolderFixture::SetUp();
        std::filesystem::remove(m_settingsPath);
        GLRender::ResetRenderOptionsForTest();
    }

    void TearDown() override
    {
        // The rules go first because they were built on top of the manager. The global pointer is
        // then cleared before the manager is destroyed, so it does not dangle.
        m_rules.reset();
        if (m_manager != nullptr) {
            SetExoResourceManager(nullptr);
            m_manager.reset();
        }
        std::filesystem::remove(m_settingsPath);
        // The failed-save test puts a folder at this path. remove_all copes with a folder, a plain
        // file or nothing at all.
        std::filesystem::remove_all(m_settingsPath.string() + ".tmp");
        GLRender::ResetRenderOptionsForTest();
        AliasedFolderFixture::TearDown();
    }

    // The rules with the shared rule tables, "Movies" among them.
    void PublishRules()
    {
        // The order matters: the tables must be on disk before their folder is added as a source,
        // and the manager must be registered and filled before ScopedRules is built. ASSERT_TRUE
        // returns from this helper only, so after a failure the calling test carries on with
        // m_rules still null.
        Zel::Test::WriteRuleTables(m_folder);
        m_manager = std::make_unique<CExoResourceManager>(CExoResourceManager::kMinimumBudget);
        SetExoResourceManager(m_manager.get());
        ASSERT_TRUE(m_manager->AddDirectorySource("TABLES:"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // Load that follows. Binary mode keeps each "\n" a single byte, which lets a test compare the
    // file byte for byte.
    void WriteSettings(const std::string& text) const { std::ofstream(m_settingsPath, std::ios::binary) << text; }

    // A missing file reads as an empty string, not as an error.
    std::string ReadSettings() const
    {
        std::ifstream file(m_settingsPath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    const std::filesystem::path m_settingsPath = DevicePath(kSettingsFileName);
    std::unique_ptr<CExoResourceManager> m_manager;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};

// The saved entries as "section/key=value" lines.
std::vector<std::string> Lines(const CQVClientOptions& options)
{
    // The entries keep the order GetSavedEntries gives them, so comparing two results checks order
    // and values together.
    std::vector<std::string> lines;
    for (const CExoSettingsEntry& entry : options.GetSavedEntries())
        lines.push_back(std::string(entry.section.GetChars()) + "/" + entry.key.GetChars() + "=" +
                        entry.value.GetChars());
    return lines;
}

TEST_F(ClientOptionsTest, WithoutASettingsFileEveryOptionKeepsItsDefaultAndNoDeviceSwitches)
{
    // A device state that no default would give: only a key could change it.
    GLRender::DisableGrass();
    GLRender::DisableFrameBufferEffects();
    CQVClientOptions options;
    // Both fields are moved off their defaults first. Load puts the difficulty back to 1, which
    // shows that it resets the file's options even when there is no file to read, while the camera
    // mode stays at 6 because Load does not touch it.
    options.difficultyLevel = 4;
    options.cameraMode = 6;
    // A missing file still counts as a successful load.
    EXPECT_EQ(options.Load(), 1);

    const CQVClientOptions fresh;
    EXPECT_EQ(Lines(options), Lines(fresh));
    EXPECT_EQ(options.difficultyLevel, 1);
    EXPECT_EQ(options.cameraMode, 6) << "not an option of the file";
    EXPECT_EQ(fresh.cameraMode, CQVClientOptions::kCameraOnAStick);
    EXPECT_EQ(fresh.lastBasicCameraMode, 1);
    EXPECT_TRUE(fresh.IsAutoRunOn() == false && fresh.IsGameplayFlagOn(CQVClientOptions::kAutoSaveBit));
    EXPECT_TRUE(fresh.IsGameFlagOn(CQVClientOptions::kAutoPauseEnemySightedBit));
    EXPECT_FALSE(fresh.IsGameFlagOn(CQVClientOptions::kAutoPauseEndOfRoundBit));
    // Grass and frame buffer effects remain off as set above: resetting the options to their
    // defaults does not push those defaults to the device.
    EXPECT_EQ(GLRender::GetRenderOptions().grass, 0);
    EXPECT_EQ(GLRender::GetRenderOptions().frameBuffer, 0);
    EXPECT_FALSE(std::filesystem::exists(m_settingsPath)) << "loading writes nothing";
}

TEST_F(ClientOptionsTest, GammaAndMouseSpeedFollowTheirSliders)
{
    struct Case {
        std::uint8_t brightness;
        float gamma;
    };
    // The three points lie on one falling line, 2.0 - 0.0177 * brightness: 57 gives 2.0 - 1.0089 =
    // 0.9911, and 100 gives 0.23. A brighter slider therefore means a lower gamma.
    for (const Case c : {Case{0, 2.0f}, Case{57, 0.9911f}, Case{100, 0.23f}}) {
        CQVClientOptions options;
        options.brightness = c.brightness;
        EXPECT_NEAR(options.GetGamma(), c.gamma, 1e-4f) << int(c.brightness);
    }
    CQVClientOptions options;
    // The speeds fit 10 + 0.45 * sensitivity, so 0 gives 10 and 100 gives 55. On that line the
    // default speed of 29.8 belongs to a sensitivity of 44.
    EXPECT_FLOAT_EQ(options.GetMouseSpeed(), 29.8f);
    options.mouseSensitivity = 0;
    EXPECT_FLOAT_EQ(options.GetMouseSpeed(), 10.0f);
    options.mouseSensitivity = 100;
    EXPECT_FLOAT_EQ(options.GetMouseSpeed(), 55.0f);
}

TEST_F(ClientOptionsTest, LoadedKeysSwitchTheirDevices)
{
    // Many values are out of range or malformed on purpose, so that one load shows which options
    // are clamped, which are masked, which are stored as read and which are ignored.
    WriteSettings("[Graphics Options]\nAllowSoftShadows=1\nSoft Shadows=0\nV-Sync=2\nGrass=0\n"
                  "Brightness=250\n"
                  "[Sound Options]\nMusic Volume=-4\nVoiceover Volume=40\nSound Effects Volume=300\n"
                  "Movie Volume=101\n"
                  "[Game Options]\nUse Small Fonts=1\nAuto Run=3\nDifficulty Level=258\n"
                  "Keyboard Camera DPS=nan\nKeyboard Camera Acceleration=12.5\nEnableCheats=1\n"
                  "[Autopause Options]\nEnd Of Combat Round=1\nEnemy Sighted=0\nNew Target Selected=0\n");
    Zel::Test::ManualTimeSource clock;
    CExoSoundSystem sound(nullptr, clock);
    // The sound system must be registered while Load runs, since that is when the volumes reach
    // it. It is a local object, so the global pointer is cleared again straight after the load.
    SetSoundSystem(&sound);
    CQVClientOptions options;
    options.Load();
    SetSoundSystem(nullptr);

    EXPECT_EQ(GLRender::GetRenderOptions().softShadowsAllowed, 1);
    EXPECT_EQ(GLRender::GetRenderOptions().softShadows, 0);
    EXPECT_EQ(options.softShadows, 0);
    EXPECT_EQ(options.vSync, 2) << "stored as read";
    EXPECT_EQ(GLRender::GetRenderOptions().grass, 0);
    // Brightness and volumes are held to the sliders' 0..100.
    EXPECT_EQ(options.brightness, 100);
    EXPECT_EQ(options.musicVolume, 0);
    EXPECT_EQ(options.soundEffectsVolume, 100);
    EXPECT_EQ(options.movieVolume, 100);
    // The device takes volumes as fractions of the clamped slider: -4 is held to 0 and gives 0.0,
    // 40 gives 0.4, and 300 is held to 100 and gives 1.0.
    EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sound.GetVoiceVolume(), 0.4f);
    EXPECT_FLOAT_EQ(sound.GetEffectsVolume(), 1.0f);
    // A bit keeps the number's lowest bit, a byte its lowest eight.
    EXPECT_EQ(options.fontSize, 1);
    // The one key "Use Small Fonts" sets both the font size and this flag, so the two have to
    // agree after a load.
    EXPECT_TRUE(options.IsGameFlagOn(CQVClientOptions::kUseSmallFontsBit));
    EXPECT_TRUE(options.IsAutoRunOn());
    // 258 is 0x102, and its lowest eight bits are 2. Auto Run=3 above is on because the lowest bit
    // of 3 is 1.
    EXPECT_EQ(options.difficultyLevel, 2);
    EXPECT_FLOAT_EQ(options.GetKeyboardCameraDPS(), 200.0f) << "a rate that is no number is left";
    EXPECT_FLOAT_EQ(options.GetKeyboardCameraAcceleration(), 12.5f);
    EXPECT_EQ(options.enableCheats, 1);
    EXPECT_TRUE(options.IsGameFlagOn(CQVClientOptions::kAutoPauseEndOfRoundBit));
    EXPECT_FALSE(options.IsGameFlagOn(CQVClientOptions::kAutoPauseEnemySightedBit));
    EXPECT_EQ(options.autoPauseFlags, 0);

    // Shadows off take soft shadows with them.
    GLRender::EnableSoftShadows();
    options.SetShadows(0);
    EXPECT_EQ(GLRender::GetRenderOptions().shadows, 0);
    EXPECT_EQ(GLRender::GetRenderOptions().softShadows, 0);
}

TEST_F(ClientOptionsTest, AFreshFileListsTheKeysInSaveOrderAndAReloadGivesThemBack)
{
    CQVClientOptions options;
    options.brightness = 12;
    // 0x81 sets the top and bottom bits of the byte, and the file shows it as the decimal 129.
    options.moviesShown[10] = 0x81;
    options.keyboardCameraDeceleration = 1500.0f;
    options.SetAutoRun(true);
    ASSERT_EQ(options.Save(), 1);

    const std::string text = ReadSettings();
    // Movie numbers are padded to two places with a space, hence "Movie 9" but "Movie10". A
    // changed key name would no longer match files already saved.
    const std::vector<std::string> keys = {
        "[Game Options]",      "Auto Run=1",          "Combat Movement=1",
        "Hide InGame GUI=0",   "Keyboard Camera DPS=200.000000",
        "Enable Tooltips=0",   "[Autopause Options]", "New Target Selected=1",
        "End Of Combat Round=0", "[Graphics Options]", "Brightness=12",
        "V-Sync=0",            "[Sound Options]",     "Movie Volume=100",
        "Music Volume=85",     "[Movies Shown]",      "Movie 0=0",
        "Movie 9=0",           "Movie10=129",
    };
    // Each search starts just past the previous match, so a key that exists but stands too early
    // fails as well. Keys that are not in the list may come between those that are.
    std::size_t at = 0;
    for (const std::string& key : keys) {
        const std::size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " after " << at << " in\n" << text;
        at = found + key.size();
    }
    EXPECT_EQ(text.find("EnableCheats"), std::string::npos) << "loaded only";

    CQVClientOptions reloaded;
    reloaded.Load();
    // This covers the saved entries the list above skips, and shows that values written as text,
    // such as 200.000000, read back to the same text.
    EXPECT_EQ(Lines(reloaded), Lines(options));
}

TEST_F(ClientOptionsTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    WriteSettings("[Game Options]\nAuto Run=0\n");
    // A folder where the new copy would go makes the write fail.
    std::filesystem::create_directory(m_settingsPath.string() + ".tmp");
    CQVClientOptions options;
    options.SetAutoRun(true);
    // The old file is unchanged after the failure, so a save must not touch it before the new copy
    // has been written.
    EXPECT_EQ(options.Save(), 0);
    EXPECT_EQ(ReadSettings(), "[Game Options]\nAuto Run=0\n");
}

TEST_F(ClientOptionsTest, MoviesAreRecordedByRowUpToRow87)
{
    PublishRules();
    const CExoText reel5(DataTools::MovieRowName(5).c_str());
    struct Case {
        std::string path;
        bool recorded;
    };
    // A bare row name is accepted, and so is the name between ".\movies\" and ".bik". A forward
    // slash in the prefix, or the prefix without the extension, finds no row. Row 87 is the last
    // one recorded; at eight rows to a byte it falls on bit 7 of byte 10.
    const Case cases[] = {
        {DataTools::MovieRowName(5), true},
        {".\\movies\\" + DataTools::MovieRowName(9) + ".bik", true},
        {"movies/" + DataTools::MovieRowName(11) + ".bik", false},
        {".\\movies\\" + DataTools::MovieRowName(12), false},
        {DataTools::MovieRowName(87), true},
        {DataTools::MovieRowName(88), false},
        {DataTools::MovieRowName(89), false},
        {"unlisted", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new object for each case keeps one case's bit out of the next count.
        CQVClientOptions options;
        options.SetMovieShown(CExoText(c.path.c_str()), 1);
        std::size_t seen = 0;
        // Counting over all the table's rows also catches a name that marks more than one of them.
        for (std::size_t row = 0; row < DataTools::kMovieRowCount; ++row)
            seen += options.IsMovieShown(CExoText(DataTools::MovieRowName(row).c_str())) ? 1 : 0;
        EXPECT_EQ(seen, c.recorded ? 1u : 0u);
    }
    CQVClientOptions options;
    options.SetMovieShown(reel5, 1);
    EXPECT_TRUE(options.IsMovieShown(reel5));
    // Row 5 is bit 5 of byte 0, so the byte reads 32. Files hold these bytes as they are, so
    // another bit order would misread saved ones.
    EXPECT_EQ(options.moviesShown[0], 1u << 5);
    options.SetMovieShown(reel5, 0);
    EXPECT_FALSE(options.IsMovieShown(reel5));
    EXPECT_TRUE(options.IsMovieShown(CExoText())) << "no movie counts as seen";
}

TEST_F(ClientOptionsTest, APanelResetSetsOnlyItsOwnGroup)
{
    CQVClientOptions options;
    // With all sixteen bits set, the result 0xF83E shows what the reset does: bits 11 to 15 are
    // left alone, bits 1 to 5 end up set, and bits 0 and 6 to 10 are cleared.
    options.gameFlags = 0xFFFF;
    options.fontSize = 1;
    options.ResetFeedbackOptions();
    EXPECT_EQ(options.gameFlags, 0xF83E) << "the auto-pause bits are kept";
    EXPECT_EQ(options.fontSize, 2);
    // The reverse case: the lower eleven bits are set and the upper five clear. The reset turns on
    // bits 12 to 14, adding 0x7000, and leaves 0x07FF as it was.
    options.gameFlags = 0x07FF;
    options.autoPauseFlags = 0;
    options.ResetAutopauseOptions();
    EXPECT_EQ(options.gameFlags, 0x77FF) << "the interface bits are kept";
    EXPECT_EQ(options.autoPauseFlags, CQVClientOptions::kAutoPauseNewTargetBit);
    options.brightness = 3;
    options.softShadows = 0;
    options.ResetGraphicsOptions();
    EXPECT_EQ(options.brightness, 57);
    EXPECT_EQ(options.softShadows, 0) << "an advanced option";
}

TEST_F(ClientOptionsTest, AFileWithoutMoviesShownLeavesEveryMovieUnseen)
{
    WriteSettings("[Sound Options]\nMovie Volume=30\n");
    CQVClientOptions options;
    // Every bit is set beforehand, so zeros afterwards can only come from Load clearing the
    // record. The movie volume of 30 proves that the file itself was read.
    options.moviesShown.fill(0xFF);
    options.Load();
    EXPECT_EQ(options.movieVolume, 30);
    for (const std::uint8_t byte : options.moviesShown)
        EXPECT_EQ(byte, 0);
}

} // namespace
