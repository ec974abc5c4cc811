// Where the application's bundled resource files are: the bundle's resource
// folder of the platform layer stands in for the application bundle. The
// fixed-function emulation finds its shader files here.
#pragma once

#include <string>

namespace OpenGLES {

// The full path of the named file (in lower case, as the engine names every
// file) in the resource folder; empty when the
// folder holds no such file (or the name is empty or reaches outside it).
std::string BundleResourcePath(const char* fileName);

} // namespace OpenGLES
