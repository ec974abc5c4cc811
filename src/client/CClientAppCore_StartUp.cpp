// The client's start-up and shutdown: the settings file's start-up keys, the
// resource sources, the sound system, the talk table and its language, the
// texture pack, the display mode, the session's objects, the start-up movies
// and the main menu.
#include "client/CClientAppCore.h"
#include "client/CQVPlayerControlCamRelative.h"

#include <chrono>
#include <clocale>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "audio/CExoSoundStream.h"
#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCModule.h"
#include "client/ClientMovieHost.h"
#include "client/ClientTalkTableHooks.h"
#include "exobase/CExoAsyncFileReader.h"
#include "exobase/CExoDiskFile.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoMovieHost.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiPanel.h"
#include "net/CNetLayer.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"
#include "platform/StrConv.h"
#include "platform/WinRuntime.h"
#include "platform/win32/DisplaySettings.h"
#include "render/CVorpen.h"
#include "render/device/CVorInternalGL.h"
#include "render/scene/FrameLists.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureLoading.h"
#include "resources/C2DA.h"
#include "resources/CExoKeyTable.h"
#include "resources/CExoResourceManager.h"
#include "resources/CQVSoundSetTable.h"
#include "resources/CQVTlkTable.h"
#include "resources/CResName.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

constexpr const char* kGameSection = "Game Options";
constexpr const char* kGraphicsSection = "Graphics Options";
constexpr const char* kSoundSection = "Sound Options";

// The integer of a key; the default when it is absent. found tells which.
std::int32_t ReadSetting(CExoSettingsFile& settings, const char* section, const char* key, std::int32_t fallback,
                         bool* found = nullptr)
{
    CExoText value;
    const bool present = settings.ReadEntry(value, kSettingsFileName, section, key);
    if (found != nullptr)
        *found = present;
    return present ? value.ToInt() : fallback;
}

void WriteSetting(CExoSettingsFile& settings, const char* section, const char* key, const CExoText& value)
{
    settings.WriteEntry(value, kSettingsFileName, section, key);
}

void WriteSetting(CExoSettingsFile& settings, const char* section, const char* key, std::int32_t number)
{
    CExoText value;
    value.Format("%d", number);
    WriteSetting(settings, section, key, value);
}

struct StartUpSource {
    const char* name;
    int kind;
    int priority;
};

// The resource sources, in the order they are added: the loose-file folders
// the client writes and overrides come first; the talk table is made after
// them, the texture providers after the resource images' folder.
constexpr StartUpSource kOverrideSources[] = {
    {"TEMPCLIENT:", kSourceDirectory, 0},
    {"OVERRIDE:", kSourceDirectory, 0},
    {"ERRORTEX:", kSourceDirectory, 0},
};
constexpr StartUpSource kGameSources[] = {
    {"HD0:CHITIN", kSourceKeyFile, 0},
    {"RIMS:", kSourceDirectory, 0},
};
constexpr StartUpSource kLaterSources[] = {
    {"SERVERVAULT:", kSourceDirectory, 0},
    {"PORTRAITS:", kSourceDirectory, 0},
    {"OVERRIDE:textures", kSourceArchive, CExoResourceManager::kPriorityBeforeImages},
    {"HD0:patch", kSourceArchive, CExoResourceManager::kPriorityBeforeImages},
    {"HD0:MOVIES", kSourceDirectory, 0},
    {"HD0:STREAMWAVES", kSourceDirectory, 0},
    {"HD0:STREAMMUSIC", kSourceDirectory, 0},
};

// The resource image shared by every module, added when the "RIMS:" folder
// holds it.
constexpr const char* kGlobalImageName = "GLOBAL";
constexpr const char* kGlobalImageSource = "RIMS:GLOBAL";
constexpr std::uint16_t kTypeResourceImage = 3002;

void AddSources(CExoResourceManager& manager, const StartUpSource* first, const StartUpSource* last)
{
    for (const StartUpSource* source = first; source != last; ++source)
        manager.AddSource(source->name, source->kind, source->priority);
}

void RemoveSources(CExoResourceManager& manager, const StartUpSource* first, const StartUpSource* last)
{
    for (const StartUpSource* source = first; source != last; ++source)
        manager.RemoveSource(source->name, source->kind);
}

// The dialogue file follows the device's preferred language; any language
// without a file of its own reads the main one.
const char* DialogueFileName(int language)
{
    switch (language) {
    case Zel::kPreferredLanguageFrench:
        return "HD0:DIALOGFR";
    case Zel::kPreferredLanguageItalian:
        return "HD0:DIALOGIT";
    case Zel::kPreferredLanguageGerman:
        return "HD0:DIALOGDE";
    case Zel::kPreferredLanguageSpanish:
        return "HD0:DIALOGES";
    default:
        return "HD0:DIALOG";
    }
}

// A voice count outside this range is damage in the settings file.
constexpr std::int32_t kMaxVoices = 256;

std::int32_t ReadVoiceCount(CExoSettingsFile& settings, const char* key, std::int32_t fallback)
{
    const std::int32_t count = ReadSetting(settings, kSoundSection, key, fallback);
    return count >= 1 && count <= kMaxVoices ? count : fallback;
}

// The talk table's language whose texts need the Central European character
// types, and the locale's names: the settings' own and the system's.
constexpr std::uint32_t kPolishLanguage = 5;
constexpr const char* kPolishLocale = "Polish_Poland.1250";
constexpr const char* kPolishSystemLocale = "pl_PL.CP1250";
// Languages from here on are special languages.
constexpr std::uint32_t kFirstSpecialLanguage = 1000;

