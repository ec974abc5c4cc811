// The heads-up display: the panel the in-game director shows over the game,
// with the party's portraits, the action columns, the target's box, the
// combat bar and queue, the minimap, the menu buttons that open the in-game
// pages, the pause, solo and stealth toggles, the help and quick-save
// buttons, the message line and the short notices. Its layout is chosen by
// the screen's height ("mipc28x6" to "mipc216x12", "ymipc210x7" on a wide
// phone, each with its "x" phone variant) and its touch controls are laid
// out on a 1024 x 768 frame fitted to the screen by edge rules
// (CQVGuiMainInterface_Layout.cpp); a control whose tag the layout lacks is
// left out. Its frame's work and its buttons are in
// CQVGuiMainInterface_Frame.cpp, its columns in _Actions.cpp. What the
// pointer asks of it: which of its controls belong to the target's box, and
// the actions the box offers for the target.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/CQVCCreatureStats.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiButtonToggle.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/hud/CQVGuiFloatyText.h"
#include "gui/ingame/CQVGuiActionColumn.h"
#include "gui/ingame/CQVGuiPartySlot.h"
#include "gui/ingame/CQVGuiTargetInfo.h"

class CQVCCreature;
class CQVCObject;
class CQVGuiControl;
class CQVParty;
class CQVSCreature;
class CVorGUIImage;

// One short notice of the display (its index is its type).
struct CQVGuiNotificationLabel {
    CQVGuiLabel label;
    float SecondsLeft = 0.0f;
    bool Pending = false;
    std::uint8_t Type = 0;
    bool bound = false;
};

class CQVGuiMainInterface : public CQVGuiPanel {
public:
    // The touch action menu the expanders open (CQVGuiActionMenuIos.h),
    // the gamepad menu the controller's menu button opens
    // (CQVGamepadMenuIos.h) and the help pages (CQVGuiHelpPanel.h).
    class CQVGuiActionMenuIos;
    class CQVGamepadMenuIos;
    class CQVGuiHelpPanel;

    // What the display and its pop-ups share (one display exists): the
    // help page on show, the input mode and pause the help panel gives
    // back, and the updates left before the gamepad menu's map row opens
    // the map page (0: none pending).
    static inline std::int32_t HelpPage = 0;
    static inline std::int32_t HelpSavedInputMode = 0;
    static inline std::int32_t HelpPausedBefore = 0;
    static inline std::int32_t MapPageCountdown = 0;

    // The target's box shows three columns of actions, each of a main
    // button, an icon and two expanders.
    static constexpr std::size_t kTargetColumns = 3;
    static constexpr std::size_t kControlsPerColumn = 4;
    // What a control is to the target's box (ClassifyTargetControl).
    static constexpr std::int32_t kNotTargetControl = 0;
    static constexpr std::int32_t kTargetNameControl = 1;
    static constexpr std::int32_t kTargetColumnControl = 2;

    explicit CQVGuiMainInterface(CQVGuiDirector* director);
    ~CQVGuiMainInterface() override;

    // The target's box first, then the display's own controls.
    CQVGuiControl* HitTest(std::int32_t x, std::int32_t y) override;
    // The frame's work (the portraits, the lists, the notices, the combat
    // bar), then the display, the target's box and the effect markers.
    void Draw(float timeStep) override;
    // The gamepad's events: the pick across the columns and running or
    // opening the picked one; the back key takes the last queued combat
    // action back.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // ---- Layout and screen fit (CQVGuiMainInterface_Layout.cpp).
    // The layout of a screen height: 1200 and above "mipc216x12", 1024-1199
    // "mipc212x10", 960-1023 "mipc212x9", 768-959 "ymipc210x7" on a phone
    // wider than 1024 and "mipc210x7" elsewhere, below 768 "mipc28x6".
    static const char* ChooseLayoutName(std::int32_t screenHeight, bool phoneWiderThan1024);
    // The screen the touch controls are fitted to: the display's size
    // (GetGameScreenSize's without one), whether GetGameScreenSize calls
    // it a phone, the notch, and the display mode's height.
    struct ScreenFit {
        std::int32_t width = 1024;
        std::int32_t height = 768;
        bool phone = false;
        bool notched = false;
        std::int32_t displayHeight = 768;
        // A phone above 1025 x 640.
        bool IsLargePhone() const { return phone && width > 1025 && height > 640; }
        // The three offsets of a large phone, else 0.
        std::int32_t OffsetA() const { return IsLargePhone() ? (displayHeight - 660) / 2 : 0; }
        std::int32_t OffsetB() const { return IsLargePhone() ? (708 - displayHeight) / 2 : 0; }
        std::int32_t OffsetC() const { return IsLargePhone() ? (659 - displayHeight) / 2 : 0; }
        static ScreenFit OfDevice(std::int32_t displayWidth, std::int32_t displayHeight);
    };
    enum class EdgeRule { None, Right, Left };
    enum class VerticalRule { None, Top, Bottom };
    // A rectangle of the 1024 x 768 frame moved to the screen.
    static CQVGuiExtent FitToScreen(CQVGuiExtent rect, const ScreenFit& fit, EdgeRule edge, VerticalRule vertical);
    const ScreenFit& GetScreenFit() const { return m_fit; }
    // The layout the display loaded ("x" when its phone variant was
    // taken); empty when none was found.
    const std::string& GetLayoutName() const { return m_layoutName; }
    // Whether the layout had the control's tag.
    bool IsBound(const CQVGuiControl& control) const;

