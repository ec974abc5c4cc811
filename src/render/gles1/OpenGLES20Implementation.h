// The limits of an OpenGL ES 2.0 driver, read through the GL queries.
#pragma once

#include "render/gles1/OpenGLESImplementation.h"

namespace OpenGLES::OpenGLES2 {

class OpenGLES20Implementation : public OpenGLESImplementation {
public:
    void queryLimits() override;
};

} // namespace OpenGLES::OpenGLES2
