// The level-up panel the character sheet opens over itself: the steps of a
// level gained, for the player's creature, shown on the sheet's preview
// creature. It knows the sheet it was opened over and whether the sheet's
// own button opened it; cancelling it puts the sheet's model back. The sheet
// keeps it until it opens the next one.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"
#include "gui/frontend/CQVGuiLevelUpPanel.h"

class CQVCCreature;
class CQVGuiInGameCharacter;

class CQVGuiLevelUpCharGen : public CQVGuiLevelUpPanel {
public:
    static constexpr std::int32_t kOpenedFromSheet = 2;

    CQVGuiLevelUpCharGen(CQVGuiDirector* director, ObjectId player, CQVCCreature* preview);

    void HandleInputEvent(std::int32_t event, bool pressed) override;

    ObjectId GetPlayer() const { return m_player; }
    CQVCCreature* GetPreview() const { return m_preview; }
    CQVGuiInGameCharacter* GetOwner() const { return m_owner; }
    void SetOwner(CQVGuiInGameCharacter* owner) { m_owner = owner; }
    // 2 when the sheet's button opened the panel, 0 otherwise.
    std::int32_t GetOpenedFromSheet() const { return m_openedFromSheet; }
    void SetOpenedFromSheet(std::int32_t value) { m_openedFromSheet = value; }

private:
    ObjectId m_player;
    CQVCCreature* m_preview;
    CQVGuiInGameCharacter* m_owner = nullptr;
    std::int32_t m_openedFromSheet = 0;
};