// Texture packs: every pack asked for takes the settings of this row.
constexpr std::int32_t kTexturePackRow = 2;
constexpr const char* kTexturePackFolder = "TEXTUREPACKS:";
// A pack's texture memory is in megabytes; more than this would not fit the
// budget's bytes.
constexpr std::int32_t kMaxTexturePackMegabytes = 2047;

// The display the game asks for when the settings name none.
constexpr std::int32_t kPreferredWidth = 1600;
constexpr std::int32_t kPreferredHeight = 1200;
constexpr std::int32_t kFallbackWidth = 800;
constexpr std::int32_t kFallbackHeight = 600;
constexpr std::int32_t kDisplayDepth = 32;
constexpr std::int32_t kDisplayRefresh = 60;
// Refresh rates below 60 are taken as 60 on screens narrower than this.
constexpr std::int32_t kWideScreenWidth = 2000;
constexpr std::int32_t kLogicalHeight = 768;
constexpr std::int32_t kReferenceWidth = 1024;
// A window needs a desktop at least this big.
constexpr double kMinimumDesktopWidth = 640;
constexpr double kMinimumDesktopHeight = 480;
constexpr std::int32_t kDisplayTypeWindow = 1;
constexpr std::int32_t kDisplayTypeFullScreen = 2;
constexpr std::int32_t kRequestWindow = 1;
constexpr std::int32_t kRequestFullScreen = 2;

// The start-up movies, in the order they play, each skippable.
constexpr const char* kStartupMovies[] = {"pumlogo", "daxlogo", "Quorl", "legal"};
// Movie files, and the live-content folders that may hold more.
constexpr std::uint16_t kMovieType = 2063;
constexpr int kLiveSlots = 6;
// The kinds of file a live-content folder may hold besides movies.
constexpr std::uint16_t kTypeTalkTable = 2018;
constexpr std::uint16_t kTypeKeyFile = 9999;
constexpr std::uint16_t kTypeModuleArchive = 2011;
constexpr const char* kLiveExtraImageSuffix = "dx";

// Whether the aliased file of that type is there to be read.
bool AliasedFileExists(const CExoText& name, std::uint16_t type)
{
    return CExoDiskFile(name, type, "rb").IsOpen();
}

// The sources of live-content folder N.
struct LiveSources {
    // "LIVE<N>:live<N>": the text pack, the key file and the module archive.
    CExoText content;
    CExoText image;
    CExoText extraImage;
    CExoText textures;
};

LiveSources LiveSourcesOf(int slot)
{
    LiveSources sources;
    sources.content = Zel::StrFormat("LIVE%d:live%d", slot, slot).c_str();
    sources.image = Zel::StrFormat("LIVE%d:RIMSXBOX\\live%d", slot, slot).c_str();
    sources.extraImage = sources.image + kLiveExtraImageSuffix;
    sources.textures = Zel::StrFormat("LIVE%d:OVERRIDE\\textures", slot).c_str();
    return sources;
}

// The sources AddLiveContent may have added; one that is not there is
// passed over.
void RemoveLiveContent(CExoResourceManager& manager)
{
    for (int slot = 1; slot <= kLiveSlots; ++slot) {
        const LiveSources sources = LiveSourcesOf(slot);
        manager.RemoveKeyFileSource(sources.content);
        manager.RemoveImageSource(sources.image);
        manager.RemoveArchiveSource(sources.content);
        manager.RemoveImageSource(sources.extraImage);
        manager.RemoveArchiveSource(sources.textures);
    }
}

// Appends the text unless the array holds an equal one.
void AppendUniqueText(CExoArray<CExoText>& list, const CExoText& text)
{
    for (int index = 0; index < list.GetCount(); ++index) {
        if (list[index] == text)
            return;
    }
    list.Add(text);
}

void WarnRefusedMovie(const CExoText& name)
{
    const std::string warning = std::string("Movie \"") + name.GetChars() + "\" is no movie name; not queued";
    ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
}

// Whether live-content folder N ("LIVE<N>") has a path.
bool HasLiveFolder(int slot)
{
    CExoSystem* const system = GetExoSystem();
    return system != nullptr &&
           !system->GetPathAliases().GetAliasPath(CExoText(Zel::StrFormat("LIVE%d", slot).c_str()), 0).IsEmpty();
}
// The ending movie plays at its own size, with the input locked for it. It
// is known by its file's name, in whichever folder it was found.
constexpr const char* kSpecialMovie = "55.bik";
constexpr std::uint32_t kSpecialMovieLock = 128;

bool IsSpecialMovie(const CExoText& path)
{
    const std::string_view chars(path.GetChars());
    const std::size_t slash = chars.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? chars : chars.substr(slash + 1);
    return CExoText(std::string(file).c_str()).EqualsNoCase(kSpecialMovie);
}

// The title music: the menu's and the quiet one; the music's priority
// group; the title music's fade.
constexpr const char* kTitleMusic = "ziv_izize_diri";
constexpr const char* kQuietTitleMusic = "vov_ovori_doz";
constexpr std::int32_t kMusicGroup = 2;
constexpr std::uint32_t kTitleMusicFadeMs = 500;
// The sound system's service runs this often while a fade is waited for.
constexpr int kFadeServiceMs = 5;
// The main menu covers the whole screen (the GUI director's AddPanel flag).
constexpr std::uint32_t kAddFullScreen = 0x2;
constexpr std::int32_t kSoundModeLoading = 3;

} // namespace

