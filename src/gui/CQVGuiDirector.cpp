/*
 * Runs the GUI's panels, pointer, tooltip and cursor for the client. Panels sit in m_panels,
 * bottom first; modal ones are also on m_modalStack, whose last entry takes the input alone.
 * Update and Render walk both lists upward, while hit tests and UpdateVisibility walk them
 * downward. Mouse moves settle which control is hovered, a press goes to that control, and a
 * release goes to whichever control took the capture. Removals asked for during a pass are only
 * marked, and ProcessPendingRemovals carries them out afterwards. The control pointers kept here
 * own nothing, so ForgetObject or RemovePanel must clear them before their targets die.
 */
#include "gui/CQVGuiDirector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoClock.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "audio/CExoSoundSource.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiEditbox.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiControllerLossBox.h"
#include "gui/ingame/CQVGuiInGameSoloModeQuery.h"
#include "gui/ingame/CQVGuiLoadScreen.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/CQVGuiScene.h"
#include "gui/CQVGuiText.h"
#include "gui/frontend/CQVGuiMainMenu.h"
#include "gui/GuiCursorTextures.h"
#include "gui/GuiPulse.h"
#include "gui/ingame/CQVGuiToolTipPanel.h"
#include "platform/DisplayMetrics.h"
#include "platform/PauseButton.h"
#include "render/device/GLRender.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "render/scene/Camera.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Gob.h"
#include "resources/C2DA.h"
#include "server/app/CServerExoApp.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResName.h"
#include "resources/ImageSourceRelease.h"

namespace {

// Set by the constructor and cleared by the destructor; null whenever no director is registered.
CQVGuiDirector* g_director = nullptr;

// Input mode 3: every press also tells every panel of a double press.
constexpr std::int32_t kConversationInputMode = 3;
// Sticks held diagonally: a direction on the other axis this soon after the
// last one is dropped.
constexpr std::uint32_t kDirectionGuardMilliseconds = 150;
// One wheel step; a single event gives no more than kMaxWheelSteps, so a
// corrupt delta cannot flood the list with events.
constexpr std::int32_t kWheelStepUnits = 120;
constexpr std::int64_t kMaxWheelSteps = 100;
// Key codes the "BindableKeys" table's rows start at.
constexpr std::int32_t kFirstBindableKeyCode = 6;
constexpr const char* kBindableKeysTable = "BindableKeys";
constexpr const char* kKeyNameColumn = "KeyNameStrRef";
constexpr const char* kUnresolvedFont = "fnt_console";
// Font names have room for 16 characters: one that fills them has none
// left for the size letter.
constexpr std::size_t kMaxFontNameLength = 16;
// The options' small-fonts values.
constexpr std::uint8_t kSmallFonts = 1;
// A fontSize that is neither this nor kSmallFonts leaves the choice to the drawing width.
constexpr std::uint8_t kLargeFonts = 2;
constexpr std::int32_t kLargeFontWidth = 1280;
constexpr const char* kInitialBackground = "800x600back";
// Full-screen backgrounds are made for a 1024-wide drawing area; a wider one
// shows a larger picture centred, its top above the screen. The "vossic"
// backgrounds fill the screen instead.
constexpr std::int32_t kBackgroundLayoutWidth = 1024;
constexpr const char* kFillingBackground = "vossic";
constexpr double kWideBackgroundWidth = 1638.4;
constexpr std::int32_t kWideBackgroundTop = -230;
constexpr std::int32_t kWideBackgroundPictureWidth = 1638;
constexpr std::int32_t kWideBackgroundPictureHeight = 1228;
const Vector kBlack{0.0f, 0.0f, 0.0f};
const Vector kWhite{1.0f, 1.0f, 1.0f};

// The GUI sounds: one a row of the table, in the GUI's priority group; the
// count is 8-bit, so at most 127 rows are kept.
constexpr const char* kGuiSoundsTable = "guisounds";
constexpr const char* kSoundColumn = "SoundResRef";
constexpr std::int32_t kGuiSoundPriorityGroup = 11;
constexpr std::int32_t kMaxGuiSounds = 127;

// The cursor: one scene unit is 100 pixels, y growing upward, seen from
// 5.8 units per 640 pixels of width.
constexpr const char* kCursorModel = "gui_mouse";
constexpr float kPixelsToUnits = 0.01f;
// Half of kPixelsToUnits, which puts the camera over the middle of the screen: 1024 pixels span
// 10.24 units, and the camera stands at 5.12.
constexpr float kCameraUnitsPerPixel = 0.005f;
constexpr float kCameraDistancePerWidth = 5.8f / 640.0f;
constexpr const char* kCentreAnimation = "center";
constexpr const char* kDefaultAnimation = "default";
constexpr int kAnimationResetFlags = 128;
constexpr float kCursorPoseSeconds = 1.0f;


// The mini-game pause icon: top right of a 1024-wide layout, on phones
// against the drawing area's right edge or the layout's, lowered to centre
// an 800-high frame; a kind-2 mini-game on a phone wider than the layouts
// gets black bars at both sides.
constexpr const char* kPauseIcon = "i_pause";
constexpr const char* kPausedIcon = "i_pause3";
constexpr std::int32_t kPauseIconX = 960;
constexpr std::int32_t kLayoutWidth = 1024;
constexpr std::int32_t kPauseFrameHeight = 800;
constexpr std::int32_t kPlayerPauseBit = 2;
constexpr std::int32_t kSideBarMiniGame = 2;
constexpr std::int32_t kSideBarBase = 45;
constexpr std::int32_t kSideBarExtra = 30;
constexpr std::int32_t kSideBarHeight = 2000;

std::int32_t GameDrawingWidth()
{
    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    return width;
}

bool IsHorizontal(std::int32_t keyAction)
{
    return keyAction == GuiEvent::kLeft || keyAction == GuiEvent::kRight;
}

bool IsVertical(std::int32_t keyAction)
{
    return keyAction == GuiEvent::kUp || keyAction == GuiEvent::kDown;
}

bool IsDirectionKey(std::int32_t keyAction)
{
    return IsHorizontal(keyAction) || IsVertical(keyAction);
}

// A last direction of 0, meaning none yet, lies on neither axis, so the first direction pressed is
// never taken for a change of axis.
bool OnOtherAxis(std::int32_t keyAction, std::int32_t lastDirection)
{
    return (IsHorizontal(keyAction) && IsVertical(lastDirection)) ||
           (IsVertical(keyAction) && IsHorizontal(lastDirection));
}

// The GUI event a key action becomes for its state.
std::int32_t MapKeyAction(std::int32_t keyAction, std::int32_t state)
{
    const bool pressed = state != 0;
    // A state of 1 or -1 picks one of the two directions; any other non-zero state keeps the raw
    // action number.
    const auto stick = [state](std::int32_t positive, std::int32_t negative, std::int32_t raw) {
        return state == 1 ? positive : state == -1 ? negative : raw;
    };
    switch (keyAction) {
    // Action 51 with state -1 becomes kStickUp (61), with state 1 kStickDown (62), and on release
    // stays 51.
    case 51:
        return pressed ? stick(GuiEvent::kStickDown, GuiEvent::kStickUp, 51) : 51;
    case 52:
        return pressed ? stick(GuiEvent::kStickRight, GuiEvent::kStickLeft, 52) : 52;
    case 55:
        return pressed ? stick(58, 57, 55) : 55;
    case 56:
        return pressed ? stick(60, 59, 56) : 56;
    // Only the press turns into a cancel. The release keeps its raw number, so handlers bound to
    // kCancel do not see one from these keys.
    case 180:
    case 223:
        return pressed ? GuiEvent::kCancel : keyAction;
    // Unlike the cancel keys, these map on press and release alike, so an accept handler must
    // check which of the two it was sent.
    case 181:
    case 187:
        return GuiEvent::kAccept;
    case 182:
        return GuiEvent::kStickUp;
    case 183:
        return GuiEvent::kStickDown;
    case 184:
        return GuiEvent::kStickLeft;
    case 185:
        return GuiEvent::kStickRight;
    // Actions whose numbers already are GUI events, such as 39 for accept or 47 to 50 for the
    // directions, pass through unchanged.
    default:
        return keyAction;
    }
}

std::uint32_t NowMilliseconds()
{
    const CExoSystem* system = GetExoSystem();
    return system ? system->GetClock().GetMilliseconds() : 0;
}

// Compares addresses as CQVGuiObject pointers, since the object being forgotten is known only by
// that base; nothing is called on it here.
template <typename Pointer>
void ForgetIf(Pointer& pointer, const CQVGuiObject* object)
{
    if (pointer != nullptr && static_cast<const CQVGuiObject*>(pointer) == object)
        pointer = nullptr;
}

} // namespace

CQVGuiDirector* GetGlobalGuiDirector()
{
    return g_director;
}

// The caller owns the result. Constructing it also registers it as the global director.
std::unique_ptr<CClientGuiLink> MakeGuiDirector(CClientExoApp& client)
{
    return std::make_unique<CQVGuiDirector>(&client);
}

// Without a client or options the tooltip delay keeps its member default, and the background
// starts as kInitialBackground until a full-screen panel supplies another.
CQVGuiDirector::CQVGuiDirector(CClientExoApp* client) : m_client(client), m_backgroundName(kInitialBackground)
{
    if (const CQVClientOptions* options = client ? client->GetOptions() : nullptr)
        m_tooltipDelay = options->tooltipDelay;
    // Registered before the tooltip panel is built, so code that asks for the global director
    // during that construction finds this one.
    g_director = this;
    m_tooltipPanel = std::make_unique<CQVGuiToolTipPanel>(this);
}

