// The GUI director: the one object that owns the screen's GUI state. It
// keeps the panels on screen in draw order and the stack of modal panels,
// runs their update and draw passes each frame, routes key actions, pointer
// moves, presses, wheel steps and typed characters to them, tracks the
// hovered, pressed and captured controls and shows a resting control's help
// as a tooltip. The client core makes it at start-up and deletes it at
// shutdown; panels reach it through their director pointer, controls
// through GetGlobalGuiDirector.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/CClientGuiLink.h"
#include "exobase/CExoText.h"
#include "gui/GuiCursorTextures.h"
#include "resources/CResName.h"

class CClientExoApp;
class CExoSoundSource;
class CQVGuiControl;
class CQVGuiEditbox;
class CQVGuiScene;
class CVorGUIImage;
class Gob;
class CQVGuiLabel;
class CQVGuiMessageBox;
class CQVGuiText;
class CQVGuiControllerLossBox;
class CQVGuiInGameSoloModeQuery;
class CQVGuiLoadScreen;
class CQVGuiToolTipPanel;
class CQVGuiObject;
class CQVGuiPanel;

class CQVGuiDirector : public CClientGuiLink {
public:
    // AddPanel's flags.
    static constexpr std::uint32_t kAddModal = 0x1;
    static constexpr std::uint32_t kAddFullScreen = 0x2;
    static constexpr std::uint32_t kAddOverlay = 0x4;
    // Capture codes.
    static constexpr std::uint32_t kCaptureNone = 0;
    static constexpr std::uint32_t kCapturePrimary = 1;
    static constexpr std::uint32_t kCaptureAlternate = 4;
    // State bits.
    static constexpr std::uint8_t kDoublePressBit = 0x01;
    static constexpr std::uint8_t kCursorCentredBit = 0x04;
    static constexpr std::uint8_t kTooltipShownBit = 0x08;

    // The client gives the options (tooltips, their delay, the font size),
    // the input mode and the talk table; null runs without them.
    explicit CQVGuiDirector(CClientExoApp* client);
    // The cursor pictures by cursor index (GuiCursorTextures.h).
    static constexpr std::int32_t kCursorCount = kGuiCursorCount;
    // The pause icon's square and the wide phone's side bars.
    static constexpr std::int32_t kPauseIconSize = 64;

    // Where the mini-game pause icon goes on the drawing area, and the side
    // bars a kind-2 mini-game gets on a phone wider than the layouts.
    struct PauseIconLayout {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool sideBars = false;
        std::int32_t leftBarWidth = 0;
        std::int32_t rightBarLeft = 0;
        std::int32_t rightBarWidth = 0;
    };
    static PauseIconLayout LayOutPauseIcon(std::int32_t miniGameKind, bool loadScreenShown);
    // The name of a cursor picture; empty outside the table.
    static const char* GetCursorTextureName(std::int32_t index);

    // Deletes what the director made, never the panels.
    ~CQVGuiDirector() override;
    CQVGuiDirector(const CQVGuiDirector&) = delete;
    CQVGuiDirector& operator=(const CQVGuiDirector&) = delete;

    CQVGuiDirector* AsGuiDirector() override { return this; }

    // Frame passes; the time step is in seconds.
    void Update(float timeStep) override;
    void Render(float timeStep) override;

    // Input from the client's dispatch.
    void HandleInputEvent(std::int32_t keyAction, std::int32_t state) override;
    void HandleMouseMove(std::int32_t x, std::int32_t y) override;
    // 1 when a control took the press.
    std::int32_t HandlePointerPress(bool doublePress) override;
    // 1 when the control captured by the primary press got the release.
    std::int32_t HandlePointerRelease() override;
    std::int32_t HandleAltPress() override;
    std::int32_t HandleAltRelease() override;
    // 120 units a step, positive away from the user.
    std::int32_t HandleWheel(std::int32_t delta) override;
    // Offers a typed character to the active edit box: while a modal panel
    // is up only when the box is that panel's focused control. 1 when it
    // went to a box with no modal panel up.
    std::int32_t HandleCharacter(std::int32_t character) override;

