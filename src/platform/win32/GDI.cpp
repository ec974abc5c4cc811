/*
 * Emulates the part of GDI that a GL window needs: reference-counted device contexts with a bitmap
 * selected into each, pixel-format bookkeeping and buffer swaps through SDL. GetDC hands out one
 * shared context per known window and one for the screen, and ReleaseDeviceContext destroys a
 * context with its last reference. Two registries back this: the set of live contexts, which the
 * swap, pixel-format and release calls consult before following an HDC, and the map from windows
 * to the contexts they keep.
 */
#include "platform/win32/GDI.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_set>

#include "platform/win32/SystemQueries.h"
#include "platform/win32/Windows.h"
#include "render/gles1/GLEntryPoints.h"

namespace {

constexpr const char* kOffscreenVideoDriver = "offscreen";
constexpr DWORD kBitmapInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr int kBitmapAnswerSize = sizeof(BITMAP);
constexpr int kDibSectionAnswerSize = sizeof(DIBSECTION);
// Below this depth a bitmap carries a colour table of 2^bits entries.
constexpr WORD kFirstDepthWithoutColourTable = 16;
// Device contexts draw 32-bit pixels.
constexpr WORD kDeviceContextBitsPerPixel = 32;

// The colour masks a DIB section reports for its depth.
constexpr DWORD kMasks16[3] = {0x7C00, 0x3E0, 0x1F};
constexpr DWORD kMasksAbove16[3] = {0xFF0000, 0xFF00, 0xFF};

// Every device context that is alive, so that a stale or foreign HDC is
// answered like a null one instead of being followed. The registries live
// for the process, as the contexts they hold may: they are never destroyed.
std::unordered_set<HDC>& LiveDeviceContexts()
{
    static auto* contexts = new std::unordered_set<HDC>();
    return *contexts;
}

// The device context each window keeps (one reference of its own).
std::map<HWND, HDC>& WindowDeviceContexts()
{
    static auto* contexts = new std::map<HWND, HDC>();
    return *contexts;
}

// The process's screen device context, made on first use and never released
// by its owner.
HDC g_screenDeviceContext = nullptr;

bool IsLive(HDC deviceContext)
{
    return deviceContext && LiveDeviceContexts().count(deviceContext) != 0;
}

// Registers the context at once; until it is in the live set, IsLive would refuse it.
HDC MakeDeviceContext(HWND window)
{
    HDC deviceContext = new HDC_Mac(window);
    LiveDeviceContexts().insert(deviceContext);
    return deviceContext;
}

// Bytes in a row, rounded up to whole bytes and then to a multiple of four, as Windows bitmaps are
// laid out. Width 3 at 24 bits: 79 / 8 = 9 bytes, padded to 12. The product is taken in 64 bits so
// that a large width does not overflow.
std::int32_t RowStride(LONG width, WORD bitsPerPixel)
{
    const std::int64_t bytes = (static_cast<std::int64_t>(width) * bitsPerPixel + 7) / 8;
    return static_cast<std::int32_t>((bytes + 3) & ~std::int64_t{3});
}

} // namespace

HBITMAP_Mac::HBITMAP_Mac(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours,
                         bool allocatePixels, bool keepOrientation)
    : m_dibSection(keepOrientation)
{
    m_header.biSize = kBitmapInfoHeaderSize;
    m_header.biWidth = header.biWidth;
    // A negative height means rows run from the top down. Unless the orientation is kept, 480 and
    // -480 both become -480, so later users of the height take its absolute value.
    m_header.biHeight = keepOrientation ? header.biHeight : -std::abs(header.biHeight);
    m_header.biPlanes = header.biPlanes;
    m_header.biBitCount = header.biBitCount;
    m_header.biXPelsPerMeter = header.biXPelsPerMeter;
    m_header.biYPelsPerMeter = header.biYPelsPerMeter;

    if (header.biBitCount < kFirstDepthWithoutColourTable) {
        // The table has its full size whatever the caller gave, with black in the rest: 8 bits
        // make 256 entries, and biClrUsed 16 fills the first 16. A biClrUsed of 0 stands for all
        // of them. The span's length bounds the copy too.
        const std::size_t entries = std::size_t{1} << header.biBitCount;
        m_colourTable.assign(entries, RGBQUAD{0, 0, 0, 0});
        if (header.biCompression == BI_RGB) {
            std::size_t given = header.biClrUsed ? header.biClrUsed : entries;
            given = std::min({given, entries, colours.size()});
            std::copy_n(colours.begin(), given, m_colourTable.begin());
        }
    }

    m_rowStride = RowStride(m_header.biWidth, m_header.biBitCount);
    // Without pixels m_pixels stays empty, and GetObject then reports null bits.
    if (allocatePixels && m_rowStride > 0)
        m_pixels.assign(static_cast<std::size_t>(m_rowStride) *
                            static_cast<std::size_t>(std::abs(m_header.biHeight)),
                        0);
}

