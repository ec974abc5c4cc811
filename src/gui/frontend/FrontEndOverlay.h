// What the screens the main menu opens over itself share until their own
// layouts come: they cover the screen and go on cancel, popping the modal
// stack and playing the closing sound.
#pragma once

#include <cstdint>

class CQVGuiPanel;

namespace FrontEndOverlay {

// Covers the director's screen.
void Cover(CQVGuiPanel& panel);
// True when the event closed the panel.
bool CloseOnCancel(CQVGuiPanel& panel, std::int32_t event, bool pressed);

} // namespace FrontEndOverlay
