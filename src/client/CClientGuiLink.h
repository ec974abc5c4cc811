// What the client asks of the GUI director: the frame's update and draw
// passes, the input it routes to the panels, and the screen and option
// changes the director follows. The director lies in the GUI layer above
// the client, so the program installs a maker of it (SetGuiDirectorMaker)
// and the client reaches the one it made through this.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CQVGuiControl;
class CQVGuiDirector;
class CQVGuiPanel;

class CClientGuiLink {
public:
    virtual ~CClientGuiLink() = default;

    virtual CQVGuiDirector* AsGuiDirector() = 0;

    // Frame passes; the time step is in seconds.
    virtual void Update(float timeStep) = 0;
    virtual void Render(float timeStep) = 0;

    virtual void HandleInputEvent(std::int32_t keyAction, std::int32_t state) = 0;
    virtual void HandleMouseMove(std::int32_t x, std::int32_t y) = 0;
    // 1 when a control took the press.
    virtual std::int32_t HandlePointerPress(bool doublePress) = 0;
    // 1 when the control captured by the press got the release.
    virtual std::int32_t HandlePointerRelease() = 0;
    virtual std::int32_t HandleAltPress() = 0;
    virtual std::int32_t HandleAltRelease() = 0;
    // 120 units a step, positive away from the user.
    virtual std::int32_t HandleWheel(std::int32_t delta) = 0;
    // Offers a typed character to the active edit box; 1 when it was taken.
    virtual std::int32_t HandleCharacter(std::int32_t character) = 0;
    // Moves the GUI pointer and the platform pointer to the point.
    virtual void WarpPointer(std::int32_t x, std::int32_t y) = 0;

    // The pointer cursor, made at start-up on platforms with a pointer: 1
    // when its model was made.
    virtual std::int32_t CreateCursor() = 0;
    // The drawn pointer goes: the platform's pointer is used instead.
    virtual void DestroyCursor() {}
    // The cursor's picture by index (pressed takes the pressed picture of a
    // released one) and whether it plays its centred animation.
    virtual void SetCursor(std::int32_t index, bool centre, bool pressed) = 0;
    virtual std::int32_t GetCursorIndex() const = 0;
    // The cursor's handling stops (the cursor is not drawn and keeps its
    // picture) and starts again.
    virtual void SuspendCursor() {}
    virtual void RestoreCursor() {}
    // The control under the pointer loses its highlight, as when the
    // pointer left it.
    virtual void ReleaseHighlight() {}
    // The captured control and then its parent lose their highlight and
    // focus, and the capture ends; the control's parent, null when nothing
    // was captured or the control has none.
    virtual CQVGuiControl* ReleaseCapture() { return nullptr; }
    // The opacity every panel is drawn at, 0 to 1.
    virtual void SetDrawOpacity(float) {}
    virtual float GetDrawOpacity() const { return 1.0f; }
    // The GUI's sounds from the "guisounds" table; 0 when it does not load.
    virtual std::int32_t LoadGuiSounds() = 0;

    virtual void SetScreenSize(std::int32_t width, std::int32_t height) = 0;
    // The font size option changed.
    virtual void RefreshFonts() = 0;
    virtual void SetTooltipDelay(float seconds) = 0;
    // The notice that the player's game ended in death; its OK returns to
    // the main menu.
    virtual void ShowGameOver() = 0;
    // The in-game director's screens, which the GUI director shows: the
    // in-game menu closed (0 while a modal panel holds it open) and the
    // closing panel the return to the main menu shows while its delay runs
    // (modal; taken off the modal stack and out of the director again).
    virtual std::int32_t CloseInGameMenu(std::int32_t keepPauseOff) = 0;
    virtual void ShowClosingPanel() = 0;
    virtual bool IsClosingPanelShown() const = 0;
    virtual void HideClosingPanel() = 0;
    // The in-game director's panels, made once a game when the client has
    // loaded the module; 0 without an in-game director.
    virtual std::int32_t CreateInGamePanels() { return 0; }
    // The in-game director's boxes (message, skill information, tutorial,
    // lost controller), made once at start-up.
    virtual void CreateMessageBoxes() {}