// ---- Start-up ----

std::int32_t CClientAppCore::StartUp(CClientExoApp& client, std::int32_t loadMusic, const CExoText& loadMusicName)
{
    CExoSettingsFile settings;
    // 1. The server's status lines, the object table (made with the core),
    // the resource manager and the base library's read-ahead worker.
    textMessage = std::make_unique<CQVCTextMessage>(serverInfo);
    if (GetExoResourceManager() == nullptr) {
        resourceManager = std::make_unique<CExoResourceManager>();
        SetExoResourceManager(resourceManager.get());
    }
    if (GetExoAsyncFileReader() == nullptr)
        SetExoAsyncFileReader(new CExoAsyncFileReader());
    // The scene's size culling asks the client whether its area runs a
    // minigame.
    SetMiniGameKindQuery(&GetMiniGameKind);
    // 2. The windowed-mode switch and the renderer object.
    Zel::GetEntryState().windowedModeAllowed = ReadSetting(settings, kGraphicsSection, "AllowWindowedMode", 1);
    if (GetVorpen() == nullptr)
        GetRenderer();
    // 3. The net layer and the game messages; the update list is made with
    // the core.
    if (netLayer == nullptr)
        netLayer = std::make_unique<CNetLayer>();
    message = std::make_unique<CQVCMessage>(client);
    journal.SetSortContext(&worldTimer, [&client] { return client.GetLanguage(); });
    // 4. The base library's release logging; a file without the key leaves
    // it as it is.
    if (ReadSetting(settings, kGameSection, "EnableReleaseLogging", 0) != 0)
        CExoLog::SetReleaseLogging(true);
    // 5. The resource sources, the talk table and the texture providers.
    AddResourceSources(client);
    // 6.-8. Sound, the load music and the talk table's texts.
    InitSound();
    if (loadMusic != 0) {
        this->loadMusicName = loadMusicName;
        PlayLoadMusic();
    }
    OpenTalkTable();
    // 9. Downloaded content.
    AddLiveContent();
    // 10. The net layer answers to the client; the game's random numbers
    // start from the clock.
    netLayer->Attach(&client);
    Zel::srand(GetTickCount());
    // 12. The texture pack, the full-screen key and the movies switch.
    const std::int32_t textureQuality = ReadSetting(settings, kGraphicsSection, "Texture Quality", kTexturePackRow);
    SetTexturePack(textureQuality <= 3 ? textureQuality : kTexturePackRow);
    bool fullScreenFound = false;
    ReadSetting(settings, kGraphicsSection, "FullScreen", 0, &fullScreenFound);
    if (!fullScreenFound)
        WriteSetting(settings, kGraphicsSection, "FullScreen", 0);
    moviesDisabled = ReadSetting(settings, kGameSection, "Disable Movies", 0);
    startupMoviesPlayed = 0;
    // 13. The options, whole or not at all, and the screen's gamma from them.
    options->SetDefaults();
    if (options->Load() == 0)
        options->SetDefaults();
    if (CVorpen* renderer = GetVorpen())
        renderer->SetGamma(1, options->GetGamma());
    // 14.-15. The display, and the graphics keys the options take as they
    // stand in the file.
    InitDisplayMode();
    bool found = false;
    const std::int32_t vSync = ReadSetting(settings, kGraphicsSection, "V-Sync", 0, &found);
    if (found)
        options->SetVSync(vSync);
    const std::int32_t anisotropy = ReadSetting(settings, kGraphicsSection, "Anisotropy", 0, &found);
    if (found)
        options->SetAnisotropy(anisotropy);
    const std::int32_t antiAliasing = ReadSetting(settings, kGraphicsSection, "Anti Aliasing", 0, &found);
    if (found) {
        options->SetAntiAliasing(static_cast<std::uint8_t>(antiAliasing & 0xFF));
        if (antiAliasing > 0)
            Zel::GetEntryState().displayChangeRequest = options->fullScreen ? kRequestFullScreen : kRequestWindow;
    }
    // 16. The language.
    ApplyLanguage();
    // 17. The sound sets, the inventory sounds and the interface keys.
    if (soundSets == nullptr)
        soundSets = std::make_unique<CQVSoundSetTable>();
    LoadInventorySounds();
    ReadInterfaceSettings();
    // 18. The GUI director at the logical size, the pointer in the middle.
    StartGuiDirector(client);
    // 19. The in-game director with its boxes, then the movie player.
    StartInGameGuiDirector();
    if (guiDirector != nullptr)
        guiDirector->CreateMessageBoxes();
    StartMoviePlayer(std::make_unique<ClientMovieHost>(client));
    return 0;
}

void CClientAppCore::AddResourceSources(CClientExoApp& client)
{
    if (GetExoResourceManager() == nullptr) {
        resourceManager = std::make_unique<CExoResourceManager>();
        SetExoResourceManager(resourceManager.get());
    }
    CExoResourceManager& manager = *GetExoResourceManager();
    AddSources(manager, std::begin(kOverrideSources), std::end(kOverrideSources));
    MakeTalkTable(std::make_unique<ClientTalkTableHooks>(client));
    AddSources(manager, std::begin(kGameSources), std::end(kGameSources));
    // Textures and texture info come from the resources from here on.
    InstallResourceProviders();
    AddSources(manager, std::begin(kLaterSources), std::end(kLaterSources));
    if (manager.HasResource(kGlobalImageName, kTypeResourceImage))
        manager.AddImageSource(kGlobalImageSource);
}

