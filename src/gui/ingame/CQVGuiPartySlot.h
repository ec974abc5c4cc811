// The party's portraits on the heads-up display: each slot is a portrait
// with its back plate, vitality and Force bars, level-up and status marks,
// markers for the member's beneficial and harmful effects, and a
// transparent character button over it that takes the taps and shows the
// member's numbers as its tooltip. The display owns four slots (bound with
// the indices 1-4) and fills the first three from the party every drawn
// frame.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiProgressBar.h"

class CQVGuiMainInterface;
class CQVGuiPanel;
struct CQVGuiPartySlot;

class CQVGuiCharButton : public CQVGuiButton {
public:
    // The tooltip's numbers are rebuilt while it is up and they changed.
    void Draw(float timeStep) override;
    // While the button is visible: its numbers as the GUI director's
    // tooltip (the button's GetHelpText).
    std::int32_t ShowHelp() override;

    // The member's names and numbers: vitality, Force (only with Force
    // points), level and the experience still needed. Nothing without a
    // slot.
    void BuildTooltipText();
    // A tap on the leader's portrait opens the character sheet with a
    // level-up waiting, else the equipment page; one on another makes
    // its member the leader unless it is down. Acts on the press only.
    using CQVGuiButton::OnPress;
    void OnPress(CQVGuiControl* control);

    void SetSlot(CQVGuiPartySlot* slot) { m_slot = slot; }
    CQVGuiPartySlot* GetSlot() const { return m_slot; }
    const CExoText& GetTooltipText() const { return m_tooltipText; }

private:
    CQVGuiPartySlot* m_slot = nullptr;
    CExoText m_tooltipText;
};

struct CQVGuiPartySlot {
    // The vitality bar's fills, poisoned and not.
    static constexpr const char* kPoisonedFill = "greenfill";
    static constexpr const char* kVitalityFill = "redfill";
    // Markers drawn at most, for the leader and for the others.
    static constexpr std::int32_t kLeaderMarkers = 9;
    static constexpr std::int32_t kMemberMarkers = 5;

    // Binds the slot's controls of the index (1-4) on the panel, moved by
    // (dx, dy): portrait, bars, marks, back plate and button in the
    // panel's control array, the two markers outside it.
    void Bind(CQVGuiPanel& panel, std::int32_t index, std::int32_t dx, std::int32_t dy);
    // The controls whose tags the layout had.
    const std::vector<const CQVGuiControl*>& BoundControls() const { return boundControls; }
    bool IsBound(const CQVGuiControl& control) const;
    // Everything of the slot shown or hidden (the marks only hidden).
    void SetShown(bool shown);
    // The markers for the beneficial (increase) or harmful effects, inside
    // the portrait's clip.
    void DrawEffectMarkers(bool isLeader, bool increase);
    // The tops of the markers drawn, relative to the portrait, for a count
    // of effects: the leader's slot shows up to 9, the others up to 5.
    static std::vector<std::int32_t> MarkerTops(std::int32_t count, bool isLeader, bool increase,
                                                std::int32_t markerTop, std::int32_t portraitHeight);

    std::int32_t index = 0;
    std::int32_t CurrentHitPoints = 0;
    std::int32_t MaxHitPoints = 0;
    std::int32_t CurrentForce = 0;
    std::int32_t MaxForce = 0;
    std::int32_t Level = 0;
    std::int32_t ExperienceToLevel = 0;
    CExoText FirstName;
    CExoText LastName;
    CQVGuiLabel back;
    CQVGuiLabel debilitated;
    CQVGuiLabel disabled;
    CQVGuiLabel levelUp;
    CQVGuiLabel levelUpBackground;
    CQVGuiLabel portrait;
    CQVGuiProgressBar vitality;
    CQVGuiProgressBar force;
    CQVGuiLabel increaseMarker;
    CQVGuiLabel reductionMarker;
    CQVGuiCharButton button;
    std::uint8_t IncreaseCount = 0;
    std::uint8_t ReductionCount = 0;
    std::int32_t TooltipDirty = 0;
    std::int16_t homeX = 0;
    std::int16_t homeY = 0;
    std::vector<const CQVGuiControl*> boundControls;
};
