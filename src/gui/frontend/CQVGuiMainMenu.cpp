/*
 * Runs the title screen: places the button column, offers Continue when a save exists, and makes
 * way for the screen or game a button asks for. The constructor binds the layout, hooks up the
 * handlers and empties the previous game's working folders. OnActivate then checks the disk space
 * and looks for the newest save. Draw counts frames, and the new-game, load, movies and options
 * handlers do nothing until that count opens input. The warp button leads to a module list that
 * starts a chosen module with a fixed character.
 */
#include "gui/frontend/CQVGuiMainMenu.h"

#include <cstdio>
#include <cstring>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "exobase/CExoLog.h"
#include "exobase/CExoSystem.h"
#include "exobase/AliasedFileTime.h"
#include "exobase/FileUtilities.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/frontend/CQVGuiClassSelection.h"
#include "gui/frontend/CQVGuiOptionsMain.h"
#include "gui/frontend/OptionPanel.h"
#include "gui/frontend/CQVGuiSaveLoad.h"
#include "gui/frontend/CQVGuiTitleMovies.h"
#include "gui/frontend/ModuleList.h"
#include "gui/hud/MiscTextLines.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/Alerts.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"
#include "resources/ImageSourceRelease.h"
#include "server/app/PlayTimer.h"

namespace {

constexpr const char* kLayoutName = "mainmenu";
// The row of "data/misc.txt" that warns the owners of old devices.
constexpr std::int32_t kOldDeviceNoticeRow = 0;
// The width the layout is made for; a wider drawing area widens the panel.
constexpr std::int32_t kLayoutWidth = 1024;
// Used for the background when the screen is no wider than the layout; on a wider screen the
// background takes the panel's own height.
constexpr std::int32_t kLayoutHeight = 768;
// Of the extra width, this share moves the button column right.
constexpr float kColumnShift = 0.75f;
constexpr const char* kBackgroundImage = "ios_main_bg";
constexpr const char* kMainMenuImage = "MAINMENU";
constexpr const char* kMainMenuImageSource = "RIMS:MAINMENU";
// The room's model, shown in the layout's 3D view.
constexpr const char* kRoomModel = "mainmenu";
constexpr std::uint16_t kTypeModel = 2002;
constexpr std::uint16_t kTypeRim = 3002;
constexpr std::uint16_t kTypeMod = 2011;
// A type outside the table: the name is taken as it stands.
constexpr std::uint16_t kTypeNoExtension = 86;
constexpr std::uint16_t kTypeRes = 0;
constexpr const char* kSavesFolder = "SAVES:";
constexpr const char* kSaveInfoName = "savenfo";
constexpr const char* kAutosaveFolder = "SAVES:000001 - AUTOSAVE";
// The game data's first module, which a new game starts in.
constexpr const char* kStartModule = "zel_tidewater";
// The character a warp plays, from "LOCALVAULT:".
constexpr const char* kWarpCharacter = "test";
constexpr float kRoomFieldOfView = 22.726f;
constexpr std::int32_t kAllInputLocks = 0xFFFF;
// The old devices that are warned once a run, by the prefix of their model.
struct OldDevice {
    const char* prefix;
    std::size_t length;
};
// Just the first length characters are compared, so "iPhone3" also matches "iPhone3,1" and
// "iPhone3,3", while the other two entries name one model number each. The length must equal that
// of the prefix.
constexpr OldDevice kOldDevices[] = {{"iPod4,1", 7}, {"iPhone2,1", 9}, {"iPhone3", 7}};

const Vector kCaptionColour{0.0f, 0.66f, 0.98f};
const Vector kHighlightColour{0.98f, 1.0f, 0.0f};

// Kept outside the class so that a second menu in the same run does not check the device again.
bool g_oldDeviceChecked = false;

CClientExoApp* ClientOf(const CQVGuiDirector* director)
{
    return director != nullptr ? director->GetClient() : nullptr;
}

// The control fields a made button takes from a layout's button: all but its
// handlers and its visibility.
void CopyControlFields(CQVGuiButton& to, const CQVGuiButton& from)
{
    to.SetExtent(from.GetExtent());
    to.SetParent(from.GetParent());
    to.SetHelpStrRef(from.GetHelpStrRef());
    to.SetHelpText(from.GetHelpText());
    to.SetKeyAction(from.GetKeyAction());
    to.SetId(from.GetId());
    to.SetClickSound(from.GetClickSound());
    to.SetFocusSound(from.GetFocusSound());
    to.SetFocusable(from.IsFocusable());
    to.SetPointerTransparent(from.IsPointerTransparent());
    to.SetEnabled(from.IsEnabled());
    to.CopyStyleFrom(from.GetExtent(), from);
}

} // namespace

