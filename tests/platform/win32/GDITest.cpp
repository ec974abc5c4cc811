// Device contexts: one per window kept with the window, the screen context
// for everything else, pixel-format lists, and the bitmap as large as the
// desktop.
#include "platform/win32/GDI.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/PlatformCore.h"
#include "platform/win32/SystemQueries.h"
#include "platform/win32/Windows.h"

namespace {

// Runs the device-context and bitmap code through the Win32 calls that callers use. Every fixture
// test gets a fresh context without a window, and the format tests build its list in a fixed
// order: ChoosePixelFormat adds a descriptor, SetPixelFormat selects one by index, and
// DescribePixelFormat reads the selection back. The window test takes its contexts from GetDC and
// follows their references through release and window destruction. The bitmap tests look either at
// the bitmap selected into the screen context or at HBITMAP_Mac objects they build themselves.
PIXELFORMATDESCRIPTOR Descriptor(BYTE depthBits)
{
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.cColorBits = 32;
    descriptor.cDepthBits = depthBits;
    return descriptor;
}

class GDITest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Zel::InitPlatform();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "GDITest";
        // MakeWindow names this class, so it has to be registered before the first window is
        // created.
        RegisterClassA(&windowClass);
    }

    // Chosen formats pile up in the context, so a new one for each test lets the numbering start
    // again at 1.
    void SetUp() override { m_context = Zel::CreateWindowDC(nullptr); }
    void TearDown() override { Zel::ReleaseDeviceContext(m_context); }

    static HWND MakeWindow()
    {
        return CreateWindowExA(0, "GDITest", "GDI", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                               nullptr);
    }

    HDC m_context = nullptr;
};

TEST_F(GDITest, ChosenFormatsAreNumberedAndSelectedByIndex)
{
    const PIXELFORMATDESCRIPTOR first = Descriptor(16);
    const PIXELFORMATDESCRIPTOR second = Descriptor(24);
    EXPECT_EQ(ChoosePixelFormat(m_context, &first), 1);
    EXPECT_EQ(ChoosePixelFormat(m_context, &second), 2);
    // Two formats were chosen, so index 3 lies past the end of the list and is refused.
    EXPECT_FALSE(SetPixelFormat(m_context, 3, &first));
    // The index decides and the descriptor passed along does not: first has 16 depth bits, yet the
    // description below shows the 24 of second.
    EXPECT_TRUE(SetPixelFormat(m_context, 2, &first));
    EXPECT_EQ(GetPixelFormat(m_context), 2);

    // The selected format is described whatever index is asked for.
    PIXELFORMATDESCRIPTOR described{};
    EXPECT_EQ(DescribePixelFormat(m_context, 1, sizeof described, &described), 2);
    EXPECT_EQ(described.cDepthBits, 24);
    EXPECT_EQ(described.nSize, sizeof described);
}

TEST_F(GDITest, DescribeWritesNoMoreThanTheCallersSize)
{
    const PIXELFORMATDESCRIPTOR descriptor = Descriptor(24);
    ChoosePixelFormat(m_context, &descriptor);
    SetPixelFormat(m_context, 1, &descriptor);

    struct Case {
        UINT size;
    };
    // 40 is the whole descriptor, so even the largest case leaves 8 guard bytes of the 48 to
    // check.
    for (const Case& c : {Case{0}, Case{1}, Case{8}, Case{40}}) {
        std::array<std::uint8_t, 48> buffer;
        buffer.fill(0xAB);
        EXPECT_EQ(DescribePixelFormat(m_context, 1, c.size,
                                      reinterpret_cast<PIXELFORMATDESCRIPTOR*>(buffer.data())),
                  1);
        for (std::size_t i = c.size; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xAB) << "size " << c.size << " byte " << i;
        // nSize is the two-byte field at the start, so it is complete only from size 2 on. It
        // holds the size the caller gave: a call with 8 reads back 8, not 40.
        if (c.size >= 2) {
            WORD size = 0;
            std::memcpy(&size, buffer.data(), sizeof size);
            EXPECT_EQ(size, c.size);
        }
    }
}

TEST_F(GDITest, NullAndUnselectedAnswerZero)
{
    const PIXELFORMATDESCRIPTOR descriptor = Descriptor(24);
    PIXELFORMATDESCRIPTOR out{};
    EXPECT_EQ(ChoosePixelFormat(nullptr, &descriptor), 0);
    EXPECT_EQ(ChoosePixelFormat(m_context, nullptr), 0);
    EXPECT_FALSE(SetPixelFormat(nullptr, 1, &descriptor));
    EXPECT_EQ(GetPixelFormat(nullptr), 0);
    EXPECT_EQ(DescribePixelFormat(nullptr, 1, sizeof out, &out), 0);
    EXPECT_EQ(ReleaseDC(nullptr, nullptr), 0);

    // Choosing only adds to the list. Until SetPixelFormat selects an entry there is nothing to
    // describe, and the answer is 0.
    ChoosePixelFormat(m_context, &descriptor);
    EXPECT_EQ(DescribePixelFormat(m_context, 1, sizeof out, &out), 0);
    // Zero and negative indexes are accepted and mean "none".
    EXPECT_TRUE(SetPixelFormat(m_context, -1, &descriptor));
    EXPECT_EQ(DescribePixelFormat(m_context, 1, sizeof out, &out), 0);
}

