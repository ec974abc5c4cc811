/*
 * Turns a text into the bounded copy a touch label stores, and draws that copy over an optional
 * background picture. The conversion happens when the text is set, so a later change of the line
 * feed setting shows only after the next SetText. Draw lays the picture first, then passes the
 * stored text to DrawTextInBox, which derived labels can call with boxes of their own.
 */
#include "gui/hud/IosLabel.h"

#include <string>

#include "platform/movie/OverlayText.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"

namespace {

// The copy stops once more than this many characters are written; a line
// feed written as two spaces at that point still fits the 2048 kept.
constexpr std::size_t kLastCopiedCharacter = 2046;
constexpr std::size_t kMaxTouchTextLength = 2048;
// The text's box inside the label.
constexpr std::int32_t kTextInsetX = 20;
constexpr std::int32_t kTextInsetY = 10;

} // namespace

CExoText ConvertTouchText(const CExoText& text, bool lineFeedsAsSpaces)
{
    const char* const source = text.GetChars();
    std::string copy;
    for (std::size_t at = 0; source[at] != '\0' && copy.size() <= kLastCopiedCharacter; ++at) {
        if (source[at] == '\n' && lineFeedsAsSpaces)
            copy += "  ";
        else
            copy += source[at];
    }
    if (copy.size() > kMaxTouchTextLength)
        copy.resize(kMaxTouchTextLength);
    // When line feeds were written as spaces there is none left to take off, so a trailing one
    // stays as two spaces.
    while (!copy.empty() && copy.back() == '\n')
        copy.pop_back();
    return CExoText(copy.c_str());
}

IosLabel::IosLabel()
{
    SetBackgroundImage(kDefaultBackground);
}

IosLabel::~IosLabel() = default;

void IosLabel::SetBackgroundImage(const char* textureName)
{
    m_background = textureName != nullptr ? CVorGUIImage::New(textureName) : nullptr;
}

void IosLabel::Draw(float timeStep)
{
    (void)timeStep;
    const CQVGuiExtent& extent = GetExtent();
    if (m_background != nullptr) {
        m_background->DrawPixels(extent.left, extent.top, extent.width, extent.height, 0,
                                 Vector{kNoColour, kNoColour, kNoColour}, 0.0f, 1.0f);
    }
    DrawTextInBox(m_text, extent.left + kTextInsetX, extent.top + kTextInsetY, extent.width - 2 * kTextInsetX,
                  extent.height - 2 * kTextInsetY, maxLines);
}

void IosLabel::DrawTextInBox(const CExoText& text, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t lines) const
{
    // A label no wider than its insets ends here: width 40 leaves 40 - 2 x 20 = 0.
    if (text.IsEmpty() || width <= 0 || height <= 0 || lines <= 0)
        return;
    // Sends out the quads batched so far, the background among them, so that the text lands on
    // top.
    FlushGUIQuadBatch(GetGUIBatchAlpha());
    Zel::DrawOverlayText(text.GetChars(), 0, m_fontSize, GetGUIClipWidth(), GetGUIClipHeight(), x, y,
                         static_cast<float>(width),
                         Zel::OverlayBoxAndLines(static_cast<std::uint32_t>(height), static_cast<std::uint32_t>(lines)),
                         centred);
}