CQVGuiMainMenu::CQVGuiMainMenu(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager != nullptr && manager->HasResource(CResName(kMainMenuImage), kTypeRim))
        m_imageSourceAdded = manager->AddImageSource(CExoText(kMainMenuImageSource));
    // Withdraws a release that an earlier menu's destructor may have asked for, which could
    // otherwise take away the image source this menu uses.
    SetMainMenuReleasePending(false);
    // The view has to be made before ApplyLayout, which binds m_roomView to the layout and hides
    // it.
    if (manager != nullptr && manager->HasResource(CResName(kRoomModel), kTypeModel)) {
        m_roomScene = std::make_unique<CQVGui3DSceneView>();
        m_roomView = m_roomScene.get();
    }
    ApplyLayout();
    m_warpButton.SetVisible(false);
    m_newContentLabel.SetVisible(false);
    m_moduleList.SetVisible(false);
    const std::pair<CQVGuiButton*, void (CQVGuiMainMenu::*)(CQVGuiControl*)> actions[] = {
        {&m_continueButton, &CQVGuiMainMenu::OnContinue}, {&m_newGameButton, &CQVGuiMainMenu::OnNewGame},
        {&m_loadGameButton, &CQVGuiMainMenu::OnLoadGame}, {&m_moviesButton, &CQVGuiMainMenu::OnMovies},
        {&m_optionsButton, &CQVGuiMainMenu::OnOptions},   {&m_warpButton, &CQVGuiMainMenu::OnWarp},
        {&m_moreGamesButton, &CQVGuiMainMenu::OnMoreGames}};
    // Both accept events run the same action, so a button answers alike whichever of the two
    // arrives.
    for (const auto& [button, action] : actions) {
        button->SetEventHandler(GuiEvent::kAccept, this, action);
        button->SetEventHandler(GuiEvent::kSecondAccept, this, action);
        button->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiMainMenu::OnButtonHighlight);
        button->SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiMainMenu::OnButtonUnhighlight);
    }
    SetUpRoom();
    // A first choice of focus; OnActivate sets it again once it has looked for a save.
    SetFocusedControl(m_continueButton.IsVisible() ? &m_continueButton : &m_newGameButton, false);
    m_mode = MODE_BUTTONS;
    ClearPreviousGame();
    if (CExoSoundSystem* const sound = GetSoundSystem())
        sound->SetSoundMode(0);
    // Zero keeps the guarded handlers shut until Draw has counted enough frames.
    m_inputEnabled = 0;
    m_framesDrawn = 0;
}

CQVGuiMainMenu::~CQVGuiMainMenu()
{
    m_moduleList.ClearItems();
    // The room's scene lets the image go as it goes.
    if (m_imageSourceAdded)
        SetMainMenuReleasePending(true);
    // The message box belongs to the director and outlives the menu, so a callback left in it
    // would reach a deleted object.
    if (m_director != nullptr)
        m_director->GetMessageBox().ForgetCallbackTarget(this);
    // The client forgets a menu the director deleted.
    if (CClientExoApp* const client = ClientOf(m_director)) {
        // Another menu may already stand in either field, so a field is cleared just when it still
        // points to this one.
        CClientAppCore& core = *client->GetCore();
        if (core.mainMenu == this)
            core.mainMenu = nullptr;
        if (core.previousMainMenu == this)
            core.previousMainMenu = nullptr;
    }
}

