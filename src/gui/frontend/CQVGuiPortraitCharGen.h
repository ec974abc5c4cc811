// The character-generation step in which the player picks a face: the rows
// of "PORTRAITS" that match the character's sex and are offered to players,
// each with the head its class wears, shown as a portrait and a 3D head
// side by side. Browsing changes the character at once; accepting keeps the
// choice, backing out restores the face the panel opened with. The quick
// and the custom panels open it as their first step.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/CQVGui3DSceneView.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class CQVCCreature;

class CQVGuiPortraitCharGen : public CQVGuiPanel {
public:
    // Who opened the panel, and so whom it reports to.
    static constexpr std::uint8_t kModeQuick = 1;
    static constexpr std::uint8_t kModeCustom = 2;
    static constexpr float kHeadFieldOfView = 22.726f;

    CQVGuiPortraitCharGen(CQVGuiDirector* director, CQVCCreature* creature);
    ~CQVGuiPortraitCharGen() override;

    void Draw(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // Arms the first idle animation; the panel base's activation does not
    // run.
    void OnActivate() override;

    // The owner is the quick panel (mode 1) or the custom panel (mode 2).
    void SetOwner(CQVGuiPanel* owner, std::uint8_t mode);
    void BuildChoices(std::uint8_t gender);
    void ApplyCurrentChoice();
    void Accept();
    void Back();

    const std::vector<std::int32_t>& GetPortraitRows() const { return m_portraitRows; }
    const std::vector<std::int32_t>& GetAppearanceNumbers() const { return m_appearanceNumbers; }
    std::int32_t GetCurrentIndex() const { return m_currentIndex; }
    CQVGuiLabel& GetPortraitLabel() { return m_portrait; }
    CQVGui3DSceneView& GetHeadView() { return m_head; }
    CQVGuiButton& GetBackButton() { return m_back; }
    CQVGuiButton& GetAcceptButton() { return m_accept; }
    CQVGuiButton& GetPreviousButton() { return m_previous; }
    CQVGuiButton& GetNextButton() { return m_next; }
    float GetIdleTimer() const { return m_idleTimer; }

private:
    void OnPrevious(CQVGuiControl* control);
    void OnNext(CQVGuiControl* control);
    void Browse(std::int32_t step);
    void PlaceHead();
    // The face the panel opened with, when it is not among the choices.
    void RestoreOpeningFace();
    void Leave();
    void ArmIdleTimer();

    CQVCCreature* m_creature = nullptr;
    CQVGuiPanel* m_owner = nullptr;
    CQVGuiLabel m_title;
    CQVGuiLabel m_subtitle;
    CQVGuiLabel m_portrait;
    CQVGui3DSceneView m_head;
    CQVGuiLabel m_bevels[5];
    CQVGuiButton m_back;
    CQVGuiButton m_accept;
    CQVGuiButton m_previous;
    CQVGuiButton m_next;
    std::vector<std::int32_t> m_portraitRows;
    std::vector<std::int32_t> m_appearanceNumbers;
    float m_idleTimer = 0.0f;
    std::int32_t m_currentIndex = 0;
    std::int32_t m_openingPortraitId = 0;
    std::uint16_t m_openingAppearance = 0;
    std::uint8_t m_mode = 0;
};
