/*
 * Edits a set of pending option values that reach the client options only when the screen closes
 * without a cancel. Refresh loads the pending values, the arrow and switch handlers change them,
 * and Close either applies or drops them before it refreshes the owning screen. The three display
 * updates redraw a row and also set m_changed, the flag that makes Close ask for a new display.
 * Since Refresh runs those updates, the constructor clears the flag afterwards. The defaults are
 * the exception to the pending scheme: they are written to the options at once.
 */
#include "gui/frontend/CQVGuiOptionsGraphicsAdvanced.h"

#include <algorithm>
#include <initializer_list>

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSettingsFile.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiOptionsGraphics.h"
#include "gui/frontend/OptionPanel.h"
#include "platform/EntryState.h"
#include "render/CVorpen.h"
#include "render/device/GLRender.h"
#include "resources/C2DA.h"

namespace {

constexpr const char* kLayoutName = "optgraphicsadv";
constexpr const char* kTexturePacks = "texpacks";
constexpr const char* kGraphicsSection = "Graphics Options";
constexpr const char* kPackCaptionColumn = "StrrefName";
constexpr std::uint32_t kFrameBufferHelp = 47957;
constexpr std::uint32_t kSoftShadowsHelp = 47953;
constexpr std::uint32_t kVSyncHelp = 47969;
constexpr std::uint32_t kAnisotropyHelp = 47961;
constexpr std::uint32_t kAntiAliasHelp = 47971;
constexpr std::uint32_t kTextureHelp = 47965;
// The renderer's full-screen window mode; a display change request of 2
// keeps full screen, 1 a window.
constexpr std::int32_t kFullScreenWindowMode = 1;
constexpr std::int32_t kRequestFullScreen = 2;
constexpr std::int32_t kRequestWindow = 1;
// An anisotropy above this hides the right arrow whatever the device allows. In the caption table
// that is the last level, 16.
constexpr std::int32_t kMaxAnisotropyStep = 15;

const Vector kDisabledCaption{0.0f, 0.33f, 0.49f};

struct Caption {
    std::int32_t value;
    std::int32_t stringRef;
};
// These tables are also the sets of valid values: Refresh replaces a stored value that has no
// caption here. A new sample count must be added to the lists in the step handlers and in
// HighestSupportedAntiAliasing as well, and a higher top count changes kMaxAntiAliasing.
constexpr Caption kAntiAliasCaptions[] = {{0, 47996}, {2, 47997}, {4, 47999}, {6, 49124}, {8, 49125}};
constexpr Caption kAnisotropyCaptions[] = {{1, 49079}, {2, 49080}, {4, 49081}, {8, 49082}, {16, 49083}};

// The caption's reference of a value, or -1 for a value outside the set.
template <std::size_t N>
std::int32_t CaptionOf(const Caption (&captions)[N], std::int32_t value)
{
    for (const Caption& caption : captions) {
        if (caption.value == value)
            return caption.stringRef;
    }
    // A negative result marks a miss for both uses: Refresh falls back to a default, and
    // SetCaption leaves the button's text alone.
    return -1;
}

bool IsAntiAliasingSupported(std::int32_t samples)
{
    return GLRender::IsAntialiasSampleCountValid(samples);
}

// The first count of the list the device supports, or none.
bool FirstSupported(std::initializer_list<std::int32_t> counts, std::int32_t& found)
{
    // The order of the list is the order of preference, so callers list counts downwards to step
    // down and upwards to step up. When none is supported, found is not written, and callers set
    // it to 0 beforehand.
    for (const std::int32_t count : counts) {
        if (IsAntiAliasingSupported(count)) {
            found = count;
            return true;
        }
    }
    return false;
}

// The largest sample count the device supports, 0 when none.
std::int32_t HighestSupportedAntiAliasing()
{
    std::int32_t found = 0;
    // The list runs from the top, so the first hit is the largest. A device with 2 and 4 samples
    // fails at 8 and 6 and gives 4.
    FirstSupported({8, 6, 4, 2}, found);
    return found;
}

void SetCaption(CQVGuiButton& button, std::int32_t stringRef)
{
    if (stringRef >= 0)
        button.GetCaption().GetStyle().SetStrRef(stringRef);
}

} // namespace

