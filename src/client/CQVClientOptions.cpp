/*
 * Holds the client's options, reads them from the settings file and writes them back. Load resets
 * the fields to their defaults and then lays the file's keys over them, so an absent key keeps its
 * default. Several setters also act, switching the renderer, asking for a texture pack, refreshing
 * fonts or changing the looks of party members, and Load goes through them so that the game
 * follows the file. Volumes are only stored while reading and are sent to the sound system
 * afterwards. Save builds the complete list of entries from the fields and writes it in one call.
 */
#include "client/CQVClientOptions.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCCreature.h"
#include "exobase/CExoText.h"
#include "platform/EntryState.h"
#include "render/device/GLRender.h"
#include "resources/C2DA.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// The loaders and GetSavedEntries share these section names; a key is found again only if both
// sides use the same section and spelling.
constexpr const char* kGameSection = "Game Options";
constexpr const char* kAutopauseSection = "Autopause Options";
constexpr const char* kGraphicsSection = "Graphics Options";
constexpr const char* kSoundSection = "Sound Options";
constexpr const char* kMoviesSection = "Movies Shown";

constexpr std::int32_t kMaxPercent = 100;
// Rows 0-87 fit the eleven bytes of the record.
constexpr std::int32_t kLastMovieRow = 87;

// The gameplay byte's keys, each with its bit.
struct GameplayKey {
    const char* key;
    std::uint8_t bit;
};
// The flag word's keys.
struct FlagKey {
    const char* section;
    const char* key;
    std::uint16_t bit;
};

// "Movie%2d": " 0" to " 9", then "10".
CExoText MovieKey(std::size_t index)
{
    // Both Load and GetSavedEntries take the key from here, so the padding blank before a single
    // digit matches on both sides.
    CExoText key;
    key.Format("Movie%2d", static_cast<int>(index));
    return key;
}

CExoText IntText(std::int32_t value)
{
    CExoText text;
    text.Format("%d", value);
    return text;
}

CExoText FloatText(float value)
{
    CExoText text;
    // Written with six decimals, so 200 is saved as 200.000000.
    text.Format("%f", static_cast<double>(value));
    return text;
}

// Reads one key of the settings file.
class OptionReader {
public:
    // The readers return false and leave the caller's variable alone when the key is absent. Load
    // depends on this: the fields already hold their defaults and are passed in directly.
    explicit OptionReader(CExoSettingsFile& settings) : m_settings(settings) {}

    bool Int(const char* section, const char* key, std::int32_t& value) const
    {
        CExoText text;
        if (!m_settings.ReadEntry(text, kSettingsFileName, section, key))
            return false;
        value = text.ToInt();
        return true;
    }

    // A bit keeps the lowest bit of the number.
    bool Bit(const char* section, const char* key, bool& on) const
    {
        std::int32_t value = 0;
        if (!Int(section, key, value))
            return false;
        // Parity decides, not zero or non-zero: 3 reads as on, 2 as off.
        on = (value & 1) != 0;
        return true;
    }

    // A byte keeps the lowest 8 bits.
    bool Byte(const char* section, const char* key, std::uint8_t& value) const
    {
        std::int32_t number = 0;
        if (!Int(section, key, number))
            return false;
        // Larger numbers wrap instead of stopping at the top: 300 is kept as 44.
        value = static_cast<std::uint8_t>(number);
        return true;
    }

    // Brightness and volumes: the panels' sliders run 0..100, and a value
    // beyond them would take the gamma past its bounds or the gain past 1.
    bool Percent(const char* section, const char* key, std::uint8_t& value) const
    {
        std::int32_t number = 0;
        if (!Int(section, key, number))
            return false;
        // Clamped while still a full integer, since narrowing first would turn 300 into 44 instead
        // of 100.
        value = static_cast<std::uint8_t>(std::clamp(number, 0, kMaxPercent));
        return true;
    }

    // A rate that is not a finite number keeps the value it had.
    bool Float(const char* section, const char* key, float& value) const
    {
        CExoText text;
        if (!m_settings.ReadEntry(text, kSettingsFileName, section, key))
            return false;
        const float number = text.ToFloat();
        if (!std::isfinite(number))
            return false;
        value = number;
        return true;
    }

private:
    CExoSettingsFile& m_settings;
};

