// The title screen's menu: the panel the client shows while no game runs
// (CClientAppCore::ShowMainMenu makes it for the GUI director and adds it
// over the whole screen). A flat picture ("ios_main_bg") with a column of
// image buttons whose pictures follow the device's language: continue the
// newest save, a new game (the class selection), the load screen, the title
// movies and the options. A warp lists the modules on disk and starts the
// one chosen with the test character. Before anything it checks that the
// device has room for saving, and it empties the folders of the last game in
// progress.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiMessageBox;

class CQVGuiMainMenu : public CQVGuiPanel {
public:
    static constexpr std::int32_t MODE_BUTTONS = 1;
    static constexpr std::int32_t MODE_MODULE_LIST = 2;
    // Room for saving, in units of 16,384 bytes: with an autosave folder
    // already there, and without one.
    static constexpr std::uint64_t kSaveSpaceUnit = 16384;
    static constexpr std::uint64_t kSaveSpaceNeeded = 3202;
    static constexpr std::uint64_t kSaveSpaceNeededFirst = 4802;
    static constexpr std::uint32_t kLowSpaceStrRef = 47992;
    // The button column's rectangles at the layout's width.
    static constexpr std::int32_t kButtonX = 550;
    static constexpr std::int32_t kButtonWidth = 378;
    static constexpr std::int32_t kButtonHeight = 54;
    static constexpr std::int32_t kFirstButtonY = 350;
    static constexpr std::int32_t kButtonStep = 50;

    explicit CQVGuiMainMenu(CQVGuiDirector* director);
    // The module list's items, then the controls; the "RIMS:MAINMENU" image
    // goes with the room's scene.
    ~CQVGuiMainMenu() override;

    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // The room for saving first; then the continue button for the newest
    // save, the focus and the neighbour links.
    void OnActivate() override;

    // Lays the menu out again from its layout "mainmenu": as wide as the
    // game's drawing area when that is wider than the layout's 1024, the
    // background centred and the button column moved along. The
    // construction runs it; the client runs it again when the display mode
    // changes while the director holds the menu.
    void ApplyLayout();

    // The save whose "savenfo" was modified last under "SAVES:": its file
    // and its folder. False when no folder holds a readable one.
    static bool FindNewestSave(CExoText& infoPath, CExoText& folder);
    // Loads the save of the folder through a load panel opened from the
    // main menu.
    static void LoadSaveFolder(CQVGuiDirector* director, const CExoText& folder);
    // The button's pictures for the key in the device's language:
    // "ios_mm_<key><suffix>" and, highlighted, "ios_mm_<key>2<suffix>".
    static void SetButtonImages(CQVGuiButton& button, const char* key);
    // "_fr", "_it", "_de", "_es" for the device languages 1 to 4, else "_en".
    static const char* GetLanguageSuffix();

    // The button handlers (events 39 and 45).
    void OnContinue(CQVGuiControl* control);
    void OnNewGame(CQVGuiControl* control);
    void OnLoadGame(CQVGuiControl* control);
    void OnMovies(CQVGuiControl* control);
    void OnOptions(CQVGuiControl* control);
    void OnWarp(CQVGuiControl* control);
    void OnMoreGames(CQVGuiControl* control);
    void OnModuleChosen(CQVGuiControl* control);
    // Events 0 and 1: the caption in the highlight or the normal colour.
    void OnButtonHighlight(CQVGuiControl* control);
    void OnButtonUnhighlight(CQVGuiControl* control);
    // The low-space notice was acknowledged: the program ends with code 1.
    void OnLowSpaceAcknowledged(CQVGuiMessageBox& box, void* user);

    std::int32_t GetMode() const { return m_mode; }
    bool IsInputEnabled() const { return m_inputEnabled != 0; }
    const std::vector<std::string>& GetModuleNames() const { return m_moduleNames; }
    CQVGuiListBox& GetModuleList() { return m_moduleList; }
    CQVGuiButton& GetContinueButton() { return m_continueButton; }
    CQVGuiButton& GetNewGameButton() { return m_newGameButton; }
    CQVGuiButton& GetLoadGameButton() { return m_loadGameButton; }
    CQVGuiButton& GetMoviesButton() { return m_moviesButton; }
    CQVGuiButton& GetOptionsButton() { return m_optionsButton; }
    CQVGuiButton& GetMoreGamesButton() { return m_moreGamesButton; }
    CQVGuiButton& GetWarpButton() { return m_warpButton; }
    CQVGuiButton& GetBackgroundButton() { return m_backgroundButton; }
    // The scene view of the room, or the plain control in its place.
    CQVGuiControl& GetRoomView() { return *m_roomView; }
    CQVGuiLabel& GetLogoLabel() { return m_logoLabel; }
    CQVGuiLabel& GetMenuBackgroundLabel() { return m_backgroundLabel; }

private:
    // A handler acts while the menu stays, once input is on, on a press.
    bool HandlerMayAct(const CQVGuiControl* control) const;
    bool IsClosing() const;
    void Close();
    void BuildModuleList();
    void ShowModuleList();
    void HideModuleList();
    void SetUpRoom();
    void ClearPreviousGame();
    // True when the volume of "SAVES:" has room for saving; else the
    // low-space notice is up.
    bool CheckSaveSpace();
    void LinkNeighbours(bool hasSave);
    void ShowOldDeviceNotice();

    CQVGuiListBox m_moduleList;
    std::vector<std::string> m_moduleNames;
    std::int32_t m_mode = MODE_BUTTONS;
    // The layout's 3D view: a scene view when the room's model is there to
    // show, else a plain control in its place, so that no empty scene
    // stands beside the game's while the first module loads.
    std::unique_ptr<CQVGui3DSceneView> m_roomScene;
    CQVGuiControl m_roomPlaceholder;
    CQVGuiControl* m_roomView = &m_roomPlaceholder;
    CQVGuiButton m_newGameButton;
    CQVGuiButton m_loadGameButton;
    CQVGuiButton m_moviesButton;
    CQVGuiButton m_optionsButton;
    CQVGuiLabel m_newContentLabel;
    CQVGuiLabel m_logoLabel;
    CQVGuiLabel m_backgroundLabel;
    CQVGuiButton m_moreGamesButton;
    CQVGuiButton m_warpButton;
    std::int32_t m_inputEnabled = 0;
    std::int32_t m_framesDrawn = 0;
    CQVGuiButton m_continueButton;
    CQVGuiButton m_backgroundButton;
    bool m_imageSourceAdded = false;
};