CQVGuiOptionsGraphicsAdvanced::CQVGuiOptionsGraphicsAdvanced(CQVGuiDirector* director, CQVGuiOptionsGraphics* owner)
    : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_title, CExoText("LBL_TITLE"), true);
    BindControl(&m_descriptionList, CExoText("LB_DESC"), true);
    BindControl(&m_frameBufferBox, CExoText("CB_FRAMEBUFF"), true);
    BindControl(&m_softShadowsBox, CExoText("CB_SOFTSHADOWS"), true);
    BindControl(&m_vSyncBox, CExoText("CB_VSYNC"), true);
    // Each row binds three buttons from one tag, so the layout must hold the tag itself and the
    // same tag ending in LEFT and RIGHT.
    BindRow(m_anisotropyRow, "BTN_ANISOTROPY", kAnisotropyHelp);
    BindRow(m_antiAliasRow, "BTN_ANTIALIAS", kAntiAliasHelp);
    BindRow(m_textureRow, "BTN_TEXQUAL", kTextureHelp);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_defaultButton, CExoText("BTN_DEFAULT"), true);
    BindControl(&m_cancelButton, CExoText("BTN_CANCEL"), true);
    ReleaseLayout();

    // 1.-2. The description area and the help of every value control.
    OptionPanel::StyleDescription(m_descriptionList, m_description);
    m_frameBufferBox.SetHelpStrRef(kFrameBufferHelp);
    m_softShadowsBox.SetHelpStrRef(kSoftShadowsHelp);
    m_vSyncBox.SetHelpStrRef(kVSyncHelp);
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{
             &m_frameBufferBox, &m_softShadowsBox, &m_vSyncBox, &m_anisotropyRow.value, &m_anisotropyRow.left,
             &m_anisotropyRow.right, &m_antiAliasRow.value, &m_antiAliasRow.left, &m_antiAliasRow.right,
             &m_textureRow.value, &m_textureRow.left, &m_textureRow.right})
        control->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiOptionsGraphicsAdvanced::OnHelp);
    // 3. The steps and switches.
    m_antiAliasRow.left.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnAntiAliasLeft);
    m_antiAliasRow.right.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnAntiAliasRight);
    m_textureRow.left.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnTextureLeft);
    m_textureRow.right.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnTextureRight);
    m_anisotropyRow.left.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnAnisotropyLeft);
    m_anisotropyRow.right.SetEventHandler(GuiEvent::kAccept, this,
                                          &CQVGuiOptionsGraphicsAdvanced::OnAnisotropyRight);
    m_frameBufferBox.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnFrameBuffer);
    m_softShadowsBox.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnSoftShadows);
    m_vSyncBox.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnVSync);
    // 4.
    Refresh();
    // 5. Back applies, the defaults go to the options at once, Cancel drops
    // the pending values.
    OptionPanel::BindBack(*this, m_backButton);
    // The defaults and cancel buttons are kept out of the focus, while their accept handlers stay
    // bound.
    m_defaultButton.SetFocusable(false);
    m_defaultButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnDefaults);
    m_cancelButton.SetFocusable(false);
    m_cancelButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphicsAdvanced::OnCancel);
    // 6.
    SetFocusedControl(&m_antiAliasRow.value, false);
    // 7. A device without multisampling offers no anti-aliasing.
    if (!IsAntiAliasingSupported(2) && !IsAntiAliasingSupported(4) && !IsAntiAliasingSupported(6) &&
        !IsAntiAliasingSupported(kMaxAntiAliasing)) {
        // Only the row's buttons are switched off. The pending sample count that Refresh loaded is
        // left as it is.
        for (CQVGuiButton* button : {&m_antiAliasRow.value, &m_antiAliasRow.left, &m_antiAliasRow.right})
            button->SetEnabled(false);
        m_antiAliasRow.value.GetCaption().GetStyle().SetColor(kDisabledCaption);
    }
    // 8.
    m_cancelled = false;
    // Refresh has set this flag through the display updates although the player changed nothing.
    // Clearing it any earlier would make closing an untouched screen ask for a new display.
    m_changed = false;
    // The owner may be null, which Close checks before refreshing it.
    m_owner = owner;
}