    // The pointer cursor: the model "gui_mouse" in a scene over the screen,
    // drawn over everything and moved with the pointer. Without the model
    // the scene stays and there is no cursor.
    std::int32_t CreateCursor() override;
    void DestroyCursor() override;
    void EnsureCursor();
    // An index outside the table keeps the cursor as it is.
    void SetCursor(std::int32_t index, bool centre, bool pressed) override;
    std::int32_t GetCursorIndex() const override { return m_cursorIndex; }
    // While suspended the cursor is not drawn; its picture and place follow
    // on as before.
    void SuspendCursor() override { m_cursorSuspended = true; }
    void RestoreCursor() override { m_cursorSuspended = false; }
    bool IsCursorSuspended() const { return m_cursorSuspended; }
    const CResName& GetCursorTexture() const { return m_cursorTexture; }
    const CQVGuiScene* GetCursorScene() const { return m_cursorScene.get(); }
    Gob* GetCursorModel() const { return m_cursorModel; }

    // Every row of "guisounds" that names a sound becomes a source; a table
    // of more rows than the 8-bit count holds loads its first 127, warned.
    std::int32_t LoadGuiSounds() override;

    void SetScreenSize(std::int32_t width, std::int32_t height) override;
    void RefreshFonts() override;
    void SetTooltipDelay(float seconds) override { m_tooltipDelay = seconds; }
    // The shared message box's game-over notice, unless that box is up.
    void ShowGameOver() override;
    // The in-game director's screens (nothing or 0 without the client's
    // in-game director).
    std::int32_t CloseInGameMenu(std::int32_t keepPauseOff) override;
    void ShowClosingPanel() override;
    bool IsClosingPanelShown() const override;
    void HideClosingPanel() override;
    std::int32_t CreateInGamePanels() override;
    void CreateMessageBoxes() override;
    // The key actions' screens: the shared message box as a modal notice
    // with OK only, the in-game menu and its pages, and the solo-mode
    // question.
    void ShowMessageBox(std::uint32_t stringRef) override;
    void ShowQuitConfirmation(std::uint32_t stringRef) override;
    bool IsMessageBoxShown() const override;
    std::int32_t ShowInGameMenu(std::int32_t page) override;
    void ShowInGameMenuPage(std::int32_t page) override;
    void ShowGalaxyMap(std::int32_t planet) override;
    void ShowCredits(const CExoText& music, bool overEndGame) override;
    void ShowContainer(ObjectId container, std::int32_t hasItems) override;
    void ShowSoloModeQuery(std::int32_t queryFlag) override;
    void QuickLoad() override;
    // The heads-up display's answers and actions for the keys: none without
    // the client's in-game director or its display.
    bool IsHudPopupOpen() const override;
    bool IsActionMenuOpen() const override;
    void HandleHudInputEvent(std::int32_t event, std::int32_t value) override;
    void ExecuteTargetColumnAction(std::int32_t column) override;
    void CycleTargetColumnAction(std::int32_t column) override;
    void ExecuteColumnAction(std::int32_t column) override;
    void CycleColumnAction(std::int32_t column) override;
    void RemoveLastQueuedAction() override;
    void SetHudCombatMessageSuppressed(bool suppressed) override;
    void SetHudTarget(std::uint32_t id) override;
    // The in-game interface's answers and steps (none without the client's
    // in-game director): a full-screen panel listed hides the world.
    bool HidesWorld() const override { return m_fullScreenCount > 0; }
    void UpdateStatusSummary() override;
    void UpdateAreaTransition() override;
    std::int32_t GetEquipmentPartySlot() const override;

