#include "render/device/BitmapFont.h"

void ReleaseAllFonts()
{
    // No font is registered until the font layer loads one.
}
