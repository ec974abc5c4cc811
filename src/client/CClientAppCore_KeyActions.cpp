// Key actions: what an event outside the GUI keys does in the game.
#include <algorithm>
#include <cmath>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCModule.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"

namespace {

// Events of the pointer and the wheel.
constexpr std::int32_t kPointerX = 65;
constexpr std::int32_t kPointerY = 66;
constexpr std::int32_t kPrimaryButton = 67;
constexpr std::int32_t kSecondaryButton = 68;
constexpr std::int32_t kWheel = 70;
// A press that came from a touch reports -1.
constexpr std::int32_t kTouchPress = -1;

} // namespace

std::int32_t CClientAppCore::MapPointerX(std::int32_t value) const
{
    // The drawing area sits centred in the display.
    int drawingWidth = 0;
    int drawingHeight = 0;
    Zel::GetGameScreenSize(&drawingWidth, &drawingHeight);
    const auto displayWidth = static_cast<float>(Zel::GetEntryState().screenWidth);
    if (drawingWidth <= 0 || displayWidth <= 0.0f)
        return 0;
    const float offset = displayWidth - static_cast<float>(drawingWidth);
    const float half = std::trunc(offset * 0.5f);
    const float x = std::trunc((displayWidth - offset) * (static_cast<float>(value) / static_cast<float>(drawingWidth)) + half);
    return static_cast<std::int32_t>(std::clamp(x, 0.0f, displayWidth - 1.0f));
}

std::int32_t CClientAppCore::MapPointerY(std::int32_t value) const
{
    // The axis runs from the bottom up.
    int drawingWidth = 0;
    int drawingHeight = 0;
    Zel::GetGameScreenSize(&drawingWidth, &drawingHeight);
    const auto displayHeight = static_cast<float>(Zel::GetEntryState().screenHeight);
    if (drawingHeight <= 0 || displayHeight <= 0.0f)
        return 0;
    const float offset = displayHeight - static_cast<float>(drawingHeight);
    const float half = std::trunc(offset * 0.5f);
    const auto height = static_cast<float>(drawingHeight);
    const float y =
        std::trunc((displayHeight - offset) * (std::trunc(height - (static_cast<float>(value) - offset)) / height) + half);
    return static_cast<std::int32_t>(std::clamp(y, 0.0f, displayHeight - 1.0f));
}

std::int32_t CClientAppCore::HandleKeyAction(CClientExoApp& client, std::int32_t id, std::int32_t value)
{
    switch (id) {
    case kPointerX: {
        const std::int32_t x = MapPointerX(value);
        const bool moved = x != pointerX;
        pointerX = x;
        return moved ? 1 : 0;
    }
    case kPointerY: {
        const std::int32_t y = MapPointerY(value);
        const bool moved = y != pointerY;
        pointerY = y;
        return moved ? 1 : 0;
    }
    case kPrimaryButton:
        if (value != 0) {
            OnPointerPress(client, value == kTouchPress);
        } else {
            OnPointerRelease(client);
            if (guiDirector != nullptr)
                guiDirector->HandleMouseMove(0, 0);
            SetPointerRecord(-1, -1);
        }
        return 0;
    case kSecondaryButton:
        if (guiDirector == nullptr)
            return 0;
        if (value != 0)
            guiDirector->HandleAltPress();
        else
            guiDirector->HandleAltRelease();
        return 0;
    case kWheel:
        if (guiDirector != nullptr)
            guiDirector->HandleWheel(value);
        return 0;
    default:
        return 0;
    }
}

void CClientAppCore::LeaveFreeLook(CClientExoApp& client)
{
    hudVisible = 1;
    if (loadedModule != nullptr)
        loadedModule->RestoreSavedCamera();
    client.SetInputMode(kInputModeGame, 1);
}
