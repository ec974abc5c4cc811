// The sound options: four volume sliders (music, voice-over, sound effects,
// movies). The first three apply to the mixer at once; the movie volume is
// only kept for the movies to read. The defaults button puts all four back.
#pragma once

#include <array>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiSlider.h"

class CQVGuiOptionsSound : public CQVGuiPanel {
public:
    static constexpr std::uint32_t kMusicHelp = 42311;
    static constexpr std::uint32_t kVoiceOverHelp = 42312;
    static constexpr std::uint32_t kEffectsHelp = 42313;
    static constexpr std::uint32_t kMovieHelp = 47921;
    // Where every slider stands without the options.
    static constexpr std::int32_t kInitialValue = 50;

    explicit CQVGuiOptionsSound(CQVGuiDirector* director);
    ~CQVGuiOptionsSound() override;

    // 40 and 46 close the panel; 45 plays the closing sound; 57 and 58
    // scroll the description. Every event then reaches the focused control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The sliders from the stored volumes, held to their ranges; the
    // volumes applied and the four values stored back.
    void Refresh();
    void ShowDescription(std::uint32_t stringRef);

    CQVGuiSlider& GetMusicSlider() { return m_musicSlider; }
    CQVGuiSlider& GetVoiceOverSlider() { return m_voiceOverSlider; }
    CQVGuiSlider& GetEffectsSlider() { return m_effectsSlider; }
    CQVGuiSlider& GetMovieSlider() { return m_movieSlider; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiButton& GetDefaultButton() { return m_defaultButton; }

private:
    void OnSliderHighlight(CQVGuiControl* control);
    void OnSliderUnhighlight(CQVGuiControl* control);
    void OnSliderChanged(CQVGuiControl* control);
    void OnReset(CQVGuiControl* control);
    // The slider's value into its option and, but for the movies', to the
    // mixer.
    void Apply(CQVGuiSlider& slider);

    CQVGuiSlider m_musicSlider;
    CQVGuiSlider m_voiceOverSlider;
    CQVGuiSlider m_effectsSlider;
    CQVGuiSlider m_movieSlider;
    CQVGuiLabel m_musicLabel;
    CQVGuiLabel m_effectsLabel;
    CQVGuiLabel m_voiceOverLabel;
    CQVGuiLabel m_movieLabel;
    CQVGuiLabel m_descriptionLabel;
    CQVGuiLabel m_titleLabel;
    CQVGuiListBox m_descriptionList;
    CQVGuiButton m_backButton;
    CQVGuiButton m_defaultButton;
};
