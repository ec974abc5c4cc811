// The emulated GDI: device contexts with their pixel-format lists and their
// bitmap, and the buffer swap that presents a window's GL surface. The
// renderer takes a window's device context with GetDC, chooses and sets a
// pixel format on it for its GL context and releases it with ReleaseDC; the GL
// layer makes extra device contexts for its off-screen buffers. Nothing is
// drawn through GDI.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/WinTypes.h"
#include "render/gles1/GLES2Functions.h"

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
static_assert(sizeof(BITMAP) == 32);

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};
static_assert(sizeof(DIBSECTION) == 104);

constexpr DWORD BI_RGB = 0;

// The base of the emulated GDI objects; bitmaps are the only kind.
class HGDIOBJ_Mac {
public:
    virtual ~HGDIOBJ_Mac() = default;
    // Makes this the device context's object and returns the one it
    // replaces; null when refused.
    virtual HGDIOBJ_Mac* SelectInto(HDC deviceContext) = 0;
    virtual HGDIOBJ_Mac* DeselectFrom(HDC deviceContext) = 0;
    // The Win32 GetObject answer: the size of the record written to out, or,
    // without out, the size it would be; 0 when size does not fit.
    virtual int GetObject(int size, void* out) const = 0;
};

class HBITMAP_Mac final : public HGDIOBJ_Mac {
public:
    // Copies the header's shape as a top-down bitmap (or as given when
    // keepOrientation is set). Below 16 bits per pixel the colour table is
    // taken from colours, which the caller sizes: entries it does not give
    // are 0.
    HBITMAP_Mac(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours,
                bool allocatePixels, bool keepOrientation);

    // Refused while the bitmap is selected anywhere, or outside the device
    // context's own construction.
    HGDIOBJ_Mac* SelectInto(HDC deviceContext) override;
    HGDIOBJ_Mac* DeselectFrom(HDC deviceContext) override;
    // A BITMAP (32 bytes) for a plain bitmap; a DIB section answers a
    // DIBSECTION (104 bytes) or a BITMAP, whichever size is asked for.
    int GetObject(int size, void* out) const override;

    const BITMAPINFOHEADER& GetHeader() const { return m_header; }
    std::int32_t GetRowStride() const { return m_rowStride; }
    std::int32_t GetSelectionCount() const { return m_selectionCount; }
    std::int32_t refCount = 1;

private:
    std::int32_t m_selectionCount = 0;
    BITMAPINFOHEADER m_header{};
    std::vector<RGBQUAD> m_colourTable;
    std::int32_t m_rowStride = 0;
    std::vector<std::uint8_t> m_pixels;
    bool m_dibSection = false;
};

// A device context: the pixel formats chosen on it and its bitmap, as large
// as the desktop. An HDC is a pointer to one.
struct HDC_Mac {
    explicit HDC_Mac(HWND owner);
    ~HDC_Mac();
    HDC_Mac(const HDC_Mac&) = delete;
    HDC_Mac& operator=(const HDC_Mac&) = delete;

    std::int32_t refCount = 1;
    std::vector<PIXELFORMATDESCRIPTOR> pixelFormats;
    // 1-based index into pixelFormats; 0 (or less) when none is selected.
    std::int32_t selectedPixelFormat = 0;
    HBITMAP_Mac* selectedBitmap = nullptr;
    // Set only while the constructor selects the bitmap.
    std::int32_t selecting = 0;
    // Null for the screen device context and for contexts made without one.
    HWND window = nullptr;
};

// A known window's device context, made on first use and kept with the
// window; the screen device context for null or an unknown window. Each
// call takes a reference.
HDC GetDC(HWND window);
// Drops a reference (the window argument is not used): 1, or 0 for a null
// or unknown device context.
int ReleaseDC(HWND window, HDC deviceContext);
// Presents the window's GL surface; 0 when the context has no window.
BOOL SwapBuffers(HDC deviceContext);

// Appends a copy of the descriptor and returns its 1-based index; every
// request is accepted as asked. 0 for a null context or descriptor.
int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor);
// Selects an index (0 and negative values included); 0 when it is above the
// number of chosen formats.
BOOL SetPixelFormat(HDC deviceContext, int index, const PIXELFORMATDESCRIPTOR* descriptor);
int GetPixelFormat(HDC deviceContext);
// Copies at most size bytes of the selected format (whatever index is asked)
// with its size field set to size, and returns the number of formats; 0
// without a selected format. Without out, only the count.
int DescribePixelFormat(HDC deviceContext, int index, UINT size, PIXELFORMATDESCRIPTOR* out);

// The GL 1.x calls of the console-text drawing; text is drawn by the font
// objects instead, so these do nothing.
void glRasterPos2f(GLfloat x, GLfloat y);
void glListBase(GLuint base);
void glCallLists(GLsizei count, GLenum type, const void* lists);
void glDeleteLists(GLuint list, GLsizei range);

namespace Zel {

// A new device context for the window (one reference); the GL layer's
// off-screen buffers use it.
HDC CreateWindowDC(HWND window);
// Drops a reference and returns the count left; the context is destroyed at
// 0. -1 for a null or unknown device context.
std::int32_t ReleaseDeviceContext(HDC deviceContext);
// Drops the reference a window holds on its device context; DestroyWindow
// calls it. Nothing for a window that never had one.
void ReleaseWindowDeviceContext(HWND window);

} // namespace Zel