// The layout supplies the controls, then the code replaces the background and the look and place
// of the button column. Binding needs the loaded layout, so ReleaseLayout comes last.
void CQVGuiMainMenu::ApplyLayout()
{
    LoadLayout(CExoText(kLayoutName));
    AddFlags(CQVGuiPanelFlags::kPositioned);
    BindControl(&m_moduleList, CExoText("LB_MODULES"), true);
    BindControl(&m_moreGamesButton, CExoText("BTN_EXIT"), true);
    BindControl(&m_warpButton, CExoText("BTN_WARP"), true);
    BindControl(m_roomView, CExoText("LBL_3DVIEW"), true);
    BindControl(&m_newGameButton, CExoText("BTN_NEWGAME"), true);
    BindControl(&m_loadGameButton, CExoText("BTN_LOADGAME"), true);
    BindControl(&m_moviesButton, CExoText("BTN_MOVIES"), true);
    BindControl(&m_optionsButton, CExoText("BTN_OPTIONS"), true);
    BindControl(&m_newContentLabel, CExoText("LBL_NEWCONTENT"), true);
    BindControl(&m_logoLabel, CExoText("LBL_GAMELOGO"), true);
    BindControl(&m_backgroundLabel, CExoText("LBL_MENUBG"), true);

    CQVGuiExtent background{0, 0, kLayoutWidth, kLayoutHeight};
    std::int32_t column = kButtonX;
    for (CQVGuiBorder* border : {&m_backgroundButton.GetBorder(), &m_backgroundButton.GetHilightBorder()})
        border->GetStyle().SetFill(CResName(kBackgroundImage), true);
    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    // A width of 1366 leaves 342 over: the background starts at 342 / 2 = 171 and stays centred,
    // while the column moves right by 342 * 0.75 = 256.5, cut to 256, from kButtonX. At 1024 or
    // less both keep their default places.
    if (width > kLayoutWidth) {
        CQVGuiExtent extent = GetExtent();
        extent.width = width;
        SetExtent(extent);
        background = CQVGuiExtent{(width - kLayoutWidth) / 2, extent.top, kLayoutWidth, extent.height};
        column = static_cast<std::int32_t>(static_cast<float>(width - kLayoutWidth) * kColumnShift) + kButtonX;
    }
    // The picture comes from the background button, so the 3D view and the panel's own fill are
    // turned off.
    m_roomView->SetVisible(false);
    GetBorder().GetStyle().SetFill(CResName(), true);

    m_backgroundButton.SetExtent(background);
    m_backgroundButton.GetCaption().GetStyle().SetText(CExoText());
    // The background is a button used as a picture; without focus and disabled, it does not
    // compete with the real buttons.
    m_backgroundButton.SetFocusable(false);
    m_backgroundButton.SetEnabled(false);
    AddControl(&m_backgroundButton);

    // The continue button looks like the new-game button; its handlers and
    // its visibility stay its own.
    CopyControlFields(m_continueButton, m_newGameButton);
    // Continue is not bound from the layout as the others are, so it has to be added to the panel
    // by hand.
    AddControl(&m_continueButton);

    const std::pair<CQVGuiButton*, const char*> column_buttons[] = {
        {&m_continueButton, "con"}, {&m_newGameButton, "new"}, {&m_loadGameButton, "loa"},
        {&m_moviesButton, "mov"},   {&m_optionsButton, "opt"}, {&m_moreGamesButton, "mor"}};
    // Rows are counted from Continue whether or not it is visible, so New Game stays in the second
    // row, at kFirstButtonY + kButtonStep, with or without a save.
    std::int32_t y = kFirstButtonY;
    for (const auto& [button, key] : column_buttons) {
        // The words are part of the language's images, so the caption is emptied to keep text from
        // being drawn over them.
        button->GetCaption().GetStyle().SetText(CExoText());
        button->GetBorder().GetStyle().SetCorner(CResName(), true);
        button->GetBorder().GetStyle().SetEdge(CResName(), true);
        // Drawn above the background.
        BringControlToFront(button);
        button->SetExtent(CQVGuiExtent{column, y, kButtonWidth, kButtonHeight});
        SetButtonImages(*button, key);
        y += kButtonStep;
    }
    ReleaseLayout();
}

