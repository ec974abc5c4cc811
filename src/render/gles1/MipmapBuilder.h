// Builds and uploads the mipmap chain of a texture level, in place of GLU's
// builder, which would send desktop-only calls to OpenGL ES 2.0. The texture
// uploads of the gl entry points use it.
#pragma once

#include <cstdint>

#include "render/gles1/GLES2Functions.h"

namespace OpenGLES {

// The power of two a size is rounded to: up when its two leading bits are
// both set (3 gives 4, 6 gives 8), down otherwise (5 gives 4); -1 for 0.
// Sizes whose nearest power would not fit an int give 2^30.
int NearestPowerOfTwo(int value);

// Scales the width by height image to the nearest powers of two, at most
// the driver's largest texture size, and uploads it as level 0 of target
// followed by every smaller level down to 1 by 1, each the box-filtered
// half of the one before. The pixels are bytes of GL_ALPHA, GL_LUMINANCE,
// GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA or GL_BGRA (uploaded as RGBA); the
// internal format is the one OpenGL ES 2.0 requires, the format itself.
// False, with nothing uploaded, for other formats or types, a size that is
// not positive, no pixels or no context.
bool Build2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                    const void* pixels);

} // namespace OpenGLES