    // ---- The panel's frame (CQVGuiMainInterface_Frame.cpp).
    void Update(float timeStep) override;
    void RefreshFonts(std::int32_t argument) override;

    // The party's portraits: members 0-2 in slots 1-3, a party of two in
    // slots 1 and 3.
    void UpdatePartySlots();
    static constexpr std::size_t kPartySlots = 4;
    CQVGuiPartySlot& GetPartySlot(std::int32_t index) { return m_partySlots[static_cast<std::size_t>(index - 1)]; }
    // The menu buttons in page order (equipment, inventory, character,
    // abilities, messages, journal, map, options), each opening its page.
    static constexpr std::int32_t kMenuButtons = 8;
    CQVGuiButton& GetMenuButton(std::int32_t page) { return m_menuButtons[static_cast<std::size_t>(page)]; }
    // Presses the menu button of the page as the player would.
    void PressMenuButton(std::int32_t page);
    CQVGuiButton& GetMinimapButton() { return m_minimapButton; }
    CQVGuiLabel& GetMinimapLabel() { return m_map; }
    CQVGuiButton& GetQuickSaveButton() { return m_quickSaveButton; }
    CQVGuiButton& GetHelpButton() { return m_helpButton; }
    CQVGuiButton& GetUpperRightFrame() { return m_upperRightFrame; }
    CQVGuiLabel& GetMenuBackground() { return m_menuBackground; }
    CQVGuiButtonToggle& GetPauseToggle() { return m_pauseToggle; }
    CQVGuiButtonToggle& GetSoloToggle() { return m_soloToggle; }
    CQVGuiButtonToggle& GetStealthToggle() { return m_stealthToggle; }
    CQVGuiLabel& GetMoulding(std::int32_t index) { return m_mouldings[static_cast<std::size_t>(index - 1)]; }
    CQVGuiLabel& GetQueueLabel(std::int32_t index) { return m_queueLabels[static_cast<std::size_t>(index)]; }
    CQVGuiLabel& GetCombatMessageLabel() { return m_combatMessage; }
    CQVGuiLabel& GetAlternateCombatMessage() { return m_alternateMessage; }
    CQVGuiLabel& GetActionDescription() { return m_actionDesc; }
    CQVGuiNotificationLabel& GetNotification(std::int32_t type)
    {
        return m_notifications[static_cast<std::size_t>(type)];
    }
    float GetHudMessageSeconds() const { return m_hudMessageSeconds; }
    bool IsCombatBarShown() const { return m_combatBarShown; }
    // The combat bar follows the client's combat state: its backgrounds,
    // clear buttons, queue and message line show or hide together.
    void SetCombatBarShown(bool shown);
    // The icons of the leader's queued actions, at most four.
    std::vector<std::string> GetQueueIconNames(const CQVSCreature& creature) const;
    void CancelQueuedCombatAction();
    // The leader stops what it was about to do, unless its combat round
    // has started (the stop tutorial's follow-up).
    void CancelLeaderActions(std::int32_t unused);
    void IgnoreKeyAction() {}
    // ---- Help (CQVGuiHelpPanel.cpp). Pages 0-3 are the tour, 4-7 the
    // tutorial pages, shown only while "Tutorial Popups" is on. Opening
    // pauses the game and takes the GUI's input mode; a pending page opens
    // once no modal panel is up.
    void OpenHelp(std::int32_t page);
    void SetPendingHelpPage(std::int32_t page) { m_pendingHelpPage = page; }
    void ShowHelpPage(std::int32_t page);
    // The page and its hint placed by their pictures' sizes (the help
    // panel's update places them again as the pictures load).
    void PlaceHelpPage(std::int32_t page);
    // The next page of the tour; past its end (or after a tutorial page)
    // the panel closes.
    void NextHelpPage();
    // The page's picture: its base name, the second page's size letter on
    // a phone of the width, then the language's suffix; empty for no page.
    static std::string HelpImageName(std::int32_t page, bool phone, std::int32_t screenWidth);
    CQVGuiHelpPanel& GetHelpPanel() const { return *m_helpPanelPanel; }