CQVGuiOptionsGraphicsAdvanced::~CQVGuiOptionsGraphicsAdvanced() = default;

void CQVGuiOptionsGraphicsAdvanced::BindRow(ValueRow& row, const char* tag, std::uint32_t help)
{
    // For BTN_ANTIALIAS this binds BTN_ANTIALIAS, BTN_ANTIALIASLEFT and BTN_ANTIALIASRIGHT. All
    // three share one help text, so the description is the same wherever the highlight lies in the
    // row.
    const CExoText name(tag);
    BindControl(&row.value, name, true);
    BindControl(&row.left, name + CExoText("LEFT"), true);
    BindControl(&row.right, name + CExoText("RIGHT"), true);
    for (CQVGuiButton* button : {&row.value, &row.left, &row.right})
        button->SetHelpStrRef(help);
}

CQVClientOptions* CQVGuiOptionsGraphicsAdvanced::GetOptions() const
{
    // The result is null without a director or a client, and callers test it. Refresh then keeps
    // the pending values it already has.
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    return client != nullptr ? client->GetOptions() : nullptr;
}

void CQVGuiOptionsGraphicsAdvanced::Refresh()
{
    // 1. The pending values; a stored value outside its set gives way to
    // the default, so that every step starts from a value of the set (an
    // anisotropy of 0 would never double).
    if (const CQVClientOptions* const options = GetOptions()) {
        // On a device without these effects the box is cleared and disabled and the pending value
        // becomes 0, so a later Apply stores 0 even if the option was on. Soft shadows below
        // follow the same rule.
        const bool frameBufferSupported = GLRender::IsFrameBufferEffectsSupported();
        m_frameBufferBox.SetSelected(frameBufferSupported && (options->frameBuffer & 1) != 0);
        m_frameBufferBox.SetEnabled(frameBufferSupported);
        m_frameBuffer = frameBufferSupported ? options->frameBuffer : 0;
        // A stored 3 has no caption and becomes 2, while a stored 8 is kept. This holds the value
        // to powers of two, which the halving and doubling steps depend on.
        m_anisotropy = CaptionOf(kAnisotropyCaptions, options->anisotropy) >= 0 ? options->anisotropy
                                                                                  : kDefaultAnisotropy;
        const bool softShadowsSupported = GLRender::AreSoftShadowsSupported();
        m_softShadowsBox.SetSelected(softShadowsSupported && (options->softShadows & 1) != 0);
        m_softShadowsBox.SetEnabled(softShadowsSupported);
        m_softShadows = softShadowsSupported ? options->softShadows : 0;
        m_vSync = options->vSync;
        m_vSyncBox.SetSelected((options->vSync & 1) != 0);
        // The same test for the samples: a stored 5 becomes 2, while 0 is in the set and stays,
        // meaning no anti-aliasing.
        m_antiAliasing = CaptionOf(kAntiAliasCaptions, options->antiAliasing) >= 0 ? options->antiAliasing
                                                                                    : kDefaultAntiAliasing;
        // Taken unchecked here, because its range is known only once the table of packs has been
        // read below.
        m_textureQuality = options->textureQuality;
    }
    // 2.
    UpdateAntiAliasingDisplay();
    UpdateAnisotropyDisplay();
    // 3. The packs' rows bound the texture quality.
    C2DA packs{CResName(kTexturePacks), false};
    // If the table does not load, the texture row keeps its caption and arrows, and the last row
    // keeps its earlier value.
    if (packs.LoadTable()) {
        // Rows count from 0, so three packs give a last row of 2. An empty table gives -1, and the
        // limit below is then skipped.
        m_lastTextureRow = packs.GetRowCount() - 1;
        // The table is released before the display update, which loads it again for itself.
        packs.UnloadTable();
        // Values off either end go to the last row. With a last row of 2, both a stored 5 and a
        // stored -1 become 2.
        if (m_lastTextureRow >= 0 && (m_textureQuality < 0 || m_textureQuality > m_lastTextureRow))
            m_textureQuality = m_lastTextureRow;
        UpdateTextureQualityDisplay();
    }
}

