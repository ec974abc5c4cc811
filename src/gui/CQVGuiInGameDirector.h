// The in-game GUI director: switches between the in-game interface and the
// in-game panels.
#pragma once

#include <cstdint>

class CQVGuiPanel;

class CQVGuiInGameDirector {
public:
    // 1 while the in-game interface is up.
    std::int32_t GetMode() const { return m_mode; }
    void SetMode(std::int32_t mode) { m_mode = mode; }
    // The main interface panel, null until it is made.
    CQVGuiPanel* GetMainInterfacePanel() const { return m_mainInterface; }
    void SetMainInterfacePanel(CQVGuiPanel* panel) { m_mainInterface = panel; }

private:
    std::int32_t m_mode = 0;
    CQVGuiPanel* m_mainInterface = nullptr;
};