// The "Movies" table of the rules, null without one.
const C2DA* GetMoviesTable()
{
    const C2DA* table = GetRulesTable(CQVRulesTableSet::Movies);
    // A table without rows counts as no table, so callers test only for null.
    return table != nullptr && table->GetRowCount() > 0 ? table : nullptr;
}

} // namespace

CQVClientOptions::CQVClientOptions(CClientExoApp* client) : m_client(client)
{
    // The GUI is drawn at the options' opacity, which starts at full.
    CClientAppCore* const core = m_client != nullptr ? m_client->GetCore() : nullptr;
    if (core != nullptr && core->guiDirector != nullptr)
        core->guiDirector->SetDrawOpacity(guiOpacity);
    // The client pointer is already set here, which matters because the defaults refresh the fonts
    // through it.
    SetDefaults();
}

void CQVClientOptions::SetDefaults()
{
    // Cleared first because ResetGameplayOptions keeps bits 6 and 7, which would otherwise carry
    // over from the previous values.
    gameplayFlags = 0;
    ResetGameplayOptions();
    mouseTeleporting = 1;
    ResetFeedbackOptions();
    ResetAutopauseOptions();
    ResetGraphicsOptions();
    ResetAdvancedGraphicsOptions();
    ResetSoundOptions();
    ResetMouseOptions();
    enableScreenShot = 0;
    guisInScreenShot = true;
    moviesShown.fill(0);
    turbo = 0;
    infiniteUses = 0;
    enableCheats = 0;
    keyboardCameraDPS = 200.0f;
    keyboardCameraAcceleration = 500.0f;
    keyboardCameraDeceleration = 2000.0f;
}

std::int32_t CQVClientOptions::Load()
{
    // Puts back every option that the file may lack. The camera mode, full screen and hardware
    // mouse fields are not among the defaults and keep their values through a load.
    SetDefaults();
    CExoSettingsFile settings;
    LoadGameOptions(settings);
    LoadGraphicsAndSound(settings);
    // Must follow the reading of the sound section, which only fills in the volume fields.
    ApplyVolumes();
    const OptionReader read(settings);
    for (std::size_t index = 0; index < kMovieBytes; ++index)
        read.Byte(kMoviesSection, MovieKey(index).GetChars(), moviesShown[index]);
    // Reads the remaining keys of the game section; the result is 1 whether or not any key was
    // found.
    LoadLateGameOptions(settings);
    return 1;
}

void CQVClientOptions::LoadGameOptions(CExoSettingsFile& settings)
{
    const OptionReader read(settings);
    read.Byte(kGameSection, "Difficulty Level", difficultyLevel);
    static constexpr GameplayKey kGameplayKeys[] = {
        {"Auto Level Up NPCs", kAutoLevelUpBit}, {"Mouse Look", kMouseLookBit},
        {"AutoSave", kAutoSaveBit},           {"Reverse Minigame YAxis", kReverseMinigameYAxisBit},
        {"Combat Movement", kCombatMovementBit}, {"Auto Run", kAutoRunBit},
    };
    // An absent key is skipped without touching its bit, so auto-save and combat movement stay on
    // by default.
    for (const GameplayKey& entry : kGameplayKeys) {
        bool on = false;
        if (!read.Bit(kGameSection, entry.key, on))
            continue;
        // This bit goes through its own setter because turning it on also levels up the party
        // members at once when a server exists.
        if (entry.bit == kAutoLevelUpBit)
            SetAutoLevelUpNPCs(on);
        else
            SetGameplayFlag(entry.bit, on);
    }
    read.Byte(kGameSection, "Mouse Sensitivity", mouseSensitivity);
    read.Int(kGameSection, "Enable Mouse Teleporting To Buttons", mouseTeleporting);
    static constexpr FlagKey kFlagKeys[] = {
        {kGameSection, "Hide Unequippable", kHideUnequippableBit},
        {kGameSection, "Tutorial Popups", kTutorialPopupsBit},
        {kGameSection, "Subtitles", kSubtitlesBit},
        {kGameSection, "Mini Map", kMiniMapBit},
        {kGameSection, "Floating Numbers", kFloatingNumbersBit},
        {kGameSection, "Status Summary", kStatusSummaryBit},
        {kGameSection, "Use Small Fonts", kUseSmallFontsBit},
        {kGameSection, "Hide InGame GUI", kHideInGameGuiBit},
        {kAutopauseSection, "End Of Combat Round", kAutoPauseEndOfRoundBit},
        {kAutopauseSection, "Enemy Sighted", kAutoPauseEnemySightedBit},
        {kAutopauseSection, "Mine Sighted", kAutoPauseMineSightedBit},
        {kAutopauseSection, "Party Killed", kAutoPausePartyKilledBit},
        {kAutopauseSection, "Action Menu", kAutoPauseActionMenuBit},
    };
    for (const FlagKey& entry : kFlagKeys) {
        bool on = false;
        if (!read.Bit(entry.section, entry.key, on))
            continue;
        // Small fonts need their setter as well: it keeps fontSize in step with the bit and
        // refreshes the fonts, which a plain flag change would not do.
        if (entry.bit == kUseSmallFontsBit)
            SetUseSmallFonts(on);
        else
            SetGameFlag(entry.bit, on);
    }
    bool newTarget = false;
    // Assigns the field as a whole, and only when the key was present; otherwise the default bit
    // from ResetAutopauseOptions stands.
    if (read.Bit(kAutopauseSection, "New Target Selected", newTarget))
        autoPauseFlags = newTarget ? kAutoPauseNewTargetBit : 0;
}

