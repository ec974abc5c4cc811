// The two screenshot writers. A screenshot is the frame as the GL holds it,
// read back at its own size; a thumbnail is the scene drawn afresh through
// the camera gob "camera" and scaled down, which is the picture a saved game
// keeps. Both write 24-bit TGA files (in the application's folder unless the
// name is an aliased path) and answer whether a file was written.
//
// A writer given no name, or "NULL", numbers its files "snap%d.tga" with a
// counter of its own, starting at 1.
#pragma once

#include <cstddef>
#include <string>

// The longest names the writers take (the ending ".tga" not counted).
inline constexpr std::size_t kMaxScreenshotNameLength = 59;
inline constexpr std::size_t kMaxThumbnailNameLength = 263;

// The file a writer writes for the name: "snap%d.tga" with the counter
// raised first for no name or "NULL", else the name with ".tga" added unless
// it ends so (in any case). Empty for a name longer than maxLength.
std::string MakeScreenshotFileName(const char* name, int& counter, std::size_t maxLength);

// The viewport's pixels: full size, its width rounded up to a multiple of 4
// (the columns past the viewport black); otherwise a thumbnail as wide as
// that rounded width, under the thumbnail's own name. False when there is no
// GL context, the viewport is empty, the name is too long or the file cannot
// be written.
bool SaveScreenshot(const char* name, bool fullSize);

// The scene through the camera gob "camera" (the colour and depth cleared
// first), captured over the game screen's size within the viewport and scaled
// to size x n: n is size, or size x height / width for a viewport wider than
// high unless square is set. With pad set and square not, the picture fills
// the top of a square of grey (127). False, writing nothing, without that
// camera or a GL context, for zero sizes and for a name that is too long.
bool SaveThumbnail(const char* name, int size, bool square, bool pad);
