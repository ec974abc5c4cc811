/*
 * Builds the screen from its layout, shows the stored options in the controls and writes a change
 * back as the player makes it. Refresh carries values from the options to the controls, while the
 * handlers carry them the other way. Both directions meet in ApplyBrightness, which reads the
 * slider, so the slider must hold the new value before it is called. Refresh also disables what
 * the device lacks and ends by dropping the focus, which is why the constructor picks the focused
 * control after calling it. The handlers for accept test GetLastPressed first and do nothing when
 * it is false.
 */
#include "gui/frontend/CQVGuiOptionsGraphics.h"

#include <algorithm>
#include <initializer_list>

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiDirector.h"
#include "gui/frontend/CQVGuiOptionsGraphicsAdvanced.h"
#include "gui/frontend/CQVGuiOptionsResolution.h"
#include "gui/frontend/OptionPanel.h"
#include "render/CVorpen.h"
#include "render/device/GLRender.h"

namespace {

constexpr const char* kLayoutName = "optgraphics";
constexpr std::uint32_t kBrightnessHelp = 42310;
constexpr std::uint32_t kResolutionHelp = 47967;
constexpr std::uint32_t kShadowsHelp = 47951;
constexpr std::uint32_t kGrassHelp = 47955;
constexpr std::uint32_t kAdvancedHelp = 49070;
constexpr std::int32_t kSecondAcceptSound = 0;
constexpr std::int32_t kMaxStoredBrightness = 255;
// The slider applies its value after each of these: the steps of the arrow
// keys and the stick, and the press or drag (accept).
constexpr std::int32_t kGammaEvents[] = {GuiEvent::kLeft, GuiEvent::kRight, GuiEvent::kStickLeft,
                                         GuiEvent::kStickRight, GuiEvent::kAccept};

} // namespace

CQVGuiOptionsGraphics::CQVGuiOptionsGraphics(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    // Each member is tied to a layout control by its tag, so the binding stays between loading the
    // layout and releasing it. A tag changed here has to change in the layout too.
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_gammaSlider, CExoText("SLI_GAMMA"), true);
    BindControl(&m_title, CExoText("LBL_TITLE"), true);
    BindControl(&m_gammaLabel, CExoText("LBL_GAMMA"), true);
    BindControl(&m_descriptionList, CExoText("LB_DESC"), true);
    BindControl(&m_resolutionButton, CExoText("BTN_RESOLUTION"), true);
    BindControl(&m_resolutionLeft, CExoText("BTN_RESOLUTIONLEFT"), true);
    BindControl(&m_resolutionRight, CExoText("BTN_RESOLUTIONRIGHT"), true);
    BindControl(&m_shadowsBox, CExoText("CB_SHADOWS"), true);
    BindControl(&m_grassBox, CExoText("CB_GRASS"), true);
    BindControl(&m_advancedButton, CExoText("BTN_ADVANCED"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_defaultButton, CExoText("BTN_DEFAULT"), true);
    ReleaseLayout();

    // 1. Help texts and the description area.
    m_gammaSlider.SetHelpStrRef(kBrightnessHelp);
    m_gammaLabel.SetHelpStrRef(kBrightnessHelp);
    for (CQVGuiButton* button : {&m_resolutionButton, &m_resolutionLeft, &m_resolutionRight})
        button->SetHelpStrRef(kResolutionHelp);
    m_shadowsBox.SetHelpStrRef(kShadowsHelp);
    m_grassBox.SetHelpStrRef(kGrassHelp);
    m_advancedButton.SetHelpStrRef(kAdvancedHelp);
    OptionPanel::StyleDescription(m_descriptionList, m_description);
    // 2.-3. The slider: 57 until the options say otherwise.
    m_gammaSlider.SetValue(kDefaultBrightness);
    m_gammaSlider.SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiOptionsGraphics::OnGammaHighlight);
    m_gammaSlider.SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiOptionsGraphics::OnGammaUnhighlight);
    for (const std::int32_t event : kGammaEvents)
        m_gammaSlider.SetEventHandler(event, this, &CQVGuiOptionsGraphics::OnGammaChanged);
    // The defaults key (42) on any option control resets the panel.
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{&m_gammaSlider, &m_shadowsBox, &m_grassBox})
        control->SetEventHandler(GuiEvent::kEvent42, this, &CQVGuiOptionsGraphics::OnDefaults);
    // 4.-7. The help of the other option controls, and their actions.
    for (CQVGuiControl* control : std::initializer_list<CQVGuiControl*>{&m_resolutionButton, &m_shadowsBox, &m_grassBox})
        control->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiOptionsGraphics::OnHelp);
    m_resolutionButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphics::OnResolution);
    m_shadowsBox.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphics::OnShadows);
    m_grassBox.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphics::OnGrass);
    // 8.
    Refresh();
    // 9. Back, the defaults and the advanced screen.
    OptionPanel::BindBack(*this, m_backButton);
    // The button shares OnDefaults with the defaults key bound above, so both ways reset the same
    // options and redraw the screen.
    OptionPanel::PrepareDefaultButton(m_defaultButton);
    m_defaultButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphics::OnDefaults);
    m_advancedButton.SetFocusable(false);
    m_advancedButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsGraphics::OnAdvanced);
    // 10.-11. The focus starts on the slider; up and down go round the
    // slider and the two boxes.
    SetFocusedControl(&m_gammaSlider, false);
    // The links form a closed ring: slider, shadows, grass and back to the slider. A control added
    // to it needs both of its own links and a changed link in each neighbour, or up and down stop
    // mirroring each other.
    m_gammaSlider.SetNeighbor(CQVGuiNavigable::kDown, &m_shadowsBox);
    m_gammaSlider.SetNeighbor(CQVGuiNavigable::kUp, &m_grassBox);
    m_shadowsBox.SetNeighbor(CQVGuiNavigable::kDown, &m_grassBox);
    m_shadowsBox.SetNeighbor(CQVGuiNavigable::kUp, &m_gammaSlider);
    m_grassBox.SetNeighbor(CQVGuiNavigable::kDown, &m_gammaSlider);
    m_grassBox.SetNeighbor(CQVGuiNavigable::kUp, &m_shadowsBox);
}

