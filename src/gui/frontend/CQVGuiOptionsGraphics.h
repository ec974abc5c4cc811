// The graphics options screen: the brightness slider (the display's gamma),
// the shadows and grass switches, and the ways to the resolution list and
// the advanced graphics screen. The options hub and the in-game options
// page open it; every change goes to the client options and the renderer at
// once, and is written to the settings file when the options are saved.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiOptionsCheckbox.h"
#include "gui/CQVGuiPanel.h"
#include "gui/CQVGuiSlider.h"

class CQVClientOptions;

class CQVGuiOptionsGraphics : public CQVGuiPanel {
public:
    static constexpr std::uint8_t kDefaultBrightness = 57;
    // Gamma 2.0 at brightness 0 falls by 1.77 to 0.23 at the slider's end.
    static constexpr float kGammaAtZero = 2.0f;
    static constexpr float kGammaSpan = -1.77f;

    explicit CQVGuiOptionsGraphics(CQVGuiDirector* director);
    ~CQVGuiOptionsGraphics() override;

    // The slider from "Brightness" (clamped, the gamma applied and the value
    // stored back), the boxes from "Shadows" and "Grass", then what the
    // device cannot do disabled; the advanced screen calls it as it closes.
    void Refresh();
    // 40 and 46 close the screen, 45 plays its sound; then the focused
    // control has the event.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The gamma of brightness value of maximum; a maximum of 0 has none.
    static bool GammaFor(std::int32_t value, std::int32_t maximum, float& gamma);

    CQVGuiSlider& GetGammaSlider() { return m_gammaSlider; }
    CQVGuiLabel& GetGammaLabel() { return m_gammaLabel; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiLabel& GetDescriptionLabel() { return m_description; }
    CQVGuiButton& GetResolutionButton() { return m_resolutionButton; }
    CQVGuiOptionsCheckbox& GetShadowsBox() { return m_shadowsBox; }
    CQVGuiOptionsCheckbox& GetGrassBox() { return m_grassBox; }
    CQVGuiButton& GetAdvancedButton() { return m_advancedButton; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiButton& GetDefaultButton() { return m_defaultButton; }

private:
    CQVClientOptions* GetOptions() const;
    // The slider's value goes to the renderer as gamma and is stored as
    // "Brightness".
    void ApplyBrightness();
    void OnHelp(CQVGuiControl* control);
    void OnGammaHighlight(CQVGuiControl* control);
    void OnGammaUnhighlight(CQVGuiControl* control);
    void OnGammaChanged(CQVGuiControl* control);
    void OnResolution(CQVGuiControl* control);
    void OnShadows(CQVGuiControl* control);
    void OnGrass(CQVGuiControl* control);
    void OnAdvanced(CQVGuiControl* control);
    void OnDefaults(CQVGuiControl* control);

    CQVGuiSlider m_gammaSlider;
    CQVGuiLabel m_description;
    CQVGuiLabel m_title;
    CQVGuiLabel m_gammaLabel;
    CQVGuiListBox m_descriptionList;
    CQVGuiButton m_resolutionButton;
    CQVGuiButton m_resolutionLeft;
    CQVGuiButton m_resolutionRight;
    CQVGuiOptionsCheckbox m_shadowsBox;
    CQVGuiOptionsCheckbox m_grassBox;
    CQVGuiButton m_advancedButton;
    CQVGuiButton m_backButton;
    CQVGuiButton m_defaultButton;
};
