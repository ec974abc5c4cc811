#include "client/CClientAppCore.h"

#include <algorithm>
#include <cmath>

#include "client/CClientGuiLink.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "platform/DisplayMetrics.h"
#include "platform/EntryState.h"

namespace {

GuiDirectorMaker g_guiDirectorMaker = nullptr;

// Input modes (the classes whose events a frame reads).
constexpr int kModeGui = 2;
constexpr int kModeDialogue = 3;
constexpr int kModeFreeLook = 4;

// Events of the pointer and the wheel.
constexpr std::int32_t kPointerX = 65;
constexpr std::int32_t kPointerY = 66;
constexpr std::int32_t kPrimaryButton = 67;
constexpr std::int32_t kSecondaryButton = 68;
constexpr std::int32_t kWheel = 70;
// A press that came from a touch reports -1.
constexpr std::int32_t kTouchPress = -1;

// The GUI keys: always 39-64; the keymap's navigation actions unless the
// in-game interface is up.
bool IsGuiRange(std::int32_t id)
{
    if (id >= 39 && id <= 64)
        return true;
    return (id >= 180 && id <= 188) || id == 206 || id == 223 || id == 243 || id == 244 ||
           (id >= 254 && id <= 262);
}

} // namespace

void SetGuiDirectorMaker(GuiDirectorMaker maker)
{
    g_guiDirectorMaker = maker;
}

GuiDirectorMaker GetGuiDirectorMaker()
{
    return g_guiDirectorMaker;
}

void CClientAppCore::StartGuiDirector(CClientExoApp& client)
{
    if (g_guiDirectorMaker == nullptr || ownGuiDirector != nullptr)
        return;
    ownGuiDirector = g_guiDirectorMaker(client);
    guiDirector = ownGuiDirector.get();
    if (guiDirector == nullptr)
        return;
    int width = 0;
    int height = 0;
    Zel::GetGameScreenSize(&width, &height);
    guiDirector->SetScreenSize(width, height);
    guiDirector->WarpPointer(width / 2, height / 2);
    // The cursor's model is made with the display it is drawn on (the
    // display change makes it); here it gets its picture.
    guiDirector->SetCursor(guiDirector->GetCursorIndex(), false, false);
    guiDirector->LoadGuiSounds();
}

void CClientAppCore::DeleteGuiDirector()
{
    guiDirector = nullptr;
    ownGuiDirector.reset();
}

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

std::int32_t CClientAppCore::HandlePointerAction(std::int32_t id, std::int32_t value)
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
        if (guiDirector == nullptr)
            return 0;
        if (value != 0) {
            guiDirector->HandlePointerPress(value == kTouchPress);
        } else {
            guiDirector->HandlePointerRelease();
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

void CClientAppCore::DispatchInput()
{
    CExoInput* input = GetExoInput();
    if (input == nullptr || input->GetDeviceFlags() == 0)
        return;
    int count = 0;
    // A copy: the GUI's handlers may read the input object again.
    const CExoArray<CExoInputEventRecord> events = input->GetEvents(count, inputMode);
    const bool panelsTakeKeys = inputMode == kModeGui || inputMode == kModeDialogue;
    for (int index = 0; index < count && index < events.GetCount(); ++index) {
        const CExoInputEventRecord& record = events[index];
        if (record.descriptor == nullptr)
            continue;
        const std::int32_t id = record.descriptor->event;
        if (IsGuiRange(id)) {
            if (panelsTakeKeys && guiDirector != nullptr)
                guiDirector->HandleInputEvent(id, record.value);
        } else {
            HandlePointerAction(id, record.value);
        }
        if (inputMode != kModeFreeLook && guiDirector != nullptr && pointerX >= 0 && pointerY >= 0)
            guiDirector->HandleMouseMove(pointerX, pointerY);
    }
}