// A language without its own case falls back to the English images.
const char* CQVGuiMainMenu::GetLanguageSuffix()
{
    switch (Zel::GetPreferredLanguage()) {
    case Zel::kPreferredLanguageFrench:
        return "_fr";
    case Zel::kPreferredLanguageItalian:
        return "_it";
    case Zel::kPreferredLanguageGerman:
        return "_de";
    case Zel::kPreferredLanguageSpanish:
        return "_es";
    default:
        return "_en";
    }
}

// For the key "new" in English the names are "ios_mm_new_en" and, highlighted, "ios_mm_new2_en". A
// longer name is cut to CResName::kLength characters and would then miss its image, so keys must
// stay short.
void CQVGuiMainMenu::SetButtonImages(CQVGuiButton& button, const char* key)
{
    const char* const suffix = GetLanguageSuffix();
    char name[CResName::kLength + 1];
    std::snprintf(name, sizeof name, "ios_mm_%s%s", key, suffix);
    button.GetBorder().GetStyle().SetFill(CResName(name), true);
    std::snprintf(name, sizeof name, "ios_mm_%s2%s", key, suffix);
    button.GetHilightBorder().GetStyle().SetFill(CResName(name), true);
}

// Without the room's model the constructor makes no scene, and this does nothing.
void CQVGuiMainMenu::SetUpRoom()
{
    if (m_roomScene == nullptr)
        return;
    CQVGuiScene& scene = m_roomScene->GetScene();
    if (Scene* const world = scene.GetScene())
        world->BuildRooms("gui3D_room", Vector{0.0f, 0.0f, 0.0f}, Quaternion{});
    Gob* const model = scene.AddModel(kRoomModel, -1);
    if (model == nullptr)
        return;
    model->PlayAnimation("default", 0, 1.0f, 0.0f);
    // The animation is started and stepped once before the camera is attached to the model's hook.
    model->Update(1.0f);
    if (Camera* const camera = scene.GetCamera()) {
        camera->AttachToPart(model, "camerahook", Gob::kAttach);
        camera->SetFieldOfView(kRoomFieldOfView);
    }
}

// Called from the constructor, so coming back to the title drops the working folders of the game
// before. SAVES: is not among the folders emptied.
void CQVGuiMainMenu::ClearPreviousGame()
{
    const CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr)
        return;
    // Only folders an alias names are emptied: an alias that is not defined
    // resolves to nothing, and nothing is touched.
    manager->DeleteAliasedFile(CExoText("HD0:GAMEINPROGRESS"), kTypeNoExtension);
    manager->EmptyDirectory(CExoText("GAMEINPROGRESS:"), false, false);
    manager->DeleteAliasedFile(CExoText("HD0:CURRENTGAME"), kTypeNoExtension);
    manager->EmptyDirectory(CExoText("CURRENTGAME:"), false, false);
    manager->EmptyDirectory(CExoText("REBOOTDATA:"), false, false);
}