void CQVGuiOptionsGraphicsAdvanced::Apply()
{
    CQVClientOptions* const options = GetOptions();
    if (options == nullptr)
        return;
    // The cast to a byte loses nothing, as the pending count comes from the caption set, whose
    // largest value is 8.
    options->SetAntiAliasing(static_cast<std::uint8_t>(m_antiAliasing));
    options->SetTextureQuality(m_textureQuality);
    options->SetFrameBuffer(m_frameBuffer);
    options->SetAnisotropy(m_anisotropy);
    options->SetVSync(m_vSync);
    options->SetSoftShadows(m_softShadows);
    // Soft shadows need shadows, so switching them on here also switches on the option shown on
    // the owning screen. Switching them off leaves shadows alone.
    if (m_softShadows != 0)
        options->SetShadows(1);
}

void CQVGuiOptionsGraphicsAdvanced::ShowArrows(ValueRow& row, bool hideLeft, bool hideRight)
{
    row.left.SetVisible(!hideLeft);
    row.right.SetVisible(!hideRight);
}

void CQVGuiOptionsGraphicsAdvanced::UpdateAntiAliasingDisplay()
{
    SetCaption(m_antiAliasRow.value, CaptionOf(kAntiAliasCaptions, m_antiAliasing));
    // The right arrow goes at the highest count the device supports, not just at 8. With a top of
    // 4 it is hidden at 4. With no support at all the top is 0 and it is hidden at every count.
    ShowArrows(m_antiAliasRow, m_antiAliasing == 0,
               m_antiAliasing == kMaxAntiAliasing || m_antiAliasing >= HighestSupportedAntiAliasing());
    // Redrawing is what marks a change, so a step handler needs no line of its own for it. The
    // flag does not compare values: a step up and back down still counts as a change.
    m_changed = true;
}

void CQVGuiOptionsGraphicsAdvanced::UpdateTextureQualityDisplay()
{
    C2DA packs{CResName(kTexturePacks), false};
    // Without the table there is no caption to show and no row count to compare with, so the row
    // and the change flag stay as they are.
    if (!packs.LoadTable())
        return;
    std::int32_t stringRef = 0;
    // A row without a readable caption keeps the previous text, while the arrows are still
    // updated.
    if (packs.GetRowCount() > 0 && packs.GetInt(m_textureQuality, CExoText(kPackCaptionColumn), stringRef))
        SetCaption(m_textureRow.value, stringRef);
    // The right arrow goes at the table's last row, whatever its size.
    const bool hideLeft = m_textureQuality == 0;
    ShowArrows(m_textureRow, hideLeft, !hideLeft && m_textureQuality >= packs.GetRowCount() - 1);
    m_changed = true;
    packs.UnloadTable();
}

void CQVGuiOptionsGraphicsAdvanced::UpdateAnisotropyDisplay()
{
    SetCaption(m_anisotropyRow.value, CaptionOf(kAnisotropyCaptions, m_anisotropy));
    // An anisotropy of 1 is the bottom of the row, so the left arrow is hidden there.
    const bool hideLeft = m_anisotropy < 2;
    ShowArrows(m_anisotropyRow, hideLeft,
               !hideLeft && (m_anisotropy >= GLRender::GetMaxAnisotropy() || m_anisotropy > kMaxAnisotropyStep));
    m_changed = true;
}

void CQVGuiOptionsGraphicsAdvanced::PlayStepSound()
{
    if (m_director != nullptr)
        m_director->PlayGuiSound(OptionPanel::kStepSound);
}

void CQVGuiOptionsGraphicsAdvanced::OnHelp(CQVGuiControl* control)
{
    OptionPanel::ShowDescription(m_descriptionList, m_description, control->GetHelpStrRef());
}

