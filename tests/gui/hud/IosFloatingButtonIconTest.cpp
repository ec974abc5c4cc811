// The gamepad glyphs: where an attached icon goes and what it shows, and the
// glyph characters put before a caption.
#include <gtest/gtest.h>

#include "gui/CQVGuiPanel.h"
#include "gui/hud/IosFloatingButtonIcon.h"

namespace {

// The icon's corner is the anchor plus the offset: 100 - 30 = 70 across and 50 - 30 = 20 down,
// with a fixed 48 by 48 size. A letter without a picture, such as 'q', is still placed and added
// and only its fill name stays empty.
TEST(IosFloatingButtonIconTest, AttachingPlacesTheLettersPictureLastOnThePanel)
{
    struct Case {
        char letter;
        const char* picture;
    };
    for (const Case& test : {Case{'y', "ios_button_y"}, Case{'a', "ios_button_a"}, Case{'q', ""}}) {
        SCOPED_TRACE(test.letter);
        CQVGuiPanel panel(nullptr);
        CQVGuiButton before;
        // A control already on the panel shows that the icon is appended behind it.
        panel.AddControl(&before);
        IosFloatingButtonIcon icon;
        icon.AttachTo(panel, test.letter, 100, 50, -30, -30);
        const CQVGuiExtent extent = icon.GetExtent();
        EXPECT_EQ(extent.left, 70);
        EXPECT_EQ(extent.top, 20);
        EXPECT_EQ(extent.width, 48);
        EXPECT_EQ(extent.height, 48);
        EXPECT_EQ(icon.GetBorder().GetStyle().GetFill(), CResName(test.picture));
        EXPECT_EQ(icon.GetHilightBorder().GetStyle().GetFill(), CResName(test.picture));
        EXPECT_FALSE(icon.IsFocusable());
        EXPECT_FALSE(icon.IsEnabled());
        ASSERT_FALSE(panel.GetControls().empty());
        EXPECT_EQ(panel.GetControls().back(), &icon);
    }
}

TEST(IosFloatingButtonIconTest, AGlyphGoesBeforeTheCaptionForTheFourButtonsOnly)
{
    EXPECT_EQ(PrefixGamepadGlyph("Use", 'x'), CExoText("\x12Use"));
    EXPECT_EQ(PrefixGamepadGlyph("Use", 'b'), CExoText("\x11Use"));
    EXPECT_EQ(PrefixGamepadGlyph("Use", 'q'), CExoText("Use"));
    CQVGuiButton button;
    button.GetCaption().GetStyle().SetText("Done");
    AddGamepadGlyphToCaption(button, 'a');
    // The literal is split because D is a hex digit: "\x10Done" would read \x10D as one escape.
    // "\x12Use" needs no split, since U ends the escape.
    EXPECT_EQ(button.GetCaption().GetStyle().GetText(), CExoText("\x10" "Done"));
}

} // namespace