void CQVClientOptions::LoadGraphicsAndSound(CExoSettingsFile& settings)
{
    const OptionReader read(settings);
    read.Percent(kGraphicsSection, "Brightness", brightness);
    std::int32_t value = 0;
    // The setters are used so that the renderer follows the file at once. Shadows are handled
    // before soft shadows because switching the former off also switches the latter off.
    if (read.Int(kGraphicsSection, "Shadows", value))
        SetShadows(value);
    // Only 1 lets soft shadows be chosen; the renderer keeps them off until
    // the next key switches them.
    if (read.Int(kGraphicsSection, "AllowSoftShadows", value) && value == 1)
        GLRender::AllowSoftShadows();
    if (read.Int(kGraphicsSection, "Soft Shadows", value))
        SetSoftShadows(value);
    if (read.Int(kGraphicsSection, "Grass", value))
        SetGrass(value);
    if (read.Int(kGraphicsSection, "Texture Quality", value))
        SetTextureQuality(value);
    if (read.Int(kGraphicsSection, "Frame Buffer", value))
        SetFrameBuffer(value);
    if (read.Int(kGraphicsSection, "V-Sync", value))
        SetVSync(value);
    // Percent keeps these within 0 to 100, which ApplyVolumes later divides by 100 to get a gain
    // of at most 1.
    read.Percent(kSoundSection, "Music Volume", musicVolume);
    read.Percent(kSoundSection, "Voiceover Volume", voiceoverVolume);
    read.Percent(kSoundSection, "Sound Effects Volume", soundEffectsVolume);
    read.Percent(kSoundSection, "Movie Volume", movieVolume);
}

void CQVClientOptions::LoadLateGameOptions(CExoSettingsFile& settings)
{
    const OptionReader read(settings);
    enableCheats = 0;
    // Kept as the full number from the file, not cut down to one bit.
    read.Int(kGameSection, "EnableCheats", enableCheats);
    // A rate that is absent or not finite leaves the default in place, for example 200 for the
    // first.
    read.Float(kGameSection, "Keyboard Camera DPS", keyboardCameraDPS);
    read.Float(kGameSection, "Keyboard Camera Acceleration", keyboardCameraAcceleration);
    read.Float(kGameSection, "Keyboard Camera Deceleration", keyboardCameraDeceleration);
    bool on = false;
    if (read.Bit(kGameSection, "Enable Tooltips", on))
        SetGameFlag(kEnableTooltipsBit, on);
    read.Int(kGameSection, "Reverse Mouse Buttons", reverseMouseButtons);
    read.Byte(kGameSection, "EnableScreenShot", enableScreenShot);
    read.Bit(kGameSection, "GUIsInScreenShot", guisInScreenShot);
}