// Puts this bitmap in place of the context's current one and returns that one. Null means either a
// refusal or that nothing was selected before. A bitmap can be in one context at a time, and the
// context's selecting must be 1 for the call to go through.
HGDIOBJ_Mac* HBITMAP_Mac::SelectInto(HDC deviceContext)
{
    if (!deviceContext || m_selectionCount > 0 || deviceContext->selecting != 1)
        return nullptr;
    HBITMAP_Mac* previous = deviceContext->selectedBitmap;
    // Must come before the assignment below, because DeselectFrom clears the context's
    // selectedBitmap and would wipe out the new one.
    if (previous)
        previous->DeselectFrom(deviceContext);
    deviceContext->selectedBitmap = this;
    ++m_selectionCount;
    return previous;
}

HGDIOBJ_Mac* HBITMAP_Mac::DeselectFrom(HDC deviceContext)
{
    if (m_selectionCount > 0) {
        --m_selectionCount;
        if (deviceContext)
            deviceContext->selectedBitmap = nullptr;
    }
    return this;
}

// Returns the bytes the record takes; a null out asks for that number alone. A DIB section answers
// only to the exact size of BITMAP or DIBSECTION, while a plain bitmap fills a BITMAP for any size
// that holds one.
int HBITMAP_Mac::GetObject(int size, void* out) const
{
    int answer = kBitmapAnswerSize;
    if (m_dibSection)
        answer = (size == kDibSectionAnswerSize || size == kBitmapAnswerSize) ? size : 0;
    if (!out)
        return answer;
    if (answer == 0 || size < answer)
        return 0;

    DIBSECTION record{};
    record.dsBm.bmType = 0;
    record.dsBm.bmWidth = m_header.biWidth;
    record.dsBm.bmHeight = std::abs(m_header.biHeight);
    record.dsBm.bmWidthBytes = m_rowStride;
    record.dsBm.bmPlanes = 1;
    record.dsBm.bmBitsPixel = m_header.biBitCount;
    record.dsBm.bmBits = m_pixels.empty() ? nullptr : const_cast<std::uint8_t*>(m_pixels.data());
    if (answer == kDibSectionAnswerSize) {
        record.dsBmih = m_header;
        if (m_header.biBitCount == 16)
            std::copy_n(kMasks16, 3, record.dsBitfields);
        else if (m_header.biBitCount > 16)
            std::copy_n(kMasksAbove16, 3, record.dsBitfields);
    }
    // The BITMAP is the first member of DIBSECTION, so copying the shorter size yields just that
    // record.
    std::memcpy(out, &record, static_cast<std::size_t>(answer));
    return answer;
}

HDC_Mac::HDC_Mac(HWND owner) : window(owner)
{
    const Zel::ScreenRect desktop = Zel::GetDesktopRect();
    BITMAPINFOHEADER header{};
    header.biSize = kBitmapInfoHeaderSize;
    header.biWidth = static_cast<LONG>(desktop.width);
    header.biHeight = -static_cast<LONG>(desktop.height);
    header.biPlanes = 1;
    header.biBitCount = kDeviceContextBitsPerPixel;
    header.biCompression = BI_RGB;
    auto* bitmap = new HBITMAP_Mac(header, {}, false, false);
    // SelectInto refuses a context whose selecting is not 1, so it is raised for this one call.
    // The bitmap has the desktop's size but no pixel memory.
    selecting = 1;
    bitmap->SelectInto(this);
    selecting = 0;
}

HDC_Mac::~HDC_Mac()
{
    HBITMAP_Mac* bitmap = selectedBitmap;
    if (!bitmap)
        return;
    bitmap->DeselectFrom(this);
    // The context gives up its reference only once the bitmap is selected nowhere; the bitmap goes
    // when that was the last one.
    if (bitmap->GetSelectionCount() == 0 && --bitmap->refCount == 0)
        delete bitmap;
}

// A null or unknown window gets the screen's context. Each call adds a reference that the caller
// returns through ReleaseDC, while the context itself is made once and shared.
HDC GetDC(HWND window)
{
    HDC deviceContext = nullptr;
    if (window && Zel::FindWindowRecord(window)) {
        HDC& kept = WindowDeviceContexts()[window];
        if (!kept)
            kept = MakeDeviceContext(window);
        deviceContext = kept;
    } else {
        if (!g_screenDeviceContext)
            g_screenDeviceContext = MakeDeviceContext(nullptr);
        deviceContext = g_screenDeviceContext;
    }
    ++deviceContext->refCount;
    return deviceContext;
}

