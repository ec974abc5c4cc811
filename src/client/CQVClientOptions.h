// The player's preferences on the client side: gameplay, feedback and
// auto-pause switches, graphics and sound settings, mouse and keyboard-camera
// rates, the movies already seen, and the run-time switches the console and
// the camera set. The client core owns the one object; start-up loads it from
// the settings file's "Game Options", "Autopause Options", "Graphics
// Options", "Sound Options" and "Movies Shown" sections, and the option
// panels change it and have it saved.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exobase/CExoSettingsFile.h"

class CClientExoApp;
class CExoText;

class CQVClientOptions {
public:
    // The gameplay byte (bits as the gameplay panel numbers them).
    static constexpr std::uint8_t kAutoLevelUpBit = 1u << 0;
    static constexpr std::uint8_t kMouseLookBit = 1u << 1;
    static constexpr std::uint8_t kAutoSaveBit = 1u << 2;
    static constexpr std::uint8_t kReverseMinigameYAxisBit = 1u << 3;
    static constexpr std::uint8_t kCombatMovementBit = 1u << 4;
    // The touch drag keeps running after the finger lifts.
    static constexpr std::uint8_t kAutoRunBit = 1u << 5;

    // The flag word of the interface and auto-pause switches (bits as the
    // feedback and auto-pause panels number them; 6 and 7 are unused).
    static constexpr std::uint16_t kHideUnequippableBit = 1u << 0;
    static constexpr std::uint16_t kTutorialPopupsBit = 1u << 1;
    static constexpr std::uint16_t kSubtitlesBit = 1u << 2;
    static constexpr std::uint16_t kMiniMapBit = 1u << 3;
    // Gates the floating feedback numbers over creatures.
    static constexpr std::uint16_t kFloatingNumbersBit = 1u << 4;
    static constexpr std::uint16_t kStatusSummaryBit = 1u << 5;
    static constexpr std::uint16_t kUseSmallFontsBit = 1u << 8;
    static constexpr std::uint16_t kHideInGameGuiBit = 1u << 9;
    // A control's help shows after the pointer rests on it for the tooltip
    // delay.
    static constexpr std::uint16_t kEnableTooltipsBit = 1u << 10;
    // The game pauses itself at the end of a combat round, when an enemy or
    // a mine comes into sight, when a party member is killed and when the
    // action menu opens.
    static constexpr std::uint16_t kAutoPauseEndOfRoundBit = 1u << 11;
    static constexpr std::uint16_t kAutoPauseEnemySightedBit = 1u << 12;
    static constexpr std::uint16_t kAutoPauseMineSightedBit = 1u << 13;
    static constexpr std::uint16_t kAutoPausePartyKilledBit = 1u << 14;
    static constexpr std::uint16_t kAutoPauseActionMenuBit = 1u << 15;
    // Bit 0 of the byte after the word: a new target selected pauses.
    static constexpr std::uint8_t kAutoPauseNewTargetBit = 1u << 0;

    // The camera modes the module camera runs: below 2 the basic ones, 3 on
    // a stick, 5 free look.
    static constexpr std::uint8_t kCameraOnAStick = 3;
    static constexpr std::uint8_t kCameraFreeLook = 5;

    // 88 movies: bit n of byte n / 8 for row n of the "Movies" table.
    static constexpr std::size_t kMovieBytes = 11;
    // The visual effects that give a party member its look with the
    // frame-buffer effects on (8000) and off (8002).
    static constexpr std::uint16_t kFrameBufferOnLook = 8000;
    static constexpr std::uint16_t kFrameBufferOffLook = 8002;

    // client: the application whose renderer, sound, GUI and party the
    // setters reach; null for options on their own.
    explicit CQVClientOptions(CClientExoApp* client = nullptr);

    // Every keyed member to its default, the movies unseen, the console
    // switches off.
    void SetDefaults();
    // The defaults, then every key the file holds with its side effect; the
    // volumes go to the sound system. Always 1.
    std::int32_t Load();
    // Writes every saved key in one rewrite of the settings file; 0, with the
    // old file kept, when it cannot be written.
    std::int32_t Save() const;
    // The keys, values and sections Save writes, in its order.
    std::vector<CExoSettingsEntry> GetSavedEntries() const;

    // The panels' resets: each sets its own group to the defaults, saves
    // nothing and switches no device. The gameplay reset keeps bits 6 and 7
    // of the gameplay byte.
    void ResetGameplayOptions();
    void ResetFeedbackOptions();
    void ResetAutopauseOptions();
    void ResetGraphicsOptions();
    void ResetAdvancedGraphicsOptions();
    void ResetSoundOptions();
    void ResetMouseOptions();