std::vector<CExoSettingsEntry> CQVClientOptions::GetSavedEntries() const
{
    std::vector<CExoSettingsEntry> entries;
    // The list comes to 54 entries with the eleven movie bytes, so the reserved room spares the
    // vector from growing on the way.
    entries.reserve(56);
    const auto add = [&entries](const char* section, const char* key, CExoText value) {
        entries.push_back({CExoText(section), CExoText(key), std::move(value)});
    };
    // Flags are written as 1 or 0, the form that OptionReader::Bit reads back by its lowest bit.
    const auto gameplay = [&](const char* key, std::uint8_t bit) {
        add(kGameSection, key, IntText(IsGameplayFlagOn(bit) ? 1 : 0));
    };
    const auto flag = [&](const char* section, const char* key, std::uint16_t bit) {
        add(section, key, IntText(IsGameFlagOn(bit) ? 1 : 0));
    };
    gameplay("Auto Run", kAutoRunBit);
    gameplay("Combat Movement", kCombatMovementBit);
    gameplay("Reverse Minigame YAxis", kReverseMinigameYAxisBit);
    add(kGameSection, "Reverse Mouse Buttons", IntText(reverseMouseButtons));
    add(kGameSection, "EnableScreenShot", IntText(enableScreenShot));
    add(kGameSection, "GUIsInScreenShot", IntText(guisInScreenShot ? 1 : 0));
    gameplay("AutoSave", kAutoSaveBit);
    gameplay("Mouse Look", kMouseLookBit);
    gameplay("Auto Level Up NPCs", kAutoLevelUpBit);
    add(kGameSection, "Difficulty Level", IntText(difficultyLevel));
    add(kGameSection, "Mouse Sensitivity", IntText(mouseSensitivity));
    add(kGameSection, "Enable Mouse Teleporting To Buttons", IntText(mouseTeleporting));
    flag(kGameSection, "Status Summary", kStatusSummaryBit);
    flag(kGameSection, "Floating Numbers", kFloatingNumbersBit);
    flag(kGameSection, "Mini Map", kMiniMapBit);
    flag(kGameSection, "Subtitles", kSubtitlesBit);
    flag(kGameSection, "Tutorial Popups", kTutorialPopupsBit);
    flag(kGameSection, "Hide Unequippable", kHideUnequippableBit);
    flag(kGameSection, "Use Small Fonts", kUseSmallFontsBit);
    flag(kGameSection, "Hide InGame GUI", kHideInGameGuiBit);
    add(kAutopauseSection, "New Target Selected", IntText((autoPauseFlags & kAutoPauseNewTargetBit) != 0 ? 1 : 0));
    flag(kAutopauseSection, "Action Menu", kAutoPauseActionMenuBit);
    flag(kAutopauseSection, "Party Killed", kAutoPausePartyKilledBit);
    flag(kAutopauseSection, "Enemy Sighted", kAutoPauseEnemySightedBit);
    flag(kAutopauseSection, "Mine Sighted", kAutoPauseMineSightedBit);
    flag(kAutopauseSection, "End Of Combat Round", kAutoPauseEndOfRoundBit);
    add(kGraphicsSection, "Brightness", IntText(brightness));
    add(kGraphicsSection, "Shadows", IntText(shadows));
    add(kGraphicsSection, "Soft Shadows", IntText(softShadows));
    add(kGraphicsSection, "Grass", IntText(grass));
    add(kGraphicsSection, "Texture Quality", IntText(textureQuality));
    add(kGraphicsSection, "Anti Aliasing", IntText(antiAliasing));
    add(kGraphicsSection, "Frame Buffer", IntText(frameBuffer));
    add(kGraphicsSection, "Anisotropy", IntText(anisotropy));
    add(kGraphicsSection, "V-Sync", IntText(vSync));
    add(kSoundSection, "Movie Volume", IntText(movieVolume));
    add(kSoundSection, "Sound Effects Volume", IntText(soundEffectsVolume));
    add(kSoundSection, "Voiceover Volume", IntText(voiceoverVolume));
    add(kSoundSection, "Music Volume", IntText(musicVolume));
    // One entry for each byte of the record, not for each movie: a byte with its first three bits
    // set is saved as 7.
    for (std::size_t index = 0; index < kMovieBytes; ++index)
        entries.push_back({CExoText(kMoviesSection), MovieKey(index), IntText(moviesShown[index])});
    add(kGameSection, "Keyboard Camera DPS", FloatText(keyboardCameraDPS));
    add(kGameSection, "Keyboard Camera Acceleration", FloatText(keyboardCameraAcceleration));
    add(kGameSection, "Keyboard Camera Deceleration", FloatText(keyboardCameraDeceleration));
    // EnableCheats and AllowSoftShadows are read by the loaders but have no entry in this list.
    flag(kGameSection, "Enable Tooltips", kEnableTooltipsBit);
    return entries;
}