    // Panels.
    CQVGuiPanel* CreateMainMenu() override;
    void ApplyMainMenuLayout(CQVGuiPanel* menu) override;
    void AddPanel(CQVGuiPanel* panel, std::uint32_t flags, bool playSound) override;
    std::int32_t PushModalPanel(CQVGuiPanel* panel);
    CQVGuiPanel* PopModalPanel();
    std::int32_t RemovePanel(CQVGuiPanel* panel) override;
    void DeletePanel(CQVGuiPanel* panel, bool later) override;
    void DeleteOwnedPanels() override;
    void UpdatePanel(CQVGuiPanel* panel, float timeStep) override;
    // The load screen (CQVGuiDirector_Screens.cpp).
    void ShowLoadScreen(const CExoText& image, std::uint32_t caption) override;
    void SetLoadScreenHint(std::uint32_t stringRef) override;
    void SetLoadScreenProgress(std::int32_t position) override;
    void HideLoadScreen() override;
    // Null before the first load.
    CQVGuiLoadScreen* GetLoadScreen() const { return m_loadScreen.get(); }
    void CheckControllerLoss() override;
    void SendPanelToBack(CQVGuiPanel* panel) override;
    void RemovePanelLater(CQVGuiPanel* panel) override;
    std::int32_t HasPanel(const CQVGuiPanel* panel) const override;
    std::int32_t IsTopPanel(const CQVGuiPanel* panel) const;
    bool IsModal(const CQVGuiPanel* panel) const;
    void HideAllPanels();
    void UpdateVisibility();
    const std::vector<CQVGuiPanel*>& GetPanels() const { return m_panels; }
    const std::vector<CQVGuiPanel*>& GetModalStack() const { return m_modalStack; }
    CQVGuiPanel* GetTopModalPanel() const { return m_modalStack.empty() ? nullptr : m_modalStack.back(); }
    // A panel or control going away: every pointer into it is cleared.
    void ForgetObject(const CQVGuiObject* object);

    // Controls.
    void SetCapture(CQVGuiControl* control, std::uint32_t code);
    void ReleaseCapture(CQVGuiControl* control);
    CQVGuiControl* ReleaseCapture() override;
    void ReleaseHighlight() override;
    CQVGuiControl* GetCapturedControl() const { return m_captured; }
    bool HasCapturedControl() const override { return m_captured != nullptr; }
    bool HasModalPanel() const override { return !m_modalStack.empty(); }
    // The heads-up display's answers for the pointer in the world: none
    // without the client's in-game director or its display.
    std::int32_t ClassifyCapturedControl() const override;
    bool HasTargetColumnActions() const override;
    void UpdateHudActionLists() override;
    std::uint32_t GetCaptureCode() const { return m_captureCode; }
    CQVGuiControl* GetHoveredControl() const { return m_hovered; }
    void SetHoveredControl(CQVGuiControl* control) { m_hovered = control; }
    CQVGuiControl* GetLastPressedControl() const { return m_lastPressed; }
    void SetLastPressedControl(CQVGuiControl* control) { m_lastPressed = control; }
    CQVGuiControl* GetPressedControl() const { return m_pressed; }
    std::int32_t GetPressState() const { return m_pressState; }
    CQVGuiControl* GetDraggedControl() const { return m_dragged; }
    void SetDraggedControl(CQVGuiControl* control) { m_dragged = control; }
    // The edit box that receives typed characters; edit boxes set it as they
    // take focus.
    CQVGuiEditbox* GetActiveEditbox() const { return m_activeEditbox; }
    void SetActiveEditbox(CQVGuiEditbox* editbox) { m_activeEditbox = editbox; }
    // Hit-tests at the pointer and makes the result the hovered control (the
    // old one is told it was left) and the last pressed one; a panel's
    // activation does this.
    CQVGuiControl* HoverAtPointer();

    // The message box the in-game panels share for their questions and
    // notices, made at its first use.
    CQVGuiMessageBox& GetMessageBox();
    // The message box made again (for a new screen size) unless it is on
    // screen, where it keeps its question.
    void RemakeMessageBox();
    // The quit question closed: the client core hears whether it was
    // confirmed.
    void OnQuitConfirmationClosed(CQVGuiMessageBox& box, void* user);
    // The in-game director's lost-controller notice and solo-mode question,
    // made at their first use.
    CQVGuiControllerLossBox& GetControllerLossBox();
    CQVGuiInGameSoloModeQuery& GetSoloModeQuery();
    // The panel the in-game director shows while a return to the main menu
    // waits out its delay, made at its first use.
    CQVGuiPanel& GetClosingPanel();