    // The title screen's main menu (CQVGuiMainMenu), made for this director;
    // the caller keeps and deletes it. The panels the client keeps go on
    // and off the screen through the director's own list.
    virtual CQVGuiPanel* CreateMainMenu() = 0;
    // Lays a main menu this director made out again for the display.
    virtual void ApplyMainMenuLayout(CQVGuiPanel* menu) = 0;
    virtual void AddPanel(CQVGuiPanel* panel, std::uint32_t flags, bool playSound) = 0;
    virtual std::int32_t HasPanel(const CQVGuiPanel* panel) const = 0;
    virtual std::int32_t RemovePanel(CQVGuiPanel* panel) = 0;
    // The panel is drawn first, behind the others.
    virtual void SendPanelToBack(CQVGuiPanel* panel) { (void)panel; }
    // The panel leaves the screen at the end of the frame.
    virtual void RemovePanelLater(CQVGuiPanel* panel) { (void)panel; }
    // Deletes a panel: later, marked for the director's next pass; else now,
    // off the director's list first.
    virtual void DeletePanel(CQVGuiPanel* panel, bool later) = 0;
    // Deletes, newest first, the panels still listed that the director owns
    // or was asked to delete: the GUI is shutting down.
    virtual void DeleteOwnedPanels() {}
    // A panel's per-frame update while it is off the screen.
    virtual void UpdatePanel(CQVGuiPanel* panel, float timeStep) = 0;
    // The load screen (CQVGuiLoadScreen), made at its first showing and kept:
    // it shows the picture (when there is one of the name) and the caption,
    // modal with its open sound when it is not up yet; its hint (0 empties
    // it) and bar follow the client's. Taken down, the hint it showed goes
    // into the conversation log, its bar to 0 and its picture away.
    virtual void ShowLoadScreen(const CExoText& image, std::uint32_t caption)
    {
        (void)image;
        (void)caption;
    }
    virtual void SetLoadScreenHint(std::uint32_t stringRef) { (void)stringRef; }
    virtual void SetLoadScreenProgress(std::int32_t position) { (void)position; }
    virtual void HideLoadScreen() {}
    // The in-game interface's check for a game controller that went: the
    // notice that asks for it back.
    virtual void CheckControllerLoss() = 0;

    // ---- What the pointer in the world asks (a link without panels: no
    // pointer, no screen, nothing captured, nothing up).
    // The GUI pointer, in screen pixels from the top-left, and the screen's
    // width and height.
    virtual void GetPointerPosition(std::int32_t& x, std::int32_t& y) const
    {
        x = 0;
        y = 0;
    }
    virtual std::int32_t GetScreenWidth() const { return 0; }
    virtual std::int32_t GetScreenHeight() const { return 0; }
    // A modal panel is up.
    virtual bool HasModalPanel() const { return false; }
    // A control holds the pointer's capture.
    virtual bool HasCapturedControl() const { return false; }
    // What the captured control is to the heads-up display's target box: 1
    // its name or health, 2 one of its action columns, 0 anything else (no
    // control captured, no display).
    virtual std::int32_t ClassifyCapturedControl() const { return 0; }
    // The heads-up display's first target column offers actions.
    virtual bool HasTargetColumnActions() const { return false; }
    // The heads-up display rebuilds its action columns for the target.
    virtual void UpdateHudActionLists() {}
    // Plays a row of the GUI sounds.
    virtual void PlayGuiSound(std::int32_t) {}

