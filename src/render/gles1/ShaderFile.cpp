#include "render/gles1/ShaderFile.h"

#include "render/gles1/BundleResource.h"

namespace OpenGLES::OpenGLES2 {

ShaderFile::ShaderFile(const char* fileName, GLenum stage) : m_path(BundleResourcePath(fileName)), m_stage(stage) {}

ShaderFile::~ShaderFile()
{
    close();
}

bool ShaderFile::open()
{
    close();
    m_file = std::fopen(m_path.c_str(), "r");
    return m_file != nullptr;
}

long ShaderFile::size()
{
    if (!m_file || std::fseek(m_file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_SET);
    return length;
}

std::size_t ShaderFile::read(char* buffer, std::size_t capacity)
{
    if (!m_file)
        return 0;
    std::fseek(m_file, 0, SEEK_SET);
    return std::fread(buffer, 1, capacity, m_file);
}

void ShaderFile::close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

} // namespace OpenGLES::OpenGLES2