// True means the menu may go on. False means that space is short and, if there is a director, that
// the notice is up.
bool CQVGuiMainMenu::CheckSaveSpace()
{
    const CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr)
        return true;
    std::uint64_t freeSpace = 0;
    if (!manager->QueryFreeDiskSpace(CExoText(kSavesFolder), freeSpace)) {
        // A device that cannot tell is not held to be full.
        ReportExoWarning(__LINE__, __FILE_NAME__, "CQVGuiMainMenu: the free space of SAVES: could not be read");
        return true;
    }
    std::uint64_t need = kSaveSpaceNeeded;
    // Making the folder shows whether an autosave is there already: if it can be made, there was
    // none, and the first-time need applies. The probe depends on MakeDirectory answering true
    // just for a folder it created, since that folder is deleted right after with its contents.
    if (manager->MakeDirectory(CExoText(kAutosaveFolder))) {
        manager->DeleteDirectory(CExoText(kAutosaveFolder), true, true);
        need = kSaveSpaceNeededFirst;
    }
    // The division rounds down, so a partly free unit does not count. Free space exactly equal to
    // the need is enough.
    const std::uint64_t units = freeSpace / kSaveSpaceUnit;
    if (need <= units)
        return true;
    // The need is larger than units here, so the unsigned subtraction cannot wrap. The result is
    // in millions of bytes: 5250000 missing bytes are shown as "5.250".
    const float megabytes = static_cast<float>((need - units) * kSaveSpaceUnit) * 0.000001f;
    char missing[32];
    std::snprintf(missing, sizeof missing, "%2.3f", static_cast<double>(megabytes));
    // The token is stored before the message is fetched below, so that the text can carry the
    // number.
    if (CTlkTable* const table = GetTlkTable())
        table->StoreCustomToken(0, CExoText(missing));
    CClientExoApp* const client = ClientOf(m_director);
    if (m_director == nullptr)
        return false;
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    // Without a cancel the notice can just be acknowledged, and that ends the program.
    box.SetAllowCancel(false);
    box.SetMessageText(client != nullptr ? client->GetTlkString(kLowSpaceStrRef) : CExoText());
    box.SetCallback(this, &CQVGuiMainMenu::OnLowSpaceAcknowledged, nullptr);
    m_director->AddPanel(&box, CQVGuiDirector::kAddModal, true);
    return false;
}

void CQVGuiMainMenu::OnLowSpaceAcknowledged(CQVGuiMessageBox&, void*)
{
    if (CClientExoApp* const client = ClientOf(m_director))
        client->ExitProgram(1);
}

void CQVGuiMainMenu::OnActivate()
{
    // When space is short the rest is skipped: input locks, the Continue button and the focus stay
    // as they were behind the notice.
    if (!CheckSaveSpace())
        return;
    CClientExoApp* const client = ClientOf(m_director);
    if (client != nullptr)
        client->UnlockInput(kAllInputLocks);
    CExoText infoPath;
    CExoText folder;
    // The search is repeated on each activation, so a save made or deleted in the meantime decides
    // whether Continue is shown.
    const bool hasSave = FindNewestSave(infoPath, folder);
    m_continueButton.SetVisible(hasSave);
    SetFocusedControl(hasSave ? &m_continueButton : &m_newGameButton, false);
    LinkNeighbours(hasSave);
}

// Up and down form a ring: new, load, movies, options, more games and back to new. With a save,
// Continue is put between more games and new game.
void CQVGuiMainMenu::LinkNeighbours(bool hasSave)
{
    const auto link = [](CQVGuiButton& button, CQVGuiControl* up, CQVGuiControl* down) {
        button.SetNeighbor(CQVGuiNavigable::kUp, up);
        button.SetNeighbor(CQVGuiNavigable::kDown, down);
    };
    // The ring without Continue is written in full first. This also overwrites links to Continue
    // from an earlier activation, when the last save has gone since.
    link(m_newGameButton, &m_moreGamesButton, &m_loadGameButton);
    link(m_loadGameButton, &m_newGameButton, &m_moviesButton);
    link(m_moviesButton, &m_loadGameButton, &m_optionsButton);
    link(m_optionsButton, &m_moviesButton, &m_moreGamesButton);
    link(m_moreGamesButton, &m_optionsButton, &m_newGameButton);
    if (!hasSave)
        return;
    link(m_continueButton, &m_moreGamesButton, &m_newGameButton);
    m_newGameButton.SetNeighbor(CQVGuiNavigable::kUp, &m_continueButton);
    m_moreGamesButton.SetNeighbor(CQVGuiNavigable::kDown, &m_continueButton);
}