void CClientAppCore::RemoveResourceSources()
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr)
        return;
    RemoveSources(*manager, std::begin(kLaterSources), std::end(kLaterSources));
    RemoveSources(*manager, std::begin(kGameSources), std::end(kGameSources));
    RemoveSources(*manager, std::begin(kOverrideSources), std::end(kOverrideSources));
    manager->RemoveImageSource(kGlobalImageSource);
    RemoveLiveContent(*manager);
    if (resourceManager) {
        SetExoResourceManager(nullptr);
        resourceManager.reset();
    }
}

void CClientAppCore::MakeTalkTable(std::unique_ptr<CQVTlkTableHooks> hooks)
{
    DeleteTalkTable();
    talkTableHooks = std::move(hooks);
    talkTable = std::make_unique<CQVTlkTable>();
    talkTable->SetHooks(talkTableHooks.get());
    SetTlkTable(talkTable.get());
}

void CClientAppCore::OpenTalkTable()
{
    if (talkTable == nullptr)
        return;
    talkTable->Open(DialogueFileName(Zel::GetPreferredLanguage()));
}

void CClientAppCore::AddLiveContent()
{
    CExoResourceManager* const manager = GetExoResourceManager();
    for (int slot = 1; slot <= kLiveSlots; ++slot) {
        if (!HasLiveFolder(slot))
            continue;
        const LiveSources sources = LiveSourcesOf(slot);
        if (talkTable != nullptr && AliasedFileExists(sources.content, kTypeTalkTable))
            talkTable->OpenFile(sources.content.GetChars(), slot);
        if (manager == nullptr)
            continue;
        if (AliasedFileExists(sources.content, kTypeKeyFile))
            manager->AddKeyFileSource(sources.content);
        if (AliasedFileExists(sources.image, kTypeResourceImage))
            manager->AddImageSource(sources.image);
        if (AliasedFileExists(sources.content, kTypeModuleArchive))
            manager->AddArchiveSource(sources.content, CExoResourceManager::kPriorityAfterImages);
        if (AliasedFileExists(sources.extraImage, kTypeResourceImage))
            manager->AddImageSource(sources.extraImage);
        // A folder without the archive adds nothing.
        manager->AddArchiveSource(sources.textures, CExoResourceManager::kPriorityBeforeImages);
    }
}

void CClientAppCore::DeleteTalkTable()
{
    if (talkTable && GetTlkTable() == talkTable.get())
        SetTlkTable(nullptr);
    talkTable.reset();
    talkTableHooks.reset();
    tlkStringCache.clear();
}

void CClientAppCore::ApplyLanguage()
{
    unknownText = talkTable != nullptr ? talkTable->GetText(0) : CExoText();
    language = talkTable != nullptr ? talkTable->GetLanguageId() : 0;
    if (language == kPolishLanguage) {
        // The settings' name where the system knows it, else the system's
        // own name for the same character set; neither leaves the locale.
        if (std::setlocale(LC_CTYPE, kPolishLocale) == nullptr)
            std::setlocale(LC_CTYPE, kPolishSystemLocale);
    }
    specialLanguage = language >= kFirstSpecialLanguage;
    specialLanguageRecord = specialLanguage ? std::make_unique<SpecialLanguage>() : nullptr;
}

void CClientAppCore::InitSound()
{
    if (GetSoundSystem() != nullptr)
        return;
    CExoSettingsFile settings;
    // "Sound Init" stays "1" while the system is made: a start that dies on
    // the way leaves it for the next start, which then asks for software
    // mixing.
    const std::int32_t unfinished = ReadSetting(settings, kSoundSection, "Sound Init", 0);
    WriteSetting(settings, kSoundSection, "Sound Init", 1);
    const std::int32_t voices2D = ReadVoiceCount(settings, "Number 2D Voices", CExoSoundSystem::kDefault2DVoices);
    const std::int32_t voices3D = ReadVoiceCount(settings, "Number 3D Voices", CExoSoundSystem::kDefault3DVoices);
    // This sound system mixes no environment effects: the level written
    // back is 0.
    constexpr std::int32_t kEnvironmentLevel = 0;
    soundSystem = std::make_unique<CExoSoundSystem>(voices2D, voices3D);
    SetSoundSystem(soundSystem.get());
    CExoText bias;
    float biasValue = 0.0f;
    if (settings.ReadEntry(bias, kSettingsFileName, kSoundSection, "2D3D Bias")) {
        biasValue = bias.ToFloat();
        if (!std::isfinite(biasValue))
            biasValue = 0.0f;
    }
    bias.Format("%.2f", static_cast<double>(biasValue));
    WriteSetting(settings, kSoundSection, "EAX", kEnvironmentLevel);
    WriteSetting(settings, kSoundSection, "Force Software", unfinished != 0 ? 1 : 0);
    WriteSetting(settings, kSoundSection, "2D3D Bias", bias);
    WriteSetting(settings, kSoundSection, "Number 2D Voices", soundSystem->Get2DVoices());
    WriteSetting(settings, kSoundSection, "Number 3D Voices", soundSystem->Get3DVoices());
    WriteSetting(settings, kSoundSection, "Sound Init", 0);
}

void CClientAppCore::DeleteSoundSystem()
{
    if (soundSystem && GetSoundSystem() == soundSystem.get())
        SetSoundSystem(nullptr);
    soundSystem.reset();
}