// Tears down in order of ownership: the in-game panels, the director's own boxes, the panels
// flagged as owned or awaiting deletion, then its remaining parts. Each box is taken out of the
// lists before it is destroyed, because RemovePanel still calls the panel and reads its flags.
CQVGuiDirector::~CQVGuiDirector()
{
    // The in-game panels and boxes were made for this director and go with it.
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr) {
        inGame->DestroyInGamePanels();
        inGame->DestroyBoxes();
    }
    if (m_messageBox != nullptr) {
        RemovePanel(m_messageBox.get());
        m_messageBox.reset();
    }
    if (m_controllerLossBox != nullptr) {
        RemovePanel(m_controllerLossBox.get());
        m_controllerLossBox.reset();
    }
    if (m_soloModeQuery != nullptr) {
        RemovePanel(m_soloModeQuery.get());
        m_soloModeQuery.reset();
    }
    if (m_loadScreen != nullptr) {
        RemovePanel(m_loadScreen.get());
        m_loadScreen.reset();
    }
    DeleteOwnedPanels();
    m_backgroundLabel.reset();
    DestroyCursor();
    m_tooltipPanel.reset();
    m_guiSounds.clear();
    // What is still listed here belongs to someone else, so it is detached from this director and
    // not deleted.
    for (CQVGuiPanel* panel : m_panels) {
        if (panel != nullptr)
            panel->DetachDirector();
    }
    // A newer director may have registered itself in the meantime; its registration must survive
    // this one's end.
    if (g_director == this)
        g_director = nullptr;
}

bool CQVGuiDirector::TooltipsEnabled() const
{
    const CQVClientOptions* options = m_client ? m_client->GetOptions() : nullptr;
    return options != nullptr && options->IsGameFlagOn(CQVClientOptions::kEnableTooltipsBit);
}

// Ends only the record of the press. The capture is separate, so a control holding it still
// receives its release.
void CQVGuiDirector::CancelPress()
{
    m_pressed = nullptr;
    m_pressState = 0;
}

// Panels

void CQVGuiDirector::AddPanel(CQVGuiPanel* panel, std::uint32_t flags, bool playSound)
{
    if (panel == nullptr)
        return;
    // The sound comes before the duplicate check, so asking again for a panel that is already up
    // still plays it. An open sound of -1 means silent.
    if (playSound && panel->GetOpenSound() != -1)
        PlayGuiSound(panel->GetOpenSound());
    // A listed panel is left alone unless it was marked for removal. In that case the marks are
    // cleared and it is activated again; its full-screen and overlay flags and both counters stay
    // as they are, since it never left the list.
    if (HasPanel(panel)) {
        if ((panel->GetFlags() & CQVGuiPanelFlags::kRemovalBits) == 0)
            return;
        panel->ClearFlags(CQVGuiPanelFlags::kRemoveAfterDraw | CQVGuiPanelFlags::kRemovalBits);
        if ((flags & kAddModal) != 0)
            PushModalPanel(panel);
        panel->OnActivate();
        UpdateVisibility();
        return;
    }
    // The panel's flags are brought in line with this call first, because RemovePanel later reads
    // them to decide which counters to lower. Changing kFullScreen or kOverlay on a listed panel
    // would put the counts out of step.
    if ((flags & kAddFullScreen) != 0)
        panel->AddFlags(CQVGuiPanelFlags::kFullScreen);
    else
        panel->ClearFlags(CQVGuiPanelFlags::kFullScreen);
    if ((flags & kAddOverlay) != 0)
        panel->AddFlags(CQVGuiPanelFlags::kOverlay);
    else
        panel->ClearFlags(CQVGuiPanelFlags::kOverlay);
    if ((flags & kAddFullScreen) != 0)
        ++m_fullScreenCount;
    if ((panel->GetFlags() & CQVGuiPanelFlags::kOverlay) == 0)
        ++m_nonOverlayCount;
    // The back of the list is the top of the screen: drawn last among the non-modal panels and
    // hit-tested first.
    m_panels.push_back(panel);
    // The panel is listed before this call; otherwise PushModalPanel would add it itself, with no
    // flags and a second opening sound.
    if ((flags & kAddModal) != 0)
        PushModalPanel(panel);
    panel->OnActivate();
    UpdateVisibility();
}

bool CQVGuiDirector::IsModal(const CQVGuiPanel* panel) const
{
    return panel != nullptr && std::find(m_modalStack.begin(), m_modalStack.end(), panel) != m_modalStack.end();
}

// Answers 1 when the panel became modal, and 0 for null or for one that already was.
std::int32_t CQVGuiDirector::PushModalPanel(CQVGuiPanel* panel)
{
    if (panel == nullptr)
        return 0;
    // The control under the pointer is told the pointer left, because from now on the hit test
    // reaches only the top modal panel.
    if (m_hovered != nullptr)
        m_hovered->OnHover(false);
    // Passing no flags keeps AddPanel from calling back into this method.
    if (!HasPanel(panel))
        AddPanel(panel, 0, true);
    // A panel may stand on the stack only once; with a second entry, a single pop would leave it
    // modal.
    if (IsModal(panel))
        return 0;
    // Typing must not keep going into a box that the new modal panel blocks.
    if (m_activeEditbox != nullptr)
        m_activeEditbox->SetFocus(false);
    m_modalStack.push_back(panel);
    return 1;
}

// A panel remembers its focused control while another modal lies above it, so repeating
// SetFocus(true) hands the focus back when that one goes.
void CQVGuiDirector::RefocusTopModal()
{
    if (CQVGuiPanel* top = GetTopModalPanel()) {
        if (CQVGuiControl* focused = top->GetFocusedControl())
            focused->SetFocus(true);
    }
}

// Takes the top panel off the modal stack only; it stays in m_panels until RemovePanel. Null when
// nothing is modal.
CQVGuiPanel* CQVGuiDirector::PopModalPanel()
{
    if (m_modalStack.empty())
        return nullptr;
    CQVGuiPanel* popped = m_modalStack.back();
    m_modalStack.pop_back();
    UpdateVisibility();
    RefocusTopModal();
    return popped;
}

// Takes the panel out of both lists without deleting it; 0 means it was null or not listed.
// Afterwards the hover is worked out again, since something else may now lie under the unmoved
// pointer.
std::int32_t CQVGuiDirector::RemovePanel(CQVGuiPanel* panel)
{
    if (panel == nullptr || !HasPanel(panel))
        return 0;
    const auto modal = std::find(m_modalStack.begin(), m_modalStack.end(), panel);
    if (modal != m_modalStack.end()) {
        // The top modal goes through PopModalPanel so that the one beneath regains its focus. One
        // from further down is simply erased, as the top and its focus do not change.
        if (modal + 1 == m_modalStack.end()) {
            PopModalPanel();
        } else {
            m_modalStack.erase(modal);
        }
    }
    panel->OnDeactivate();
    m_panels.erase(std::find(m_panels.begin(), m_panels.end(), panel));
    // Uses the flags AddPanel set, mirroring its two increments. The tests against zero keep the
    // counts from going negative.
    if ((panel->GetFlags() & CQVGuiPanelFlags::kFullScreen) != 0 && m_fullScreenCount > 0)
        --m_fullScreenCount;
    if ((panel->GetFlags() & CQVGuiPanelFlags::kOverlay) == 0 && m_nonOverlayCount > 0)
        --m_nonOverlayCount;
    UpdateVisibility();
    ForgetControlsOf(panel);
    // Hover and capture are dropped whichever panel they belonged to, without calling OnHover or
    // OnCaptureEnd. This must come before the replayed move, which would otherwise offer the
    // captured control a drag and compare against a stale hover.
    m_hovered = nullptr;
    m_captured = nullptr;
    m_captureCode = kCaptureNone;
    HandleMouseMove(m_pointerX, m_pointerY);
    // Cleared a second time because focus and hover calls made by the replayed move could have
    // taken a capture, and no button press stands behind it.
    m_captured = nullptr;
    m_captureCode = kCaptureNone;
    return 1;
}

// Modal panels keep their place, since the stack and not the list decides their order.
void CQVGuiDirector::SendPanelToBack(CQVGuiPanel* panel)
{
    if (IsModal(panel))
        return;
    const auto entry = std::find(m_panels.begin(), m_panels.end(), panel);
    // Rotating moves this one entry to the front and keeps the others in order: sending C back
    // turns A, B, C into C, A, B.
    if (panel != nullptr && entry != m_panels.end())
        std::rotate(m_panels.begin(), entry, entry + 1);
    UpdateVisibility();
}

void CQVGuiDirector::RemovePanelLater(CQVGuiPanel* panel)
{
    if (panel != nullptr)
        panel->RemoveLater();
}

// Null answers 0 even while the list holds null entries left by ForgetObject.
std::int32_t CQVGuiDirector::HasPanel(const CQVGuiPanel* panel) const
{
    return panel != nullptr && std::find(m_panels.begin(), m_panels.end(), panel) != m_panels.end() ? 1 : 0;
}

// Modal panels decide before the rest. Panels marked for removal are passed over, so the one
// beneath counts as top while a closing panel is still listed. A null argument never matches,
// because null entries do not decide.
std::int32_t CQVGuiDirector::IsTopPanel(const CQVGuiPanel* panel) const
{
    const auto decides = [](const CQVGuiPanel* candidate) {
        return candidate != nullptr && (candidate->GetFlags() & CQVGuiPanelFlags::kRemovalBits) == 0;
    };
    for (auto entry = m_modalStack.rbegin(); entry != m_modalStack.rend(); ++entry) {
        if (decides(*entry))
            return *entry == panel ? 1 : 0;
    }
    for (auto entry = m_panels.rbegin(); entry != m_panels.rend(); ++entry) {
        if (decides(*entry))
            return *entry == panel ? 1 : 0;
    }
    return 0;
}

