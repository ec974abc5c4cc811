/*
 * Lays out and draws a framed box in whole pixels, and keeps the border's pictures in step with
 * the texture names in its style. A bound style reaches its border through m_border, so setting a
 * name or assigning a style re-creates pictures there. Draw splits both axes with LayOutSide,
 * queues the rotated corners and the edge tiles, flushes them, then hands the rectangle that is
 * left to DrawFill. GetInnerExtent applies the same fit test through InnerSpan, so a caption's
 * rectangle collapses when the frame has no room for edges.
 */
#include "gui/CQVGuiBorder.h"

#include <algorithm>

#include "gui/GuiPulse.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "resources/CResGFF.h"

namespace {

constexpr float kCornerTopLeft = 0.0f;
constexpr float kCornerBottomLeft = 90.0f;
constexpr float kCornerBottomRight = 180.0f;
constexpr float kCornerTopRight = 270.0f;

// One side of the frame between its two corners: the corners' lengths along
// the side and the tiles that fill the free length between them.
struct SideLayout {
    // The lengths as drawn: the requested size when tiles fit, else the two halves of the side,
    // which may be shorter or longer than that size.
    std::int32_t firstCorner = 0;
    std::int32_t secondCorner = 0;
    // Zero when the corners meet in the middle.
    std::int32_t tileCount = 0;
    // Every tile is base long; the first `longer` tiles one pixel more.
    std::int32_t tileBase = 0;
    std::int32_t longer = 0;

};

// Whole tiles of size s in the free length, at least one when half a tile
// fits; the leftover (negative when a lone tile is short) is spread over
// them so that they fill the free length exactly.
SideLayout LayOutSide(std::int32_t length, std::int32_t s)
{
    SideLayout side;
    // Worked in 64 bits, so doubling a large s cannot overflow. Length 103 with s 16 leaves 71
    // free.
    const std::int64_t free = static_cast<std::int64_t>(length) - 2 * static_cast<std::int64_t>(s);
    std::int64_t tiles = 0;
    if (free >= 1 && s > 0) {
        tiles = free / s;
        // A lone tile may be squeezed: length 44 with s 16 leaves 12 free, less than a whole tile
        // but at least 8, so one tile is drawn 12 long.
        if (tiles == 0 && free >= s / 2) {
            tiles = 1;
        }
    }
    if (tiles == 0) {
        // No room for an edge: the corners share the side and an odd pixel goes to the second, so
        // length 39 with s 16 gives 19 and 20.
        side.firstCorner = length / 2;
        side.secondCorner = length / 2 + length % 2;
        return side;
    }
    // With 71 free and s 16 there are 4 tiles and 7 pixels over: the base is 16 + 1 = 17 and the
    // first 3 tiles get one more, 3 * 18 + 17 = 71. For the squeezed tile leftover is -4, which
    // gives base 12 and no longer tiles.
    const std::int64_t leftover = free - tiles * s;
    side.firstCorner = s;
    side.secondCorner = s;
    side.tileCount = static_cast<std::int32_t>(tiles);
    side.tileBase = static_cast<std::int32_t>(s + leftover / tiles);
    side.longer = static_cast<std::int32_t>(leftover % tiles);
    return side;
}

// Saturates at the ends of the 32-bit range instead of wrapping.
std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The start and size of the inner rectangle along one axis, reaching out by
// reach into the frame.
void InnerSpan(std::int32_t start, std::int32_t length, std::int32_t s, std::int32_t reach,
               std::int32_t& innerStart, std::int32_t& innerLength)
{
    const std::int64_t free = static_cast<std::int64_t>(length) - 2 * static_cast<std::int64_t>(s);
    // The result when no edge fits: an empty span at the middle of the axis, which the reach then
    // widens equally to both sides.
    std::int64_t from = static_cast<std::int64_t>(start) + length / 2;
    std::int64_t size = 0;
    // For a positive s this is the limit LayOutSide uses, so the span opens exactly when edge
    // tiles appear. An s of zero passes too and keeps the whole length.
    if (free >= 1 && free >= s / 2) {
        from = static_cast<std::int64_t>(start) + s;
        size = free;
    }
    // Start 10, length 100, s 16 and reach 4 give from 26 and size 68, so the span starts at 22
    // and is 76 long.
    innerStart = ClampToInt32(from - reach);
    innerLength = ClampToInt32(size + 2 * static_cast<std::int64_t>(reach));
}

// Tiles of a picture's own size across a length: count tiles, the leftover
// spread one pixel at a time over the first ones; one tile over the whole
// length when not even one fits.
struct FillTiles {
    std::int32_t count = 1;
    std::int32_t base = 0;
    std::int32_t longer = 0;

};

FillTiles LayOutFill(std::int32_t length, std::int32_t tile)
{
    FillTiles tiles;
    // A tile size of zero or less counts as not fitting, which also avoids dividing by zero.
    const std::int32_t whole = tile > 0 ? length / tile : 0;
    if (whole == 0) {
        tiles.base = length;
        return tiles;
    }
    tiles.count = whole;
    // Length 100 with tile 32 holds 3 tiles and leaves 4 pixels: the base is 32 + 1 = 33 and one
    // tile is longer, 34 + 33 + 33 = 100.
    tiles.base = tile + (length - whole * tile) / whole;
    tiles.longer = (length - whole * tile) % whole;
    return tiles;
}

// A centred picture along one axis: at its own size when smaller than the
// rectangle, else the rectangle's start and size.
void CentreSpan(std::int32_t start, std::int32_t length, std::int32_t picture, std::int32_t& outStart,
                std::int32_t& outLength)
{
    // A picture 40 long in a length of 100 starting at 10 goes to 10 + 30 = 40.
    if (picture < length) {
        outStart = start + (length - picture) / 2;
        outLength = picture;
    } else {
        outStart = start;
        outLength = length;
    }
}

// Calls draw (start, length) for the tiles of a row that can reach the
// clip rectangle (0 to limit): a frame or fill far larger than the screen
// costs no more than the screen.
template <class Draw>
void ForEachVisibleTile(std::int64_t start, std::int32_t count, std::int32_t base, std::int32_t longer,
                        std::int32_t limit, Draw draw)
{
    std::int64_t first = 0;
    if (start < 0) {
        // Dividing by the greatest length a tile can have means the skip may fall short but never
        // passes a visible tile. Start -100 with base 16 skips 100 / 17 = 5 tiles. The cap at
        // count leaves the loop nothing to do for a row far off the near side.
        first = std::min<std::int64_t>(count, -start / (static_cast<std::int64_t>(base) + 1));
    }
    // Skipped tiles may include longer ones, so their extra pixels count too: with 3 longer tiles
    // the walk resumes at -100 + 80 + 3 = -17.
    std::int64_t along = start + first * base + std::min<std::int64_t>(first, longer);
    for (std::int64_t index = first; index < count && along < limit; ++index) {
        const std::int32_t length = base + (index < longer ? 1 : 0);
        draw(static_cast<std::int32_t>(along), length);
        along += length;
    }
}

void FlushBatch()
{
    FlushGUIQuadBatch(GetGUIBatchAlpha());
}

} // namespace

