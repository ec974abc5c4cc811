#include "platform/dinput/DirectInput.h"

void FeedDirectInputEvent(const SDL_Event&)
{
    // No DirectInput device has been created by the engine's input object
    // yet; the devices register here when the input layer makes them.
}
