/*
 * Looks the letter up in GlyphOf for both the picture and the caption prefix, so a letter without
 * a glyph gets neither. AttachTo sets the icon up completely before handing it to the panel, and
 * Draw decides anew each time whether it shows.
 */
#include "gui/hud/IosFloatingButtonIcon.h"

#include "gui/CQVGuiPanel.h"
#include "platform/DeviceServices.h"

namespace {

// The glyph character of the letter's button; 0 for none.
char GlyphOf(char letter)
{
    switch (letter) {
    case 'a':
        return '\x10';
    case 'b':
        return '\x11';
    case 'x':
        return '\x12';
    case 'y':
        return '\x13';
    default:
        return 0;
    }
}

} // namespace

void IosFloatingButtonIcon::AttachTo(CQVGuiPanel& panel, char letter, std::int32_t x, std::int32_t y,
                                     std::int32_t dx, std::int32_t dy)
{
    CResName picture;
    if (GlyphOf(letter) != 0)
        picture = CResName(CExoText("ios_button_") + CExoText(std::string(1, letter).c_str()));
    SetExtent({x + dx, y + dy, kSize, kSize});
    m_caption.GetStyle().SetText(CExoText());
    m_border.GetStyle().SetFill(picture, false);
    m_hilight.GetStyle().SetFill(picture, false);
    SetFocusable(false);
    SetEnabled(false);
    panel.AddControl(this);
    panel.BringControlToFront(this);
}

// The icon stays in the panel throughout, so plugging in or removing a controller takes effect at
// the next draw without attaching again.
void IosFloatingButtonIcon::Draw(float timeStep)
{
    if (!Zel::IsGameControllerConnected())
        return;
    if (IsHighlighted())
        m_hilight.Draw(timeStep);
    else
        m_border.Draw(timeStep);
    m_caption.Draw(timeStep);
}

CExoText PrefixGamepadGlyph(const CExoText& text, char letter)
{
    const char glyph = GlyphOf(letter);
    if (glyph == 0)
        return text;
    return CExoText(std::string(1, glyph).c_str()) + text;
}

// Writes the longer text back into the caption, so a second call puts a second glyph in front;
// call it once per caption text.
void AddGamepadGlyphToCaption(CQVGuiButton& button, char letter)
{
    CQVGuiTextInfo& caption = button.GetCaption().GetStyle();
    caption.SetText(PrefixGamepadGlyph(caption.GetText(), letter));
}
