// Translation of platform (SDL) events into window messages for the message
// queue: the first route of the platform event pump.
#pragma once

#include <SDL.h>

namespace Zel {

void TranslatePlatformEvent(const SDL_Event& event);

} // namespace Zel