// Masking fillStyle keeps its higher bits from switching on the pulse flags, which share m_bits.
CQVGuiBorderInfo::CQVGuiBorderInfo(const CResName& corner, const CResName& edge, const CResName& fill,
                                   std::uint8_t fillStyle, std::int32_t dimension, const Vector& colour,
                                   std::int32_t innerOffset, float alpha)
    : m_dimension(dimension),
      m_innerOffset(innerOffset),
      m_alpha(alpha),
      m_colour(colour),
      m_bits(fillStyle & kFillStyleMask),
      m_corner(corner),
      m_edge(edge),
      m_fill(fill)
{
}

CQVGuiBorderInfo::CQVGuiBorderInfo(const CQVGuiBorderInfo& other)
{
    CopyLook(other);
}

CQVGuiBorderInfo& CQVGuiBorderInfo::operator=(const CQVGuiBorderInfo& other)
{
    // Without this test a self-assignment would turn a size taken from the corner picture into a
    // stored dimension, and would re-create the pictures for nothing.
    if (this == &other) {
        return *this;
    }
    CopyLook(other);
    if (m_border != nullptr) {
        // CopyLook has already stored the new names, so without force SetPictureName would find
        // them equal and leave the old pictures in place.
        SetPictureName(Picture::kCorner, m_corner, true);
        SetPictureName(Picture::kEdge, m_edge, true);
        SetPictureName(Picture::kFill, m_fill, true);
    }
    return *this;
}

// Leaves m_border alone and creates no pictures; operator= does that afterwards for a bound style.
void CQVGuiBorderInfo::CopyLook(const CQVGuiBorderInfo& other)
{
    m_corner = other.m_corner;
    m_edge = other.m_edge;
    m_fill = other.m_fill;
    m_bits = other.m_bits;
    m_fillRotation = other.m_fillRotation;
    // A frame sized by the source's corner texture keeps that size here.
    m_dimension = other.m_dimension != 0 ? other.m_dimension : other.GetDimension();
    m_alpha = other.m_alpha;
    m_colour = other.m_colour;
    m_innerOffset = other.m_innerOffset;
}