std::int32_t CQVClientOptions::Save() const
{
    CExoSettingsFile settings;
    // A new option needs a line both in GetSavedEntries and in one of the loaders to survive a
    // restart.
    return settings.WriteEntries(kSettingsFileName, GetSavedEntries()) ? 1 : 0;
}

void CQVClientOptions::ResetGameplayOptions()
{
    difficultyLevel = 1;
    // Bits 6 and 7 belong to other options.
    constexpr std::uint8_t kGameplayBits = 0x3f;
    // Clears the low six bits, then sets two of them, so a reset from the options panels leaves
    // the two high bits as they were.
    gameplayFlags = static_cast<std::uint8_t>((gameplayFlags & ~kGameplayBits) | kAutoSaveBit | kCombatMovementBit);
}

void CQVClientOptions::ResetFeedbackOptions()
{
    // This gives 0x7ff, bits 0 to 10; higher bits of the flag word pass through unchanged.
    constexpr std::uint16_t kFeedbackBits = (1u << 11) - 1;
    gameFlags = static_cast<std::uint16_t>((gameFlags & ~kFeedbackBits) | kTutorialPopupsBit | kSubtitlesBit |
                                           kMiniMapBit | kFloatingNumbersBit | kStatusSummaryBit);
    fontSize = 2;
    // The size has to be set before the refresh, so that the fonts are not rebuilt from the old
    // one.
    RefreshFonts();
}

void CQVClientOptions::ResetAutopauseOptions()
{
    constexpr std::uint16_t kAutoPauseBits = kAutoPauseEndOfRoundBit | kAutoPauseEnemySightedBit |
                                             kAutoPauseMineSightedBit | kAutoPausePartyKilledBit |
                                             kAutoPauseActionMenuBit;
    // Clears only the five autopause bits, then turns three back on; the end of a combat round and
    // the action menu start without a pause.
    gameFlags = static_cast<std::uint16_t>((gameFlags & ~kAutoPauseBits) | kAutoPauseEnemySightedBit |
                                           kAutoPauseMineSightedBit | kAutoPausePartyKilledBit);
    autoPauseFlags = kAutoPauseNewTargetBit;
}

void CQVClientOptions::ResetGraphicsOptions()
{
    // With the two gamma bounds set next, 57 gives a gamma of about 0.99 in GetGamma.
    brightness = 57;
    gammaMin = 0.23f;
    gammaMax = 2.0f;
    shadows = 1;
    grass = 1;
}

void CQVClientOptions::ResetAdvancedGraphicsOptions()
{
    // These resets write fields only. The renderer hears of a value through the setters, so a
    // caller that resets during play has to apply the values too.
    frameBuffer = 1;
    anisotropy = 2;
    textureQuality = 2;
    vSync = 0;
    antiAliasing = 2;
    softShadows = 1;
}

void CQVClientOptions::ResetSoundOptions()
{
    // Fields only, as with the graphics resets; ApplyVolumes is what passes the music, voice and
    // effects volumes on.
    musicVolume = 85;
    voiceoverVolume = 85;
    soundEffectsVolume = 85;
    movieVolume = 100;
}

void CQVClientOptions::ResetMouseOptions()
{
    reverseMouseButtons = 0;
    mouseSensitivity = 44;
}

void CQVClientOptions::SetShadows(std::int32_t value)
{
    shadows = value;
    // Shadows off take soft shadows with them.
    value != 0 ? GLRender::EnableShadows() : GLRender::DisableShadows();
}

void CQVClientOptions::SetSoftShadows(std::int32_t value)
{
    softShadows = value;
    value != 0 ? GLRender::EnableSoftShadows() : GLRender::DisableSoftShadows();
}

void CQVClientOptions::SetGrass(std::int32_t value)
{
    grass = value;
    value != 0 ? GLRender::EnableGrass() : GLRender::DisableGrass();
}