    // ---- The gamepad menu: the menu button adds it over the display
    // unless the map page is about to open.
    CQVGamepadMenuIos& GetGamepadMenu() const { return *m_gamepadMenuPanel; }
    void OpenGamepadMenu();

    // 1 for the target's name and health ("LBL_NAME", "LBL_NAMEBG",
    // "LBL_HEALTHBG", "PB_HEALTH"), 2 for any of the twelve target-column
    // controls, 0 for any other control and for none.
    std::int32_t ClassifyTargetControl(const CQVGuiControl* control) const;

    // The actions of a target column (0-2); empty past the columns.
    const std::vector<CQVCActionMenuEntry>& GetTargetActions(std::size_t column) const;
    // Rebuilds the action lists for the leader and the selected target,
    // and the columns and the target's box that show them.
    void UpdateActionLists();

    // ---- The action columns (CQVGuiMainInterface_Actions.cpp).
    // Binds own columns 0-5 and the target's box from the held layout and
    // makes the action menu; the constructor calls it between loading and
    // releasing the layout.
    void BindActionControls();
    // The area the target's box keeps inside.
    void SetTargetBounds(const CQVGuiExtent& bounds) { m_targetInfo.SetBounds(bounds); }
    // Per drawn frame: the refusal and the box's timers count down, the
    // columns' flashes advance; then the box is drawn over the display.
    void AdvanceActionTimers(float timeStep);
    void DrawTargetInfo(float timeStep);
    // Column c: own 0-3, target 4-6. Opening fills the menu with the
    // column's list and pauses the game; choosing entry j remembers it for
    // the column and runs it; closing resumes the game unless it was
    // paused before.
    void OpenActionMenu(std::int32_t column);
    void ChooseActionMenuEntry(std::int32_t column, std::int32_t entry);
    void CloseActionMenu();
    void LayoutActionMenuEntries(std::int32_t count);
    CQVGuiActionMenuIos* GetActionMenu() const { return m_actionMenuPanel.get(); }
    // The gamepad's pick across the seven columns: from the start column
    // in the direction (+1, -1), the first that shows an action; -1 none.
    void PickColumn(std::int32_t start, std::int32_t direction);
    void UnmarkPickedColumn();
    CQVGuiActionColumn& GetColumn(std::size_t column);
    CQVGuiTargetInfo& GetTargetInfo() { return m_targetInfo; }
    const CQVGuiTargetInfo& GetTargetInfo() const { return m_targetInfo; }
    // The controlled creature (member 0 of the party, else the player's).
    CQVCCreature* GetPartyLeader() const;
    // The message line's default text again, any timed one ended.
    void ResetHudMessage();
    // The column controls' handlers: the icon runs the column, a highlight
    // makes it current, the expanders and the wheel open the menu.
    void OnColumnIconAccept(CQVGuiControl* control);
    void OnColumnHighlight(CQVGuiControl* control);
    void OnColumnMenuRequest(CQVGuiControl* control);