    // Tooltips.
    void ShowTooltip(const CExoText& text);
    void HideTooltip();
    void RestartHoverTimer();
    void SetTooltipText(const CExoText& text);
    void RecreateTooltipPanel();
    float GetHoverTimer() const { return m_hoverTimer; }
    float GetTooltipDelay() const { return m_tooltipDelay; }
    CQVGuiControl* GetTooltipControl() const { return m_tooltipControl; }
    CQVGuiToolTipPanel* GetTooltipPanel() const { return m_tooltipPanel.get(); }

    // The pointer, in screen pixels from the top-left.
    void GetPointerPosition(std::int32_t& x, std::int32_t& y) const override
    {
        x = m_pointerX;
        y = m_pointerY;
    }
    void SavePointerPosition();
    void RestorePointerPosition();
    void WarpPointer(std::int32_t x, std::int32_t y) override;

    // Every panel, the dragged control and the background are drawn at this
    // opacity (0 to 1; a value outside is held to it, one not a number is 1).
    void SetDrawOpacity(float opacity) override;
    float GetDrawOpacity() const override { return m_drawOpacity; }

    std::uint8_t GetStateBits() const { return m_stateBits; }
    void SetStateBits(std::uint8_t bits) { m_stateBits = bits; }
    void ClearStateBits(std::uint8_t bits) { m_stateBits = static_cast<std::uint8_t>(m_stateBits & ~bits); }

    std::int32_t GetScreenWidth() const override { return m_screenWidth; }
    std::int32_t GetScreenHeight() const override { return m_screenHeight; }
    static void GetScreenMargins(std::int32_t& x, std::int32_t& y)
    {
        x = kScreenMargin;
        y = kScreenMargin;
    }
    std::uint8_t GetFullScreenCount() const { return m_fullScreenCount; }
    std::uint8_t GetNonOverlayCount() const { return m_nonOverlayCount; }
    const CExoText& GetBackgroundName() const { return m_backgroundName; }
    // Made by the first draw with a full-screen panel listed.
    const CQVGuiLabel* GetBackgroundLabel() const { return m_backgroundLabel.get(); }
    std::uint32_t GetLastInputEvent() const { return m_lastInputEvent; }

    // Appends the font size letter ("a" small, "b" large) to a font name;
    // "fnt_console" stays as it is.
    void ResolveFontName(CExoText& name) const;
    // Plays a row of the GUI sounds; -1 and rows past the count play nothing.
    void PlayGuiSound(std::int32_t index) override;
    std::int32_t GetGuiSoundCount() const { return m_guiSoundCount; }
    // Null for a row without a sound and outside the table.
    CExoSoundSource* GetGuiSound(std::int32_t index) const;

    CClientExoApp* GetClient() const { return m_client; }
    // The talk table's text of the reference; empty without a client.
    CExoText GetTalkTableText(std::uint32_t stringRef) const;
    // The talk table's name of the key bound to the key action in the
    // client's input mode ("BindableKeys"); empty when none is.
    CExoText GetBoundKeyName(std::int32_t keyAction) const;

private:
    static constexpr std::int32_t kScreenMargin = 5;
    // Parent chains are followed at most this far.
    static constexpr std::size_t kMaxHoverChain = 1024;

