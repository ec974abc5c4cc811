/*
 * Resolves the bundle path at construction and measures the open file, leaving it rewound for the
 * read that follows.
 */
#include "render/gles1/ShaderFile.h"

namespace OpenGLES::OpenGLES2 {

ShaderFile::ShaderFile(const char* fileName, GLenum stage) : m_file(GetBundleResourcePath(fileName)), m_stage(stage) {}

long ShaderFile::size()
{
    if (m_file.Seek(0, SEEK_END) != 0)
        return -1;
    const long length = m_file.Tell();
    return m_file.Seek(0, SEEK_SET) == 0 ? length : -1;
}

} // namespace OpenGLES::OpenGLES2
