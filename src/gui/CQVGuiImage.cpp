/*
 * Holds a picture's look and works out where in its extent it is drawn. A style bound to an image
 * acts on it: SetPicture makes the image's picture again, and Replace sends the image its own
 * extent so that SetExtent places it anew. Draw then uses the stored rectangle with the style's
 * current colour, turn and alpha. Only the CQVGuiImage constructor makes the binding.
 */
#include "gui/CQVGuiImage.h"

#include "gui/GuiPulse.h"
#include "render/gui/CVorGUIImage.h"
#include "resources/CResGFF.h"

namespace {

// The alignment code's parts.
constexpr std::uint8_t kAlignLeft = 1;
constexpr std::uint8_t kAlignCentreAcross = 2;
constexpr std::uint8_t kAlignRight = 4;
// A code joins one bit from each mask: 36 is 4 + 32, right and bottom.
constexpr std::uint8_t kAlignHorizontalMask = 0x07;
constexpr std::uint8_t kAlignTop = 8;
constexpr std::uint8_t kAlignCentreDown = 16;
constexpr std::uint8_t kAlignBottom = 32;
constexpr std::uint8_t kAlignVerticalMask = 0x38;

// ROTATESTYLE's quarter turns.
constexpr float kQuarterTurn = 90.0f;
constexpr std::int32_t kRotateStyles = 4;

// Places a picture of its own size along one axis of the extent. A picture
// not smaller than the extent takes the extent; otherwise the part of the
// alignment code for this axis picks the start, and any other value keeps
// the start as it was.
void PlaceSpan(std::int32_t start, std::int32_t length, std::int32_t picture, std::uint8_t part,
               std::uint8_t atStart, std::uint8_t centred, std::uint8_t atEnd, std::int32_t& outStart,
               std::int32_t& outLength)
{
    if (picture >= length) {
        outStart = start;
        outLength = length;
        return;
    }
    outLength = picture;
    if (part == atStart) {
        outStart = start;
    } else if (part == centred) {
        // For a start of 10, a length of 100 and a picture of 40, the centred start is 10 + 30 =
        // 40 and the end-aligned one is 70.
        outStart = start + (length - picture) / 2;
    } else if (part == atEnd) {
        outStart = start + length - picture;
    }
}

} // namespace

// m_image is not in the list, so it takes its null default.
CQVGuiImageInfo::CQVGuiImageInfo(const CQVGuiImageInfo& other)
    : m_picture(other.m_picture),
      m_rotation(other.m_rotation),
      m_alpha(other.m_alpha),
      m_colour(other.m_colour),
      m_bits(other.m_bits)
{
}

CQVGuiImageInfo& CQVGuiImageInfo::operator=(const CQVGuiImageInfo& other)
{
    if (this == &other) {
        return *this;
    }
    m_rotation = other.m_rotation;
    m_alpha = other.m_alpha;
    m_colour = other.m_colour;
    m_bits = other.m_bits;
    // Comes last so that the placement it triggers sees the new draw style and alignment. The
    // force flag makes the picture again even under the same name.
    SetPicture(other.m_picture, true);
    return *this;
}

void CQVGuiImageInfo::SetPicture(const CResName& name, bool force)
{
    if (m_picture != name || force) {
        m_picture = name;
        // An unbound style only keeps the name. For a bound one the old picture is freed first,
        // and an unset name leaves the image without any.
        if (m_image != nullptr) {
            m_image->m_picture.reset();
            if (name.IsSet()) {
                m_image->m_picture = CVorGUIImage::New(name.GetCString());
            }
        }
    }
    Replace();
}

void CQVGuiImageInfo::SetAlignment(std::uint8_t code)
{
    // The alignment sits in bits 6 to 11, above the pulse bit, the own-size bit and four flip
    // bits. Code 18 is stored as 18 << 6 = 1152; code bits above the sixth are dropped.
    m_bits = static_cast<std::uint16_t>((m_bits & ~(kAlignmentMask << kAlignmentShift)) |
                                        ((code & kAlignmentMask) << kAlignmentShift));
    Replace();
}

void CQVGuiImageInfo::SetDrawStyle(int style)
{
    // Only the lowest bit of the style counts, so 2 stretches as 0 does.
    m_bits = static_cast<std::uint16_t>((m_bits & ~kOwnSize) | ((style & 1) != 0 ? kOwnSize : 0));
    Replace();
}