void CQVGuiDirector::HideAllPanels()
{
    // SetShown reruns the visibility for each panel, as the panels expect.
    const std::vector<CQVGuiPanel*> panels = m_panels;
    for (CQVGuiPanel* panel : panels) {
        if (panel != nullptr)
            panel->SetShown(false);
    }
}

// Walks from the top down and gives kVisible to each shown panel until a full-screen one has been
// met; shown panels below it lose the flag. With a message box over a full-screen menu over a
// third panel, the box and the menu are visible and the third is not. Panels that are not shown
// are skipped, so they neither cover others nor have their flag changed.
void CQVGuiDirector::UpdateVisibility()
{
    bool covered = false;
    const auto visit = [this, &covered](CQVGuiPanel* panel) {
        if (panel == nullptr || !panel->IsShown())
            return;
        if (covered) {
            panel->ClearFlags(CQVGuiPanelFlags::kVisible);
            return;
        }
        panel->AddFlags(CQVGuiPanelFlags::kVisible);
        if ((panel->GetFlags() & CQVGuiPanelFlags::kFullScreen) != 0) {
            // The uppermost shown full-screen panel names the background. When there is none, the
            // last name stays.
            m_backgroundName = panel->GetBackgroundName();
            covered = true;
        }
    };
    for (auto entry = m_modalStack.rbegin(); entry != m_modalStack.rend(); ++entry)
        visit(*entry);
    for (auto entry = m_panels.rbegin(); entry != m_panels.rend(); ++entry) {
        if (!IsModal(*entry))
            visit(*entry);
    }
}

// Clears the stored controls that belong to the panel, including rows inside its list boxes, whose
// panel GetOwnerPanel finds through the list. Hover and capture are not handled here; RemovePanel
// drops those outright.
void CQVGuiDirector::ForgetControlsOf(const CQVGuiPanel* panel)
{
    const auto owned = [panel](const CQVGuiControl* control) {
        return control != nullptr && control->GetOwnerPanel() == panel;
    };
    if (owned(m_pressed))
        m_pressed = nullptr;
    if (owned(m_lastPressed))
        m_lastPressed = nullptr;
    if (owned(m_tooltipControl))
        m_tooltipControl = nullptr;
    if (owned(m_dragged))
        m_dragged = nullptr;
    // The box stays, its panel gone: its typing ends with it.
    if (owned(m_activeEditbox))
        m_activeEditbox->SetFocus(false);
}

// Must run before the object's memory goes, as it still calls AsPanel on it. It clears each
// control pointer that names the object and, for a panel, those to the panel's controls too.
void CQVGuiDirector::ForgetObject(const CQVGuiObject* object)
{
    if (object == nullptr)
        return;
    ForgetIf(m_hovered, object);
    ForgetIf(m_captured, object);
    ForgetIf(m_lastPressed, object);
    ForgetIf(m_pressed, object);
    ForgetIf(m_tooltipControl, object);
    ForgetIf(m_dragged, object);
    ForgetIf(m_activeEditbox, object);
    // A capture code without a captured control would claim a capture nobody holds.
    if (m_captured == nullptr)
        m_captureCode = kCaptureNone;
    if (CQVGuiPanel* panel = const_cast<CQVGuiObject*>(object)->AsPanel()) {
        ForgetControlsOf(panel);
        // The entries are nulled and not erased, because a pass may be walking these lists by
        // index at this moment. RemoveNullPanels closes the gaps between passes.
        std::replace(m_panels.begin(), m_panels.end(), panel, static_cast<CQVGuiPanel*>(nullptr));
        std::replace(m_modalStack.begin(), m_modalStack.end(), panel, static_cast<CQVGuiPanel*>(nullptr));
    }
    // A box on screen does not call back into an object that is gone.
    for (CQVGuiPanel* listed : m_panels) {
        // The cast yields null both for other kinds of panel and for the entries just nulled.
        if (auto* box = dynamic_cast<CQVGuiMessageBox*>(listed))
            box->ForgetCallbackTarget(object);
    }
}

// Frame passes

void CQVGuiDirector::RemoveNullPanels()
{
    // Shifts the entries after a gap, so it is called before or after a walk over the lists, not
    // from inside one.
    m_panels.erase(std::remove(m_panels.begin(), m_panels.end(), nullptr), m_panels.end());
    m_modalStack.erase(std::remove(m_modalStack.begin(), m_modalStack.end(), nullptr), m_modalStack.end());
}

// Carries out marked removals from the top down. Update passes true, which leaves panels marked
// kRemoveAfterDraw for a later call; Render, after drawing, and HandleInputEvent pass false and
// take those as well.
void CQVGuiDirector::ProcessPendingRemovals(bool honourAfterDraw)
{
    // A removal may remove or delete other panels, so each step starts from
    // a fresh look at the list.
    for (std::size_t index = m_panels.size(); index-- > 0;) {
        // The list may have shrunk by more than one entry since the index was computed.
        if (index >= m_panels.size())
            continue;
        CQVGuiPanel* panel = m_panels[index];
        if (panel == nullptr)
            continue;
        const std::uint16_t flags = panel->GetFlags();
        if ((flags & CQVGuiPanelFlags::kRemovalBits) == 0)
            continue;
        if (honourAfterDraw && (flags & CQVGuiPanelFlags::kRemoveAfterDraw) != 0)
            continue;
        // Only a panel marked for deletion alone is deleted. If kRemovePending is set too, the
        // panel is removed but stays alive, and its marks are cleared below.
        if ((flags & CQVGuiPanelFlags::kDeletePending) != 0 && (flags & CQVGuiPanelFlags::kRemovePending) == 0) {
            RemovePanel(panel);
            delete panel;
            continue;
        }
        // The marks go first, so that the panel leaves the list in a state from which it can be
        // added again and count as shown.
        panel->ClearFlags(CQVGuiPanelFlags::kRemoveAfterDraw | CQVGuiPanelFlags::kRemovalBits);
        RemovePanel(panel);
    }
}

// Visits non-modal panels first and modal ones after, each bottom to top, so drawing in this order
// puts the modal panels above the rest. Modal panels are skipped in the first loop because they
// stand in both lists and would otherwise get the pass twice.
template <typename Pass>
void CQVGuiDirector::ForEachShownPanel(Pass pass)
{
    RemoveNullPanels();
    // A panel's pass may add or remove panels: walk by index, rereading.
    for (std::size_t index = 0; index < m_panels.size(); ++index) {
        CQVGuiPanel* panel = m_panels[index];
        if (panel != nullptr && panel->IsShown() && !IsModal(panel))
            pass(*panel);
    }
    for (std::size_t index = 0; index < m_modalStack.size(); ++index) {
        CQVGuiPanel* panel = m_modalStack[index];
        if (panel != nullptr && panel->IsShown())
            pass(*panel);
    }
}

void CQVGuiDirector::Update(float timeStep)
{
    ForEachShownPanel([timeStep](CQVGuiPanel& panel) { panel.Update(timeStep); });
    RemoveNullPanels();
    // Panels that asked to go only after drawing are kept here, so that Render can still draw
    // them.
    ProcessPendingRemovals(true);
}

// Draws the dragged control at the pointer, above the panels but beneath the tooltip and cursor,
// following the order in Render.
void CQVGuiDirector::DrawDragged()
{
    if (m_dragged == nullptr)
        return;
    BeginGUIDraw();
    // The clip rectangle is popped only if it was pushed, whereas EndGUIDraw must answer
    // BeginGUIDraw either way.
    if (PushGUIClipRect(0, 0, m_screenWidth, m_screenHeight, Vector{kNoColour, kNoColour, kNoColour}, false, 1.0f)) {
        m_dragged->DrawAtPoint(m_pointerX, m_pointerY);
        PopGUIClipRect();
    }
    EndGUIDraw();
}

// Chooses the background's rectangle from the drawing width and the picture's name. Needs
// m_backgroundLabel to exist, which DrawBackground sees to.
void CQVGuiDirector::PlaceBackground()
{
    const CQVGuiBorderInfo style(CResName(), CResName(), CResName(m_backgroundName), CQVGuiBorderInfo::kFillTiled, 0,
                                 kWhite, 0, 1.0f);
    CQVGuiExtent extent = m_backgroundLabel->GetExtent();
    const std::int32_t drawingWidth = GameDrawingWidth();
    const bool fills = std::strstr(m_backgroundName.GetChars(), kFillingBackground) != nullptr;
    if (fills) {
        // At 1024 or narrower a filling picture keeps the rectangle the label already has.
        if (drawingWidth > kBackgroundLayoutWidth)
            extent = {0, 0, m_screenWidth, m_screenHeight};
    } else if (drawingWidth <= kBackgroundLayoutWidth) {
        extent = {0, 0, m_screenWidth, m_screenHeight};
    } else {
        // Half of the excess width goes off each side. At a drawing width of 1280, (1638.4 - 1280)
        // * -0.5 is -179.2, which the cast cuts to a left edge of -179.
        extent = {static_cast<std::int32_t>((kWideBackgroundWidth - drawingWidth) * -0.5), kWideBackgroundTop,
                  kWideBackgroundPictureWidth, kWideBackgroundPictureHeight};
    }
    m_backgroundLabel->SetStyle(extent, CQVGuiTextInfo(), style, 1.0f);
}