// The window is not looked at, since the context alone identifies what to release. Gives 1 for a
// live context, whether or not this release destroyed it.
int ReleaseDC(HWND, HDC deviceContext)
{
    return Zel::ReleaseDeviceContext(deviceContext) < 0 ? 0 : 1;
}

BOOL SwapBuffers(HDC deviceContext)
{
    if (!IsLive(deviceContext))
        return FALSE;
    // The context stores only the window's handle, so the record is looked up anew at each swap.
    HWND_Mac* window = Zel::FindWindowRecord(deviceContext->window);
    if (!window || !window->sdlWindow || !SDL_GL_GetCurrentContext())
        return FALSE;
    SDL_GL_SwapWindow(window->sdlWindow);
    // The offscreen driver's window has no buffer to swap, so its swap does
    // not flush either, and the driver would queue frames without end.
    const char* const driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, kOffscreenVideoDriver) == 0)
        glFlush();
    return TRUE;
}

// No matching takes place: the wish itself is stored and its one-based index returned, so the
// first call on a context gives 1 and 0 is left to mean failure. Equal descriptors are stored
// again.
int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!IsLive(deviceContext) || !descriptor)
        return 0;
    deviceContext->pixelFormats.push_back(*descriptor);
    return static_cast<int>(deviceContext->pixelFormats.size());
}

// The descriptor passed here is ignored; DescribePixelFormat reports the one that
// ChoosePixelFormat stored under the index.
BOOL SetPixelFormat(HDC deviceContext, int index, const PIXELFORMATDESCRIPTOR*)
{
    if (!IsLive(deviceContext) ||
        index > static_cast<int>(deviceContext->pixelFormats.size()))
        return FALSE;
    deviceContext->selectedPixelFormat = index;
    return TRUE;
}

int GetPixelFormat(HDC deviceContext)
{
    return IsLive(deviceContext) ? deviceContext->selectedPixelFormat : 0;
}

// Describes the selected format whatever index is asked for, and returns how many formats the
// context holds. Gives 0 until a stored format has been selected. A null out asks for the count
// alone.
int DescribePixelFormat(HDC deviceContext, int, UINT size, PIXELFORMATDESCRIPTOR* out)
{
    if (!IsLive(deviceContext))
        return 0;
    const auto& formats = deviceContext->pixelFormats;
    const int selected = deviceContext->selectedPixelFormat;
    if (selected <= 0 || selected > static_cast<int>(formats.size()))
        return 0;
    if (out) {
        // The caller's size bounds the copy: a short record gets only its
        // own bytes.
        PIXELFORMATDESCRIPTOR copy = formats[static_cast<std::size_t>(selected - 1)];
        copy.nSize = static_cast<WORD>(size);
        std::memcpy(out, &copy, std::min<std::size_t>(size, sizeof copy));
    }
    return static_cast<int>(formats.size());
}

// OpenGL ES has no raster position or display lists, so this call and the three after it are
// accepted and do nothing.
void glRasterPos2f(GLfloat, GLfloat) {}

void glListBase(GLuint) {}

void glCallLists(GLsizei, GLenum, const void*) {}

void glDeleteLists(GLuint, GLsizei) {}

namespace Zel {

// Makes a new context on each call and leaves it out of the window map, so GetDC does not hand it
// out and ReleaseWindowDeviceContext does not release it.
HDC CreateWindowDC(HWND window)
{
    return MakeDeviceContext(window);
}

// Returns the references left, 0 when this call destroyed the context, or -1 for one that is not
// alive.
std::int32_t ReleaseDeviceContext(HDC deviceContext)
{
    if (!IsLive(deviceContext))
        return -1;
    const std::int32_t count = --deviceContext->refCount;
    if (count > 0)
        return count;
    // The context leaves the live set before it is deleted, so that a handle still held elsewhere
    // is refused from then on.
    LiveDeviceContexts().erase(deviceContext);
    if (deviceContext == g_screenDeviceContext)
        g_screenDeviceContext = nullptr;
    // Releases beyond the references taken must not leave a window holding
    // a destroyed context.
    std::erase_if(WindowDeviceContexts(),
                  [deviceContext](const auto& entry) { return entry.second == deviceContext; });
    delete deviceContext;
    return 0;
}

void ReleaseWindowDeviceContext(HWND window)
{
    auto& contexts = WindowDeviceContexts();
    const auto found = contexts.find(window);
    if (found == contexts.end())
        return;
    // The handle is read before the erase, which invalidates the iterator. Only the map's
    // reference is dropped: a context that callers still hold lives on until they release it.
    HDC deviceContext = found->second;
    contexts.erase(found);
    ReleaseDeviceContext(deviceContext);
}

} // namespace Zel