std::int32_t CClientAppCore::SetTexturePack(std::int32_t index)
{
    if (index == texturePack)
        return 1;
    texturePack = index;
    // The rules' table while the rules exist; a table of its own otherwise.
    const C2DA* table = nullptr;
    std::unique_ptr<C2DA> own;
    if (GetRules() != nullptr) {
        table = GetRulesTable(CQVRulesTableSet::TexPacks);
    } else {
        own = std::make_unique<C2DA>(CResName("texpacks"), false);
        if (own->LoadTable())
            table = own.get();
    }
    if (table == nullptr || table->GetRowCount() <= kTexturePackRow || index >= table->GetRowCount())
        return 0;
    CExoText texture;
    CExoText gui;
    float ratio = 0.0f;
    std::int32_t megabytes = 0;
    table->GetString(kTexturePackRow, "Texture", texture);
    table->GetString(kTexturePackRow, "Gui", gui);
    table->GetFloat(kTexturePackRow, "DynMemRatio", ratio);
    table->GetInt(kTexturePackRow, "Mem", megabytes);
    SetArchiveSlot(1, (CExoText(kTexturePackFolder) + texture).GetChars());
    SetArchiveSlot(2, (CExoText(kTexturePackFolder) + gui).GetChars());
    if (std::isfinite(ratio) && ratio >= 0.0f && ratio <= 1.0f)
        SetDynamicTextureShare(ratio);
    if (megabytes > 0 && megabytes <= kMaxTexturePackMegabytes)
        SetTextureBudget(megabytes << 20);
    texturePack = kTexturePackRow;
    return 1;
}

void CClientAppCore::LoadInventorySounds()
{
    if (inventorySounds != nullptr)
        return;
    C2DA table(CResName("inventorysnds"), false);
    inventorySounds = std::make_unique<std::vector<CResName>>();
    if (!table.LoadTable())
        return;
    inventorySounds->resize(static_cast<std::size_t>(table.GetRowCount()));
    for (std::int32_t row = 0; row < table.GetRowCount(); ++row) {
        CExoText name;
        if (table.GetString(row, "InventorySound", name) && !name.IsEmpty())
            (*inventorySounds)[static_cast<std::size_t>(row)] = CResName(name.GetChars());
    }
}

CResName CClientAppCore::GetInventorySound(std::int32_t row) const
{
    if (inventorySounds == nullptr || row < 0 || static_cast<std::size_t>(row) >= inventorySounds->size())
        return CResName();
    return (*inventorySounds)[static_cast<std::size_t>(row)];
}

void CClientAppCore::ReadInterfaceSettings()
{
    CExoSettingsFile settings;
    bool found = false;
    const std::int32_t delay = ReadSetting(settings, kGameSection, "TooltipDelay Sec", 0, &found);
    if (!found)
        WriteSetting(settings, kGameSection, "TooltipDelay Sec", CExoText());
    else if (delay <= 0)
        WriteSetting(settings, kGameSection, "TooltipDelay Sec", 1);
    const std::int32_t hardwareMouse = ReadSetting(settings, kGraphicsSection, "EnableHardwareMouse", 1, &found);
    if (!found)
        WriteSetting(settings, kGraphicsSection, "EnableHardwareMouse", 1);
    if (options != nullptr)
        options->SetHardwareMouse(hardwareMouse != 0);
}

// ---- The display ----

void CClientAppCore::GetLogicalScreenSize(std::int32_t gameScreenWidth, std::int32_t modeWidth, std::int32_t& width,
                                          std::int32_t& height)
{
    height = kLogicalHeight;
    if (gameScreenWidth > kReferenceWidth)
        width = gameScreenWidth;
    else if (gameScreenWidth == kReferenceWidth)
        width = modeWidth;
    else
        width = kReferenceWidth;
}

bool CClientAppCore::IsStandardResolution(std::int32_t width, std::int32_t height)
{
    return (width == 800 && height == 600) || (width == 1024 && height == 768) || (width == 1280 && height == 960) ||
           (width == 1280 && height == 1024) || (width == 1600 && height == 1200);
}

CClientAppCore::DisplaySettings CClientAppCore::ReadDisplaySettings()
{
    CExoSettingsFile settings;
    DisplaySettings display;
    display.width = ReadSetting(settings, kGraphicsSection, "Width", 0, &display.widthFound);
    display.height = ReadSetting(settings, kGraphicsSection, "Height", 0);
    bool found = false;
    Zel::EntryState& entry = Zel::GetEntryState();
    // A rate that is none is damage in the file, and left out.
    const std::int32_t refresh = ReadSetting(settings, kGraphicsSection, "RefreshRate", 0, &found);
    if (found && refresh > 0 && refresh <= kMaxRefreshRate)
        entry.refreshRate = refresh;
    display.refreshRate = entry.refreshRate;
    entry.stretched = ReadSetting(settings, kGraphicsSection, "Stretched", 0);
    if (display.width <= 0 || display.height <= 0 || !IsDisplaySizeAllowed(display.width, display.height)) {
        // The largest mode the platform lists; of the same size, the
        // fastest.
        DisplaySettings best;
        best.width = 0;
        best.height = 0;
        best.refreshRate = 0;
        DEVMODEA mode{};
        for (DWORD index = 0; EnumDisplaySettingsA(nullptr, index, &mode); ++index) {
            const auto width = static_cast<std::int32_t>(mode.dmPelsWidth);
            const auto height = static_cast<std::int32_t>(mode.dmPelsHeight);
            const auto rate = static_cast<std::int32_t>(mode.dmDisplayFrequency);
            const bool sameSize = width == best.width && height == best.height;
            if (width >= best.width && height >= best.height && !(sameSize && rate <= best.refreshRate)) {
                best.width = width;
                best.height = height;
                best.refreshRate = rate;
            }
            mode = DEVMODEA{};
        }
        display.width = best.width;
        display.height = best.height;
        display.refreshRate = best.refreshRate;
    }
    if (!IsDisplaySizeAllowed(display.width, display.height)) {
        display.width = kFallbackWidth;
        display.height = kFallbackHeight;
    }
    display.depth = kDisplayDepth;
    if (display.refreshRate < kDisplayRefresh && display.width < kWideScreenWidth)
        display.refreshRate = kDisplayRefresh;
    return display;
}