void CQVClientOptions::SetTextureQuality(std::int32_t value)
{
    // The field keeps the number it was given even when a different pack is requested: 5 is stored
    // as 5 while pack 2 is asked for.
    textureQuality = static_cast<std::uint8_t>(value);
    // A quality past the packs' rows asks for the pack the start-up takes
    // for it (row 2), so that the settings' value never leaves the client
    // without a pack.
    if (m_client != nullptr)
        m_client->SetTexturePack(value <= 3 ? value : 2);
}

void CQVClientOptions::SetFrameBuffer(std::int32_t value)
{
    frameBuffer = value;
    const bool on = value != 0;
    on ? GLRender::EnableFrameBufferEffects() : GLRender::DisableFrameBufferEffects();
    // The field and the renderer switch are already set at this point; only the change of looks
    // depends on a client and on support for the effects.
    if (m_client == nullptr || !GLRender::IsFrameBufferEffectsSupported())
        return;
    // A member's look follows the switch: the effect of the other state
    // gives way to this one's.
    const std::uint16_t from = on ? kFrameBufferOffLook : kFrameBufferOnLook;
    const std::uint16_t to = on ? kFrameBufferOnLook : kFrameBufferOffLook;
    const CQVParty& party = m_client->GetCore()->party;
    for (std::int32_t index = 0; index < party.GetMemberCount(); ++index) {
        CQVCCreature* const member = m_client->GetCreatureById(party.GetMemberId(index));
        // The new look is added only if removing the old one reports success, so a member who
        // never wore either is not given one. Members without a creature on the client are
        // skipped.
        if (member != nullptr && member->RemoveVisualEffect(from))
            member->AddVisualEffect(to, 0, kInvalidObjectId, kInvalidObjectId, 0, 0, Vector());
    }
}

void CQVClientOptions::SetVSync(std::int32_t value)
{
    vSync = value;
    GLRender::SetVSync(value != 0);
}

void CQVClientOptions::SetAntiAliasing(std::uint8_t value)
{
    antiAliasing = value;
    GLRender::SetAntialiasSamples(value);
}

void CQVClientOptions::SetAnisotropy(std::int32_t value)
{
    anisotropy = value;
    GLRender::SetAnisotropy(value);
}

void CQVClientOptions::SetUseSmallFonts(bool on)
{
    SetGameFlag(kUseSmallFontsBit, on);
    // fontSize follows the flag, 1 for small and 2 for normal, and 2 is also what
    // ResetFeedbackOptions sets; the pair must change together.
    fontSize = on ? 1 : 2;
    RefreshFonts();
}

void CQVClientOptions::SetAutoLevelUpNPCs(bool on)
{
    SetGameplayFlag(kAutoLevelUpBit, on);
    // The server is looked up only when switching on. Without one the flag is still stored and
    // nothing is levelled up.
    if (CServerExoApp* const server = on ? GetServerExoApp() : nullptr)
        server->GetPartyState().AutoLevelUpMembers();
}

void CQVClientOptions::SetFullScreen(bool on)
{
    // Asking for the current state leaves no new request, so the display is not changed
    // needlessly.
    if (on == fullScreen)
        return;
    fullScreen = on;
    // Only leaves a request, 2 for full screen and 1 for leaving it; the switch itself is not made
    // here.
    Zel::GetEntryState().displayChangeRequest = on ? 2 : 1;
}

void CQVClientOptions::SetHardwareMouse(bool on)
{
    if (CClientExoApp* const client = GetClientExoApp())
        client->SetSoftwareCursor(!on);
    hardwareMouse = on;
}

void CQVClientOptions::SetCameraMode(std::uint8_t mode)
{
    cameraMode = mode;
    // Only modes 0 and 1 are remembered as basic. After mode 1 and then mode 3, cameraMode is 3
    // and lastBasicCameraMode is still 1.
    if (mode < 2)
        lastBasicCameraMode = mode;
}