void CQVGuiDirector::DrawBackground()
{
    BeginGUIDraw();
    if (!PushGUIClipRect(0, 0, m_screenWidth, m_screenHeight, kBlack, false, 1.0f)) {
        EndGUIDraw();
        return;
    }
    // The label is made on the first draw and again after SetScreenSize has discarded it.
    if (m_backgroundLabel == nullptr) {
        m_backgroundLabel = std::make_unique<CQVGuiLabel>();
        const CQVGuiBorderInfo style(CResName(), CResName(), CResName(m_backgroundName),
                                     CQVGuiBorderInfo::kFillTiled, 0, kWhite, 0, 1.0f);
        m_backgroundLabel->SetStyle({0, 0, m_screenWidth, m_screenHeight}, CQVGuiTextInfo(), style, 1.0f);
        // Forgetting the placed name makes the comparison below fail, so that a new label is
        // placed for the current picture even when the name has not changed.
        m_placedBackgroundName = CExoText();
    }
    if (m_backgroundName != m_placedBackgroundName) {
        m_placedBackgroundName = m_backgroundName;
        PlaceBackground();
    }
    m_backgroundLabel->GetBorder().GetStyle().SetFill(CResName(m_backgroundName), false);
    m_backgroundLabel->SetVisible(true);
    m_backgroundLabel->SetHighlighted(false);
    m_backgroundLabel->Draw(0.0f);
    PopGUIClipRect();
    EndGUIDraw();
}

// Counts the time the pointer has rested; a negative timer is stopped. With a delay of 1.0 and
// steps of 0.4 it reads 0.4, 0.8, then 1.2, and the third call asks the hovered control for its
// help.
void CQVGuiDirector::AdvanceHoverTimer(float timeStep)
{
    if (m_hoverTimer < 0.0f)
        return;
    m_hoverTimer += timeStep;
    if (m_hoverTimer <= m_tooltipDelay)
        return;
    // The control is remembered only when its help was shown, so that HideTooltip can clear its
    // tooltip flag later.
    if (m_hovered != nullptr && m_hovered->ShowHelp() != 0)
        m_tooltipControl = m_hovered;
    // Stopped whether or not help was found, so a control without any is not asked again in each
    // frame.
    m_hoverTimer = -1.0f;
}

// A NaN would pass through clamp unchanged, so it is replaced by full opacity; 2.5 becomes 1 and
// -1 becomes 0.
void CQVGuiDirector::SetDrawOpacity(float opacity)
{
    m_drawOpacity = std::isnan(opacity) ? 1.0f : std::clamp(opacity, 0.0f, 1.0f);
}

// The order of calls is the order of layers: background, floating texts, panels, dragged control,
// tooltip, cursor and finally the mini-game pause icon. Panels are removed only after all of them
// have been drawn.
void CQVGuiDirector::Render(float timeStep)
{
    RenderFrameHousekeeping();
    UpdateGuiPulse(timeStep);
    SetGUIDrawOpacity(m_drawOpacity);
    if (m_fullScreenCount > 0)
        DrawBackground();
    // The lines over the world's objects lie under the panels.
    DrawFloatingTexts();
    ForEachShownPanel([timeStep](CQVGuiPanel& panel) { panel.Draw(timeStep); });
    DrawDragged();
    // While the free-look camera is active the tooltip is not drawn and the hover timer stands
    // still.
    if (m_client == nullptr || !m_client->IsFreeLookCameraActive()) {
        if ((m_stateBits & kTooltipShownBit) != 0 && m_tooltipPanel != nullptr)
            m_tooltipPanel->Draw(timeStep);
        AdvanceHoverTimer(timeStep);
    }
    // The set opacity covers everything from the background to the tooltip; the cursor and the
    // pause icon are drawn at full strength.
    SetGUIDrawOpacity(1.0f);
    DrawCursor(timeStep);
    RemoveNullPanels();
    ProcessPendingRemovals(false);
    if (GetSceneMiniGameKind() != 0)
        DrawMiniGamePause();
}

// Stores the new size before anything else, because the cursor scene placed next reads it from the
// members. An unchanged size returns early and so spares the panels a rebuild.
void CQVGuiDirector::SetScreenSize(std::int32_t width, std::int32_t height)
{
    if (width == m_screenWidth && height == m_screenHeight)
        return;
    m_screenWidth = width;
    m_screenHeight = height;
    // The cursor's scene covers the screen, one unit 100 pixels of it.
    if (m_cursorScene != nullptr)
        PlaceCursorScene();
    RefreshPanelFonts();
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->RecreatePanelsForScreen();
    if (m_backgroundLabel != nullptr) {
        // Made again at the new size by the next draw.
        m_backgroundLabel.reset();
        UpdateVisibility();
    }
}

// Walks a copy, so a panel that changes the list while refreshing its fonts does not disturb the
// loop. Panels whose font refresh is 0 are left out.
void CQVGuiDirector::RefreshPanelFonts()
{
    const std::vector<CQVGuiPanel*> panels = m_panels;
    for (CQVGuiPanel* panel : panels) {
        if (panel != nullptr && panel->GetFontRefresh() != 0)
            panel->RefreshFonts(0);
    }
    if (m_tooltipPanel != nullptr)
        m_tooltipPanel->RefreshFonts(0);
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->RefreshPanelFonts();
}

void CQVGuiDirector::RefreshFonts()
{
    RefreshPanelFonts();
}

// Appends "a" for small or "b" for large fonts to the caller's string in place, so calling it
// twice on one name would add two letters. Without a fixed option the drawing width decides: 1279
// gives "a", 1280 gives "b".
void CQVGuiDirector::ResolveFontName(CExoText& name) const
{
    if (name == CExoText(kUnresolvedFont))
        return;
    // A 15-character name still fits with its letter; one of 16 is reported and left unchanged.
    if (static_cast<std::size_t>(name.Length()) >= kMaxFontNameLength) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "GUI font name has no room for its size letter");
        return;
    }
    const CQVClientOptions* options = m_client ? m_client->GetOptions() : nullptr;
    const std::uint8_t size = options ? options->fontSize : 0;
    bool small = false;
    if (size == kSmallFonts) {
        small = true;
    } else if (size != kLargeFonts) {
        int width = 0;
        int height = 0;
        Zel::GetGameScreenSize(&width, &height);
        small = width < kLargeFontWidth;
    }
    name = name + CExoText(small ? "a" : "b");
}

// Answers 0 and keeps the sounds loaded earlier when the table cannot be read.
std::int32_t CQVGuiDirector::LoadGuiSounds()
{
    C2DA table(CResName(kGuiSoundsTable), false);
    if (!table.LoadTable())
        return 0;
    std::int32_t rows = table.GetRowCount();
    if (rows > kMaxGuiSounds) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "guisounds has more rows than the GUI keeps; the first 127 load");
        rows = kMaxGuiSounds;
    }
    m_guiSounds.clear();
    // There is one slot per row, so that a sound's index equals its table row. Rows without a name
    // keep a null slot and do not shift the others.
    m_guiSounds.resize(static_cast<std::size_t>(std::max(rows, 0)));
    for (std::int32_t row = 0; row < rows; ++row) {
        CExoText name;
        if (!table.GetString(row, CExoText(kSoundColumn), name) || name.IsEmpty())
            continue;
        auto source = std::make_unique<CExoSoundSource>(CResName(name));
        source->SetPriorityGroup(kGuiSoundPriorityGroup);
        m_guiSounds[static_cast<std::size_t>(row)] = std::move(source);
    }
    // Fits in 8 bits only because the rows were capped at 127 above.
    m_guiSoundCount = static_cast<std::int8_t>(rows);
    return 1;
}

// Null means either an index outside the table or a row without a sound; PlayGuiSound stays silent
// for both.
CExoSoundSource* CQVGuiDirector::GetGuiSound(std::int32_t index) const
{
    if (index < 0 || index >= m_guiSoundCount)
        return nullptr;
    return m_guiSounds[static_cast<std::size_t>(index)].get();
}

void CQVGuiDirector::PlayGuiSound(std::int32_t index)
{
    if (CExoSoundSource* sound = GetGuiSound(index))
        sound->Play();
}

// Cursor

const char* CQVGuiDirector::GetCursorTextureName(std::int32_t index)
{
    // An index outside the table gives an empty name, never null.
    return index >= 0 && index < kCursorCount ? kGuiCursorTextures[index] : "";
}

// Pointer y grows downward and scene y upward, hence the subtraction. On a 768-high screen the
// pointer at (512, 192) puts the model at (5.12, 5.76). Without a model this does nothing, and
// CreateCursor places the new model from the stored position.
void CQVGuiDirector::PlaceCursorModel()
{
    if (m_cursorModel != nullptr)
        m_cursorModel->SetPosition(static_cast<float>(m_pointerX) * kPixelsToUnits,
                                   static_cast<float>(m_screenHeight - m_pointerY) * kPixelsToUnits, 0.0f);
}

void CQVGuiDirector::PlaceCursorScene()
{
    m_cursorScene->SetExtent({0, 0, m_screenWidth, m_screenHeight});
    if (Camera* camera = m_cursorScene->GetCamera())
        camera->SetPosition(static_cast<float>(m_screenWidth) * kCameraUnitsPerPixel,
                            static_cast<float>(m_screenHeight) * kCameraUnitsPerPixel,
                            static_cast<float>(m_screenWidth) * kCameraDistancePerWidth);
    PlaceCursorModel();
}