    bool TooltipsEnabled() const;
    bool IsPressInProgress() const { return m_pressState != 0; }
    void CancelPress();
    // The control under the stored pointer: the top modal panel's only
    // while one is up, else the topmost listed panel's that has one there.
    CQVGuiControl* HitTestPanels(CQVGuiPanel** panel = nullptr);
    void ProcessPendingRemovals(bool honourAfterDraw);
    void RemoveNullPanels();
    // The listed panels in list order, then the modal stack from the
    // bottom, each when shown.
    template <typename Pass>
    void ForEachShownPanel(Pass pass);
    void DrawDragged();
    // The full-screen background: the background name's picture behind the
    // full-screen panels.
    void DrawBackground();
    void PlaceBackground();
    void RefreshPanelFonts();
    void RefocusTopModal();
    // Clears every pointer into the panel's controls.
    void ForgetControlsOf(const CQVGuiPanel* panel);
    void LeaveHover();
    // Steps 5-9 of a press: hover, double-press check, press state, capture.
    std::int32_t BeginPress(bool alternate);
    void MovePlatformPointer(std::int32_t x, std::int32_t y);
    void AdvanceHoverTimer(float timeStep);
    void UpdateHover(CQVGuiControl* hit, CQVGuiControl* previous);
    void FollowFocus(CQVGuiControl* hit, CQVGuiPanel* panel);
    bool PassesDirectionGuard(std::int32_t keyAction);
    void PlaceCursorModel();
    void PlaceCursorScene();
    void PlayCursorAnimation(bool centre);
    void DrawCursor(float timeStep);
    // The mini-game pause icon and, on a wide phone, the black side bars.
    void DrawMiniGamePause();
    // The lines the objects of the client's area say, over each object that
    // stands in front of the camera: centred in a box 200 pixels wide whose
    // foot is 32 pixels above the object's head, the newest lowest and each
    // older one a line higher, fading as its time runs out
    // (CQVGuiDirector_FloatingText.cpp).
    void DrawFloatingTexts();
    void DispatchEvent(std::int32_t event, bool pressed);

    CClientExoApp* m_client = nullptr;
    std::int32_t m_pointerX = 0;
    std::int32_t m_pointerY = 0;
    CQVGuiControl* m_hovered = nullptr;
    std::uint32_t m_captureCode = kCaptureNone;
    CQVGuiControl* m_captured = nullptr;
    CQVGuiControl* m_lastPressed = nullptr;
    CQVGuiEditbox* m_activeEditbox = nullptr;
    std::uint8_t m_stateBits = 0;
    std::unique_ptr<CQVGuiToolTipPanel> m_tooltipPanel;
    std::unique_ptr<CQVGuiMessageBox> m_messageBox;
    // Draws each floating line in turn.
    std::unique_ptr<CQVGuiText> m_floatingText;
    std::unique_ptr<CQVGuiControllerLossBox> m_controllerLossBox;
    std::unique_ptr<CQVGuiInGameSoloModeQuery> m_soloModeQuery;
    std::unique_ptr<CQVGuiLoadScreen> m_loadScreen;
    std::unique_ptr<CQVGuiPanel> m_closingPanel;
    CQVGuiControl* m_tooltipControl = nullptr;
    float m_hoverTimer = 0.0f;
    float m_tooltipDelay = 1.0f;
    std::int32_t m_pressState = 0;
    CQVGuiControl* m_pressed = nullptr;
    CQVGuiControl* m_dragged = nullptr;
    std::int32_t m_savedPointerX = -1;
    std::int32_t m_savedPointerY = -1;
    std::uint32_t m_lastDirectionTime = 0;
    std::uint32_t m_lastInputEvent = 0;
    std::int32_t m_screenWidth = 0;
    std::int32_t m_screenHeight = 0;
    std::uint8_t m_fullScreenCount = 0;
    std::uint8_t m_nonOverlayCount = 0;
    std::uint8_t m_lastDirection = 0;
    CExoText m_backgroundName;
    std::unique_ptr<CQVGuiLabel> m_backgroundLabel;
    // The name the background label was last placed for.
    CExoText m_placedBackgroundName;
    std::vector<CQVGuiPanel*> m_panels;
    std::vector<CQVGuiPanel*> m_modalStack;
    std::vector<std::unique_ptr<CExoSoundSource>> m_guiSounds;
    std::int8_t m_guiSoundCount = 0;
    std::unique_ptr<CQVGuiScene> m_cursorScene;
    // Owned by the cursor scene.
    Gob* m_cursorModel = nullptr;
    std::int32_t m_cursorIndex = 1;
    bool m_cursorSuspended = false;
    float m_drawOpacity = 1.0f;
    CResName m_cursorTexture;
    // Made on first use and kept for the run.
    std::unique_ptr<CVorGUIImage> m_pauseIcon;
    std::unique_ptr<CVorGUIImage> m_pausedIcon;
};

// The director the client made; null before and after it.
CQVGuiDirector* GetGlobalGuiDirector();
// The maker the program installs for the client (SetGuiDirectorMaker).
std::unique_ptr<CClientGuiLink> MakeGuiDirector(CClientExoApp& client);