void CQVClientOptions::SetMovieShown(const CExoText& path, std::int32_t flag)
{
    const C2DA* const table = GetMoviesTable();
    if (table == nullptr)
        return;
    // The text is tried as it stands first, so a bare movie name works without a folder or
    // extension.
    std::int32_t row = table->FindRow(path);
    if (row < 0) {
        // The file name without its folder and extension.
        const std::string_view text = path.GetChars();
        const std::size_t slash = text.rfind('\\');
        const std::size_t dot = text.rfind('.');
        // Both a folder and an extension after it are needed to cut out a name; otherwise nothing
        // is marked or saved.
        if (slash == std::string_view::npos || dot == std::string_view::npos || dot < slash)
            return;
        const std::string_view name = text.substr(slash + 1, dot - slash - 1);
        // The length is passed along because the view points into the path and has no terminator
        // of its own: "movies\\intro.bik" gives the five characters "intro".
        row = table->FindRow(CExoText(name.data(), static_cast<int>(name.size())));
    }
    // The row as a byte: a missing one (-1) is 255, past the record like
    // every row after 87.
    const std::uint8_t index = static_cast<std::uint8_t>(row);
    if (index > kLastMovieRow)
        return;
    // Eight rows share a byte, lowest bit first: row 10 is bit 2 of byte 1, the value 4.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (index % 8));
    std::uint8_t& byte = moviesShown[index / 8];
    byte = flag != 0 ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
    // The options are saved at once, so a movie's mark does not wait for the next save from a
    // panel.
    if (m_client != nullptr)
        m_client->SaveOptions();
}

bool CQVClientOptions::IsMovieShown(const CExoText& name) const
{
    // An empty name counts as shown, while a name the table lacks, or a missing table, counts as
    // not shown.
    if (name.IsEmpty())
        return true;
    const C2DA* const table = GetMoviesTable();
    return table != nullptr && IsMovieRowShown(table->FindRow(name));
}

bool CQVClientOptions::IsMovieRowShown(std::int32_t row) const
{
    // The negative test comes first because -1 / 8 is 0 in C++ and would otherwise pass as the
    // first byte.
    if (row < 0 || static_cast<std::size_t>(row / 8) >= kMovieBytes)
        return false;
    return (moviesShown[static_cast<std::size_t>(row / 8)] & (1u << (row % 8))) != 0;
}

float CQVClientOptions::GetGamma() const
{
    // Runs downwards as brightness rises: 0 gives gammaMax (2.0), 100 gives gammaMin (0.23).
    return gammaMax + (gammaMax - gammaMin) * (static_cast<float>(brightness) / -100.0f);
}

float CQVClientOptions::GetMouseSpeed() const
{
    // Maps 0 to 100 onto speeds of 10 to 55; the default of 44 gives 29.8.
    return static_cast<float>(mouseSensitivity) / 100.0f * 45.0f + 10.0f;
}

void CQVClientOptions::SetAutoRun(bool on)
{
    SetGameplayFlag(kAutoRunBit, on);
}

void CQVClientOptions::SetTutorialPopups(bool on)
{
    SetGameFlag(kTutorialPopupsBit, on);
}

void CQVClientOptions::SetGameFlag(std::uint16_t mask, bool on)
{
    // The operators widen to int, so the result is cast back to the word's own width; a mask may
    // hold several bits at once.
    gameFlags = static_cast<std::uint16_t>(on ? gameFlags | mask : gameFlags & ~mask);
}

void CQVClientOptions::SetGameplayFlag(std::uint8_t mask, bool on)
{
    gameplayFlags = static_cast<std::uint8_t>(on ? gameplayFlags | mask : gameplayFlags & ~mask);
}

void CQVClientOptions::RefreshFonts() const
{
    // The constructor reaches this through SetDefaults, so a missing client, core or GUI director
    // is passed over quietly.
    CClientAppCore* const core = m_client != nullptr ? m_client->GetCore() : nullptr;
    if (core != nullptr && core->guiDirector != nullptr)
        core->guiDirector->RefreshFonts();
}

void CQVClientOptions::ApplyVolumes() const
{
    CExoSoundSystem* const sound = GetSoundSystem();
    // Without a sound system the fields keep their values and nothing is sent.
    if (sound == nullptr)
        return;
    // Stored percentages become gains, 85 turning into 0.85. The movie volume is not sent from
    // here.
    sound->SetMusicVolume(static_cast<float>(musicVolume) / 100.0f, 0);
    sound->SetVoiceVolume(static_cast<float>(voiceoverVolume) / 100.0f);
    sound->SetEffectsVolume(static_cast<float>(soundEffectsVolume) / 100.0f);
}
