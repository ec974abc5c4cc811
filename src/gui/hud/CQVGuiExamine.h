// The examine box: an object's description on the confirmation box's
// layout, with one button (its caption "Back") and no Cancel; any accept or
// cancel closes it through the in-game director. The in-game director makes
// it with the in-game panels and owns it.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"
#include "gui/ingame/CQVGuiMessageBox.h"

class CQVGuiExamine : public CQVGuiMessageBox {
public:
    static constexpr std::uint32_t kBackStrRef = 1582;

    explicit CQVGuiExamine(CQVGuiDirector* director);

    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The object examined and the mode: 1 opened from another screen, whose
    // input the box's closing gives back, else 0.
    void SetExamined(ObjectId object, std::int32_t mode)
    {
        m_object = object;
        m_mode = mode;
    }
    ObjectId GetExamined() const { return m_object; }
    std::int32_t GetMode() const { return m_mode; }

private:
    ObjectId m_object = kInvalidObjectId;
    std::int32_t m_mode = 0;
};