    // What the columns, the box and the menu share.
    static constexpr std::int32_t kRefusedSound = 2;
    static constexpr std::int32_t kActionSound = 6;
    static constexpr std::int32_t kCycleSound = 7;
    static constexpr std::int32_t kActionPauseReason = 10;
    static constexpr std::int32_t kPickedColumns = 7;
    // "%s (%d)" with the count above 1, else the label.
    static CExoText FormatActionLabel(const CQVCActionMenuEntry& entry);
    // The remembered entry, else the first; null for an empty list.
    static const CQVCActionMenuEntry* FindShownEntry(const std::vector<CQVCActionMenuEntry>& list,
                                                     std::uint32_t remembered);
    // The entry after the remembered one (the second with none) becomes
    // remembered; false for a list of fewer than two.
    static bool CycleEntry(const std::vector<CQVCActionMenuEntry>& list, std::uint32_t& remembered);
    // Reasons 1-6 set their text, any reason the five seconds it shows.
    static void ApplyRefusal(const CQVCActionMenuEntry& entry, std::uint32_t& stringRef, float& seconds);
    // The text of refusal reason 1-6; 0 for any other.
    static std::uint32_t RefusalStrRefOf(std::uint32_t reason);

    // ---- What the keys ask of the display: the leader's own columns (0-5)
    // and the target's (0-2) run their remembered action, or the first, and
    // choose their next one; the last queued combat action is taken back;
    // the pop-ups and the message line.
    static constexpr std::size_t kOwnColumns = 6;
    static constexpr std::size_t kCycledOwnColumns = 4;
    static constexpr std::uint32_t kNoRememberedAction = 0xFFFFFFFFu;
    // The refusal texts of reasons 1-6 and how long one shows.
    static constexpr float kRefusalSeconds = 5.0f;
    // The message line's text until another is shown.
    static constexpr std::uint32_t kDefaultHudMessage = 48208;
    // The tutorial the undo of a queued action shows first.
    static constexpr std::int32_t kQueueTutorial = 32;
    // The help panel, the gamepad menu or the touch action menu is in the
    // GUI director.
    bool IsPopupOpen() const;
    bool IsActionMenuOpen() const { return m_actionMenuOpen; }
    void ExecuteColumnAction(std::int32_t column);
    void ExecuteTargetColumnAction(std::int32_t column);
    void CycleColumnAction(std::int32_t column);
    void CycleTargetColumnAction(std::int32_t column);
    // The tutorial of the queue shows first; when it does not, the leader's
    // last queued combat action goes, or with none its whole action queue.
    void RemoveLastQueuedAction();
    void SuppressCombatMessage();
    void RestoreCombatMessage();
    bool IsCombatMessageSuppressed() const { return m_combatMessageSuppressed; }
    std::vector<CQVCActionMenuEntry>& GetOwnActions(std::size_t column);
    std::vector<CQVCActionMenuEntry>& GetTargetActionList(std::size_t column);
    std::uint32_t GetRememberedAction(std::size_t column) const;
    // The choice of target column c for the current kind of target.
    std::uint32_t GetRememberedTargetAction(std::size_t column) const;
    std::int32_t GetCurrentColumn() const { return m_currentColumn; }
    std::int32_t GetGamepadColumn() const { return m_gamepadColumn; }
    std::uint32_t GetRefusalStrRef() const { return m_refusalStrRef; }
    float GetRefusalSeconds() const { return m_refusalSeconds; }

