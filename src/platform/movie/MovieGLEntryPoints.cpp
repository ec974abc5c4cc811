/*
 * Empty bodies: the calls link and leave GL state untouched.
 */
#include "platform/movie/MovieGLEntryPoints.h"

extern "C" {

void glPushAttrib(GLbitfield) {}

void glPopAttrib() {}

void glPolygonMode(GLenum, GLenum) {}

} // extern "C"