// Needs a cursor model; both callers check for one first.
void CQVGuiDirector::PlayCursorAnimation(bool centre)
{
    m_cursorModel->PlayAnimation(centre ? kCentreAnimation : kDefaultAnimation, 0, 1.0f, 0.0f);
    // Long enough for the transition into the pose to be over.
    m_cursorModel->ForceUpdate(kCursorPoseSeconds);
    m_cursorModel->PlayAnimation("", kAnimationResetFlags, 1.0f, 0.0f);
}

// Rebuilds the cursor from the stored texture, position and centred bit, so a SetCursor made
// before the model existed still takes effect. If the model cannot be added it answers 0 but keeps
// the scene, and EnsureCursor, which looks only at the scene, does not try again.
std::int32_t CQVGuiDirector::CreateCursor()
{
    DestroyCursor();
    m_cursorScene = std::make_unique<CQVGuiScene>();
    m_cursorScene->SetExtent({0, 0, m_screenWidth, m_screenHeight});
    m_cursorModel = m_cursorScene->AddModel(kCursorModel, -1);
    if (m_cursorModel == nullptr)
        return 0;
    if (m_cursorTexture.IsSet())
        m_cursorModel->ReplaceTexture("", m_cursorTexture.GetCString());
    PlaceCursorScene();
    if ((m_stateBits & kCursorCentredBit) != 0)
        PlayCursorAnimation(true);
    m_cursorModel->SetIllumination(1, 1.0f, 1.0f, 1.0f);
    return 1;
}

// The model was handed out by the scene, so the pointer to it must not outlive the scene.
void CQVGuiDirector::DestroyCursor()
{
    m_cursorModel = nullptr;
    m_cursorScene.reset();
}

void CQVGuiDirector::EnsureCursor()
{
    if (m_cursorScene == nullptr)
        CreateCursor();
}

void CQVGuiDirector::SetCursor(std::int32_t index, bool centre, bool pressed)
{
    // An index the table does not hold names no picture: the cursor stays.
    if (index < 0 || index >= kCursorCount)
        return;
    m_cursorIndex = index;
    // A pressed odd index uses the next entry and an even one stays: 1 becomes 2, 3 becomes 4, 2
    // remains 2. The minimum keeps the last index inside the table. m_cursorIndex keeps the
    // unpressed value.
    const std::int32_t entry = pressed ? std::min(index + index % 2, kCursorCount - 1) : index;
    m_cursorTexture = CResName(kGuiCursorTextures[entry]);
    const bool wasCentred = (m_stateBits & kCursorCentredBit) != 0;
    if (m_cursorModel != nullptr) {
        if (m_cursorTexture.IsSet())
            m_cursorModel->ReplaceTexture("", m_cursorTexture.GetCString());
        // The pose is played only when it changes, so switching pictures within one pose does not
        // restart the animation.
        if (centre != wasCentred)
            PlayCursorAnimation(centre);
    }
    if (centre)
        m_stateBits |= kCursorCentredBit;
    else
        ClearStateBits(kCursorCentredBit);
}

void CQVGuiDirector::DrawCursor(float timeStep)
{
    if (m_cursorScene == nullptr || m_cursorSuspended)
        return;
    BeginGUIDraw();
    m_cursorScene->Draw(timeStep);
    EndGUIDraw();
}

// Mini-game pause icon

CQVGuiDirector::PauseIconLayout CQVGuiDirector::LayOutPauseIcon(std::int32_t miniGameKind, bool loadScreenShown)
{
    PauseIconLayout layout;
    layout.x = kPauseIconX;
    int width = 0;
    int height = 0;
    // When no drawing size is available, the icon stays at 960 with the layout's default top and
    // no side bars.
    if (Zel::GetGameScreenSize(&width, &height) != 1)
        return layout;
    // A drawing area narrower than 1024 puts the icon against its right edge; from 1024 up it
    // stays at 960.
    layout.x = width < kLayoutWidth ? width - kPauseIconSize : kPauseIconX;
    // Half of the height difference moves the icon: a height of 600 gives 100, and a height of
    // 1000 gives -100.
    layout.y = (kPauseFrameHeight - height) / 2;
    if (loadScreenShown || miniGameKind != kSideBarMiniGame || width <= kLayoutWidth)
        return layout;
    // At a width of 1280 this is 45 + 128 = 173. The left bar is then 203 wide, and the right one
    // starts at 1107 and reaches the edge with 173.
    const std::int32_t bar = kSideBarBase + (width - kLayoutWidth) / 2;
    layout.sideBars = true;
    layout.leftBarWidth = bar + kSideBarExtra;
    layout.rightBarLeft = width - bar;
    layout.rightBarWidth = bar;
    return layout;
}