// A folder counts as a save when the time of its "savenfo" can be read. For the times 100, 300 and
// 300 the second folder wins, since an equal time does not replace the one found first. Without a
// save the two output texts stay untouched.
bool CQVGuiMainMenu::FindNewestSave(CExoText& infoPath, CExoText& folder)
{
    const CExoSystem* const system = GetExoSystem();
    CExoArray<CExoText> folders;
    if (system == nullptr ||
        !system->GetDirectoryContents(folders, CExoText(kSavesFolder), kResourceTypeNone, true, kDirectoryOrderByName))
        return false;
    bool found = false;
    std::int64_t newest = 0;
    for (int index = 0; index < folders.GetCount(); ++index) {
        const CExoText info = CExoText(kSavesFolder) + folders[index] + CExoText("\\") + CExoText(kSaveInfoName);
        std::int64_t modified = 0;
        // Testing found lets the first readable save count whatever its time, even one of zero or
        // less.
        if (!GetAliasedFileTime(info, kTypeRes, modified) || (found && modified <= newest))
            continue;
        found = true;
        newest = modified;
        infoPath = ResolveAliasedFileName(info, kTypeRes);
        folder = folders[index];
    }
    return found;
}

void CQVGuiMainMenu::LoadSaveFolder(CQVGuiDirector* director, const CExoText& folder)
{
    CQVGuiSaveLoadEntry entry;
    // A folder that cannot be read ends the load before a screen is made.
    if (!entry.ReadFromFolder(folder))
        return;
    auto* const panel = new CQVGuiSaveLoad(director, false, true);
    // The flag leaves the panel's deletion to the director, so no pointer to it is kept here.
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    if (director != nullptr)
        director->AddPanel(panel, CQVGuiDirector::kAddFullScreen, true);
    // The entry is a local of this method, so the panel may use the pointer during this call but
    // must not keep it.
    panel->LoadGame(&entry);
}

void CQVGuiMainMenu::Draw(float timeStep)
{
    // Done on each frame because HideModuleList makes this button visible again along with the
    // others.
    m_moreGamesButton.SetVisible(false);
    CQVGuiPanel::Draw(timeStep);
    // The first five frames raise the count from 0 to 5, and the sixth opens input. A press on a
    // guarded button before that has no effect.
    if (m_framesDrawn < 5)
        ++m_framesDrawn;
    else
        m_inputEnabled = 1;
    ShowOldDeviceNotice();
}

void CQVGuiMainMenu::ShowOldDeviceNotice()
{
    if (g_oldDeviceChecked)
        return;
    // Set before the search, so that a device that matches nothing is not looked up again on the
    // next frame either.
    g_oldDeviceChecked = true;
    // Filled with zeros, so if no model is written the text is empty and matches no prefix.
    char model[64] = {};
    Zel::GetHardwareModel(model, sizeof model);
    for (const OldDevice& device : kOldDevices) {
        if (std::strncmp(model, device.prefix, device.length) != 0)
            continue;
        Zel::ShowAlert("", GetMiscText(kOldDeviceNoticeRow).c_str());
        return;
    }
}

// True when the delete mark stands without either removal mark. With kRemovePending set beside it
// the masked value differs, and the answer is false.
bool CQVGuiMainMenu::IsClosing() const
{
    constexpr std::uint16_t kPendingBits =
        CQVGuiPanelFlags::kRemoveAfterDraw | CQVGuiPanelFlags::kRemovePending | CQVGuiPanelFlags::kDeletePending;
    return (m_flags & kPendingBits) == CQVGuiPanelFlags::kDeletePending;
}

// GetLastPressed lets the press through and drops the release, so one push of a button runs its
// action once.
bool CQVGuiMainMenu::HandlerMayAct(const CQVGuiControl* control) const
{
    return !IsClosing() && m_inputEnabled == 1 && control != nullptr && control->GetLastPressed();
}

// The deletion is deferred, so a handler may still use the menu's members after this call, as
// OnContinue does with m_director.
void CQVGuiMainMenu::Close()
{
    DeleteLater();
}

void CQVGuiMainMenu::OnContinue(CQVGuiControl* control)
{
    // The press alone: a press and its release would start two loads.
    if (control == nullptr || !control->GetLastPressed())
        return;
    CExoText infoPath;
    CExoText folder;
    // The newest save is looked up again instead of being kept from OnActivate; if it has gone
    // since, the menu simply stays open.
    if (!FindNewestSave(infoPath, folder))
        return;
    std::printf("%s!!!!\n", infoPath.GetChars());
    // The menu goes first: a load that cannot go on brings a new one.
    Close();
    LoadSaveFolder(m_director, folder);
}

