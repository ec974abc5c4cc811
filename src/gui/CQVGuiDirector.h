// The GUI director: owns the panels and draws them each frame.
#pragma once

class CQVGuiDirector {
public:
    // The per-frame draw pass.
    void Render(float timeStep);
    // Offers a character to the topmost panel; non-zero when it was taken.
    int HandleCharacter(int character);

    unsigned GetRenderCount() const { return m_renders; }

private:
    unsigned m_renders = 0;
};