void CQVGuiDirector::DrawMiniGamePause()
{
    BeginGUIDraw();
    const CServerExoApp* server = GetServerExoApp();
    const bool paused = server != nullptr && server->IsPaused(kPlayerPauseBit);
    // Each of the two icons is loaded the first time its state is drawn and kept from then on.
    std::unique_ptr<CVorGUIImage>& icon = paused ? m_pausedIcon : m_pauseIcon;
    if (icon == nullptr)
        icon = CVorGUIImage::New(paused ? kPausedIcon : kPauseIcon);
    const PauseIconLayout layout =
        LayOutPauseIcon(GetSceneMiniGameKind(), m_client != nullptr && m_client->IsLoadScreenShown());
    if (GetPauseButtonHidden() < 1 && icon != nullptr)
        icon->DrawPixels(layout.x, layout.y, kPauseIconSize, kPauseIconSize, 0, Vector{kNoColour, kNoColour, kNoColour},
                         0.0f, 1.0f);
    if (layout.sideBars) {
        // glClear fills the scissor rectangle only, so each bar is one clear with its own
        // rectangle.
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glScissor(0, 0, layout.leftBarWidth, kSideBarHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(layout.rightBarLeft, 0, layout.rightBarWidth, kSideBarHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        // The rectangle outlives the disabled test in the GL state, so it is widened again before
        // the test goes off.
        glScissor(0, 0, kSideBarHeight, kSideBarHeight);
        glDisable(GL_SCISSOR_TEST);
    }
    EndGUIDraw();
}

CExoText CQVGuiDirector::GetTalkTableText(std::uint32_t stringRef) const
{
    return m_client ? m_client->GetTlkString(stringRef) : CExoText();
}

// Looks up the key bound to the action in the current input mode, then that key's name in the
// table. Any missing piece on the way, from the input system to the table cell, gives an empty
// text.
CExoText CQVGuiDirector::GetBoundKeyName(std::int32_t keyAction) const
{
    CExoInput* input = GetExoInput();
    if (input == nullptr || m_client == nullptr)
        return CExoText();
    const CExoInputEventDesc* key = input->GetBoundKey(keyAction, m_client->GetInputMode());
    if (key == nullptr)
        return CExoText();
    C2DA table(CResName(kBindableKeysTable), false);
    std::int32_t stringRef = 0;
    // The table's rows start at key code 6, so code 6 reads row 0 and code 30 reads row 24.
    if (!table.LoadTable() || !table.GetInt(key->control - kFirstBindableKeyCode, CExoText(kKeyNameColumn), stringRef))
        return CExoText();
    return GetTalkTableText(static_cast<std::uint32_t>(stringRef));
}

// Input

bool CQVGuiDirector::PassesDirectionGuard(std::int32_t keyAction)
{
    // With Up passed at 1000 ms, Right at 1100 is dropped and Right at 1150 passes. A dropped
    // press does not renew the time, whereas a repeated direction on the same axis does and so
    // keeps the other axis blocked.
    const std::uint32_t now = NowMilliseconds();
    const bool otherAxis = OnOtherAxis(keyAction, m_lastDirection);
    // The subtraction is unsigned, so the elapsed time stays right when the millisecond counter
    // wraps round.
    if (otherAxis && now - m_lastDirectionTime < kDirectionGuardMilliseconds)
        return false;
    // Only the axis matters to the guard, so Down after Up leaves the stored direction as it is.
    if (m_lastDirection == 0 || otherAxis)
        m_lastDirection = static_cast<std::uint8_t>(keyAction);
    m_lastDirectionTime = now;
    return true;
}

// A modal panel receives the event alone. Otherwise the event goes to the listed panels in turn,
// from a copy of the list, and each is looked up again before its call because an earlier handler
// may have removed or deleted it.
void CQVGuiDirector::DispatchEvent(std::int32_t event, bool pressed)
{
    if (CQVGuiPanel* top = GetTopModalPanel()) {
        top->HandleInputEvent(event, pressed);
        return;
    }
    const std::vector<CQVGuiPanel*> panels = m_panels;
    for (CQVGuiPanel* panel : panels) {
        if (panel != nullptr && HasPanel(panel))
            panel->HandleInputEvent(event, pressed);
    }
}

void CQVGuiDirector::HandleInputEvent(std::int32_t keyAction, std::int32_t state)
{
    // Recorded before the guard, so a dropped direction still counts as the last input.
    m_lastInputEvent = static_cast<std::uint32_t>(keyAction);
    const bool pressed = state != 0;
    // Releases are not guarded; dropping one would leave a panel believing that the key is still
    // held.
    if (pressed && IsDirectionKey(keyAction) && !PassesDirectionGuard(keyAction))
        return;
    DispatchEvent(MapKeyAction(keyAction, state), pressed);
    // Removal waits until dispatch is over, since a handler may have marked the very panel it runs
    // in.
    RemoveNullPanels();
    ProcessPendingRemovals(false);
    // A screen that left the main menu's or character generation's images
    // marked them while it handled the key; they go once it is done.
    ReleasePendingImageSources(GetExoResourceManager());
}

CQVGuiControl* CQVGuiDirector::HitTestPanels(CQVGuiPanel** hitPanel)
{
    if (hitPanel != nullptr)
        *hitPanel = nullptr;
    const auto test = [&](CQVGuiPanel* panel) -> CQVGuiControl* {
        CQVGuiControl* hit = panel ? panel->HitTest(m_pointerX, m_pointerY) : nullptr;
        if (hit != nullptr && hitPanel != nullptr)
            *hitPanel = panel;
        return hit;
    };
    // With a modal panel up nothing beneath it can be hit, even where the modal panel itself has
    // no control.
    if (!m_modalStack.empty())
        return test(m_modalStack.back());
    for (auto entry = m_panels.rbegin(); entry != m_panels.rend(); ++entry) {
        if (CQVGuiControl* hit = test(*entry))
            return hit;
    }
    return nullptr;
}

// Looks afresh at what lies under the pointer just before a press, because panels may have changed
// since the last move.
CQVGuiControl* CQVGuiDirector::HoverAtPointer()
{
    CQVGuiControl* hit = HitTestPanels();
    if (hit != m_hovered) {
        CQVGuiControl* previous = m_hovered;
        // The member changes before the old control is called, as a control may ask the director
        // what is hovered while it handles the call.
        m_hovered = hit;
        if (previous != nullptr)
            previous->OnHover(false);
    }
    // The double-press mark set by HandlePointerPress survives only if this press lands on the
    // same control as the one before.
    if (hit != m_lastPressed)
        ClearStateBits(kDoublePressBit);
    m_lastPressed = hit;
    return m_hovered;
}

void CQVGuiDirector::HandleMouseMove(std::int32_t x, std::int32_t y)
{
    m_pointerX = x;
    m_pointerY = y;
    PlaceCursorModel();
    // A captured control that consumes the drag, such as one following the pointer, keeps hover
    // and focus frozen until it lets go.
    if (m_captured != nullptr && m_captured->OnDrag(x, y) != 0)
        return;
    CQVGuiPanel* panel = nullptr;
    CQVGuiControl* hit = HitTestPanels(&panel);
    if (hit != m_hovered) {
        if ((m_stateBits & kTooltipShownBit) != 0)
            HideTooltip();
        // Tested before the press is cancelled below, so the move that ends a press does not start
        // the tooltip delay at this point.
        if (!IsPressInProgress() && TooltipsEnabled())
            m_hoverTimer = 0.0f;
        CancelPress();
    }
    if (hit == nullptr) {
        LeaveHover();
        return;
    }
    // For a list box m_pressed holds the row and not the list, so comparing it with the hit would
    // cancel valid presses; lists get their own test further down.
    if (IsPressInProgress() && hit->AsListBox() == nullptr && hit != m_pressed)
        CancelPress();
    CQVGuiControl* previous = m_hovered;
    // Set before the focus and hover calls so that controls asking for the hovered control during
    // them see the new one.
    m_hovered = hit;
    FollowFocus(hit, panel);
    if (hit != previous)
        UpdateHover(hit, previous);
    // Over a list the pointer moves from row to row within one control: a
    // press on one row ends on another, and each row has its own help.
    if (CQVGuiListBox* list = hit->AsListBox()) {
        if (IsPressInProgress() && list->ItemAtPointer() != m_pressed)
            CancelPress();
        list->UpdateHoverItem();
    }
}

// A focusable control keeps its highlight when the pointer moves onto empty space, because there
// the highlight marks the focus. Others lose it, together with the nearest ancestor that accepts
// input.
void CQVGuiDirector::LeaveHover()
{
    if (CQVGuiControl* previous = m_hovered) {
        CQVGuiControl* ancestor = previous->GetAcceptingAncestor();
        if (previous->IsHighlighted() && !previous->IsFocusable()) {
            previous->OnHover(false);
            if (ancestor != nullptr)
                ancestor->OnHover(false);
        } else if (ancestor != nullptr && ancestor->IsHighlighted() && !previous->IsFocusable()) {
            ancestor->OnHover(false);
        }
    }
    m_hovered = nullptr;
    if (!IsPressInProgress() && TooltipsEnabled())
        m_hoverTimer = 0.0f;
    CancelPress();
}

// Lets the focus follow the pointer, except for radio buttons and edit boxes, which do not take it
// from mere hovering.
void CQVGuiDirector::FollowFocus(CQVGuiControl* hit, CQVGuiPanel* panel)
{
    if (panel == nullptr || hit->AsRadioButton() != nullptr || hit->AsEditbox() != nullptr)
        return;
    CQVGuiControl* focused = panel->GetFocusedControl();
    if (hit == focused)
        return;
    // The old control gives up the focus before the new one takes it, so two controls do not hold
    // it at once.
    if (hit->AcceptsInput() && hit->IsFocusable() && hit->IsEnabled()) {
        if (focused != nullptr)
            focused->SetFocus(false);
        hit->SetFocus(true);
        return;
    }
    // The control hit cannot take the focus itself, as with a caption inside a larger control, so
    // its nearest accepting ancestor stands in. If that one is not focusable it is only told of
    // the hover.
    CQVGuiControl* ancestor = hit->GetAcceptingAncestor();
    if (ancestor == nullptr || ancestor->AsRadioButton() != nullptr || ancestor->AsEditbox() != nullptr)
        return;
    if (ancestor->IsFocusable()) {
        if (ancestor->IsEnabled() && ancestor != panel->GetFocusedControl())
            ancestor->SetFocus(true);
    } else if (ancestor->IsEnabled()) {
        ancestor->OnHover(true);
    }
}

// Turns on the hover for the hit control and its accepting ancestors, then decides what the
// previous control loses. The keep flag records that something focusable and enabled lies in the
// new chain.
void CQVGuiDirector::UpdateHover(CQVGuiControl* hit, CQVGuiControl* previous)
{
    bool keep = false;
    if (hit->AcceptsInput()) {
        hit->OnHover(true);
        keep = hit->IsFocusable() && hit->IsEnabled();
    }
    std::size_t steps = 0;
    // Bounded so that a parent chain that loops still ends. The previous control is skipped
    // because it already has the hover.
    for (CQVGuiControl* ancestor = hit->GetParent(); ancestor != nullptr && steps < kMaxHoverChain;
         ancestor = ancestor->GetParent(), ++steps) {
        if (ancestor == previous || !ancestor->AcceptsInput())
            continue;
        ancestor->OnHover(true);
        if (ancestor->IsFocusable() && ancestor->IsEnabled())
            keep = true;
    }
    if (previous == nullptr)
        return;
    CQVGuiControl* hitAncestor = hit->GetAcceptingAncestor();
    if (keep) {
        // A previous control without a parent loses its hover unless the pointer merely moved from
        // it onto one of its own children.
        if (previous->GetParent() == nullptr) {
            if (hit->GetParent() != previous)
                previous->OnHover(false);
        } else if (previous->GetAcceptingAncestor() != nullptr) {
            previous->OnHover(false);
        }
        return;
    }
    CQVGuiControl* ancestor = previous->GetAcceptingAncestor();
    // Moving between two children of the same accepting parent must not switch that parent off, so
    // a shared ancestor is spared below.
    const bool ancestorIsHit = ancestor == hit || ancestor == hitAncestor;
    if (previous->IsHighlighted() && !previous->IsFocusable()) {
        previous->OnHover(false);
        if (ancestor != nullptr && !ancestorIsHit)
            ancestor->OnHover(false);
    } else if (ancestor != nullptr && ancestor->IsHighlighted() && !ancestor->IsFocusable() && !ancestorIsHit) {
        ancestor->OnHover(false);
    }
}

// Answers 1 when a control received the press. A press on empty space still stops the tooltip
// timer and counts as a press, only with no control recorded.
std::int32_t CQVGuiDirector::BeginPress(bool alternate)
{
    CQVGuiControl* const hit = HoverAtPointer();
    m_hoverTimer = -1.0f;
    m_pressState = 1;
    if (hit == nullptr) {
        m_pressed = nullptr;
        return 0;
    }
    // On a list the press is of the row (or the scroll bar) under the
    // pointer.
    CQVGuiListBox* const list = hit->AsListBox();
    m_pressed = list != nullptr ? list->ItemAtPointer() : hit;
    // The call goes to the list box itself, even though m_pressed names the row inside it.
    if (alternate)
        m_hovered->OnAltPress();
    else
        m_hovered->OnPress();
    return 1;
}

std::int32_t CQVGuiDirector::HandlePointerPress(bool doublePress)
{
    if (doublePress)
        m_stateBits |= kDoublePressBit;
    else
        ClearStateBits(kDoublePressBit);
    if ((m_stateBits & kTooltipShownBit) != 0)
        HideTooltip();
    // While a primary press holds the capture a second one is refused, so the capturing control
    // sees one press per release.
    if (m_captured != nullptr && m_captureCode == kCapturePrimary)
        return 0;
    if (m_client != nullptr && m_client->GetInputMode() == kConversationInputMode) {
        // In this mode all listed panels hear of the press, modal or not, topmost first. They are
        // rechecked against the live list because a handler may remove others.
        const std::vector<CQVGuiPanel*> panels = m_panels;
        for (auto entry = panels.rbegin(); entry != panels.rend(); ++entry) {
            if (*entry != nullptr && HasPanel(*entry))
                (*entry)->HandleInputEvent(GuiEvent::kDoublePress, true);
        }
    }
    return BeginPress(false);
}

std::int32_t CQVGuiDirector::HandlePointerRelease()
{
    std::int32_t result = 0;
    // The release goes to the capturing control wherever the pointer is now; that control decides
    // whether it counts.
    if (m_captured != nullptr && m_captureCode == kCapturePrimary) {
        m_captured->OnRelease();
        result = 1;
    }
    // Cleared after OnRelease so that the control can still tell a double press while handling the
    // release.
    ClearStateBits(kDoublePressBit);
    return result;
}

std::int32_t CQVGuiDirector::HandleAltPress()
{
    if ((m_stateBits & kTooltipShownBit) != 0)
        HideTooltip();
    // Stricter than the primary press: any capture, primary or alternate, blocks an alternate one.
    if (m_captured != nullptr)
        return 0;
    return BeginPress(true);
}

std::int32_t CQVGuiDirector::HandleAltRelease()
{
    if (m_captured == nullptr || m_captureCode != kCaptureAlternate)
        return 0;
    m_captured->OnAltRelease();
    return 1;
}

std::int32_t CQVGuiDirector::HandleWheel(std::int32_t delta)
{
    if ((m_stateBits & kTooltipShownBit) != 0)
        HideTooltip();
    CQVGuiControl* hit = HitTestPanels();
    m_hovered = hit;
    if (hit == nullptr)
        return 0;
    if (hit->AsListBox() != nullptr) {
        // Widened to 64 bits first, because the absolute value of the lowest 32-bit number does
        // not fit in 32 bits.
        const std::int64_t units = std::abs(static_cast<std::int64_t>(delta));
        // Rounds up, so a small movement still scrolls: 30 and 120 give one step, 121 gives two,
        // and 0 gives none.
        const std::int64_t steps = std::min((units + kWheelStepUnits - 1) / kWheelStepUnits, kMaxWheelSteps);
        const std::int32_t event = delta > 0 ? GuiEvent::kWheelAway : GuiEvent::kWheelToward;
        for (std::int64_t step = 0; step < steps; ++step)
            hit->HandleInputEvent(event, true);
        // Scrolling puts another row under the pointer, so the press on the old row no longer
        // holds.
        if (delta != 0)
            CancelPress();
        return 1;
    }
    CQVGuiControl* target = hit->AcceptsInput() ? hit : hit->GetAcceptingAncestor();
    if (target == nullptr)
        return 1;
    // A button gets one event whatever the size of the delta, unlike a list box, which gets one
    // for each step.
    if (target->AsButton() != nullptr && delta != 0)
        target->HandleInputEvent(delta > 0 ? GuiEvent::kWheelAway : GuiEvent::kWheelToward, true);
    return 1;
}

// The new holder is stored before the old one is told, so OnCaptureEnd already sees the changed
// state. Capturing again with the same control only changes the code.
void CQVGuiDirector::SetCapture(CQVGuiControl* control, std::uint32_t code)
{
    CQVGuiControl* previous = m_captured;
    m_captured = control;
    m_captureCode = code;
    if (previous != nullptr && previous != control)
        previous->OnCaptureEnd();
}

void CQVGuiDirector::ReleaseCapture(CQVGuiControl* control)
{
    m_captureCode = kCaptureNone;
    if (control != nullptr && control == m_captured) {
        // Cleared before the callback, so a control that captures again from OnCaptureEnd is not
        // undone by this method.
        m_captured = nullptr;
        control->OnCaptureEnd();
    }
}

// Breaks off the capture without calling OnRelease or OnCaptureEnd. The control and its parent
// both lose highlight and focus, and the parent is returned; null stands for no capture or no
// parent.
CQVGuiControl* CQVGuiDirector::ReleaseCapture()
{
    CQVGuiControl* const control = m_captured;
    if (control == nullptr)
        return nullptr;
    CQVGuiControl* const parent = control->GetParent();
    control->SetHighlighted(false);
    control->SetFocus(false);
    if (parent != nullptr) {
        parent->SetHighlighted(false);
        parent->SetFocus(false);
    }
    m_captured = nullptr;
    m_captureCode = kCaptureNone;
    return parent;
}

void CQVGuiDirector::ReleaseHighlight()
{
    CQVGuiControl* const hovered = m_hovered;
    if (hovered == nullptr)
        return;
    if ((m_stateBits & kTooltipShownBit) != 0)
        HideTooltip();
    // Cleared first, so the calls below find no hovered control, and a later move over the same
    // control counts as entering it.
    m_hovered = nullptr;
    hovered->OnHover(false);
    hovered->SetHighlighted(false);
    if (CQVGuiControl* ancestor = hovered->GetAcceptingAncestor()) {
        ancestor->OnHover(false);
        ancestor->SetHighlighted(false);
    }
}

// Tooltips

void CQVGuiDirector::ShowTooltip(const CExoText& text)
{
    if (IsPressInProgress() || !TooltipsEnabled())
        return;
    // This bit makes Render draw the tooltip panel; HideTooltip clears it.
    m_stateBits |= kTooltipShownBit;
    if (m_tooltipPanel != nullptr) {
        m_tooltipPanel->SetText(text);
        m_tooltipPanel->PlaceAtPointer();
    }
}

// Restarts the delay as well, so a pointer that stays put gets the help again after another full
// wait.
void CQVGuiDirector::HideTooltip()
{
    ClearStateBits(kTooltipShownBit);
    RestartHoverTimer();
    if (m_tooltipControl != nullptr) {
        m_tooltipControl->SetTooltipShown(false);
        m_tooltipControl = nullptr;
    }
}

// Does nothing during a press, when a tooltip would be refused by ShowTooltip anyway.
void CQVGuiDirector::RestartHoverTimer()
{
    if (!IsPressInProgress() && TooltipsEnabled())
        m_hoverTimer = 0.0f;
}

void CQVGuiDirector::SetTooltipText(const CExoText& text)
{
    if (m_tooltipPanel != nullptr)
        m_tooltipPanel->SetText(text);
}

void CQVGuiDirector::RecreateTooltipPanel()
{
    m_tooltipPanel.reset();
    m_tooltipPanel = std::make_unique<CQVGuiToolTipPanel>(this);
}

std::int32_t CQVGuiDirector::HandleCharacter(std::int32_t character)
{
    if (m_activeEditbox == nullptr)
        return 0;
    if (!m_modalStack.empty()) {
        // A modal panel takes the typing only into its own focused box.
        CQVGuiPanel* top = m_modalStack.back();
        if (top != nullptr && top->GetFocusedControl() == m_activeEditbox)
            m_activeEditbox->HandleKey(character);
        // The answer is 0 whenever a modal panel is up, even if its box has just taken the key; 1
        // is returned only without one.
        return 0;
    }
    m_activeEditbox->HandleKey(character);
    return 1;
}

// Pointer position

void CQVGuiDirector::SavePointerPosition()
{
    m_savedPointerX = m_pointerX;
    m_savedPointerY = m_pointerY;
}

void CQVGuiDirector::MovePlatformPointer(std::int32_t x, std::int32_t y)
{
    // The platform counts y from the bottom: on a 768-high screen y 0 becomes 767.
    if (CExoInput* input = GetExoInput())
        input->SetCursorPosition(x, m_screenHeight - 1 - y);
}

// Works once per save. A negative saved x means that nothing is stored.
void CQVGuiDirector::RestorePointerPosition()
{
    if (m_savedPointerX < 0)
        return;
    const std::int32_t x = m_savedPointerX;
    const std::int32_t y = m_savedPointerY;
    m_pointerX = x;
    m_pointerY = y;
    MovePlatformPointer(x, y);
    if (m_client != nullptr)
        m_client->GetCore()->SetPointerRecord(x, y);
    // The saved place is used up before the move is replayed, so a restore triggered by that move
    // returns at once.
    m_savedPointerX = -1;
    m_savedPointerY = -1;
    HandleMouseMove(x, y);
}

// Replays the move itself, so hover and focus match the new place without waiting for the platform
// to report it.
void CQVGuiDirector::WarpPointer(std::int32_t x, std::int32_t y)
{
    m_pointerX = x;
    m_pointerY = y;
    MovePlatformPointer(x, y);
    HandleMouseMove(x, y);
}

// Made on first use and shared by the plain message, the quit question and the game-over notice,
// so each use must set its text, callback and cancel choice. The reference ends when
// RemakeMessageBox replaces the box.
CQVGuiMessageBox& CQVGuiDirector::GetMessageBox()
{
    if (m_messageBox == nullptr)
        m_messageBox = std::make_unique<CQVGuiMessageBox>(this);
    return *m_messageBox;
}

void CQVGuiDirector::RemakeMessageBox()
{
    // A box on screen is only centred again, because replacing it would delete a panel that is
    // still in use.
    if (m_messageBox != nullptr && HasPanel(m_messageBox.get()) != 0) {
        m_messageBox->CenterOnScreen();
        return;
    }
    m_messageBox = std::make_unique<CQVGuiMessageBox>(this);
}

CQVGuiControllerLossBox& CQVGuiDirector::GetControllerLossBox()
{
    if (m_controllerLossBox == nullptr)
        m_controllerLossBox = std::make_unique<CQVGuiControllerLossBox>(this);
    return *m_controllerLossBox;
}

CQVGuiInGameSoloModeQuery& CQVGuiDirector::GetSoloModeQuery()
{
    if (m_soloModeQuery == nullptr)
        m_soloModeQuery = std::make_unique<CQVGuiInGameSoloModeQuery>(this);
    return *m_soloModeQuery;
}

CQVGuiPanel& CQVGuiDirector::GetClosingPanel()
{
    if (m_closingPanel == nullptr)
        m_closingPanel = std::make_unique<CQVGuiPanel>(this);
    return *m_closingPanel;
}

// Like the other in-game calls here, this only forwards to the in-game director and answers 0 when
// there is none.
std::int32_t CQVGuiDirector::CloseInGameMenu(std::int32_t keepPauseOff)
{
    CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr ? inGame->CloseInGameMenu(keepPauseOff) : 0;
}

void CQVGuiDirector::ShowMessageBox(std::uint32_t stringRef)
{
    CQVGuiMessageBox& box = GetMessageBox();
    box.SetAllowCancel(false);
    // The box is shared, so the callback of an earlier question must be removed or it would run
    // when this message closes.
    box.SetCallback<CQVGuiMessageBox>(nullptr, nullptr, nullptr);
    box.SetMessageStrRef(stringRef);
    // If the box is already up, AddPanel leaves it in place and the new text simply takes over.
    AddPanel(&box, kAddModal, true);
}

void CQVGuiDirector::ShowQuitConfirmation(std::uint32_t stringRef)
{
    CQVGuiMessageBox& box = GetMessageBox();
    box.SetAllowCancel(true);
    // The same box now offers a choice; the callback passes the answer on to the client's core
    // when it closes.
    box.SetCallback(this, &CQVGuiDirector::OnQuitConfirmationClosed, nullptr);
    box.SetMessageStrRef(stringRef);
    AddPanel(&box, kAddModal, true);
}

void CQVGuiDirector::OnQuitConfirmationClosed(CQVGuiMessageBox& box, void*)
{
    if (m_client != nullptr)
        m_client->GetCore()->HandleQuitConfirmation(box.IsConfirmed());
}

bool CQVGuiDirector::IsMessageBoxShown() const
{
    const CQVGuiMessageBox* const box = m_messageBox.get();
    // A closed box stays listed until pending removals are processed, so the removal marks are
    // tested as well.
    return box != nullptr && HasPanel(box) != 0 && (box->GetFlags() & CQVGuiPanelFlags::kRemovalBits) == 0;
}

std::int32_t CQVGuiDirector::ShowInGameMenu(std::int32_t page)
{
    CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr ? inGame->ShowInGameMenu(page) : 0;
}

void CQVGuiDirector::ShowInGameMenuPage(std::int32_t page)
{
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->ShowInGameMenuPage(page);
}

void CQVGuiDirector::ShowContainer(ObjectId container, std::int32_t hasItems)
{
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->ShowContainer(container, hasItems);
}

void CQVGuiDirector::ShowSoloModeQuery(std::int32_t queryFlag)
{
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->ShowSoloModeQuery(queryFlag);
}

void CQVGuiDirector::QuickLoad()
{
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->QuickLoad();
}

void CQVGuiDirector::ShowClosingPanel()
{
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->ShowClosingPanel();
}

bool CQVGuiDirector::IsClosingPanelShown() const
{
    const CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr && inGame->IsClosingPanelShown();
}

void CQVGuiDirector::HideClosingPanel()
{
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->HideClosingPanel();
}

std::int32_t CQVGuiDirector::CreateInGamePanels()
{
    CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr;
    return inGame != nullptr ? inGame->CreateInGamePanels(this) : 0;
}

void CQVGuiDirector::CreateMessageBoxes()
{
    if (CQVGuiInGameDirector* const inGame = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        inGame->CreateMessageBoxes(this);
}

// The menu is neither listed nor remembered here, so the caller has to keep the pointer.
CQVGuiPanel* CQVGuiDirector::CreateMainMenu()
{
    return new CQVGuiMainMenu(this);
}

void CQVGuiDirector::ApplyMainMenuLayout(CQVGuiPanel* menu)
{
    // Null and panels of any other kind are ignored.
    if (auto* const mainMenu = dynamic_cast<CQVGuiMainMenu*>(menu))
        mainMenu->ApplyLayout();
}

// Immediate deletion destroys the panel before this returns, so a panel whose own handler is still
// running has to use the later form.
void CQVGuiDirector::DeletePanel(CQVGuiPanel* panel, bool later)
{
    if (panel == nullptr)
        return;
    if (later) {
        panel->DeleteLater();
        return;
    }
    // Removal comes first, while the panel is still alive to be deactivated. For an unlisted panel
    // it does nothing, and the deletion below still happens.
    RemovePanel(panel);
    delete panel;
}

void CQVGuiDirector::DeleteOwnedPanels()
{
    const auto owned = [](const CQVGuiPanel* panel) {
        return panel != nullptr &&
               (panel->GetFlags() & (CQVGuiPanelFlags::kOwnedByDirector | CQVGuiPanelFlags::kDeletePending)) != 0;
    };
    // A panel's deletion may delete others (a hub its steps): each step
    // looks at the lists afresh.
    for (;;) {
        // Picks one panel per round, modal ones first and topmost first, and deletes it before
        // searching again. The search ends when neither list holds a panel flagged as owned or
        // awaiting deletion.
        CQVGuiPanel* next = nullptr;
        for (auto entry = m_modalStack.rbegin(); next == nullptr && entry != m_modalStack.rend(); ++entry)
            next = owned(*entry) ? *entry : nullptr;
        for (auto entry = m_panels.rbegin(); next == nullptr && entry != m_panels.rend(); ++entry)
            next = owned(*entry) ? *entry : nullptr;
        if (next == nullptr)
            return;
        RemovePanel(next);
        delete next;
    }
}

void CQVGuiDirector::UpdatePanel(CQVGuiPanel* panel, float timeStep)
{
    if (panel != nullptr)
        panel->Update(timeStep);
}

void CQVGuiDirector::CheckControllerLoss()
{
    if (CQVGuiInGameDirector* const director = m_client != nullptr ? m_client->GetInGameGuiDirector() : nullptr)
        director->CheckControllerLoss();
}

namespace {

// Null when the client, its in-game director or the main interface is missing. The calls below
// then do nothing, or give a neutral answer such as false.
CQVGuiMainInterface* HeadsUpDisplayOf(const CClientExoApp* client)
{
    const CQVGuiInGameDirector* const director = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    return director != nullptr ? director->GetMainInterfacePanel() : nullptr;
}

CQVGuiInGameDirector* InGameDirectorOf(const CClientExoApp* client)
{
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

} // namespace

std::int32_t CQVGuiDirector::ClassifyCapturedControl() const
{
    const CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client);
    return hud != nullptr ? hud->ClassifyTargetControl(m_captured) : CQVGuiMainInterface::kNotTargetControl;
}

bool CQVGuiDirector::HasTargetColumnActions() const
{
    const CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client);
    // Only column 0 is looked at; actions in other columns do not change the answer.
    return hud != nullptr && !hud->GetTargetActions(0).empty();
}

bool CQVGuiDirector::IsHudPopupOpen() const
{
    const CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client);
    return hud != nullptr && hud->IsPopupOpen();
}

bool CQVGuiDirector::IsActionMenuOpen() const
{
    const CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client);
    return hud != nullptr && hud->IsActionMenuOpen();
}