void CQVGuiOptionsGraphicsAdvanced::OnAntiAliasLeft(CQVGuiControl* control)
{
    // A count of 0 has nothing below it, so the handler returns without a redraw or a sound.
    if (!control->GetLastPressed() || m_antiAliasing < 1)
        return;
    std::int32_t found = 0;
    bool supported = false;
    // Each branch lists the counts below the present one, largest first, so a step skips counts
    // the device lacks. From 8 on a device with 2 and 4 samples, 6 is passed over and the result
    // is 4.
    if (m_antiAliasing >= kMaxAntiAliasing)
        supported = FirstSupported({6, 4, 2}, found);
    else if (m_antiAliasing >= 6)
        supported = FirstSupported({4, 2}, found);
    else if (m_antiAliasing >= 4)
        supported = FirstSupported({2}, found);
    // When nothing lower is supported the step ends at 0, which needs no support. This is also the
    // way from 2 down to 0, since no branch handles 2.
    m_antiAliasing = supported ? found : 0;
    UpdateAntiAliasingDisplay();
    PlayStepSound();
}

void CQVGuiOptionsGraphicsAdvanced::OnAntiAliasRight(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_antiAliasing == kMaxAntiAliasing)
        return;
    std::int32_t found = 0;
    bool supported = false;
    // The mirror of the step down: the counts above the present one, smallest first. From 2 on a
    // device with only 2 and 8 samples, the result is 8.
    if (m_antiAliasing <= 0)
        supported = FirstSupported({2, 4, 6, 8}, found);
    else if (m_antiAliasing <= 2)
        supported = FirstSupported({4, 6, 8}, found);
    else if (m_antiAliasing <= 4)
        supported = FirstSupported({6, 8}, found);
    else if (m_antiAliasing <= 7)
        supported = FirstSupported({8}, found);
    // Unlike the step down, a failed search keeps the present count, because falling back to 0
    // would turn a step up into switching off.
    if (supported)
        m_antiAliasing = found;
    UpdateAntiAliasingDisplay();
    PlayStepSound();
}

void CQVGuiOptionsGraphicsAdvanced::OnTextureLeft(CQVGuiControl* control)
{
    // Row 0 is the lowest texture pack, so the index never goes below it here.
    if (!control->GetLastPressed() || m_textureQuality <= 0)
        return;
    --m_textureQuality;
    UpdateTextureQualityDisplay();
    PlayStepSound();
}

void CQVGuiOptionsGraphicsAdvanced::OnTextureRight(CQVGuiControl* control)
{
    // The limit is the last row Refresh found. While that is still -1, any index from 0 up is
    // already past it and the step is refused.
    if (!control->GetLastPressed() || m_textureQuality >= m_lastTextureRow)
        return;
    ++m_textureQuality;
    UpdateTextureQualityDisplay();
    PlayStepSound();
}

void CQVGuiOptionsGraphicsAdvanced::OnAnisotropyLeft(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_anisotropy <= 0)
        return;
    // Halving goes 16, 8, 4, 2, 1. The value 1 is held because half of it is 0 in whole numbers,
    // which has no caption and could never be doubled up again.
    m_anisotropy = m_anisotropy == 1 ? 1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(m_anisotropy) / 2);
    UpdateAnisotropyDisplay();
    PlayStepSound();
}

void CQVGuiOptionsGraphicsAdvanced::OnAnisotropyRight(CQVGuiControl* control)
{
    // At or above the device's limit no further step is taken. With a limit of 8, the steps go 2,
    // 4, 8 and stop.
    if (!control->GetLastPressed() || m_anisotropy >= GLRender::GetMaxAnisotropy())
        return;
    m_anisotropy *= 2;
    UpdateAnisotropyDisplay();
    PlayStepSound();
}

void CQVGuiOptionsGraphicsAdvanced::OnFrameBuffer(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // Only the pending value switches. The flag is set by hand because no display update runs for
    // this box.
    m_frameBuffer = m_frameBuffer == 0 ? 1 : 0;
    m_changed = true;
}