TEST_F(GDITest, AWindowKeepsItsContextUntilItIsDestroyed)
{
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    HDC first = GetDC(window);
    // Both calls return the same handle but count as two holders, which is why two releases
    // succeed below.
    HDC second = GetDC(window);
    EXPECT_EQ(first, second);
    HDC screen = GetDC(nullptr);
    EXPECT_NE(first, screen);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(ReleaseDC(window, first), 1);
    EXPECT_EQ(ReleaseDC(window, second), 1);

    // The window's own reference keeps the context: the next GetDC gives it
    // back with the format chosen earlier.
    const PIXELFORMATDESCRIPTOR descriptor = Descriptor(24);
    ChoosePixelFormat(first, &descriptor);
    HDC again = GetDC(window);
    EXPECT_EQ(again, first);
    ReleaseDC(window, again);

    HDC held = GetDC(window);
    // The context is still held here, so it outlives the window until the release that follows.
    ASSERT_TRUE(DestroyWindow(window));
    // Destroyed with the window once the last holder releases it; stale
    // handles are refused afterwards.
    EXPECT_EQ(Zel::ReleaseDeviceContext(held), 0);
    EXPECT_EQ(ReleaseDC(window, held), 0);
    EXPECT_EQ(ChoosePixelFormat(held, &descriptor), 0);
}

TEST_F(GDITest, ScreenContextBitmapCoversTheDesktop)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->window, nullptr);
    // A handle that names no window gets the screen context, the same as null does.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x1234)), screen);
    // Gives back one of the two references taken above. The other is kept to the end of the test,
    // because the context's bitmap is read until then.
    ReleaseDC(nullptr, screen);

    const Zel::ScreenRect desktop = Zel::GetDesktopRect();
    ASSERT_NE(screen->selectedBitmap, nullptr);
    BITMAP bitmap{};
    // With a null buffer the call only reports the size it needs, the 32 bytes of a 64-bit BITMAP.
    EXPECT_EQ(screen->selectedBitmap->GetObject(sizeof bitmap, nullptr), 32);
    EXPECT_EQ(screen->selectedBitmap->GetObject(sizeof bitmap, &bitmap), 32);
    EXPECT_EQ(bitmap.bmWidth, static_cast<LONG>(desktop.width));
    EXPECT_EQ(bitmap.bmHeight, static_cast<LONG>(desktop.height));
    EXPECT_GT(bitmap.bmHeight, 0);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);
    EXPECT_EQ(bitmap.bmWidthBytes, bitmap.bmWidth * 4);
    // A negative header height marks rows stored from the top down, while BITMAP reports the
    // height as positive.
    EXPECT_EQ(screen->selectedBitmap->GetHeader().biHeight, -bitmap.bmHeight);
    // A buffer smaller than a BITMAP is refused with 0 instead of being filled in part.
    EXPECT_EQ(screen->selectedBitmap->GetObject(16, &bitmap), 0);
    ReleaseDC(nullptr, screen);
}

TEST_F(GDITest, BitmapRowsAndAnswersFollowTheirShape)
{
    struct Case {
        LONG width;
        WORD bitsPerPixel;
        bool dibSection;
        int askedSize;
        int expectedAnswer;
        std::int32_t expectedStride;
    };
    // Rows are padded to whole 4-byte units: 5 pixels of 1 bit fit in one byte but take 4. The
    // asked sizes 32 and 104 are those of BITMAP and DIBSECTION.
    const Case cases[] = {
        {3, 24, false, 32, 32, 12},  // 9 bytes, rounded up to 12
        {5, 1, false, 104, 32, 4},   // a plain bitmap always answers a BITMAP
        {7, 16, true, 104, 104, 16}, // 14 bytes, rounded up to 16
        {7, 16, true, 32, 32, 16},
        {7, 16, true, 40, 0, 16},    // a DIB section answers only its two sizes
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = c.width;
        header.biHeight = 2;
        header.biPlanes = 1;
        header.biBitCount = c.bitsPerPixel;
        // The third argument decides whether there is pixel memory: true gives the non-null bmBits
        // checked below, while the colour-table test passes false and gets null.
        HBITMAP_Mac bitmap(header, {}, true, c.dibSection);
        EXPECT_EQ(bitmap.GetRowStride(), c.expectedStride) << c.width << "x" << c.bitsPerPixel;
        DIBSECTION record{};
        EXPECT_EQ(bitmap.GetObject(c.askedSize, &record), c.expectedAnswer);
        if (c.expectedAnswer == 0)
            continue;
        EXPECT_EQ(record.dsBm.bmHeight, 2);
        EXPECT_NE(record.dsBm.bmBits, nullptr);
        // Only the full DIBSECTION answer reaches the masks. 0x7C00 is the red mask of the 5-5-5
        // layout, the usual one for 16 bits.
        if (c.expectedAnswer == 104)
            EXPECT_EQ(record.dsBitfields[0], 0x7C00u);
    }
}

TEST_F(GDITest, ColourTableTakesOnlyWhatTheCallerGives)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 1;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biClrUsed = 200; // claims more entries than are given
    const std::array<RGBQUAD, 2> colours = {RGBQUAD{1, 2, 3, 0}, RGBQUAD{4, 5, 6, 0}};
    HBITMAP_Mac bitmap(header, colours, false, true);
    DIBSECTION record{};
    EXPECT_EQ(bitmap.GetObject(sizeof record, &record), 104);
    EXPECT_EQ(record.dsBm.bmBits, nullptr);
    // The record reports neither the 200 entries claimed nor the 2 given.
    EXPECT_EQ(record.dsBmih.biClrUsed, 0u);
}

} // namespace