void CClientAppCore::InitDisplayMode()
{
    // Until a mode is set, the game lays itself out on its screen's size.
    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    logicalWidth = width;
    logicalHeight = height;
    CExoSettingsFile settings;
    highRefreshAllowed = ReadSetting(settings, kGraphicsSection, "AllowHighMonitorFrequency", 0);
    const DisplaySettings display = ReadDisplaySettings();
    // The options learn that the display is set: the start-up's is full
    // screen. (Their setter would ask for a display change of its own.)
    if (options != nullptr)
        options->fullScreen = true;
    const std::int32_t chosen = FindDisplayMode(display.width, display.height, display.depth, display.refreshRate);
    std::int32_t index = chosen;
    if (chosen < 0 || !display.widthFound) {
        index = display.widthFound ? FindDisplayMode(kFallbackWidth, kFallbackHeight, kDisplayDepth, kDisplayRefresh)
                                   : FindDisplayMode(kPreferredWidth, kPreferredHeight, kDisplayDepth,
                                                     kDisplayRefresh);
        // Without settings and without that mode, the largest mode listed.
        if (index < 0 && !display.widthFound)
            index = chosen;
    }
    // A mode the platform does not list leaves the display as the entry
    // has it: the first frame makes it from the display globals.
    if (SetDisplayMode(index, kDisplayTypeFullScreen) == 0 && Zel::GetEntryState().displayChangeRequest == 0) {
        Zel::GetEntryState().displayChangeRequest = kRequestWindow;
        if (options != nullptr)
            options->fullScreen = false;
    }
}

std::int32_t CClientAppCore::SetDisplayMode(std::int32_t modeIndex, std::int32_t type)
{
    if (modeIndex < 0)
        return 0;
    if (modeIndex == displayMode)
        return 1;
    DEVMODEA mode{};
    if (!EnumDisplaySettingsA(nullptr, static_cast<DWORD>(modeIndex), &mode))
        return 0;
    const auto modeWidth = static_cast<std::int32_t>(mode.dmPelsWidth);
    const auto depth = static_cast<std::int32_t>(mode.dmBitsPerPel);
    bool fullScreen = true;
    if (type == kDisplayTypeWindow) {
        fullScreen = false;
    } else if (type != kDisplayTypeFullScreen) {
        CVorpen* const renderer = GetVorpen();
        fullScreen = renderer != nullptr && renderer->GetWindowMode() == 1;
    }
    int gameWidth = 0;
    int gameHeight = 0;
    Zel::GetGameScreenSize(&gameWidth, &gameHeight);
    GetLogicalScreenSize(gameWidth, modeWidth, logicalWidth, logicalHeight);
    // A window needs room on the desktop, and the settings' leave.
    const Zel::ScreenRect desktop = Zel::GetScreenBounds();
    Zel::EntryState& entry = Zel::GetEntryState();
    const bool windowFits = entry.windowedModeAllowed != 0 && desktop.height >= kMinimumDesktopHeight &&
                            desktop.width >= kMinimumDesktopWidth && logicalWidth < desktop.width &&
                            logicalHeight < desktop.height;
    if (!windowFits)
        fullScreen = true;
    entry.screenWidth = logicalWidth;
    entry.screenHeight = logicalHeight;
    entry.colourDepth = static_cast<std::uint8_t>(depth);
    entry.displayChangeRequest = fullScreen ? kRequestFullScreen : kRequestWindow;
    displayMode = modeIndex;
    // The GUI follows the new size: the main menu on the screen is laid out
    // for it again. (The load screen is the client's state alone, and the
    // in-game director has no panels of its own yet.)
    if (guiDirector != nullptr) {
        guiDirector->SetScreenSize(logicalWidth, logicalHeight);
        if (mainMenu != nullptr && guiDirector->HasPanel(mainMenu) != 0)
            guiDirector->ApplyMainMenuLayout(mainMenu);
    }
    return 1;
}

// ---- The session ----

std::int32_t CClientAppCore::CreateSessionObjects(CClientExoApp&)
{
    CreateRules();
    // Row i of the surface materials is bit i of the walkable mask.
    walkableSurfaceMask = 0;
    if (const C2DA* const surfaces = GetRulesTable(CQVRulesTableSet::SURFACEMAT)) {
        for (std::int32_t row = 0; row < surfaces->GetRowCount() && row < 32; ++row) {
            std::int32_t walk = 0;
            if (surfaces->GetInt(row, "Walk", walk) && walk != 0)
                walkableSurfaceMask |= 1u << row;
        }
    }
    // The input object may come later, with the display; it registers the
    // mappings again when it does.
    inputMappingsLoaded = true;
    LoadKeyMapping();
    if (moviePlayer != nullptr && moviePlayer->IsPlaying() != 0) {
        if (inGameGuiDirector != nullptr)
            inGameGuiDirector->AdjustBusyCount(1);
        if (CExoInput* const input = GetExoInput())
            input->ClearState();
        if (CExoSoundSystem* const sound = GetSoundSystem())
            sound->SetSoundMode(kSoundModeLoading);
    }
    sessionObjectsCreated = true;
    return 1;
}