    // ---- What the game shows through the in-game director: the selected
    // target, the message line's text, the notices (types 0-8), the
    // floating texts over the world's objects, the minimap's refresh and
    // the pause indicator's place.
    void SetTarget(ObjectId id);
    ObjectId GetSelectedTarget() const { return m_selectedTarget; }
    // The message line: a timed message (2.5 s) holds it; 42476, 42477
    // and 47859 are dropped under the player's own pause.
    static constexpr float kTimedMessageSeconds = 2.5f;
    void ShowHudMessage(std::uint32_t stringRef);
    std::uint32_t GetHudMessageStrRef() const { return m_hudMessageStrRef; }
    static constexpr std::int32_t kNotificationTypes = 9;
    static constexpr float kNotificationSeconds = 4.0f;
    void ShowNotification(std::int32_t type);
    // Bit N for a notice of type N on show.
    std::uint16_t GetShownNotifications() const { return m_shownNotifications; }
    // A floating text over the object (CQVGuiMainInterface_Extras.cpp):
    // an empty text or a time that is not a positive number adds none.
    void AddFloatyText(ObjectId object, const CExoText& text, const Vector& colour, float seconds);
    const std::vector<std::unique_ptr<CQVGuiFloatyText>>& GetFloatyTexts() const { return FloatyTexts; }
    // Where the object stands on the GUI's screen: a creature by its top.
    CQVGuiFloatyText::Sight SightOf(ObjectId object) const;
    // The minimap: the area's map picture in "LBL_MAP", shown with its
    // border and arrow while "Mini Map" is on.
    void RefreshMinimap();
    void DrawMinimap();
    // The fog over the map's unexplored cells, the map label at the
    // position given.
    void DrawMinimapFog(const CQVGuiExtent& mapPosition);
    // The same over a grid of C columns and R rows (a row C + 1 bits long)
    // on the 440 x 256 map, in a view of the size given, with the dot's
    // image; the batch is flushed at the end.
    static void DrawFogOver(CVorGUIImage& dot, const std::uint32_t* words, std::int32_t wordCount, std::int32_t columns, std::int32_t rows,
                     const CQVGuiExtent& mapPosition, std::int32_t viewWidth, std::int32_t viewHeight);
    // The fog's dots: for each cell of the grid over the map label's
    // rectangle that can reach into the view (two cells of margin round it)
    // whose explored bit is clear, the "blackdot" rectangle of 4 x 4 cells
    // centred on the cell's corner, in fractions of the view. A grid without columns or rows has none; bits
    // past the words are not read, their cells fogged.
    template <typename Visit>
    static void ForEachMinimapFogCell(const std::uint32_t* words, std::int32_t wordCount, std::int32_t columns,
                                      std::int32_t rows, const CQVGuiExtent& mapPosition, std::int32_t viewWidth,
                                      std::int32_t viewHeight, Visit&& visit);
    // ---- The reticles (CQVGuiMainInterface_Reticles.cpp): the selected
    // target's, placed each drawn frame, and the pointer's.
    void PlaceTargetReticle(float timeStep);
    void PlaceHoverReticle();
    // A reticle's size at the squared distance from the leader: 64 up close,
    // shrinking past 5 m to 16 for a creature and 32 for others at 30 m.
    static std::int32_t ReticleSize(bool creature, float distanceSquared);
    // The combat reticle's growth this frame: 64 as the pulse starts (-1),
    // shrinking to nothing over half a second.
    static std::int32_t AdvanceCombatPulse(float& pulse, float timeStep);
    // Where the target reticle goes in the margin M for the object's point:
    // the reticle itself, or an arrow at M's edge pointing its way (behind
    // the camera, or outside M's inner band).
    struct ReticlePlace {
        CQVGuiExtent rect{};
        float rotation = 0.0f;
        bool arrow = false;
    };
    static ReticlePlace PlaceInMargin(const CQVGuiExtent& margin, std::int32_t sx, std::int32_t sy, bool behind,
                                      std::int32_t size, std::int32_t guiWidth, std::int32_t guiHeight);
    CQVGuiLabel& GetTargetReticle() { return m_targetReticle; }
    CQVGuiLabel& GetHoverReticle() { return m_hoverReticle; }
    float CombatReticlePulse = -1.0f;
    ObjectId HoverTargetId = kInvalidObjectId;

