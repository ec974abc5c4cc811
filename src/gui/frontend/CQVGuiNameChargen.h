// The character-generation step in which the player types or generates the
// character's name. It opens with the name accepted before or, when there is
// none yet, with a generated one; accepting stores the name in the character
// and reports to the quick or custom panel that opened it. What is typed is
// kept as it is: no control characters, no token expansion.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiEditbox.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "resources/CQVNameGen.h"

class CQVCCreature;

class CQVGuiNameChargen : public CQVGuiPanel {
public:
    static constexpr std::uint8_t kModeQuick = 1;
    static constexpr std::uint8_t kModeCustom = 2;
    static constexpr std::int16_t kMaxNameLength = 18;
    static constexpr std::uint32_t kEmptyNameMessage = 42360;
    // Generated names are human ones of about this many letters.
    static constexpr std::uint16_t kNameRace = 6;
    static constexpr int kGeneratedLength = 15;

    CQVGuiNameChargen(CQVGuiDirector* director, CQVCCreature* creature);

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    void SetOwner(CQVGuiPanel* owner, std::uint8_t mode);
    void GenerateRandomName();
    void AcceptName();

    CQVGuiEditbox& GetEditBox() { return m_edit; }
    CQVGuiButton& GetAcceptButton() { return m_accept; }
    CQVGuiButton& GetRandomButton() { return m_random; }
    CQVGuiButton& GetBackButton() { return m_back; }

private:
    void OnAcceptControl(CQVGuiControl* control);
    CExoText OwnerName() const;
    void Leave();

    CQVCCreature* m_creature = nullptr;
    CQVGuiPanel* m_owner = nullptr;
    CQVGuiButton m_accept;
    CQVGuiEditbox m_edit;
    CQVGuiLabel m_title;
    CQVGuiLabel m_subtitle;
    CQVGuiButton m_random;
    CQVGuiButton m_back;
    CQVNameGen m_nameGen;
    std::uint8_t m_mode = 0;
};