std::int32_t CClientAppCore::ReleaseSession(CClientExoApp&)
{
    flaggedObjectIds.clear();
    DeleteRules();
    return SetTexturePack(kNoTexturePack);
}

void CClientAppCore::CreateRules()
{
    if (GetRules() != nullptr)
        return;
    rules = std::make_unique<CQVRules>();
    SetRules(rules.get());
    LoadRumblePatterns();
}

void CClientAppCore::DeleteRules()
{
    if (rules && GetRules() == rules.get())
        SetRules(nullptr);
    rules.reset();
}

// ---- Shutdown ----

void CClientAppCore::Shutdown()
{
    // 1.-2. The movie player, then the main menus and the title's other
    // screens still open (the class selection, character generation).
    DeleteMoviePlayer();
    DestroyMainMenus();
    if (guiDirector != nullptr)
        guiDirector->DeleteOwnedPanels();
    // 3. The tables, the module and its world, whose gobs and models go while
    // the renderer and the resources they came from are still there.
    soundSets.reset();
    inventorySounds.reset();
    loadedModule = nullptr;
    clientModule.reset();
    specialLanguageRecord.reset();
    specialLanguage = false;
    // A session that was never released leaves no rules behind.
    DeleteRules();
    // 4. The in-game director, then the GUI director its panels leave.
    DeleteInGameGuiDirector();
    DeleteGuiDirector();
    // 5. The players and the net layer.
    players.clear();
    if (netLayer != nullptr) {
        netLayer->Attach(nullptr);
        netLayer.reset();
    }
    // 6. The music, the sound, the messages, the talk table, the preloaded
    // models and the renderer.
    titleMusic.reset();
    loadMusic.reset();
    endingMusic.reset();
    DeleteSoundSystem();
    message.reset();
    DeleteTalkTable();
    ReleasePreloadedModels();
    if (CVorpen* renderer = GetVorpen()) {
        renderer->Shutdown(0, 1);
        ReleaseRenderer();
    }
    displayMode = kNoDisplayMode;
    // 7. The sources; the manager lets go of a read ahead in flight on the
    // reader, so it goes before the reader.
    RemoveResourceSources();
    // 8. The reader, the options and the status lines.
    if (CExoAsyncFileReader* reader = GetExoAsyncFileReader()) {
        SetExoAsyncFileReader(nullptr);
        delete reader;
    }
    options.reset();
    textMessage.reset();
    playerControl.reset();
    downloadedCharacter.clear();
}

// ---- Movies ----

void CClientAppCore::StartMoviePlayer(std::unique_ptr<CExoMovieHost> host)
{
    DeleteMoviePlayer();
    moviePlayer = std::make_unique<CExoMoviePlayer>();
    moviePlayer->Initialize();
    movieHost = std::move(host);
    SetMovieHost(movieHost.get());
}

void CClientAppCore::DeleteMoviePlayer()
{
    // A list plays to its end inside PlayMovies, so none normally plays at
    // shutdown; one that does is told to stop and drop the rest.
    if (moviePlayer && moviePlayer->IsPlaying())
        moviePlayer->RequestStop(1, 1);
    moviePlayer.reset();
    if (movieHost && GetMovieHost() == movieHost.get())
        SetMovieHost(nullptr);
    movieHost.reset();
}

void CClientAppCore::PlayStartupMovies()
{
    if (startupMoviesPlayed != 0)
        return;
    for (const char* name : kStartupMovies)
        QueueMovieWithFlag(CExoText(name), 1);
    PlayQueuedStartupMovies(1);
}

std::int32_t CClientAppCore::LocateAndQueueMovie(const CExoText& name, CExoArray<CExoText>& list)
{
    if (name.IsEmpty())
        return 0;
    CExoSystem* const system = GetExoSystem();
    const int colon = name.FindCharacter(':');
    if (colon >= 0) {
        // An alias name plays as it stands, but only an alias the engine
        // has with a plain name after it.
        const CExoText alias = name.Left(colon);
        const CExoText rest = name.Mid(colon + 1, -1);
        if (system == nullptr || system->GetPathAliases().GetAliasPath(alias, 0).IsEmpty() || rest.IsEmpty() ||
            !CResName::IsPlainName(rest)) {
            WarnRefusedMovie(name);
            return 0;
        }
        AppendUniqueText(list, name);
        return 1;
    }
    if (!CResName::IsPlainName(name)) {
        WarnRefusedMovie(name);
        return 0;
    }
    if (system == nullptr)
        return 0;
    // The movies folder, then the movies of each live-content folder.
    CExoText found;
    CExoText candidate;
    candidate.Format("MOVIES:%s", name.GetChars());
    if (AliasedFileExists(candidate, kMovieType))
        found = candidate;
    for (int slot = 1; found.IsEmpty() && slot <= kLiveSlots; ++slot) {
        if (!HasLiveFolder(slot))
            continue;
        candidate.Format("LIVE%d:movies\\%s", slot, name.GetChars());
        if (AliasedFileExists(candidate, kMovieType))
            found = candidate;
    }
    if (found.IsEmpty())
        return 0;
    const CExoText path = system->GetPathAliases().ResolveFileName(found, kMovieType);
    AppendUniqueText(list, path);
    if (options != nullptr)
        options->SetMovieShown(path, 1);
    return 1;
}