void CQVGuiMainMenu::OnNewGame(CQVGuiControl* control)
{
    if (!HandlerMayAct(control))
        return;
    ResetPlayTimeStart();
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager != nullptr && manager->AddDirectorySource(CExoText("MODULES:"))) {
        // The start module is kept by name whichever archive holds it.
        if (!manager->HasResource(CResName(kStartModule), kTypeMod))
            manager->HasResource(CResName(kStartModule), kTypeRim);
        // The folder was added for the lookup alone, so it is taken out again before the next
        // screen is made.
        manager->DeleteDirectorySource(CExoText("MODULES:"));
    }
    auto* const selection = new CQVGuiClassSelection(m_director, CExoText(kStartModule));
    selection->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    if (m_director != nullptr)
        m_director->AddPanel(selection, CQVGuiDirector::kAddFullScreen, true);
    if (CExoSoundSystem* const sound = GetSoundSystem())
        sound->SetSoundMode(0);
    Close();
}

void CQVGuiMainMenu::OnLoadGame(CQVGuiControl* control)
{
    if (!HandlerMayAct(control))
        return;
    auto* const panel = new CQVGuiSaveLoad(m_director, false, true);
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    if (m_director != nullptr)
        m_director->AddPanel(panel, CQVGuiDirector::kAddFullScreen, true);
    // The save screen can mark itself for deletion while it is being added. The menu then stays,
    // as the player would otherwise be left without a screen.
    if ((panel->GetFlags() & CQVGuiPanelFlags::kDeletePending) == 0)
        Close();
}

void CQVGuiMainMenu::OnMovies(CQVGuiControl* control)
{
    if (!HandlerMayAct(control))
        return;
    // The music stops before the movies screen comes up. The menu is not closed here: it stays
    // beneath the modal screen.
    if (CClientExoApp* const client = ClientOf(m_director))
        client->StopTitleMusic();
    auto* const panel = new CQVGuiTitleMovies(m_director);
    panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    if (m_director != nullptr)
        m_director->AddPanel(panel, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
}

void CQVGuiMainMenu::OnOptions(CQVGuiControl* control)
{
    if (!HandlerMayAct(control))
        return;
    OptionPanel::Open<CQVGuiOptionsMain>(m_director);
}

void CQVGuiMainMenu::OnMoreGames(CQVGuiControl*)
{
    // No list of products exists: the platform's more-games entry does
    // nothing.
}

void CQVGuiMainMenu::OnWarp(CQVGuiControl*)
{
    if (IsClosing() || m_inputEnabled != 1)
        return;
    ShowModuleList();
}

void CQVGuiMainMenu::ShowModuleList()
{
    // The folders are read the first time the list is opened. Later openings reuse the rows until
    // a chosen module clears them.
    if (m_moduleList.GetItemCount() == 0)
        BuildModuleList();
    m_moduleList.SetVisible(true);
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
             m_roomView, &m_loadGameButton, &m_moviesButton, &m_newGameButton, &m_optionsButton, &m_moreGamesButton,
             &m_warpButton, &m_logoLabel, &m_backgroundLabel})
        control->SetVisible(false);
    SetFocusedControl(&m_moduleList, false);
    // Row 0 is selected so that an accept pressed at once has an entry to act on.
    m_moduleList.SetSelectedIndex(0, false);
    // HandleInputEvent reads the mode: in this one, cancel and back return to the buttons.
    m_mode = MODE_MODULE_LIST;
}

void CQVGuiMainMenu::HideModuleList()
{
    m_moduleList.SetVisible(false);
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
             m_roomView, &m_loadGameButton, &m_moviesButton, &m_newGameButton, &m_optionsButton, &m_moreGamesButton,
             &m_warpButton, &m_logoLabel, &m_backgroundLabel})
        control->SetVisible(true);
    SetFocusedControl(&m_newGameButton, false);
    // New Game takes the focus first because it needs no save; Continue takes it over when it is
    // on show.
    if (m_continueButton.IsVisible())
        SetFocusedControl(&m_continueButton, false);
    m_mode = MODE_BUTTONS;
}

