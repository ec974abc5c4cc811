/*
 * Edits four volumes and makes music, voice and effects audible while their sliders move. Apply is
 * the one place where a slider's value goes into the client options and on to the sound system.
 * User input reaches it through OnSliderChanged, while opening the panel and resetting reach it
 * through Refresh, which first loads the sliders from the options. The movie volume is only
 * stored.
 */
#include "gui/frontend/CQVGuiOptionsSound.h"

#include <algorithm>

#include "audio/CExoSoundSystem.h"
#include "client/CQVClientOptions.h"
#include "gui/frontend/OptionPanel.h"

namespace {

constexpr const char* kLayoutName = "optsound";

// An 8-bit option's value from a slider.
std::uint8_t StoredValue(const CQVGuiSlider& slider)
{
    // Clamping comes before the cast so that 300 becomes 255 and does not wrap to 44.
    return static_cast<std::uint8_t>(std::clamp(slider.GetValue(), 0, 255));
}

} // namespace

CQVGuiOptionsSound::CQVGuiOptionsSound(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_musicSlider, CExoText("SLI_MUSIC"), true);
    BindControl(&m_voiceOverSlider, CExoText("SLI_VO"), true);
    BindControl(&m_effectsSlider, CExoText("SLI_FX"), true);
    BindControl(&m_movieSlider, CExoText("SLI_MOVIE"), true);
    BindControl(&m_musicLabel, CExoText("LBL_MUSIC"), true);
    BindControl(&m_effectsLabel, CExoText("LBL_FX"), true);
    BindControl(&m_voiceOverLabel, CExoText("LBL_VO"), true);
    BindControl(&m_movieLabel, CExoText("LBL_MOVIE"), true);
    BindControl(&m_titleLabel, CExoText("LBL_TITLE"), true);
    BindControl(&m_descriptionList, CExoText("LB_DESC"), true);
    BindControl(&m_backButton, CExoText("BTN_BACK"), true);
    BindControl(&m_defaultButton, CExoText("BTN_DEFAULT"), true);
    ReleaseLayout();

    // Each slider with its help string; the loop below gives all four the same handlers, so a new
    // slider needs a row here as well as a branch in Apply.
    const std::pair<CQVGuiSlider*, std::uint32_t> sliders[] = {{&m_musicSlider, kMusicHelp},
                                                                {&m_voiceOverSlider, kVoiceOverHelp},
                                                                {&m_effectsSlider, kEffectsHelp},
                                                                {&m_movieSlider, kMovieHelp}};
    OptionPanel::StyleDescription(m_descriptionList, m_descriptionLabel);
    for (const auto& [slider, help] : sliders) {
        slider->SetHelpStrRef(help);
        // Remains visible only when there are no client options, because Refresh then returns
        // before replacing it.
        slider->SetValue(kInitialValue);
        slider->SetEventHandler(GuiEvent::kHighlight, this, &CQVGuiOptionsSound::OnSliderHighlight);
        slider->SetEventHandler(GuiEvent::kUnhighlight, this, &CQVGuiOptionsSound::OnSliderUnhighlight);
        for (const std::int32_t event :
             {GuiEvent::kLeft, GuiEvent::kRight, GuiEvent::kStickLeft, GuiEvent::kStickRight, GuiEvent::kAccept})
            slider->SetEventHandler(event, this, &CQVGuiOptionsSound::OnSliderChanged);
        // Lets this event reset the volumes from whichever slider receives it, with the same
        // handler as the default button.
        slider->SetEventHandler(GuiEvent::kEvent42, this, &CQVGuiOptionsSound::OnReset);
    }
    // Opening the panel also sends the stored volumes to the sound system, because Refresh calls
    // Apply.
    Refresh();
    OptionPanel::BindBack(*this, m_backButton);
    OptionPanel::PrepareDefaultButton(m_defaultButton);
    m_defaultButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiOptionsSound::OnReset);
    SetFocusedControl(&m_musicSlider, false);
    // These two links close the column into a ring: down from the last slider goes to the first,
    // and up from the first goes to the last.
    m_movieSlider.SetNeighbor(CQVGuiNavigable::kDown, &m_musicSlider);
    m_musicSlider.SetNeighbor(CQVGuiNavigable::kUp, &m_movieSlider);
}

CQVGuiOptionsSound::~CQVGuiOptionsSound()
{
    // Emptied here, while the panel's members still exist.
    m_descriptionList.ClearItems();
}