bool CQVGuiBorderInfo::HasFrameOf(const CQVGuiBorderInfo& other) const
{
    // Compares the stored dimension, not the effective one: a style sized by its corner picture
    // differs from its own copy, which holds the resolved number. m_bits brings the pulse flags
    // into the comparison.
    return m_dimension == other.m_dimension && m_innerOffset == other.m_innerOffset &&
           m_fillRotation == other.m_fillRotation && m_alpha == other.m_alpha && m_colour == other.m_colour &&
           m_bits == other.m_bits && m_corner == other.m_corner && m_edge == other.m_edge;
}

void CQVGuiBorderInfo::SetCorner(const CResName& name, bool force)
{
    SetPictureName(Picture::kCorner, name, force);
}

void CQVGuiBorderInfo::SetEdge(const CResName& name, bool force)
{
    SetPictureName(Picture::kEdge, name, force);
}

void CQVGuiBorderInfo::SetFill(const CResName& name, bool force)
{
    SetPictureName(Picture::kFill, name, force);
}

void CQVGuiBorderInfo::SetPictureName(Picture picture, const CResName& name, bool force)
{
    CResName& stored = picture == Picture::kCorner ? m_corner : picture == Picture::kEdge ? m_edge : m_fill;
    if (stored == name && !force) {
        return;
    }
    stored = name;
    // A free-standing style just remembers the name; its picture is created once the style is
    // assigned to a bound one.
    if (m_border == nullptr) {
        return;
    }
    std::unique_ptr<CVorGUIImage>& image = m_border->Picture(picture);
    // The old picture goes before the new one is created. With an empty name the slot stays null,
    // which Draw takes as nothing to draw.
    image.reset();
    if (name.IsSet()) {
        image = CVorGUIImage::New(name.GetCString());
    }
}

void CQVGuiBorderInfo::SetPulsing(bool pulsing, bool pulseFrame, bool pulseFill)
{
    // Clears the three flags first so that old ones do not linger; the fill style in the low bits
    // is kept. Fill style 2 with pulsing and pulseFill gives 0x02 + 0x04 + 0x10 = 0x16.
    m_bits &= static_cast<std::uint8_t>(~(kPulsing | kPulseFrame | kPulseFill));
    m_bits |= (pulsing ? kPulsing : 0) | (pulseFrame ? kPulseFrame : 0) | (pulseFill ? kPulseFill : 0);
}

void CQVGuiBorderInfo::SetFillStyle(std::uint8_t fillStyle)
{
    m_bits = static_cast<std::uint8_t>((m_bits & ~kFillStyleMask) | (fillStyle & kFillStyleMask));
}

std::int32_t CQVGuiBorderInfo::GetDimension() const
{
    if (m_dimension != 0) {
        return m_dimension;
    }
    // Both pictures are required, so a corner without an edge reports 0. The value follows the
    // corner picture and can change whenever that picture is replaced.
    if (m_border != nullptr && m_border->m_corner != nullptr && m_border->m_edge != nullptr) {
        return m_border->m_corner->GetHeight();
    }
    return 0;
}

CQVGuiBorder::CQVGuiBorder()
{
    // The binding lasts as long as the border, since assigning to m_style does not copy m_border.
    // It is also why a border must not be copied: the copy's style would have to point elsewhere.
    m_style.m_border = this;
}

// Defined here, where CVorGUIImage is a complete type, as the unique_ptr members need for
// deletion; the header just declares it.
CQVGuiBorder::~CQVGuiBorder() = default;

std::unique_ptr<CVorGUIImage>& CQVGuiBorder::Picture(CQVGuiBorderInfo::Picture picture)
{
    switch (picture) {
    case CQVGuiBorderInfo::Picture::kCorner:
        return m_corner;
    case CQVGuiBorderInfo::Picture::kEdge:
        return m_edge;
    case CQVGuiBorderInfo::Picture::kFill:
        break;
    }
    return m_fill;
}

void CQVGuiBorder::SetStyle(const CQVGuiExtent& extent, const CQVGuiBorderInfo& style)
{
    SetExtent(extent);
    // The assignment re-creates the pictures even when the names are unchanged, so this is more
    // costly than SetExtent alone.
    m_style = style;
}