void CClientAppCore::QueueMovieWithFlag(const CExoText& name, std::int32_t flag)
{
    // A movie that is not there is left out with its flag, so that each
    // flag stays beside its movie.
    const int before = startupMovies.GetCount();
    if (LocateAndQueueMovie(name, startupMovies) != 0 && startupMovies.GetCount() > before)
        startupMovieFlags.Add(flag);
}

void CClientAppCore::PlayQueuedStartupMovies(std::int32_t flag)
{
    for (int index = 0; index < startupMovies.GetCount(); ++index) {
        if (IsSpecialMovie(startupMovies[index])) {
            endMovieMusic = 1;
            inputLockReasons |= kSpecialMovieLock;
            break;
        }
    }
    if (moviePlayer != nullptr && startupMovies.GetCount() > 0) {
        // The end-game movie plays under the ending's music.
        if (endMovieMusic != 0)
            StartEndingMusic();
        moviePlayer->PlayMovies(startupMovies, flag, &startupMovieFlags);
    }
    startupMovies.Free();
    startupMovieFlags.Free();
}

// ---- The main menu ----

void CClientAppCore::ShowMainMenu()
{
    // A menu on the screen stays; one that is closing (a load from it that
    // could not go on) makes way for a new one.
    if (mainMenu != nullptr && guiDirector != nullptr && guiDirector->HasPanel(mainMenu) != 0 &&
        !mainMenu->HasFlags(CQVGuiPanelFlags::kDeletePending))
        return;
    // The menus before, one still on screen goes with the director's next
    // pass, one off the screen now.
    for (CQVGuiPanel** menu : {&previousMainMenu, &mainMenu}) {
        if (*menu != nullptr && guiDirector != nullptr)
            guiDirector->DeletePanel(*menu, guiDirector->HasPanel(*menu) != 0);
        *menu = nullptr;
    }
    mainMenu = guiDirector != nullptr ? guiDirector->CreateMainMenu() : nullptr;
    inputMode = kInputModeGui;
    if (mainMenu != nullptr)
        guiDirector->AddPanel(mainMenu, kAddFullScreen, true);
    PlayTitleMusic(1, CExoSoundStream::kMaxVolume, kMusicGroup);
    if (pendingMenu == 1)
        pendingMenu = 0;
    if (inGameGuiDirector != nullptr)
        inGameGuiDirector->LowerBusyCount();
}

void CClientAppCore::CloseMainMenu()
{
    if (mainMenu != nullptr && guiDirector != nullptr)
        guiDirector->DeletePanel(mainMenu, false);
    mainMenu = nullptr;
}

void CClientAppCore::DestroyMainMenus()
{
    CloseMainMenu();
    if (previousMainMenu != nullptr && guiDirector != nullptr)
        guiDirector->DeletePanel(previousMainMenu, false);
    previousMainMenu = nullptr;
}

// ---- Title and load music ----

void CClientAppCore::PlayTitleMusic(std::int32_t variant, std::int32_t volume, std::int32_t group)
{
    const CExoText name(variant == 1 ? kTitleMusic : kQuietTitleMusic);
    // The same music already playing goes on, unless a restart was asked
    // for.
    if (titleMusic != nullptr && titleMusic->GetResName() == name && titleMusic->IsPlaying() &&
        titleMusicRestart == 0)
        return;
    const bool restart = titleMusicRestart != 0;
    titleMusicRestart = 0;
    if (titleMusic != nullptr && (restart || titleMusic->GetResName() != name))
        StopTitleMusic();
    if (titleMusic == nullptr) {
        titleMusic = std::make_unique<CExoSoundStream>();
        titleMusic->SetLooping(true);
        titleMusic->SetVolume(volume);
        titleMusic->SetPriorityGroup(group);
        titleMusic->Play(name, CExoSoundStream::kTypeMp3, 0, 1);
    } else if (!titleMusic->IsPlaying()) {
        titleMusic->Restart();
    }
}

void CClientAppCore::StopTitleMusic()
{
    if (titleMusic == nullptr)
        return;
    FadeStream(*titleMusic, kTitleMusicFadeMs);
    titleMusic.reset();
}

void CClientAppCore::FadeStream(CExoSoundStream& stream, std::uint32_t milliseconds)
{
    stream.FadeOut(milliseconds);
    CExoSoundSystem* const sound = GetSoundSystem();
    if (sound == nullptr || milliseconds == 0)
        return;
    // The fade runs on the sound system's service, on the wall clock: the
    // program's own clock may stand still between frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        sound->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(kFadeServiceMs));
    }
}

void CClientAppCore::PlayLoadMusic()
{
    StopTitleMusic();
    if (GetSoundSystem() == nullptr || (moviePlayer != nullptr && moviePlayer->GetQueuedCount() > 0))
        return;
    if (loadMusic == nullptr) {
        if (loadMusicName.IsEmpty()) {
            GetSoundSystem()->SetSoundMode(kSoundModeLoading);
            return;
        }
        loadMusic = std::make_unique<CExoSoundStream>();
        loadMusic->SetLooping(true);
        loadMusic->SetPriorityGroup(kMusicGroup);
        loadMusic->Play(loadMusicName, CExoSoundStream::kTypeMp3, 0, 1);
    } else if (!loadMusic->IsPlaying()) {
        loadMusic->Restart();
    }
}

void CClientAppCore::StopLoadMusic()
{
    if (loadMusic != nullptr)
        loadMusic->Stop();
    loadMusic.reset();
}