void CQVGuiImageInfo::SetFlipStyle(int flags)
{
    // The flip does not affect the rectangle and Draw reads it afresh, so no new placement is
    // needed.
    m_bits = static_cast<std::uint16_t>((m_bits & ~(kFlipMask << kFlipShift)) | ((flags & kFlipMask) << kFlipShift));
}

void CQVGuiImageInfo::SetPulsing(bool pulsing)
{
    m_bits = static_cast<std::uint16_t>((m_bits & ~kPulsing) | (pulsing ? kPulsing : 0));
}

void CQVGuiImageInfo::Replace() const
{
    if (m_image != nullptr) {
        m_image->SetExtent(m_image->GetExtent());
    }
}

CQVGuiImage::CQVGuiImage()
{
    m_style.m_image = this;
}

CQVGuiImage::~CQVGuiImage() = default;

void CQVGuiImage::SetStyle(const CQVGuiExtent& extent, const CQVGuiImageInfo& style)
{
    // The extent must be stored before the style: assigning the style places the picture by the
    // image's current extent.
    m_extent = extent;
    m_style = style;
}

void CQVGuiImage::SetExtent(const CQVGuiExtent& extent)
{
    m_extent = extent;
    // Without a picture there is no size to align; the placement happens when SetPicture brings
    // one.
    if (m_picture == nullptr) {
        return;
    }
    if (m_style.GetDrawStyle() == 0) {
        m_drawRect = extent;
        return;
    }
    const std::uint8_t alignment = m_style.GetAlignment();
    PlaceSpan(extent.left, extent.width, m_picture->GetWidth(), alignment & kAlignHorizontalMask, kAlignLeft,
              kAlignCentreAcross, kAlignRight, m_drawRect.left, m_drawRect.width);
    PlaceSpan(extent.top, extent.height, m_picture->GetHeight(), alignment & kAlignVerticalMask, kAlignTop,
              kAlignCentreDown, kAlignBottom, m_drawRect.top, m_drawRect.height);
}

void CQVGuiImage::Draw(float)
{
    if (m_picture == nullptr || m_extent.width == 0 || m_extent.height == 0) {
        return;
    }
    // The pulse takes the place of the style's own alpha; the two are not multiplied.
    const float alpha = m_style.IsPulsing() ? GetGuiPulseAlpha() : m_style.GetAlpha();
    m_picture->DrawPixels(m_drawRect.left, m_drawRect.top, m_drawRect.width, m_drawRect.height,
                          m_style.GetFlipStyle(), m_style.GetColour(), m_style.GetRotation(), alpha);
}

void CQVGuiImage::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& control, const char* label)
{
    CResGFFStruct image;
    // A missing struct leaves the style untouched, while a struct with missing fields sets them to
    // the defaults below.
    if (!layout.ReadStruct(image, control, label)) {
        return;
    }
    bool found = false;
    m_style.SetPicture(layout.ReadResName(image, "IMAGE", found, CResName()), false);
    m_style.SetDrawStyle(layout.ReadInt32(image, "DRAWSTYLE", found, 0));
    m_style.SetFlipStyle(layout.ReadInt32(image, "FLIPSTYLE", found, 0));
    m_style.SetAlignment(
        static_cast<std::uint8_t>(layout.ReadInt32(image, "ALIGNMENT", found, CQVGuiImageInfo::kDefaultAlignment)));
    const float rotation = layout.ReadFloat(image, "ROTATE", found, 0.0f);
    // Each read overwrites found, so here it tells only whether ROTATE was there.
    if (found) {
        m_style.SetRotation(rotation);
    } else {
        const std::int32_t style = layout.ReadInt32(image, "ROTATESTYLE", found, 0);
        // Style 3 gives 270 degrees; a style outside 0 to 3 gives no turn.
        m_style.SetRotation(style >= 0 && style < kRotateStyles ? static_cast<float>(style) * kQuarterTurn : 0.0f);
    }
}

void CQVGuiImage::GetPictureSize(std::int32_t& width, std::int32_t& height) const
{
    width = m_picture != nullptr ? m_picture->GetWidth() : 0;
    height = m_picture != nullptr ? m_picture->GetHeight() : 0;
}
