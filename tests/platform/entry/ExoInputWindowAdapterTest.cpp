// The render window reaches the program's input object through the adapter:
// registered exactly while an input object exists, and a mouse message
// through the window procedure arrives as the input object's events.
#include "platform/entry/ExoInputWindowAdapter.h"

#include <gtest/gtest.h>

#include <memory>

#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/InputControls.h"
#include "platform/EntryState.h"
#include "platform/win32/WindowMessageCodes.h"

namespace {

TEST(ExoInputWindowAdapterTest, TheWindowSeesTheInputObjectWhileOneExists)
{
    SetExoInput(nullptr);
    Zel::RegisterExoInputWithWindow();
    EXPECT_EQ(Zel::GetWindowInput(), nullptr);

    SetExoInput(std::make_unique<CExoInput>(nullptr, nullptr));
    Zel::RegisterExoInputWithWindow();
    Zel::WindowInput* window = Zel::GetWindowInput();
    ASSERT_NE(window, nullptr);
    CExoInput& input = *GetExoInput();
    ASSERT_EQ(input.AddEventDesc(1, kInputEventButton, kInputDeviceMouse, kMouseLeftButtonControl,
                                 kNoInputControl),
              1);
    ASSERT_EQ(input.AddEventDesc(2, kInputEventValue, kInputDeviceMouse, kMouseYControl,
                                 kNoInputControl),
              1);
    ASSERT_EQ(input.AddEventToClass(1, 0), 1);
    ASSERT_EQ(input.AddEventToClass(2, 0), 1);
    EXPECT_EQ(window->GetDeviceFlags(), 1u);

    // The window turns y to count from the bottom of the display.
    RenderWindowProc(nullptr, WM_LBUTTONDOWN, 0, (10 << 16) | 5);
    int count = 0;
    const CExoArray<CExoInputEventRecord> records = input.GetEvents(count, 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(records[0].descriptor->event, 2);
    EXPECT_EQ(records[0].value, Zel::GetEntryState().screenHeight - 1 - 10);
    EXPECT_EQ(records[1].descriptor->event, 1);
    EXPECT_EQ(records[1].value, 1);

    window->Acquire();
    EXPECT_TRUE(input.IsAcquired());
    window->Unacquire();
    EXPECT_FALSE(input.IsAcquired());
    window->ShowCursor(true);
    EXPECT_TRUE(input.IsCursorWanted());

    SetExoInput(nullptr);
    Zel::RegisterExoInputWithWindow();
    EXPECT_EQ(Zel::GetWindowInput(), nullptr);
}

} // namespace