    // Where the minimap shows on the display ("LBL_MAPVIEW").
    const CQVGuiExtent& GetMinimapViewRect() const { return m_mapViewRect; }
    // The map label's size against the layout's "LBL_MAP".
    static constexpr std::int32_t kMinimapScale = 1;
    // The map label's size: "LBL_MAP"'s times the scale, the map's own
    // 440 x 256 without one.
    std::int32_t MinimapLabelWidth() const;
    std::int32_t MinimapLabelHeight() const;
    // The minimap's border label is visible.
    bool IsMinimapBorderVisible() const { return m_minimapBorderVisible; }
    void SetMinimapBorderVisible(bool visible) { m_minimapBorderVisible = visible; }
    // The pause panel's rectangle at the screen's top right, 3 pixels in
    // and under the menu buttons unless "Hide InGame GUI" is on.
    void PlacePauseIndicator(std::int32_t& x, std::int32_t& y, std::int32_t width) const;
    // The client's party; null without the client.
    const CQVParty* GetParty() const;
    // How far the combat bar moves what lies under the display down while
    // it shows (none while it is hidden).
    std::uint8_t GetVerticalOffset() const { return m_combatBarShown ? m_combatBarOffset : 0; }

protected:
    std::array<CQVGuiActionColumn, kOwnColumns> m_columns;
    CQVGuiTargetInfo m_targetInfo;
    std::unique_ptr<CQVGuiActionMenuIos> m_actionMenuPanel;
    std::array<std::vector<CQVCActionMenuEntry>, kOwnColumns> m_ownActions;
    std::array<std::uint32_t, kOwnColumns> m_rememberedActions{kNoRememberedAction, kNoRememberedAction,
                                                               kNoRememberedAction, kNoRememberedAction,
                                                               kNoRememberedAction, kNoRememberedAction};
    std::int32_t m_gamepadColumn = -1;
    ObjectId m_lastLeaderId = kInvalidObjectId;
    // The pop-ups, null until the display makes them.
    std::unique_ptr<CQVGamepadMenuIos> m_gamepadMenuPanel;
    std::unique_ptr<CQVGuiHelpPanel> m_helpPanelPanel;
    CQVGuiPanel* m_helpPanel = nullptr;
    CQVGuiPanel* m_gamepadMenu = nullptr;
    CQVGuiPanel* m_actionMenu = nullptr;
    bool m_actionMenuOpen = false;
    bool m_combatMessageSuppressed = false;
    std::int32_t m_currentColumn = 0;
    std::uint32_t m_refusalStrRef = 0;
    float m_refusalSeconds = -1.0f;
    ObjectId m_selectedTarget = kInvalidObjectId;
    std::uint32_t m_hudMessageStrRef = kDefaultHudMessage;
    std::uint16_t m_shownNotifications = 0;
    std::vector<std::unique_ptr<CQVGuiFloatyText>> FloatyTexts;
    bool m_minimapBorderVisible = true;
    bool m_combatBarShown = false;
    std::uint8_t m_combatBarOffset = 0;

    // ---- The display's own controls, in the order they are bound.
    std::array<CQVGuiPartySlot, kPartySlots> m_partySlots;
    std::array<CQVGuiLabel, 4> m_queueLabels;
    std::array<CQVGuiNotificationLabel, kNotificationTypes> m_notifications;
    std::array<CQVGuiLabel, 2> m_mouldings;
    std::array<CQVGuiLabel, 3> m_combatBackgrounds;
    CQVGuiButton m_clearOne;
    CQVGuiButton m_clearOne2;
    CQVGuiButton m_clearAll;
    CQVGuiLabel m_actionDesc;
    CQVGuiLabel m_actionDescBackground;
    CQVGuiLabel m_mapBorder;
    CQVGuiLabel m_arrow;
    CQVGuiLabel m_map;
    CQVGuiButton m_minimapButton;
    CQVGuiLabel m_combatMessage;
    CQVGuiLabel m_combatMessageBackground;
    std::array<CQVGuiButton, kMenuButtons> m_menuButtons;
    CQVGuiLabel m_menuBackground;
    CQVGuiLabel m_arrowMargin;
    CQVGuiButtonToggle m_pauseToggle;
    CQVGuiButtonToggle m_soloToggle;
    CQVGuiButtonToggle m_stealthToggle;
    // Made by the display itself.
    CQVGuiLabel m_alternateMessage;
    CQVGuiButton m_upperRightFrame;
    CQVGuiButton m_helpButton;
    CQVGuiButton m_quickSaveButton;
    CQVGuiLabel m_targetReticle;
    CQVGuiLabel m_hoverReticle;
    CQVGuiExtent m_mapViewRect{};
    float m_arrowRotation = 0.0f;
    std::unique_ptr<CVorGUIImage> m_fogDot;
    std::int32_t m_mapWidth = 0;
    std::int32_t m_mapHeight = 0;
    std::int32_t m_actionDescBottom = 0;
    std::int32_t m_pendingHelpPage = -1;
    float m_hudMessageSeconds = -1.0f;
    float m_hudMessageDuration = 0.0f;
    ScreenFit m_fit;
    std::string m_layoutName;
    std::vector<const CQVGuiControl*> m_bound;

private:
    // Construction's steps (CQVGuiMainInterface_Layout.cpp).
    void LoadHudLayout();
    bool BindTag(CQVGuiControl& control, const CExoText& tag, bool store);
    void BindNotificationLabel(std::int32_t type);
    void BindHandlers();
    void FitTouchControls();
    void MakePopups();
    bool IsMinimapOptionOn() const;
    CQVCObject* ClientObjectOf(ObjectId id) const;
    // "LBL_ARROW_MARGIN"'s rectangle; the whole display without it.
    CQVGuiExtent ReticleMargin() const;
    // The object's point on the display (CQVCObject's screen kinds).
    std::int32_t ProjectObject(const CQVCObject& object, std::int32_t& sx, std::int32_t& sy) const;
    void UpdateFloatyTexts(float timeStep);
    void DrawFloatyTexts(float timeStep);
    // The frame's steps.
    void OnMenuButton(CQVGuiControl* control);
    void OnToggle(CQVGuiControl* control);
    void OnClearOne(CQVGuiControl* control);
    void OnClearAll(CQVGuiControl* control);
    void OnHelpButton(CQVGuiControl* control);
    void OnQuickSaveButton(CQVGuiControl* control);
    void UpdateNotifications(float timeStep);
    void UpdateCombatQueue();
    void UpdateActionDescription();
    void UpdateToggles();
    void UpdateMenuVisibility();
    // The list of column c (own 0-3, target 4-6); null past them.
    std::vector<CQVCActionMenuEntry>* MenuListOf(std::int32_t column);
    bool IsColumnEmpty(std::int32_t column);
    void MarkColumn(std::int32_t column, bool marked);
    // The picked column runs (or, for run false, opens its menu) when it is
    // marked and shows an action; false when nothing ran or opened.
    bool UsePickedColumn(bool run);
    void CancelFromGamepad();
};

