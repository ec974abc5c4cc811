// The GUI's one pulse: an alpha that runs between 1.0 and 0.4 and back every
// 1.5 seconds. Pulsing borders, texts and images draw with it; the
// director's update pass moves it on.
#pragma once

// Moves the pulse on by the time step in seconds.
void UpdateGuiPulse(float timeStep);
float GetGuiPulseAlpha();
// Back to its start: full alpha, falling.
void ResetGuiPulse();