void CQVGuiBorder::CopyStyle(const CQVGuiBorder& other)
{
    m_style = other.m_style;
}

void CQVGuiBorder::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& control, const char* label)
{
    CResGFFStruct border;
    // A control without this struct keeps the style it had. Once the struct is found, missing
    // fields take the defaults below, whatever was set before.
    if (!layout.ReadStruct(border, control, label)) {
        return;
    }
    bool found = false;
    // Not forced, so loading the same name again keeps the existing picture.
    m_style.SetCorner(layout.ReadResName(border, "CORNER", found, CResName()), false);
    m_style.SetEdge(layout.ReadResName(border, "EDGE", found, CResName()), false);
    m_style.SetFill(layout.ReadResName(border, "FILL", found, CResName()), false);
    // Narrowing and the mask in SetFillStyle leave the low two bits: a stored 6 becomes 2,
    // stretched.
    m_style.SetFillStyle(static_cast<std::uint8_t>(layout.ReadInt32(border, "FILLSTYLE", found, 0)));
    m_style.SetDimension(layout.ReadInt32(border, "DIMENSION", found, 0));
    m_style.SetInnerOffset(layout.ReadInt32(border, "INNEROFFSET", found, 0));
    m_style.SetColour(layout.ReadVector(border, "COLOR", found, Vector{1.0f, 1.0f, 1.0f}));
    const std::uint8_t pulsing = layout.ReadUInt8(border, "PULSING", found, 0);
    // A non-zero value turns pulsing on, and its low two bits choose the parts: 1 the frame, 2 the
    // fill, 3 both. A 4 sets kPulsing but pulses neither.
    m_style.SetPulsing(pulsing != 0, (pulsing & 0x01) != 0, (pulsing & 0x02) != 0);
}

CQVGuiExtent CQVGuiBorder::GetInnerExtent() const
{
    const std::int32_t s = m_style.GetDimension();
    const std::int32_t offset = m_style.GetInnerOffset();
    CQVGuiExtent inner;
    // Across, the reach is capped at the frame size; down, it is not. With a box of 100 by 100 at
    // 10, 10, s 16 and offset 20, the span is 10 and 100 across but 6 and 108 down.
    InnerSpan(m_extent.left, m_extent.width, s, std::min(offset, s), inner.left, inner.width);
    InnerSpan(m_extent.top, m_extent.height, s, offset, inner.top, inner.height);
    return inner;
}

