// Desktop GL entry points the engine calls around its drawing that have no
// meaning on OpenGL ES 2.0 and do nothing here: attribute stacks and polygon
// modes. The renderer's callers link them with C linkage like every gl entry
// point.
#pragma once

#include "render/gles1/GLEntryPoints.h"

extern "C" {

void glPushAttrib(GLbitfield mask);
void glPopAttrib();
void glPolygonMode(GLenum face, GLenum mode);

} // extern "C"