    // What the key actions ask of the GUI and of the in-game interface. A
    // link without an in-game interface does nothing and answers 0.
    // The shared message box shows the talk-table text, modal, with OK
    // only and no answer handler.
    virtual void ShowMessageBox(std::uint32_t stringRef) { (void)stringRef; }
    // The quit question: the shared message box with the talk-table text,
    // modal with OK and Cancel; as it closes it tells the client core
    // whether it was confirmed (CClientAppCore::HandleQuitConfirmation).
    virtual void ShowQuitConfirmation(std::uint32_t stringRef) { (void)stringRef; }
    // The shared message box is up (and not on its way out).
    virtual bool IsMessageBoxShown() const { return false; }
    // The card game's side-deck screen (CQVGuiVossicStart) for the wager,
    // the opponent's deck row, the tutorial flag and the opponent, made on
    // the director's GUI and shown full-screen and modal with its open
    // sound; nothing without a director.
    virtual void ShowVossicStart(std::int32_t wager, std::int32_t deckRow, std::int32_t firstValue,
                                 std::int32_t secondValue);
    // The in-game menu opened on the page (0-7; a larger one keeps the
    // current page): the menu-open flag. A page key's page, shown in the
    // open menu or chosen for the next opening.
    virtual std::int32_t ShowInGameMenu(std::int32_t page)
    {
        (void)page;
        return 0;
    }
    virtual void ShowInGameMenuPage(std::int32_t page) { (void)page; }
    // The galaxy map, as the in-game director opens it.
    virtual void ShowGalaxyMap(std::int32_t planet) { (void)planet; }
    // The credits panel with its music, modal (over the end-game movie's
    // screen) or modal and full screen; the director deletes it as it
    // closes.
    virtual void ShowCredits(const CExoText& music, bool overEndGame)
    {
        (void)music;
        (void)overEndGame;
    }
    // The server opened a container (a placeable or a container item) for
    // the player: the container panel shows what it holds.
    virtual void ShowContainer(ObjectId container, std::int32_t hasItems)
    {
        (void)container;
        (void)hasItems;
    }
    // The solo-mode question, as the in-game director puts it.
    virtual void ShowSoloModeQuery(std::int32_t queryFlag) { (void)queryFlag; }
    // Loads the quick save (save number 0).
    virtual void QuickLoad() {}
    // The heads-up display's pop-ups: the help panel, the gamepad menu or
    // the touch action menu is up; the touch action menu alone.
    virtual bool IsHudPopupOpen() const { return false; }
    virtual bool IsActionMenuOpen() const { return false; }
    // A GUI event for the heads-up display's own input handling.
    virtual void HandleHudInputEvent(std::int32_t event, std::int32_t value)
    {
        (void)event;
        (void)value;
    }
    // The action columns: the target's columns 0-2 and the leader's own
    // columns 0-3 run their chosen action, or choose their next one.
    virtual void ExecuteTargetColumnAction(std::int32_t column) { (void)column; }
    virtual void CycleTargetColumnAction(std::int32_t column) { (void)column; }
    virtual void ExecuteColumnAction(std::int32_t column) { (void)column; }
    virtual void CycleColumnAction(std::int32_t column) { (void)column; }
    // The leader's last queued action is taken back.
    virtual void RemoveLastQueuedAction() {}
    // The heads-up display's message line gives way to its alternate label,
    // or comes back.
    virtual void SetHudCombatMessageSuppressed(bool suppressed) { (void)suppressed; }
    // The heads-up display's selected target (an object id; the invalid id:
    // none).
    virtual void SetHudTarget(std::uint32_t id) { (void)id; }

    // ---- What the frame and the game ask of the in-game interface (a link
    // without one: nothing, none).
    // A full-screen panel is up: the world is not seen, and the module's
    // camera holds still.
    virtual bool HidesWorld() const { return false; }
    // The status summary's notice goes to the player, once the frame's
    // short wait is over.
    virtual void UpdateStatusSummary() {}
    // The area-transition offer comes up or goes, each frame.
    virtual void UpdateAreaTransition() {}
    // The party slot whose equipment the menu's equipment page shows while
    // on screen; -1 otherwise.
    virtual std::int32_t GetEquipmentPartySlot() const { return -1; }
};
