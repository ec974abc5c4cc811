/*
 * Holds a text, a box and up to two font textures, and turns them into laid-out lines and glyph
 * quads. Layout, MeasureHeight and Draw share m_lines and take their metrics from the normal font
 * alone, through Font(); without metrics they do nothing or answer 0. Setting the text, box or
 * scale leaves m_lines as it was, so Layout has to run again before GetLineCount fits the new
 * values. The box is kept in pixels, and the fraction methods convert against the clip rectangle
 * current at the call.
 */
#include "render/gui/CVorGUIString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/Texture.h"

namespace {

// The dialogue fonts that have double-resolution textures on doubled phone
// screens, drawn with the normal fonts' metrics.
struct LargeFont {
    // Looked for anywhere in the font name, so a name with a prefix or suffix matches too.
    const char* fragment;
    const char* largeName;
};
constexpr LargeFont kLargeFonts[] = {{"dialogfont16x16b", "d2xfont16x16b"}, {"fnt_d16x16b", "d2xfnt_d16x16b"}};
// On doubled screens text is drawn at least this large.
constexpr float kDoubledScreenScale = 1.3f;
// The box outline's colour.
constexpr std::uint8_t kBoundsColour[4] = {0x66, 0xA5, 0xE5, 0xFF};

bool NamesFont(const char* name)
{
    return name != nullptr && name[0] != '\0';
}

// A new reference to the texture of the name, held by the safe pointer.
void AcquireInto(SafePointer<CVorTexture>& holder, const char* name)
{
    // Callers pass an empty holder: a new object's, or one that DropFont has just emptied.
    holder.Set(CVorTexture::Acquire(name));
}

float Fraction(int pixels, int whole)
{
    return whole > 0 ? static_cast<float>(pixels) / static_cast<float>(whole) : 0.0f;
}

// floor(whole x fraction), held to the 32-bit range.
int Pixels(float fraction, int whole)
{
    // Floor also rounds negative positions downwards: -0.25 of 10 pixels is -2.5 and becomes -3,
    // where a plain cast would give -2.
    const double pixels = std::floor(static_cast<double>(whole) * fraction);
    // NaN and infinity become 0, and the limits of 2e9 lie inside the int range, so the cast is
    // always defined.
    return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, -2e9, 2e9)) : 0;
}

} // namespace

std::unique_ptr<CVorGUIString> CVorGUIString::New(const char* text, const char* fontName, const Vector& colour,
                                                  float scale)
{
    return std::make_unique<CVorGUIStringInternal>(text, fontName, colour, scale);
}

CVorGUIStringInternal::CVorGUIStringInternal(const char* text, const char* fontName, const Vector& colour,
                                             float scale)
    : m_text(text ? text : ""), m_colour(colour), m_scale(scale)
{
    // Until laid out, the whole text is one line.
    m_lines.lengths.push_back(static_cast<std::int32_t>(m_text.size()));
    if (NamesFont(fontName)) {
        AcquireLargeFont(fontName);
        AcquireInto(m_font, fontName);
    }
    // Scales of 0.8 and 1.0 both become 1.3 here, while 1.1 is kept. SetScale stores its value
    // without this step.
    if (Zel::IsPhoneSizeScreen() && m_scale <= 1.0f)
        m_scale = kDoubledScreenScale;
}

CVorGUIStringInternal::~CVorGUIStringInternal()
{
    DropFont(m_font);
    DropFont(m_largeFont);
}

void CVorGUIStringInternal::DropFont(SafePointer<CVorTexture>& font)
{
    // The pointer is read first because Clear empties the holder, and the release test comes last
    // so that this holder's own reference no longer counts as a use.
    CVorTexture* texture = font.Get();
    font.Clear();
    CVorTexture::ReleaseIfUnused(texture);
}

void CVorGUIStringInternal::AcquireLargeFont(const char* fontName)
{
    if (!Zel::IsPhoneSizeScreen())
        return;
    for (const LargeFont& font : kLargeFonts) {
        if (std::strstr(fontName, font.fragment) != nullptr) {
            AcquireInto(m_largeFont, font.largeName);
            return;
        }
    }
}

const FontMetrics* CVorGUIStringInternal::Font() const
{
    return m_font ? m_font->GetFontMetrics() : nullptr;
}

std::int16_t CVorGUIStringInternal::GetLength() const
{
    return static_cast<std::int16_t>(m_text.size());
}

void CVorGUIStringInternal::Resize(int n)
{
    // A negative n counts as 0 and empties the text. Growing only reserves memory: "hello" with n
    // 10 stays five characters long, with n 3 it becomes "hel".
    const auto size = static_cast<std::size_t>(std::max(n, 0));
    if (m_text.size() < size)
        m_text.reserve(size + 1);
    else
        m_text.resize(size);
}

void CVorGUIStringInternal::SetText(const char* text)
{
    m_text = text ? text : "";
}

void CVorGUIStringInternal::SetVerticalAlignment(std::uint8_t value)
{
    // 0x07 keeps the horizontal bits, then the value is added unmasked, so it must lie in bits
    // 3-5: 0x09 with 0x10 becomes 0x11.
    m_alignment = static_cast<std::uint8_t>((m_alignment & 0x07) | value);
}