void CQVGuiOptionsGraphicsAdvanced::OnSoftShadows(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // Shadows themselves are not touched yet. Apply switches them on if soft shadows are still on
    // when the screen closes, so a cancel leaves both options as they were.
    m_softShadows = m_softShadows == 0 ? 1 : 0;
    m_changed = true;
}

void CQVGuiOptionsGraphicsAdvanced::OnVSync(CQVGuiControl* control)
{
    // The change flag is left alone: V-sync reaches the options through Apply and does not by
    // itself ask for a new display.
    if (control->GetLastPressed())
        m_vSync = m_vSync == 0 ? 1 : 0;
}

void CQVGuiOptionsGraphicsAdvanced::OnDefaults(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // The reset goes straight to the options, so a later cancel does not bring the old values
    // back. Refresh then reloads the pending values, and its display updates set m_changed, so
    // leaving with Back asks for a new display.
    if (CQVClientOptions* const options = GetOptions())
        options->ResetAdvancedGraphicsOptions();
    Refresh();
}

void CQVGuiOptionsGraphicsAdvanced::OnCancel(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // The flag must be set before the close begins, since Close reads it to choose between
    // applying and dropping the pending values.
    m_cancelled = true;
    HandleControlCancel(control);
}

void CQVGuiOptionsGraphicsAdvanced::Close()
{
    // 1. Applied unless cancelled; a display-related change makes the
    // display again, with the write-only buffers as the settings say.
    if (m_cancelled) {
        // Used up by this close, so that it cannot carry over to a later one.
        m_cancelled = false;
    } else {
        // The options get their values first. The new display is requested after that, and
        // m_changed is cleared only once RecreateDisplayIfChanged has read it.
        Apply();
        RecreateDisplayIfChanged();
    }
    // 2.-3.
    m_changed = false;
    OptionPanel::Close(*this);
    // The owner is refreshed last so that it reads the applied options, for example shadows that
    // soft shadows have switched on. This reads a member after the panel was closed, so
    // OptionPanel::Close must not destroy the panel at once.
    if (m_owner != nullptr)
        m_owner->Refresh();
}

void CQVGuiOptionsGraphicsAdvanced::RecreateDisplayIfChanged()
{
    CQVClientOptions* const options = GetOptions();
    if (!m_changed || options == nullptr)
        return;
    // The samples once more: the new display is made with them.
    options->SetAntiAliasing(static_cast<std::uint8_t>(m_antiAliasing));
    // The frame loop makes the display again at the present size, depth and
    // window mode.
    CVorpen* const renderer = GetVorpen();
    // Without a renderer the mode counts as a window.
    const bool fullScreen = renderer != nullptr && renderer->GetWindowMode() == kFullScreenWindowMode;
    // This only leaves a request; nothing is rebuilt during this call.
    Zel::GetEntryState().displayChangeRequest = fullScreen ? kRequestFullScreen : kRequestWindow;
    CExoSettingsFile settings;
    CExoText value;
    // If the entry cannot be read, the buffer mode stays as it is. A value of 1 disables
    // write-only buffers, and any other value enables them.
    if (settings.ReadEntry(value, CExoText(kSettingsFileName), CExoText(kGraphicsSection),
                           CExoText("Disable Write-Only VBO")))
        value.ToInt() == 1 ? DisableWriteOnlyVBO() : EnableWriteOnlyVBO();
}

void CQVGuiOptionsGraphicsAdvanced::HandleInputEvent(std::int32_t event, bool pressed)
{
    // A panel already marked for removal ignores these events. Otherwise a second close event
    // would apply the values and refresh the owner again.
    if (pressed && (GetFlags() & CQVGuiPanelFlags::kRemovalBits) == 0) {
        if (OptionPanel::IsCloseEvent(event))
            Close();
        else if (event == GuiEvent::kSecondAccept && m_director != nullptr)
            m_director->PlayGuiSound(OptionPanel::kCloseSound);
    }
    // The base class gets the event even when the panel has just closed or is marked for removal.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
