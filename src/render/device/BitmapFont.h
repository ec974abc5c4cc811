// Bitmap fonts: textures with glyph metrics that draw text.
#pragma once

// Releases every registered font (the renderer object's end).
void ReleaseAllFonts();
