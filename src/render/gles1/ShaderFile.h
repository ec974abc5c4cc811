// One shader text file of the application bundle and its shader stage; the
// shader sources read their text through it as a plain text file. The path
// is resolved once, when the record is made; the file is open only while it
// is read.
#pragma once

#include <cstddef>
#include <string>

#include "render/gles1/BundleResource.h"
#include "render/gles1/GLES2Functions.h"

namespace OpenGLES::OpenGLES2 {

class ShaderFile {
public:
    ShaderFile(const char* fileName, GLenum stage);
    ShaderFile(const ShaderFile&) = delete;
    ShaderFile& operator=(const ShaderFile&) = delete;

    const std::string& path() const { return m_file.GetPath(); }
    GLenum stage() const { return m_stage; }

    // Opens the file for reading; false when it cannot be opened.
    bool open() { return m_file.Open(); }
    // The length of the open file in bytes (seeking to its end, telling,
    // and back to its start); -1 when it cannot be told.
    long size();
    // Reads up to capacity bytes into buffer; the count read.
    std::size_t read(char* buffer, std::size_t capacity) { return m_file.Read(buffer, 1, capacity); }
    void close() { m_file.Close(); }

private:
    OpenGLES::PlainTextFile m_file;
    GLenum m_stage;
};

} // namespace OpenGLES::OpenGLES2