void CQVGuiOptionsSound::Apply(CQVGuiSlider& slider)
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (options == nullptr)
        return;
    // Two forms of one position: the options keep a whole number from 0 to 255, while the sound
    // system gets a share of the slider's maximum.
    const std::uint8_t value = StoredValue(slider);
    float share = 0.0f;
    // When no share can be worked out, the sound system is left alone but the option is still
    // stored below.
    const bool audible = OptionPanel::ShareOfMaximum(slider.GetValue(), slider.GetMaxValue(), share);
    CExoSoundSystem* const sound = audible ? GetSoundSystem() : nullptr;
    // The slider is recognised by its address, so it must be one of this panel's own members;
    // another slider would match no branch and change nothing.
    if (&slider == &m_musicSlider) {
        options->musicVolume = value;
        if (sound != nullptr)
            sound->SetMusicVolume(share, 0);
    } else if (&slider == &m_voiceOverSlider) {
        options->voiceoverVolume = value;
        if (sound != nullptr)
            sound->SetVoiceVolume(share);
    } else if (&slider == &m_effectsSlider) {
        options->soundEffectsVolume = value;
        if (sound != nullptr)
            sound->SetEffectsVolume(share);
    } else if (&slider == &m_movieSlider) {
        // No sound call here: a new movie volume changes nothing that is playing now.
        options->movieVolume = value;
    }
}

void CQVGuiOptionsSound::Refresh()
{
    const CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (options == nullptr)
        return;
    m_musicSlider.SetValue(options->musicVolume);
    m_voiceOverSlider.SetValue(options->voiceoverVolume);
    m_effectsSlider.SetValue(options->soundEffectsVolume);
    m_movieSlider.SetValue(options->movieVolume);
    // Applies each slider explicitly, so the sound system follows a reset as well as a user's
    // change. The options get back the values just loaded from them.
    for (CQVGuiSlider* const slider : {&m_musicSlider, &m_voiceOverSlider, &m_effectsSlider, &m_movieSlider})
        Apply(*slider);
}

void CQVGuiOptionsSound::ShowDescription(std::uint32_t stringRef)
{
    OptionPanel::ShowDescription(m_descriptionList, m_descriptionLabel, stringRef);
}

void CQVGuiOptionsSound::OnSliderHighlight(CQVGuiControl* control)
{
    if (control == nullptr || !control->GetLastPressed())
        return;
    ShowDescription(control->GetHelpStrRef());
    // The help is shown for any control, but only a slider has a thumb to pulse.
    if (CQVGuiSlider* const slider = control->AsSlider())
        slider->GetThumb().GetStyle().SetPulsing(true);
}

void CQVGuiOptionsSound::OnSliderUnhighlight(CQVGuiControl* control)
{
    // The pressed state is not checked, unlike in the highlight handler, so a release also ends
    // the pulsing.
    if (CQVGuiSlider* const slider = control != nullptr ? control->AsSlider() : nullptr)
        slider->GetThumb().GetStyle().SetPulsing(false);
}

void CQVGuiOptionsSound::OnSliderChanged(CQVGuiControl* control)
{
    // A null control, a missing last-pressed flag or a control that is no slider all end in a null
    // pointer here, and nothing is applied.
    if (CQVGuiSlider* const slider = control != nullptr && control->GetLastPressed() ? control->AsSlider() : nullptr)
        Apply(*slider);
}

void CQVGuiOptionsSound::OnReset(CQVGuiControl* control)
{
    CQVClientOptions* const options = OptionPanel::GetOptions(*this);
    if (control == nullptr || !control->GetLastPressed() || options == nullptr)
        return;
    // Changes the options only; Refresh then brings both the sliders and the audible volumes into
    // line with them.
    options->ResetSoundOptions();
    Refresh();
}

void CQVGuiOptionsSound::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The close attempt comes first, so this sound is played only for an event that did not close
    // the panel.
    if (!OptionPanel::CloseOnCancel(*this, event, pressed) && pressed && event == GuiEvent::kSecondAccept &&
        m_director != nullptr)
        m_director->PlayGuiSound(OptionPanel::kCloseSound);
    // Runs after a close too, so the panel must outlive the close call until this method returns.
    OptionPanel::ScrollDescription(m_descriptionList, event, pressed);
    CQVGuiPanel::HandleInputEvent(event, pressed);
}