    // Setters that store the value and switch the device it sets.
    void SetShadows(std::int32_t value);
    void SetSoftShadows(std::int32_t value);
    void SetGrass(std::int32_t value);
    void SetTextureQuality(std::int32_t value);
    void SetFrameBuffer(std::int32_t value);
    void SetVSync(std::int32_t value);
    void SetAntiAliasing(std::uint8_t value);
    void SetAnisotropy(std::int32_t value);
    void SetUseSmallFonts(bool on);
    // Switched on with a server running, the companions that can level up
    // do so at once.
    void SetAutoLevelUpNPCs(bool on);
    // Only a change asks the host for a new display mode (2 full screen, 1 a
    // window).
    void SetFullScreen(bool on);
    void SetHardwareMouse(bool on);
    // A basic mode (below 2) is also remembered as the last one.
    void SetCameraMode(std::uint8_t mode);
    // The movie's row by its path, or by the path's file name; rows past 87
    // are not recorded. A change is saved.
    void SetMovieShown(const CExoText& path, std::int32_t flag);
    // An empty name counts as seen, an unknown one as not.
    bool IsMovieShown(const CExoText& name) const;

    // Gamma 2.0 at brightness 0 down to 0.23 at 100.
    float GetGamma() const;
    // The cameras' pointer turn speed, 10 to 55.
    float GetMouseSpeed() const;
    float GetKeyboardCameraDPS() const { return keyboardCameraDPS; }
    float GetKeyboardCameraAcceleration() const { return keyboardCameraAcceleration; }
    float GetKeyboardCameraDeceleration() const { return keyboardCameraDeceleration; }

    bool IsGameFlagOn(std::uint32_t mask) const { return (gameFlags & mask) != 0; }
    bool IsGameplayFlagOn(std::uint8_t mask) const { return (gameplayFlags & mask) != 0; }
    bool IsAutoRunOn() const { return IsGameplayFlagOn(kAutoRunBit); }
    void SetAutoRun(bool on);
    void SetGameplayFlag(std::uint8_t mask, bool on);
    // "Tutorial Popups", as a script sets it.
    void SetTutorialPopups(bool on);
    bool IsAutoLevelUpOn() const { return IsGameplayFlagOn(kAutoLevelUpBit); }
    bool IsMovieRowShown(std::int32_t row) const;

    bool hardwareMouse = false;
    bool fullScreen = false;
    // Set: visual effects never take the table's low-quality variant.
    bool highQualityEffects = false;
    // A row of "difficultyopt".
    std::uint8_t difficultyLevel = 1;
    std::uint8_t gameplayFlags = 0;
    // The GUI's draw opacity while the in-game interface shows.
    float guiOpacity = 1.0f;
    std::int32_t mouseTeleporting = 1;
    std::uint16_t gameFlags = 0;
    std::uint8_t autoPauseFlags = 0;
    // 0..100; the gamma runs from gammaMax at 0 to gammaMin at 100.
    std::uint8_t brightness = 57;
    float gammaMin = 0.23f;
    float gammaMax = 2.0f;
    std::int32_t shadows = 1;
    std::int32_t softShadows = 1;
    std::int32_t grass = 1;
    std::int32_t frameBuffer = 1;
    std::int32_t anisotropy = 2;
    // A row of "texpacks".
    std::uint8_t textureQuality = 2;
    std::int32_t vSync = 0;
    std::uint8_t antiAliasing = 2;
    // Volumes 0..100.
    std::uint8_t musicVolume = 85;
    std::uint8_t voiceoverVolume = 85;
    std::uint8_t soundEffectsVolume = 85;
    std::uint8_t movieVolume = 100;
    std::uint8_t mouseSensitivity = 44;
    std::int32_t reverseMouseButtons = 0;
    std::uint8_t enableScreenShot = 0;
    bool guisInScreenShot = true;
    std::array<std::uint8_t, kMovieBytes> moviesShown{};
    // Written by the camera code, never saved.
    std::uint8_t cameraMode = kCameraOnAStick;
    std::uint8_t lastBasicCameraMode = 1;
    // Clear: camera shakes and jolts are cancelled.
    bool cameraShake = true;
    // 2 full; at 1 or below visual effects take their low-violence variant,
    // at 0 placeables their low-gore model.
    std::uint8_t violenceLevel = 2;
    // 1 small, 2 large; the GUI picks font names by it.
    std::uint8_t fontSize = 2;
    // The console's switches: the controlled character runs fast; using an
    // item costs nothing.
    std::int32_t turbo = 0;
    std::int32_t infiniteUses = 0;
    std::int32_t enableCheats = 0;
    float keyboardCameraDPS = 200.0f;
    float keyboardCameraAcceleration = 500.0f;
    float keyboardCameraDeceleration = 2000.0f;
    // Seconds the pointer rests on a control before its help shows.
    float tooltipDelay = 1.0f;

private:
    void SetGameFlag(std::uint16_t mask, bool on);
    void RefreshFonts() const;
    void ApplyVolumes() const;
    void LoadGameOptions(CExoSettingsFile& settings);
    void LoadGraphicsAndSound(CExoSettingsFile& settings);
    void LoadLateGameOptions(CExoSettingsFile& settings);

    CClientExoApp* m_client = nullptr;
};