CQVGuiOptionsGraphics::~CQVGuiOptionsGraphics() = default;

CQVClientOptions* CQVGuiOptionsGraphics::GetOptions() const
{
    // Either the director or its client may be absent, and both cases end in a null result.
    // Callers therefore test the pointer before they read or store an option.
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    return client != nullptr ? client->GetOptions() : nullptr;
}

bool CQVGuiOptionsGraphics::GammaFor(std::int32_t value, std::int32_t maximum, float& gamma)
{
    // A maximum of 0 would divide by zero. On false, gamma keeps the value the caller gave it.
    if (maximum <= 0)
        return false;
    // The casts keep the fraction, which an integer division would cut to 0 for every value below
    // the maximum. For example, 57 of 100 gives 2.0 - 1.77 * 0.57, about 0.99, and 100 of 100
    // gives 0.23. A higher brightness thus means a lower gamma.
    gamma = kGammaAtZero + kGammaSpan * (static_cast<float>(value) / static_cast<float>(maximum));
    return true;
}

void CQVGuiOptionsGraphics::ApplyBrightness()
{
    CQVClientOptions* const options = GetOptions();
    // Without options nothing is stored, and the renderer's gamma stays as it is too.
    if (options == nullptr)
        return;
    // A slider without a maximum (a layout without MAXVALUE) has no share of
    // it to turn into a gamma: the value is only stored.
    float gamma = 0.0f;
    // The renderer may be missing. The gamma is then skipped, but the brightness is still stored
    // below.
    CVorpen* const renderer = GetVorpen();
    if (GammaFor(m_gammaSlider.GetValue(), m_gammaSlider.GetMaxValue(), gamma) && renderer != nullptr)
        renderer->SetGamma(0, gamma);
    // The option is a byte: a slider running past 255 stores its top.
    options->brightness = static_cast<std::uint8_t>(std::min(m_gammaSlider.GetValue(), kMaxStoredBrightness));
}