void CQVGuiDirector::HandleHudInputEvent(std::int32_t event, std::int32_t value)
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client))
        hud->HandleInputEvent(event, value != 0);
}

void CQVGuiDirector::ExecuteTargetColumnAction(std::int32_t column)
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client))
        hud->ExecuteTargetColumnAction(column);
}

void CQVGuiDirector::CycleTargetColumnAction(std::int32_t column)
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client))
        hud->CycleTargetColumnAction(column);
}

void CQVGuiDirector::ExecuteColumnAction(std::int32_t column)
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client))
        hud->ExecuteColumnAction(column);
}

void CQVGuiDirector::CycleColumnAction(std::int32_t column)
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client))
        hud->CycleColumnAction(column);
}

void CQVGuiDirector::RemoveLastQueuedAction()
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client))
        hud->RemoveLastQueuedAction();
}

void CQVGuiDirector::SetHudTarget(std::uint32_t id)
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client))
        hud->SetTarget(id);
}

void CQVGuiDirector::UpdateStatusSummary()
{
    if (CQVGuiInGameDirector* const director = InGameDirectorOf(m_client))
        director->UpdateStatusSummary();
}

void CQVGuiDirector::UpdateAreaTransition()
{
    if (CQVGuiInGameDirector* const director = InGameDirectorOf(m_client))
        director->UpdateAreaTransition();
}

std::int32_t CQVGuiDirector::GetEquipmentPartySlot() const
{
    const CQVGuiInGameDirector* const director = InGameDirectorOf(m_client);
    // Without an in-game director the answer is -1, so callers must not use it as an index
    // unchecked.
    return director != nullptr ? director->GetEquipmentPartySlot() : -1;
}

void CQVGuiDirector::SetHudCombatMessageSuppressed(bool suppressed)
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client)) {
        if (suppressed)
            hud->SuppressCombatMessage();
        else
            hud->RestoreCombatMessage();
    }
}

void CQVGuiDirector::UpdateHudActionLists()
{
    if (CQVGuiMainInterface* const hud = HeadsUpDisplayOf(m_client))
        hud->UpdateActionLists();
}

void CQVGuiDirector::ShowGameOver()
{
    // The dead party asks every tick: the notice comes up when the shared
    // box is not up (or on its way out), and not again over itself.
    CQVGuiMessageBox& box = GetMessageBox();
    if (HasPanel(&box) && (box.GetFlags() & CQVGuiPanelFlags::kRemovalBits) == 0)
        return;
    box.ShowGameOver();
}