// Row n belongs to m_moduleNames[n], and OnModuleChosen relies on that. Names that cannot be
// loaded therefore get a row too and are refused when chosen; skipping them here would shift the
// rows after them.
void CQVGuiMainMenu::BuildModuleList()
{
    m_moduleNames = ModuleList::ListModulesOnDisk();
    std::vector<CQVGuiControl*> items;
    const CQVGuiButton* const prototype =
        m_moduleList.GetPrototype() != nullptr ? m_moduleList.GetPrototype()->AsButton() : nullptr;
    for (const std::string& name : m_moduleNames) {
        auto* const item = new CQVGuiButton();
        CQVGuiExtent extent = prototype != nullptr ? prototype->GetExtent() : CQVGuiExtent{};
        if (prototype != nullptr)
            item->CopyStyleFrom(extent, *prototype);
        item->GetCaption().GetStyle().SetText(CExoText(name.c_str()));
        // A caption 20 high with a border of 4 gives 20 + 2 * 4 = 28. The width stays the
        // prototype's, or the default extent's without a prototype.
        extent.height = item->GetCaption().GetHeight() + 2 * item->GetBorder().GetStyle().GetDimension();
        item->SetExtent(extent);
        item->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMainMenu::OnModuleChosen);
        item->SetEventHandler(GuiEvent::kSecondAccept, this, &CQVGuiMainMenu::OnModuleChosen);
        items.push_back(item);
    }
    m_moduleList.SetItems(items, true, false, false);
}

void CQVGuiMainMenu::OnModuleChosen(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    const std::int32_t index = m_moduleList.GetSelectedIndex();
    // Without a selection, or with an index past the names, nothing is started.
    if (index < 0 || static_cast<std::size_t>(index) >= m_moduleNames.size())
        return;
    // Taken as a copy, since the list of names is emptied further down.
    const std::string name = m_moduleNames[static_cast<std::size_t>(index)];
    // Only a plain resource name goes into the server's command line.
    if (!ModuleList::IsPlainModuleName(name)) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "CQVGuiMainMenu: a module name that is no resource name");
        return;
    }
    CClientExoApp* const client = ClientOf(m_director);
    if (client == nullptr)
        return;
    const CExoText module(name.c_str());
    ResetPlayTimeStart();
    // The server is started before the new game is asked of it, and the load screen goes up after
    // that.
    client->StartServer();
    client->FreezeWorldClocks();
    client->StartNewGame(module, CExoText(kWarpCharacter));
    client->SetInputMode(0, 1);
    client->SetLoadScreenImage(module);
    client->ShowLoadScreen(1, 1, 0);
    client->SetLoadScreenHint(client->GetNextLoadScreenHint(module, 0));
    m_moduleNames.clear();
    m_moduleNames.shrink_to_fit();
    // The row that was pressed is one of these items, so control must not be used from here on.
    m_moduleList.ClearItems();
    Close();
    if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
        inGame->AdjustBusyCount(1);
}

void CQVGuiMainMenu::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if ((event == GuiEvent::kCancel || event == GuiEvent::kBack) && m_mode == MODE_MODULE_LIST)
            HideModuleList();
        else if (event == GuiEvent::kSecondAccept && m_director != nullptr)
            m_director->PlayGuiSound(0);
    }
    // The panel receives the event even when it has just closed the list, and receives releases,
    // which the code above ignores.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

// The colour matters for the warp button, whose caption from the layout is kept; the column
// buttons have empty captions and show their highlight image instead.
void CQVGuiMainMenu::OnButtonHighlight(CQVGuiControl* control)
{
    if (CQVGuiButton* const button = control != nullptr ? control->AsButton() : nullptr)
        button->GetCaption().GetStyle().SetColor(kHighlightColour);
}

void CQVGuiMainMenu::OnButtonUnhighlight(CQVGuiControl* control)
{
    if (CQVGuiButton* const button = control != nullptr ? control->AsButton() : nullptr)
        button->GetCaption().GetStyle().SetColor(kCaptionColour);
}