std::uint8_t CVorGUIStringInternal::GetVerticalAlignment() const
{
    return m_alignment & 0x38;
}

void CVorGUIStringInternal::SetHorizontalAlignment(std::uint8_t value)
{
    m_alignment = static_cast<std::uint8_t>((m_alignment & 0x38) | value);
}

std::uint8_t CVorGUIStringInternal::GetHorizontalAlignment() const
{
    return m_alignment & 0x07;
}

const char* CVorGUIStringInternal::GetFontName() const
{
    return m_font ? m_font->GetName() : nullptr;
}

void CVorGUIStringInternal::SetFont(const char* name)
{
    DropFont(m_font);
    if (NamesFont(name)) {
        DropFont(m_largeFont);
        AcquireLargeFont(name);
        AcquireInto(m_font, name);
    }
    // Widths depend on the font's metrics, so the old ones no longer hold. The line lengths stay,
    // and GetLineCount answers as before until the next layout.
    m_lines.widths.clear();
}

int CVorGUIStringInternal::GetFontHeight() const
{
    const FontMetrics* font = Font();
    if (!font)
        return 0;
    // A font unit is 100 pixels, and adding a half rounds to the nearest: a fontHeight of 0.16
    // gives 16.
    const float height = std::floor(font->fontHeight * 100.0f + 0.5f);
    return std::isfinite(height) ? static_cast<int>(std::clamp(height, -2e9f, 2e9f)) : 0;
}

void CVorGUIStringInternal::Layout(int width)
{
    if (const FontMetrics* font = Font())
        LayoutGUIText(m_text, *font, m_scale, m_box, width, m_lines);
}

int CVorGUIStringInternal::MeasureHeight(int width)
{
    const FontMetrics* font = Font();
    return font ? MeasureGUITextHeight(m_text, *font, m_scale, m_box, width, m_lines) : 0;
}

void CVorGUIStringInternal::GetPosition(int& x, int& y) const
{
    x = m_box.x;
    y = m_box.y;
}

void CVorGUIStringInternal::SetPosition(int x, int y)
{
    m_box.x = x;
    m_box.y = y;
}

void CVorGUIStringInternal::GetPositionFraction(float& x, float& y) const
{
    x = Fraction(m_box.x, GetGUIClipWidth());
    y = Fraction(m_box.y, GetGUIClipHeight());
}

void CVorGUIStringInternal::SetPositionFraction(float x, float y)
{
    // Resolved once, against the rectangle on top now: 0.5 of 480 stores 240, which a later push
    // or pop does not rescale.
    m_box.x = Pixels(x, GetGUIClipWidth());
    m_box.y = Pixels(y, GetGUIClipHeight());
}

void CVorGUIStringInternal::GetSize(int& width, int& height) const
{
    width = m_box.width;
    height = m_box.height;
}

void CVorGUIStringInternal::SetSize(int width, int height)
{
    m_box.width = width;
    m_box.height = height;
}

void CVorGUIStringInternal::GetSizeFraction(float& width, float& height) const
{
    width = Fraction(m_box.width, GetGUIClipWidth());
    height = Fraction(m_box.height, GetGUIClipHeight());
}

void CVorGUIStringInternal::SetSizeFraction(float width, float height)
{
    m_box.width = Pixels(width, GetGUIClipWidth());
    m_box.height = Pixels(height, GetGUIClipHeight());
}

void CVorGUIStringInternal::DrawBounds()
{
    const float clipWidth = static_cast<float>(std::max(GetGUIClipWidth(), 1));
    const float clipHeight = static_cast<float>(std::max(GetGUIClipHeight(), 1));
    const float left = m_box.x / clipWidth;
    const float right = (m_box.x + m_box.width) / clipWidth;
    // The box counts down from the top while the GUI projection runs up from 0 to 1: y 120 in a
    // height of 480 puts the top edge at 0.75.
    const float top = 1 - m_box.y / clipHeight;
    const float bottom = 1 - (m_box.y + m_box.height) / clipHeight;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4ubv(kBoundsColour);
    glBegin(GL_LINE_LOOP);
    glVertex3f(left, top, 0);
    glVertex3f(left, bottom, 0);
    glVertex3f(right, bottom, 0);
    glVertex3f(right, top, 0);
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void CVorGUIStringInternal::Draw(float alpha)
{
    const FontMetrics* font = Font();
    // A box at x 0 without width counts as not set; one with another x is drawn even at width 0.
    if (!font || m_text.empty() || (m_box.x == 0 && m_box.width == 0))
        return;
    // The large font's texture is sampled with the normal font's metrics.
    m_font->Bind();
    // The last texture bound is the one sampled, so the large font has to come second.
    if (m_largeFont)
        m_largeFont->Bind();
    const GUITextFrame frame{GetGUIClipWidth(), GetGUIClipHeight(), GetGUIAlphaProduct(),
                             Zel::IsGameControllerConnected()};
    DrawGUIGlyphQuads(BuildGUITextQuads(m_text, *font, m_scale, m_box, m_alignment, m_colour, alpha, frame, m_lines));
}