void CQVGuiOptionsGraphics::Refresh()
{
    // 1. The stored values.
    if (CQVClientOptions* const options = GetOptions()) {
        // The slider takes the stored value first because ApplyBrightness reads the slider, not
        // the option. If the slider limits the value, the limited one is what gets stored.
        m_gammaSlider.SetValue(options->brightness);
        ApplyBrightness();
        // Soft shadows imply shadows, so a stored pair of soft shadows on and shadows off is put
        // right in the options. This comes before the box is set, which then shows the corrected
        // value.
        if (options->softShadows != 0)
            options->SetShadows(1);
        m_shadowsBox.SetSelected((options->shadows & 1) != 0);
        m_grassBox.SetSelected((options->grass & 1) != 0);
    }
    // 2.-3. What the device cannot do.
    const bool shadowsSupported = GLRender::AreShadowsSupported();
    const bool grassSupported = GLRender::IsGrassSupported();
    // These device checks follow the stored values so that an unsupported switch ends up cleared
    // even when its option is on. Only the box changes here; the option keeps its value.
    if (!shadowsSupported) {
        m_shadowsBox.SetEnabled(false);
        m_shadowsBox.SetSelected(false);
    }
    if (!grassSupported) {
        m_grassBox.SetEnabled(false);
        m_grassBox.SetSelected(false);
    }
    // Either condition alone is enough to keep the slider usable; it is disabled only when both
    // fail.
    if (!GLRender::IsGammaSupported() && !GLRender::IsRetinaTabletScreen()) {
        m_gammaSlider.SetEnabled(false);
        m_gammaLabel.SetEnabled(false);
        // With the slider and both boxes out of use, the description area is emptied as well.
        if (!shadowsSupported && !grassSupported)
            m_descriptionList.ClearItems();
    }
    // 4.
    SetFocusedControl(nullptr, false);
}

void CQVGuiOptionsGraphics::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed) {
        if (OptionPanel::IsCloseEvent(event))
            OptionPanel::Close(*this);
        else if (event == GuiEvent::kSecondAccept && m_director != nullptr)
            m_director->PlayGuiSound(kSecondAcceptSound);
    }
    // The base class gets the event in every case, also after a close or a sound, so the code
    // relies on the panel still existing when OptionPanel::Close returns.
    CQVGuiPanel::HandleInputEvent(event, pressed);
}

void CQVGuiOptionsGraphics::OnHelp(CQVGuiControl* control)
{
    OptionPanel::ShowDescription(m_descriptionList, m_description, control->GetHelpStrRef());
}

void CQVGuiOptionsGraphics::OnGammaHighlight(CQVGuiControl* control)
{
    // The slider has its own highlight handler because it needs the pulsing thumb on top of the
    // help text. OnGammaUnhighlight is the counterpart that stops the pulse.
    OnHelp(control);
    m_gammaSlider.GetThumb().GetStyle().SetPulsing(true);
}

void CQVGuiOptionsGraphics::OnGammaUnhighlight(CQVGuiControl*)
{
    m_gammaSlider.GetThumb().GetStyle().SetPulsing(false);
}

void CQVGuiOptionsGraphics::OnGammaChanged(CQVGuiControl*)
{
    ApplyBrightness();
}

void CQVGuiOptionsGraphics::OnResolution(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    // The new panel is handed to OptionPanel::Open and not kept or deleted here.
    auto* const panel = new CQVGuiOptionsResolution(m_director);
    panel->CenterOnScreen();
    OptionPanel::Open(m_director, panel, CQVGuiDirector::kAddModal);
}

void CQVGuiOptionsGraphics::OnShadows(CQVGuiControl* control)
{
    CQVClientOptions* const options = GetOptions();
    if (!control->GetLastPressed() || options == nullptr)
        return;
    // Any non-zero value counts as on and switches to 0, while 0 switches to 1.
    options->SetShadows(options->shadows == 0 ? 1 : 0);
    // Soft shadows must go off together with shadows. Otherwise the next Refresh would find them
    // on and switch shadows on again, undoing the player's choice.
    if (options->shadows == 0)
        options->SetSoftShadows(0);
}

void CQVGuiOptionsGraphics::OnGrass(CQVGuiControl* control)
{
    CQVClientOptions* const options = GetOptions();
    if (!control->GetLastPressed() || options == nullptr)
        return;
    options->SetGrass(options->grass == 0 ? 1 : 0);
}

void CQVGuiOptionsGraphics::OnAdvanced(CQVGuiControl* control)
{
    if (!control->GetLastPressed() || m_director == nullptr)
        return;
    // Passing this screen as the owner lets the advanced one refresh it on closing, so this screen
    // has to outlive it.
    OptionPanel::Open(m_director, new CQVGuiOptionsGraphicsAdvanced(m_director, this),
                      CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen);
}

void CQVGuiOptionsGraphics::OnDefaults(CQVGuiControl* control)
{
    if (!control->GetLastPressed())
        return;
    // The reset changes the options only. The Refresh after it brings the slider, the gamma and
    // the boxes into line, and it runs even when there are no options.
    if (CQVClientOptions* const options = GetOptions())
        options->ResetGraphicsOptions();
    Refresh();
}