template <typename Visit>
void CQVGuiMainInterface::ForEachMinimapFogCell(const std::uint32_t* words, std::int32_t wordCount,
                                                std::int32_t columns, std::int32_t rows,
                                                const CQVGuiExtent& mapPosition, std::int32_t viewWidth,
                                                std::int32_t viewHeight, Visit&& visit)
{
    constexpr std::int32_t kMargin = 2;
    if (words == nullptr || columns <= 0 || rows <= 0 || viewWidth <= 0 || viewHeight <= 0 || mapPosition.width <= 0 ||
        mapPosition.height <= 0)
        return;
    const float cellWidth = static_cast<float>(mapPosition.width) / static_cast<float>(columns);
    const float cellHeight = static_cast<float>(mapPosition.height) / static_cast<float>(rows);
    const float width = static_cast<float>(viewWidth);
    const float height = static_cast<float>(viewHeight);
    // The cells whose dots can reach into the view, within the grid's C + 1
    // columns and R + 1 rows.
    const auto first = [](float offset, float cell, std::int32_t last) {
        return std::clamp(static_cast<std::int32_t>(std::floor(-offset / cell)) - kMargin, 0, last);
    };
    const auto past = [](float offset, float size, float cell, std::int32_t last) {
        return std::clamp(static_cast<std::int32_t>(std::ceil((size - offset) / cell)) + kMargin, 0, last) + 1;
    };
    const float left = static_cast<float>(mapPosition.left);
    const float top = static_cast<float>(mapPosition.top);
    const std::int32_t column0 = first(left, cellWidth, columns);
    const std::int32_t columnEnd = past(left, width, cellWidth, columns);
    const std::int32_t row0 = first(top, cellHeight, rows);
    const std::int32_t rowEnd = past(top, height, cellHeight, rows);
    const std::uint64_t bits = static_cast<std::uint64_t>(wordCount > 0 ? wordCount : 0) * 32u;
    const float dotWidth = 4.0f * cellWidth / width;
    const float dotHeight = 4.0f * cellHeight / height;
    for (std::int32_t row = row0; row < rowEnd; ++row) {
        const float y = (top + static_cast<float>(row) * cellHeight - 2.0f * cellHeight) / height;
        const std::uint64_t rowStart = static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(columns + 1);
        for (std::int32_t column = column0; column < columnEnd; ++column) {
            const std::uint64_t cell = rowStart + static_cast<std::uint64_t>(column);
            if (cell < bits && ((words[cell / 32] >> (cell % 32)) & 1u) != 0)
                continue;
            visit((left + static_cast<float>(column) * cellWidth - 2.0f * cellWidth) / width, y, dotWidth, dotHeight);
        }
    }
}