void CQVGuiBorder::Draw(float)
{
    if (m_extent.width == 0 || m_extent.height == 0) {
        return;
    }
    const std::uint8_t bits = m_style.GetBits();
    const bool pulsing = (bits & CQVGuiBorderInfo::kPulsing) != 0;
    // The shared pulse alpha replaces the style's alpha rather than scaling it, and the frame and
    // the fill choose separately.
    const float frameAlpha =
        pulsing && (bits & CQVGuiBorderInfo::kPulseFrame) != 0 ? GetGuiPulseAlpha() : m_style.GetAlpha();
    const float fillAlpha =
        pulsing && (bits & CQVGuiBorderInfo::kPulseFill) != 0 ? GetGuiPulseAlpha() : m_style.GetAlpha();
    const Vector& colour = m_style.GetColour();
    const std::int32_t x = m_extent.left;
    const std::int32_t y = m_extent.top;
    const std::int32_t w = m_extent.width;
    const std::int32_t h = m_extent.height;

    // Without a corner picture no frame is drawn, not even its edges, and the fill covers the
    // whole extent.
    CQVGuiExtent fill = m_extent;
    if (m_corner != nullptr) {
        // Without a frame size the corner picture's own size sizes the frame.
        const std::int32_t s = m_style.GetDimension();
        // Each axis is split on its own, so a wide, low box can have edge tiles across and none
        // down.
        const SideLayout across = LayOutSide(w, s != 0 ? s : m_corner->GetWidth());
        const SideLayout down = LayOutSide(h, s != 0 ? s : m_corner->GetHeight());
        const std::int32_t leftWidth = across.firstCorner;
        const std::int32_t rightWidth = across.secondCorner;
        const std::int32_t topHeight = down.firstCorner;
        const std::int32_t bottomHeight = down.secondCorner;
        // One corner texture serves the four corners, turned by a quarter for each. The far
        // corners are placed back from the right and bottom, so they end exactly on the extent.
        m_corner->DrawPixelsBatched(x, y, leftWidth, topHeight, 0, colour, kCornerTopLeft, frameAlpha);
        m_corner->DrawPixelsBatched(x, y + h - bottomHeight, leftWidth, bottomHeight, 0, colour, kCornerBottomLeft,
                                    frameAlpha);
        m_corner->DrawPixelsBatched(x + w - rightWidth, y + h - bottomHeight, rightWidth, bottomHeight, 0, colour,
                                    kCornerBottomRight, frameAlpha);
        m_corner->DrawPixelsBatched(x + w - rightWidth, y, rightWidth, topHeight, 0, colour, kCornerTopRight,
                                    frameAlpha);
        if (m_edge != nullptr) {
            // One pass draws the top and bottom tiles together, so the two sides have the same
            // seams.
            ForEachVisibleTile(static_cast<std::int64_t>(x) + leftWidth, across.tileCount, across.tileBase,
                               across.longer, GetGUIClipWidth(), [&](std::int32_t along, std::int32_t length) {
                                   m_edge->DrawPixelsBatched(along, y, length, topHeight, 0, colour, kCornerTopLeft,
                                                             frameAlpha);
                                   m_edge->DrawPixelsBatched(along, y + h - bottomHeight, length, bottomHeight, 0,
                                                             colour, kCornerBottomRight, frameAlpha);
                               });
            // Upright sides use the same edge picture turned by 90 and 270 degrees, with the
            // lengths taken from the down layout.
            ForEachVisibleTile(static_cast<std::int64_t>(y) + topHeight, down.tileCount, down.tileBase, down.longer,
                               GetGUIClipHeight(), [&](std::int32_t along, std::int32_t length) {
                                   m_edge->DrawPixelsBatched(x, along, leftWidth, length, 0, colour,
                                                             kCornerBottomLeft, frameAlpha);
                                   m_edge->DrawPixelsBatched(x + w - rightWidth, along, rightWidth, length, 0, colour,
                                                             kCornerTopRight, frameAlpha);
                               });
        }
        // What the corners leave over. When they meet on an axis nothing is left there: 39 - 19 -
        // 20 = 0.
        fill = {x + leftWidth, y + topHeight, w - leftWidth - rightWidth, h - topHeight - bottomHeight};
    }
    // Submits the frame's quads before the fill's are queued, so the fill goes out after them in a
    // batch of its own.
    FlushBatch();
    if (m_fill != nullptr) {
        DrawFill(fill, fillAlpha);
        FlushBatch();
    }
}

void CQVGuiBorder::DrawFill(const CQVGuiExtent& rectangle, float alpha)
{
    // Reached with m_fill set; Draw checks that before calling.
    if (rectangle.IsEmpty()) {
        return;
    }
    const Vector& colour = m_style.GetColour();
    const float rotation = m_style.GetFillRotation();
    switch (m_style.GetFillStyle()) {
    case CQVGuiBorderInfo::kFillTiled: {
        const FillTiles columns = LayOutFill(rectangle.width, m_fill->GetWidth());
        const FillTiles rows = LayOutFill(rectangle.height, m_fill->GetHeight());
        // Rows outside, columns inside. A 100 by 50 rectangle with a 32 by 32 picture gets columns
        // of 34, 33 and 33 and a single row stretched to 50.
        ForEachVisibleTile(rectangle.top, rows.count, rows.base, rows.longer, GetGUIClipHeight(),
                           [&](std::int32_t top, std::int32_t height) {
                               ForEachVisibleTile(rectangle.left, columns.count, columns.base, columns.longer,
                                                  GetGUIClipWidth(), [&](std::int32_t left, std::int32_t width) {
                                                      m_fill->DrawPixelsBatched(left, top, width, height, 0, colour,
                                                                                rotation, alpha);
                                                  });
                           });
        break;
    }
    case CQVGuiBorderInfo::kFillCentred: {
        CQVGuiExtent centred;
        // The axes are independent: a picture too wide but low enough is squeezed across and keeps
        // its own height.
        CentreSpan(rectangle.left, rectangle.width, m_fill->GetWidth(), centred.left, centred.width);
        CentreSpan(rectangle.top, rectangle.height, m_fill->GetHeight(), centred.top, centred.height);
        m_fill->DrawPixelsBatched(centred.left, centred.top, centred.width, centred.height, 0, colour, rotation, alpha);
        break;
    }
    case CQVGuiBorderInfo::kFillStretched:
        m_fill->DrawPixelsBatched(rectangle.left, rectangle.top, rectangle.width, rectangle.height, 0, colour,
                                  rotation, alpha);
        break;
    // kFillNone ends here, so a fill picture may exist without being drawn.
    default:
        break;
    }
}
